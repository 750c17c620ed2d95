// A panel font shown through the Windows fonts built from it: the temporary font of the
// editor and the project font beside the panel font file.
#include "../GlyphsTestFiles.h"
#include "BmpFontFixtures.h"
#include "CPanelFont.h"
#include "FontRegistry.h"
#include "FontResources.h"
#include "PanelFontGlyphs.h"
#include "PanelFontPainter.h"
#include "ScriptedPrompts.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bmpfonts_test;

namespace {

std::vector<std::string> inkRows(const QImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += image.pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

class PanelFontInstall : public ::testing::Test {
protected:
    // A panel font written and read again, as the editor has it.
    std::unique_ptr<CPanelFont> readFont(const QString& name)
    {
        const QString path = dir.filePath(name);
        {
            CPanelFont made(nullptr, path);
            fillFont(made, 0x41, 0x5A, 6, 1, 7);
            made.setHeaderComment(QStringLiteral("test"));
            EXPECT_EQ(made.WritePanelFont(path), 1);
        }
        auto font = std::make_unique<CPanelFont>();
        EXPECT_EQ(font->ReadPanelFont(path), 1);
        return font;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    EnglishTexts texts;
};

TEST_F(PanelFontInstall, TheTemporaryFontShowsThePanelFontUntilTheFontCloses)
{
    auto font = readFont(QStringLiteral("Editor.ZZZ"));
    PanelFontPainter normal, doubled;
    CPanelFont unread;
    EXPECT_EQ(unread.InstallTempFont(&normal, &doubled), 0);

    ASSERT_NE(font->InstallTempFont(&normal, &doubled), 0);
    EXPECT_EQ(font->tempFaceName(), QStringLiteral("$$001"));
    EXPECT_TRUE(g_IsFontRegistered(QStringLiteral("$$001")));
    ASSERT_FALSE(normal.isNull());
    EXPECT_EQ(doubled.scale(), 2);
    std::vector<std::string> expected = panelRows(*font, 'A');
    const std::vector<std::string> b = panelRows(*font, 'B');
    for (std::size_t y = 0; y < expected.size(); ++y)
        expected[y] += b[y];
    EXPECT_EQ(inkRows(normal.render("AB", Qt::black, Qt::white)), expected);
    EXPECT_EQ(doubled.render("AB").size(), QSize(24, 14));
    // The font's own glyph source draws the same.
    const PanelFontPainter direct(std::make_shared<PanelFontGlyphs>(*font));
    EXPECT_EQ(inkRows(direct.render("AB", Qt::black, Qt::white)), expected);
    EXPECT_EQ(inkRows(direct.render("a", Qt::black, Qt::white)), outlineRows(6, 7));

    // Building again replaces the font; closing the font takes it away.
    ASSERT_NE(font->InstallTempFont(&normal, &doubled), 0);
    EXPECT_EQ(g_FontResources().filter(QStringLiteral("$$001")).size(), 1);
    font.reset();
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("$$001")));
    EXPECT_TRUE(g_FontResources().filter(QStringLiteral("$$001")).isEmpty());
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(PanelFontInstall, TheProjectFontIsWrittenBesideTheFileUnderBothNamesAndAdded)
{
    auto font = readFont(QStringLiteral("Plant.ZZZ"));
    QSignalSpy changed(&FontRegistry::instance(), &FontRegistry::fontsChanged);
    ASSERT_EQ(font->InstallProjectFont(), 1);
    // The title, and the "i_" partner a project's font catalogue lists the font by.
    const QStringList built{dir.filePath(QStringLiteral("Plant.fnt")), dir.filePath(QStringLiteral("i_Plant.fnt"))};
    EXPECT_EQ(CPanelFont::ProjectFontPaths(font->path()), built);
    for (const QString& fnt : built) {
        EXPECT_TRUE(g_FontResources().contains(fnt)) << qPrintable(fnt);
    }
    EXPECT_EQ(changed.count(), 2);

    // Rebuilt: each file is taken out first and added again, and both faces draw the new
    // glyph; taking a file out leaves its face nowhere else.
    font->SetPanelFontBitmap('A', PanelBitmapText(std::vector<std::uint8_t>(7, 0x3F)));
    ASSERT_EQ(font->InstallProjectFont(), 1);
    EXPECT_EQ(changed.count(), 6);
    for (const QString& face : {QStringLiteral("Plant"), QStringLiteral("i_Plant")}) {
        EXPECT_EQ(inkRows(PanelFontPainter::forFace(face).render("A", Qt::black, Qt::white)),
                  std::vector<std::string>(7, "######"))
            << qPrintable(face);
    }
    QStringList entries = folderEntries(dir.path());
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Plant.ZZZ"), QStringLiteral("Plant.fnt"), QStringLiteral("i_Plant.fnt")}));
    for (const QString& fnt : built) {
        EXPECT_EQ(g_FontResources().count(fnt), 1);
        g_RemoveFontResource(fnt);
    }
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("Plant")));
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("i_Plant")));

    // Project fonts of another letter case are the ones replaced.
    auto other = readFont(QStringLiteral("Line.ZZZ"));
    writeBytes(dir.filePath(QStringLiteral("LINE.FNT")), "old");
    writeBytes(dir.filePath(QStringLiteral("I_LINE.FNT")), "old");
    ASSERT_EQ(other->InstallProjectFont(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Line.fnt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("i_Line.fnt"))));
    for (const QString& name : {QStringLiteral("LINE.FNT"), QStringLiteral("I_LINE.FNT")}) {
        EXPECT_NE(readBytes(dir.filePath(name)), QByteArray("old"));
        g_RemoveFontResource(dir.filePath(name));
    }
}

TEST_F(PanelFontInstall, AProjectFontThatCannotBeBuiltLeavesBothFilesAsTheyWere)
{
    auto font = readFont(QStringLiteral("Plant.ZZZ"));
    writeBytes(dir.filePath(QStringLiteral("Plant.fnt")), "old");
    writeBytes(dir.filePath(QStringLiteral("i_Plant.fnt")), "old");
    // Characters of two heights cannot be built.
    font->SetPanelFontMetrics('B', QString(), 6, 1, 40, QByteArray());
    font->SetPanelFontBitmap('B', PanelBitmapText(std::vector<std::uint8_t>(40, 0x01)));
    EXPECT_EQ(font->InstallProjectFont(), 0);
    EXPECT_EQ(prompts.prompts().size(), 1) << "said once";
    for (const char* name : {"Plant.fnt", "i_Plant.fnt"}) {
        EXPECT_EQ(readBytes(dir.filePath(QString::fromLatin1(name))), QByteArray("old")) << name;
    }
}

}  // namespace
