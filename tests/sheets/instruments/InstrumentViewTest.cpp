// The instrument sheets as a user works them, offscreen: entries reached through the
// document's registry, controls filled and applied. With VISTREL_SCREENSHOTS set, each
// sheet is saved there as a picture.
#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CPageBMIBBase.h"
#include "CPageBMIBScale.h"
#include "CPageCharTable.h"
#include "CSheetBMIB.h"
#include "CSheetCurve.h"
#include "CSheetWindow.h"
#include "ColorTable.h"
#include "InstallPropertySheets.h"
#include "InstrumentFixture.h"
#include "ModalDialogs.h"
#include "ModalRunner.h"
#include "PropertyEntries.h"
#include "QStringPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Does nothing unless the variable names a folder; the folder is created when needed and the
// picture is stored as name.png.
void saveShot(QWidget& widget, const char* name)
{
    const QString folder = qEnvironmentVariable("VISTREL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Works the real dialogs without a user. A test installs a runner that gets the dialog in place of
// the modal loop, fills its controls, accepts or rejects it and returns its result; EditObject or
// the property entry then opens the sheet, and the test checks the stored rows.
class InstrumentViewTest : public InstrumentFixture {
protected:
    void SetUp() override
    {
        InstrumentFixture::SetUp();
        // The program's colours, so that the previews show as at run time.
        InitPalette256();
        installPropertySheets();
    }
    // Two different functions whose names differ in the case of one letter: the first runs the
    // sheets, the second the character table. Both are cleared because the runners capture locals
    // of the test that has ended.
    void TearDown() override
    {
        SetModalRunner({});
        setModalRunner({});
        InstrumentFixture::TearDown();
    }
    svSCAL scaleOf(qint32 owner)
    {
        svSCAL row;
        EXPECT_EQ(doc->recordset(TabScal)->Read(owner, &row), 0);
        return row;
    }
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand.
    static void choose(QComboBox* box, int entry)
    {
        box->setCurrentIndex(entry);
        emit box->activated(entry);
    }
};

TEST_F(InstrumentViewTest, BarGraphTakesAVariableUpperLimit)
{
    const int uses = useCount(ids.temperature);
    // Set inside the runner: without it the test could not tell a sheet that never opened from one
    // that was worked.
    bool shown = false;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CSheetBMIB&>(dialog);
        sheet.show();
        EXPECT_TRUE(sheet.SetActivePage(1));
        CPageBMIBScale* page = sheet.scalePage();
        // The demo panel is a graphic one: the lower limit stays a constant.
        EXPECT_FALSE(page->lowerSource()->isEnabled());
        // Entry 1 makes the limit a variable, which swaps the constant's edit for the variable's
        // picker.
        choose(page->upperSource(), 1);
        EXPECT_TRUE(page->upperVariable()->isVisibleTo(page));
        EXPECT_FALSE(page->upperConstant()->isVisibleTo(page));
        EXPECT_EQ(page->lowerConstant()->text(), QStringLiteral("0"));
        EXPECT_FALSE(page->lowerConstant()->isEnabled());
        // The variable is given by name, as a user types it; the stored scale below has to hold
        // its id instead.
        page->upperVariable()->setEditText(QStringLiteral("Temperature"));
        page->horizontalRadio()->click();
        EXPECT_EQ(page->positionBox()->count(), 2);
        saveShot(sheet, "bar_graph_scale");
        shown = true;
        sheet.accept();
        return int(sheet.result());
    });
    // The pointer variant is switched off before the bar graph's sheet is opened through the
    // registry.
    doc->setPointerVariant(0);
    EXPECT_EQ(doc->EditObject(int('B'), ids.level, nullptr, SheetCommand::Properties), ids.level);
    ASSERT_TRUE(shown);
    const svSCAL scale = scaleOf(ids.level);
    // ScalOpl holds the upper limit and ScalUpl the lower one. A variable is written as A and its
    // id, so id 12 would give A12; a constant is written as K and its value.
    EXPECT_EQ(scale.ScalOpl, QStringLiteral("A%1").arg(ids.temperature));
    EXPECT_EQ(scale.ScalUpl, QStringLiteral("K0"));
    EXPECT_EQ(useCount(ids.temperature), uses + 1);
    svBMIB bar;
    ASSERT_EQ(doc->recordset(TabBmib)->Read(ids.level, &bar), 0);
    EXPECT_EQ(bar.Direction & 1, 0);
    // The mask 0x43 picks bits 0, 1 and 6; of these just bit 6 may be set, and the other bits of
    // Axis are left out of the check.
    EXPECT_EQ(bar.Axis & 0x43, 0x40);
}

// Two dialogs nest here: clicking the symbol button in the sheet's runner opens the character
// table, whose own runner answers with character set 1 and code 65 before the click returns.
TEST_F(InstrumentViewTest, PointerTakesItsSymbolFromTheCharacterTable)
{
    setModalRunner([](QDialog& dialog) {
        auto& table = dynamic_cast<CPageCharTable&>(dialog);
        table.m_nCharSet = 1;
        table.m_nCharCode = 65;
        table.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CSheetBMIB&>(dialog);
        sheet.show();
        CPageBMIBBase* page = sheet.basePage();
        EXPECT_TRUE(page->symbolButton()->isVisibleTo(page));
        page->symbolButton()->click();
        EXPECT_EQ(page->fontEdit()->text(), QStringLiteral("1"));
        EXPECT_EQ(page->codeEdit()->text(), QStringLiteral("65"));
        saveShot(sheet, "pointer_base");
        EXPECT_TRUE(sheet.SetActivePage(1));
        saveShot(sheet, "pointer_scale");
        sheet.accept();
        return int(sheet.result());
    });
    EXPECT_EQ(doc->EditObject(int('p'), ids.gauge, nullptr, SheetCommand::Properties), ids.gauge);
    svPMIB pointer;
    ASSERT_EQ(doc->recordset(TabPmib)->Read(ids.gauge, &pointer), 0);
    // Character set and code are stored one after the other, each as a constant with a closing
    // semicolon: 1 and 65 give K1;K65;.
    EXPECT_EQ(pointer.FktParameter, QStringLiteral("K1;K65;"));
}

// The preview limits the typed 300 to 255, while applying refuses it. After the reject EditObject
// answers 0 and the row keeps its old symbol.
TEST_F(InstrumentViewTest, TypedSymbolOutOfRangeKeepsTheSheetOpen)
{
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CSheetBMIB&>(dialog);
        sheet.show();
        CPageBMIBBase* page = sheet.basePage();
        page->codeEdit()->setText(QStringLiteral("300"));
        // setText does not emit textEdited, which Qt reserves for typing, so the page is told by
        // hand.
        emit page->codeEdit()->textEdited(QStringLiteral("300"));
        EXPECT_EQ(sheet.model().base().previewSymbol().code, 255);
        EXPECT_FALSE(sheet.ApplyNow());
        sheet.reject();
        return int(sheet.result());
    });
    EXPECT_EQ(doc->EditObject(int('p'), ids.gauge, nullptr, SheetCommand::Properties), 0);
    svPMIB pointer;
    ASSERT_EQ(doc->recordset(TabPmib)->Read(ids.gauge, &pointer), 0);
    EXPECT_EQ(pointer.FktParameter, QStringLiteral("K0;K60;"));
}

TEST_F(InstrumentViewTest, NewCurveOfTwoVariables)
{
    useFixtureDevice(VisuModel);
    // Taken from the sheet's model while the dialog exists, to be compared with the id that
    // EditObject returns.
    qint32 stored = 0;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CSheetCurve&>(dialog);
        sheet.show();
        CPageCurve* page = sheet.page();
        EXPECT_TRUE(page->triggerOption()->isVisibleTo(page));
        // The comment is as wide as the rows below it, not one narrow column.
        EXPECT_GE(page->commentEdit()->width(), page->secondPicker()->width() + page->secondButton()->width());
        page->nameCombo()->setEditText(QStringLiteral("Pressures"));
        page->firstPicker()->setEditText(QStringLiteral("Temperature"));
        // The second picker can be filled once the curve is switched to two variables.
        page->twoVariablesRadio()->click();
        EXPECT_TRUE(page->secondPicker()->isEnabled());
        page->secondPicker()->setEditText(QStringLiteral("Pressure"));
        page->bufferEdit()->setText(QStringLiteral("500"));
        page->triggerOption()->click();
        saveShot(sheet, "curve");
        sheet.accept();
        stored = sheet.model().ResultId();
        return int(sheet.result());
    });
    // The counts are read before EditObject, because the runner above is merely installed at this
    // point and runs inside that call.
    const int temperature = useCount(ids.temperature), pressure = useCount(ids.pressure);
    const qint32 id = doc->EditObject(int('C'), 0, nullptr, SheetCommand::New);
    ASSERT_GT(id, 0);
    EXPECT_EQ(id, stored);
    svCURVE curve;
    ASSERT_EQ(doc->recordset(TabCurve)->Read(id, &curve), 0);
    EXPECT_EQ(curve.Name, QStringLiteral("Pressures"));
    EXPECT_EQ(curve.MibID1, ids.temperature);
    EXPECT_EQ(curve.MibID2, ids.pressure);
    EXPECT_EQ(curve.BufferSize, 500);
    // 3 combines the second variable's bit 1 with bit 2 of the triggered recording option clicked
    // above.
    EXPECT_EQ(curve.TriggerMode, 3);
    EXPECT_EQ(useCount(ids.temperature), temperature + 1);
    EXPECT_EQ(useCount(ids.pressure), pressure + 1);
}

// The demo project's own device stays current here. Without the choice between one and two
// variables on the page, the second picker has to be open from the start.
TEST_F(InstrumentViewTest, CurveWithoutTriggeredRecordingHidesItsOptions)
{
    bool failedApplyKeptOpen = false;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CSheetCurve&>(dialog);
        sheet.show();
        CPageCurve* page = sheet.page();
        EXPECT_FALSE(page->triggerOption()->isVisibleTo(page));
        EXPECT_FALSE(page->twoVariablesRadio()->isVisibleTo(page));
        EXPECT_TRUE(page->secondPicker()->isEnabled());
        page->bufferEdit()->setText(QStringLiteral("300"));
        emit page->bufferEdit()->textEdited(QStringLiteral("300"));
        refuseWrites("VCURVE");
        sheet.accept();
        // A failed store must not close the dialog: it is still visible and has no result yet.
        failedApplyKeptOpen = sheet.isVisible() && sheet.result() == 0;
        // Writes work again before the reject, so the 200 found at the end shows that cancelling
        // stores nothing, not that the table refused it.
        allowWrites("VCURVE");
        sheet.reject();
        return int(sheet.result());
    });
    EXPECT_EQ(doc->EditObject(int('C'), ids.curve, nullptr, SheetCommand::Properties), 0);
    EXPECT_TRUE(failedApplyKeptOpen);
    svCURVE curve;
    ASSERT_EQ(doc->recordset(TabCurve)->Read(ids.curve, &curve), 0);
    EXPECT_EQ(curve.BufferSize, 200);
}

TEST_F(InstrumentViewTest, WindowFourResetByTheDefaultButton)
{
    // The window's defaults come from the device's window table, so the VISU panel has to be
    // current, and the page itself is switched on through the program settings.
    useFixtureDevice(VisuModel);
    allowWindowPage(true);
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CSheetWindow&>(dialog);
        sheet.show();
        CPageWindow* page = sheet.page();
        EXPECT_TRUE(page->edit(WindowPageModel::IdX)->isVisibleTo(page));
        EXPECT_FALSE(page->edit(WindowPageModel::IdHeight)->isVisibleTo(page));
        // The stored position differs from the panel's 200, so that the default button has
        // something to change.
        EXPECT_EQ(page->edit(WindowPageModel::IdY)->text(), QStringLiteral("208"));
        page->defaultButton()->click();
        saveShot(sheet, "window");
        sheet.accept();
        return int(sheet.result());
    });
    // The entry is called directly here, not through EditObject, so command and object id have to
    // be set in the document first.
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.window);
    EXPECT_EQ(propertyEntries().OnPropertyWindow(doc.get()), ids.window);
    svWINDOW row;
    ASSERT_EQ(doc->recordset(TabWindow)->Read(ids.window, &row), 0);
    // The fixture panel's window 4: (0, 200) - (319, 239); the alternative top 232 is
    // moved up so that the window stays on the display.
    EXPECT_EQ(row.Left, 0);
    EXPECT_EQ(row.Top, 200);
    EXPECT_EQ(row.Right, 319);
    EXPECT_EQ(row.Bottom, 239);
    EXPECT_EQ(row.AltTop, 200);
    // The default button resets the position but leaves the window's name.
    EXPECT_EQ(row.Name, QStringLiteral("MessageLine"));
}

}  // namespace
