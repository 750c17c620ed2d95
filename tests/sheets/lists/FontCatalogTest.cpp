// The panel-font catalogue, the glyph preview's geometry and the semigraphic font files.
#include "AppContext.h"
#include "CFontCatalog.h"
#include "CGlyphPreview.h"
#include "LanguagePack.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "SemigraficFont.h"
#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Covers three readers of panel fonts: the catalogue that scans the program and project folders,
// the preview that turns a glyph's hex bytes into rectangles, and the loader that reads a
// semigraphic font through a library. Each test writes its own small font files into two temporary
// folders and passes their paths to the code under test. Failures show up as return values and as
// message boxes, which are captured and counted. The language pack, program folder and library
// path are global, so they are set before a test and put back after it.
class FontCatalogFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application comes first. The language pack must be loaded too, as the tests compare
        // the wording of message boxes.
        testApplication();
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        savedProgramFolder = appContext().programFolder;
        appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
        ASSERT_TRUE(program.isValid() && project.isValid());
    }
    void TearDown() override
    {
        SetGlyphenLibraryPath(QString());
        appContext().programFolder = savedProgramFolder;
        setCurrentLanguagePack(nullptr);
    }
    // Creates missing folders on the way. The file is opened without text mode, so the line ends
    // in the content reach the disk unchanged.
    static void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Builds a font file with one line distance and a single character section, which is all the
    // catalogue tests need for their metrics.
    static QByteArray font(int pixels, int bytes, int distance)
    {
        return "[TABDEF]\r\nLINEDISTANCE=" + QByteArray::number(distance) + "\r\n[ASC_20]\r\nHORPIXEL="
               + QByteArray::number(pixels) + "\r\nHORBYTES=" + QByteArray::number(bytes) + "\r\n";
    }
    QString prog(const QString& name) const { return program.filePath(name); }
    QString proj(const QString& name) const { return project.filePath(name); }

    std::shared_ptr<LanguagePack> pack;
    QString savedProgramFolder;
    // Both folders are new for each test and are deleted with the fixture, so no font file carries
    // over.
    QTemporaryDir program;
    QTemporaryDir project;
    ScriptedPrompts prompts;
};

}  // namespace

TEST_F(FontCatalogFiles, EmptyFoldersGiveAnEmptyCatalogue)
{
    CFontCatalog catalog;
    catalog.ScanFontCatalog(program.path(), project.path());
    EXPECT_TRUE(catalog.GetCatalogFontNames().isEmpty());
    // An unknown name and an unreadable file both give zeros, so a caller can't tell them from a
    // font whose metrics are zero.
    EXPECT_EQ(catalog.GetCatalogFontWidth(QStringLiteral("Any")), 0);
    EXPECT_EQ(catalog.GetCatalogFontLineDistance(QStringLiteral("Any")), 0);
    EXPECT_EQ(ReadFontMetrics(prog(QStringLiteral("none.zzz"))), qMakePair(0, 0));
}

TEST_F(FontCatalogFiles, ProgramAndProjectFontsWithTheirMetrics)
{
    // Folder names and extensions vary in case on purpose, and all are still found. The program
    // font needs no partner file. A project font needs a ".fnt" beside it, by default with "i_"
    // before the title, so Lonely.fnt does not serve Lonely.zzz.
    write(prog(QStringLiteral("FONTS/Small.zzz")), font(8, 1, 16));
    write(proj(QStringLiteral("Fonts/Wide.ZZZ")), font(12, 2, 20));
    write(proj(QStringLiteral("Fonts/Lonely.zzz")), font(8, 1, 8));
    write(proj(QStringLiteral("Fonts/i_Wide.fnt")), "fnt");
    write(proj(QStringLiteral("Fonts/Lonely.fnt")), "fnt");
    CFontCatalog catalog;
    catalog.ScanFontCatalog(program.path(), project.path());
    EXPECT_EQ(catalog.GetCatalogFontNames(), (QStringList{QStringLiteral("Small"), QStringLiteral("i_Wide")}));
    EXPECT_EQ(catalog.GetCatalogFontWidth(QStringLiteral("Small")), 8);
    EXPECT_EQ(catalog.GetCatalogFontLineDistance(QStringLiteral("Small")), 16);
    // The width is the pixel count times the byte count, 12 * 2 = 24, whereas Small has 8 * 1 = 8.
    EXPECT_EQ(catalog.GetCatalogFontWidth(QStringLiteral("i_Wide")), 24);
    EXPECT_EQ(catalog.GetCatalogFontWidth(QStringLiteral("small")), 0) << "names compare exactly";
    ASSERT_EQ(prompts.prompts().size(), 1) << "one box for the font without its partner";
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Lonely.zzz")));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("i_Lonely.fnt")));

    // Named by title, the partner is the ".fnt" of the same title.
    catalog.ScanFontCatalog(program.path(), project.path(), true);
    // Now Lonely qualifies and Wide drops out, having no Wide.fnt. Small appears once, so a new
    // scan replaces the earlier result instead of adding to it.
    EXPECT_EQ(catalog.GetCatalogFontNames(), (QStringList{QStringLiteral("Small"), QStringLiteral("Lonely")}));
}

TEST_F(FontCatalogFiles, TheGlyphPreviewFillsOneCellASetPixel)
{
    const QRect target(QPoint(10, 20), QPoint(110, 120));
    // Each comma-separated byte is one row here, and the lowest bit is the leftmost pixel: 01 sets
    // column 0 of the first row, 80 sets column 7 of the second.
    const QList<QRect> cells = GlyphPixelRects(QStringLiteral("01,80"), 8, 2, 1, target);
    // Rows of (120 - 20) / 2 = 50, columns of 50 * 1 * 8 / 2 + 1 = 201 pixels.
    ASSERT_EQ(cells.size(), 2);
    // QRect takes inclusive corners, hence the -1. The first cell runs from (14, 25) to (214, 74),
    // well beyond the target's right edge: the target's height sets the cell size, not its width.
    EXPECT_EQ(cells[0], QRect(QPoint(10 + 4, 20 + 5), QPoint(10 + 201 + 4 - 1, 20 + 50 + 5 - 1)));
    EXPECT_EQ(cells[1], QRect(QPoint(10 + 7 * 201 + 4, 20 + 50 + 5), QPoint(10 + 8 * 201 + 4 - 1, 20 + 100 + 5 - 1)));

    // A zero or negative dimension gives no rectangles even where FF sets each bit. The height
    // also divides the row size, so zero must be caught before that.
    const struct {
        const char* glyph;
        int width, height, bytes;
    } nothing[] = {{"", 8, 2, 1}, {"FF", 0, 2, 1}, {"FF", 8, 0, 1}, {"FF", 8, 2, 0}, {"FF", -8, 2, 1}};
    for (const auto& c : nothing)
        EXPECT_TRUE(GlyphPixelRects(QString::fromLatin1(c.glyph), c.width, c.height, c.bytes, target).isEmpty())
            << c.glyph << " " << c.width << "x" << c.height;

    // The image is much wider than the 20 pixel target because the eighth column ends at 8 * 41 +
    // 4 - 1 = 331.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CGlyphPreview preview;
    preview.InitGlyphPreview(8, 2, 1, {QStringLiteral("01,80"), QString()}, 0, 0, 20, 20);
    EXPECT_EQ(preview.PaintGlyphPreview(1, painter), 0);
    EXPECT_EQ(preview.PaintGlyphPreview(0, painter), 1);
    // An image can have only one active painter, so this one must end before another is opened on
    // it below.
    painter.end();
    // Rows of 10, columns of 41: the top-left cell and the second row's eighth column.
    EXPECT_EQ(image.pixelColor(5, 6), QColor(Qt::black));
    // The second column starts at 41 + 4 = 45, so x = 50 lies in a pixel the glyph leaves unset.
    EXPECT_EQ(image.pixelColor(50, 6), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(7 * 41 + 5, 16), QColor(Qt::black));
    CGlyphPreview zero;
    zero.InitGlyphPreview(0, 0, 0, {QStringLiteral("01")}, 0, 0, 20, 20);
    QPainter again(&image);
    EXPECT_EQ(zero.PaintGlyphPreview(0, again), 0);
}

TEST_F(FontCatalogFiles, SemigraphicFontFilesByTheirNames)
{
    write(proj(QStringLiteral("Fonts/Proj.zzz")), "x");
    write(prog(QStringLiteral("fonts/Prog.ZZZ")), "x");
    // The same file name in both folders shows which one is chosen: a plain name looks in the
    // program folder, an "i_" name in the project folder.
    write(prog(QStringLiteral("fonts/Both.zzz")), "program");
    write(proj(QStringLiteral("Fonts/Both.zzz")), "project");
    const QString projectFonts = QDir(proj(QStringLiteral("Fonts"))).path();
    const QString programFonts = QDir(prog(QStringLiteral("fonts"))).path();
    // Whatever follows the space, such as the size, is cut off, and the result keeps the file's
    // spelling on disk. Names with a path separator or ".." give no path at all.
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"i_Proj 8x16", projectFonts + QStringLiteral("/Proj.zzz")},
        {"Prog 8x8", programFonts + QStringLiteral("/Prog.ZZZ")},
        {"Both", programFonts + QStringLiteral("/Both.zzz")},
        {"i_Both", projectFonts + QStringLiteral("/Both.zzz")},
        {"", QString()},
        {"../Both", QString()},
        {"sub\\Both", QString()},
        {"..", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SemigraficFontPath(QString::fromLatin1(c.name), project.path(), program.path()), c.expected) << c.name;
}

TEST_F(FontCatalogFiles, CommentsOfAFontThroughTheLibrary)
{
    QFile source(QStringLiteral(DEMO_FONT));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // 'A' without its comment.
    const qsizetype at = text.indexOf("[ASC_41]");
    ASSERT_GE(at, 0);
    // The search starts at the section of 'A' and takes the first comment after it, so the demo
    // font must have one there. Otherwise the next character would lose its own.
    const qsizetype comment = text.indexOf("COMMENT=", at);
    const qsizetype end = text.indexOf('\n', comment);
    text.remove(comment, end - comment + 1);
    write(prog(QStringLiteral("Fonts/Test8x16.zzz")), text);

    SemigraficFontData font;
    ASSERT_TRUE(LoadSemigraficFont(SemigraficFontPath(QStringLiteral("Test8x16 8x16"), QString(), program.path()), &font));
    // The list starts at code 32 and runs to 255, which makes 224 entries. A character's index is
    // its code less 32, so 'A' is at 33.
    ASSERT_EQ(font.comments.size(), 224);
    EXPECT_EQ(font.comments[65 - 32], QStringLiteral("No description"));
    EXPECT_EQ(font.comments[66 - 32], QStringLiteral("B"));
    EXPECT_EQ(std::tuple(font.horBytes, font.horPixel, font.verPixel), std::tuple(1, 8, 16));
    EXPECT_FALSE(font.glyphs[66 - 32].isEmpty());
    // A missing comment is replaced silently, whereas a font that can't be loaded brings one box
    // per attempt.
    EXPECT_TRUE(prompts.prompts().isEmpty());

    EXPECT_FALSE(LoadSemigraficFont(prog(QStringLiteral("Fonts/Missing.zzz")), &font));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("Error reading font file."));

    // The same font loaded a moment ago, so this failure is due to the library alone. The path is
    // global, and TearDown sets it again.
    SetGlyphenLibraryPath(prog(QStringLiteral("libGlyphen.so")));
    EXPECT_FALSE(LoadSemigraficFont(prog(QStringLiteral("Fonts/Test8x16.zzz")), &font));
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[1].text, QStringLiteral("File libGlyphen.so is missing! Please reinstall program."));
}
