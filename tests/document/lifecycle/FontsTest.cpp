// Fonts made available for the run: a project's fonts while it is open, the program's own
// for the whole run; both counted per file.
#include "LifecycleFixture.h"

#include "FontRegistry.h"
#include "FontResources.h"
#include "CCharSet.h"
#include "CPanelFont.h"
#include "PanelBitmap.h"
#include "DemoFont.h"
#include "DemoProject.h"
#include "FontRegistry.h"
#include "ProgramFonts.h"
#include "TestFntFile.h"

#include <QImage>
#include <QPainter>

namespace {

const QString SomeFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

class FontsTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        if (!QFileInfo(SomeFont).isFile() || !g_IsFontRegistered(QStringLiteral("DejaVu Sans")))
            GTEST_SKIP() << "the font DejaVu Sans is not installed";
    }
    // A real font file under name: a Windows bitmap font of that title for ".fnt",
    // else a copy of a system font.
    QString fontFile(const QString& name)
    {
        const QString target = path(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (name.endsWith(QStringLiteral(".fnt"))) {
            TestFntSpec spec = tinyFntSpec();
            spec.face = QFileInfo(target).completeBaseName().toLatin1();
            QFile file(target);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(makeTestFnt(spec));
        } else {
            EXPECT_TRUE(QFile::copy(SomeFont, target));
        }
        return target;
    }
};

TEST_F(FontsTest, AddedFontFilesAreCountedAndRemovedWithTheirLastUse)
{
    const QString font = fontFile(QStringLiteral("Panel.fnt"));
    const QStringList before = g_FontResources();
    EXPECT_EQ(g_AddFontResource(font), 1);
    EXPECT_EQ(g_AddFontResource(font), 1);
    EXPECT_EQ(g_FontResources().count(font), 1);
    EXPECT_EQ(g_RemoveFontResource(font), 1);
    EXPECT_TRUE(g_FontResources().contains(font));
    EXPECT_EQ(g_RemoveFontResource(font), 1);
    EXPECT_EQ(g_FontResources(), before);
    EXPECT_EQ(g_RemoveFontResource(font), 0);

    // A file that holds no font is not added.
    QFile junk(path(QStringLiteral("junk.fnt")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    EXPECT_EQ(g_AddFontResource(junk.fileName()), 0);
    EXPECT_EQ(g_AddFontResource(path(QStringLiteral("missing.fnt"))), 0);
}

TEST_F(FontsTest, AProjectsFontsAreRegisteredWhileItIsOpenUnlessDeclined)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    const QString panel = fontFile(QStringLiteral("Plant/Fonts/Panel8.fnt"));
    const QString clash = fontFile(QStringLiteral("Plant/Fonts/DejaVu Sans.fnt"));
    const QStringList before = g_FontResources();

    prompts.clear();
    prompts.answer(Answer::No);
    auto declined = makeDocument();
    EXPECT_FALSE(declined->OnOpenDocument(plant));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("\"DejaVu Sans\"")));
    EXPECT_FALSE(prompts.prompts()[0].text.contains(QStringLiteral("Panel8")));
    EXPECT_TRUE(declined->isKeepFonts());
    EXPECT_EQ(g_FontResources(), before);
    declined.reset();
    EXPECT_EQ(g_FontResources(), before);

    prompts.clear();
    prompts.answer(Answer::Yes);
    auto doc = open(plant);
    EXPECT_EQ(doc->projectFonts().size(), 2);
    EXPECT_TRUE(g_FontResources().contains(panel));
    EXPECT_TRUE(g_FontResources().contains(clash));
    doc.reset();
    EXPECT_EQ(g_FontResources(), before);
}

// The ink of code 'A' as a set draws it into its cell.
QString inkOfA(const CCharSet& set)
{
    QImage image(set.cellWidth(), set.cellHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        set.DrawCode(painter, image.rect(), 'A');
    }
    QString ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) == qRgb(0, 0, 0) ? u'#' : u'.';
    return ink;
}

TEST_F(FontsTest, TheDemoProjectFontDrawsItsCharacterSetWhileTheProjectIsOpen)
{
    const QString demo = path(QStringLiteral("Demo.mdb"));
    QString error;
    ASSERT_TRUE(BuildDemoProject(demo, QStringLiteral(VISTREL_BIN_DIR), &error)) << str(error);
    ASSERT_TRUE(AddDemoFont(demo, &error)) << str(error);
    // Its title and the "i_" partner the project's font catalogue lists it by; the first
    // language names it so.
    const QString fnt = path(QStringLiteral("Demo/Fonts/DEMO8X16.fnt"));
    const QString partner = path(QStringLiteral("Demo/Fonts/i_DEMO8X16.fnt"));
    ASSERT_TRUE(QFileInfo::exists(fnt));
    ASSERT_TRUE(QFileInfo::exists(partner));
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("DEMO8X16")));
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("i_DEMO8X16")));

    auto doc = open(demo);
    EXPECT_TRUE(g_FontResources().contains(fnt));
    EXPECT_TRUE(g_FontResources().contains(partner));
    CCharSet* set = doc->charSet(0);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->isBitmapFace());
    QString description;
    set->GetDescription(description);
    EXPECT_EQ(description, QStringLiteral("i_DEMO8X16 8x16"));

    // The font editor rebuilds the font while the project is open: the set draws the new
    // glyph, and each file stays counted once for the project.
    CPanelFont font(nullptr);
    ASSERT_EQ(font.ReadPanelFont(path(QStringLiteral("Demo/Fonts/DEMO8X16.ZZZ"))), 1);
    const QString before = inkOfA(*doc->charSet(0));
    font.SetPanelFontBitmap('A', PanelBitmapText(std::vector<std::uint8_t>(16, 0xFF)));
    ASSERT_EQ(font.InstallProjectFont(), 1);
    EXPECT_EQ(doc->charSet(0), set);
    EXPECT_TRUE(set->isBitmapFace());
    EXPECT_NE(inkOfA(*set), before);
    EXPECT_EQ(inkOfA(*set), QString(8 * 16, u'#'));
    EXPECT_EQ(g_FontResources().count(fnt), 1);
    EXPECT_EQ(g_FontResources().count(partner), 1);

    // The font gone from the table (an editor rebuilding it): no other file keeps its face,
    // so the set falls back meanwhile.
    g_RemoveFontResource(partner);
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("i_DEMO8X16")));
    EXPECT_NE(doc->charSet(0)->faceName(), QStringLiteral("i_DEMO8X16"));
    EXPECT_EQ(doc->charSet(0), set);
    g_AddFontResource(partner);
    EXPECT_EQ(doc->charSet(0)->faceName(), QStringLiteral("i_DEMO8X16"));
    EXPECT_TRUE(doc->charSet(0)->isBitmapFace());

    doc.reset();
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("DEMO8X16")));
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("i_DEMO8X16")));
}

TEST_F(FontsTest, ProgramFontsStoredAndFoundAreInstalledOnceAndTheListIsKept)
{
    QTemporaryDir program;
    const QString fontsFolder = program.filePath(QStringLiteral("Fonts"));
    QDir().mkpath(fontsFolder);
    const QString ttf = fontsFolder + QStringLiteral("/a.ttf");
    const QString fnt = fontsFolder + QStringLiteral("/b.fnt");
    ASSERT_TRUE(QFile::copy(SomeFont, ttf));
    {
        QFile file(fnt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(makeTestFnt(tinyFntSpec()));
    }
    const QString gone = path(QStringLiteral("gone.ttf"));
    ProgramSettings::writeString(QStringLiteral("FontFiles"), QStringLiteral("Font1"), ttf);
    ProgramSettings::writeString(QStringLiteral("FontFiles"), QStringLiteral("Font2"), gone);

    ProgramFontLists lists;
    InstallProgramFonts(lists, program.path() + u'/');
    // Stored first, then what the scan found that was not stored; what cannot be added is dropped.
    EXPECT_EQ(lists.installed, (QStringList{ttf, fnt}));
    EXPECT_TRUE(lists.found.isEmpty());
    EXPECT_EQ(g_FontResources().count(ttf), 1);
    EXPECT_EQ(ProgramSettings::getString(QStringLiteral("FontFiles"), QStringLiteral("Font1")), ttf);
    EXPECT_EQ(ProgramSettings::getString(QStringLiteral("FontFiles"), QStringLiteral("Font2")), fnt);

    UninstallProgramFonts(lists);
    EXPECT_TRUE(lists.installed.isEmpty());
    EXPECT_FALSE(g_FontResources().contains(ttf));
    EXPECT_FALSE(g_FontResources().contains(fnt));
}

}  // namespace
