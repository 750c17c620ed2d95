// The export command and its wizard on the demo project, offscreen: the options page,
// the kind pages, the save dialog of the single-kind export and what reaches the file.
#include "CCheckLineCtrl.h"
#include "CPageExcelExport.h"
#include "CPageSelExport.h"
#include "CSheetSelExport.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DemoProject.h"
#include "ExcelExportCommand.h"
#include "ExcelImportFixture.h"
#include "ExchangeServices.h"
#include "GlobalStrings.h"
#include "ModalDialogs.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

namespace xlsexportcmd_test {
namespace {

using xlsimport_test::XlsLines;

// Runs the export command against a demo project that is rebuilt in a temporary folder for each
// test. run() installs a modal runner, so a script works the wizard in place of a user, and the
// wizard's result goes back to the command, which then writes the workbook or leaves it. The tests
// read the file back through rows() and compare it with the item counts that SetUp() collected
// before the export. Questions to the user and lines for the Output window are caught in prompts
// and output. The last test needs no project and checks only how a list row is laid out.
class XlsExportCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        // The settings file moves into the temporary folder first, so the value written next lands
        // there and not in real settings.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        setOutputHost(&output);
        QString error;
        const QString path = dir.filePath(QStringLiteral("Demo.mdb"));
        ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error)) << error.toStdString();
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(path));
        installExcelExport();
        ExcelExportSource source(doc->GetDatabase(), doc->currentLanguage());
        // The expected counts are taken once from the fresh database. A test that deletes rows
        // afterwards can't use them any more.
        all = source.collect(c_ExportAllKinds);
        // Each kind needs at least one object, or a check such as "one row fewer" would have
        // nothing to untick. A fatal failure here keeps the test body from running.
        for (ExportKind k : c_ExportKinds)
            ASSERT_GT(all.count(k), 0) << "the demo lacks objects of kind " << int(k);
    }
    // Takes back what SetUp() and run() hung into global places, since those hooks refer to
    // members of this fixture. It runs after a failed SetUp() too, when doc may still be null. The
    // document goes while the output host and the language pack are still in place.
    void TearDown() override
    {
        SetModalRunner(nullptr);
        doc.reset();
        exchangeServices().OnExportExcel = nullptr;
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    // Runs the export; script drives the wizard. The number of wizards run.
    int run(int mask, const std::function<void(CSheetSelExport&)>& script)
    {
        int runs = 0;
        // Only the lines of this export are left for the checks after it.
        output.lines.clear();
        // The runner holds this call's locals by reference, so it serves only the dialogs opened
        // by OnExportExcel() below; the next run() replaces it.
        SetModalRunner([&](QDialog& dialog) {
            ++runs;
            // The cast is unchecked: the export may bring no other dialog through the runner in
            // these tests.
            auto& wizard = static_cast<CSheetSelExport&>(dialog);
            // The wizard has to be on screen, because Qt reports each button of a hidden window as
            // not visible, and showing it also enters the first page.
            wizard.show();
            script(wizard);
            const int result = wizard.result();
            wizard.hide();
            return result;
        });
        OnExportExcel(doc.get(), mask);
        return runs;
    }
    // The name the export proposes in the project folder; n is the running number, so 2 gives
    // Export_2.xlsx.
    QString exportPath(int n = 0) const
    {
        return QDir(doc->GetProjectFolder()).filePath(QStringLiteral("Export_%1.xlsx").arg(n));
    }
    // The number of records in the sheet's table. An unreadable workbook or a missing table gives
    // -1, which can't be mistaken for a table with no records.
    int rows(const QString& path, ExchangeSheet sheet)
    {
        Workbook book;
        if (readWorkbook(path, &book))
            return -1;
        const WorkbookSheet* s = book.sheetOfTable(exchangeTableName(sheet));
        return s ? int(s->records().size()) : -1;
    }
    static bool visible(QWizard& w, QWizard::WizardButton b) { return w.button(b)->isVisible(); }

    // Members are destroyed from the last to the first, so the folder is removed after everything
    // that may still use a file in it.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    XlsLines output;
    std::shared_ptr<LanguagePack> pack;
    std::unique_ptr<CVisuDoc> doc;
    ExcelExportItems all;
};

TEST_F(XlsExportCommand, ChoosingOnlyTheStringsSkipsTheOtherPagesAndFinishesThere)
{
    // An ASSERT inside the script leaves only the script. The wizard then returns whatever result
    // it has, and the checks after run() still go on.
    EXPECT_EQ(run(c_ExportAllKinds, [&](CSheetSelExport& w) {
                  CPageExcelExport* options = w.options();
                  ASSERT_EQ(w.currentPage(), options);
                  EXPECT_EQ(options->countLabel(ExportKind::Smib)->text(), QString::number(all.count(ExportKind::Smib)));
                  // The label may shorten a long path, so an ellipsis is accepted in place of the
                  // file name.
                  EXPECT_TRUE(options->shownPath().contains(QStringLiteral("Export_0.xlsx"))
                              || options->shownPath().contains(QStringLiteral("…")));
                  // No file of that name exists yet, so there is nothing to keep or overwrite.
                  EXPECT_FALSE(options->keepButton(0)->isEnabled());
                  EXPECT_TRUE(visible(w, QWizard::FinishButton));
                  EXPECT_FALSE(visible(w, QWizard::BackButton));
                  // Choice 2 sends this kind to its own page. The options page is then no longer
                  // the last one, so Next takes the place of Finish.
                  options->choiceButton(ExportKind::Smib, 2)->click();
                  EXPECT_TRUE(visible(w, QWizard::NextButton));
                  EXPECT_FALSE(visible(w, QWizard::FinishButton));
                  w.next();
                  auto* strings = qobject_cast<CPageSelExport*>(w.currentPage());
                  ASSERT_NE(strings, nullptr);
                  EXPECT_EQ(strings->kind(), ExportKind::Smib);
                  EXPECT_TRUE(visible(w, QWizard::FinishButton));
                  EXPECT_TRUE(visible(w, QWizard::BackButton));
                  CCheckLineCtrl* list = strings->list();
                  ASSERT_EQ(list->topLevelItemCount(), all.count(ExportKind::Smib));
                  list->setCurrentItem(list->topLevelItem(0));
                  // The minus key unticks the current row, which is why the workbook must hold one
                  // string fewer than the project.
                  QTest::keyClick(list, Qt::Key_Minus);
                  w.button(QWizard::FinishButton)->click();
              }),
              1);
    const QString path = exportPath();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(rows(path, ExchangeSheet::SMIB), all.count(ExportKind::Smib) - 1);
    // Kinds whose choice was left alone are written whole, although their pages were never shown.
    EXPECT_EQ(rows(path, ExchangeSheet::DMIB), all.count(ExportKind::Dmib));
    EXPECT_EQ(rows(path, ExchangeSheet::ERRORMSG), all.count(ExportKind::ErrorMsg));
    // The proposed file was new, so there was nothing to ask.
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_FALSE(doc->IsModified());
    // The Output window says where the workbook went.
    EXPECT_EQ(output.lines, QStringList{loadText(82613).replace(QStringLiteral("%s"), path)});
}

TEST_F(XlsExportCommand, AllChoicesZeroFinishOnTheOptionsPageAndWriteEverything)
{
    // Empty files take the numbers 0 and 1, so the proposal has to move on to 2. Each temporary
    // QFile closes at the end of its statement.
    QFile(exportPath(0)).open(QIODevice::WriteOnly);
    QFile(exportPath(1)).open(QIODevice::WriteOnly);
    run(c_ExportAllKinds, [](CSheetSelExport& w) {
        ASSERT_NE(w.options(), nullptr);
        EXPECT_TRUE(w.options()->targetPath().endsWith(QStringLiteral("Export_2.xlsx")));
        w.button(QWizard::FinishButton)->click();
    });
    for (ExportKind k : c_ExportKinds) {
        // The array is indexed by the kind's numeric value, so its order has to follow ExportKind.
        const ExchangeSheet sheets[5] = {ExchangeSheet::DMIB, ExchangeSheet::AMIB, ExchangeSheet::SMIB,
                                         ExchangeSheet::ERRORMSG, ExchangeSheet::STATUSMSG};
        EXPECT_EQ(rows(exportPath(2), sheets[int(k)]), all.count(k)) << int(k);
    }
}

TEST_F(XlsExportCommand, CancelMakesNoFile)
{
    run(c_ExportAllKinds, [](CSheetSelExport& w) {
        // Cancel comes from a kind page here, after the choices on the options page have been left
        // behind.
        w.options()->choiceButton(ExportKind::Dmib, 2)->click();
        w.next();
        w.button(QWizard::CancelButton)->click();
    });
    EXPECT_FALSE(QFile::exists(exportPath()));
    EXPECT_TRUE(output.lines.isEmpty());
    // Hidden files are listed too, so a workbook left under a dotted name would also be found.
    EXPECT_TRUE(QDir(doc->GetProjectFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(XlsExportCommand, AnEmptyProjectShowsFiveZeroCountsAndWritesNothing)
{
    for (const char* table : {"VDMIB", "VAMIB", "VSMIB", "VERRORMSG", "VSTATUSMSG"}) {
        dao::Error error;
        // Only rows with a positive CommonID go; others in the table stay, and the counts below
        // must still be zero.
        ASSERT_TRUE(doc->GetDatabase()->execute(QByteArray("DELETE FROM [") + table + "] WHERE CommonID > 0", &error));
    }
    EXPECT_EQ(run(c_ExportAllKinds, [](CSheetSelExport& w) {
                  ASSERT_EQ(w.currentPage(), w.options());
                  for (ExportKind k : c_ExportKinds) {
                      EXPECT_EQ(w.options()->countLabel(k)->text(), QStringLiteral("0"));
                      // A kind without objects gets no page at all, as there is nothing to pick
                      // from.
                      EXPECT_EQ(w.kindPage(k), nullptr);
                  }
                  w.button(QWizard::FinishButton)->click();
              }),
              1);
    // Finish with nothing to export is accepted, but leaves no workbook behind.
    EXPECT_FALSE(QFile::exists(exportPath()));
}

TEST_F(XlsExportCommand, OneKindShowsItsPageWithFinishThenAsksForTheFile)
{
    const QString existing = dir.filePath(QStringLiteral("analog.xlsx"));
    const int count = all.count(ExportKind::Amib);
    // First into a new file, then appended to it after Cancel on the question.
    for (int round = 0; round < 2; ++round) {
        prompts.clear();
        if (round == 1) {
            // Answers are used up in the order they are queued: the file, Cancel on the question
            // about it, the same file again, then Yes.
            prompts.answerText(existing);
            prompts.answer(Answer::Cancel);  // back to the dialog
            prompts.answerText(existing);
            prompts.answer(Answer::Yes);     // append
        } else {
            prompts.answerText(existing);
        }
        // With a single kind the wizard has no options page, so its only page is first and last at
        // once: Finish shows and Back doesn't. The file is asked for after the wizard.
        EXPECT_EQ(run(exportKindBit(ExportKind::Amib), [](CSheetSelExport& w) {
                      EXPECT_EQ(w.options(), nullptr);
                      auto* page = qobject_cast<CPageSelExport*>(w.currentPage());
                      ASSERT_NE(page, nullptr);
                      EXPECT_EQ(page->kind(), ExportKind::Amib);
                      EXPECT_TRUE(visible(w, QWizard::FinishButton));
                      EXPECT_FALSE(visible(w, QWizard::BackButton));
                      w.button(QWizard::FinishButton)->click();
                  }),
                  1);
        // The second round appends to the first: with 4 analog variables the table holds 4 rows,
        // then 8.
        EXPECT_EQ(rows(existing, ExchangeSheet::AMIB), count * (round + 1));
        ASSERT_FALSE(output.lines.isEmpty());
        EXPECT_TRUE(output.lines.last().contains(existing)) << output.lines.last().toStdString();
    }
    QStringList kinds;
    for (const ScriptedPrompts::Prompt& p : prompts.prompts())
        kinds << p.kind;
    // prompts was cleared at the start of each round, so these four belong to the second round
    // alone.
    EXPECT_EQ(kinds, (QStringList{"save", "message", "save", "message"}));
    EXPECT_TRUE(prompts.prompts()[1].text.contains(QStringLiteral("analog.xlsx")));
    EXPECT_EQ(prompts.prompts()[0].type, 0u);  // the dialog itself asks nothing
    // The dialog opens in the folder of the last choice, with the proposed name.
    EXPECT_EQ(prompts.prompts()[0].text, dir.filePath(QStringLiteral("Export_0.xlsx")));
}

TEST_F(XlsExportCommand, TheOptionsPageAsksOnceForAnExistingFile)
{
    const QString first = dir.filePath(QStringLiteral("first.xlsx"));
    const QString second = dir.filePath(QStringLiteral("second.xlsx"));
    for (const QString& p : {first, second})
        QFile(p).open(QIODevice::WriteOnly);
    // Three files for three calls of OnBrowse(), but only one answer to a question. The second
    // file exists as well and must be taken without asking.
    prompts.answerText(first);
    prompts.answer(Answer::Yes);
    prompts.answerText(second);
    prompts.answerText(dir.filePath(QStringLiteral("new.xlsx")));
    run(c_ExportAllKinds, [](CSheetSelExport& w) {
        CPageExcelExport* options = w.options();
        options->OnBrowse();
        // Yes on the question sets the choice on the page to 1, just as a click on that button
        // would.
        EXPECT_EQ(options->keepChoice(), 1);
        EXPECT_TRUE(options->keepButton(1)->isEnabled());
        EXPECT_TRUE(options->keepButton(1)->isChecked());
        // From here the page's own choice is 0, and it has to survive browsing to the other
        // existing file.
        options->keepButton(0)->click();
        options->OnBrowse();
        EXPECT_EQ(options->keepChoice(), 0);
        // new.xlsx doesn't exist, so both buttons go grey.
        options->OnBrowse();
        EXPECT_FALSE(options->keepButton(0)->isEnabled());
        EXPECT_FALSE(options->keepButton(1)->isEnabled());
        w.button(QWizard::CancelButton)->click();
    });
    int asked = 0;
    // Adds 1 for each question and 0 for each file dialog.
    for (const ScriptedPrompts::Prompt& p : prompts.prompts())
        asked += p.kind == QStringLiteral("message");
    EXPECT_EQ(asked, 1);
}

TEST_F(XlsExportCommand, ATickChangesOnlyNearTheLeftEdge)
{
    run(exportKindBit(ExportKind::Dmib), [](CSheetSelExport& w) {
        auto* page = qobject_cast<CPageSelExport*>(w.currentPage());
        ASSERT_NE(page, nullptr);
        CCheckLineCtrl* list = page->list();
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        // Both clicks hit the middle of the same row. At x = 40 the row is selected and keeps its
        // tick; at x = 5 the tick changes.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, row.center().y()));
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        EXPECT_TRUE(list->IsTicked(0));
        // The wizard's item store is checked beside the list, because a tick has to reach it at
        // once and not only on Finish.
        EXPECT_TRUE(w.items().selected(ExportKind::Dmib, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, row.center().y()));
        EXPECT_FALSE(list->IsTicked(0));
        EXPECT_FALSE(w.items().selected(ExportKind::Dmib, 0));
        w.button(QWizard::CancelButton)->click();
    });
}

TEST(ExcelExportKindPage, ListCellsPutTheCommentAfterTheAddressAndNameTheMode)
{
    auto pack = std::make_shared<LanguagePack>();
    ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(pack);
    for (int digit = 0; digit <= 6; ++digit) {
        bool found = false;
        // Digits 0 to 6 look up the texts 51451 to 51457, so 2 gives 51453. Where the pack has no
        // text, or an empty one, the digit itself must show.
        const QString name = loadText(51451 + unsigned(digit), &found);
        const QStringList cells =
            CPageSelExport::listCells(ExportKind::Dmib, {"D", "G", QString::number(digit), "t0", "t1", "1", "2", "3",
                                                         "4", "5", "note"});
        EXPECT_EQ(cells[2], found && !name.isEmpty() ? name : QString::number(digit)) << digit;
        // The comment comes last in the exchange row but moves up behind the first number: "1",
        // "2" to "5", "note" becomes "1", "note", "2" and so on.
        EXPECT_EQ(cells.mid(5, 3), (QStringList{"1", "note", "2"}));
    }
    // A string variable keeps its bare digit; the mode names are looked up for digital variables
    // here.
    EXPECT_EQ(CPageSelExport::listCells(ExportKind::Smib, {"S", "", "7", "x", "8", "", "", "", "", "", "c"})[2],
              QStringLiteral("7"));
    const QStringList analog = CPageSelExport::listCells(
        ExportKind::Amib, {"A", "", "1", "Float", "10", "-10", "2", "100", "", "", "", "", "c"});
    // The analog row has more fields ahead of the address, so "100" stands at index 7 and the
    // comment follows at 8.
    EXPECT_EQ(analog.mid(7, 2), (QStringList{"100", "c"}));
    const QStringList message = CPageSelExport::listCells(
        ExportKind::ErrorMsg, {"E", "", "text", "4", "42", "3", "1", "0", "1", "0", "0", "0", "0", "0", "0", "0", "c"});
    EXPECT_EQ(message.mid(5, 3), (QStringList{"3", "c", "1"}));
    // There is no fixture to clean up here, so the test takes the global language pack back
    // itself.
    setCurrentLanguagePack(nullptr);
}

}  // namespace
}  // namespace xlsexportcmd_test
