// The text list and semigraphic models on the demo project: list option, default and
// hidden entries, ranges, repeated stores, copies, deletes and a failed store.
#include "ListSheetFixture.h"

#include "CDaoUserRecordset.h"
#include "CUpdateDatabase.h"
#include "ListOption.h"
#include "QStringPrint.h"
#include "SheetProtocol.h"
#include "TmibSheetModel.h"
#include "UserMessages.h"

namespace {

using Kind = TmibSheetModel::Kind;

// Tests the model behind text lists and semigraphic objects, from editing entries to what the
// database holds afterwards. SaveRow and RemoveRow change only the shared rows in memory. StoreAll
// writes the list record, its entries and their texts, and withdraws earlier entries by negating
// their parent id instead of deleting them. The selected panel decides how entries are numbered
// and whether the first is a default, so tests that depend on this choose a device before opening
// a list.
class TextListModel : public ListSheetFixture {
protected:
    // The document's command and id are set before Init. A new list is read with id 0, as it has
    // no stored record yet.
    std::unique_ptr<TmibSheetModel> open(int which, qint32 id, Kind kind = Kind::TextList)
    {
        command(which, id);
        auto model = std::make_unique<TmibSheetModel>(rows, kind);
        EXPECT_EQ(model->Init(doc.get(), nullptr), 0);
        EXPECT_EQ(model->Read(which == SheetCommand::New ? 0 : id), 0);
        return model;
    }
    svTMIB readList(qint32 id)
    {
        svTMIB r;
        EXPECT_EQ(doc->recordset(TabTmib)->Read(id, &r), 0);
        return r;
    }
    // The models work on this member instead of rows of their own. It outlives every model a test
    // creates, and opening another list refills it.
    FieldListRows rows;
};

}  // namespace

TEST_F(TextListModel, OptionOneStoresTheMarkAndReopensWithoutIt)
{
    useModel("dev___visu.so", "QP-60");
    auto list = open(SheetCommand::New, 0);
    EXPECT_TRUE(list->listOptionShown());
    list->comment = QStringLiteral("Valve states");
    list->listOption = 1;
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Unknown"), 5, 5), 0);
    EXPECT_EQ(rows.GetRow(0)->State, FieldEntryState::Default) << "the first entry on a value panel is the default";
    // The default entry can't be removed from a list on a value panel.
    EXPECT_EQ(list->RemoveRow(0), -1);
    ASSERT_EQ(list->StoreAll(), 0);
    const qint32 id = list->resultId();
    ASSERT_GT(id, 0);
    const svTMIB stored = readList(id);
    // The option has no field of its own in the record: it is stored as a character with code 1 in
    // front of the comment. Read turns it back into listOption and strips it from the text.
    EXPECT_EQ(stored.Comment, QString(QChar(1)) + QStringLiteral("Valve states"));
    EXPECT_EQ(stored.IndexID, id);
    EXPECT_EQ(stored.DefID, id);
    EXPECT_EQ(stored.Number, 1);
    EXPECT_TRUE(IsTextFlagSet(doc.get(), id));
    EXPECT_FALSE(IsTextFlagSet(doc.get(), ids.modes));
    // An id with no list answers false, the same as a list without the mark.
    EXPECT_FALSE(IsTextFlagSet(doc.get(), 999999));

    auto again = open(SheetCommand::Properties, id);
    EXPECT_EQ(again->comment, QStringLiteral("Valve states"));
    EXPECT_EQ(again->listOption, 1);
    // Stored once more, the mark is not doubled.
    ASSERT_EQ(again->StoreAll(), 0);
    EXPECT_EQ(readList(id).Comment, QString(QChar(1)) + QStringLiteral("Valve states"));
}

TEST_F(TextListModel, ATextPanelKeepsItsNumberInAHiddenEntry)
{
    useModel("dev___text.so", "QP-21");
    auto list = open(SheetCommand::New, 0);
    EXPECT_TRUE(list->numberFieldShown());
    EXPECT_FALSE(list->listOptionShown());
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Off"), 0, 0), 0);
    // The range 7 to 9 is ignored here, and the entry gets position 1.
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("On"), 7, 9), 0);
    EXPECT_EQ(int(rows.GetRow(1)->First), 1) << "text panels number entries by position";
    list->numberField = 250;
    ASSERT_EQ(list->StoreAll(), 0);
    const qint32 id = list->resultId();
    // Two visible entries plus the hidden one that holds the number. It has 250 at both ends of
    // its range and -1 in place of a text id.
    EXPECT_EQ(rowsOf("VTMIBTAB", id), 3);
    svTMIBTAB hidden;
    ASSERT_EQ(doc->recordset(TabTmibTab)->Read_State(id, FieldEntryState::Default, &hidden), 0);
    EXPECT_EQ(hidden.First, 250);
    EXPECT_EQ(hidden.Last, 250);
    EXPECT_EQ(hidden.IndexID, -1);

    auto again = open(SheetCommand::Properties, id);
    EXPECT_EQ(again->numberField, 250);
    // On reading, the hidden entry goes into numberField and is left out of the rows, so the user
    // can't edit or remove it.
    EXPECT_EQ(rows.GetCount(), 2);
}

TEST_F(TextListModel, NewRangesContinueAndOverlapsAreRefused)
{
    useModel("dev___visu.so", "QP-60");
    auto list = open(SheetCommand::New, 0);
    int first = -1, last = -1;
    list->ProposeRange(&first, &last);
    EXPECT_EQ(std::pair(first, last), std::pair(0, 0));
    // The first entry becomes the default, so its 0 to 0 does not clash with the next entry, which
    // also starts at 0.
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Other"), 0, 0), 0);
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Low"), 0, 9), 0);
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Mid"), 10, 19), 0);
    list->ProposeRange(&first, &last);
    // The proposal starts after the highest range and keeps its width: 10 to 19 covers ten values,
    // so 20 to 29 follows.
    EXPECT_EQ(std::pair(first, last), std::pair(20, 29));
    EXPECT_EQ(list->SaveRow(-1, QStringLiteral("Bad"), 15, 25), -1);
    EXPECT_EQ(promptsWith(TmibSheetModel::TextRangeConflict), 1);
    // The last value may not reach 32768 here, although a graphic list accepts it. A refused entry
    // leaves the rows as they were.
    EXPECT_EQ(list->SaveRow(-1, QStringLiteral("Bad"), 30, 32768), -1);
    EXPECT_EQ(promptsWith(TmibSheetModel::TextRangeBounds), 1);
    EXPECT_EQ(rows.GetCount(), 3);
    // An entry moved to a free range is sorted again.
    int row = 1;
    // Given a pointer, SaveRow changes that entry and reports its new place. Low moves from 0 to 9
    // up to 40 to 49, behind Mid, so row 1 becomes row 2.
    ASSERT_EQ(list->SaveRow(&row, QStringLiteral("Low"), 40, 49), 0);
    EXPECT_EQ(row, 2);
}

TEST_F(TextListModel, StoringTwiceLeavesTheFirstRowsWithNegatedKeys)
{
    useModel("dev___visu.so", "QP-60");
    auto list = open(SheetCommand::New, 0);
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Other"), 0, 0), 0);
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Low"), 0, 9), 0);
    ASSERT_EQ(list->StoreAll(), 0);
    const qint32 id = list->resultId();
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("High"), 10, 19), 0);
    ASSERT_EQ(list->StoreAll(), 0);
    EXPECT_EQ(list->resultId(), id) << "the second store updates the same list";
    // The second store writes all three entries anew under the list's id, and the two from the
    // first store remain under the negated id.
    EXPECT_EQ(rowsOf("VTMIBTAB", id), 3);
    EXPECT_EQ(rowsOf("VTMIBTAB", -id), 2);
    EXPECT_EQ(readList(id).Number, 3);
}

// Each entry's text is counted once by its entry, whether its list is used or not: the
// recount right after the store of a list nothing shows changes no count.
TEST_F(TextListModel, TheEntryTextsOfAnUnusedListKeepTheirCountThroughARecount)
{
    auto list = open(SheetCommand::New, 0);
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Empty"), 0, 0), 0);
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Full"), 1, 1), 0);
    ASSERT_EQ(list->StoreAll(), 0);
    const qint32 id = list->resultId();
    ASSERT_EQ(readList(id).UseCount, 0);
    QList<qint32> texts;
    svTMIBTAB entry;
    CDaoUserRecordset* entries = doc->recordset(TabTmibTab);
    // The first Read finds the list's first entry, and each Read with -1 steps on until the result
    // is no longer 0.
    for (int rc = entries->Read(id, &entry); rc == 0; rc = entries->Read(-1, &entry))
        texts.append(entry.IndexID);
    ASSERT_EQ(texts.size(), 2);
    auto stored = [&](qint32 text) {
        CDaoUserRecordset* set = doc->GetRecordsetForType('t');
        // The recount changes the stored rows, so the recordset is queried again before each look.
        // Otherwise it could return a count from before.
        set->Requery();
        svTMIB_TEXT row;
        return set->Read(text, &row) == 0 ? int(row.UseCount) : -1;
    };
    // Checking the count before the recount as well shows that the store itself set it to 1, not
    // the recount.
    for (const qint32 text : texts)
        EXPECT_EQ(stored(text), 1);
    ASSERT_EQ(CUpdateDatabase().Run(doc.get()), 0);
    for (const qint32 text : texts)
        EXPECT_EQ(stored(text), 1) << "text " << text;
}

TEST_F(TextListModel, ACopyWritesNewEntriesAndTexts)
{
    auto list = open(SheetCommand::Properties, ids.modes);
    ASSERT_EQ(rows.GetCount(), 3);
    // The ids are copied before the store, because storing the copy replaces them in the shared
    // rows.
    const QVector<qint32> sourceTexts = rows.textIds();
    list->TurnIntoCopy();
    list->name = QStringLiteral("ModesCopy");
    ASSERT_EQ(list->StoreAll(), 0);
    const qint32 copy = list->resultId();
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, ids.modes);
    EXPECT_EQ(rowsOf("VTMIBTAB", copy), 3);
    EXPECT_EQ(rowsOf("VTMIBTAB", ids.modes), 3) << "the source keeps its entries";
    // No text is shared between the two lists, and each source text is still stored under its own
    // key. A change to the copy's texts thus can't reach the source.
    for (qint32 text : sourceTexts) {
        EXPECT_FALSE(rows.textIds().contains(text));
        EXPECT_EQ(rowsOf("VTMIB_TEXT", text), 1) << text;
    }
    // Separate rows read the source from the database, so the result doesn't depend on what the
    // model holds in memory.
    FieldListRows source;
    source.Init(doc.get());
    ASSERT_EQ(source.Fill(ids.modes), 0);
    EXPECT_EQ(source.GetText(1, 2), QStringLiteral("Automatik"));
}

TEST_F(TextListModel, EmptyUsedAndUnusedListsOnDelete)
{
    auto empty = open(SheetCommand::New, 0);
    EXPECT_FALSE(empty->CheckApply());
    EXPECT_EQ(promptsWith(TmibSheetModel::TextEmpty), 1);

    svTMIB modes = readList(ids.modes);
    // A list in use is refused with a message before any question is asked. Delete returns 0 when
    // nothing was deleted, both here and after Cancel, and 1 once the list is gone.
    modes.UseCount = 2;
    ASSERT_EQ(doc->recordset(TabTmib)->Write(ids.modes, &modes), 0);
    auto used = open(SheetCommand::Clear, ids.modes);
    EXPECT_EQ(used->Delete(ids.modes), 0);
    EXPECT_EQ(promptsWith(TmibSheetModel::TextInUse), 1);
    EXPECT_EQ(readList(ids.modes).CommonID, ids.modes);

    modes.UseCount = 0;
    ASSERT_EQ(doc->recordset(TabTmib)->Write(ids.modes, &modes), 0);
    prompts.answer(Answer::Cancel);
    EXPECT_EQ(used->Delete(ids.modes), 0);
    prompts.answer(Answer::Ok);
    EXPECT_EQ(used->Delete(ids.modes), 1);
    svTMIB gone;
    // Either the read fails or it lands on a record with another id. Both count as deleted.
    EXPECT_FALSE(doc->recordset(TabTmib)->Read(ids.modes, &gone) == 0 && gone.CommonID == ids.modes);
    ASSERT_EQ(rows.textIds().size(), 3);
    for (qint32 text : rows.textIds())
        EXPECT_EQ(rowsOf("VTMIB_TEXT", -text), 1) << "texts are withdrawn with a negated key";
    EXPECT_EQ(rowsOf("VTMIBTAB", ids.modes), 3) << "the entries themselves stay";
}

TEST_F(TextListModel, AFailedStoreKeepsTheStoredEntries)
{
    auto list = open(SheetCommand::Properties, ids.modes);
    ASSERT_EQ(list->SaveRow(-1, QStringLiteral("Cleaning"), 3, 3), 0);
    // From here on each insert into the entry table aborts. SaveRow has already succeeded, as it
    // touches only memory, so the failure falls in StoreAll.
    refuseInsert("VTMIBTAB");
    EXPECT_EQ(list->StoreAll(), -1);
    EXPECT_EQ(rowsOf("VTMIBTAB", ids.modes), 3) << "the old entries are not withdrawn";
    // The old entries must not be negated unless the new ones are stored, or a failed store would
    // leave the list empty.
    EXPECT_EQ(rowsOf("VTMIBTAB", -ids.modes), 0);
    FieldListRows stored;
    stored.Init(doc.get());
    ASSERT_EQ(stored.Fill(ids.modes), 0);
    EXPECT_EQ(stored.GetText(0, 1), QStringLiteral("Manual"));
}

TEST_F(TextListModel, SemigraphicCharactersTakeTheNextPositions)
{
    useModel("dev___visu.so", "QP-60");
    auto object = open(SheetCommand::Properties, ids.arrows, Kind::Semigraphic);
    ASSERT_EQ(rows.GetCount(), 3);
    EXPECT_EQ(rows.characterCode(0), '<');
    // The three existing characters hold positions 0 to 2, so the new ones take 3, 4 and 5, each
    // with equal first and last values.
    object->AddCharacters({65, 66, 67});
    ASSERT_EQ(rows.GetCount(), 6);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(rows.GetRow(i)->State, FieldEntryState::Character);
        EXPECT_EQ(int(rows.GetRow(i)->First), i);
        EXPECT_EQ(int(rows.GetRow(i)->Last), i);
    }
    EXPECT_EQ(object->RemoveRow(0), 0) << "a semigraphic object has no default entry";
    // Removing the first character moves the others down by one, so positions again start at 0
    // without a gap.
    EXPECT_EQ(int(rows.GetRow(0)->First), 0);
    ASSERT_EQ(object->StoreAll(), 0);
    EXPECT_EQ(readList(ids.arrows).Number, 5);
    FieldListRows stored;
    stored.Init(doc.get());
    ASSERT_EQ(stored.Fill(ids.arrows), 0);
    ASSERT_EQ(stored.GetCount(), 5);
    // 'A' was added at position 3 and 'C' at 5. After the removal they are stored at 2 and 4.
    EXPECT_EQ(stored.GetText(2, 1), QStringLiteral("A"));
    EXPECT_EQ(stored.GetText(4, 1), QStringLiteral("C"));
}
