/*
 * Checks how a request for help becomes a popup text or an opened page. Page and control numbers
 * are turned into help ids, looked up in an index file, and the result goes to a display object
 * that the tests replace with a recorder. The fixture builds a small help folder and index, and
 * switches the global language, help locations and display for the length of each test. The HTML
 * or WinHelp mode is a setting, written before the help object is created. The last test sends
 * real F1 key presses through dialogs.
 */
#include "CDlgRename.h"
#include "CHelp.h"
#include "ContextHelpRouter.h"
#include "HelpIds.h"
#include "LanguageLibrary.h"
#include "LanguagePackList.h"
#include "NameComboFixture.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Records instead of opening windows. Pages keep just the file name, so expectations do not depend
// on the temporary folder.
class RecordingHelpDisplay final : public HelpDisplay {
public:
    void showPopup(const QString& text, const QPoint&) override { popups.append(text); }
    void showPage(const QString& path, unsigned long id) override { pages.append({QFileInfo(path).fileName(), id}); }
    QStringList popups;
    QList<QPair<QString, unsigned long>> pages;
};

// Bases are built in the order listed, so the application exists before anything in ProjectFixture
// is constructed. Swapping the two would lose that.
class ContextHelp : private NameComboApplicationFirst, public ProjectFixture {
protected:
    void SetUp() override
    {
        ensureNameComboApplication();
        ProjectFixture::SetUp();
        // Folder names are the language letters padded with underscores to three characters.
        for (const char* folder : {"HtmlHelp/GB_", "HtmlHelp/D__"}) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromUtf8(folder)));
            writeFile(QStringLiteral("%1/%2/Index.html").arg(dir.path(), QString::fromUtf8(folder)));
        }
        // Upper case on purpose: the index says Rename.chm, so the lookup has to swap the
        // extension and ignore letter case.
        writeFile(dir.filePath(QStringLiteral("HtmlHelp/GB_/RENAME.html")));
        index = dir.filePath(QStringLiteral("HtmlFind.ids"));
        QFile ids(index);
        ASSERT_TRUE(ids.open(QIODevice::WriteOnly));
        // The entries cover one id of each kind: 131284 = 0x20000 + 212 is a page, 98655 = 0x10000
        // + 33119 a standard button, 1039 a plain control. 131300 names a file outside the help
        // folder.
        ids.write("[131284]\r\nHelpFile=Rename.chm\r\n[98655]\r\nHelpFile=Rename.chm\r\n"
                  "[1039]\r\nHelpFile=Rename.chm\r\n[131300]\r\nHelpFile=..\\..\\secret.chm\r\n");
        ids.close();
        SetHelpLocations(dir.path(), index);
        // Language name and letters are global, so they are saved before the switch to English and
        // put back in TearDown.
        savedCode = theLanguageDllList().Current().codeLetters;
        savedName = languageLibraryName();
        setLanguage(QStringLiteral("LNGGB.lng"));
        setHelpDisplay(&display);
    }
    void TearDown() override
    {
        // The display is a member of this fixture, so the global pointer to it must be cleared
        // before the object goes.
        setHelpDisplay(nullptr);
        SetHelpLocations(QString(), QString());
        theLanguageDllList().Current().codeLetters = savedCode;
        setLanguageLibraryName(savedName);
        ProjectFixture::TearDown();
    }

    // An ASSERT returns from this helper alone, not from its caller. When SetUp is the caller,
    // googletest still sees the fatal failure and skips the test body.
    static void writeFile(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>help</body></html>");
    }
    // Sets the library name and the letters together; help folders follow the letters, so the two
    // must not drift apart.
    static void setLanguage(const QString& pack)
    {
        setLanguageLibraryName(pack);
        theLanguageDllList().Current().codeLetters = LanguageCodeLetters(pack);
    }
    void htmlMode(int on) { ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("UseHtmlHelp"), on); }

    RecordingHelpDisplay display;
    QString index;
    QString savedCode;
    QString savedName;
};

TEST(HelpIdTable, PagesAndButtons)
{
    // Pairs of dialog template and expected page number. Several templates share one page, while
    // 370 stands for itself.
    const QPair<int, int> pages[] = {{3221, 212}, {3223, 212}, {1208, 200}, {1209, 200},
                                     {3220, 200}, {3222, 200}, {370, 370}};
    for (const auto& [templateId, mapped] : pages)
        EXPECT_EQ(PageHelpId(templateId), 0x20000ul + unsigned(mapped)) << templateId;
    // Standard buttons map to a text id plus 0x10000. The order is not regular: 9 gives 33120 and
    // 12321 gives 33119. A control that is no standard button gives 0.
    EXPECT_EQ(ButtonHelpId(1), 33117ul + 0x10000);
    EXPECT_EQ(ButtonHelpId(2), 33118ul + 0x10000);
    EXPECT_EQ(ButtonHelpId(9), 33120ul + 0x10000);
    EXPECT_EQ(ButtonHelpId(12321), 33119ul + 0x10000);
    EXPECT_EQ(ButtonHelpId(1039), 0ul);
    // The prefix changes from LNG to HLP and the language letters in between are kept.
    EXPECT_EQ(WinHelpFileName(QStringLiteral("LNGF.lng")), QStringLiteral("HLPF.HLP"));
    EXPECT_EQ(WinHelpFileName(QStringLiteral("LNGGB.lng")), QStringLiteral("HLPGB.HLP"));
    // The base path may end in a slash or not; both forms must give the same kind of folder.
    EXPECT_TRUE(HtmlHelpFolder(QStringLiteral("/p/"), QStringLiteral("D")).endsWith(QStringLiteral("HtmlHelp/D__")));
    EXPECT_TRUE(HtmlHelpFolder(QStringLiteral("/p"), QStringLiteral("GB")).endsWith(QStringLiteral("HtmlHelp/GB_")));
}

TEST_F(ContextHelp, HelpFoldersFollowTheLanguage)
{
    htmlMode(1);
    for (const auto& [pack, folder] : {QPair<const char*, const char*>{"LNGD.lng", "HtmlHelp/D__"},
                                       QPair<const char*, const char*>{"LNGGB.lng", "HtmlHelp/GB_"}}) {
        setLanguage(QString::fromUtf8(pack));
        CHelp help;
        // The request comes before the folder is read, and each language gets a new help object.
        help.OnHelp(HelpRequest{1039, {}}, nullptr);
        EXPECT_TRUE(help.helpFolder().endsWith(QString::fromUtf8(folder))) << help.helpFolder().toStdString();
    }
    htmlMode(0);
    setLanguage(QStringLiteral("LNGF.lng"));
    { CHelp help; help.OnHelp(HelpRequest{1039, {}}, nullptr); }
    // Read through the class, so the name is still there after the help object has gone.
    EXPECT_EQ(CHelp::winHelpFile(), QStringLiteral("HLPF.HLP"));
}

TEST_F(ContextHelp, PagesOpenTheirFileAtTheirId)
{
    htmlMode(1);
    CHelp help;
    // Template 3221 maps to page 212, so the id is 131284, which the index holds.
    EXPECT_EQ(help.OnHelpPage(3221), 0x20000ul + 212);
    ASSERT_EQ(display.pages.size(), 1);
    EXPECT_EQ(display.pages[0].first, QStringLiteral("RENAME.html")) << "found case-blind";
    EXPECT_EQ(display.pages[0].second, 0x20000ul + 212);
}

TEST_F(ContextHelp, ControlsGetAPopup)
{
    htmlMode(1);
    CHelp help;
    EXPECT_EQ(help.OnHelp(HelpRequest{12321, {}}, nullptr), 33119ul + 0x10000);
    EXPECT_EQ(help.OnHelp(HelpRequest{1039, {}}, nullptr), 1039ul);
    EXPECT_EQ(help.OnHelp(HelpRequest{0, {}}, nullptr), 0ul);
    ASSERT_EQ(display.popups.size(), 2) << "control 0 shows nothing";
    // The popup text is loaded by the id without the 0x10000 offset, although the call returns the
    // id with it.
    EXPECT_EQ(display.popups[0], loadText(33119));
    EXPECT_EQ(display.popups[1], loadText(1039));
    EXPECT_TRUE(display.pages.isEmpty());

    // A sheet answers only for its standard buttons.
    EXPECT_EQ(help.OnHelpSheet(HelpRequest{2, {}}), 0x10000ul) << "Cancel has no entry";
    // Button 2 maps to 33118 + 0x10000 = 98654, which the index lacks, so text 599 is shown and
    // the bare offset returned. Control 1039 then gives 0 and no popup, unlike in OnHelp.
    EXPECT_EQ(display.popups.last(), loadText(599)) << "the fallback text";
    EXPECT_EQ(help.OnHelpSheet(HelpRequest{1039, {}}), 0ul);
    EXPECT_EQ(display.popups.size(), 3);
}

TEST_F(ContextHelp, MissingIdsOpenTheIndexAfterTheReport)
{
    htmlMode(1);
    {
        CHelp help;
        EXPECT_EQ(help.OnHelpPage(4711), 0ul);
    }
    EXPECT_TRUE(prompts.prompts().isEmpty()) << "no report by default";
    ASSERT_EQ(display.pages.size(), 1);
    EXPECT_EQ(display.pages[0].first, QStringLiteral("Index.html"));

    // Turns on the question about missing ids. The answer decides whether it stays on: Yes leaves
    // the 1, No writes 0.
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("DebugHtmlHelpId"), 1);
    prompts.answer(Answer::Yes);
    CHelp().OnHelpPage(4711);
    ASSERT_EQ(prompts.prompts().size(), 1);
    // The report spells out the sum, 131072 + 4711 = 135783, so the template number can be read
    // off it.
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("135783 = 0x00020000 + 0x00001267 (= 131072 + 4711)")))
        << prompts.prompts()[0].text.toStdString();
    EXPECT_EQ(ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("DebugHtmlHelpId"), -1), 1);

    prompts.answer(Answer::No);
    CHelp().OnHelp(HelpRequest{4712, {}}, nullptr);
    // A control id carries no page offset, so the report names it as it is.
    EXPECT_EQ(prompts.prompts().last().text,
              QStringLiteral("Zur ID 4712 wurde in der Hilfe kein Eintrag gefunden.\nMeldung weiter anzeigen?"));
    EXPECT_EQ(ProgramSettings::getString(QStringLiteral("Flags"), QStringLiteral("DebugHtmlHelpId")),
              QStringLiteral("0"));
    // Counted from the start of the test: three requests for missing ids, two page openings in
    // all.
    EXPECT_EQ(display.pages.size(), 2);
    EXPECT_EQ(display.pages.last().first, QStringLiteral("Index.html"));
}

TEST_F(ContextHelp, FilesNamedByTheIndexStayInTheHelpFolder)
{
    htmlMode(1);
    // Gives page number 228, which becomes 131300 again once the offset is added. Its entry climbs
    // out with "..", and the index page is expected instead.
    CHelp().OnHelpPage(131300 - 0x20000);
    ASSERT_EQ(display.pages.size(), 1);
    EXPECT_EQ(display.pages[0].first, QStringLiteral("Index.html"));
}

TEST_F(ContextHelp, WinHelpModeShowsTheLanguagesHtmlHelp)
{
    htmlMode(0);
    CHelp help;
    help.OnHelp(HelpRequest{1, {}}, nullptr);
    help.OnHelp(HelpRequest{1039, {}}, nullptr);
    // Constructing with a number opens help at once, without a further call. The control popup
    // adds no page, so two pages are left for button 1 and this object.
    CHelp opened(0L);
    ASSERT_EQ(display.pages.size(), 2);
    EXPECT_EQ(display.pages[0].first, QStringLiteral("Index.html"));
    EXPECT_EQ(display.popups, QStringList{loadText(1039)});
}

TEST_F(ContextHelp, F1InTheRenameDialogAsksForTheFocusedControl)
{
    htmlMode(1);
    CDlgRename dialog;
    dialog.show();
    dialog.activateWindow();
    // The popup text proves that the focused field, not the dialog, was asked for: the edit field
    // answers as control 1039.
    QTest::keyClick(dialog.nameEdit(), Qt::Key_F1);
    EXPECT_EQ(display.popups, QStringList{loadText(1039)});

    // Declared before the dialog, so it outlives the handler that captures it by reference.
    QList<int> asked;
    QDialog other;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply, &other);
    InstallContextHelp(&other, [&](int id, const QPoint&) {
        asked.append(id);
        return 0ul;
    });
    QTest::keyClick(buttons->button(QDialogButtonBox::Apply), Qt::Key_F1);
    QTest::keyClick(buttons->button(QDialogButtonBox::Ok), Qt::Key_F1);
    // F1 on the dialog itself has no control behind it and arrives as 0.
    QTest::keyClick(&other, Qt::Key_F1);
    // The extra parentheses stop the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(asked, (QList<int>{12321, 1, 0}));
}

}  // namespace
