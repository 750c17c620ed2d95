// The project summary: OK takes the five texts into the project record, Cancel leaves the
// record yet marks the project modified, the wizard's page waits for the wizard's store,
// and command 32792 shows the edited texts in the project information list.
#include "CPageProjektSummary.h"
#include "CSheetProjektSummary.h"
#include "CommandIds.h"
#include "ModalDialogs.h"
#include "SettingsServices.h"
#include "ViewFixture.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

// Opens the project summary through its menu command, types into it like a user and compares the
// project record and the information list afterwards. runSheet only installs the modal runner; the
// sheet appears when the test then runs the command, which reaches it through the hook set in
// SetUp. The wizard test does without command and runner and puts the page into a plain property
// sheet, where nothing but the page's own Store may change the record.
class ProjectSummary : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        settingsServices().ShowProjectSummary = ShowProjectSummary;
    }
    void TearDown() override
    {
        // The runner from runSheet stays installed after the command has returned, so it is
        // removed here.
        SetModalRunner(nullptr);
        settingsServices().ShowProjectSummary = nullptr;
        ViewFixture::TearDown();
    }
    // Fills the five edits the way a user types.
    static void type(CPageProjektSummary* page, const QString& suffix)
    {
        // Each text starts with the number of its control, such as "175 edited" for the author, so
        // two mixed-up fields would show. selectAll makes the typing replace the old text instead
        // of adding to it.
        for (int id : {CPageProjektSummary::IdProject, CPageProjektSummary::IdVersion, CPageProjektSummary::IdAuthor,
                       CPageProjektSummary::IdCustomer}) {
            page->edit(id)->selectAll();
            QTest::keyClicks(page->edit(id), QStringLiteral("%1 %2").arg(id).arg(suffix));
        }
        page->commentEdit()->selectAll();
        QTest::keyClicks(page->commentEdit(), QStringLiteral("comment ") + suffix);
    }
    void runSheet(bool ok)
    {
        // ok is captured by value, because the runner is called only after runSheet has returned.
        SetModalRunner([ok](QDialog& dialog) {
            auto& sheet = static_cast<CSheetProjektSummary&>(dialog);
            dialog.show();
            type(sheet.page(), QStringLiteral("edited"));
            if (ok) {
                const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
                QDir().mkpath(folder);
                (void)QTest::qWaitForWindowExposed(&dialog); // only a picture for the eye hangs on it
                dialog.grab().save(folder + QStringLiteral("/project_summary.png"));
            }
            QTest::mouseClick(ok ? sheet.okButton() : sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
            // Ends the dialog if the click did not close it, so the command can return.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    // Looks for a cell with exactly this text, in whatever row or column it stands.
    bool listShows(const QString& text) const
    {
        QAbstractItemModel* m = list->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == text)
                    return true;
        return false;
    }
};

}  // namespace

TEST_F(ProjectSummary, OkTakesTheFiveTextsAndTheListShowsThem)
{
    // The list has to show the project information already, as the test does not switch it there.
    ASSERT_EQ(list->objectType(), 0);
    // Cleared first, so that a set flag afterwards can only come from the command.
    doc->SetModifiedFlag(false);
    runSheet(true);
    ASSERT_TRUE(doc->runCommand(Cmd::ProjectSummary));
    const svCommon& info = doc->projectInfo();
    EXPECT_EQ(info.Project, QStringLiteral("1032 edited"));
    EXPECT_EQ(info.Version, QStringLiteral("1024 edited"));
    EXPECT_EQ(info.Author, QStringLiteral("175 edited"));
    EXPECT_EQ(info.Custumer, QStringLiteral("1151 edited"));
    EXPECT_EQ(info.Comment, QStringLiteral("comment edited"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(listShows(QStringLiteral("175 edited")));
    EXPECT_TRUE(listShows(QStringLiteral("1151 edited")));
}

TEST_F(ProjectSummary, CancelLeavesTheRecordButMarksTheProjectModified)
{
    // A copy and not a reference, otherwise the record would be compared with itself.
    const svCommon before = doc->projectInfo();
    doc->SetModifiedFlag(false);
    runSheet(false);
    ASSERT_TRUE(doc->runCommand(Cmd::ProjectSummary));
    const svCommon& info = doc->projectInfo();
    EXPECT_EQ(info.Comment, before.Comment);
    EXPECT_EQ(info.Author, before.Author);
    EXPECT_EQ(info.Project, QStringLiteral("Demo"));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ProjectSummary, InTheWizardLeavingThePageChangesNothingUntilTheWizardStores)
{
    PropertySheet wizard(QStringLiteral("wizard"));
    auto* page = new CPageProjektSummary(&wizard);
    auto* next = new PropertyPage(&wizard);
    // Attached before Init and show, so the signal is caught whichever of them sends it. Exactly
    // one is expected, offering only the way forward.
    QSignalSpy buttons(page, &CPageProjektSummary::wizardButtons);
    page->Init(doc.get(), 1);
    wizard.AddPage(page, QStringLiteral("Summary"));
    wizard.AddPage(next, QStringLiteral("Target"));
    wizard.show();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0][0].toInt(), CPageProjektSummary::WizardNext);
    EXPECT_EQ(page->edit(CPageProjektSummary::IdProject)->text(), QStringLiteral("Demo"));
    type(page, QStringLiteral("wizard"));
    // Neither leaving the page nor applying the wizard may write, although both succeed. The typed
    // texts stay in the edits until Store takes them over.
    ASSERT_TRUE(wizard.SetActivePage(next));
    ASSERT_TRUE(wizard.ApplyNow());
    EXPECT_EQ(doc->projectInfo().Author, QString());
    EXPECT_EQ(doc->projectInfo().Project, QStringLiteral("Demo"));
    ASSERT_EQ(page->Store(), 0);
    EXPECT_EQ(doc->projectInfo().Author, QStringLiteral("175 wizard"));
    EXPECT_EQ(doc->projectInfo().Comment, QStringLiteral("comment wizard"));
}
