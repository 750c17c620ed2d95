// The error and status message sheet without windows: new messages, the exchange checks,
// stores (twice, with references, with a connection, failing half-way), the load
// requests of the name combo, delete and lookup.
#include "CDlgPageChoice.h"
#include "CCBObjektName.h"
#include "CUpdateDatabase.h"
#include "MessageFixture.h"
#include "MessageTexts.h"
#include "ModalDialogs.h"
#include "PageChoiceAnswer.h"
#include "StoermeldSheetModel.h"
#include "TestApplication.h"

#include <optional>

using namespace msgtest;

namespace {

class StoermeldSheetTest : public MessageFixture {
protected:
    // The sheet takes no type, command or id as arguments but finds them in the document, so all
    // three are set before it is built and loaded. Type 2 opens error messages and type 3 status
    // messages.
    std::unique_ptr<StoermeldSheetModel> open(int type, int command, qint32 id)
    {
        doc->setCurrentObjectType(qint16(type));
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        auto sheet = std::make_unique<StoermeldSheetModel>(doc.get());
        EXPECT_EQ(sheet->Load(), 0);
        return sheet;
    }
    long textRows(const char* table, qint32 id)
    {
        // SQL cannot bind a table name, so it is joined into the text. The temporary QByteArray
        // lives until the call has returned, which keeps the pointer from constData valid long
        // enough.
        return rowsWhere((QByteArray("SELECT COUNT(*) FROM ") + table + " WHERE ParentID = ?").constData(), id);
    }
};

TEST_F(StoermeldSheetTest, NewMessageOnGraphicPanelStartsWithWindowAndOffersItsEvents)
{
    auto sheet = open(3, SheetCommand::New, 0);
    EXPECT_FALSE(sheet->isError());
    EXPECT_TRUE(sheet->boxes[msgflags::Window]);
    // The mask is static in OwnKeyFunctions, so the events passed by the sheet can be read without
    // reaching its function page.
    EXPECT_EQ(OwnKeyFunctions::mask, StoermeldSheetModel::StatusEvents);
    // The demo panel's feature word has no acknowledgement bit: the box is disabled.
    EXPECT_FALSE(sheet->controlStates().enabled[msgflags::Quit]);
    EXPECT_TRUE(sheet->controlStates().numberShown);
}

TEST_F(StoermeldSheetTest, ExchangeRefusesRangesAndQuitWithoutWindow)
{
    auto sheet = open(2, SheetCommand::Properties, ids.overheat);
    struct Case {
        int prio, number;
        bool quit, window;
        unsigned message;
        int focus;
    };
    // The pairs lie around the limits: priority 15 passes while 16 and -1 fail, and number 9999
    // passes while 10000 fails. The accepted case stands last because the checks after the loop
    // read the record it has filled.
    const Case cases[] = {
        {16, 1, false, true, 1, StoermeldSheetModel::IdPrio},
        {-1, 1, false, true, 1, StoermeldSheetModel::IdPrio},
        {1, 10000, false, true, 1, StoermeldSheetModel::IdNumber},
        // Refused although both boxes are disabled on this panel.
        {1, 1, true, false, MessageText::QuitWithoutWindow, 1714},
        {15, 9999, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        sheet->prio = c.prio;
        sheet->number = c.number;
        sheet->boxes[msgflags::Quit] = c.quit;
        sheet->boxes[msgflags::Window] = c.window;
        int focus = 0;
        EXPECT_EQ(sheet->Exchange(&focus), c.message) << c.prio << " " << c.number;
        EXPECT_EQ(focus, c.focus) << c.prio << " " << c.number;
    }
    EXPECT_EQ(quint16(sheet->record.ErrorNumber), 9999);
    // Quit is 0x1000 and Window 0x0100. The mask leaves out the flags that this test does not set.
    EXPECT_EQ(quint16(sheet->record.ErrorGroup) & 0x1100, 0x1100);
}

TEST_F(StoermeldSheetTest, ApplyThenOkStoresTwiceUnderTheFirstId)
{
    auto sheet = open(2, SheetCommand::New, 0);
    sheet->name = QStringLiteral("Flood");
    sheet->texts().setText(0, QStringLiteral("Cellar flooded"));
    // Exchange checks the edited fields and moves them into the record, so it has to come before
    // each store that is meant to save new input.
    ASSERT_EQ(sheet->Exchange(nullptr), 0u);
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    const qint32 id = sheet->ResultId();
    ASSERT_GT(id, 0);
    // The first store turns the new message into an existing one. Without the change of command
    // the second store could create another row instead of updating this one.
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
    sheet->comment = QStringLiteral("second store");
    ASSERT_EQ(sheet->Exchange(nullptr), 0u);
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(sheet->ResultId(), id);
    // The bound 0 limits the count to positive ids, so marker rows with negated ids are left out.
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VERRORMSG WHERE Name = 'Flood' AND CommonID > ?", 0), 1);
    const svERRORMSG stored = message(id);
    EXPECT_EQ(stored.Comment, QStringLiteral("second store"));
    EXPECT_EQ(stored.TextID, id);
    EXPECT_EQ(stored.DDIBID, 0) << "no references";
    // OwnKeyFunctions answers with the id it was stored under, so the message's function key
    // equals its own id.
    EXPECT_EQ(stored.FktID, id);
    EXPECT_EQ(OwnKeyFunctions::stores, 2);
    EXPECT_EQ(textRows("VERRORMSG_TEXT", id), 1);
}

TEST_F(StoermeldSheetTest, ReferencesSetDdibAndCountTheObject)
{
    const int before = useCount(ids.pressure);
    const qint32 oldText = message(ids.lowPressure).TextID;
    // A precondition of the move checked further down: if the demo kept the text under the
    // message's own id, that check would prove nothing.
    ASSERT_NE(oldText, ids.lowPressure);
    {
        // Cancel takes a placed reference back.
        auto cancelled = open(2, SheetCommand::Properties, ids.lowPressure);
        int caret = 0;
        ASSERT_TRUE(cancelled->texts().PlaceReference(-1, 'A', ids.pressure, QStringLiteral("Pressure"), 0, 0, &caret));
        EXPECT_EQ(useCount(ids.pressure), before + 1);
        cancelled->Cancel();
        EXPECT_EQ(useCount(ids.pressure), before);
    }
    // A second sheet, since the first was cancelled. Its reference counts from the same starting
    // value again.
    auto sheet = open(2, SheetCommand::Properties, ids.lowPressure);
    int caret = 0;
    const QString text = sheet->texts().text(0);
    // Both positions are the text's length, so the reference lands at the end and the old wording
    // still starts the stored text.
    ASSERT_TRUE(sheet->texts().PlaceReference(-1, 'A', ids.pressure, QStringLiteral("Pressure"), int(text.size()),
                                              int(text.size()), &caret));
    ASSERT_EQ(sheet->Exchange(nullptr), 0u);
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    const svERRORMSG stored = message(ids.lowPressure);
    // With at least one reference DDIBID holds the message's own id; a message without references
    // stores 0, as the test before this one shows.
    EXPECT_EQ(stored.DDIBID, ids.lowPressure);
    EXPECT_EQ(stored.TextID, ids.lowPressure);
    EXPECT_EQ(useCount(ids.pressure), before + 1);
    // The demo keeps this message's text under another key: it moved to the message's id.
    EXPECT_EQ(textRows("VERRORMSG_TEXT", oldText), 0);
    svERRORMSG_TEXT moved;
    ASSERT_EQ(doc->recordset(TabErrorMsgText)->Read(ids.lowPressure, &moved), 0);
    EXPECT_TRUE(moved.Text_00.startsWith(QStringLiteral("Line pressure too low")));
    // Stored again, the one reference stays counted once.
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(useCount(ids.pressure), before + 1);
    // The second store leaves one reference row, so rows are not added again to those of the first
    // store.
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VMIBLIST WHERE ParentID = ?", ids.lowPressure), 1);
}

TEST_F(StoermeldSheetTest, ChosenConnectionIsStoredAndCounted)
{
    const qint32 station = addStation(QStringLiteral("Line1"));
    const qint32 pc = addPc(station);
    // A message with a PLC address of its own, not a bit of the message bit array.
    const qint32 own = addMessage(TabErrorMsg, QStringLiteral("OwnAddress"), -1);
    auto sheet = open(2, SheetCommand::Properties, own);
    // The cast relies on the fixture's factory, which makes a PcPageModel for the connection page.
    auto& page = static_cast<PcPageModel&>(sheet->plc());
    page.OnSelendok(pc, QString());
    ASSERT_EQ(sheet->Exchange(nullptr), 0u);
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(message(own).PVID, pc);
    // The connection was written with 0 uses, so 1 is the use added by this store.
    EXPECT_EQ(pcUses(pc), 1);
    // Storing again moves nothing.
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(pcUses(pc), 1);
}

TEST_F(StoermeldSheetTest, FailedStoreKeepsNothingAndTheSheetCanApplyAgain)
{
    const int before = useCount(ids.pressure);
    // Counts over the whole table rather than for one parent, because a new message that fails to
    // store has no id to search for.
    const long references = rowsWhere("SELECT COUNT(*) FROM VMIBLIST WHERE ParentID > ?", 0);
    const long texts = rowsWhere("SELECT COUNT(*) FROM VERRORMSG_TEXT WHERE ParentID > ?", 0);
    const long functionsBefore = OwnKeyFunctions::stores;
    auto sheet = open(2, SheetCommand::New, 0);
    sheet->name = QStringLiteral("Broken");
    int caret = 0;
    ASSERT_TRUE(sheet->texts().PlaceReference(-1, 'A', ids.pressure, QStringLiteral("Pressure"), 0, 0, &caret));
    // The edit counts a placed reference at once (Cancel takes it back).
    EXPECT_EQ(useCount(ids.pressure), before + 1);
    ASSERT_EQ(sheet->Exchange(nullptr), 0u);
    // Blocks the message table alone, and only after the edit is complete. Texts, references and
    // functions can still be written, so the store fails part of the way through.
    refuseWrites("VERRORMSG");
    EXPECT_EQ(sheet->OnSheetApply(0), 0);
    EXPECT_EQ(sheet->currentId(), 0) << "still a new message";
    // The open edit still holds its reference, so its use stays counted: neither given back by the
    // failure nor counted a second time.
    EXPECT_EQ(useCount(ids.pressure), before + 1);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VMIBLIST WHERE ParentID > ?", 0), references);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VERRORMSG_TEXT WHERE ParentID > ?", 0), texts);
    // Shows that the store got as far as the functions. The unchanged row counts above therefore
    // come from taking work back, not from stopping before it began.
    EXPECT_GT(OwnKeyFunctions::stores, functionsBefore);
    dao::Error error;
    // Both triggers have to go, under the names that refuseWrites built, before the same sheet can
    // store.
    ASSERT_TRUE(doc->GetDatabase()->execute("DROP TRIGGER refuse_INSERT_VERRORMSG", &error));
    ASSERT_TRUE(doc->GetDatabase()->execute("DROP TRIGGER refuse_UPDATE_VERRORMSG", &error));
    EXPECT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(useCount(ids.pressure), before + 1);
}

TEST_F(StoermeldSheetTest, CopyFromTheNameComboTakesTheSourceAsTemplate)
{
    auto sheet = open(2, SheetCommand::Properties, ids.boilerAlarm);
    // The sheet keeps the loaded content but drops the id and switches to New, so the store below
    // writes another message and leaves the source as it is.
    sheet->StartCopy(QStringLiteral("BoilerAlarm_1"));
    EXPECT_EQ(sheet->currentId(), 0);
    EXPECT_EQ(doc->currentCommand(), SheetCommand::New);
    EXPECT_EQ(sheet->texts().referenceCount(), 1);
    // Taken after StartCopy, so the additional use found below arises between here and the end of
    // the store.
    const int before = useCount(ids.temperature);
    ASSERT_EQ(sheet->Exchange(nullptr), 0u);
    sheet->plc().SetBitArrayInfo(9, QString());
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    const qint32 copy = sheet->ResultId();
    EXPECT_NE(copy, ids.boilerAlarm);
    EXPECT_EQ(message(copy).Name, QStringLiteral("BoilerAlarm_1"));
    // The copy's reference key is its own id, not that of the source, so the two messages do not
    // share reference rows.
    EXPECT_EQ(message(copy).DDIBID, copy);
    EXPECT_EQ(useCount(ids.temperature), before + 1);
    EXPECT_EQ(message(ids.boilerAlarm).TextID, ids.boilerAlarm) << "the source is untouched";
}

TEST_F(StoermeldSheetTest, DeleteRemovesWhatTheMessageOwnsAndReleasesWhatItUses)
{
    const qint32 station = addStation(QStringLiteral("Line1"));
    // Starts with one use because the link is written straight into the message row below, past
    // the sheet that would have counted it.
    const qint32 pc = addPc(station, 1);
    svERRORMSG alarm = message(ids.boilerAlarm);
    alarm.PVID = pc;
    // The function row below has the message as its parent, so FktID has to hold the same id for
    // the two to belong together.
    alarm.FktID = alarm.CommonID;
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Write(alarm.CommonID, &alarm), 0);
    svFUNCT call;
    call.ParentID = alarm.CommonID;
    call.Index = 1;
    call.FktID = 1;
    ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &call), 0);
    // Read after the preparations, so the difference below is due to the delete alone.
    const int temperatureUses = useCount(ids.temperature);

    // Cancel on the question changes nothing.
    auto sheet = open(2, SheetCommand::Clear, ids.boilerAlarm);
    prompts.answer(Answer::Cancel);
    // 0 means that nothing was deleted. The same sheet can be asked again, and with the other
    // answer it returns 1.
    EXPECT_EQ(sheet->DeleteObject(), 0);
    EXPECT_TRUE(lastPromptIs(MessageText::ConfirmDelete));
    EXPECT_EQ(message(ids.boilerAlarm).Name, QStringLiteral("BoilerAlarm"));

    prompts.answer(Answer::Ok);
    EXPECT_EQ(sheet->DeleteObject(), 1);
    svERRORMSG gone;
    // Read gives 1 for a row that is not there and 0 for one it has found.
    EXPECT_EQ(doc->recordset(TabErrorMsg)->Read(ids.boilerAlarm, &gone), 1);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VFUNCT WHERE ParentID = ?", ids.boilerAlarm), 0);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VERRORMSG_TEXT WHERE ParentID = ?", ids.boilerAlarm), 0);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VMIBLIST WHERE ParentID = ?", ids.boilerAlarm), 0);
    EXPECT_EQ(useCount(ids.temperature), temperatureUses - 1);
    EXPECT_EQ(pcUses(pc), 0) << "released";
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VPC WHERE CommonID = ?", pc), 1) << "not deleted";
}

TEST_F(StoermeldSheetTest, LookupStoresOnlyAnotherHelpPage)
{
    auto sheet = open(2, SheetCommand::List, ids.overheat);
    int asked = 0;
    // The chooser receives the message's current help page and hands it straight back, counting
    // its call on the way. An unchanged page makes Lookup return 0 without storing.
    EXPECT_EQ(sheet->Lookup([&](qint32 help) { return ++asked, help; }), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
    // Another page is stored and the message's id returned. The name is checked as well, since
    // writing the help page must leave the other fields alone.
    EXPECT_EQ(sheet->Lookup([&](qint32) { return ids.startPage; }), ids.overheat);
    EXPECT_EQ(message(ids.overheat).HelpID, ids.startPage);
    EXPECT_EQ(message(ids.overheat).Name, QStringLiteral("Overheat"));
    // With no current message Lookup returns 0, even though this chooser would offer a page.
    doc->setCurrentObjectId(0);
    StoermeldSheetModel none(doc.get());
    EXPECT_EQ(none.Lookup([&](qint32) { return ids.startPage; }), 0);
}

// One use of a help page is one [HelpID] naming it: two messages choosing it count 2, and
// the recount that follows finds nothing to correct.
TEST_F(StoermeldSheetTest, AHelpPageChosenTwiceCountsTwoUsesAndTheRecountAgrees)
{
    testApplication();  // the page choice is a dialog
    // Brings the counts into order first. Only then does a result of 0 from the later run mean
    // that the pages chosen here were counted correctly.
    ASSERT_GE(CUpdateDatabase().Run(doc.get()), 0);
    svFTAST help;
    help.CommonID = doc->GetNewMasterID();
    help.Name = QStringLiteral("Boiler help");
    help.State = 32;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Add(&help), 0);
    // The page was added through the record set, so the name list is refreshed before the dialog
    // has to find the page by its name.
    doc->nameList(TabFtast)->OnUpdate();
    // Held in an optional so that the answer can be ended with reset and another one put in place
    // later in the same test.
    std::optional<PageChoiceAnswer> answer(std::in_place, QStringLiteral("Boiler help"));
    for (const qint32 message : {ids.overheat, ids.lowPressure}) {
        auto sheet = open(2, SheetCommand::Properties, message);
        EXPECT_EQ(sheet->Lookup([this](qint32 page) { return qint32(ChoosePageAndCount(page, doc.get())); }), message);
        // The loop variable hides the fixture's function of the same name, hence this->.
        EXPECT_EQ(this->message(message).HelpID, help.CommonID);
    }
    answer.reset();
    CDAOStructSet* pages = doc->GetStructSetForType('P');
    EXPECT_EQ(pages->GetCounter(help.CommonID), 2);

    ASSERT_EQ(CUpdateDatabase().Run(doc.get()), 0);
    EXPECT_EQ(pages->GetCounter(help.CommonID), 2) << "the recount keeps the count";

    // A message row that cannot be written gives the chosen page its use back.
    dao::Error error;
    // Refuses updates only, which is enough because the message already exists. As a TEMP trigger
    // it belongs to this database connection and does not become part of the project's schema.
    ASSERT_TRUE(doc->GetDatabase()->execute(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON VERRORMSG BEGIN SELECT RAISE(ABORT, 'refused'); END", &error));
    svFTAST other = help;
    other.CommonID = doc->GetNewMasterID();
    other.Name = QStringLiteral("Other help");
    ASSERT_EQ(doc->GetRecordsetForType('P')->Add(&other), 0);
    doc->nameList(TabFtast)->OnUpdate();
    // The starting count of the second page. The failed Lookup has to bring it back to this value
    // after the choice has counted a use.
    const int otherUses = pages->GetCounter(other.CommonID);
    answer.emplace(QStringLiteral("Other help"));
    auto sheet = open(2, SheetCommand::Properties, ids.overheat);
    EXPECT_EQ(sheet->Lookup([this](qint32 page) { return qint32(ChoosePageAndCount(page, doc.get())); }), -1);
    answer.reset();
    EXPECT_EQ(message(ids.overheat).HelpID, help.CommonID);
    // The first page keeps both uses, because the message still names it after the refused write.
    EXPECT_EQ(pages->GetCounter(help.CommonID), 2);
    EXPECT_EQ(pages->GetCounter(other.CommonID), otherUses);
}

}  // namespace
