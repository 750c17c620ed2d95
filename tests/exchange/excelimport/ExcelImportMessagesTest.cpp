// The message writers: bit-offset matches, names, texts with references, flags and the
// station's bit arrays.
#include "ExcelImportFixture.h"

#include <QRegularExpression>

namespace xlsimport_test {
namespace {

// Gives each test a default station with 64 fault bits and 32 operation bits, the limits that bit
// offsets of error and status messages are held against.
class XlsMessages : public XlsImportFixture {
protected:
    void SetUp() override
    {
        XlsImportFixture::SetUp();
        // Must follow the base SetUp, which creates the project.
        project->addDefaultStation(64, 32);
    }
    // Looks the message up by name; a CommonID of 0 means that it was not stored.
    svERRORMSG error(const QString& name) { return project->named<svERRORMSG>(VERRORMSG_Def, name); }
};

TEST_F(XlsMessages, ABitOffsetMatchReplacesTheOldMessageUnderItsId)
{
    // No answer is queued, so this first import also proves that a free bit offset raises no
    // question.
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::ERRORMSG, {errorRow("Old", "old text", "5")})}), 1);
    const qint32 id = error(QStringLiteral("Old")).CommonID;
    ASSERT_GT(id, 0);
    // Answer 1 accepts the replacement when "New" meets "Old" at bit offset 5.
    questions.answers = {1};
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::ERRORMSG, {errorRow("New", "new text", "5")})}), 1);
    // The old message is deleted through the document exactly once, and the new one then takes
    // over its id, so whatever refers to that id now finds "New".
    EXPECT_EQ(project->deleted, QStringList{QStringLiteral("E%1").arg(id)});
    const svERRORMSG now = error(QStringLiteral("New"));
    EXPECT_EQ(now.CommonID, id);
    EXPECT_EQ(now.BitOffset, 5);
    EXPECT_EQ(project->count("VERRORMSG", "CommonID > 0"), 1);
    EXPECT_EQ(project->read<svERRORMSG_TEXT>(VERRORMSG_TEXT_Def, id).Text_00, QStringLiteral("new text"));
    EXPECT_TRUE(hasLine(QStringLiteral("Old with bit offset 5 was replaced by New")))
        << output.lines.join('\n').toStdString();
}

TEST_F(XlsMessages, AnExistingNameGetsAUniqueOneAndBitOffsetMinusOneIsAlwaysNew)
{
    // Stored directly rather than imported, so the name is taken before the workbook is read.
    svERRORMSG old;
    old.Name = QStringLiteral("Alarm");
    old.BitOffset = -1;
    project->add(VERRORMSG_Def, old);
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::ERRORMSG,
                                    {errorRow("Alarm", "a", "-1"), errorRow("Free1", "b", "-1"),
                                     errorRow("Free2", "c", "-1")})}),
              1);
    // Four messages end up with offset -1, yet none counts as a match for another: the one stored
    // beforehand plus three imported rows.
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(project->count("VERRORMSG", "CommonID > 0"), 4);
    const svERRORMSG renamed = error(QStringLiteral("Alarm_0"));
    ASSERT_GT(renamed.CommonID, 0);
    // Without a bit offset no PVID is assigned, unlike "Horn" at offset 63 in the flags test.
    EXPECT_EQ(renamed.PVID, 0);
    EXPECT_EQ(renamed.BitOffset, -1);
    EXPECT_TRUE(hasLine(QStringLiteral("Alarm exists already and was stored as Alarm_0")));
    // The rename must be reported before the line that uses the new name. A regular expression has
    // to match the whole line here, hence the ".*" at both ends. A missing line gives -1, but the
    // check above has already shown that the first one exists.
    EXPECT_LT(output.lines.indexOf(QRegularExpression(QStringLiteral(".*stored as Alarm_0.*"))),
              output.lines.indexOf(QRegularExpression(QStringLiteral(".*Alarm_0 stored as new.*"))));
}

TEST_F(XlsMessages, ReferencesInTheTextBecomeMarkersAndListRows)
{
    svAMIB tank;
    tank.Name = QStringLiteral("Tank1");
    const qint32 tankId = project->add(VAMIB_Def, tank);
    svDMIB pump;
    pump.Name = QStringLiteral("Pump");
    const qint32 pumpId = project->add(VDMIB_Def, pump);
    // The sheet's text goes to the column of the current language, counted from zero: language 2
    // fills Text_01, while the default 1 fills Text_00.
    project->language = 2;
    // Five rows, one for each kind of reference: resolved names, an unknown name, a bare marker,
    // an unclosed opener and stray braces.
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::ERRORMSG,
                                    {errorRow("M1", "Temp {A#Tank1} high {D#Pump}", "1"),
                                     errorRow("M2", "x{D#Nothing}y", "2"), errorRow("M3", "Temp {#A} high", "3"),
                                     errorRow("M4", "open {A#Tank1", "4"), errorRow("M5", "{hot} } {", "5")})}),
              1);
    const svERRORMSG m1 = error(QStringLiteral("M1"));
    const svERRORMSG_TEXT t1 = project->read<svERRORMSG_TEXT>(VERRORMSG_TEXT_Def, m1.CommonID);
    EXPECT_EQ(m1.TextID, m1.CommonID);
    // DDIBID equals the message's own id when it has list rows and is 0 when it has none, as M2,
    // M3 and M5 show.
    EXPECT_EQ(m1.DDIBID, m1.CommonID);
    EXPECT_EQ(t1.Text_01, QStringLiteral("Temp {#A} high {#D}"));
    // The other languages receive the markers without the words, so the number and order of
    // markers agree with the list in each of them.
    EXPECT_EQ(t1.Text_00, QStringLiteral("{#A}{#D}"));
    EXPECT_EQ(t1.Text_31, QStringLiteral("{#A}{#D}"));
    EXPECT_EQ(project->count("VMIBLIST", QStringLiteral("ParentID = %1").arg(m1.CommonID).toLatin1()), 2);
    // Index follows the text from left to right: the tank is row 0 and the pump row 1.
    EXPECT_EQ(project->count("VMIBLIST", QStringLiteral("ParentID = %1 AND [Index] = 0 AND MibID = %2")
                                             .arg(m1.CommonID)
                                             .arg(tankId)
                                             .toLatin1()),
              1);
    EXPECT_EQ(project->count("VMIBLIST", QStringLiteral("ParentID = %1 AND [Index] = 1 AND MibID = %2")
                                             .arg(m1.CommonID)
                                             .arg(pumpId)
                                             .toLatin1()),
              1);
    // Being referenced once raises the variable's use count from 0 to 1.
    EXPECT_EQ(project->read<svAMIB>(VAMIB_Def, tankId).UseCount, 1);

    const svERRORMSG m2 = error(QStringLiteral("M2"));
    // An unknown name takes the whole reference with it, so "x{D#Nothing}y" becomes "xy" and no
    // list row is written.
    EXPECT_EQ(project->read<svERRORMSG_TEXT>(VERRORMSG_TEXT_Def, m2.CommonID).Text_01, QStringLiteral("xy"));
    EXPECT_EQ(m2.DDIBID, 0);
    // A stored marker names no variable: in a new message nothing stands behind it, and it
    // goes as a name that is not found goes.
    const svERRORMSG_TEXT t3 = project->read<svERRORMSG_TEXT>(VERRORMSG_TEXT_Def, error("M3").CommonID);
    // Both blanks around the dropped marker stay, which leaves two in a row.
    EXPECT_EQ(t3.Text_01, QStringLiteral("Temp  high"));
    EXPECT_TRUE(t3.Text_00.isEmpty());
    EXPECT_EQ(error("M3").DDIBID, 0);
    // An opener without its closing brace is plain text; a brace outside a reference goes,
    // as the message sheet drops it, since each brace there stands for a list row.
    EXPECT_EQ(project->read<svERRORMSG_TEXT>(VERRORMSG_TEXT_Def, error("M4").CommonID).Text_01,
              QStringLiteral("open A#Tank1"));
    // Only the braces go: "{hot} } {" keeps "hot" and the two blanks between the braces.
    EXPECT_EQ(project->read<svERRORMSG_TEXT>(VERRORMSG_TEXT_Def, error("M5").CommonID).Text_01,
              QStringLiteral("hot  "));
    EXPECT_EQ(error("M5").DDIBID, 0);
    // The two rows of M1 are the only ones with a positive ParentID; the second count allows for
    // rows that belong to no message.
    EXPECT_EQ(project->count("VMIBLIST"), 2 + project->count("VMIBLIST", "ParentID <= 0"));
}

// A text read back over the message it came from: its stored markers keep the message's
// variables while the references still line up with its list, marker by marker.
TEST_F(XlsMessages, StoredMarkersKeepTheReplacedMessagesVariablesWhileTheyLineUp)
{
    svAMIB tank;
    tank.Name = QStringLiteral("Tank1");
    const qint32 tankId = project->add(VAMIB_Def, tank);
    // add() works on a copy, so the same variable can be renamed and stored again under a new id.
    tank.Name = QStringLiteral("Tank2");
    const qint32 tank2Id = project->add(VAMIB_Def, tank);
    svDMIB pump;
    pump.Name = QStringLiteral("Pump");
    const qint32 pumpId = project->add(VDMIB_Def, pump);
    // Expected list entries are written as type letter and id, the same form that is built from
    // the stored rows below.
    const QString tank1 = QStringLiteral("A%1").arg(tankId);
    const QString tank2 = QStringLiteral("A%1").arg(tank2Id);
    const QString pumpRef = QStringLiteral("D%1").arg(pumpId);
    // Each text is imported over a message whose list is Tank1 as A, then Pump as D. In the second
    // case a named reference changes row 0 while the bare {#D} still fits row 1 and keeps Pump. If
    // order, count or kind differ, all bare markers go. In the last case the unknown name is
    // dropped before the comparison, so A and D still line up.
    const struct {
        const char* text;
        const char* stored;
        QStringList list;
    } cases[] = {
        {"Temperatur {#A} hoch {#D}", "Temperatur {#A} hoch {#D}", {tank1, pumpRef}},
        {"{A#Tank2} high {#D}", "{#A} high {#D}", {tank2, pumpRef}},
        {"{#D} before {#A}", " before ", {}},       // out of order
        {"Temp {#A} only", "Temp  only", {}},        // one reference less
        {"{#A}{#D}{#A}", "", {}},                    // one more
        {"{#S} and {#D}", " and ", {}},              // another kind
        {"Temp {#A} and {D#Nothing} {#D}", "Temp {#A} and  {#D}", {tank1, pumpRef}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a newly imported message. The queue is empty at this point, so a
        // leftover at offset 5 would raise an unscripted question and fail.
        ASSERT_EQ(import({exchangeSheet(ExchangeSheet::ERRORMSG,
                                        {errorRow("M", "Temp {A#Tank1} high {D#Pump}", "5")})}),
                  1);
        questions.answers = {1};
        ASSERT_EQ(import({exchangeSheet(ExchangeSheet::ERRORMSG, {errorRow("M", c.text, "5")})}), 1);
        const svERRORMSG m = error(QStringLiteral("M"));
        const svERRORMSG_TEXT text = project->read<svERRORMSG_TEXT>(VERRORMSG_TEXT_Def, m.CommonID);
        EXPECT_EQ(text.Text_00, QString::fromUtf8(c.stored));
        // Keyed by Index, so the values come out in marker order however the rows are read.
        QMap<int, QString> list;
        CDaoUserRecordset rows(VMIBLIST_Def, project->GetProjectDatabase());
        svMibList row;
        // The first Read goes to the message's rows by its id; each Read with -1 then moves to the
        // next one until a nonzero result ends the loop.
        for (int rc = rows.Read(m.CommonID, &row); rc == 0; rc = rows.Read(-1, &row))
            list.insert(row.Index, QStringLiteral("%1%2").arg(QChar(row.MibType)).arg(row.MibID));
        EXPECT_EQ(QStringList(list.values()), c.list);
        EXPECT_EQ(m.DDIBID, c.list.isEmpty() ? 0 : m.CommonID);
        // Every other language holds the markers alone, each on its row.
        EXPECT_EQ(text.Text_31, c.list.isEmpty() ? QString() : QStringLiteral("{#A}{#D}"));
        // Frees name and bit offset for the next case; otherwise its first import would run into
        // this message.
        CDaoUserRecordset(VERRORMSG_Def, project->GetProjectDatabase()).Del(m.CommonID, 0, true);
        rows.Del(m.CommonID, 0, true);
    }
}

TEST_F(XlsMessages, FlagsFollowTheDeviceAndBitOffsetsTheArrayLength)
{
    // Clears the top four of the 16 flag bits, so although the row for "Horn" ticks two flags,
    // ErrorGroup ends up as 0x0002 alone.
    project->flagMask = 0x0FFF;
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::ERRORMSG, {errorRow("Horn", "h", "63", "1010000000"),
                                                              errorRow("Far", "f", "64")}),
                      exchangeSheet(ExchangeSheet::STATUSMSG,
                                    {statusRow("S31", "s", "31"), statusRow("S32", "s", "32")})}),
              1);
    const svERRORMSG horn = error(QStringLiteral("Horn"));
    EXPECT_EQ(horn.ErrorGroup, 0x0002);
    // Offsets count from zero: 63 is the last bit of the 64-bit fault array and stays.
    EXPECT_EQ(horn.BitOffset, 63);
    EXPECT_GT(horn.PVID, 0);
    // An offset past the end does not reject the row; the message is stored with -1 instead.
    EXPECT_EQ(error(QStringLiteral("Far")).BitOffset, -1);
    // Status messages are measured against the operation array of 32 bits, so 31 stays and 32
    // becomes -1.
    EXPECT_EQ(project->named<svSTATUSMSG>(VSTATUSMSG_Def, QStringLiteral("S31")).BitOffset, 31);
    EXPECT_EQ(project->named<svSTATUSMSG>(VSTATUSMSG_Def, QStringLiteral("S32")).BitOffset, -1);
}

TEST_F(XlsMessages, TwoRowsWithOneBitOffsetAskOnce)
{
    // Stays unused in this first import, as the check on asked shows, and is replaced before the
    // second run.
    questions.answers = {1};
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::STATUSMSG,
                                    {statusRow("First", "a", "3"), statusRow("Second", "b", "3")})}),
              1);
    // The wizard's default leaves the later repeat unchecked; checked, it asks.
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(project->count("VSTATUSMSG", "CommonID > 0"), 1);

    // Built by hand because FindDuplicates has to be called between Scan and RunWizard. Offset 9
    // keeps these rows away from the message already stored at 3.
    CExcelImport in(project.get(), &questions,
                    writeBook({exchangeSheet(ExchangeSheet::STATUSMSG,
                                             {statusRow("Third", "a", "9"), statusRow("Fourth", "b", "9")})},
                              QStringLiteral("two.xlsx")),
                    true);
    ASSERT_TRUE(in.Scan());
    EXPECT_EQ(in.FindDuplicates(ImportKind::StatusMsg, 0), 1);
    questions.answers = {1};
    ASSERT_EQ(in.RunWizard([](CExcelImport& x) {
        // Ticks both rows, including the repeat that the scan left unticked.
        x.kind(ImportKind::StatusMsg).checked = {1, 1};
        return true;
    }),
              1);
    // "Third" meets nothing and is written silently; "Fourth" then finds it at offset 9 and asks.
    // Answer 1 replaces it, which leaves one message there, named "Fourth".
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(project->count("VSTATUSMSG", "CommonID > 0 AND BitOffset = 9"), 1);
    EXPECT_GT(project->named<svSTATUSMSG>(VSTATUSMSG_Def, QStringLiteral("Fourth")).CommonID, 0);
}

}  // namespace
}  // namespace xlsimport_test
