// Fonts made available for the run: a project's fonts while it is open, the program's own
// for the whole run; both counted per file.
#include "LifecycleFixture.h"

#include "FontRegistry.h"
#include "FontResources.h"
#include "CCharSet.h"
#include "DemoFont.h"
#include "DemoProject.h"
#include "FontRegistry.h"
#include "ProgramFonts.h"
#include "TestFntFile.h"

namespace {

// Serves as a real TrueType file to copy, and its family name provides the clash in the project
// test, so the fixture needs both the file and the registered family.
const QString SomeFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

class FontsTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, since it sets up what the tests build on. The skip follows,
        // because without the font the copies and the name clash would fail for reasons outside
        // the program.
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
            // The title comes from the file name up to its last dot: "Plant/Fonts/Panel8.fnt" gets
            // the face Panel8. A test thus picks the font's title through the name it passes.
            spec.face = QFileInfo(target).completeBaseName().toLatin1();
            QFile file(target);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(makeTestFnt(spec));
        } else {
            // QFile::copy does not overwrite, so a second request for the same name fails here.
            EXPECT_TRUE(QFile::copy(SomeFont, target));
        }
        return target;
    }
};

TEST_F(FontsTest, AddedFontFilesAreCountedAndRemovedWithTheirLastUse)
{
    const QString font = fontFile(QStringLiteral("Panel.fnt"));
    const QStringList before = g_FontResources();
    // Each add counts one use, but the table lists the file once. Two adds need two removals:
    // after the first the font is still there, after the second it is gone, and a third finds
    // nothing and returns 0.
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
    // The result is 0 both for a file with unreadable content and for a file that does not exist,
    // so callers can treat the two alike.
    EXPECT_EQ(g_AddFontResource(junk.fileName()), 0);
    EXPECT_EQ(g_AddFontResource(path(QStringLiteral("missing.fnt"))), 0);
}

TEST_F(FontsTest, AProjectsFontsAreRegisteredWhileItIsOpenUnlessDeclined)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    const QString panel = fontFile(QStringLiteral("Plant/Fonts/Panel8.fnt"));
    // Its title equals that of an installed system font, which is what triggers the question;
    // Panel8 clashes with nothing and is not named in it.
    const QString clash = fontFile(QStringLiteral("Plant/Fonts/DejaVu Sans.fnt"));
    const QStringList before = g_FontResources();

    prompts.clear();
    prompts.answer(Answer::No);
    auto declined = makeDocument();
    // Answering No makes the opening itself fail, not just the loading of the clashing font.
    EXPECT_FALSE(declined->OnOpenDocument(plant));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("\"DejaVu Sans\"")));
    EXPECT_FALSE(prompts.prompts()[0].text.contains(QStringLiteral("Panel8")));
    EXPECT_TRUE(declined->isKeepFonts());
    // Panel8 had no clash, yet it is not registered either: declining leaves the table as it was.
    EXPECT_EQ(g_FontResources(), before);
    declined.reset();
    // A document that added no fonts must not remove any when it is destroyed, or it would take
    // away uses counted for others.
    EXPECT_EQ(g_FontResources(), before);

    prompts.clear();
    prompts.answer(Answer::Yes);
    auto doc = open(plant);
    EXPECT_EQ(doc->projectFonts().size(), 2);
    EXPECT_TRUE(g_FontResources().contains(panel));
    EXPECT_TRUE(g_FontResources().contains(clash));
    // Destroying the document gives back the uses it added; nothing else in the test removes them.
    doc.reset();
    EXPECT_EQ(g_FontResources(), before);
}

TEST_F(FontsTest, TheDemoProjectFontDrawsItsCharacterSetWhileTheProjectIsOpen)
{
    const QString demo = path(QStringLiteral("Demo.mdb"));
    QString error;
    ASSERT_TRUE(BuildDemoProject(demo, QStringLiteral(VISTREL_BIN_DIR), &error)) << str(error);
    ASSERT_TRUE(AddDemoFont(demo, &error)) << str(error);
    const QString fnt = path(QStringLiteral("Demo/Fonts/DEMO8X16.fnt"));
    ASSERT_TRUE(QFileInfo::exists(fnt));
    // The file lying in the project's folder is not enough; the font becomes known when the
    // project is opened.
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("DEMO8X16")));

    auto doc = open(demo);
    EXPECT_TRUE(g_FontResources().contains(fnt));
    CCharSet* set = doc->charSet(0);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->isBitmapFace());
    QString description;
    set->GetDescription(description);
    EXPECT_EQ(description, QStringLiteral("DEMO8X16 8x16"));

    // The font gone from the table (an editor rebuilding it): the set falls back meanwhile.
    g_RemoveFontResource(fnt);
    // The state is worked out again at the request, and the set is still the same object, so a
    // pointer obtained earlier remains valid across the loss of the font.
    EXPECT_FALSE(doc->charSet(0)->isBitmapFace());
    EXPECT_EQ(doc->charSet(0), set);
    // Replaces the use that was removed above. Without it, the document's closing would find no
    // use left to give back; with it the count returns to zero and the font disappears.
    g_AddFontResource(fnt);
    EXPECT_TRUE(doc->charSet(0)->isBitmapFace());

    doc.reset();
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("DEMO8X16")));
}

TEST_F(FontsTest, ProgramFontsStoredAndFoundAreInstalledOnceAndTheListIsKept)
{
    // The two fonts and the stored list cover three cases: a.ttf is both stored and in the folder,
    // b.fnt is in the folder alone, and gone.ttf is stored but does not exist.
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
    // The list is written back without gaps: gone.ttf loses its place and b.fnt moves up to Font2.
    EXPECT_EQ(ProgramSettings::getString(QStringLiteral("FontFiles"), QStringLiteral("Font2")), fnt);

    // One removal must be enough. Had a.ttf been added twice, once as stored and once as found, a
    // use would remain and the check below would still see it.
    UninstallProgramFonts(lists);
    EXPECT_TRUE(lists.installed.isEmpty());
    EXPECT_FALSE(g_FontResources().contains(ttf));
    EXPECT_FALSE(g_FontResources().contains(fnt));
}

}  // namespace
