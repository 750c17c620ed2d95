// The function page on the demo project (a graphic panel) with the program's definition
// files, offscreen and with scripted prompts.
#include "CPageFunction.h"

#include "CCBObjektNameEdit.h"
#include "CDragListBoxEx.h"
#include "CHelp.h"
#include "CSheetAMIB.h"
#include "FunctionPageModel.h"
#include "HelpIds.h"
#include "LanguagePackList.h"
#include "PropertyEntries.h"
#include "SheetFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Qt allows one application object per process, so an existing one is reused. It keeps references
// to argc and argv, which is why these are static. The object is not deleted here, so it lasts
// through all the tests.
QApplication& functionPageApp()
{
    static int argc = 1;
    static char name[] = "settings_functions_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// Runs a function page and its model on the project that SheetFixture opens. The helpers act
// through the page's lists and buttons as a user would, and check the outcome in the model, in the
// database and in the recorded prompts.
class FunctionPageTest : public SheetFixture {
protected:
    void SetUp() override
    {
        // Widgets need the application object, so it must exist before the base class or a test
        // makes one.
        functionPageApp();
        SheetFixture::SetUp();
    }
    void TearDown() override
    {
        // The page holds a reference to the model and the model uses the document, so they are
        // released in this order, before the base class tears down.
        page.reset();
        model.reset();
        SheetFixture::TearDown();
    }
    // A page for owner key, its window made.
    void open(qint32 key, int family = 0, bool window = true)
    {
        // The old page goes first, because replacing the model would leave it with a dead
        // reference. Family 0 keeps the family the model already has. Without a window the page is
        // built but OnInitDialog is not run, and storing then changes nothing.
        page.reset();
        model = std::make_unique<FunctionPageModel>(doc.get());
        model->SetEventMask(0x2F, 0x20);
        if (family)
            model->setFamily(family);
        model->LoadObject(key);
        page = std::make_unique<CPageFunction>(*model, doc.get());
        if (window)
            page->OnInitDialog();
    }
    // The position depends on the files offered, so tests look it up by name. Returns -1 if the
    // file is not offered.
    int offeredIndex(const QString& file) const
    {
        for (int k = 0; k < model->offered().size(); ++k)
            if (model->offered()[k].fileName.compare(file, Qt::CaseInsensitive) == 0)
                return k;
        return -1;
    }
    // Takes the user's way: open add mode, choose a row, take it. A failed ASSERT leaves just this
    // helper, and a refused function does not fail it, so callers check count() when it matters.
    void add(const QString& file)
    {
        page->OnAdd();
        ASSERT_TRUE(page->addMode());
        page->offeredList()->setCurrentRow(offeredIndex(file));
        page->OnTake();
    }
    // Rows stored under key, in [Index] order: "Index:file:parameters".
    QStringList storedRows(qint32 key)
    {
        // Reads the table directly instead of asking the model, so the tests see what was really
        // stored.
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            "SELECT [Index], FktFile, FktParameter FROM VFUNCT WHERE ParentID = ? ORDER BY [Index]", &error);
        st->bindInt(1, key);
        QStringList rows;
        // The two texts go into one arg call, so a percent sign in the first is not taken for a
        // placeholder when the second is filled in.
        while (st->step() == SQLITE_ROW)
            rows << QStringLiteral("%1:%2:%3").arg(st->columnInt(0)).arg(st->columnText(1), st->columnText(2));
        return rows;
    }
    bool prompted(unsigned id) const
    {
        // A recorded prompt has its placeholders filled in, so only the text before the first
        // percent sign is compared. Older prompts count as well; a test clears them before the
        // step it wants to check.
        const QString text = loadText(id).section(u'%', 0, 0);
        for (const auto& p : prompts.prompts())
            if (p.text.startsWith(text))
                return true;
        return false;
    }

    // The page is declared after the model, so it is destroyed first even without TearDown.
    std::unique_ptr<FunctionPageModel> model;
    std::unique_ptr<CPageFunction> page;
};

}  // namespace

TEST_F(FunctionPageTest, AddFillStoreAndReadBack)
{
    const qint32 owner = addAnalog(QStringLiteral("Owner"));
    open(owner);
    add(QStringLiteral("CopyValue.fct"));
    ASSERT_EQ(model->count(), 1);
    EXPECT_EQ(page->functionList()->item(0)->text(), QStringLiteral("Copy value"));
    // The analog target, then the factor.
    page->parameterList()->setCurrentCell(0, 0);
    // The selected row decides the editor: an analog parameter brings up the picker for letter A.
    ASSERT_EQ(page->currentEditor(), page->picker('A'));
    page->picker('A')->setEditText(QStringLiteral("Pressure"));
    // Moving to another row takes over the value of the row that is left, which is why parameter 0
    // has its id two lines below.
    page->parameterList()->setCurrentCell(1, 0);
    EXPECT_EQ(model->selectedParameter(), 1);
    EXPECT_EQ(model->parameter(0)->id, ids.pressure);
    page->constantEdit()->setText(QStringLiteral("4"));
    // setText does not emit textEdited, which Qt sends for user input alone, so the test sends it
    // itself.
    emit page->constantEdit()->textEdited(QStringLiteral("4"));
    // Leaving the page takes over the value still in the editor, here the factor.
    const bool accepted = page->OnKillActive();
    // Turns each prompt into a failure message, so a refusal shows its reason before the ASSERT
    // ends the test.
    for (const auto& p : prompts.prompts())
        ADD_FAILURE() << str(p.text);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(model->StoreFunctions(owner), 0);
    // The row number starts at 1. The object is stored by id and the constant by its text.
    EXPECT_EQ(storedRows(owner), QStringList{QStringLiteral("1:CopyValue.fct:A%1;K4;").arg(ids.pressure)});
    // The functions are stored under the owner's key, and that key is also the id handed back.
    EXPECT_EQ(model->GetFirstFunctionId(), owner);
    EXPECT_EQ(model->GetFunctionNames(), QStringLiteral("Copy value"));
    QString name;
    // The key is the function number from the definition file: 0x2003 belongs to Copy value. A
    // number that is not in the list gives 0.
    EXPECT_EQ(model->FindByKey(0x2003, &name), 1);
    EXPECT_EQ(name, QStringLiteral("Copy value"));
    EXPECT_EQ(model->FindByKey(0x2002, &name), 0);
}

TEST_F(FunctionPageTest, TextAndGraphicPanelsKeepOneFunction)
{
    for (const int family : {1, 2}) {
        open(addAnalog(QStringLiteral("Single%1").arg(family)), family);
        EXPECT_TRUE(page->button(CPageFunction::IdEvents)->isHidden());
        add(QStringLiteral("SetBit.fct"));
        // The first function must have its parameter before another is added; otherwise a missing
        // parameter would be reported instead of the limit.
        model->SetParameterObject(0, ids.pumpOn, QStringLiteral("PumpOn"));
        prompts.clear();
        add(QStringLiteral("CopyValue.fct"));
        EXPECT_EQ(model->count(), 1);
        EXPECT_TRUE(prompted(FunctionPageModel::TextOneFunctionOnly));
        // In a page sheet the limit of one function does not apply, even in these two families.
        model->setPageSheet(true);
        EXPECT_GE(model->AddFunction(offeredIndex(QStringLiteral("CopyValue.fct"))), 0);
        EXPECT_EQ(model->count(), 2);
    }
}

TEST_F(FunctionPageTest, DragMovesTheRowAndKeepsItSelected)
{
    const qint32 owner = addAnalog(QStringLiteral("Dragged"));
    open(owner, 3);
    EXPECT_FALSE(page->button(CPageFunction::IdEvents)->isHidden());
    for (const char* file : {"CopyValue.fct", "SetBit.fct", "WriteText.fct"}) {
        // Nothing is selected in the first round. After that, the function just added is selected
        // and its parameter is filled, so that the page lets the next one be added.
        if (model->selected() >= 0)
            model->SetParameterObject(0, ids.pressure, QStringLiteral("Pressure"));
        add(QString::fromLatin1(file));
    }
    model->SetParameterObject(0, ids.batchName, QStringLiteral("BatchName"));
    ASSERT_EQ(model->count(), 3);
    page->functionList()->setCurrentRow(0);
    ASSERT_EQ(model->selected(), 0);
    // The drop positions come from the list's geometry, so the window needs a size and must be
    // shown first.
    page->resize(600, 400);
    page->show();
    CDragListBoxEx* list = page->functionList();
    // Outside the list: source and target are equal and nothing moves.
    list->Dropped(0, QPoint(-20, -20));
    EXPECT_EQ(list->GetSourceIndex(), list->GetTargetIndex());
    EXPECT_EQ(model->row(0).FktFile, QStringLiteral("CopyValue.fct"));
    // Below the last row.
    const QRect last = list->visualItemRect(list->item(2));
    // The point lies inside the list but under its last row. The target index is then -1, which
    // stands for the end: row 0 becomes row 2 and the selection moves with it.
    list->Dropped(0, QPoint(last.center().x(), last.bottom() + 5));
    EXPECT_EQ(list->GetTargetIndex(), -1);
    EXPECT_EQ(model->row(2).FktFile, QStringLiteral("CopyValue.fct"));
    EXPECT_EQ(model->selected(), 2);
    EXPECT_EQ(list->currentRow(), 2);
    ASSERT_EQ(model->StoreFunctions(owner), 0);
    // The order has to survive storing, so the moved function carries Index 3 in the table.
    const QStringList rows = storedRows(owner);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("3:CopyValue.fct:"))) << str(rows[2]);
    // A move onto the row below changes nothing.
    EXPECT_FALSE(model->MoveFunction(0, 1));
}

TEST_F(FunctionPageTest, RemovingTheOnlyFunctionAsksAndEmptiesTheOwner)
{
    const qint32 owner = ids.temperature;  // the demo's Copy value
    open(owner);
    ASSERT_EQ(model->count(), 1);
    // The table holds an id; the name shown here was looked up when the object was loaded.
    EXPECT_EQ(model->definition(0).parameters[0].valueText, QStringLiteral("Pressure"));
    // Menu 4251: help on the item, and remove only from the owner's list.
    auto menu = page->BuildContextMenu(true, 0);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu = page->BuildContextMenu(false, offeredIndex(QStringLiteral("SetBit.fct")));
    ASSERT_TRUE(menu);
    // The same menu on the offered list keeps its remove entry, but disabled.
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    // The answer must be set before the key is sent, because the question is asked while the key
    // is handled. The Delete key has to ask just as the button does.
    prompts.answer(Answer::No);
    QTest::keyClick(page->functionList(), Qt::Key_Delete);
    EXPECT_TRUE(prompted(FunctionPageModel::TextAskRemove));
    EXPECT_EQ(model->count(), 1);
    prompts.answer(Answer::Yes);
    page->OnRemove();
    EXPECT_EQ(model->count(), 0);
    EXPECT_TRUE(page->button(CPageFunction::IdRemove)->isHidden());
    // Storing an empty list removes the owner's rows, and the first function id becomes 0, so the
    // owner no longer points to a function.
    EXPECT_EQ(model->StoreFunctions(owner), 0);
    EXPECT_EQ(model->GetFirstFunctionId(), 0);
    EXPECT_TRUE(storedRows(owner).isEmpty());
}

TEST_F(FunctionPageTest, NoWindowStoresNothingAndCopiesKeepTheSource)
{
    const qint32 source = ids.temperature;
    const QStringList before = storedRows(source);
    ASSERT_EQ(before.size(), 1);
    // A page that was never shown cannot have changed anything. Storing reports success and leaves
    // the rows alone.
    open(source, 0, false);
    EXPECT_EQ(model->StoreFunctions(source), 0);
    EXPECT_EQ(storedRows(source), before);

    open(source);
    // Storing under a new key writes a second set of rows. The source keeps its own, and the model
    // then reports the copy's key.
    const qint32 copy = doc->GetNewMasterID();
    EXPECT_EQ(model->StoreFunctions(copy), 0);
    EXPECT_EQ(storedRows(copy), before);
    EXPECT_EQ(storedRows(source), before);
    EXPECT_EQ(model->GetFirstFunctionId(), copy);
    // Deleting by key must touch the rows of that owner alone, so the source is compared once
    // more.
    EXPECT_EQ(model->DeleteFunctions(copy), 1);
    EXPECT_TRUE(storedRows(copy).isEmpty());
    EXPECT_EQ(storedRows(source), before);
}

TEST_F(FunctionPageTest, ConstantRangeAndSeparatorAreChecked)
{
    open(addAnalog(QStringLiteral("Ranged")), 3);
    add(QStringLiteral("CopyValue.fct"));  // factor 0..10
    // 10 is the upper end of the range and still valid. 10.5 is refused with a prompt, and the
    // parameter keeps 10.
    EXPECT_TRUE(model->TakeConstant(1, QStringLiteral("10")));
    prompts.clear();
    EXPECT_FALSE(model->TakeConstant(1, QStringLiteral("10.5")));
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_EQ(prompts.prompts().last().text, QStringLiteral("Please enter a value between 0 and 10."));
    EXPECT_EQ(model->parameter(1)->valueText, QStringLiteral("10"));

    // Completes the first function so that another one can be added.
    model->SetParameterObject(0, ids.pressure, QStringLiteral("Pressure"));
    add(QStringLiteral("WriteText.fct"));
    page->parameterList()->setCurrentCell(1, 0);
    ASSERT_EQ(page->currentEditor(), page->constantStringEdit());
    prompts.clear();
    // The semicolon separates the parameters in the stored text, so it is refused while typing.
    // Both the model and the edit field go back to the value from before the edit.
    page->constantStringEdit()->setText(QStringLiteral("a;b"));
    emit page->constantStringEdit()->textEdited(QStringLiteral("a;b"));
    EXPECT_TRUE(prompted(FunctionPageModel::TextSeparatorRefused));
    EXPECT_EQ(model->parameter(1)->valueText, QStringLiteral("OK"));
    EXPECT_EQ(page->constantStringEdit()->text(), QStringLiteral("OK"));
}

TEST_F(FunctionPageTest, DemoUserChangesTheTemperatureFunctionInItsSheet)
{
    // Has to run before the sheet is built, because the test looks for the function page among the
    // sheet's own pages.
    installFunctionPage();
    const auto reopenSheet = [&] {
        // The sheet is not given an object; it takes the command and the object id from the
        // document, so both are set first.
        doc->setCurrentCommand(SheetCommand::Edit);
        doc->setCurrentObjectId(ids.temperature);
        return std::make_unique<CSheetAMIB>(doc.get(), nullptr);
    };
    auto sheet = reopenSheet();
    CPageFunction* functions = nullptr;
    // Finds the page by its type, so the test does not depend on its position in the sheet.
    for (int k = 0; k < sheet->GetPageCount(); ++k)
        if (auto* p = qobject_cast<CPageFunction*>(sheet->GetPage(k)))
            functions = p;
    ASSERT_TRUE(functions);
    sheet->SetActivePage(functions);
    functions->OnInitDialog();
    ASSERT_EQ(functions->functionList()->count(), 1);
    EXPECT_EQ(functions->parameterList()->item(0, 1)->text(), QStringLiteral("Pressure"));
    functions->parameterList()->setCurrentCell(1, 0);
    functions->constantEdit()->setText(QStringLiteral("3"));
    emit functions->constantEdit()->textEdited(QStringLiteral("3"));
    ASSERT_TRUE(functions->OnKillActive());
    // Stores through the sheet's model, not the page's, to show that the functions are saved along
    // with their owner.
    ASSERT_EQ(sheet->model().StoreAll(), 0);
    sheet.reset();
    EXPECT_EQ(storedRows(ids.temperature), QStringList{QStringLiteral("1:CopyValue.fct:A%1;K3;").arg(ids.pressure)});
    // The owner's record refers to its functions by its own key.
    EXPECT_EQ(readAnalog(ids.temperature).FktID, ids.temperature);
}

TEST_F(FunctionPageTest, PageTypeModeReadsTheFileDirectlyAndNamesTheRow)
{
    model = std::make_unique<FunctionPageModel>(doc.get());
    // In this mode the definition is read without an object loaded or a page made.
    model->setPageTypeMode(true);
    svFUNCT row;
    // Set before the call, to show that loading fills the other fields but keeps the parameters.
    row.FktParameter = QStringLiteral("K3;");
    EXPECT_EQ(model->LoadFunctionDefinition(QStringLiteral("PageTypQPG.fct"), row), 0);
    EXPECT_EQ(row.FktID, 0x2104);
    EXPECT_EQ(row.Description, QStringLiteral("Page type"));
    EXPECT_EQ(row.Comment, QStringLiteral("Kind of page for the panel. "));
    EXPECT_EQ(row.FktParameter, QStringLiteral("K3;"));
    prompts.clear();
    svFUNCT missing;
    // A missing file gives -1 and a prompt, while the calls that succeed return 0.
    EXPECT_EQ(model->LoadFunctionDefinition(QStringLiteral("Nowhere.fct"), missing), -1);
    EXPECT_TRUE(prompted(FunctionPageModel::TextFileMissing));
    // Outside the mode the row keeps its name.
    model->setPageTypeMode(false);
    svFUNCT plain;
    EXPECT_EQ(model->LoadFunctionDefinition(QStringLiteral("PageTypQPG.fct"), plain), 0);
    EXPECT_EQ(plain.FktID, 0x2104);
    EXPECT_TRUE(plain.Description.isEmpty());
}

TEST_F(FunctionPageTest, HostSheetAsksForTheParameterTextAsEdited)
{
    const QString stored = QStringLiteral("A%1;K2;").arg(ids.pressure);
    // A marker text: it shows both that a successful call replaces it and that a failed one leaves
    // it alone.
    QString text = QStringLiteral("NO");
    open(ids.temperature, 0, false);  // no window: the rows as stored
    EXPECT_EQ(model->OnGetFktParam(0x2003, &text), 1);
    EXPECT_EQ(text, stored);
    open(ids.temperature);
    // The new factor is not stored yet, but the answer already holds K5: with a window, the edited
    // state counts and not the table.
    ASSERT_TRUE(model->TakeConstant(1, QStringLiteral("5")));
    EXPECT_EQ(model->OnGetFktParam(0x2003, &text), 1);
    EXPECT_EQ(text, QStringLiteral("A%1;K5;").arg(ids.pressure));
    text = QStringLiteral("NO");
    // No function in the list has this number, so the result is 0 and the text is untouched.
    EXPECT_EQ(model->OnGetFktParam(0x2100, &text), 0);
    EXPECT_EQ(text, QStringLiteral("NO"));
}

namespace {

// Stands in for the help window and notes each page as file name and topic id. Pop-ups are
// ignored.
class RecordingFunctionHelp final : public HelpDisplay {
public:
    void showPopup(const QString&, const QPoint&) override {}
    void showPage(const QString& path, unsigned long id) override { pages << QStringLiteral("%1@%2").arg(QFileInfo(path).fileName()).arg(id); }
    QStringList pages;
};

void writeHelpFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

TEST_F(FunctionPageTest, F1OpensTheTopicOfTheFunctionNumber)
{
    QTemporaryDir help;
    // The help files are looked for in a folder that depends on the current language, so the test
    // asks for its name instead of fixing one.
    const QString folder = HtmlHelpFolder(help.path(), theLanguageDllList().Current().codeLetters);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* page : {"Index.html", "COPYVALUE.html", "SETBIT.html"})
        writeHelpFile(folder + u'/' + QLatin1String(page), "<html></html>");
    const QString index = help.filePath(QStringLiteral("HtmlFind.ids"));
    // The section names are the function numbers in decimal: 8195 is 0x2003 and 8194 is 0x2002.
    // The page opened has the base name of the HelpFile entry in capitals, so CopyValue.chm leads
    // to COPYVALUE.html.
    writeHelpFile(index, "[8195]\r\nHelpFile=CopyValue.chm\r\n[8194]\r\nHelpFile=SetBit.chm\r\n");
    SetHelpLocations(help.path(), index);
    RecordingFunctionHelp display;
    setHelpDisplay(&display);

    open(ids.temperature);  // Copy value, 0x2003
    // F1 works in both lists: here for the owner's function, further down for an offered one that
    // has not been added.
    QTest::keyClick(page->functionList(), Qt::Key_F1);
    page->OnAdd();
    page->offeredList()->setCurrentRow(offeredIndex(QStringLiteral("SetBit.fct")));
    QTest::keyClick(page->offeredList(), Qt::Key_F1);
    EXPECT_EQ(display.pages, QStringList({QStringLiteral("COPYVALUE.html@8195"), QStringLiteral("SETBIT.html@8194")}));
    // Leaves add mode, so the next add starts from the normal view.
    page->OnBack();

    // Leaving a function with a parameter missing: message 49, no help.
    model->setPageSheet(true);
    add(QStringLiteral("SetBit.fct"));
    // Id 0 with no name makes the parameter count as missing.
    model->SetParameterObject(0, 0, QString());
    prompts.clear();
    display.pages.clear();
    // Help is asked for row 0 while the incomplete row 1 is selected. The call returns true
    // although no page opens, and the selection stays on the row that needs its parameter.
    EXPECT_TRUE(page->ShowFunctionHelp(true, 0));
    EXPECT_TRUE(prompted(FunctionPageModel::TextParameterMissing));
    EXPECT_TRUE(display.pages.isEmpty());
    EXPECT_EQ(model->selected(), 1);

    // The display is a local object, so its address must be withdrawn before the test returns. The
    // help locations are global too and point into a folder that is about to be deleted.
    setHelpDisplay(nullptr);
    SetHelpLocations(QString(), QString());
}

TEST_F(FunctionPageTest, UnknownNameOpensTheEditorOnEveryOtherFailure)
{
    int editors = 0;
    const auto saved = propertyEntries().OnPropertyAMIB;
    // Counts the calls instead of opening an editor and returns 0. It refers to a local counter,
    // so the saved entry has to be put back at the end.
    propertyEntries().OnPropertyAMIB = [&](CVisuDoc*, const QString*) { return ++editors, 0; };
    open(addAnalog(QStringLiteral("Picked")), 3);
    add(QStringLiteral("CopyValue.fct"));
    page->parameterList()->setCurrentCell(0, 0);
    ASSERT_EQ(page->currentEditor(), page->picker('A'));
    page->picker('A')->setEditText(QStringLiteral("Nobody"));
    QList<int> opened;
    // Four failures in a row with the same unknown name: the first and the third open the editor,
    // the second and the fourth do not, which gives 1, 1, 2, 2.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(page->TakeParameterValue());
        opened << editors;
    }
    EXPECT_EQ(opened, QList<int>({1, 1, 2, 2}));
    // A success starts the count again.
    page->picker('A')->setEditText(QStringLiteral("Pressure"));
    EXPECT_TRUE(page->TakeParameterValue());
    EXPECT_EQ(model->parameter(0)->id, ids.pressure);
    page->picker('A')->setEditText(QStringLiteral("Nobody"));
    EXPECT_FALSE(page->TakeParameterValue());
    EXPECT_EQ(editors, 3);
    propertyEntries().OnPropertyAMIB = saved;
}
