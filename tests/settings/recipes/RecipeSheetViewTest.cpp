// The recipe sheet offscreen on the demo's recipe, used as a user would: the lock, adding
// and removing variables on the variable page, Apply, and the sheet of a new recipe.
#include "SheetFixture.h"

#include "CCBObjektName.h"
#include "CMibListCtrl.h"
#include "CMibRefListCtrl.h"
#include "CPageMibList.h"
#include "CPageRecipe.h"
#include "CPagePc.h"
#include "CSheetRecipe.h"
#include "ControlIds.h"
#include "RecipeStamp.h"
#include "TestApplication.h"
#include "TransferList.h"
#include "TypedCombos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the real sheet widgets on the demo project and checks both what they show and what Apply
// writes. This base creates the application object: C++ constructs bases in the order they are
// listed, so it exists before SheetFixture and before the first widget. The tests select the
// recipe through the document's command and object ID, call Init() and Read(), act on the pages,
// call ApplyNow() and read the tables back. The recipe page and the variable page edit the same
// rows, so a change on one has to appear on the other.
struct RecipeViewApplicationFirst {
    RecipeViewApplicationFirst() { testApplication(); }
};

class RecipeSheetView : private RecipeViewApplicationFirst, public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        installPlcConnectionPage();
        // The same fixed moment as a stamp reads 0xF865 for the date and 0x73CE for the time,
        // which the stored recipes are compared with.
        recipeClock() = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 58)); };
    }
    void TearDown() override
    {
        recipeClock() = nullptr;
        SheetFixture::TearDown();
    }
    QString screenshot(const QString& name)
    {
        const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
        // mkpath() also creates missing parent folders and succeeds if the folder exists. Its
        // result is not looked at; a folder that cannot be made shows when saving the picture
        // fails.
        QDir().mkpath(folder);
        return folder + u'/' + name;
    }
    void selectSource(CMibRefListCtrl* source, qint32 id)
    {
        for (int row = 0; row < source->GetItemCount(); ++row) {
            if (qint32(source->itemData(row)) == id)
                source->selectionModel()->select(source->model().index(row, 0), QItemSelectionModel::Select);
        }
    }
    qint16 analogUses(qint32 id)
    {
        svAMIB row;
        // A variable that cannot be read gives -1, which cannot be mistaken for an unused one with
        // count 0.
        return doc->recordset(TabAmib)->Read(id, &row) == 0 ? row.UseCount : -1;
    }
    QList<qint32> offered(CMibRefListCtrl* source)
    {
        QList<qint32> out;
        for (int row = 0; row < source->GetItemCount(); ++row)
            out.append(qint32(source->itemData(row)));
        return out;
    }
};

TEST_F(RecipeSheetView, LockedVariablesStayLockedAndEditsApply)
{
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.recipe);
    CSheetRecipe sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    ASSERT_EQ(sheet.Read(ids.recipe), 0);
    sheet.resize(700, 520);
    sheet.show();
    // Pending show and layout events are handled first, so that the picture taken below holds the
    // finished sheet.
    QApplication::processEvents();
    CPageRecipe* recipe = sheet.recipePage();
    EXPECT_EQ(recipe->nameCombo()->currentText(), QStringLiteral("Batch"));
    EXPECT_EQ(recipe->list()->GetItemCount(), 3);
    EXPECT_TRUE(sheet.grab().save(screenshot(QStringLiteral("recipe_sheet.png"))));

    recipe->lockBox()->click();
    CPageMibList* list = sheet.listPage();
    ASSERT_TRUE(sheet.SetActivePage(list));
    EXPECT_FALSE(list->addButton()->isEnabled());
    EXPECT_FALSE(list->removeButton()->isEnabled());
    // Leaving the page and coming back makes it set up its buttons again. That must not enable
    // them while the lock is on.
    ASSERT_TRUE(sheet.SetActivePage(recipe));
    ASSERT_TRUE(sheet.SetActivePage(list));
    EXPECT_FALSE(list->addButton()->isEnabled()) << "activated again, the page still follows the lock";

    recipe->lockBox()->click();
    ASSERT_TRUE(sheet.SetActivePage(recipe));
    ASSERT_TRUE(sheet.SetActivePage(list));
    ASSERT_TRUE(list->addButton()->isEnabled());
    // Temperature out (a gap of four bytes), MixerOn in; both lists follow.
    list->list()->SelectItem(0);
    list->RemoveSelected();
    EXPECT_TRUE(offered(list->source()).contains(ids.temperature));
    list->typeCombo()->setCurrentIndex(list->typeCombo()->findData(int('D')));
    // Setting the index from code does not send the combo's activated signal, which Qt keeps for a
    // choice by the user. The handler is therefore called directly, or the source list would still
    // offer the analog variables.
    list->TypeChosen();
    EXPECT_FALSE(offered(list->source()).contains(ids.menuStart));
    selectSource(list->source(), ids.mixerOn);
    list->AddSelected();
    EXPECT_EQ(list->list()->GetItemCount(), 4);
    EXPECT_TRUE(sheet.grab().save(screenshot(QStringLiteral("recipe_variables.png"))));

    ASSERT_TRUE(sheet.ApplyNow());
    QList<std::tuple<int, qint32, int>> rows;
    svMibList row;
    // Read() with the recipe's ID starts at its first row and Read(-1) takes the next, so the rows
    // are compared in their stored order.
    for (int rc = doc->recordset(TabMibList)->Read(ids.recipe, &row); rc == 0; rc = doc->recordset(TabMibList)->Read(-1, &row))
        rows.append({int(row.MibType), qint32(row.MibID), int(row.Index)});
    using R = std::tuple<int, qint32, int>;
    svSMIB batch;
    ASSERT_EQ(doc->recordset(TabSmib)->Read(ids.batchName, &batch), 0);
    // The gap keeps bytes 0 to 3 after temperature has gone, so pressure stays at 4 and the string
    // at 8. The digital variable was added last and starts where the string ends.
    EXPECT_EQ(rows, (QList<R>{R{' ', 0, 0}, R{'A', ids.pressure, 4}, R{'S', ids.batchName, 8},
                              R{'D', ids.mixerOn, 8 + batch.Length}}));
    svRECIPE stored;
    ASSERT_EQ(doc->recordset(TabRecipe)->Read(ids.recipe, &stored), 0);
    // The gap counts as a row: three rows at the start, one of them emptied, and one added make 4.
    EXPECT_EQ(stored.Count, 4);
    EXPECT_EQ(quint16(stored.Date), 0xF865);
    sheet.reject();
}

TEST_F(RecipeSheetView, ANewRecipeGetsTheNextFreeNumberAndStores)
{
    doc->setCurrentCommand(SheetCommand::New);
    doc->setCurrentObjectId(0);
    CSheetRecipe sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.show();
    QApplication::processEvents();
    CPageRecipe* recipe = sheet.recipePage();
    EXPECT_EQ(recipe->numberEdit()->text(), QStringLiteral("2")) << "the demo's recipe has number 1";
    recipe->nameCombo()->setEditText(QStringLiteral("Second"));
    // The number of the demo's recipe is refused, the focus goes to the number.
    recipe->numberEdit()->setText(QStringLiteral("1"));
    // The refused Apply leaves the sheet open with its values, so correcting the number is enough
    // for the next one to succeed.
    EXPECT_FALSE(sheet.ApplyNow());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("already used")));
    recipe->numberEdit()->setText(QStringLiteral("2"));
    ASSERT_TRUE(sheet.ApplyNow());
    const qint32 id = sheet.model().resultId();
    ASSERT_GT(id, 0);
    svRECIPE stored;
    ASSERT_EQ(doc->recordset(TabRecipe)->Read(id, &stored), 0);
    EXPECT_EQ(stored.Name, QStringLiteral("Second"));
    EXPECT_EQ(stored.Number, 2);
    EXPECT_EQ(quint16(stored.Time), 0x73CE) << "a recipe without stamp is stamped at its store";
    // A second Apply edits the stored recipe: no second set of pages.
    ASSERT_TRUE(sheet.ApplyNow());
    svFTAST page;
    // The recipe's four pages end in _0 to _3. A second set made by the second Apply would need
    // new names, the next being _4, so that name must not exist while _3 does.
    EXPECT_NE(doc->recordset(TabFtast)->Find(QStringLiteral("[Name]"), QStringLiteral("Rec_Second_4"), &page, true), 0);
    EXPECT_EQ(doc->recordset(TabFtast)->Find(QStringLiteral("[Name]"), QStringLiteral("Rec_Second_3"), &page, true), 0);
    sheet.reject();
}

TEST_F(RecipeSheetView, TheListsEditTheSharedRowsByKeyPositionAndDrop)
{
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.recipe);
    CSheetRecipe sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    ASSERT_EQ(sheet.Read(ids.recipe), 0);
    sheet.show();
    CPageMibList* page = sheet.listPage();
    // The count is read before anything changes and compared after Apply, when one removal and one
    // addition must cancel out.
    const qint16 temperatureUses = analogUses(ids.temperature);

    // Delete on the recipe page's list leaves a gap; the variable is offered again.
    CMibListCtrl* list = sheet.recipePage()->list();
    list->SelectItem(0);
    // The key goes straight to the list widget, so the test does not depend on which window has
    // the focus.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->GetRow(0)->MibType, ' ');
    EXPECT_EQ(list->GetRow(0)->State, 4) << "the gap keeps the width";
    ASSERT_TRUE(sheet.SetActivePage(page));
    EXPECT_TRUE(offered(page->source()).contains(ids.temperature));
    EXPECT_TRUE(sheet.recipePage()->IsModified());

    // Added before the selected row, which moves on by the new row's width.
    page->list()->ClearSelection();
    page->list()->SelectItem(1);
    selectSource(page->source(), ids.temperature);
    page->AddSelected();
    ASSERT_EQ(page->list()->GetItemCount(), 4);
    const qint32 secondId = page->list()->GetRow(1)->MibID;
    EXPECT_EQ(secondId, ids.temperature);
    // The gap of 4 bytes at offset 0 is not filled again. Temperature goes in front of pressure at
    // offset 4, and pressure moves from 4 to 8.
    EXPECT_EQ(page->list()->GetRow(1)->Index, 4);
    const qint32 thirdId = page->list()->GetRow(2)->MibID;
    EXPECT_EQ(thirdId, ids.pressure);
    EXPECT_EQ(page->list()->GetRow(2)->Index, 8);

    // Rows dragged from another project name other objects: refused.
    CElementListArray foreign;
    svElementList element;
    element.TargetType = 'A';
    element.TargetID = ids.pressure;
    foreign.SetAtGrow(0, &element);
    auto* data = new QMimeData;
    // An ID has a meaning only inside its own project; this one would name the pressure variable
    // here. The project path written with the rows lets the list tell that they come from
    // elsewhere.
    data->setData(page->list()->clipboardFormat(), WriteTransferList(QStringLiteral("/elsewhere/Other.mdb"), foreign));
    EXPECT_FALSE(page->list()->dropTarget().OnDrop(data));
    // No drag operation was started that would take over the data, so the test still owns it and
    // frees it.
    delete data;
    EXPECT_EQ(page->list()->GetItemCount(), 4);

    ASSERT_TRUE(sheet.ApplyNow());
    EXPECT_EQ(analogUses(ids.temperature), temperatureUses) << "removed once and added once";
    sheet.reject();
}

// A one-byte variable added before the first row: every row's offset is the sum of the
// sizes before it, in the list and in the stored rows.
TEST_F(RecipeSheetView, AVariableAddedBeforeARowShiftsTheOffsetsByItsSize)
{
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.recipe);
    CSheetRecipe sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    ASSERT_EQ(sheet.Read(ids.recipe), 0);
    sheet.show();
    CPageMibList* page = sheet.listPage();
    ASSERT_TRUE(sheet.SetActivePage(page));
    const int digital = page->typeCombo()->findData(int('D'));
    // findData() returns -1 if the type is missing, and setting that index would clear the combo
    // instead of choosing a type.
    ASSERT_GE(digital, 0);
    page->typeCombo()->setCurrentIndex(digital);
    // The index set from code does not send this signal, so it is sent by hand to run the page's
    // handler as a user's choice would.
    emit page->typeCombo()->activated(digital);
    page->list()->ClearSelection();
    page->list()->SelectItem(0);
    selectSource(page->source(), ids.pumpOn);
    page->AddSelected();
    ASSERT_EQ(page->list()->GetItemCount(), 4);
    auto offsets = [](const MibListRows& rows) {
        QList<int> out;
        for (int i = 0; i < rows.GetCount(); ++i)
            out.append(rows.GetRow(i)->Index);
        return out;
    };
    const int batch = page->list()->GetRow(3)->State;
    // The digital variable takes byte 0, so temperature starts at 1, pressure at 1 + 4 = 5 and the
    // string at 5 + 4 = 9. Without the shift the old offsets 0, 4 and 8 would overlap it.
    const QList<int> expected{0, 1, 5, 9};
    EXPECT_EQ(page->list()->GetRow(0)->MibID, ids.pumpOn);
    EXPECT_EQ(offsets(page->list()->rows()), expected);
    ASSERT_TRUE(sheet.ApplyNow());
    sheet.reject();

    // Fresh rows are filled from the database, so the comparison covers what was stored and not
    // what the sheet still holds in memory. The sheet is a local object, so its page can still be
    // asked for the parent ID after reject().
    MibListRows stored;
    stored.Init(doc.get());
    ASSERT_EQ(stored.Fill(page->list()->rows().parentId()), 0);
    EXPECT_EQ(offsets(stored), expected);
    EXPECT_EQ(stored.GetRow(3)->State, batch);
}

TEST_F(RecipeSheetView, NewAndCopyFromTheNameComboStoreRecipesOfTheirOwn)
{
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.recipe);
    CSheetRecipe sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    ASSERT_EQ(sheet.Read(ids.recipe), 0);
    sheet.show();
    CPageRecipe* recipe = sheet.recipePage();
    const qint16 pressureUses = analogUses(ids.pressure);

    // The copy gets a free name and the next free number, 2, because the demo's recipe keeps
    // "Batch" and 1. It takes over the three rows but becomes a recipe with an ID of its own only
    // at Apply.
    recipe->OnObjCopyAsObj(ids.recipe, RecipePageModel::IdName);
    EXPECT_EQ(recipe->nameCombo()->currentText(), QStringLiteral("Batch_0"));
    EXPECT_EQ(recipe->numberEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(recipe->list()->GetItemCount(), 3);
    ASSERT_TRUE(sheet.ApplyNow());
    const qint32 copy = sheet.model().resultId();
    ASSERT_GT(copy, 0);
    ASSERT_NE(copy, ids.recipe);
    int copied = 0, original = 0;
    svMibList row;
    for (int rc = doc->recordset(TabMibList)->Read(copy, &row); rc == 0; rc = doc->recordset(TabMibList)->Read(-1, &row))
        ++copied;
    for (int rc = doc->recordset(TabMibList)->Read(ids.recipe, &row); rc == 0; rc = doc->recordset(TabMibList)->Read(-1, &row))
        ++original;
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(original, 3) << "the copy's rows are its own";
    // Storing the copy adds one use of its own for pressure, as the original goes on using the
    // variable too.
    EXPECT_EQ(analogUses(ids.pressure), pressureUses + 1);

    recipe->nameCombo()->setEditText(QStringLiteral("Third"));
    // The typed name survives the change to a new recipe, while the copied rows are dropped.
    // Otherwise "Third" would be stored with the variables of the copy.
    recipe->OnObjNewObj(0, RecipePageModel::IdName);
    EXPECT_EQ(recipe->nameCombo()->currentText(), QStringLiteral("Third"));
    EXPECT_EQ(recipe->list()->GetItemCount(), 0);
    ASSERT_TRUE(sheet.ApplyNow());
    const qint32 third = sheet.model().resultId();
    EXPECT_NE(third, copy);
    svRECIPE stored;
    ASSERT_EQ(doc->recordset(TabRecipe)->Read(third, &stored), 0);
    EXPECT_EQ(stored.Name, QStringLiteral("Third"));
    // Numbers 1 and 2 belong to the demo's recipe and its copy, so 3 is the first one free.
    EXPECT_EQ(stored.Number, 3);
    sheet.reject();
}

}  // namespace
