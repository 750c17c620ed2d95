// The PLC connection sheet and the entry of PLC connections.
#include "PcFixture.h"

#include "CPagePc.h"
#include "CSheetAMIB.h"
#include "CSheetPC.h"
#include "CCBObjektName.h"
#include "CDlgRename.h"
#include "CListOfSymbols.h"
#include "ModalDialogs.h"
#include "LanguagePack.h"
#include "PcSheetModel.h"
#include "PropertyEntries.h"

#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

class PcSheetTest : public PcFixture {
protected:
    // Lives in the test and is shared by reference, since the entry destroys the sheet double
    // before the test can look at it.
    struct Built {
        int builds = 0;
        int deletes = 0;
        bool interactive = false;
    };
    // A sheet double: counts what the entry asks of it.
    class RunDouble final : public SheetRun {
    public:
        RunDouble(Built& b, bool interactive) : m_b(b) { b.interactive = interactive; }
        int DoModal() override { return 1; }
        // Differs from the results of DoModal and DeleteObject, so a test can tell which of the
        // three the entry passed on.
        qint32 ResultId() const override { return 77; }
        // The comma operator counts the call and then returns 1.
        int DeleteObject() override { return ++m_b.deletes, 1; }

    private:
        Built& m_b;
    };
    qint32 readAnalogPvid(qint32 id)
    {
        svAMIB row;
        EXPECT_EQ(doc->recordset(TabAmib)->Read(id, &row), 0);
        return row.PVID;
    }
    qint32 run(int command, qint32 id, Built& built, int interactive = 1)
    {
        // The entry takes command and object from the document, not from arguments, so both are
        // set before it runs.
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        // The factory is called only when the entry decides to show or delete something, which is
        // why the number of builds shows whether a sheet was wanted at all.
        return RunPcEntry(doc.get(), interactive, [&](bool asked) -> std::unique_ptr<SheetRun> {
            ++built.builds;
            return std::make_unique<RunDouble>(built, asked);
        });
    }
};

TEST_F(PcSheetTest, PcThatCannotBeOpenedAloneGivesWarningAndNothingElse)
{
    svPC row = pc(addPc(QStringLiteral("Hidden"), driverA));
    // The mask is the sign bit of the 16-bit field, so it is cast and stored as -32768.
    row.State = qint16(0x8000);
    writePc(row);
    Built built;
    EXPECT_EQ(run(32937, row.CommonID, built), 0);
    // The refusal comes before any sheet is built, so the warning is all the user sees.
    EXPECT_EQ(built.builds, 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(str(prompts.prompts()[0].text), str(loadText(173)));
}

TEST_F(PcSheetTest, EntryCommands)
{
    const qint32 id = addPc(QStringLiteral("Plain"), 0);
    Built built;
    EXPECT_EQ(run(32785, 0, built), 0);  // no object to edit
    EXPECT_EQ(run(32898, 0, built), 0);  // nothing shown for new
    EXPECT_EQ(built.builds, 0);
    // An accepted dialog gives the id from ResultId, 77, and not the 1 of DoModal.
    EXPECT_EQ(run(32937, id, built), 77);
    // This command deletes: the result is that of DeleteObject, and the non-interactive request is
    // handed on to the sheet.
    EXPECT_EQ(run(57632, id, built, 0), 1);
    EXPECT_FALSE(built.interactive);
    // Also called as non-interactive, yet the sheet is told to ask.
    EXPECT_EQ(run(57635, id, built, 0), 1);  // cut always asks
    EXPECT_TRUE(built.interactive);
    EXPECT_EQ(built.deletes, 2);
}

TEST_F(PcSheetTest, StationArrayPcOpensTheStationSheetOnItsPage)
{
    const qint32 stationId = addStation(driverA, QStringLiteral("S1"), 1);
    const qint32 array = addPc(QStringLiteral("Ack_S1"), driverA, stationId, 16, 1);
    svSTATION s = station(stationId);
    s.AckBitArrayPCID = array;
    writeStation(s);
    qint32 stationShown = 0;
    int pageShown = -1;
    qint32 driverGiven = 0;
    // The stub notes object and start page while it runs, because the entry puts both back in the
    // document afterwards.
    propertyEntries().OnPropertyStation = [&](CVisuDoc* d, int, int driver, int) {
        stationShown = d->currentObjectId();
        pageShown = d->startPageIndex();
        driverGiven = driver;
        return 5;
    };
    Built built;
    // The station sheet's own result, 5, is passed on, and no connection sheet is built.
    EXPECT_EQ(run(32785, array, built), 5);
    EXPECT_EQ(built.builds, 0);
    EXPECT_EQ(stationShown, stationId);
    EXPECT_EQ(driverGiven, driverA);
    EXPECT_EQ(pageShown, 2);  // the device and the plug-in offer every array kind
    // The caller's object and start page must be back in place, or the next command would act on
    // the station.
    EXPECT_EQ(doc->currentObjectId(), array);
    EXPECT_EQ(doc->startPageIndex(), 0);
    // GetStationPageIndex takes the station from the document's current object, so that is set
    // first. A connection of the same type that the station does not refer to gives page 0.
    doc->setCurrentObjectId(stationId);
    EXPECT_EQ(GetStationPageIndex(doc.get(), pc(array)), 2);
    EXPECT_EQ(GetStationPageIndex(doc.get(), pc(addPc(QStringLiteral("Other"), driverA, stationId, 16))), 0);
}

TEST_F(PcSheetTest, DeletingAUsedPcReportsItsUses)
{
    const qint32 id = addPc(QStringLiteral("Busy"), 0, 0, 2, 2);
    doc->setCurrentObjectId(id);
    doc->setCurrentCommand(57632);
    {
        PcSheetModel sheet(doc.get());
        // The argument says whether to ask the user. With true the refusal appears as a box.
        EXPECT_EQ(sheet.DeletePc(true), 0);
    }
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("use count of 2"))) << str(prompts.prompts()[0].text);
    {
        PcSheetModel sheet(doc.get());
        // With false no further box may appear; the same refusal goes to the output as a line that
        // begins with the connection's name.
        EXPECT_EQ(sheet.DeletePc(false), 0);
    }
    EXPECT_EQ(prompts.prompts().size(), 1);
    ASSERT_EQ(linesWith(QStringLiteral("Busy: ")), 1);
    for (const QString& line : output.lines) {
        if (line.startsWith(QStringLiteral("Busy: "))) {
            // An output entry has to be one line, so the message's line breaks must not reach it.
            EXPECT_FALSE(line.contains(u'\n'));
        }
    }
    EXPECT_EQ(pc(id).UseCount, 2);

    const qint32 unused = addPc(QStringLiteral("Idle"), 0);
    doc->setCurrentObjectId(unused);
    PcSheetModel sheet(doc.get());
    // Without uses the record is removed and the result is 1.
    EXPECT_EQ(sheet.DeletePc(true), 1);
    svPC gone;
    EXPECT_NE(doc->recordset(TabPc)->Read(unused, &gone), 0);
}

TEST_F(PcSheetTest, SheetEditsAndStoresAPc)
{
    const qint32 id = addPc(QStringLiteral("Edit_me"), 0);
    doc->setCurrentObjectId(id);
    doc->setCurrentCommand(32937);
    CSheetPC sheet(0, doc.get(), true);
    EXPECT_EQ(str(sheet.windowTitle()), str(loadText(54)));
    CPagePc* page = sheet.page();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->driverCombo()->count(), 3);  // none, DriverA, DriverB
    // Setting the text from code does not send textEdited in Qt, so the test sends it as typing
    // would.
    page->commentEdit()->setText(QStringLiteral("edited"));
    emit page->commentEdit()->textEdited(QStringLiteral("edited"));
    EXPECT_EQ(sheet.model().OnSheetApply(0), 1);
    EXPECT_EQ(str(pc(id).Comment), "edited");
    EXPECT_EQ(sheet.model().ResultId(), id);

    // Choosing a driver of the plug-in puts its page at the page's tab.
    page->driverCombo()->setCurrentIndex(1);
    // activated is likewise sent only for a user's choice, not by setCurrentIndex. Index 1 is
    // DriverA, after the entry for none.
    emit page->driverCombo()->activated(1);
    // The plug-in's page takes over the existing tab, so the number of tabs stays 1.
    EXPECT_NE(sheet.GetPage(0), page);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.model().OnSheetApply(0), 1);
    EXPECT_EQ(pc(id).DriverID, driverA);
    EXPECT_EQ(str(pc(id).DriverInfo), "DriverA");
}

// A variable's connection tab offers only the connections of its kind; the connection's own
// sheet, which picks among all of them, offers every one.
TEST_F(PcSheetTest, TheNameComboOffersTheConnectionsOfThePagesKind)
{
    // Must come before the variable sheet is built, because it provides the connection tab the
    // test looks for.
    installPlcConnectionPage();
    addPc(QStringLiteral("Analog_PC"), 0, 0, 2);
    addPc(QStringLiteral("Digital_PC"), 0, 0, 1);
    auto names = [](CCBObjektName* combo) {
        // The list is filled by GetList, so it is asked for again before the entries are read.
        combo->GetList();
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i)
            listed.append(combo->itemText(i));
        return listed;
    };
    doc->setCurrentObjectId(ids.temperature);
    doc->setCurrentCommand(32937);
    {
        CSheetAMIB sheet(doc.get(), nullptr);
        CPagePc* page = nullptr;
        int tab = 0;
        // The increment still runs after the page is found, so tab ends one too high: a page at
        // index 3 leaves 4, and tab - 1 is used below.
        for (; tab < sheet.GetPageCount() && !page; ++tab)
            page = qobject_cast<CPagePc*>(sheet.GetPage(tab));
        ASSERT_TRUE(page);
        sheet.show();
        ASSERT_TRUE(sheet.SetActivePage(tab - 1));
        // Lets Qt deliver the pending show events, so the page is in its displayed state when the
        // list is read.
        QApplication::processEvents();
        const QStringList listed = names(page->nameCombo());
        EXPECT_TRUE(listed.contains(QStringLiteral("Analog_PC"))) << str(listed.join(u','));
        EXPECT_TRUE(listed.contains(QStringLiteral("PC_Boiler")));
        EXPECT_FALSE(listed.contains(QStringLiteral("Digital_PC")));
        // Closes the sheet without storing.
        sheet.reject();
    }
    doc->setCurrentObjectId(ids.boilerPc);
    CSheetPC own(0, doc.get(), true);
    own.show();
    QApplication::processEvents();
    const QStringList all = names(own.page()->nameCombo());
    EXPECT_TRUE(all.contains(QStringLiteral("Analog_PC")));
    EXPECT_TRUE(all.contains(QStringLiteral("Digital_PC")));
    own.reject();
}

TEST_F(PcSheetTest, InstalledPageServesTheVariableSheetsAndTheEntry)
{
    installPlcConnectionPage();
    std::unique_ptr<PlcConnectionPage> page = makePlcConnectionPage();
    EXPECT_TRUE(dynamic_cast<PcPageModel*>(page.get()));
    EXPECT_TRUE(sheetPageFactories().makePlcConnectionPageView);
    EXPECT_TRUE(propertyEntries().OnPropertyPC);
}

// The demo's PLC connection in its own sheet and on the analog variable's tab, as pictures
// in the build folder's "screenshots" for a look by eye.
TEST_F(PcSheetTest, DemoConnectionInItsSheetAndOnTheVariablesTab)
{
    installPlcConnectionPage();
    const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
    // Saving a picture does not create its folder, so that is done first.
    QDir().mkpath(folder);
    doc->setCurrentObjectId(ids.boilerPc);
    doc->setCurrentCommand(32937);
    {
        CSheetPC sheet(0, doc.get(), true);
        // These values come from the demo project itself; a change to the demo has to be repeated
        // here.
        EXPECT_EQ(str(sheet.page()->nameCombo()->currentText()), "PC_Boiler");
        EXPECT_EQ(str(sheet.page()->commentEdit()->text()), "Boiler temperature sensor");
        sheet.resize(420, 260);
        sheet.show();
        QApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/pc_sheet.png")));
        sheet.reject();
    }
    doc->setCurrentObjectId(ids.temperature);
    CSheetAMIB sheet(doc.get(), nullptr);
    // Stays -1 when no tab has the connection title, which the ASSERT below catches before the
    // index is used.
    int tab = -1;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (sheet.GetPage(i)->windowTitle() == loadText(56950))
            tab = i;
    ASSERT_GE(tab, 0);
    auto* page = qobject_cast<CPagePc*>(sheet.GetPage(tab));
    ASSERT_TRUE(page);
    EXPECT_EQ(str(page->nameCombo()->currentText()), "PC_Boiler");
    sheet.resize(460, 460);
    sheet.show();
    // The tab must be the active one, or the picture would show another page.
    ASSERT_TRUE(sheet.SetActivePage(tab));
    QApplication::processEvents();
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/analog_sheet_plc.png")));
    // Stored unchanged: the variable keeps its connection and the connection its one use,
    // although the connection's driver has no protocol yet and is not in the driver list.
    EXPECT_EQ(sheet.model().OnSheetApply(1), 1);
    EXPECT_EQ(readAnalogPvid(ids.temperature), ids.boilerPc);
    EXPECT_EQ(pc(ids.boilerPc).UseCount, 1);
    sheet.reject();
}

}  // namespace

// A user on the plug-in page: types a symbol and its offset, applies, copies it, deletes the
// copy, applies, and sees the result when the connection is opened again.
TEST_F(PcSheetTest, SymbolListOnThePluginPage)
{
    // The symbol list learns its project folder through this process-wide function. It is cleared
    // at the end of the test, as is the modal runner.
    CListOfSymbols::SetProjectFolderOf([](const CVisuDoc* d) { return d ? d->GetProjectFolder() : QString(); });
    const qint32 station = addStation(driverA, QStringLiteral("S1"), 1);
    svPC row = pc(addPc(QStringLiteral("PC_Sym"), driverA, station));
    // A single blank means no symbol, so the list starts without a selection.
    row.Symbol_Offs = QStringLiteral(" ");
    writePc(row);
    const QString symbolFile = doc->GetProjectFolder() + QStringLiteral("Symbol_S1.mdb");
    QStringList renameAnswers;
    SetModalRunner([&](QDialog& dialog) {
        // The cast assumes that the rename dialog is the only modal dialog this test can bring up.
        auto& rename = static_cast<CDlgRename&>(dialog);
        // With no answer left the dialog counts as cancelled, so an unplanned one cannot block the
        // test.
        if (renameAnswers.isEmpty())
            return int(QDialog::Rejected);
        rename.m_strName = renameAnswers.takeFirst();
        return int(QDialog::Accepted);
    });
    doc->setCurrentObjectId(row.CommonID);
    doc->setCurrentCommand(32937);
    {
        CSheetPC sheet(0, doc.get(), true);
        auto* list = sheet.findChild<CListOfSymbols*>(QStringLiteral("offsetSymbols"));
        ASSERT_TRUE(list);
        // Building the sheet has already created the symbol file of the connection's station.
        EXPECT_TRUE(QFileInfo::exists(symbolFile));
        // While the file has no symbols the list takes typed text; after one is stored the second
        // sheet below is out of this mode.
        EXPECT_TRUE(list->entryMode());
        list->setEditText(QStringLiteral("Motor"));
        emit list->lineEdit()->textEdited(QStringLiteral("Motor"));
        auto* offset = sheet.findChild<QLineEdit*>(QStringLiteral("offset"));
        ASSERT_TRUE(offset);
        offset->setText(QStringLiteral("12"));
        EXPECT_EQ(sheet.model().OnSheetApply(0), 1);
        EXPECT_EQ(str(pc(row.CommonID).Symbol_Offs), "Motor");
        EXPECT_EQ(pc(row.CommonID).Adr_Offs, 12);

        // This is the name the rename dialog will return when the copy asks for one.
        renameAnswers = {QStringLiteral("Motor_00001")};
        list->OnEditCopy();
        EXPECT_EQ(str(list->currentText()), "Motor_00001");
        // The copy starts with the offset of its source. Giving it 14 afterwards must change the
        // copy and not "Motor".
        EXPECT_EQ(str(offset->text()), "12");
        offset->setText(QStringLiteral("14"));
        EXPECT_EQ(sheet.model().OnSheetApply(0), 1);
        // The copy is the current entry, so this is the one deleted.
        list->OnEditClear();
        list->setCurrentIndex(list->findExact(QStringLiteral("Motor")));
        list->OnSelchange();
        // 12 and not 14 shows that the edit of the copy left the original's stored value alone.
        EXPECT_EQ(str(offset->text()), "12");
        EXPECT_EQ(sheet.model().OnSheetApply(0), 1);

        const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
        QDir().mkpath(folder);
        list->OnDropdown();
        sheet.resize(420, 360);
        sheet.show();
        QApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/pc_sheet_symbols.png")));
        sheet.reject();
    }
    {
        // A second sheet is built so that the values checked come from the database and not from
        // the widgets of the first.
        CSheetPC sheet(0, doc.get(), true);
        auto* list = sheet.findChild<CListOfSymbols*>(QStringLiteral("offsetSymbols"));
        ASSERT_TRUE(list);
        EXPECT_EQ(str(list->currentText()), "Motor");
        EXPECT_FALSE(list->entryMode());
        list->OnDropdown();
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            listed.append(list->itemText(i));
        // A single entry shows that the deletion of the copy was stored as well.
        EXPECT_EQ(listed, QStringList{QStringLiteral("Motor")});
        EXPECT_EQ(list->value(0), 12u);
        sheet.reject();
    }
    // The runner refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    SetModalRunner(nullptr);
    CListOfSymbols::SetProjectFolderOf(nullptr);
}
