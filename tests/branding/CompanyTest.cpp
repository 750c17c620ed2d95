/*
 * Checks the branding data: names, version, artwork found by type and number, and the access data
 * for the update server. The access data comes from the two settings files named in
 * g_SetInetAccessFiles, so that call has to precede the getters, and a later call replaces what an
 * earlier one gave.
 */
#include "Company.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "TestApplication.h"

namespace {

TEST(Company, NamesAndIdentifier)
{
    QString company = QStringLiteral("unchanged"), product;
    EXPECT_EQ(g_GetCompanyName(&company), 3);
    EXPECT_EQ(company, "KELMAR");
    // A null target is accepted, and the identifier is returned all the same.
    EXPECT_EQ(g_GetCompanyName(nullptr), 3);
    g_GetProductName(&product);
    EXPECT_EQ(product, "XVL Text");
    EXPECT_EQ(g_GetCompanyIdentifier(), 3);
    EXPECT_STREQ(ModuleVersion(), "02.00.00");
    EXPECT_EQ(g_BrandingShortName().size(), 8);
}

TEST(Company, ArtworkIsInTheLibrary)
{
    testApplication();
    const QImage splash(g_BrandingResource("bitmap", 143));
    EXPECT_EQ(splash.size(), QSize(640, 480));
    for (int id : {128, 129, 436, 437})
        EXPECT_FALSE(QImage(g_BrandingResource("icon", id)).isNull()) << id;
    // An unknown number gives an empty name.
    EXPECT_TRUE(g_BrandingResource("bitmap", 1).isEmpty());
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(Company, UpdateAccessComesFromSettingsUserFirst)
{
    QTemporaryDir dir;
    const QString defaults = dir.filePath("Company.ini");
    const QString user = dir.filePath("update.ini");
    writeFile(defaults, "[UpdateServer]\nPath=host.example/download/update/\nUser=account\nPassword=1234\n");
    g_SetInetAccessFiles(user, defaults);
    EXPECT_STREQ(g_GetInetPath(), "host.example/download/update/");
    EXPECT_STREQ(g_GetInetUser(), "account");
    EXPECT_STREQ(g_GetInetPassword(), "1234");

    writeFile(user, "[UpdateServer]\nPassword=9876\n");
    QFile::setPermissions(user, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    g_SetInetAccessFiles(user, defaults);
    // Values are looked up one by one: the user file holds only a password, which wins, while the
    // account name still comes from the defaults.
    EXPECT_STREQ(g_GetInetPassword(), "9876");
    EXPECT_STREQ(g_GetInetUser(), "account");
    // A world-readable secret is closed to its owner.
    EXPECT_EQ(QFile::permissions(user) & QFile::ReadOther, 0);

    g_SetInetAccessFiles(dir.filePath("none.ini"), dir.filePath("none2.ini"));
    // With neither file present the password is an empty string, neither null nor the value read
    // before.
    EXPECT_STREQ(g_GetInetPassword(), "");
}

TEST(Company, ShippedDefaultsAreOwnerOnly)
{
    // VISTREL_BIN_DIR has to be a string literal, as it is joined with the file name at compile
    // time.
    const QString shipped = QStringLiteral(VISTREL_BIN_DIR "/Company.ini");
    ASSERT_TRUE(QFile::exists(shipped));
    EXPECT_EQ(QFile::permissions(shipped) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

}  // namespace
