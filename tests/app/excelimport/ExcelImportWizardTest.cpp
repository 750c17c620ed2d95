// The import wizard, offscreen: the sheet page, the row pages and their duplicate check.
#include "CPageImportTabSel.h"
#include "CPageSelectImportObj.h"
#include "CCheckLineCtrl.h"
#include "ExcelImportFixture.h"
#include "ExcelImportWizard.h"
#include "MainStatusBar.h"
#include "ModalDialogs.h"
#include "TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

namespace xlswizard_test {
namespace {

using namespace xlsimport_test;

// Runs the real import wizard offscreen and checks what lands in the project. Each wizard test
// writes a workbook and passes runWizard a script. runWizard scans the book and installs a modal
// runner that shows the dialog and lets the script click through its pages in place of a user.
// Afterwards the test compares the return code and the stored row counts. The last two tests need
// no wizard: one calls the duplicate search directly, the other sends keys and clicks to a tick
// list.
class XlsWizard : public XlsImportFixture {
protected:
    // Widgets cannot be built without an application object, so it is made before the first test.
    static void SetUpTestSuite()
    {
        testApplication();
    }
    void TearDown() override
    {
        // The runner captures its script by reference and must not stay installed once the test is
        // over.
        SetModalRunner(nullptr);
        XlsImportFixture::TearDown();
    }
    // Runs the wizard on the book with script driving it; the import's result.
    int runWizard(const QString& path, const std::function<void(QWizard&)>& script)
    {
        CExcelImport in(project.get(), &questions, path, true);
        // EXPECT, because the ASSERT macros return without a value and this method returns an int.
        EXPECT_TRUE(in.Scan());
        SetModalRunner([&](QDialog& dialog) {
            auto& wizard = static_cast<QWizard&>(dialog);
            wizard.show();
            script(wizard);
            // Finish sets the dialog's result to 1 (Accepted); a script that leaves the wizard
            // open, or stops at a failed ASSERT, gives 0.
            const int result = wizard.result();
            wizard.hide();
            return result;
        });
        return in.RunWizard([](CExcelImport& x) { return RunExcelImportWizard(x, nullptr); });
    }
    // A button also counts as invisible while its window is hidden, so this tells something only
    // inside a script, after show().
    static bool visible(QWizard& w, QWizard::WizardButton b) { return w.button(b)->isVisible(); }
};

TEST_F(XlsWizard, NoKindOnImportFinishesOnTheFirstPage)
{
    const QString path = writeBook({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("D1")})});
    const int rc = runWizard(path, [](QWizard& w) {
        auto* first = qobject_cast<CPageImportTabSel*>(w.currentPage());
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(visible(w, QWizard::NextButton));
        EXPECT_EQ(first->combo(3)->currentText(), QStringLiteral("DMIB"));
        // The book's one sheet sits in row 3, so the last page is 3; switching that row off drops
        // it to 0, which makes the first page the last and swaps Next for Finish.
        EXPECT_EQ(first->lastPage(), 3);
        first->radio(3, false)->click();
        EXPECT_EQ(first->lastPage(), 0);
        EXPECT_TRUE(visible(w, QWizard::FinishButton));
        EXPECT_FALSE(visible(w, QWizard::NextButton));
        w.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(rc, 1);
    EXPECT_LE(project->count("VDMIB", "CommonID > 0"), 0);
}

TEST_F(XlsWizard, AKindSwitchedOffAndOnIsReadAgainAndAllChecked)
{
    const QString path = writeBook({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("D1"), dmibRow("D2")})});
    const int rc = runWizard(path, [](QWizard& w) {
        w.next();
        auto* page = qobject_cast<CPageSelectImportObj*>(w.currentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->list()->topLevelItemCount(), 2);
        // Clears both ticks so that the refill after the off and on is noticeable: kept states
        // would show 0, 0 instead of 1, 1.
        page->UncheckAll();
        w.back();
        auto* first = qobject_cast<CPageImportTabSel*>(w.currentPage());
        first->radio(3, false)->click();
        first->radio(3, true)->click();
        // The list is checked through the pointer taken earlier, so the page object itself must
        // have been refilled.
        w.next();
        EXPECT_EQ(page->list()->topLevelItemCount(), 2);
        EXPECT_TRUE(page->list()->IsTicked(0));
        EXPECT_TRUE(page->list()->IsTicked(1));
        EXPECT_TRUE(visible(w, QWizard::FinishButton));
        w.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 2);
}

TEST_F(XlsWizard, CheckedDuplicatesRefuseTheWayOnAndTheLaterRowBlinks)
{
    // The two names differ only in case and still count as duplicates. Among the messages, three
    // share -1, and "Hot" (row 3) and "Warm" (row 4) share 4.
    const QString path = writeBook(
        {exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Pump"), dmibRow("PUMP")}),
         exchangeSheet(ExchangeSheet::ERRORMSG, {errorRow("A", "a", "-1"), errorRow("B", "b", "-1"),
                                                 errorRow("C", "c", "-1"), errorRow("Hot", "h", "4"),
                                                 errorRow("Warm", "w", "4")})});
    const int rc = runWizard(path, [this](QWizard& w) {
        // The message page comes first although its sheet is second in the book.
        w.next();
        auto* errors = qobject_cast<CPageSelectImportObj*>(w.currentPage());
        ASSERT_NE(errors, nullptr);
        ASSERT_EQ(errors->kind(), ImportKind::ErrorMsg);
        // Rows without a bit are never duplicates; the repeated bit offset starts unchecked.
        const std::vector<char> start = errors->list()->TickStates();
        EXPECT_EQ(start, (std::vector<char>{1, 1, 1, 1, 0}));
        errors->CheckAll();
        w.next();
        EXPECT_EQ(w.currentPage(), errors);
        EXPECT_EQ(errors->blinkingRow(), 4);
        EXPECT_TRUE(hasLine(QStringLiteral("Defined twice: the message with the bit offset of 4")))
            << output.lines.join('\n').toStdString();
        const bool before = errors->list()->topLevelItem(4)->isSelected();
        // Calls the timer's handler directly instead of waiting; one call must flip the selection,
        // whichever state it was in.
        errors->OnImportTimer();
        EXPECT_NE(errors->list()->topLevelItem(4)->isSelected(), before);
        QTest::keyClick(errors->list(), Qt::Key_Minus);  // the blinking row is the selected one
        EXPECT_EQ(errors->blinkingRow(), -1);
        EXPECT_FALSE(errors->list()->IsTicked(4));
        w.next();
        auto* digital = qobject_cast<CPageSelectImportObj*>(w.currentPage());
        ASSERT_NE(digital, nullptr);
        EXPECT_EQ(digital->list()->TickStates(), (std::vector<char>{1, 0}));
        digital->CheckAll();
        w.button(QWizard::FinishButton)->click();
        // An accepted Finish would have hidden the wizard.
        EXPECT_TRUE(w.isVisible());  // Finish refused as well
        EXPECT_EQ(digital->blinkingRow(), 1);
        digital->UncheckDuplicates();
        w.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(rc, 1);
    // A, B, C and "Hot" are stored, "Warm" was unticked; of the two pumps only the first remains.
    EXPECT_EQ(project->count("VERRORMSG", "CommonID > 0"), 4);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 1);
    EXPECT_TRUE(questions.asked.isEmpty());
}

// Notes the texts of the progress panels put into the status bar.
class ProgressWatch : public QObject {
public:
    // ChildAdded arrives at the moment of parenting, so a panel is noted only if its property and
    // labels are set by then. Returning false lets the status bar handle the event as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->property("statusProgressPanel").toBool())
                for (QLabel* label : child->findChildren<QLabel*>())
                    texts.append(label->text());
        }
        return false;
    }
    QStringList texts;
};

TEST_F(XlsWizard, TheDuplicateSearchShowsProgressPastAThousandRows)
{
    QMainWindow window;
    window.statusBar()->show();
    window.show();
    g_pwndStatusBar = window.statusBar();
    ProgressWatch watch;
    window.statusBar()->installEventFilter(&watch);
    // The two sizes sit on either side of the limit: 1000 rows must show no progress text, 1001
    // must.
    for (const int rows : {1000, 1001}) {
        QList<QStringList> d;
        // D0, D1 and so on are all different, so the search finds nothing and returns -1.
        for (int i = 0; i < rows; ++i)
            d.append(dmibRow(QStringLiteral("D%1").arg(i)));
        CExcelImport in(project.get(), &questions,
                        writeBook({exchangeSheet(ExchangeSheet::DMIB, d)}, QStringLiteral("n%1.xlsx").arg(rows)), true);
        ASSERT_TRUE(in.Scan());
        // Drops whatever the scan showed, leaving only the texts of the duplicate search.
        watch.texts.clear();
        EXPECT_EQ(in.FindDuplicates(ImportKind::Dmib, 0), -1);
        EXPECT_EQ(watch.texts.contains(loadText(62955)), rows > 1000) << rows;
    }
    g_pwndStatusBar = nullptr;
}

TEST_F(XlsWizard, TheTickListKeys)
{
    CCheckLineCtrl list;
    list.SetColumns({QStringLiteral("Name")});
    for (int i = 0; i < 3; ++i)
        list.AddLine(QStringLiteral("row%1\t").arg(i), false);
    list.show();
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    // Plus ticks the selected lines, here all three after Ctrl+A.
    QTest::keyClick(&list, Qt::Key_Plus);
    EXPECT_EQ(list.TickStates(), (std::vector<char>{1, 1, 1}));
    list.clearSelection();
    list.topLevelItem(1)->setSelected(true);
    // Space flips the selected line only: row 1 goes from 1 to 0.
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(list.TickStates(), (std::vector<char>{1, 0, 1}));
    // A click at the left edge toggles the row clicked.
    const QRect r = list.visualItemRect(list.topLevelItem(2));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport, not to the
    // list.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(4, r.center().y()));
    EXPECT_EQ(list.TickStates(), (std::vector<char>{1, 0, 0}));
    EXPECT_EQ(list.Field(2, 0), QStringLiteral("row2"));
    // At x = 60 the click is past the tick area, so row 2 keeps its 0.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(60, r.center().y()));
    EXPECT_EQ(list.TickStates(), (std::vector<char>{1, 0, 0}));
}

}  // namespace
}  // namespace xlswizard_test
