// The index page's records and counts.
#include "SheetFixture.h"

#include "CUpdateDatabase.h"

namespace {

class IndexPageTest : public SheetFixture {};

}  // namespace

TEST_F(IndexPageTest, UnchangedPageStoresNothingAndChangedOneCountsItsVariables)
{
    const qint32 owner = addAnalog(QStringLiteral("Indexed"));
    const qint32 pointer = addAnalog(QStringLiteral("Pointer"));
    const qint32 offset = addAnalog(QStringLiteral("Offset"));
    IndexPageModel page;
    page.Init(doc.get());
    ASSERT_EQ(page.Read(0), 0);
    const long rows = countRows("VMULTIPLEX");
    EXPECT_EQ(page.Store(owner), 0);
    EXPECT_EQ(countRows("VMULTIPLEX"), rows);
    EXPECT_EQ(page.recordId, 0);

    page.enabled = true;
    page.TakeIndexVariable(QStringLiteral("Pointer"), pointer);
    ASSERT_TRUE(page.TakeOffset(QStringLiteral("Offset"), offset));
    page.count = -32768;
    page.step = 32767;
    page.MarkChanged();
    ASSERT_EQ(page.Store(owner), 0);
    EXPECT_EQ(useCount(pointer), 1);
    EXPECT_EQ(useCount(offset), 1);

    IndexPageModel again;
    again.Init(doc.get());
    ASSERT_EQ(again.Read(owner), 0);
    EXPECT_TRUE(again.enabled);
    EXPECT_EQ(again.variableId, pointer);
    EXPECT_EQ(again.offsetType, 'A');
    EXPECT_EQ(again.count, -32768);
    EXPECT_EQ(again.step, 32767);
    // A constant offset gives the analog one back.
    ASSERT_TRUE(again.TakeOffset(QStringLiteral("70000"), 0));
    EXPECT_EQ(quint32(again.offsetId), 70000u);
    again.MarkChanged();
    ASSERT_EQ(again.Store(owner), 0);
    EXPECT_EQ(useCount(offset), 0);
    ASSERT_EQ(again.Delete(), 0);
    EXPECT_EQ(useCount(pointer), 0);
    EXPECT_EQ(countRows("VMULTIPLEX"), rows);
}

TEST_F(IndexPageTest, OffsetConstantsAreUnsigned32Bit)
{
    IndexPageModel page;
    page.Init(doc.get());
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {Case{"70000", true}, Case{"4294967295", true}, Case{"4294967296", false},
                          Case{"-1", false}, Case{"", true}}) {
        EXPECT_EQ(page.TakeOffset(QString::fromLatin1(c.text), 0), c.ok) << c.text;
    }
}

// The record names the operand as a list under the variable's id and stores "on" as a
// state other than a named collection's, so that the recount, the generator and the
// shared delete read what the page wrote.
TEST_F(IndexPageTest, TheStoredRecordIsReadAsTheListItNames)
{
    const qint32 pointer = addAnalog(QStringLiteral("Pointer"));
    const qint32 offset = addAnalog(QStringLiteral("Offset"));
    const QString name = QStringLiteral("Indexed");
    auto sheet = open(SheetCommand::New, 0, &name);
    IndexPageModel& index = sheet->index();
    index.enabled = true;
    index.TakeIndexVariable(QStringLiteral("Pointer"), pointer);
    ASSERT_TRUE(index.TakeOffset(QStringLiteral("Offset"), offset));
    index.MarkChanged();
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const qint32 id = sheet->ResultId();
    sheet.reset();

    svMULTIPLEX mux;
    ASSERT_EQ(doc->recordset(TabMultiplex)->Read(id, &mux), 0);
    EXPECT_EQ(mux.MuxTabID, id);
    EXPECT_NE(mux.State, 1) << "1 names a collection";
    svMibList operand;
    ASSERT_EQ(doc->recordset(TabMibList)->Read(id, &operand), 0);
    EXPECT_EQ(operand.ParentID, id);
    EXPECT_EQ(operand.MibID, offset);

    // The recount keeps both uses the page counted.
    ASSERT_EQ(CUpdateDatabase().Run(doc.get()), 0);
    EXPECT_EQ(useCount(pointer), 1);
    EXPECT_EQ(useCount(offset), 1);

    IndexPageModel again;
    again.Init(doc.get());
    ASSERT_EQ(again.Read(id), 0);
    EXPECT_TRUE(again.enabled);
    EXPECT_EQ(again.offsetId, offset);
    // Switched off, it stays a list of the variable.
    again.enabled = false;
    again.MarkChanged();
    ASSERT_EQ(again.Store(id), 0);
    ASSERT_EQ(doc->recordset(TabMultiplex)->Read(id, &mux), 0);
    EXPECT_EQ(mux.State, 0);
    EXPECT_EQ(mux.MuxTabID, id);
}

// A record stored the old way (the operand named by its own id, "on" as 1) still reads,
// and the next store writes it as the readers take it.
TEST_F(IndexPageTest, ARecordStoredTheOldWayReadsAndIsStoredAnew)
{
    const qint32 owner = addAnalog(QStringLiteral("Indexed"));
    const qint32 offset = addAnalog(QStringLiteral("Offset"), QStringLiteral("K100"), QStringLiteral("K0"), 1);
    svMibList operand;
    operand.ParentID = owner;
    operand.MibID = offset;
    operand.MibType = 'A';
    ASSERT_EQ(doc->recordset(TabMibList)->Write(0, &operand), 0);
    ASSERT_NE(operand.ID, owner);
    svMULTIPLEX mux;
    doc->recordset(TabMultiplex)->Read(0, &mux);
    mux.ParentID = owner;
    mux.State = 1;
    mux.MuxTabID = operand.ID;
    ASSERT_EQ(doc->recordset(TabMultiplex)->Write(owner, &mux), 0);

    IndexPageModel page;
    page.Init(doc.get());
    ASSERT_EQ(page.Read(owner), 0);
    EXPECT_TRUE(page.enabled);
    EXPECT_EQ(page.offsetType, 'A');
    EXPECT_EQ(page.offsetId, offset);
    page.count = 4;
    page.MarkChanged();
    ASSERT_EQ(page.Store(owner), 0);
    ASSERT_EQ(doc->recordset(TabMultiplex)->Read(owner, &mux), 0);
    EXPECT_EQ(mux.MuxTabID, owner);
    EXPECT_NE(mux.State, 1);
    EXPECT_EQ(useCount(offset), 1);
    int rows = 0;
    for (int rc = doc->recordset(TabMibList)->Read(owner, &operand); rc == 0; rc = doc->recordset(TabMibList)->Read(-1, &operand))
        ++rows;
    EXPECT_EQ(rows, 1);
}
