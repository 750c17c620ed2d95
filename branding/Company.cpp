/*
 * Answers queries about one edition's fixed names, version, identifier and artwork, and fetches
 * the update-server access from two ini files. The access getters lock g_mutex, let loadAccess
 * fill the shared g_access on first use, and return pointers into its strings.
 * g_SetInetAccessFiles replaces that state under the same lock, so the next getter reads the files
 * again.
 */
#include "Company.h"

#include "PrivateProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <string>

namespace {

constexpr const char* CompanyName = "KELMAR";
constexpr const char* ProductName = "XVL Text";
constexpr const char* FileVersion = "02.00.00";
constexpr int CompanyIdentifier = 3;

struct InetAccess {
    bool loaded = false;
    QString userFile;
    QString defaultsFile;
    std::string path, user, password;
};

std::mutex g_mutex;
InetAccess g_access;

QString defaultUserFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Empty covers both an unset variable and one set to nothing.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/vistrel/update.ini");
}

QString defaultDefaultsFile()
{
    // applicationDirPath needs a QCoreApplication instance; without one the current directory
    // stands in.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return dir + QStringLiteral("/Company.ini");
}

// The user's file holds a secret: keep it readable by its owner only.
void restrictToOwner(const QString& file)
{
    if (!QFileInfo::exists(file))
        return;
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // QFile reports the current user's rights beside the owner's, so the user bits are masked out
    // too. Mode 0644 leaves the group and other read bits and becomes 0600; a file already at 0600
    // is left alone.
    if (QFile::permissions(file) & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser))
        QFile::setPermissions(file, ownerOnly);
}

// The caller must hold g_mutex, as this tests and fills g_access without locking.
void loadAccess()
{
    if (g_access.loaded)
        return;
    if (g_access.userFile.isEmpty())
        g_access.userFile = defaultUserFile();
    if (g_access.defaultsFile.isEmpty())
        g_access.defaultsFile = defaultDefaultsFile();
    restrictToOwner(g_access.userFile);
    const PrivateProfile defaults(g_access.defaultsFile);
    const PrivateProfile user(g_access.userFile);
    // Keys are resolved one by one, with the defaults file's text as fallback, so a user file may
    // override Path alone and still take User from the defaults.
    auto value = [&](const char* key) {
        const QString fallback = defaults.getString(QStringLiteral("UpdateServer"), QLatin1String(key));
        return user.getString(QStringLiteral("UpdateServer"), QLatin1String(key), fallback).toStdString();
    };
    g_access.path = value("Path");
    g_access.user = value("User");
    g_access.password = value("Password");
    // Set last, so an exception on the way leaves the next call to try again.
    g_access.loaded = true;
}

}  // namespace

extern "C" int g_GetCompanyName(QString* out)
{
    if (out)
        *out = QString::fromLatin1(CompanyName);
    return CompanyIdentifier;
}

extern "C" void g_GetProductName(QString* out)
{
    if (out)
        *out = QString::fromLatin1(ProductName);
}

extern "C" int g_GetCompanyIdentifier() { return CompanyIdentifier; }

extern "C" const char* g_GetInetPath()
{
    std::lock_guard lock(g_mutex);
    loadAccess();
    return g_access.path.c_str();
}

extern "C" const char* g_GetInetUser()
{
    std::lock_guard lock(g_mutex);
    loadAccess();
    return g_access.user.c_str();
}

extern "C" const char* g_GetInetPassword()
{
    std::lock_guard lock(g_mutex);
    loadAccess();
    return g_access.password.c_str();
}

extern "C" const char* ModuleVersion() { return FileVersion; }

void g_SetInetAccessFiles(const QString& userFile, const QString& defaultsFile)
{
    std::lock_guard lock(g_mutex);
    // A fresh struct also clears loaded and the cached texts; an empty path given here selects the
    // default location.
    g_access = InetAccess{};
    g_access.userFile = userFile;
    g_access.defaultsFile = defaultsFile;
}

QString g_BrandingResource(const QString& type, int id)
{
    if (type == QLatin1String("bitmap") && id == 143)
        return QStringLiteral(":/branding/splash_143.png");
    if (type == QLatin1String("icon") && (id == 128 || id == 129 || id == 436 || id == 437))
        return QStringLiteral(":/branding/icon_%1.png").arg(id);
    return {};
}

// "XVL Text" is exactly 8 characters, so nothing is cut now; a longer ProductName would be.
QString g_BrandingShortName() { return QString::fromLatin1(ProductName).left(8); }

QString g_BrandingFontCopyright() { return QString::fromLatin1(CompanyName) + QStringLiteral(" GmbH, Bremen"); }

QString g_BrandingFontMaker() { return QStringLiteral("Panel Tools"); }
