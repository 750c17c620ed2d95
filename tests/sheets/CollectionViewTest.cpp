// The collection sheet and the hide-condition page offscreen, used as a new user would:
// a named collection of four variables built through the sheet, and conditions added,
// edited, deleted and left unaccepted on the condition page.
#include "SheetFixture.h"

#include "CCBObjektName.h"
#include "CDark.h"
#include "CMibListCtrl.h"
#include "CMibRefListCtrl.h"
#include "CPageDark.h"
#include "CSheetCollection.h"
#include "InstallPropertySheets.h"
#include "ControlIds.h"
#include "ModalDialogs.h"
#include "PropertyEntries.h"
#include "QStringPrint.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Answers for the prompts, given before the step that asks.
constexpr int No = 7, Yes = 6;

struct CollectionViewApplicationFirst {
    CollectionViewApplicationFirst() { viewTestApp(); }
};

// Works on real widgets: a test builds the sheet, drives its controls and reads back the tables or
// the condition set. The application base stands first because widgets need a QApplication before
// they are constructed, and bases are built in this order.
class CollectionViewTest : private CollectionViewApplicationFirst, public SheetFixture {
protected:
    void TearDown() override
    {
        // The runner is shared beyond the single test and may refer to locals of its body, so it
        // is removed before the fixture is taken down.
        SetModalRunner(nullptr);
        SheetFixture::TearDown();
    }
    QString screenshots()
    {
        // The macro is a string literal and is joined with the relative path at compile time.
        // mkpath also succeeds when the folder already exists.
        const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
        QDir().mkpath(folder);
        return folder;
    }
};

// Types into a combo's field as a user does (the picker learns the name from the edit).
void typeInto(QComboBox* combo, const QString& text)
{
    // The selection makes the first key replace the old text. Without it a second name would be
    // appended to the one typed before.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

}  // namespace

TEST_F(CollectionViewTest, ANewNamedCollectionOfFourVariables)
{
    // The ids are kept in the order of creation, which the stored element order is compared with
    // at the end.
    const QList<qint32> levels = {addAnalog(QStringLiteral("Tank1")), addAnalog(QStringLiteral("Tank2")),
                                  addAnalog(QStringLiteral("Tank3")), addAnalog(QStringLiteral("Tank4"))};
    doc->setCurrentCommand(SheetCommand::New);
    doc->setCurrentObjectId(0);
    // Init has to come before Read, and reading id 0 starts a new collection. Both are asserted,
    // since the steps below work on the filled page.
    CSheetCollection sheet(doc.get());
    ASSERT_EQ(sheet.Init(doc.get()), 0);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.resize(620, 480);
    sheet.show();
    // Lets the pending show and layout events run before the state of the controls is examined.
    QApplication::processEvents();
    CPageCollection* page = sheet.page();
    // A stand-alone collection has no index variable, so its control is not shown; that belongs to
    // a page with an owner.
    EXPECT_FALSE(GetDlgItem(page, CollectionPageModel::IdIndexVariable)->isVisible());

    auto* name = qobject_cast<QComboBox*>(GetDlgItem(page, CollectionPageModel::IdName));
    name->setEditText(QStringLiteral("Tanks"));
    CMibRefListCtrl* source = page->sourceList();
    // Finds the rows by the id kept as item data and not by the text shown. The rows are selected
    // together, so that one click on Add moves all four.
    for (int row = 0; row < source->GetItemCount(); ++row) {
        if (levels.contains(qint32(source->itemData(row))))
            source->selectionModel()->select(source->model().index(row, 0), QItemSelectionModel::Select);
    }
    qobject_cast<QPushButton*>(GetDlgItem(page, CollectionPageModel::IdAdd))->click();
    EXPECT_EQ(page->elementList()->GetItemCount(), 4);
    EXPECT_EQ(source->GetItemCount(), 3) << "the elements are no longer offered (Temperature, Pressure and the recipe counter are)";
    QApplication::processEvents();
    // The picture is for viewing. The check covers that it could be saved, not what it shows.
    EXPECT_TRUE(sheet.grab().save(screenshots() + QStringLiteral("/collection_sheet.png")));
    sheet.okButton()->click();
    // The click is handled before it returns, so the result and the stored rows can be read right
    // away.
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    const qint32 id = sheet.ResultId();
    ASSERT_GT(id, 0);
    svCOLLECTION stored;
    ASSERT_EQ(doc->recordset(TabCollection)->Read(id, &stored), 0);
    EXPECT_EQ(stored.Name, QStringLiteral("Tanks"));
    // The element list is filed under the collection's own id, which is why the loop below reads
    // it with the same id.
    EXPECT_EQ(stored.MIBListID, id);
    QList<qint32> elements;
    svMibList row;
    for (int rc = doc->recordset(TabMibList)->Read(id, &row); rc == 0; rc = doc->recordset(TabMibList)->Read(-1, &row))
        elements.append(row.MibID);
    EXPECT_EQ(elements, levels);
    for (qint32 level : levels)
        EXPECT_EQ(useCount(level), 1);
}

TEST_F(CollectionViewTest, ConditionsAddedEditedDeletedAndLeftUnaccepted)
{
    // The set the page edits. It is declared before the sheet and so destroyed after it, as the
    // page keeps working on it. Conditions reach it through StoreConditions().
    CDark set;
    PropertySheet sheet(QStringLiteral("Page"));
    // The sheet is the parent and deletes the page with itself, so the test must not delete it.
    auto* page = new CPageDark(doc.get(), set, false, &sheet);
    sheet.AddPage(page, page->windowTitle());
    sheet.show();
    QApplication::processEvents();
    // The cast gives null if the control is absent or of another kind; the assertion below stops
    // the test before a null pointer is used.
    auto* element = qobject_cast<QComboBox*>(GetDlgItem(page, 1145));
    auto* op1 = qobject_cast<QComboBox*>(GetDlgItem(page, 1827));
    auto* constant = qobject_cast<QLineEdit*>(GetDlgItem(page, 1006));
    ASSERT_TRUE(element && op1 && constant);
    QListWidget* list = page->list();

    auto addCondition = [&](int op, const QString& value) {
        typeInto(element, QStringLiteral("Temperature"));
        op1->setCurrentIndex(op);
        constant->setText(value);
        // Return accepts the condition instead of closing the sheet.
        QTest::keyClick(constant, Qt::Key_Return);
    };
    addCondition(5, QStringLiteral("80"));
    addCondition(3, QStringLiteral("-1.5"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Temperature > 80"));
    EXPECT_TRUE(page->IsModified());

    // Edit the first: select its line, change the constant, accept.
    list->setCurrentRow(1);
    // Selecting a line loads its condition into the controls, from where it is edited and accepted
    // again.
    EXPECT_EQ(constant->text(), QStringLiteral("80"));
    constant->setText(QStringLiteral("90"));
    ASSERT_TRUE(page->AcceptCondition());
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Temperature > 90"));
    EXPECT_EQ(list->currentRow(), 0);

    // Delete the second with the Delete key.
    list->setCurrentRow(2);
    list->setFocus();
    // Deleting asks first; the answer has to be ready before the key is sent.
    prompts.answer(Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1) << "the condition before the deleted one is shown";

    // An edit not accepted: a click on another line asks, and so does leaving.
    QTest::keyClicks(constant, QStringLiteral("5"));
    // The key was typed behind the 90, so the field now holds 905 while the list still holds 90.
    // This difference is what triggers the question.
    prompts.answer(No);
    // An item view receives its mouse events on the viewport, and visualItemRect gives coordinates
    // of that viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(list->currentRow(), 1) << "No keeps the edited line";
    EXPECT_EQ(constant->text(), QStringLiteral("905"));
    // Leaving asks the same question. With No the page refuses to be left, with Yes it lets go and
    // the 905 is dropped.
    prompts.answer(No);
    EXPECT_FALSE(page->OnKillActive());
    prompts.answer(Yes);
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_TRUE(sheet.grab().save(screenshots() + QStringLiteral("/condition_page.png")));

    page->StoreConditions();
    ASSERT_EQ(set.records().size(), 1u);
    // The set holds the accepted 90 and not the 905 left in the field. As with the limits of a
    // variable, the constant carries a K in front.
    EXPECT_EQ(set.records()[0].Mib1.toString(), QStringLiteral("K90"));
    EXPECT_EQ(set.records()[0].MibID, ids.temperature);
    sheet.reject();
}

// A name typed that no variable has yet opens the variable's sheet; the condition takes the
// variable made there, and nothing is accepted when the sheet made none.
TEST_F(CollectionViewTest, AnUnknownElementNameIsCreatedThroughItsSheet)
{
    // Records every name the page asks a sheet for, so the test sees that an unknown name led to
    // exactly one request.
    QList<QString> asked;
    qint32 made = 0;
    // Replaces the entry that would open the variable's sheet. It returns the id of the variable
    // made, or 0 when none was made, and it knows how to make "Level9" alone.
    propertyEntries().OnPropertyAMIB = [&](CVisuDoc*, const QString* name) -> long {
        asked.append(name ? *name : QString());
        if (name && *name == QStringLiteral("Level9"))
            made = addAnalog(*name);
        return made;
    };
    CDark set;
    PropertySheet sheet(QStringLiteral("Page"));
    auto* page = new CPageDark(doc.get(), set, false, &sheet);
    sheet.AddPage(page, page->windowTitle());
    sheet.show();
    QApplication::processEvents();
    auto* element = qobject_cast<QComboBox*>(GetDlgItem(page, 1145));
    auto* op1 = qobject_cast<QComboBox*>(GetDlgItem(page, 1827));
    auto* constant = qobject_cast<QLineEdit*>(GetDlgItem(page, 1006));
    ASSERT_TRUE(element && op1 && constant);

    typeInto(element, QStringLiteral("Nowhere"));
    op1->setCurrentIndex(5);
    constant->setText(QStringLiteral("80"));
    // The entry returned 0 for this name, so the condition has no variable to refer to and is
    // refused with a message.
    EXPECT_FALSE(page->AcceptCondition());
    EXPECT_EQ(asked, QList<QString>{QStringLiteral("Nowhere")});
    EXPECT_TRUE(prompts.prompts().last().caption.endsWith(QStringLiteral("51213")));
    EXPECT_EQ(page->list()->count(), 1) << "nothing accepted";

    // Operator and constant are still in the controls from the refused attempt, so the name alone
    // is typed again and the line reads "Level9 > 80".
    typeInto(element, QStringLiteral("Level9"));
    ASSERT_TRUE(page->AcceptCondition());
    ASSERT_GT(made, 0);
    ASSERT_EQ(page->list()->count(), 2);
    EXPECT_EQ(page->list()->item(1)->text(), QStringLiteral("Level9 > 80"));
    page->StoreConditions();
    ASSERT_EQ(set.records().size(), 1u);
    // The condition takes the id the entry returned, which ties it to the variable made a moment
    // ago.
    EXPECT_EQ(set.records()[0].MibID, made);
    sheet.reject();
}

namespace {

// Built on ViewFixture, because its tests reach the collection through the node and the list of
// the view.
class CollectionFromListTest : public ViewFixture {
protected:
    void TearDown() override
    {
        SetModalRunner(nullptr);
        ViewFixture::TearDown();
    }
};

}  // namespace

// Where a user reaches the sheet: the demo's "Readings" in the list of collections.
TEST_F(CollectionFromListTest, OpeningTheReadingsRowShowsItsElements)
{
    installPropertySheets();
    QString shown;
    // Starts at -1, so that a runner that was never called is not mistaken for a sheet with an
    // empty list.
    int elements = -1;
    bool indexHidden = false;
    // Reads the sheet in place of running it and then cancels, so nothing is stored. The cast
    // relies on the collection sheet being the one dialog this test opens.
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetCollection&>(dialog);
        shown = sheet.page()->model().name;
        elements = sheet.page()->elementList()->GetItemCount();
        // isHidden() is asked because the runner does not show the dialog: isVisible() would be
        // false for every control, hidden on purpose or not.
        indexHidden = GetDlgItem(sheet.page(), CollectionPageModel::IdIndexVariable)->isHidden();
        return int(QDialog::Rejected);
    });
    selectNode(26);
    const int row = int(listColumn(0).indexOf(QStringLiteral("Readings")));
    // indexOf gives -1 for a name that is not listed, and that must not reach OpenItem.
    ASSERT_GE(row, 0);
    // The runner is called within this call, so the three locals are filled when it returns.
    list->OpenItem(row);
    EXPECT_EQ(shown, QStringLiteral("Readings"));
    EXPECT_EQ(elements, 2);
    EXPECT_TRUE(indexHidden);
}

// The name combo's menu in the stand-alone sheet: Copy makes the shown collection a new one
// under a unique name, New starts an empty one; the original stays as it was.
TEST_F(CollectionFromListTest, CopyAndNewFromTheNameCombo)
{
    doc->setCurrentCommand(SheetCommand::Edit);
    doc->setCurrentObjectId(ids.readings);
    auto uses = [&](qint32 id) { return doc->GetStructSetForType('A')->GetCounter(id); };
    // Taken before the copy. The demo's collections already use both variables, so the later
    // checks are relative.
    const int temperatureUses = uses(ids.temperature), pressureUses = uses(ids.pressure);
    {
        // The block ends this sheet before the second one is opened on the same collection.
        CSheetCollection sheet(doc.get());
        ASSERT_EQ(sheet.Init(doc.get()), 0);
        ASSERT_EQ(sheet.Read(ids.readings), 0);
        sheet.show();
        CPageCollection* page = sheet.page();
        page->nameCombo()->OnEditCopy();
        EXPECT_EQ(page->nameCombo()->currentText(), QStringLiteral("Readings_0"));
        EXPECT_EQ(page->elementList()->GetItemCount(), 2);
        EXPECT_TRUE(page->nameCombo()->m_wOptions & OBJNAME_LOCKED) << "new-object mode";
        sheet.okButton()->click();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        const qint32 copy = sheet.ResultId();
        ASSERT_GT(copy, 0);
        EXPECT_NE(copy, ids.readings);
        svCOLLECTION original, copied;
        ASSERT_EQ(doc->recordset(TabCollection)->Read(ids.readings, &original), 0);
        ASSERT_EQ(doc->recordset(TabCollection)->Read(copy, &copied), 0);
        EXPECT_EQ(original.Name, QStringLiteral("Readings"));
        EXPECT_EQ(copied.Name, QStringLiteral("Readings_0"));
        // The copy has a list of its own under its own id, so later changes to it do not reach the
        // rows of the original.
        EXPECT_EQ(copied.MIBListID, copy);
        EXPECT_EQ(copied.UseCount, 0);
        QList<qint32> originalRows, copiedRows;
        svMibList row;
        // The original is read through its MIBListID, since its list need not share the id of the
        // collection. For the copy the check above has shown that both are equal.
        for (int rc = doc->recordset(TabMibList)->Read(original.MIBListID, &row); rc == 0;
             rc = doc->recordset(TabMibList)->Read(-1, &row))
            originalRows.append(row.MibID);
        for (int rc = doc->recordset(TabMibList)->Read(copy, &row); rc == 0;
             rc = doc->recordset(TabMibList)->Read(-1, &row))
            copiedRows.append(row.MibID);
        EXPECT_EQ(copiedRows, originalRows);
        EXPECT_EQ(originalRows.size(), 2);
        // The copy is one more user of each element, while the copy itself starts with no users.
        EXPECT_EQ(uses(ids.temperature), temperatureUses + 1);
        EXPECT_EQ(uses(ids.pressure), pressureUses + 1);
    }
    {
        CSheetCollection sheet(doc.get());
        ASSERT_EQ(sheet.Init(doc.get()), 0);
        ASSERT_EQ(sheet.Read(ids.readings), 0);
        sheet.show();
        CPageCollection* page = sheet.page();
        page->nameCombo()->OnEditNew();
        // New leaves the shown collection aside: the list is empty and the name is another one,
        // although the sheet was opened on "Readings".
        EXPECT_EQ(page->elementList()->GetItemCount(), 0);
        EXPECT_NE(page->nameCombo()->currentText(), QStringLiteral("Readings"));
        sheet.reject();
    }
    // The one extra use comes from the copy stored in the first block; the cancelled sheet adds
    // nothing and takes nothing away.
    EXPECT_EQ(uses(ids.temperature), temperatureUses + 1) << "the new collection was not stored";
}
