// The variable writers over both passes: questions and their replay, overwrite and new,
// address records, groups, state texts and limits.
#include "ExcelImportFixture.h"
#include "FormatMismatch.h"
#include "StockSqlite.h"

namespace xlsimport_test {
namespace {

// The numbers in questions.answers are used up in order, one for each question. In these tests 1
// overwrites the older object, 2 stores the row as new under another name, 3 skips the row, 9
// overwrites and answers for the rest of that kind, and -1 cancels the import.
class XlsVariables : public XlsImportFixture {};

TEST_F(XlsVariables, ARepeatedNameAnsweredOverwriteKeepsOneObject)
{
    questions.answers = {1};
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Pump", {}, {}, {}, {}, "first"),
                                                          dmibRow("PUMP", {}, {}, {}, {}, "second")})},
                     true),
              1);
    // Asked once, in the checking pass; the writing pass replays it.
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 1);
    // The lookup ignores letter case, so asking for Pump finds the object even though the second
    // row changed its spelling to PUMP.
    const svDMIB pump = project->named<svDMIB>(VDMIB_Def, QStringLiteral("Pump"));
    EXPECT_EQ(pump.Comment, QStringLiteral("second"));
    EXPECT_EQ(pump.Name, QStringLiteral("PUMP"));
}

TEST_F(XlsVariables, ARepeatedNameAnsweredSkipIsDropped)
{
    // With skip, the first row stays as it was stored, which the comment "first" shows below.
    questions.answers = {3};
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Pump", {}, {}, {}, {}, "first"),
                                                          dmibRow("Pump", {}, {}, {}, {}, "second")})},
                     true),
              1);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 1);
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("Pump")).Comment, QStringLiteral("first"));
}

TEST_F(XlsVariables, OverwriteAllHoldsForItsKindOnly)
{
    svDMIB a, b;
    a.Name = QStringLiteral("A");
    b.Name = QStringLiteral("B");
    // The ids are kept so that the checks further down can tell an object overwritten in place
    // from one removed and added again.
    const qint32 idA = project->add(VDMIB_Def, a);
    const qint32 idB = project->add(VDMIB_Def, b);
    svAMIB x;
    x.Name = QStringLiteral("X");
    const qint32 idX = project->add(VAMIB_Def, x);
    // The 9 is given for A and covers B without a further question. X belongs to another kind, so
    // it is asked about separately and takes the 1, which makes two questions for three conflicts.
    questions.answers = {9, 1};
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("A", {}, {}, {}, {}, "new A"),
                                                          dmibRow("B", {}, {}, {}, {}, "new B")}),
                      exchangeSheet(ExchangeSheet::AMIB, {amibRow("X")})}),
              1);
    ASSERT_EQ(questions.asked.size(), 2);
    EXPECT_TRUE(questions.asked[1].contains(loadText(8745)));
    // An overwritten object keeps its id, so whatever refers to it by id still finds it.
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("A")).CommonID, idA);
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("B")).Comment, QStringLiteral("new B"));
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("B")).CommonID, idB);
    EXPECT_EQ(project->named<svAMIB>(VAMIB_Def, QStringLiteral("X")).CommonID, idX);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 2);
    EXPECT_TRUE(hasLine(loadText(5692)));
}

TEST_F(XlsVariables, CancelInTheCheckingPassWritesNothing)
{
    svDMIB a;
    a.Name = QStringLiteral("B");
    project->add(VDMIB_Def, a);
    questions.answers = {-1};
    // Row A meets no conflict and comes before B, where the question is cancelled. If rows were
    // stored as they are checked, A, its group G1 and its text "off" would be left behind.
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("A", "G1", "off"), dmibRow("B")})}), -1);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 1);
    // The check is for at most zero, so a negative count passes as well as an empty table.
    EXPECT_LE(project->count("VGROUP", "CommonID > 0"), 0);
    EXPECT_EQ(project->count("VDMIB_TEXT", "ParentID > 0"), 0);
    EXPECT_TRUE(hasLine(loadText(5697)));
    EXPECT_EQ(project->refreshes, 0);
}

TEST_F(XlsVariables, AddressRecordOnlyWithADefaultStation)
{
    // The address 12 is given, but the project has no default station yet. The variable is still
    // stored, with PVID 0 and no address record.
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("NoPc", {}, {}, {}, "12")})}), 1);
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("NoPc")).PVID, 0);
    EXPECT_LE(project->count("VPC", "CommonID > 0"), 0);

    project->addDefaultStation();
    // This is counted after the station is added, so anything that step puts in the table does not
    // count as made by the import.
    const int pcs = project->count("VPC", "CommonID > 0");
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("WithPc", {}, {}, {}, "12"), dmibRow("NoAdr")}),
                      exchangeSheet(ExchangeSheet::AMIB, {amibRow("Level", {}, {}, "Float", "4")})}),
              1);
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("NoAdr")).PVID, 0);
    const svDMIB d = project->named<svDMIB>(VDMIB_Def, QStringLiteral("WithPc"));
    // This has to be an ASSERT, since the PVID is the key for the read that follows.
    ASSERT_GT(d.PVID, 0);
    const svPC pc = project->read<svPC>(VPC_Def, d.PVID);
    EXPECT_EQ(pc.Name, QStringLiteral("PC_WithPc"));
    EXPECT_EQ(pc.UseCount, 1);
    EXPECT_EQ(pc.DriverInfo, QStringLiteral("Drv"));
    EXPECT_EQ(pc.PcType, 1);
    EXPECT_EQ(pc.Adr_Base, 12);
    // The address cell 12 shows up after the colon. A digital variable has no data type and ends
    // in t-1, whereas the Float variable below ends in t11, the code ParseDataType gives for
    // Float, and has that type's length of 4.
    EXPECT_EQ(pc.PcInfo, QStringLiteral("7:12.0 st3 t-1"));
    const svAMIB level = project->named<svAMIB>(VAMIB_Def, QStringLiteral("Level"));
    const svPC lpc = project->read<svPC>(VPC_Def, level.PVID);
    EXPECT_EQ(lpc.Length, 4);
    EXPECT_EQ(lpc.PcInfo, QStringLiteral("7:4.0 st3 t11"));
    // Three variables were imported, but only WithPc and Level had an address cell, so two records
    // are added.
    EXPECT_EQ(project->count("VPC", "CommonID > 0"), pcs + 2);
}

TEST_F(XlsVariables, AnOverwrittenVariableKeepsItsAddressRecordInUse)
{
    project->addDefaultStation();
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Valve", {}, {}, {}, "5")})}), 1);
    const qint32 pcId = project->named<svDMIB>(VDMIB_Def, QStringLiteral("Valve")).PVID;
    ASSERT_GT(pcId, 0);
    questions.answers = {1};
    // The same variable comes again with address 6 in place of 5, and the answer 1 overwrites it.
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Valve", {}, {}, {}, "6")})}), 1);
    const svDMIB valve = project->named<svDMIB>(VDMIB_Def, QStringLiteral("Valve"));
    // The address record is rewritten, not replaced. The use count has to stay 1: counting the
    // variable once more would give 2, and releasing it without taking it again would give 0.
    EXPECT_EQ(valve.PVID, pcId);
    const svPC pc = project->read<svPC>(VPC_Def, pcId);
    EXPECT_EQ(pc.Adr_Base, 6);
    EXPECT_EQ(pc.UseCount, 1);
    EXPECT_EQ(pc.Name, QStringLiteral("PC_Valve"));
}

TEST_F(XlsVariables, GroupsCountTheirMembersAndLongNamesAreCut)
{
    // The name has 40 letters while a group name holds 31, so the last 9 are cut off and a warning
    // is written.
    const QString longGroup = QStringLiteral("G").repeated(40);
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("D1", "Tank"), dmibRow("D2", "Tank"),
                                                          dmibRow("D3", longGroup)})}),
              1);
    EXPECT_EQ(project->named<svGROUP>(VGROUP_Def, QStringLiteral("Tank")).UseCount, 2);
    const svGROUP cut = project->named<svGROUP>(VGROUP_Def, longGroup.left(31));
    EXPECT_GT(cut.CommonID, 0);
    // The variable must store the cut name too, or it would refer to a group that does not exist.
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("D3")).Group1, longGroup.left(31));
    EXPECT_TRUE(hasLine(QStringLiteral("longer than 31")));
}

TEST_F(XlsVariables, AGroupCounterAtItsTopStaysThereAndEachFurtherRowSaysSo)
{
    svGROUP full;
    full.Name = QStringLiteral("Full");
    // The count starts one below 32767, the largest value of a signed 16-bit number. D1 takes it
    // to the top, and D2 and D3 would each go past it, so the count stays and a warning comes for
    // each of the two.
    full.UseCount = 32766;
    project->add(VGROUP_Def, full);
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("D1", "Full"), dmibRow("D2", "FULL"),
                                                          dmibRow("D3", "full")})}),
              1);
    EXPECT_EQ(project->named<svGROUP>(VGROUP_Def, QStringLiteral("Full")).UseCount, 32767);
    // The warning comes with the row that would pass the top, ahead of its own line.
    QStringList seen;
    // The output is reduced to its order: a line with 32767 counts as the warning, and another
    // line counts for the row whose name it holds. D1 therefore stands without a warning, and the
    // other two each follow one.
    for (const QString& line : output.lines) {
        if (line.contains(u"32767"))
            seen << QStringLiteral("top");
        else
            for (const char* name : {"D1", "D2", "D3"})
                if (line.contains(QString::fromLatin1(name)))
                    seen << QString::fromLatin1(name);
    }
    EXPECT_EQ(seen, QStringList({"D1", "top", "D2", "top", "D3"}));
}

TEST_F(XlsVariables, NamesMatchCaseBlindAndTheFileStaysOneEveryToolOpens)
{
    project->addDefaultStation();
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Kühler_1", "Kühler", "Äuf", {}, "1"),
                                                          dmibRow("Kühler_2", "KÜHLER", "äUF", {}, "2")}),
                      exchangeSheet(ExchangeSheet::AMIB, {amibRow("Level", "100", "0", "Integer", "3")})}),
              1);
    // Ä and ä are one letter to the lookups, as to the finds of a single object.
    EXPECT_EQ(project->count("VGROUP", "CommonID > 0"), 1);
    // Both rows name the group in different letter case and share one record. SQLite's own NOCASE
    // folds only ASCII letters, so it would keep Kühler and KÜHLER apart.
    EXPECT_EQ(project->named<svGROUP>(VGROUP_Def, QStringLiteral("kühler")).UseCount, 2);
    EXPECT_EQ(project->count("VDMIB_TEXT", "ParentID > 0"), 1);
    questions.answers = {9, 9};
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("KÜHLER_1", "kühler", "ÄUF", {}, "1")})}), 1);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 2);
    // Overwriting Kühler_1 lets go of the group and takes it again under another spelling, so the
    // count stays 2 instead of growing to 3.
    EXPECT_EQ(project->named<svGROUP>(VGROUP_Def, QStringLiteral("Kühler")).UseCount, 2);
    // This goes to the database file by its path and not through the project's own connection,
    // once for each table the imports wrote names to.
    for (const char* table : {"VDMIB", "VAMIB", "VPC", "VGROUP"})
        stock_sqlite::expectEveryToolOpens(dir.filePath(QStringLiteral("Target.mdb")), QString::fromLatin1(table));
}

TEST_F(XlsVariables, StateTextsAreSharedAndMayHoldQuotes)
{
    // The text has a single quote, double quotes and square brackets, all of which mean something
    // in SQL. Looking for a text already stored must treat them as plain characters, or D2 would
    // not find the record D1 made.
    const QString quoted = QStringLiteral("it's \"on\" [x]");
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("D1", {}, quoted, "off"),
                                                          dmibRow("D2", {}, quoted)})}),
              1);
    const svDMIB d1 = project->named<svDMIB>(VDMIB_Def, QStringLiteral("D1"));
    const svDMIB d2 = project->named<svDMIB>(VDMIB_Def, QStringLiteral("D2"));
    ASSERT_GT(d1.Text_0ID, 0);
    EXPECT_EQ(d1.Text_0ID, d2.Text_0ID);
    const svDMIB_TEXT text = project->read<svDMIB_TEXT>(VDMIB_TEXT_Def, d1.Text_0ID);
    EXPECT_EQ(text.Text_00, quoted);
    EXPECT_EQ(text.UseCount, 2);
    // Three state texts were given, but D1 and D2 share one of them, which leaves two records.
    EXPECT_EQ(project->count("VDMIB_TEXT", "ParentID > 0"), 2);

    // Overwritten with other texts: the old ones are released, the unused one goes.
    questions.answers = {9};
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("D1", {}, "low", "high")})}), 1);
    // d1 was read before the second import, so it still holds the old ids. The quoted text drops
    // from 2 users to 1, because D2 still has it, while "off" drops from 1 to 0 and its record is
    // deleted.
    EXPECT_EQ(project->read<svDMIB_TEXT>(VDMIB_TEXT_Def, d1.Text_0ID).UseCount, 1);
    EXPECT_EQ(project->count("VDMIB_TEXT", QStringLiteral("ParentID = %1").arg(d1.Text_1ID).toLatin1()), 0);
}

TEST_F(XlsVariables, LaterRowsSeeWhatEarlierRowsOfTheRunMadeAndRemoved)
{
    project->addDefaultStation();
    // The first D2's text "x" goes when the second D2 overwrites it; D3 needs it made anew.
    // The two long names give the same address record name: the second is counted up.
    const QString longA = QStringLiteral("Conveyor_Section_North_Motor_A");
    const QString longB = QStringLiteral("Conveyor_Section_North_Motor_B");
    questions.answers = {1};
    // The run must not rely on ids remembered from earlier rows. The first D2 makes "x" and its
    // overwriting deletes it, so a remembered id would leave D3 pointing at a record that is gone.
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB,
                                    {dmibRow("D2", {}, "x", {}, "1"), dmibRow("D2", {}, "y", {}, "2"),
                                     dmibRow("D3", {}, "x", {}, "3"), dmibRow(longA, {}, {}, {}, "4"),
                                     dmibRow(longB, {}, {}, {}, "5")})},
                     true),
              1);
    const svDMIB d3 = project->named<svDMIB>(VDMIB_Def, QStringLiteral("D3"));
    ASSERT_GT(d3.Text_0ID, 0);
    const svDMIB_TEXT x = project->read<svDMIB_TEXT>(VDMIB_TEXT_Def, d3.Text_0ID);
    EXPECT_EQ(x.Text_00, QStringLiteral("x"));
    EXPECT_EQ(x.UseCount, 1);
    // The two records left are "y" of the overwritten D2 and the new "x" of D3.
    EXPECT_EQ(project->count("VDMIB_TEXT", "ParentID > 0"), 2);

    const svPC a = project->read<svPC>(VPC_Def, project->named<svDMIB>(VDMIB_Def, longA).PVID);
    const svPC b = project->read<svPC>(VPC_Def, project->named<svDMIB>(VDMIB_Def, longB).PVID);
    // Each variable name has 30 characters, and PC_ in front makes 33. Cutting to 31 takes off _A
    // and _B, the only part where the two differ, so the second record needs a changed name to
    // stay distinct.
    EXPECT_EQ(a.Name, (QStringLiteral("PC_") + longA).left(31));
    EXPECT_NE(b.Name.compare(a.Name, Qt::CaseInsensitive), 0);
}

TEST_F(XlsVariables, LimitsClampTheDefaultAndResolveLaterNames)
{
    CDaoUserRecordset amibs(VAMIB_Def, project->GetProjectDatabase());
    svAMIB def;
    ASSERT_EQ(amibs.Read(0, &def), 0);
    // Record 0 supplies what an imported row leaves open, so new analog variables start with a
    // default value of 80 here.
    def.DefVal = QStringLiteral("80");
    ASSERT_EQ(amibs.Write(-1, &def), 0);

    // Level names MaxLevel, whose row comes two rows later, so the limit can only be turned into
    // an id once that row has been stored. Nothing is the name of no variable at all.
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::AMIB, {amibRow("Temp", "50", "-5"), amibRow("Level", "MaxLevel"),
                                                          amibRow("Flow", "Nothing"), amibRow("MaxLevel", "100")})}),
              1);
    const svAMIB temp = project->named<svAMIB>(VAMIB_Def, QStringLiteral("Temp"));
    EXPECT_EQ(temp.Oplaus, QStringLiteral("K50"));
    EXPECT_EQ(temp.OplType, 'K');
    // The 80 taken from the default record lies above the upper limit of 50 and is brought down to
    // it.
    EXPECT_EQ(temp.DefVal, QStringLiteral("50"));
    // A negative constant stays a constant.
    EXPECT_EQ(temp.Uplaus, QStringLiteral("K-5"));
    EXPECT_EQ(temp.UplType, 'K');

    const svAMIB max = project->named<svAMIB>(VAMIB_Def, QStringLiteral("MaxLevel"));
    const svAMIB level = project->named<svAMIB>(VAMIB_Def, QStringLiteral("Level"));
    // The reference is stored as the letter A and the id of the variable, not its name. It also
    // counts as a use of MaxLevel, which therefore has a use count of 1.
    EXPECT_EQ(level.Oplaus, QStringLiteral("A%1").arg(max.CommonID));
    EXPECT_EQ(level.OplType, 'A');
    EXPECT_EQ(max.UseCount, 1);
    const svAMIB flow = project->named<svAMIB>(VAMIB_Def, QStringLiteral("Flow"));
    // A name that cannot be resolved leaves the limit empty and its type a blank, and the variable
    // is stored all the same.
    EXPECT_TRUE(flow.Oplaus.isEmpty());
    EXPECT_EQ(flow.OplType, ' ');

    // Overwriting Level with a constant releases MaxLevel; an empty cell keeps the old limit.
    questions.answers = {9};
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::AMIB, {amibRow("Level", "10", {}), amibRow("Temp", {}, {})})}), 1);
    // Level was the only user of MaxLevel, so the constant 10 in its place takes the count from 1
    // to 0. The variable itself stays, unlike an unused state text.
    EXPECT_EQ(project->named<svAMIB>(VAMIB_Def, QStringLiteral("MaxLevel")).UseCount, 0);
    EXPECT_EQ(project->named<svAMIB>(VAMIB_Def, QStringLiteral("Temp")).Oplaus, QStringLiteral("K50"));
}

TEST_F(XlsVariables, AnOlderObjectAnsweredSkipStaysAndEmptyCellsTakeDefaults)
{
    svSMIB s;
    s.Name = QStringLiteral("Txt");
    project->add(VSMIB_Def, s);
    // Only Txt meets an older object, so one answer is enough. Skipping it does not stop the
    // import, and Other is stored after it.
    questions.answers = {3};
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::SMIB, {{"Txt", "", "", "x", "5"}, {"Other", "", "", "y", ""}})}), 1);
    EXPECT_EQ(project->count("VSMIB", "CommonID > 0"), 2);
    const svSMIB other = project->named<svSMIB>(VSMIB_Def, QStringLiteral("Other"));
    // The empty length cell gives 20 and the empty mode cell gives 4, the same values that
    // importSmibRow and importDmibRow use for missing cells.
    EXPECT_EQ(other.Length, 20);
    EXPECT_EQ(other.Mode, 4);
    EXPECT_EQ(other.DefStr, QStringLiteral("y"));
}

// The line for each stored row, however the language pack words it: a name padded, cut or
// written twice comes out as the formatter makes it.
TEST_F(XlsVariables, TheStoredLineFollowsTheWordingOfItsText)
{
    svAMIB old;
    old.Name = QStringLiteral("Old");
    project->add(VAMIB_Def, old);
    // In turn these give a plain line, the name padded to 12 places, the name cut to 2 characters,
    // one placeholder too many, and the third insert placed first.
    const char* const wordings[] = {"%s %s %s.", "%s <%-12s> %s", "%s [%.2s] %s", "%s %s %s %s", "%3$s: %s"};
    // One wording has a placeholder more than the line's inserts, on purpose.
    const FormatMismatchesExpected mismatches;
    for (const char* wording : wordings) {
        SCOPED_TRACE(wording);
        pack->setText(5691, QString::fromLatin1(wording));
        // The lines of the round before have to go, or one of them could satisfy the checks of
        // this round.
        output.lines.clear();
        // Old exists in every round and is asked about each time, so each round needs its own
        // answer.
        questions.answers = {9};
        // The name contains the wording, so it is new in each round. It also carries percent signs
        // into the line, which must come out as written and not be taken as placeholders.
        const QString fresh = QStringLiteral("Tank %1").arg(wording);
        ASSERT_EQ(import({exchangeSheet(ExchangeSheet::AMIB, {amibRow("Old"), amibRow(fresh)}),
                          exchangeSheet(ExchangeSheet::ERRORMSG, {errorRow(fresh, "x", "-1")})}),
                  1);
        // The expected line is built with the same formatter from the word for the kind, the name
        // and the outcome. Here 5692 goes with the overwritten object and 5693 with a new one.
        const auto stored = [&](unsigned word, const QString& name, unsigned status) {
            return formatMessage(pack->text(5691), {pack->text(word), name, pack->text(status)});
        };
        EXPECT_TRUE(output.lines.contains(stored(51459, "Old", 5692))) << output.lines.join(u'|').toStdString();
        EXPECT_TRUE(output.lines.contains(stored(51459, fresh, 5693)));
        EXPECT_TRUE(output.lines.contains(stored(51641, fresh, 5693)));
    }
}

// The questions asked, in order, each opening with the text before the first insert of
// its text id.
void expectQuestions(const QStringList& asked, std::initializer_list<unsigned> ids)
{
    // The count must match before the loop indexes the list. An ASSERT in a helper leaves only the
    // helper, so the calling test goes on to its own checks.
    ASSERT_EQ(asked.size(), qsizetype(ids.size()));
    qsizetype i = 0;
    for (const unsigned id : ids) {
        // Only the text up to the first percent sign is compared, since what follows depends on
        // the names put in.
        EXPECT_TRUE(asked[i].startsWith(loadText(id).section(u'%', 0, 0))) << asked[i].toStdString();
        ++i;
    }
}

// A row stored under another name leaves its own name free for the rows after it; a row
// stored under its name makes a later one of that name a repeat.
TEST_F(XlsVariables, ARenamedRowLeavesItsNameFreeForLaterRows)
{
    svDMIB old;
    old.Name = QStringLiteral("Pump");
    project->add(VDMIB_Def, old);
    questions.answers = {2, 2, 3};  // Pump and PUMP new beside the old one, the second valve skipped
    ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Pump"), dmibRow("PUMP"), dmibRow("Valve"),
                                                          dmibRow("valve")})},
                     true),
              1);
    // Text 5682 is asked when a row meets an object already in the project, 5681 when it repeats
    // an earlier row. PUMP gets 5682 because the first row was stored under another name and only
    // the old object still has Pump.
    expectQuestions(questions.asked, {5682, 5682, 5681});
    // The four are the old Pump, the two rows stored beside it under other names, and one Valve.
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 4);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0 AND Name = 'Valve'"), 1);
}

// The name a renamed row got is taken as well: a later row of that name, whatever its
// letter case, is a repeat, both without repeats checked and with them.
TEST_F(XlsVariables, TheNameARenamedRowGotMakesALaterRowOfItARepeat)
{
    for (const bool checkAll : {false, true}) {
        SCOPED_TRACE(checkAll);
        // Each round gets its own database file, or the second would start with the Pump and
        // Pump_0 of the first.
        project = std::make_unique<XlsProject>(dir.filePath(QStringLiteral("Target%1.mdb").arg(int(checkAll))));
        // The list of questions goes on growing over the rounds, so it is emptied to check each
        // round alone.
        questions.asked.clear();
        svDMIB old;
        old.Name = QStringLiteral("Pump");
        project->add(VDMIB_Def, old);
        questions.answers = {2, 3};  // the row Pump new beside the old one; the later PUMP_0 skipped
        ASSERT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Pump", {}, {}, {}, {}, "renamed"),
                                                              dmibRow("PUMP_0", {}, {}, {}, {}, "later")})},
                         checkAll),
                  1);
        expectQuestions(questions.asked, {5682, 5681});
        // The row Pump became Pump_0, and that name counts as taken for the PUMP_0 that follows.
        // The comment "renamed" shows that the later row neither overwrote it nor was stored
        // beside it.
        EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("Pump_0")).Comment, QStringLiteral("renamed"));
        EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 2);
    }
}

}  // namespace
}  // namespace xlsimport_test
