// The system message page and sheet without windows: the number lock of the panel's own
// messages, the exchange's ranges and used numbers, store with its colour and text rows,
// delete (page and sheet) and lookup.
#include "MessageFixture.h"
#include "MessageTexts.h"
#include "SystemMsgSheetModel.h"

using namespace msgtest;

namespace {

// Drives the system message page model and its sheet model on the fixture's document, without a
// window. addSystem plants a message with its text, open points the document at an object and
// loads a sheet for it, and systemRow reads the stored record back from the database. The tests
// that store fill the page's fields, call Exchange to check them and only then OnSheetApply.
// Deletes are checked by the row they leave under the negated id and by the text and call rows
// that must be gone.
class SystemMessageTest : public MessageFixture {
protected:
    // One new master id becomes CommonID, TextID and the ParentID of the text row, so record and
    // text are found under the same key. The number is cut to 16 bits, so callers must stay within
    // 32767. The checks are EXPECT and not ASSERT, because a gtest ASSERT cannot stand in a
    // function that returns a value.
    qint32 addSystem(int number, const QString& name)
    {
        svSYSTEMMSG m;
        doc->recordset(TabSystemMsg)->Read(0, &m);
        m.CommonID = m.TextID = doc->GetNewMasterID();
        m.Name = name;
        m.ErrorNumber = qint16(number);
        svHEADLINE_TEXT text;
        text.ParentID = m.CommonID;
        text.Text_00 = name + QStringLiteral(" text");
        EXPECT_EQ(doc->recordset(TabSystemMsgText)->Write(m.CommonID, &text), 0);
        EXPECT_EQ(doc->recordset(TabSystemMsg)->Write(m.CommonID, &m), 0);
        return m.CommonID;
    }
    std::unique_ptr<SystemMsgSheetModel> open(int command, qint32 id)
    {
        // The sheet is given nothing but the document, so type, command and id must be set there
        // before Load runs.
        doc->setCurrentObjectType(4);
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        auto sheet = std::make_unique<SystemMsgSheetModel>(doc.get());
        EXPECT_EQ(sheet->Load(), 0);
        return sheet;
    }
    svSYSTEMMSG systemRow(qint32 key)
    {
        svSYSTEMMSG m;
        dao::Error error;
        // Reads through a recordset of its own, so the result does not depend on where the
        // document's recordset stands. Find returns 0 when the row exists; otherwise the test is
        // marked failed and an unfilled record comes back.
        CDaoUserRecordset set(VSYSTEMMSG_Def, doc->GetDatabase());
        EXPECT_EQ(set.Find(dao::Filter::equals(u"[CommonID]", key), &m), 0);
        return m;
    }
};

TEST_F(SystemMessageTest, PanelMessagesBelow300KeepNumberAndPriority)
{
    struct Case {
        int number;
        bool editable;
    };
    // The pairs 299/300 pin the edge: 299 is still locked, 300 is the first number that can be
    // edited.
    for (const Case c : {Case{120, false}, Case{299, false}, Case{300, true}, Case{450, true}}) {
        auto sheet = open(SheetCommand::Properties, addSystem(c.number, QStringLiteral("Sys%1").arg(c.number)));
        EXPECT_EQ(sheet->page().NumberEditable(), c.editable) << c.number;
    }
    // With id 0 no stored message stands behind the page, so the number is open, while colour 15
    // and a name are already filled in.
    auto fresh = open(SheetCommand::New, 0);
    EXPECT_TRUE(fresh->page().NumberEditable());
    EXPECT_TRUE(fresh->page().DeviceAllowsNumber());
    EXPECT_EQ(fresh->page().color.FgColor, 15);
    EXPECT_FALSE(fresh->page().record.Name.isEmpty());
}

TEST_F(SystemMessageTest, ExchangeRefusesRangesAndUsedNumbers)
{
    // Occupies 120, which the fourth case below then tries to take.
    addSystem(120, QStringLiteral("Battery"));
    auto sheet = open(SheetCommand::Properties, ids.recipeDone);
    struct Case {
        int prio, number;
        unsigned message;
        int focus;
    };
    // Each edge is tried from both sides: priority 16 is refused and 15 passes, numbers 0 and 501
    // are refused and 500 passes. Both range errors give message 1, so only the focus tells which
    // field was wrong.
    const Case cases[] = {
        {16, 301, 1, SystemMessagePageModel::IdPrio},
        {1, 0, 1, SystemMessagePageModel::IdNumber},
        {1, 501, 1, SystemMessagePageModel::IdNumber},
        {1, 120, MessageText::NumberUsed, SystemMessagePageModel::IdNumber},
        {1, 300, 0, 0},  // its own number
        {15, 500, 0, 0},
    };
    for (const Case& c : cases) {
        sheet->page().prio = c.prio;
        sheet->page().number = c.number;
        // Reset for each case, so that the focus of a refused case cannot be taken for that of the
        // next one.
        int focus = 0;
        EXPECT_EQ(sheet->page().Exchange(&focus), c.message) << c.number;
        EXPECT_EQ(focus, c.focus) << c.number;
    }
    // A deleted message's number is free.
    const qint32 gone = addSystem(200, QStringLiteral("Gone"));
    auto other = open(SheetCommand::Clear, gone);
    // The answer has to be waiting before DeleteObject asks for it.
    prompts.answer(Answer::Ok);
    ASSERT_EQ(other->DeleteObject(), 1);
    // The priority is still 15 from the last case and in range, so only the number 200 decides
    // here. Exchange also accepts a null focus pointer.
    sheet->page().number = 200;
    EXPECT_EQ(sheet->page().Exchange(nullptr), 0u);
}

TEST_F(SystemMessageTest, StoreWritesColourTextAndRecordUnderTheNewId)
{
    auto sheet = open(SheetCommand::New, 0);
    SystemMessagePageModel& page = sheet->page();
    page.name = QStringLiteral("Custom");
    page.number = 400;
    page.prio = 4;
    page.currentText = QStringLiteral("Custom event");
    page.color.FgColor = 2;
    ASSERT_EQ(page.Exchange(nullptr), 0u);
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    const qint32 id = sheet->ResultId();
    ASSERT_GT(id, 0);
    // The first store turns the document's command from New into Properties.
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
    const svSYSTEMMSG stored = systemRow(id);
    EXPECT_EQ(stored.TextID, id);
    EXPECT_EQ(stored.ErrorNumber, 400);
    EXPECT_EQ(stored.FktID, id);
    // An equal colour entry is reused: the demo's recipe message has the same colour.
    EXPECT_EQ(stored.ColorID, systemRow(ids.recipeDone).ColorID);
    svSYSTEMMSG_TEXT text;
    ASSERT_EQ(doc->recordset(TabSystemMsgText)->Read(id, &text), 0);
    EXPECT_EQ(text.text(0), QStringLiteral("Custom event"));
    EXPECT_EQ(text.UseCount, 1);
    // Applying again stores under the same id.
    page.comment = QStringLiteral("again");
    ASSERT_EQ(page.Exchange(nullptr), 0u);
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(sheet->ResultId(), id);
    // A count of one proves that the second apply replaced the row; a second insert would leave
    // two rows with number 400.
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VSYSTEMMSG WHERE ErrorNumber = ?", 400), 1);
}

TEST_F(SystemMessageTest, FailedStoreKeepsNothing)
{
    auto sheet = open(SheetCommand::New, 0);
    sheet->page().name = QStringLiteral("Broken");
    sheet->page().number = 401;
    ASSERT_EQ(sheet->page().Exchange(nullptr), 0u);
    // The baseline is taken before the apply and counts positive parents only, so deletion markers
    // do not enter into it.
    const long texts = rowsWhere("SELECT COUNT(*) FROM VSYSTEMMSG_TEXT WHERE ParentID > ?", 0);
    // Only the record's table refuses writes, the text table still accepts them. An unchanged
    // count therefore means that no text row was left behind without its record.
    refuseWrites("VSYSTEMMSG");
    EXPECT_EQ(sheet->OnSheetApply(0), 0);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VSYSTEMMSG_TEXT WHERE ParentID > ?", 0), texts);
    // The id stays 0, so the sheet still stands for a message that was never stored.
    EXPECT_EQ(sheet->currentId(), 0);
}

TEST_F(SystemMessageTest, PageDeleteKeepsANegatedMarkerWithoutText)
{
    const qint32 id = addSystem(310, QStringLiteral("Marker"));
    SystemMessagePageModel page;
    page.Setup(doc.get());
    ASSERT_EQ(page.Delete(id), 0);
    // The deleted row stays under its id with the sign turned. Its number is 0 instead of 310, so
    // it no longer occupies that number.
    const svSYSTEMMSG marker = systemRow(-id);
    EXPECT_EQ(marker.ErrorNumber, 0);
    EXPECT_EQ(marker.Name, QStringLiteral("Marker"));
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VSYSTEMMSG_TEXT WHERE ParentID = ?", id), 0);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VSYSTEMMSG_TEXT WHERE ParentID = ?", -id), 0);
}

TEST_F(SystemMessageTest, SheetDeleteGoesThroughTheObjectDelete)
{
    // Gives the message a call of its own: FktID points to its own id and a VFUNCT row names it as
    // parent. Without that row the last check would pass on an empty table.
    svSYSTEMMSG row = systemRow(ids.recipeDone);
    row.FktID = row.CommonID;
    ASSERT_EQ(doc->recordset(TabSystemMsg)->Write(row.CommonID, &row), 0);
    svFUNCT call;
    call.ParentID = row.CommonID;
    call.Index = 1;
    call.FktID = 1;
    ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &call), 0);
    auto sheet = open(SheetCommand::Clear, ids.recipeDone);
    // Cancel must return 0 and leave the message in place, or the second DeleteObject would have
    // nothing to delete.
    prompts.answer(Answer::Cancel);
    EXPECT_EQ(sheet->DeleteObject(), 0);
    prompts.answer(Answer::Ok);
    EXPECT_EQ(sheet->DeleteObject(), 1);
    const svSYSTEMMSG marker = systemRow(-ids.recipeDone);
    EXPECT_EQ(marker.ErrorNumber, 0);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VSYSTEMMSG_TEXT WHERE ParentID = ?", ids.recipeDone), 0);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM VFUNCT WHERE ParentID = ?", ids.recipeDone), 0);
}

TEST_F(SystemMessageTest, CopyKeepsTextsAndAsksForANewNumber)
{
    auto sheet = open(SheetCommand::Properties, ids.recipeDone);
    // The copy starts with id 0 but still carries the source's number 300. That number counted as
    // its own while the source was open; now it belongs to another message, so Exchange refuses it
    // until 302 is set.
    sheet->StartCopy(QStringLiteral("RecipeDone_1"));
    SystemMessagePageModel& page = sheet->page();
    EXPECT_EQ(sheet->currentId(), 0);
    EXPECT_TRUE(page.NumberEditable());
    EXPECT_EQ(page.Exchange(nullptr), MessageText::NumberUsed) << "the source's number is taken";
    page.number = 302;
    ASSERT_EQ(page.Exchange(nullptr), 0u);
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    const qint32 copy = sheet->ResultId();
    EXPECT_NE(copy, ids.recipeDone);
    svSYSTEMMSG_TEXT text;
    ASSERT_EQ(doc->recordset(TabSystemMsgText)->Read(copy, &text), 0);
    // Text 1 was never touched here, so it can only have come over from the source.
    EXPECT_EQ(text.text(1), QStringLiteral("Rezeptübertragung beendet"));
}

TEST_F(SystemMessageTest, LookupTakesTheChosenPage)
{
    auto sheet = open(SheetCommand::List, ids.recipeDone);
    // The callback plays the page chooser. Lookup returns the id of the message and not of the
    // chosen page, which goes into the message's HelpID.
    EXPECT_EQ(sheet->Lookup([&](qint32) { return ids.startPage; }), ids.recipeDone);
    EXPECT_EQ(systemRow(ids.recipeDone).HelpID, ids.startPage);
}

}  // namespace
