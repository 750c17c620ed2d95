// The program options sheet as a user meets it: one page without a project, two with
// one; a changed "DisplayDlg" rebuilds the project tree; a failed association keeps the
// sheet open with its box back; Extras > Options on the demo project.
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CPageOptionGlobal.h"
#include "CPageOptionProject.h"
#include "CSheetOption.h"
#include "DocumentFixture.h"
#include "DocumentViews.h"
#include "ModalDialogs.h"
#include "OptionsTestSupport.h"
#include "SettingsServices.h"
#include "TestApplication.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the real options sheet with a scripted user in place of the modal loop. run installs a
// modal runner, calls ShowProgramOptions with a document or null, and lets the callback click in
// the sheet that opens. CountingTree counts refills of the project tree and the recording desktop
// logs association changes, so the tests see what OK set off; the switches are read back through
// ProgramSettings. Runner, desktop and hooks are global, so they have to be taken out again after
// each test.
class CountingTree final : public ProjectTreeView {
public:
    void setDatabase(dao::Database*) override {}
    void FillTree(CVisuDoc*) override { ++fills; }
    int SelectFirstItem() override { return 0; }
    int fills = 0;
};

class ProgramOptionsSheet : public DocumentFixture {
protected:
    void SetUp() override
    {
        // The application object comes first, because Qt widgets cannot be built without one.
        testApplication();
        DocumentFixture::SetUp();
        setDesktopIntegration(&desktop);
    }
    void TearDown() override
    {
        // The global pointers are cleared while the objects they lead to still exist: desktop and
        // tree are members of the fixture. The document lets go of the tree and is closed before
        // the base fixture is torn down.
        SetModalRunner(nullptr);
        setDesktopIntegration(nullptr);
        applicationHooks().programOptions = nullptr;
        settingsServices().ShowProjectSummary = nullptr;
        // Tests that run without a project leave doc null.
        if (doc)
            doc->setTreeView(nullptr);
        doc.reset();
        DocumentFixture::TearDown();
    }
    // Runs the sheet through ShowProgramOptions with what the "user" does in it.
    int run(CVisuDoc* d, const std::function<void(CSheetOption&)>& user)
    {
        SetModalRunner([&](QDialog& dialog) {
            dialog.show();
            // The cast is unchecked and holds as long as the sheet is the only dialog run while
            // this runner is installed.
            user(static_cast<CSheetOption&>(dialog));
            // A callback that does not press OK, or whose OK kept the sheet open, leaves it
            // visible. Rejecting it then counts as Cancel.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
        const int result = ShowProgramOptions(d);
        // The runner holds user by reference and must not outlive this call.
        SetModalRunner(nullptr);
        return result;
    }

    RecordingDesktop desktop;
    std::unique_ptr<CVisuDoc> doc;
    CountingTree tree;
};

}  // namespace

TEST_F(ProgramOptionsSheet, WithoutAProjectTheSheetHasOnePageAndRebuildsNothing)
{
    // Stays -1 if the callback never ran, which no real page count can be.
    int pages = -1;
    const int result = run(nullptr, [&](CSheetOption& sheet) {
        pages = sheet.GetPageCount();
        EXPECT_EQ(sheet.projectPage(), nullptr);
        EXPECT_TRUE(sheet.globalPage()->box(1148)->isEnabled());
        // Box 1148 is the "DisplayDlg" switch, as the stored value below shows.
        sheet.globalPage()->box(1148)->setChecked(true);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(ProgramSettings::getInt("Flags", "DisplayDlg", 0), 1);
}

TEST_F(ProgramOptionsSheet, WithAProjectAChangedDisplayDlgRebuildsTheTree)
{
    doc = openDemo();
    doc->setTreeView(&tree);
    run(doc.get(), [](CSheetOption& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 2);
        // The demo's graphic panel offers neither invisible fields nor dialog pages.
        EXPECT_FALSE(sheet.globalPage()->box(1148)->isEnabled());
        EXPECT_FALSE(sheet.globalPage()->box(2828)->isEnabled());
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    });
    // OK without a change must not refill the tree.
    EXPECT_EQ(tree.fills, 0);
    run(doc.get(), [](CSheetOption& sheet) {
        // The box is disabled for this panel, but setChecked works on a disabled box too. The
        // switch goes from off to on, which makes exactly one refill.
        sheet.globalPage()->box(1148)->setChecked(true);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(tree.fills, 1);
    // Cancelled: nothing stored, nothing rebuilt.
    run(doc.get(), [](CSheetOption& sheet) { sheet.globalPage()->box(1148)->setChecked(false); });
    EXPECT_EQ(tree.fills, 1);
}

TEST_F(ProgramOptionsSheet, AFailedAssociationSaysSoPutsTheBoxBackAndKeepsTheSheetOpen)
{
    desktop.failing = {QStringLiteral("pin")};
    ProgramSettings::writeInt("Flags", "OutPutFile", 1);
    bool stayed = false;
    run(nullptr, [&](CSheetOption& sheet) {
        CPageOptionGlobal* page = sheet.globalPage();
        EXPECT_TRUE(page->box(1714)->isChecked());
        // Three changes at once: 1714 switches "OutPutFile" off, 2816 asks for pin, which fails,
        // and 2815 asks for zip, which succeeds.
        page->box(1714)->setChecked(false);
        page->box(2816)->setChecked(true);
        page->box(2815)->setChecked(true);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
        // Has to be read inside the callback, since run rejects a sheet that is still open.
        stayed = sheet.isVisible();
        EXPECT_FALSE(page->box(2816)->isChecked());
        EXPECT_TRUE(page->box(2815)->isChecked());
    });
    EXPECT_TRUE(stayed);
    // The failure of pin does not stop zip, which is tried after it.
    EXPECT_EQ(desktop.calls, (QStringList{QStringLiteral("register pin"), QStringLiteral("register zip")}));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral("5703")));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral(".pin"))) << prompts.prompts()[0].text.toStdString();
    // The switches were written before the associations.
    EXPECT_EQ(ProgramSettings::getInt("Flags", "OutPutFile", 1), 0);
}

TEST_F(ProgramOptionsSheet, AUserSwitchesTheOutputFileOffAndOpensPinFilesWithTheProgram)
{
    doc = openDemo();
    ProgramSettings::writeInt("Flags", "OutPutFile", 1);
    // The hook takes no argument, so the document reaches the sheet only through the active
    // document.
    appContext().activeDocument = doc.get();
    installProgramOptions();
    ASSERT_TRUE(applicationHooks().programOptions);
    ASSERT_TRUE(settingsServices().ShowProjectSummary);
    bool ran = false;
    SetModalRunner([&](QDialog& dialog) {
        // Proves that the sheet was opened; otherwise the checks inside the runner would be
        // skipped without notice.
        ran = true;
        auto& sheet = static_cast<CSheetOption&>(dialog);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
        EXPECT_NE(sheet.projectPage(), nullptr);
        EXPECT_TRUE(sheet.globalPage()->box(1714)->isChecked());
        // Pictures of both pages as the user sees them, for a look by eye.
        const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
        QDir().mkpath(folder);
        (void)QTest::qWaitForWindowExposed(&dialog); // only a picture for the eye hangs on it
        dialog.grab().save(folder + QStringLiteral("/program_options.png"));
        // Page 1 is the project page. Page 0 is brought back before the switches are changed, so
        // OK is pressed from the global page.
        sheet.SetActivePage(1);
        dialog.grab().save(folder + QStringLiteral("/program_options_project.png"));
        sheet.SetActivePage(0);
        sheet.globalPage()->box(1714)->setChecked(false);
        sheet.globalPage()->box(2816)->setChecked(true);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
        return dialog.result();
    });
    applicationHooks().programOptions();
    SetModalRunner(nullptr);
    // The document is destroyed in TearDown, so the global pointer must not keep it.
    appContext().activeDocument = nullptr;
    EXPECT_TRUE(ran);
    EXPECT_EQ(ProgramSettings::getInt("Flags", "OutPutFile", 1), 0);
    // One call only: associations whose boxes were not changed are left alone.
    EXPECT_EQ(desktop.calls, QStringList{QStringLiteral("register pin")});
    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("pin")));
}
