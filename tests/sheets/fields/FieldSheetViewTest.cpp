// The dynamic-field and touch-field sheets offscreen on fields of the demo project: the
// pages shown, the collection page kept by the field, OK refused for an empty collection,
// Return on the condition pages, and the ways a user edits and stores a field.
#include "SheetFixture.h"

#include "CCBObjektNameEdit.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CPageCollection.h"
#include "CPageDDIBColor.h"
#include "CPageDDIBGeneral.h"
#include "CPageDark.h"
#include "CPageFunction.h"
#include "CSheetDDIB.h"
#include "CSheetGMIB.h"
#include "CSheetTouchField.h"
#include "ControlIds.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "DynFieldState.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"
#include "Transaction.h"
#include "TypedCombos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Like the capabilities of the model tests but with panel type 2. Passing 1 colour yields a panel
// on which the colour page is made but not shown.
FieldDeviceCaps panel(int colours = 16)
{
    FieldDeviceCaps caps;
    caps.colorCount = colours;
    caps.specialAttribute = 1;
    caps.fieldConditions = 1;
    caps.fieldMultiplex = 1;
    caps.fieldColors = 1;
    caps.variableLimits = 1;
    caps.inputLevel = 1;
    caps.deviceType = 2;
    caps.hasFeature = [](int) { return true; };
    return caps;
}

class FieldSheetView : public SheetFixture {
protected:
    void SetUp() override
    {
        // Widgets need a running QApplication, so it is set up before the fixture and before any
        // sheet.
        testApplication();
        SheetFixture::SetUp();
        installFunctionPage();
        editor = std::make_unique<DocumentEditor>(doc.get());
        // The same type number, 5, is passed to each CSheetDDIB in these tests.
        doc->setCurrentObjectType(5);
    }
    void TearDown() override
    {
        // Torn down against the order of building: the fields were given the editor's pointer and
        // the editor the document's, so each user goes before what it uses.
        fields.clear();
        editor.reset();
        SheetFixture::TearDown();
    }
    CDrawDynField& field(int kind, char type, qint32 variable)
    {
        // The vector holds pointers, so a field stays at its address when the vector grows. Tests
        // keep the returned reference while they ask for a second field.
        fields.push_back(std::make_unique<CDrawDynField>(editor.get(), QRect(16, 16, 64, 32), kind));
        CDrawDynField& f = *fields.back();
        f.LoadFromDatabase(0);
        f.InitForKind();
        // Set after loading and initialising, so that neither step can overwrite the variable the
        // test asked for.
        f.m_recField.MibType = quint8(type);
        f.m_recField.MibID = variable;
        return f;
    }
    std::unique_ptr<DocumentEditor> editor;
    std::vector<std::unique_ptr<CDrawDynField>> fields;
};

}  // namespace

TEST_F(FieldSheetView, PagesFollowTheDisplayCodeAndOneColourKeepsTheConditions)
{
    CDrawDynField& trend = field(ShapeTrend, 'A', 0);
    {
        CSheetDDIB sheet(doc.get(), trend, 5, panel());
        EXPECT_FALSE(sheet.colourPage());
        EXPECT_FALSE(sheet.functionView()) << "no function page for trends";
        ASSERT_TRUE(sheet.conditionPage());
        EXPECT_FALSE(sheet.conditionPage()->model().secondAction());
        // The general page and the condition page are what remains of a trend's sheet.
        EXPECT_EQ(sheet.GetPageCount(), 2);
    }
    CDrawDynField& graphic = field(ShapeGraphicList, 'D', ids.pumpOn);
    graphic.m_recField.SymLstID = ids.valve;
    {
        CSheetDDIB sheet(doc.get(), graphic, 5, panel());
        EXPECT_FALSE(sheet.colourPage());
        EXPECT_TRUE(sheet.functionView());
    }
    // One colour without attributes: no colour page, yet OK hands the conditions back.
    CDrawDynField& value = field(ShapeSetValue, 'A', ids.temperature);
    svCondition condition;
    condition.Mib1 = QStringLiteral("K50");
    condition.MibType1 = 'K';
    condition.Mib2 = QStringLiteral("K");
    condition.MibType2 = 'K';
    condition.Condition = 5;
    value.m_aCondition = {condition};
    // Runs parallel to the conditions: the colour at index 0 belongs to the condition at index 0,
    // so both lists must keep the same length.
    value.m_aConditionColor = {svColor()};
    value.m_aConditionColor[0].FgColor = 4;
    CSheetDDIB sheet(doc.get(), value, 5, panel(1));
    // The page object exists although it is no tab of the sheet. It holds the conditions
    // meanwhile, so applying the sheet does not lose them.
    ASSERT_TRUE(sheet.colourPage());
    EXPECT_FALSE(sheet.colourPageShown());
    EXPECT_FALSE(sheet.HasPage(sheet.colourPage()));
    sheet.show();
    QApplication::processEvents();
    ASSERT_TRUE(sheet.ApplyNow());
    ASSERT_EQ(value.m_aCondition.size(), 1u);
    EXPECT_EQ(value.m_aCondition[0].Mib1.toString(), QStringLiteral("K50"));
    EXPECT_EQ(value.m_aConditionColor[0].FgColor, 4);
}

TEST_F(FieldSheetView, CollectionPageStaysWithTheFieldAndAnEmptyOneKeepsTheSheetOpen)
{
    CDrawDynField& value = field(ShapeSetValue, 'A', ids.temperature);
    value.m_recDdib.MultiplexID = 987654;  // no multiplex record yet: an empty collection
    CPageCollection* first = nullptr;
    {
        CSheetDDIB sheet(doc.get(), value, 5, panel());
        // Kept beyond the sheet's scope, which works because the field holds the page; the pointer
        // is compared with the next sheet's page below.
        first = sheet.collectionPage();
        ASSERT_TRUE(first);
        EXPECT_TRUE(sheet.collectionAdded());
        EXPECT_EQ(sheet.GetPageIndex(first), sheet.GetPageCount() - 1) << "after the others";
        sheet.show();
        QApplication::processEvents();
        // An edit on another page, so a store that ran in part before the refusal would be
        // noticed.
        sheet.generalPage()->commentEdit()->setText(QStringLiteral("changed"));
        // Copies, not references: the comparison after the refused OK needs the values from before
        // it.
        const svDDIB before = value.m_recDdib;
        const svFIELD beforeField = value.m_recField;
        // Refusing means three things here: the sheet stays open, the collection page comes to the
        // front and the field's records are untouched.
        sheet.accept();
        QApplication::processEvents();
        EXPECT_TRUE(sheet.isVisible()) << "OK refused";
        EXPECT_EQ(sheet.GetActivePage(), first);
        ASSERT_EQ(prompts.prompts().size(), 1) << "the collection warning";
        EXPECT_EQ(value.m_recDdib.Comment, before.Comment);
        EXPECT_EQ(value.m_recField.MibID, beforeField.MibID);
        EXPECT_EQ(value.m_recDdib.MultiplexID, before.MultiplexID);
        // Closes the refused sheet without another attempt to store, so the field goes to the
        // second sheet as it was.
        sheet.reject();
    }
    CSheetDDIB again(doc.get(), value, 5, panel());
    EXPECT_EQ(again.collectionPage(), first) << "the next sheet reuses the field's page";
    EXPECT_TRUE(again.HasPage(first));
}

TEST_F(FieldSheetView, ReturnOnTheColourAndConditionPagesAcceptsTheCondition)
{
    CDrawDynField& value = field(ShapeSetValue, 'A', ids.temperature);
    CSheetDDIB sheet(doc.get(), value, 5, panel());
    sheet.show();
    QApplication::processEvents();
    CPageDDIBColor* colour = sheet.colourPage();
    ASSERT_TRUE(colour && sheet.HasPage(colour));
    ASSERT_TRUE(sheet.SetActivePage(colour));
    // Control ids are looked up within one page. Both pages have a 1006, so the page passed in
    // decides which edit is found.
    auto* op1 = qobject_cast<QComboBox*>(GetDlgItem(colour, 1619));
    auto* constant = qobject_cast<QLineEdit*>(GetDlgItem(colour, 1006));
    ASSERT_TRUE(op1 && constant);
    op1->setCurrentIndex(3);
    constant->setText(QStringLiteral("100"));
    // The key goes to the sheet, not to the edit. It must be taken as accepting the condition
    // being typed, not as OK, so the sheet is expected to be still open with one condition more.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(colour->model().editor().conditions.size(), 1u);

    CPageDark* dark = sheet.conditionPage();
    ASSERT_TRUE(sheet.SetActivePage(dark));
    auto* element = qobject_cast<QComboBox*>(GetDlgItem(dark, 1145));
    auto* darkOp = qobject_cast<QComboBox*>(GetDlgItem(dark, 1827));
    auto* darkConstant = qobject_cast<QLineEdit*>(GetDlgItem(dark, 1006));
    ASSERT_TRUE(element && darkOp && darkConstant);
    // On this page the element to compare is chosen as well; the colour page above needed nothing
    // but an operator and a constant.
    element->setEditText(QStringLiteral("Temperature"));
    darkOp->setCurrentIndex(5);
    darkConstant->setText(QStringLiteral("80"));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(dark->model().editor().conditions.size(), 1u);
    // Leaves without storing; the test is about the pages' own condition lists.
    sheet.reject();
}

TEST_F(FieldSheetView, AUserSetsUpAValueFieldAndATextListField)
{
    // Starts with variable 0, so the pressure id found afterwards must come from the text typed on
    // the page.
    CDrawDynField& value = field(ShapeSetValue, 'A', 0);
    {
        CSheetDDIB sheet(doc.get(), value, 5, panel());
        sheet.show();
        QApplication::processEvents();
        CPageDDIBGeneral* general = sheet.generalPage();
        // "Representation" shows only over a control of its own.
        EXPECT_EQ(general->representationLabel()->isVisibleTo(general),
                  general->representationBox()->isVisibleTo(general)
                      || general->stringRepresentation()->isVisibleTo(general));
        // The variable is picked by name; the page has to turn the name into the id checked after
        // OK.
        general->variablePicker()->setEditText(QStringLiteral("Pressure"));
        general->lengthEdit()->setValue(7);
        general->model().fg[0] = 12;  // as the colour picker leaves it
        general->model().bg[1] = 3;
        CPageDark* dark = sheet.conditionPage();
        ASSERT_TRUE(sheet.SetActivePage(dark));
        qobject_cast<QComboBox*>(GetDlgItem(dark, 1145))->setEditText(QStringLiteral("Temperature"));
        qobject_cast<QComboBox*>(GetDlgItem(dark, 1827))->setCurrentIndex(5);
        qobject_cast<QLineEdit*>(GetDlgItem(dark, 1006))->setText(QStringLiteral("90"));
        // The condition has to be accepted into the page's list before OK; the widgets alone are
        // just an entry in progress.
        ASSERT_TRUE(dark->AcceptCondition());
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    // OK has changed the field object in memory. The database follows with StoreToDatabase below,
    // which is also where the hide condition gets its group id.
    EXPECT_EQ(value.m_recField.MibID, ids.pressure);
    EXPECT_EQ(value.m_recField.Length, 7);
    EXPECT_EQ(value.m_aColorSet[0].FgColor, 12);
    EXPECT_EQ(value.m_aColorSet[1].BgColor, 3);
    ASSERT_EQ(value.StoreToDatabase(ids.startPage), 0);
    EXPECT_GT(value.m_recDdib.DarkID, 0) << "the hide condition stored with the field";
    svFIELD stored;
    // The field record is read under the id of the other record: the two share one key.
    ASSERT_EQ(doc->recordset(TabField)->Read(value.m_recDdib.ID, &stored), 0);
    EXPECT_EQ(stored.MibID, ids.pressure);

    CDrawDynField& list = field(ShapeTextList, 'A', ids.temperature);
    {
        CSheetDDIB sheet(doc.get(), list, 5, panel());
        sheet.show();
        QApplication::processEvents();
        // Chooses the text list directly on the picker instead of going through its drop-down.
        sheet.generalPage()->listPicker()->Init(doc.get(), 'T', ids.modes, 1609, 0);
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    EXPECT_EQ(list.m_recField.SymLstID, ids.modes);
    // Either code is right for a text list; which one is stored depends on the option of the
    // chosen list, as the model tests show.
    EXPECT_TRUE(list.m_recField.Display == 7 || list.m_recField.Display == 15);
}

TEST_F(FieldSheetView, AUserGivesATouchFieldTwoPicturesAndTheChangePageFunction)
{
    CDrawDynField& touch = field(ShapeTouchField, 'A', 0);
    // The pictures are added below by bare file name, so they are put in the project's picture
    // folder first.
    QDir().mkpath(doc->GetProjectFolder() + QStringLiteral("Grafic"));
    for (const char* name : {"KeyUp.png", "KeyDown.png"}) {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(doc->GetProjectFolder() + QStringLiteral("Grafic/") + QLatin1String(name)));
    }
    {
        CSheetTouchField sheet(doc.get(), touch);
        // Opening the sheet already changes the document's current object type and command. A
        // field without a list gets the command for a new object; the reopened sheet at the end
        // gets another one.
        EXPECT_EQ(doc->currentObjectType(), 16);
        EXPECT_EQ(doc->currentCommand(), 32898);
        sheet.show();
        QApplication::processEvents();
        CPageTouchField* page = sheet.touchPage();
        page->nameCombo()->setEditText(QStringLiteral("StartKey"));
        ASSERT_EQ(sheet.model().list().AddPicture(QStringLiteral("KeyUp.png")), 0);
        ASSERT_EQ(sheet.model().list().AddPicture(QStringLiteral("KeyDown.png")), 0);
        page->kindButton(TouchFieldModel::ChangePage)->click();
        // Searched by page id and not by position, so the order of the pages in the combo does not
        // matter. A page that is not offered gives -1, which the next line catches.
        const int at = page->pageCombo()->findData(ids.detailsPage);
        ASSERT_GE(at, 0);
        page->pageCombo()->setCurrentIndex(at);
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    const qint32 list = touch.m_recField.SymLstID;
    // The field had no list of its own before; OK has created one and put its id into the field.
    ASSERT_GT(list, 0);
    svGMIB stored;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(list, &stored), 0);
    EXPECT_EQ(stored.Number, 2);
    EXPECT_EQ(stored.State, 0x80);
    // The function record is written with the field, so its id can be read only after this store.
    ASSERT_EQ(touch.StoreToDatabase(ids.startPage), 0);
    ASSERT_GT(touch.m_recDdib.FktID, 0);
    svFUNCT function;
    ASSERT_EQ(doc->recordset(TabFunct)->Read(touch.m_recDdib.FktID, &function), 0);
    EXPECT_EQ(function.FktFile, QStringLiteral("CHNGPAGE.FCT"));
    // The target page's id stands between "P" and ";": a page with id 12 would give "P12;".
    EXPECT_EQ(function.FktParameter, QStringLiteral("P%1;").arg(ids.detailsPage));
    EXPECT_EQ(touch.GetDefFunctionIndex(), 3);
    // Opened again, the sheet shows the list by name (command: properties).
    CSheetTouchField again(doc.get(), touch);
    EXPECT_EQ(doc->currentCommand(), 32785);
    EXPECT_EQ(again.touchPage()->nameCombo()->currentText(), QStringLiteral("StartKey"));
    EXPECT_TRUE(again.touchPage()->kindButton(TouchFieldModel::ChangePage)->isChecked());
}

// The page's store rolls back after the field wrote its hide conditions: the next store
// writes them again instead of keeping a group id whose rows are gone.
TEST_F(FieldSheetView, HideConditionsAreWrittenAgainAfterThePageStoreRolledBack)
{
    // Adds a hide condition straight to the field's state, without a sheet. It compares the
    // temperature variable, written as "A" and its id, with the constant 77. The state is returned
    // so that the test can watch its changed flag.
    const auto hideWhen = [&](CDrawDynField& f, int comparison) {
        DynFieldState* state = DynFieldState::of(doc.get(), f);
        svCondition condition;
        condition.MibType1 = 'A';
        condition.Mib1 = QStringLiteral("A%1").arg(ids.temperature);
        condition.MibType2 = 'K';
        condition.Mib2 = QStringLiteral("K77");
        condition.Condition = quint8(comparison);
        state->conditions().records().push_back(condition);
        // The records were filled directly, so the flag that makes the next store write them is
        // set by hand.
        state->conditions().setChanged();
        return state;
    };
    // A stored field first, so that the condition table exists before the page's store.
    CDrawDynField& other = field(ShapeSetValue, 'A', ids.pressure);
    hideWhen(other, 4);
    ASSERT_EQ(other.StoreToDatabase(ids.startPage), 0);

    CDrawDynField& value = field(ShapeSetValue, 'A', ids.pressure);
    DynFieldState* state = hideWhen(value, 5);
    // Counts the rows of one condition group. A query that cannot be prepared or gives no row
    // yields -1, so a failure is not mistaken for an empty group.
    const auto conditionRows = [&](qint32 group) {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            QByteArray("SELECT COUNT(*) FROM VCONDITION WHERE ParentID = ") + QByteArray::number(group), &error);
        return st && st->step() == SQLITE_ROW ? st->columnInt(0) : -1;
    };
    {
        // Plays the part of the page's store: the field writes inside this outer transaction,
        // which then takes everything back.
        dao::Transaction page(*doc->GetDatabase());
        ASSERT_EQ(value.StoreToDatabase(ids.startPage), 0);
        ASSERT_GT(value.m_recDdib.DarkID, 0);
        // The row is visible inside the open transaction; the same count after the rollback gives
        // 0.
        EXPECT_EQ(conditionRows(value.m_recDdib.DarkID), 1);
        page.rollback();
    }
    // The field in memory still carries the group id from the store that was undone. That id no
    // longer proves there are rows, so the changed flag has to stay set.
    EXPECT_EQ(conditionRows(value.m_recDdib.DarkID), 0) << "the page's rollback took the rows";
    EXPECT_TRUE(state->conditions().changed()) << "not written for good yet";
    // This time no outer transaction is open, so the rows last and the flag may be cleared.
    ASSERT_EQ(value.StoreToDatabase(ids.startPage), 0);
    ASSERT_GT(value.m_recDdib.DarkID, 0);
    EXPECT_EQ(conditionRows(value.m_recDdib.DarkID), 1);
    EXPECT_FALSE(state->conditions().changed()) << "written for good";
}

// The touch page's name combo: Copy makes a new list of the shown one's pictures under a
// unique name, New starts an empty one; the group combo offers the project's groups.
TEST_F(FieldSheetView, TouchListCopyAndNewFromTheNameCombo)
{
    CDrawDynField& touch = field(ShapeTouchField, 'A', 0);
    touch.m_recField.SymLstID = ids.valveKey;
    svGMIB original;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(ids.valveKey, &original), 0);
    // The copy is checked for two pictures below, which proves nothing unless the original has
    // two.
    ASSERT_EQ(original.Number, 2);
    {
        CSheetTouchField sheet(doc.get(), touch);
        sheet.show();
        QApplication::processEvents();
        CPageTouchField* page = sheet.touchPage();
        EXPECT_EQ(page->nameCombo()->currentText(), original.Name);
        // Fills the combo first; the group names are looked up in it right after.
        page->groupCombo()->GetList();
        EXPECT_GE(page->groupCombo()->findText(doc->nameList(TabGroup)->GetName(1)), 0) << "the groups are offered";
        page->OnObjCopyAsObj(ids.valveKey, 1725);
        // The copy has no id until the sheet is accepted. Until then it is held in the sheet's
        // model with its two pictures, and the command is the one for a new object.
        EXPECT_EQ(sheet.model().listId(), 0);
        EXPECT_EQ(doc->currentCommand(), 32898);
        EXPECT_NE(page->nameCombo()->currentText(), original.Name) << "made unique";
        EXPECT_EQ(sheet.model().list().rows().GetCount(), 2);
        // Chooses no function for the field, which leaves the list as the subject of this test.
        page->kindButton(TouchFieldModel::NoFunction)->click();
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    const qint32 copy = touch.m_recField.SymLstID;
    // OK must give the field the new list's id; keeping the old one would mean that the original
    // had been edited instead.
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, ids.valveKey);
    svGMIB stored;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(copy, &stored), 0);
    EXPECT_EQ(stored.Number, 2);
    EXPECT_EQ(stored.State, 0x80);
    svGMIB unchanged;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(ids.valveKey, &unchanged), 0);
    EXPECT_EQ(unchanged.Number, 2) << "the copied list keeps its pictures";

    // The field now carries the copied list, so the 0 rows below show that New dropped the loaded
    // pictures while the typed name stayed.
    CSheetTouchField again(doc.get(), touch);
    again.touchPage()->nameCombo()->setEditText(QStringLiteral("FreshKey"));
    again.touchPage()->OnObjNewObj(0, 1725);
    EXPECT_EQ(again.model().listId(), 0);
    EXPECT_EQ(again.model().list().rows().GetCount(), 0);
    EXPECT_EQ(again.touchPage()->nameCombo()->currentText(), QStringLiteral("FreshKey"));
}

// Choosing another graphic list moves no use until the page stores the field, so a
// cancelled sheet leaves every count and the field as they were.
TEST_F(FieldSheetView, CancelAfterChoosingAnotherGraphicListLeavesTheCounts)
{
    CDrawDynField& list = field(ShapeGraphicList, 'A', ids.temperature);
    list.m_recField.SymLstID = ids.valve;
    auto* lists = static_cast<CDAOStructSet*>(doc->recordset(TabGmib));
    // Both counts are noted before the sheet opens, as a use moved between the lists would lower
    // one and raise the other.
    const int valve = lists->GetCounter(ids.valve), key = lists->GetCounter(ids.valveKey);
    {
        CSheetDDIB sheet(doc.get(), list, 5, panel());
        sheet.show();
        QApplication::processEvents();
        CPageDDIBGeneral* general = sheet.generalPage();
        EXPECT_TRUE(general->openListButton()->isEnabled());
        // Puts the other list into the picker as a choice in the sheet would, and the sheet is
        // then cancelled with that choice pending.
        general->listPicker()->Init(doc.get(), 'G', ids.valveKey, 1609, 0);
        sheet.reject();
    }
    EXPECT_EQ(list.m_recField.SymLstID, ids.valve);
    EXPECT_EQ(lists->GetCounter(ids.valve), valve);
    EXPECT_EQ(lists->GetCounter(ids.valveKey), key);
}

// What a user finds on the demo's start page: the temperature set value's hide condition
// and the pressure reading's colour condition, listed on their pages.
TEST_F(FieldSheetView, TheDemoFieldsShowTheirConditions)
{
    // Declared before the sheets, so it outlives them: the fields found below are the page's own
    // objects.
    DrawPage page(editor.get());
    ASSERT_TRUE(page.Open(5, ids.startPage));
    auto fieldOf = [&](int shape, qint32 variable) -> CDrawDynField* {
        for (CDrawObj* object : page.objects()) {
            // The page holds other kinds of objects too; the cast gives null for those and they
            // are skipped. The first field with both the wanted shape and the wanted variable is
            // taken, and null is returned if there is none.
            auto* f = dynamic_cast<CDrawDynField*>(object);
            if (f && f->m_nShape == shape && f->m_recField.MibID == variable)
                return f;
        }
        return nullptr;
    };
    CDrawDynField* setValue = fieldOf(ShapeSetValue, ids.temperature);
    CDrawDynField* reading = fieldOf(ShapeActualValue, ids.pressure);
    ASSERT_TRUE(setValue && reading);
    {
        CSheetDDIB sheet(doc.get(), *setValue, 5, panel());
        ASSERT_TRUE(sheet.conditionPage());
        const QListWidget* list = sheet.conditionPage()->list();
        ASSERT_EQ(list->count(), 2);
        // The condition stands in row 1, not in row 0, which is why a single condition makes a
        // list of two rows.
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("PumpOn == 0"));
    }
    CSheetDDIB sheet(doc.get(), *reading, 5, panel());
    ASSERT_TRUE(sheet.colourPage());
    const QListWidget* list = sheet.colourPage()->list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Value > 100"));
    // The editor's colours start at 0, one less than the list row: colour 0 belongs to row 1.
    EXPECT_EQ(sheet.colourPage()->model().editor().colours.at(0).FgColor, 12);
}
