// Bitmap font files in the font table: their faces become panel bitmap faces, counted per
// file, and the table tells the windows once per change.
#include "BitmapFaces.h"
#include "CFontNameList.h"
#include "FontRegistry.h"
#include "FontResources.h"
#include "TestFntFile.h"
#include "TestApplication.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The font table belongs to the whole process and outlives a test, so each test uses face names of
// its own and takes out again whatever it added.
class FontTable : public ::testing::Test {
protected:
    // The QFile closes when this returns, so the bytes are on disk before a caller hands the path
    // to the table.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray font(const QByteArray& face, int version = 0x0300)
    {
        TestFntSpec spec = tinyFntSpec();
        spec.face = face;
        spec.version = version;
        return makeTestFnt(spec);
    }

    QTemporaryDir dir;
};

TEST_F(FontTable, AnFntFileGivesItsFaceWhileAddedAndChangesAreAnnouncedOnce)
{
    const QString path = file(QStringLiteral("whatever.FNT"), font("Panel Tiny"));
    // The spy reads 1 after the first addition, still 1 after the second addition and the first
    // removal, and 2 after the removal that uses up the count. One more removal returns 0 and
    // stays silent.
    QSignalSpy changed(&FontRegistry::instance(), &FontRegistry::fontsChanged);
    ASSERT_FALSE(g_IsFontRegistered(QStringLiteral("Panel Tiny")));

    EXPECT_EQ(g_AddFontResource(path), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(g_IsFontRegistered(QStringLiteral("Panel Tiny")));
    const auto face = g_FindBitmapFace(QStringLiteral("Panel Tiny"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->cell, QSize(4, 5));
    // The top row of 'A' is ".##.", so column 1 is ink and column 0 is not; 'C' lies past the last
    // glyph, 'B'.
    EXPECT_TRUE(face->isInk('A', 1, 0));
    EXPECT_FALSE(face->isInk('A', 0, 0));
    EXPECT_TRUE(face->glyphs['C'].isNull());

    // A second addition is only counted; the face stays until the last removal.
    EXPECT_EQ(g_AddFontResource(path), 1);
    EXPECT_EQ(g_RemoveFontResource(path), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(g_IsFontRegistered(QStringLiteral("Panel Tiny")));
    EXPECT_EQ(g_RemoveFontResource(path), 1);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("Panel Tiny")));
    EXPECT_EQ(g_RemoveFontResource(path), 0);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(FontTable, AFonFileGivesEveryFontItPacks)
{
    // The 7 filler bytes keep the zero that ends the name "Fon Old" apart from the zero that
    // starts the next header, as ScanFonBytes passes over a header that ends an even run of zeros.
    const QByteArray fon = QByteArray("MZ", 2) + QByteArray(30, 'x') + font("Fon Old", 0x0200) + QByteArray(7, 'y')
                           + font("Fon New") + QByteArray(4, 'z');
    const QString path = file(QStringLiteral("pack.fon"), fon);
    // The result counts files and not fonts: 1 for two faces, and one removal takes both away.
    ASSERT_EQ(g_AddFontResource(path), 1);
    EXPECT_TRUE(g_IsFontRegistered(QStringLiteral("Fon Old")));
    EXPECT_TRUE(g_IsFontRegistered(QStringLiteral("Fon New")));
    EXPECT_EQ(g_RemoveFontResource(path), 1);
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("Fon Old")));
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("Fon New")));
}

TEST_F(FontTable, FilesWithoutAReadableFontAreNotAdded)
{
    const QByteArray good = font("Never");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cut at 140 bytes falls before the glyph table, which starts at 148. Taking 6 bytes off
    // the end removes "Never" and its closing zero, which leaves a font without a name. stub.fot
    // holds good bytes, so its refusal hangs on the file name.
    const Case cases[] = {
        {"cut.fnt", good.left(140)},
        {"text.fnt", "not a font at all"},
        {"empty.fon", QByteArray()},
        {"stub.fot", good},
        {"noface.fnt", good.left(good.size() - 6)},
    };
    QSignalSpy changed(&FontRegistry::instance(), &FontRegistry::fontsChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(g_AddFontResource(path), 0);
        EXPECT_FALSE(g_FontResources().contains(path));
    }
    EXPECT_EQ(g_AddFontResource(dir.filePath(QStringLiteral("missing.fnt"))), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("Never")));
}

TEST_F(FontTable, TwoFilesOfOneFaceKeepItUntilBothAreGone)
{
    const QString a = file(QStringLiteral("a.fnt"), font("Shared"));
    TestFntSpec wide = tinyFntSpec();
    wide.face = "Shared";
    // Six columns against four in a.fnt, so the cell width tells which file a lookup got: 6 while
    // b.fnt, added last, is in the table, then 4 again.
    wide.glyphs = {{"######", "......", "......", "......", "......"}};
    const QString b = file(QStringLiteral("b.fnt"), makeTestFnt(wide));
    ASSERT_EQ(g_AddFontResource(a), 1);
    ASSERT_EQ(g_AddFontResource(b), 1);
    EXPECT_EQ(g_FindBitmapFace(QStringLiteral("Shared"))->cell.width(), 6);
    EXPECT_EQ(g_RemoveFontResource(b), 1);
    ASSERT_TRUE(g_FindBitmapFace(QStringLiteral("Shared")));
    EXPECT_EQ(g_FindBitmapFace(QStringLiteral("Shared"))->cell.width(), 4);
    EXPECT_EQ(g_RemoveFontResource(a), 1);
    EXPECT_FALSE(g_FindBitmapFace(QStringLiteral("Shared")));
}

TEST_F(FontTable, TheFontListOffersAFaceWhileItsFileIsAdded)
{
    testApplication();
    const QString face = QStringLiteral("Listed Tiny");
    // The same list object is asked three times with no Enumerate() in between, so it has to
    // follow the table by itself.
    CFontNameList& list = CFontNameList::application();
    EXPECT_EQ(list.FindFont(&face), nullptr);
    const QString path = file(QStringLiteral("listed.fnt"), font(face.toLatin1()));
    ASSERT_EQ(g_AddFontResource(path), 1);
    EXPECT_NE(list.FindFont(&face), nullptr);
    ASSERT_EQ(g_RemoveFontResource(path), 1);
    EXPECT_EQ(list.FindFont(&face), nullptr);
}

}  // namespace
