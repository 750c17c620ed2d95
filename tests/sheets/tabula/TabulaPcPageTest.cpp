// PLC___Tabula's PLC-variable page in the PC sheet on the demo project: the address typed as
// the profile's rules read it, the address fields it places, and the station's symbols.
#include "QStringPrint.h"
#include "CCBObjektName.h"
#include "CDaoUserRecordset.h"
#include "CListOfSymbols.h"
#include "CPlcDriverList.h"
#include "CPagePc.h"
#include "CSheetPC.h"
#include "ControlIds.h"
#include "DocumentFixture.h"
#include "InstallPropertySheets.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PcCallbacks.h"
#include "PlcDriverHooks.h"
#include "PlcDriverHost.h"
#include "SheetPages.h"
#include "TabulaFolder.h"
#include "TransferServices.h"
#include "ViewFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test gets the demo project with one driver, Line, and one station, S1, added to it. Tests
// add their connections with addPc(), drive the sheet, and check the stored row through pc().
class TabulaPcPageTest : public DocumentFixture {
protected:
    TabulaPcPageTest() : folder(protocolList({{"Tabula demo serial", 1101, "TABSER"}})) {}
    void SetUp() override
    {
        viewTestApp();
        installPropertySheets();
        installPlcConnectionPage();
        DocumentFixture::SetUp();
        // Has to point at the test's folder before ScanDrivers runs, as that is where the plug-in
        // and its profile lie.
        appContext().programFolder = folder.folder();
        // Remembered for TearDown, since the application context outlives the test.
        m_wasStarting = appContext().starting;
        appContext().starting = false;
        installPlcDriverHooks();
        // Tells the symbol list where a document keeps its files; a station's symbols are stored
        // in the project folder.
        CListOfSymbols::SetProjectFolderOf([](const CVisuDoc* d) { return d ? d->GetProjectFolder() : QString(); });
        doc = openDemo();
        ASSERT_TRUE(doc);
        appContext().activeDocument = doc.get();
        doc->plcDrivers().ScanDrivers(nullptr, nullptr);
        svDRIVER d;
        // Row 0 gives the record to start from; the fields that matter here are then overwritten.
        doc->recordset(TabDriver)->Read(0, &d);
        // The driver's number is drawn beforehand and used for the write, unlike the station's,
        // which is written as 0 and gets its number from the table.
        d.CommonID = driverId = doc->GetNewMasterID();
        d.Name = QStringLiteral("Line");
        d.ProtocolType = 1101;
        d.StationID = d.CommonID;
        // Has to agree with the station rows of this driver; the test with two stations raises it
        // along with the second row.
        d.StationCount = 1;
        ASSERT_EQ(doc->recordset(TabDriver)->Write(d.CommonID, &d), 0);
        svSTATION s;
        doc->recordset(TabStation)->Read(0, &s);
        s.ParentID = driverId;
        s.Name = QStringLiteral("S1");
        s.StationNo = 1;
        ASSERT_EQ(doc->recordset(TabStation)->Write(0, &s), 0);
        // Can be read only after Write, which puts the new number into the record.
        stationId = s.ID;  // the table numbers its rows
    }
    void TearDown() override
    {
        // A runner set by a test may refer to that test's local variables, so it is dropped before
        // anything else is taken down.
        SetModalRunner(nullptr);
        CListOfSymbols::SetProjectFolderOf(nullptr);
        // Cleared before the document is destroyed, so the context does not point to a deleted one
        // in between.
        appContext().activeDocument = nullptr;
        doc.reset();
        // These registries are global; fresh ones undo what SetUp installed.
        transferServices() = TransferServices();
        sheetPageFactories() = SheetPageFactories();
        setPlcDriverHost(nullptr);
        appContext().starting = m_wasStarting;
        DocumentFixture::TearDown();
    }
    // Stores a connection on the fixture's driver and station and returns its new number. A failed
    // write is reported but does not stop the test, so the number comes back in that case too.
    qint32 addPc(const QString& name, qint16 pcType, qint32 offset, qint32 bit = 0)
    {
        svPC pc;
        doc->recordset(TabPc)->Read(0, &pc);
        pc.CommonID = doc->GetNewMasterID();
        pc.Name = name;
        pc.DriverID = driverId;
        pc.StationID = stationId;
        pc.PcType = pcType;
        pc.Adr_Offs = offset;
        pc.Adr_Bit = bit;
        pc.DriverInfo = QStringLiteral("Line");
        EXPECT_EQ(doc->recordset(TabPc)->Write(pc.CommonID, &pc), 0);
        return pc.CommonID;
    }
    // Reads the row from the table on each call, so a test compares what was stored and not what a
    // sheet still holds.
    svPC pc(qint32 id)
    {
        svPC row;
        EXPECT_EQ(doc->recordset(TabPc)->Read(id, &row), 0);
        return row;
    }
    // Null if the sheet has no such control or if it is not a line edit.
    QLineEdit* field(QWidget& sheet, int id) { return qobject_cast<QLineEdit*>(GetDlgItem(&sheet, id)); }

    TabulaFolder folder;
    std::unique_ptr<CVisuDoc> doc;
    qint32 driverId = 0;
    qint32 stationId = 0;
    bool m_wasStarting = true;
};

TEST_F(TabulaPcPageTest, TypedAddressIsReadByTheRulesAndShownByThem)
{
    const qint32 id = addPc(QStringLiteral("Valve_open"), 1, 10, 3);
    // The sheet is given no connection number; it takes the one to show from the document's
    // current object, so this has to be set before the sheet is built.
    doc->setCurrentObjectId(id);
    doc->setCurrentCommand(32937);
    CSheetPC sheet(0, doc.get(), true);
    sheet.show();
    // Lets pending show and layout events run before the visibility checks.
    QApplication::processEvents();
    QLineEdit* address = field(sheet, 2050);
    ASSERT_NE(address, nullptr) << "the plug-in's page stands in the sheet";
    EXPECT_TRUE(address->isVisible());
    EXPECT_EQ(str(address->text()), "M10.3");
    // The program's name and driver controls stand in the plug-in page.
    EXPECT_TRUE(sheet.page()->nameCombo()->isVisible());
    EXPECT_EQ(str(sheet.page()->nameCombo()->currentText()), "Valve_open");
    EXPECT_EQ(str(sheet.page()->driverCombo()->currentText()), "Line");
    // Shows that the combo box was moved into the sheet and is not left behind in a window of its
    // own.
    EXPECT_EQ(sheet.page()->nameCombo()->window(), &sheet);
    EXPECT_FALSE(field(sheet, 1024)->isVisible()) << "the profile places no offset field for bits";

    // Applying splits the text into offset 20 and bit 5, and the stored PcInfo is then put
    // together again from the two numbers.
    address->setText(QStringLiteral("M20.5"));
    EXPECT_EQ(sheet.model().OnSheetApply(0), 1);
    EXPECT_EQ(pc(id).Adr_Offs, 20);
    EXPECT_EQ(pc(id).Adr_Bit, 5);
    EXPECT_EQ(str(pc(id).PcInfo), "M20.5");

    // The refusal has to come before anything is written: the offset in the table is still the 20
    // from the step before.
    address->setText(QStringLiteral("X7"));
    EXPECT_EQ(sheet.model().OnSheetApply(0), 0) << "the Read rules refuse it";
    EXPECT_EQ(pc(id).Adr_Offs, 20);
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().back().text.contains(QStringLiteral("Marker address expected")));
    // Closes the sheet without storing the refused address.
    sheet.reject();
}

// The user trial of the symbol list: a symbol named on the offset, applied, copied, deleted,
// and seen again when the connection is opened anew.
TEST_F(TabulaPcPageTest, StationSymbolsNameTheOffset)
{
    const qint32 id = addPc(QStringLiteral("Level"), 2, 100);
    doc->setCurrentObjectId(id);
    doc->setCurrentCommand(32937);
    {
        CSheetPC sheet(0, doc.get(), true);
        sheet.resize(760, 560);
        sheet.show();
        QApplication::processEvents();
        QLineEdit* offset = field(sheet, 1024);
        ASSERT_NE(offset, nullptr);
        EXPECT_TRUE(offset->isVisible());
        EXPECT_EQ(str(offset->text()), "100");
        auto* list = sheet.findChild<CListOfSymbols*>(QStringLiteral("offsetSymbols"));
        ASSERT_NE(list, nullptr);
        // The file carries the station's name, S1, and exists as soon as the page is open, before
        // a symbol has been entered.
        EXPECT_TRUE(QFileInfo::exists(doc->GetProjectFolder() + QStringLiteral("Symbol_S1.mdb")));
        list->setEditText(QStringLiteral("Tank_level"));
        // Qt emits textEdited for typing but not for a text set by the program, so the test sends
        // the signal itself to have the name count as the user's.
        emit list->lineEdit()->textEdited(QStringLiteral("Tank_level"));
        // The name was typed first and the offset after it, and applying stores the two together:
        // Tank_level now belongs to 250.
        offset->setText(QStringLiteral("250"));
        EXPECT_TRUE(sheet.page()->model().applyPending()) << "the user's edit reaches the program";
        EXPECT_EQ(sheet.model().OnSheetApply(0), 1);
        EXPECT_EQ(str(pc(id).Symbol_Offs), "Tank_level");
        EXPECT_EQ(pc(id).Adr_Offs, 250);
        EXPECT_EQ(str(pc(id).PcInfo), "D250");
        const QString shots = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
        QDir().mkpath(shots);
        sheet.grab().save(shots + QStringLiteral("/pc_sheet_tabula.png"));
        sheet.reject();
    }
    {
        // A second sheet, built after the first is gone, has to get the symbol from what was
        // stored.
        CSheetPC sheet(0, doc.get(), true);
        sheet.show();
        QApplication::processEvents();
        auto* list = sheet.findChild<CListOfSymbols*>(QStringLiteral("offsetSymbols"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(str(list->currentText()), "Tank_level");
        // The entry holds the offset as its value, so the name leads back to 250.
        EXPECT_EQ(list->value(0), 250u);
        sheet.reject();
    }
}

}  // namespace

namespace {

// A new connection on a driver with two stations: storing asks for a station, chooses the
// driver's first one and opens the list for the user to confirm it.
TEST_F(TabulaPcPageTest, WithoutStationTheFirstStationIsChosenAndTheListOpened)
{
    svSTATION s;
    doc->recordset(TabStation)->Read(0, &s);
    s.ParentID = driverId;
    s.Name = QStringLiteral("S2");
    s.StationNo = 2;
    ASSERT_EQ(doc->recordset(TabStation)->Write(0, &s), 0);
    svDRIVER d;
    ASSERT_EQ(doc->recordset(TabDriver)->Read(driverId, &d), 0);
    // Makes the driver agree with its two stations, S1 from SetUp and S2 from here.
    d.StationCount = 2;
    ASSERT_EQ(doc->recordset(TabDriver)->Write(driverId, &d), 0);
    const qint32 id = addPc(QStringLiteral("Level"), 2, 100);
    svPC row = pc(id);
    // addPc() enters the station, so it is taken out again to get a connection without one.
    row.StationID = 0;
    ASSERT_EQ(doc->recordset(TabPc)->Write(id, &row), 0);

    doc->setCurrentObjectId(id);
    doc->setCurrentCommand(32937);
    CSheetPC sheet(0, doc.get(), true);
    sheet.show();
    QApplication::processEvents();
    auto* station = qobject_cast<QComboBox*>(GetDlgItem(&sheet, 1206));
    ASSERT_NE(station, nullptr);
    // The first attempt fails although a station gets chosen in the course of it: the choice is
    // offered in the opened list and is not stored unasked.
    EXPECT_EQ(sheet.model().OnSheetApply(0), 0) << "the user confirms the station first";
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().front().text.contains(QStringLiteral("needs a station")));
    EXPECT_EQ(str(station->currentText()), "S1");
    EXPECT_TRUE(station->view()->isVisible()) << "the list is open";
    QStringList listed;
    for (int i = 0; i < station->count(); ++i)
        listed.append(station->itemText(i));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    // Stands for the user accepting the choice. The second attempt finds S1 selected and stores
    // its number.
    station->hidePopup();
    EXPECT_EQ(sheet.model().OnSheetApply(0), 1);
    EXPECT_EQ(pc(id).StationID, stationId);
    sheet.reject();
}

}  // namespace

namespace {

// As a user opens a connection from the list: the typed offset is stored by OK, though the
// offset's symbol list names no symbol.
TEST_F(TabulaPcPageTest, OkStoresWhatTheUserTyped)
{
    const qint32 id = addPc(QStringLiteral("Level"), 2, 100);
    doc->setCurrentObjectId(id);
    doc->setCurrentCommand(32937);
    // Takes the place of the dialog's own event loop: the function works the dialog as a user
    // would, and what it returns counts as the dialog's result. It has to be set before the dialog
    // is opened further down.
    SetModalRunner([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* offset = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, 1024));
        // Without the field nothing is typed and the dialog counts as cancelled, so the checks at
        // the end fail instead of the test crashing.
        if (!offset)
            return int(QDialog::Rejected);
        offset->setFocus();
        // Selects the old 100, so the typed digits replace it and are not added to it.
        offset->selectAll();
        // Real key events go through the same signals as a user's typing, which setText would
        // leave out in part.
        QTest::keyClicks(offset, QStringLiteral("120"));
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("OK")))
                button->click();
        return dialog.result();
    });
    propertyEntries().OnPropertyPC(doc.get(), 0, 1);
    EXPECT_EQ(pc(id).Adr_Offs, 120);
    EXPECT_EQ(str(pc(id).PcInfo), "D120");
}

}  // namespace

namespace {

// The host's own part of the plug-in page's store: a keyboard connection must be a bit of the
// station's keyboard array (21011 moves the choice there and fails), and a name that is no
// symbol name fails on the name field before anything is stored.
TEST_F(TabulaPcPageTest, HostPartMovesKeyboardConnectionsToTheArrayBitAndChecksTheName)
{
    PcPageModel model;
    model.Setup(doc.get(), nullptr, 8, 0, 0, 0, QString(), 11);
    CPagePc view(model);
    // Number 0 stands for a connection that does not exist yet; it is created for the fixture's
    // driver.
    ASSERT_EQ(model.LoadPc(0, driverId), 0);
    view.show();
    QApplication::processEvents();
    auto* ownPc = qobject_cast<QAbstractButton*>(GetDlgItem(model.pluginPage(), 2022));
    auto* arrayBit = qobject_cast<QAbstractButton*>(GetDlgItem(model.pluginPage(), 2023));
    ASSERT_TRUE(ownPc && arrayBit) << "the plug-in page offers the choice";
    ASSERT_TRUE(ownPc->isChecked());
    EXPECT_TRUE(ownPc->isEnabled() && arrayBit->isEnabled()) << "outside the connection's own sheet";

    // The answer has to be in place before the check, which asks its question while it runs.
    prompts.answer(Answer::Yes);  // make the station's keyboard array
    SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });  // its sheet opens after
    // The result is the number of the control at fault, 2022 for the own PC choice; 0 means that
    // the check passed.
    EXPECT_EQ(model.CheckHostExchange(), 2022);
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_EQ(prompts.prompts().front().text, loadText(21011));
    EXPECT_TRUE(arrayBit->isChecked()) << "the choice moved to the array bit";
    // Empties the list, so that a question asked by the second check would be seen.
    prompts.clear();
    EXPECT_EQ(model.CheckHostExchange(), 0) << "an array bit passes";
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // A connection of its own with a name that cannot be a symbol: the host part refuses it.
    ownPc->click();
    view.nameCombo()->setEditText(QStringLiteral("1 bad name"));
    // The middle argument gives the direction: 1 takes the name from the control and can fail, 0
    // shows it there.
    EXPECT_EQ(g_PcDoDataExchange(model.hostPage(), 1, CPagePc::IdName), 0);
    EXPECT_EQ(g_PcDoDataExchange(model.hostPage(), 0, CPagePc::IdName), 1) << "showing never fails";

    // In the connection's own sheet a bit connection stays what it is.
    doc->setCurrentObjectId(addPc(QStringLiteral("Bit_pc"), 8, 10, 2));
    doc->setCurrentCommand(32937);
    CSheetPC sheet(0, doc.get(), true);
    sheet.show();
    QApplication::processEvents();
    QWidget* choice = GetDlgItem(&sheet, 2022);
    ASSERT_NE(choice, nullptr);
    // Either is enough: the choice may be hidden, or visible but disabled.
    EXPECT_FALSE(choice->isVisible() && choice->isEnabled());
    PlcPageMessage ask(PLC_MSG_OWN_SHEET, 200, PLC_MSG_OWN_SHEET);
    // The event lies on the stack and is delivered at once, so the sheet's answer can be read from
    // it right afterwards.
    QCoreApplication::sendEvent(&sheet, &ask);
    EXPECT_EQ(ask.result, 1) << "the sheet tells a page that it is the connection's own";
    sheet.reject();
}

}  // namespace
