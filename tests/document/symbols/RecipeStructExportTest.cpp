// Command 33006 on a copy of the demo project: the data-field object list and the recipe
// structure file, compared as text.
#include "DocumentFixture.h"

#include "CRecipeStructExport.h"
#include "Database.h"
#include "MibListRows.h"
#include "Statement.h"

#include <QDir>
#include <QFile>

namespace {

// Each test starts from an emptied recipe list and DDIB table, adds rows through the small writers
// below, runs the export and compares the .rec file or the MIB list with values worked out by
// hand.
class RecipeStructExportTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
        // Leftover demo rows would add items to the structure line and shift the list offsets, so
        // both tables start empty.
        for (const char* sql : {"DELETE FROM VRMIBLIST", "DELETE FROM VDDIB"})
            ASSERT_TRUE(doc->GetDatabase()->execute(sql, nullptr));
        // Both values are longer than what the file takes: head() expects the year cut to "92" and
        // the 29 characters of the comment cut to the first 20, "A comment of more th".
        doc->projectInfo().Date = QStringLiteral("18.05.1992");
        doc->projectInfo().Comment = QStringLiteral("A comment of more than twenty");
    }
    void TearDown() override
    {
        // The document goes before the base fixture is torn down, because it was opened from that
        // fixture's project copy.
        doc.reset();
        DocumentFixture::TearDown();
    }
    QString recPath() const { return doc->GetProjectFolder() + doc->GetProjectName() + QStringLiteral(".rec"); }
    QString recText()
    {
        QFile file(recPath());
        // A missing file gives a text that no expected content equals, so the comparison fails
        // with a readable reason.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<no file>");
    }
    // Writes an analog object and returns its id. The name is built from the id, so objects made
    // by repeated calls don't share a name.
    qint32 analog(quint8 type, quint8 decimals, qint32 multiplex = 0)
    {
        svAMIB a;
        a.CommonID = doc->GetNewMasterID();
        a.Name = QStringLiteral("A%1").arg(a.CommonID);
        a.Type = type;
        a.DecimalSet = decimals;
        a.MultiplexID = multiplex;
        EXPECT_EQ(doc->recordset(TabAmib)->Write(a.CommonID, &a), 0);
        return a.CommonID;
    }
    // A mibId of 0 makes a row that refers to no object, and the text and digital rows below use
    // that. Every row goes under the same parent 5, so the rows of a test form one recipe.
    void recipeRow(quint8 type, qint32 mibId, qint16 length, qint32 state = 0)
    {
        svRMIBLIST row;
        row.ParentID = 5;
        row.MibID = mibId;
        row.MibType = type;
        row.Length = length;
        row.State = state;
        row.Name = QStringLiteral("R%1").arg(mibId);
        EXPECT_EQ(doc->recordset(TabRmibList)->Write(0, &row), 0);
    }
    // An input field showing the object, on a data page.
    void inputField(qint32 mibId, quint8 mibType, qint32 multiplex = 0)
    {
        svFIELD field;
        // The new id links the two rows: the DDIB row stores it as FieldID, and the export has to
        // follow it from the page entry to the field and its object.
        field.ParentID = doc->GetNewMasterID();
        field.MibID = mibId;
        field.MibType = mibType;
        field.Type = 'S';
        EXPECT_EQ(doc->recordset(TabField)->Write(0, &field), 0);
        svDDIB ddib;
        ddib.ParentID = 77;
        ddib.FieldID = field.ParentID;
        ddib.MultiplexID = multiplex;
        EXPECT_EQ(doc->recordset(TabDdib)->Write(0, &ddib), 0);
    }
    QString head() const
    {
        // The name is cut to 8 characters, so the expected header holds for a demo project with a
        // longer name too.
        return QStringLiteral("[RCPT_STRUCT]\nNAME=\t\t\t\"%1\"\nDATE=\t\t\t\"18.05.92\"\nCOM=\t\t\t\"A comment of more th\"\n")
            .arg(doc->GetProjectName().left(8));
    }

    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(RecipeStructExportTest, AnalogItemWithDecimalsAndFixedLines)
{
    // Type 11 gives the letter F. Length 5 with 2 decimals becomes "5F.2", and the sample counts
    // its positions 0 to 4 with the point standing in place of the 2: "01.34".
    recipeRow('A', analog(11, 2), 5);
    CRecipeStructExport(doc.get()).Run();
    EXPECT_EQ(recText(), head() + QStringLiteral("STRUCTUR=\t\t\"5F.2\"\n\n[RCPT_0000]\nDATA=\t\t\t\"01.34\"\n"));
    // A date that already has a two-digit year comes back unchanged.
    EXPECT_EQ(CRecipeStructExport::ShortDate(QStringLiteral("18.05.92")), QStringLiteral("18.05.92"));
}

TEST_F(RecipeStructExportTest, LongTextsBreakAfterThirtyTwoCharacters)
{
    // Each text item adds "AAAAAAAAAA," to the sample, 11 characters with its comma. Three of them
    // make 33, so the break comes after the third comma and the fourth item opens the next line.
    for (int i = 0; i < 4; ++i)
        recipeRow('S', 0, 10);
    // The digital row is written as "2T" in the structure although its length is 3, while its
    // sample "012" does use the 3 characters.
    recipeRow('D', 0, 3);
    CRecipeStructExport(doc.get()).Run();
    EXPECT_EQ(recText(), head()
                             + QStringLiteral("STRUCTUR=\t\t\"10A,10A,10A,10A,2T\"\n\n[RCPT_0000]\n"
                                              "DATA=\t\t\t\"AAAAAAAAAA,AAAAAAAAAA,AAAAAAAAAA,\"\n"
                                              "\t\t\t\"AAAAAAAAAA,012\"\n"));
    // A comma at the very end is dropped and leaves no empty second line. The leading bar stays.
    EXPECT_EQ(CRecipeStructExport::SplitLines(QStringLiteral("|ab,c,")), QStringList{QStringLiteral("|ab,c")});
}

TEST_F(RecipeStructExportTest, FirstAnalogWithoutLetterTakesN)
{
    recipeRow('A', analog(7, 0), 2);  // type 7: no letter of its own
    // Type 2 has the letter U, which the type 9 row after it then inherits.
    recipeRow('A', analog(2, 0), 2);
    recipeRow('A', analog(9, 0), 2);  // keeps the letter before it
    CRecipeStructExport(doc.get()).Run();
    EXPECT_TRUE(recText().contains(QStringLiteral("STRUCTUR=\t\t\"2N,2U,2U\"")));
    // Only the first row falls back to N. The third has a letter before it to keep, so it adds no
    // second message.
    EXPECT_EQ(output.lines.filter(QStringLiteral("N is used")).size(), 1);
}

TEST_F(RecipeStructExportTest, DataFieldObjectsAreListedOnceWithTheirOffsets)
{
    // With no list id stored in the project, the export has to take one and save it here; the test
    // reads the list back through it.
    doc->projectInfo().Anker02ID = 0;
    const qint32 a = analog(1, 0);
    svSMIB s;
    s.CommonID = doc->GetNewMasterID();
    s.Name = QStringLiteral("Str20");
    s.Length = 20;
    // One id serves as the string's MultiplexID, as parent and table id of the multiplex row and
    // as parent of the member row, so the export can get from the field to the string.
    const qint32 mux = doc->GetNewMasterID();
    s.MultiplexID = mux;
    ASSERT_EQ(doc->recordset(TabSmib)->Write(s.CommonID, &s), 0);
    svMULTIPLEX m;
    m.ParentID = mux;
    m.MuxTabID = mux;  // an unnamed list, under the owner's id
    m.MuxCount = 5;
    ASSERT_EQ(doc->recordset(TabMultiplex)->Write(0, &m), 0);
    svMibList member;
    member.ParentID = mux;
    member.MibID = s.CommonID;
    member.MibType = 'S';
    ASSERT_EQ(doc->recordset(TabMibList)->Write(0, &member), 0);
    svDMIB d;
    d.CommonID = doc->GetNewMasterID();
    d.Name = QStringLiteral("Dig");
    ASSERT_EQ(doc->recordset(TabDmib)->Write(d.CommonID, &d), 0);
    // Three fields show the same analog object, yet the list may hold it only once.
    for (int i = 0; i < 3; ++i)
        inputField(a, 'A');
    // This field names no object, only the multiplex. The string is found through the multiplex's
    // member list.
    inputField(0, 'S', mux);
    inputField(d.CommonID, 'D');

    CRecipeStructExport(doc.get()).Run();

    const qint32 anchor = doc->projectInfo().Anker02ID;
    ASSERT_GT(anchor, 0) << "a new list id is taken";
    QList<svMibList> items;
    svMibList row;
    // The first read positions on the anchor's rows and each read with -1 steps on, until a
    // non-zero result ends the loop.
    for (int rc = doc->recordset(TabMibList)->Read(anchor, &row); rc == 0; rc = doc->recordset(TabMibList)->Read(-1, &row))
        items.append(row);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(qint32(items[0].MibID), a);
    EXPECT_EQ(items[0].Index, 0);
    EXPECT_EQ(items[1].MibType, 'S');
    EXPECT_EQ(items[1].Index, 4) << "an analog value takes 4 bytes";
    EXPECT_EQ(items[2].MibType, 'D');
    // The string starts at 4 and takes 20 * 5 = 100 bytes, so the digital value follows at 104.
    EXPECT_EQ(items[2].Index, 104) << "20 bytes in a multiplex of 5";
}

// The data fields' list and a recipe's variable list give a variable the same width: the
// list page, compacting the exported rows, finds every offset where the export put it.
TEST_F(RecipeStructExportTest, TheListPageKeepsTheExportedOffsets)
{
    doc->projectInfo().Anker02ID = 0;
    svSMIB s;
    s.CommonID = doc->GetNewMasterID();
    s.Name = QStringLiteral("Str7");
    s.Length = 7;
    ASSERT_EQ(doc->recordset(TabSmib)->Write(s.CommonID, &s), 0);
    svDMIB d;
    d.CommonID = doc->GetNewMasterID();
    d.Name = QStringLiteral("Dig");
    ASSERT_EQ(doc->recordset(TabDmib)->Write(d.CommonID, &d), 0);
    inputField(analog(1, 0), 'A');
    inputField(d.CommonID, 'D');
    inputField(analog(11, 2), 'A');
    inputField(s.CommonID, 'S');
    // The order mixes widths on purpose: a 1-byte digital value and a 7-byte string put later
    // values on odd offsets, where any padding would show.
    inputField(analog(3, 0), 'A');

    CRecipeStructExport(doc.get()).Run();

    MibListRows rows;
    rows.Init(doc.get());
    ASSERT_EQ(rows.Fill(doc->projectInfo().Anker02ID), 0);
    ASSERT_EQ(rows.GetCount(), 5);
    // The offsets are copied out first, because Compact works on the same rows that are compared
    // afterwards.
    QList<int> exported;
    for (int i = 0; i < rows.GetCount(); ++i)
        exported.append(rows.GetRow(i)->Index);
    // The widths are 4, 1, 4 and 7 bytes with no gaps, which gives 0, 4, 5, 9 and 16.
    EXPECT_EQ(exported, (QList<int>{0, 4, 5, 9, 16}));
    ASSERT_TRUE(rows.Compact());
    for (int i = 0; i < rows.GetCount(); ++i)
        EXPECT_EQ(rows.GetRow(i)->Index, exported[i]) << "row " << i;
}

TEST_F(RecipeStructExportTest, UnwritablePathGivesTheFileMessageAndNoFile)
{
    recipeRow('A', analog(11, 2), 5);
    ASSERT_TRUE(QDir().mkpath(recPath()));  // even root cannot write a file where a folder is
    CRecipeStructExport(doc.get()).Run();
    // The folder must still be there, so the failed export has neither replaced nor removed it.
    EXPECT_TRUE(QFileInfo(recPath()).isDir());
    // Exactly one message is expected, and it has to name the file that could not be written.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(doc->GetProjectName() + QStringLiteral(".rec")));
}

}  // namespace
