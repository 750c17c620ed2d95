// Import of listed objects into another project, and into the project they came from.
#include "CExport.h"
#include "CImport.h"
#include "StockSqlite.h"
#include "TransferFixture.h"
#include "TransferList.h"

#include <QCryptographicHash>
#include <QFile>

namespace transfer_test {
namespace {

// Carries single objects from a source project into a target. Each test fills the two projects,
// lets importChosen run the whole way from export to import, and then looks at the target's rows.
// Copies get ids of their own there, so tests find them by name and check that references were
// rewritten to match.
class ImportTest : public TransferFixture {
protected:
    // Exports the chosen objects (selection numbers 1, 2, ...) of the source, closes it
    // and imports the list through the page-library flow.
    int importChosen(const std::vector<std::pair<int, qint32>>& chosen)
    {
        CExport out;
        out.Init(source.get(), source->GetProjectDatabase(), nullptr);
        int index = 1;
        for (const auto& [code, id] : chosen)
            out.ExportObject(code, id, index++);
        // The stream is made while the source is still open, since it carries the path of that
        // database; the import then opens the file by itself.
        stream = out.Serialize();
        source->close();
        CImport in;
        in.Init(target.get(), QString(), nullptr);
        EXPECT_TRUE(in.ReadStream(stream));
        // No path is given, so the one read from the stream is used. The -2 keeps a source that
        // did not open apart from the -1 ImportAll returns when it fails halfway.
        if (in.OpenSourceDatabase(QString()) != 0)
            return -2;
        return in.ImportAll();
    }
    // Hashes the whole file, so a change anywhere in it shows, not just one in the rows a test
    // looks at.
    QByteArray sourceHash()
    {
        QFile file(dir.filePath(QStringLiteral("Source.mdb")));
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    // The argument goes to Uplaus and its letter to UplType, while Oplaus is the constant K12.5
    // throughout. Callers keep the letter equal to the first character of the text, as in 'A' with
    // "A1001".
    qint32 variable(const QString& name, const QString& upper = QStringLiteral("K0"), quint8 upperType = 'K')
    {
        svAMIB a;
        a.Name = name;
        a.OplType = 'K';
        a.Oplaus = QStringLiteral("K12.5");
        a.UplType = upperType;
        a.Uplaus = upper;
        return source->add('A', a);
    }

    QByteArray stream;
};

TEST_F(ImportTest, LimitsConstantsAndReferencesAreRewritten)
{
    const qint32 limit = variable(QStringLiteral("Limit"));
    // Only Tank is chosen below. Limit has to come along because Tank's text names its id, and
    // that number inside the text must change with it.
    const qint32 tank = variable(QStringLiteral("Tank"), QStringLiteral("A%1").arg(limit), 'A');
    const QByteArray before = sourceHash();
    ASSERT_EQ(importChosen({{'A', tank}}), 0);
    const qint32 newTank = target->named<svAMIB>('A', QStringLiteral("Tank"));
    const qint32 newLimit = target->named<svAMIB>('A', QStringLiteral("Limit"));
    ASSERT_GT(newTank, 0);
    ASSERT_GT(newLimit, 0);
    // Were both ids equal, a text copied without rewriting would pass the check on Uplaus as well.
    EXPECT_NE(newLimit, limit);
    const svAMIB copied = target->read<svAMIB>('A', newTank);
    EXPECT_EQ(copied.Oplaus, QStringLiteral("K12.5"));
    EXPECT_EQ(copied.Uplaus, QStringLiteral("A%1").arg(newLimit));
    // Two variables arrive, but the update is counted once for the whole import.
    EXPECT_EQ(target->updates, 1);
    EXPECT_EQ(sourceHash(), before);  // the source is only read
}

TEST_F(ImportTest, FunctionParametersKeepTextsConstantsAndTheirLastToken)
{
    const qint32 limit = variable(QStringLiteral("Limit"));
    svFTAST help;
    help.Name = QStringLiteral("Help");
    const qint32 helpPage = source->add('P', help);
    // A "Write text" function, a dynamic menu call and a recipe page type: one page each.
    const QString given[] = {QStringLiteral("A%1;QPump on;").arg(limit), QStringLiteral("P%1").arg(helpPage),
                             QStringLiteral("K5")};
    std::vector<std::pair<int, qint32>> chosen;
    for (int i = 0; i < 3; ++i) {
        // The number belongs to no row of its own: it is the owner of the 131 row and the FktID of
        // the page, which joins the two.
        const qint32 function = source->GetNewMasterID();
        svFUNCT f;
        f.FktParameter = given[i];
        source->child(131, function, f);
        svFTAST page;
        page.Name = QStringLiteral("Page%1").arg(i);
        page.FktID = function;
        chosen.push_back({'P', source->add('P', page)});
    }
    ASSERT_EQ(importChosen(chosen), 0);
    const qint32 newLimit = target->named<svAMIB>('A', QStringLiteral("Limit"));
    const qint32 newHelp = target->named<svFTAST>('P', QStringLiteral("Help"));
    ASSERT_GT(newLimit, 0);
    ASSERT_GT(newHelp, 0);
    // Only the ids after A and P change. The text after Q and the constant K5 stay as they are,
    // and the two parameters without a closing ';' must come back without one.
    const QString expected[] = {QStringLiteral("A%1;QPump on;").arg(newLimit), QStringLiteral("P%1").arg(newHelp),
                                QStringLiteral("K5")};
    for (int i = 0; i < 3; ++i) {
        // The function is reached through the copied page's FktID, so this also checks that the
        // page names the copied function and not the source's number.
        const svFTAST page = target->read<svFTAST>('P', target->named<svFTAST>('P', QStringLiteral("Page%1").arg(i)));
        EXPECT_EQ(target->read<svFUNCT>(131, page.FktID).FktParameter, expected[i]) << i;
    }
}

TEST_F(ImportTest, IdenticalStateTextsShareOneRowAndReuseTheTargets)
{
    // Sets one language only; the other columns keep their defaults, so two rows made from the
    // same word are equal throughout.
    auto text = [](const QString& english) {
        svHEADLINE_TEXT t;
        t.Text_00 = english;
        return t;
    };
    const qint32 existing = target->GetNewMasterID();
    target->child('d', existing, text(QStringLiteral("Off")));
    // Four owners for two texts: each pair has equal wording under different ids, so sharing can
    // come only from comparing the content.
    const qint32 off1 = source->GetNewMasterID(), off2 = source->GetNewMasterID(), on1 = source->GetNewMasterID(),
                 on2 = source->GetNewMasterID();
    source->child('d', off1, text(QStringLiteral("Off")));
    source->child('d', off2, text(QStringLiteral("Off")));
    source->child('d', on1, text(QStringLiteral("On")));
    source->child('d', on2, text(QStringLiteral("On")));
    svDMIB d;
    d.Name = QStringLiteral("Pump");
    d.Text_0ID = off1;
    d.Text_1ID = on1;
    const qint32 pump = source->add('D', d);
    d.Name = QStringLiteral("Valve");
    d.Text_0ID = off2;
    d.Text_1ID = on2;
    const qint32 valve = source->add('D', d);
    ASSERT_EQ(importChosen({{'D', pump}, {'D', valve}}), 0);
    const svDMIB p = target->read<svDMIB>('D', target->named<svDMIB>('D', QStringLiteral("Pump")));
    const svDMIB v = target->read<svDMIB>('D', target->named<svDMIB>('D', QStringLiteral("Valve")));
    // The target already had "Off", so both elements take that row. "On" is new there: the first
    // element brings it and the second one reuses it.
    EXPECT_EQ(p.Text_0ID, existing);
    EXPECT_EQ(v.Text_0ID, existing);
    EXPECT_EQ(p.Text_1ID, v.Text_1ID);
    // Equal ids would also result if both references had been lost and stood at 0.
    EXPECT_GT(p.Text_1ID, 0);
}

TEST_F(ImportTest, TextListIndexAndDefaultPointToTheCopiedEntries)
{
    svTMIB list;
    list.Name = QStringLiteral("Modes");
    // IndexID is the owner of the 142 rows. DefID holds the same number, so after the copy both
    // must have moved to the same new one.
    list.IndexID = list.DefID = source->GetNewMasterID();
    const qint32 id = source->add('T', list);
    const qint32 entryText = source->GetNewMasterID();
    svHEADLINE_TEXT t;
    t.Text_00 = QStringLiteral("Manual");
    source->child('t', entryText, t);
    svTMIBTAB entry;
    // In an entry the same field name means something else: here it is the id of the text row in
    // 't'. The chain runs from the list to its 142 entry and on to the text.
    entry.IndexID = entryText;
    source->child(142, list.IndexID, entry);
    ASSERT_EQ(importChosen({{'T', id}}), 0);
    const svTMIB copied = target->read<svTMIB>('T', target->named<svTMIB>('T', QStringLiteral("Modes")));
    EXPECT_GT(copied.IndexID, 0);
    EXPECT_EQ(copied.DefID, copied.IndexID);
    const svTMIBTAB copiedEntry = target->read<svTMIBTAB>(142, copied.IndexID);
    const svHEADLINE_TEXT copiedText = target->read<svHEADLINE_TEXT>('t', copiedEntry.IndexID);
    EXPECT_EQ(copiedText.Text_00, QStringLiteral("Manual"));
}

// [ScalID] of a bar graph and each axis column of a trend name the owner of the scale rows,
// the object's own id, and [ScalID] of a row is its axis: each axis named brings its row
// (with a limit's variable), a hidden X axis none.
TEST_F(ImportTest, ScalesAreTheRowsOfTheirOwnerOneForEachAxisNamed)
{
    const qint32 top = variable(QStringLiteral("Top"));
    // The type letter is taken from the text itself, so "K60" gives 'K' and "A1001" gives 'A'. In
    // the row ScalID is the axis number, whereas in the object it is the owner's id.
    auto scale = [&](qint32 owner, quint8 axis, const QString& upper) {
        svSCAL s;
        s.ScalID = axis;
        s.ScalOplType = quint8(upper.front().unicode());
        s.ScalOpl = upper;
        s.ScalUplType = 'K';
        s.ScalUpl = QStringLiteral("K0");
        source->child(135, owner, s);
    };
    svHMIB trend;
    trend.Name = QStringLiteral("Trend");
    trend.TimeSliceType = 'K';
    trend.TimeSlice = QStringLiteral("K10");
    // The axis columns hold the trend's own id, which is known only once the row is stored. That
    // is why it is added first and written a second time with the columns set.
    trend.CommonID = source->add('H', trend);
    trend.Y1_ScalID = trend.Y2_ScalID = trend.CommonID;  // X hidden: 0
    ASSERT_EQ(source->GetRecordsetForType('H')->Write(trend.CommonID, &trend), 0);
    // The row for axis 1 is stored although the trend does not name it; it is the one that must
    // stay behind.
    scale(trend.CommonID, 1, QStringLiteral("K60"));
    scale(trend.CommonID, 2, QStringLiteral("K150"));
    scale(trend.CommonID, 3, QStringLiteral("A%1").arg(top));
    svBMIB bar;
    bar.Name = QStringLiteral("Level");
    bar.CommonID = source->add('B', bar);
    bar.ScalID = bar.CommonID;
    ASSERT_EQ(source->GetRecordsetForType('B')->Write(bar.CommonID, &bar), 0);
    scale(bar.CommonID, 0, QStringLiteral("K100"));
    ASSERT_EQ(importChosen({{'H', trend.CommonID}, {'B', bar.CommonID}}), 0);

    // Read with the owner's id gives the first row, and Read with -1 the next one until the result
    // is no longer 0. The map is keyed by axis, so the order of the rows does not matter.
    auto axes = [&](qint32 owner) {
        std::map<int, QString> rows;
        svSCAL s;
        for (int rc = target->GetRecordsetForType(135)->Read(owner, &s); rc == 0;
             rc = target->GetRecordsetForType(135)->Read(-1, &s))
            rows[s.ScalID] = s.ScalOpl;
        return rows;
    };
    const qint32 copiedTrend = target->named<svHMIB>('H', trend.Name);
    const svHMIB copied = target->read<svHMIB>('H', copiedTrend);
    EXPECT_EQ(copied.X_ScalID, 0);
    // The reference moves to the copy's own id, because that is the owner its copied scale rows
    // hang on.
    EXPECT_EQ(copied.Y1_ScalID, copiedTrend);
    EXPECT_EQ(copied.Y2_ScalID, copiedTrend);
    const qint32 copiedTop = target->named<svAMIB>('A', QStringLiteral("Top"));
    ASSERT_GT(copiedTop, 0);
    // Axis 1 is missing because X_ScalID is 0. The limit of axis 3 names the copied variable,
    // which nobody chose: it came in through this row alone.
    EXPECT_EQ(axes(copiedTrend),
              (std::map<int, QString>{{2, QStringLiteral("K150")}, {3, QStringLiteral("A%1").arg(copiedTop)}}));
    const qint32 copiedBar = target->named<svBMIB>('B', bar.Name);
    EXPECT_EQ(target->read<svBMIB>('B', copiedBar).ScalID, copiedBar);
    EXPECT_EQ(axes(copiedBar), (std::map<int, QString>{{0, QStringLiteral("K100")}}));
}

TEST_F(ImportTest, PicturesComeFromTheSourceOrTheProgramFolderAndStayInGrafic)
{
    // The picture folder lies in a folder called like the database file without its extension, so
    // Source.mdb belongs to Source/Grafic and Target.mdb to Target/Grafic.
    QDir().mkpath(dir.filePath(QStringLiteral("Source/Grafic")));
    // A name longer than [BMPFile]'s 32 characters is found by the whole name in [Grafic].
    const QString longName = QStringLiteral("Boiler_house_feed_pump_front_view.bmp");
    for (const QString& name : {QStringLiteral("Pump.bmp"), longName}) {
        QFile own(dir.filePath(QStringLiteral("Source/Grafic/") + name));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("BM");
    }
    QFile shared(programFolder + QStringLiteral("/Grafic/Logo.bmp"));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    // Opening for writing creates the file, and it may stay empty: the test asks only whether it
    // is found and whether it is copied.
    shared.close();
    const qint32 pictures = source->GetNewMasterID();
    // One name for each case: another spelling of Pump.bmp, a picture only the program folder has,
    // one that exists nowhere, one that points out of the folder, and the long one.
    for (const QString& name : {QStringLiteral("PUMP.BMP"), QStringLiteral("Logo.bmp"), QStringLiteral("Missing.bmp"),
                                QStringLiteral("..\\evil.bmp"), longName}) {
        // As the picture choice writes a page picture.
        svSTAGRAF g;
        g.Grafic = name;
        // The long name has 37 characters and is cut to "Boiler_house_feed_pump_front_vie". No
        // file is called that, so a search by BMPFile would miss it.
        g.BMPFile = name.left(32);
        source->child(139, pictures, g);
    }
    svFTAST page;
    page.Name = QStringLiteral("Pictures");
    page.StagrafID = pictures;
    const qint32 id = source->add('P', page);
    ASSERT_EQ(importChosen({{'P', id}}), 0);
    const qint32 copied = target->named<svFTAST>('P', QStringLiteral("Pictures"));
    const svFTAST p = target->read<svFTAST>('P', copied);
    // In the source the pictures had an owner number of their own; in the target they hang on the
    // copied page's id.
    EXPECT_EQ(p.StagrafID, copied);
    EXPECT_EQ(target->rows("VSTAGRAF"), 1 + 3);  // default row, the pump, the logo, the long name
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Target/Grafic/PUMP.BMP"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Target/Grafic/") + longName)));
    // The logo's row arrives, but its file is found in the program folder and is not copied into
    // the project.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Target/Grafic/Logo.bmp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Target/evil.bmp"))));
    // There is one prompt for five pictures, so Missing.bmp is left out without a question or
    // message box.
    ASSERT_EQ(prompts.prompts().size(), 1);  // the name that leaves "Grafic"
    EXPECT_TRUE(prompts.prompts().first().text.contains(QStringLiteral("..\\evil.bmp")));
}

TEST_F(ImportTest, AReplacedPageKeepsItsIdAndARefusedOneIsSkipped)
{
    svFTAST page;
    page.Name = QStringLiteral("Overview");
    const qint32 id = source->add('P', page);
    page.Name = QStringLiteral("Alarms");
    const qint32 alarms = source->add('P', page);
    page.Name = QStringLiteral("Overview");
    // Both names now exist in the target, so each of the two pages raises a question.
    const qint32 existing = target->add('P', page);
    page.Name = QStringLiteral("Alarms");
    const qint32 existingAlarms = target->add('P', page);
    // The answers are used up in the order of the questions, which follows the order in which the
    // pages are chosen below.
    prompts.answer(6);  // replace Overview
    prompts.answer(7);  // keep Alarms
    ASSERT_EQ(importChosen({{'P', id}, {'P', alarms}}), 0);
    // Replacing means deleting the old page and writing the copy under the same id, so whatever
    // names that id in the target still finds a page.
    EXPECT_EQ(target->deletes, QStringList{QStringLiteral("P%1").arg(existing)});
    EXPECT_EQ(target->named<svFTAST>('P', QStringLiteral("Overview")), existing);
    EXPECT_EQ(target->named<svFTAST>('P', QStringLiteral("Alarms")), existingAlarms);
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_TRUE(prompts.prompts().first().text.contains(QStringLiteral("\"Overview\" already exists")));
}

TEST_F(ImportTest, AnObjectThatCannotBeReplacedIsSkippedNeverWrittenUnderKeyZero)
{
    svFTAST page;
    page.Name = QStringLiteral("Start");
    const qint32 id = source->add('P', page);
    target->add('P', page);
    // The answer below is to replace, but the target then declines to delete its page. With the
    // old row still there, its id is not free for the copy.
    target->refuseDeletes = true;
    prompts.answer(6);
    const int before = target->rows("VFTAST");
    // A skipped object is not a failure: the import goes on to its end and returns 0.
    ASSERT_EQ(importChosen({{'P', id}}), 0);
    // An equal count shows that the old page is still there and that no second one was written
    // next to it.
    EXPECT_EQ(target->rows("VFTAST"), before);
    EXPECT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines.first().contains(QStringLiteral("Start")));
}

TEST_F(ImportTest, AFailureHalfwayLeavesTheTargetAsItWas)
{
    const qint32 limit = variable(QStringLiteral("Limit"));
    const qint32 function = source->GetNewMasterID();
    svFUNCT f;
    f.FktParameter = QStringLiteral("A%1;").arg(limit);
    source->child(131, function, f);
    svFTAST page;
    page.Name = QStringLiteral("Doomed");
    page.FktID = function;
    const qint32 id = source->add('P', page);
    // SQLite refuses a trigger on a table that does not exist, so the set for 131 is opened and
    // checked first.
    ASSERT_EQ(target->GetRecordsetForType(131)->OpenTest(), 0);
    dao::Error error;
    // Only inserts into VFUNCT are refused. Pages and variables can still be written, so the
    // import breaks off in the middle of its work.
    ASSERT_TRUE(target->GetProjectDatabase()->execute(
        "CREATE TRIGGER refuse_functions BEFORE INSERT ON [VFUNCT] BEGIN SELECT RAISE(ABORT, 'refused'); END",
        &error));
    const int pages = target->rows("VFTAST"), variables = target->rows("VAMIB");
    EXPECT_EQ(importChosen({{'P', id}}), -1);
    // Rows written before the refusal must be gone again, the variable that came along as a
    // dependency included.
    EXPECT_EQ(target->rows("VFTAST"), pages);
    EXPECT_EQ(target->rows("VAMIB"), variables);
    // After a failure the target is reloaded and no update is counted; a successful import counts
    // one update.
    EXPECT_EQ(target->reloads, 1);
    EXPECT_EQ(target->updates, 0);
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines.first().contains(QStringLiteral("Nothing was imported")));
}

TEST_F(ImportTest, ASourceThatDoesNotOpenIsNamed)
{
    CImport in;
    in.Init(target.get(), QString(), nullptr);
    // The path is given directly and no stream has been read, so the list is still empty when the
    // type of its first entry is asked for: that gives 0.
    EXPECT_EQ(in.OpenSourceDatabase(dir.filePath(QStringLiteral("Gone.mdb"))), -1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().first().text.contains(QStringLiteral("Gone.mdb")));
    EXPECT_EQ(in.GetElementType(0), 0);
    // Without data of the format (here: without any clipboard) the list stays empty.
    in.ReadClipboard(QStringLiteral("application/x-qt-windows-mime;value=\"VISU Export\""), nullptr);
    EXPECT_EQ(in.List().GetSize(), 0);
    EXPECT_EQ(in.GetElementType(0), 0);
}

// Moves whole groups through the steps of the dialog. The source is exported as a group, then each
// test calls ReadStream, OpenSourceDatabase, ClassifyElements and ImportClassifiedElements in that
// order. Classifying sorts out name clashes and maps stations and drivers onto rows of the target;
// importing then writes the copies, and clashing members get the prefix I_.
class GroupImportTest : public TransferFixture {
protected:
    // The connection, the only member of a group "Lines", exported from the source.
    void exportConnection(const svPC& pc)
    {
        svGROUP g;
        g.Name = QStringLiteral("Lines");
        const qint32 group = source->add('X', g);
        // The connection is stored first, because the member list needs its id. The station and
        // driver it names are not members and get into the list only through it.
        source->groupMembers = {{'U', source->add('U', pc)}};
        exportGroup(*source, group);
        source->close();
    }
    // The group export of the source, read back as the group-import dialog reads it.
    void exportGroup(TransferProject& from, qint32 group)
    {
        CExport out;
        out.Init(&from, from.GetProjectDatabase(), nullptr);
        ASSERT_EQ(out.ExportElementList(group), 0);
        stream = out.Serialize();
    }
    QByteArray stream;
};

// The target row an entry of the import's list was mapped to; -1 when none was.
qint32 mappedTarget(const CImport& in, int code, qint32 id)
{
    for (int i = 0; i < in.List().GetSize(); ++i) {
        const auto* e = static_cast<const svElementList*>(in.List().GetAt(i));
        // Classifying leaves the id of the target row in the entry's ParentID. The first entry of
        // this code and id decides.
        if (e->TargetType == code && e->TargetID == id)
            return e->ParentID;
    }
    return -1;
}

TEST_F(GroupImportTest, IntoItsOwnProjectMembersAreCopiedAndDependenciesMapOntoThemselves)
{
    svGROUP g;
    g.Name = QStringLiteral("Plant");
    const qint32 group = target->add('X', g);
    svAMIB a;
    a.Name = QStringLiteral("Limit");
    a.OplType = a.UplType = 'K';
    const qint32 limit = target->add('A', a);
    // 31 characters, so the prefix cannot be added without losing something at the end.
    a.Name = QStringLiteral("A_name_that_is_thirty_one_chars");
    // The variable carries its group by name, not by id, so this text has to follow when the group
    // is renamed.
    a.Group1 = g.Name;
    a.UplType = 'A';
    a.Uplaus = QStringLiteral("A%1").arg(limit);
    const qint32 member = target->add('A', a);
    target->groupMembers = {{'A', member}};
    exportGroup(*target, group);

    CImport in;
    in.Init(target.get(), QString(), nullptr);
    ASSERT_TRUE(in.ReadStream(stream));
    ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
    EXPECT_TRUE(in.IsSameDatabase());
    ASSERT_EQ(in.GetElementType(0), 'X');
    EXPECT_EQ(in.ClassifyElements(), 3);  // group and member chosen, the limit a dependency
    // Group and member both clash, since their own originals already hold the names in this
    // project. The limit is counted in the other list.
    EXPECT_EQ(in.SelectedClashes().GetSize(), 2);
    EXPECT_EQ(in.DependencyClashes().GetSize(), 1);
    ASSERT_EQ(in.ImportClassifiedElements(), 0);
    // With "I_" the name would have 33 characters; the copy keeps 31, so the final "rs" drops off.
    const qint32 copy = target->named<svAMIB>('A', QStringLiteral("I_A_name_that_is_thirty_one_cha"));
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, member);
    const svAMIB copied = target->read<svAMIB>('A', copy);
    // The limit is mapped onto itself, so the copied member names the very same row and no second
    // limit appears.
    EXPECT_EQ(copied.Uplaus, QStringLiteral("A%1").arg(limit));
    EXPECT_GT(target->named<svGROUP>('X', QStringLiteral("I_Plant")), 0);
    EXPECT_EQ(copied.Group1, QStringLiteral("I_Plant"));
    EXPECT_EQ(target->updates, 1);
}

TEST_F(GroupImportTest, IntoAnotherProjectAClashIsCopiedUnderThePrefix)
{
    svGROUP g;
    g.Name = QStringLiteral("Plant");
    const qint32 group = source->add('X', g);
    svAMIB a;
    a.Name = QStringLiteral("Tank");
    a.Group1 = g.Name;
    a.OplType = a.UplType = 'K';
    const qint32 tank = source->add('A', a);
    source->groupMembers = {{'A', tank}};
    exportGroup(*source, group);
    source->close();
    // The target's Tank shares only the name and belongs to no group.
    a.Group1.clear();
    const qint32 existing = target->add('A', a);

    CImport in;
    in.Init(target.get(), QString(), nullptr);
    ASSERT_TRUE(in.ReadStream(stream));
    ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
    // Tank is the one clash. The group "Plant" does not exist in the target yet and therefore
    // keeps its name.
    EXPECT_EQ(in.ClassifyElements(), 1);
    ASSERT_EQ(in.ImportClassifiedElements(), 0);
    EXPECT_EQ(target->named<svAMIB>('A', QStringLiteral("Tank")), existing);
    EXPECT_GT(target->named<svAMIB>('A', QStringLiteral("I_Tank")), 0);
    EXPECT_GT(target->named<svGROUP>('X', QStringLiteral("Plant")), 0);
    // The checks by name left no index of our collation in the target.
    for (const char* table : {"VAMIB", "VGROUP"})
        stock_sqlite::expectEveryToolOpens(dir.filePath(QStringLiteral("Target.mdb")), QString::fromLatin1(table));
}

// Print records and pointer instruments are members of a group as any other kind: the
// export lists them as chosen, and the import copies them, a clash under the prefix.
TEST_F(GroupImportTest, PrintRecordsAndPointerInstrumentsOfTheGroupArrive)
{
    svGROUP g;
    g.Name = QStringLiteral("Reports");
    const qint32 group = source->add('X', g);
    svPRINTRECORD shift;
    shift.Name = QStringLiteral("Shift");
    shift.Group1 = g.Name;
    svPMIB gauge;
    gauge.Name = QStringLiteral("Gauge");
    gauge.Group1 = g.Name;
    source->groupMembers = {{'Z', source->add('Z', shift)}, {'p', source->add('p', gauge)}};
    exportGroup(*source, group);
    source->close();
    // The row is used again for the target, this time without a group, so "Shift" clashes and
    // "Gauge" does not.
    shift.Group1.clear();
    const qint32 existing = target->add('Z', shift);

    CImport in;
    in.Init(target.get(), QString(), nullptr);
    ASSERT_TRUE(in.ReadStream(stream));
    ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
    ASSERT_GE(in.ClassifyElements(), 0);
    ASSERT_EQ(in.ImportClassifiedElements(), 0);
    EXPECT_EQ(target->named<svPRINTRECORD>('Z', QStringLiteral("Shift")), existing);
    const qint32 copy = target->named<svPRINTRECORD>('Z', QStringLiteral("I_Shift"));
    ASSERT_GT(copy, 0);
    // The group itself did not clash, so its copy is still "Reports" and the record names it
    // without the prefix, although the record was renamed.
    EXPECT_EQ(target->read<svPRINTRECORD>('Z', copy).Group1, QStringLiteral("Reports"));
    const qint32 pointer = target->named<svPMIB>('p', QStringLiteral("Gauge"));
    ASSERT_GT(pointer, 0);
    EXPECT_EQ(target->read<svPMIB>('p', pointer).Group1, QStringLiteral("Reports"));
}

TEST_F(GroupImportTest, StationsMapByNumberElseOntoTheLastOfTheirProtocol)
{
    auto driver = [](TransferProject& p, qint16 protocol) {
        svDRIVER d;
        d.Name = QStringLiteral("Driver%1").arg(protocol);
        d.ProtocolType = protocol;
        return p.add('V', d);
    };
    // Stations are child rows of a driver; child returns the id of the new row, which the tests
    // compare with the mapping.
    auto station = [](TransferProject& p, qint32 owner, qint16 number) {
        svSTATION s;
        s.Name = QStringLiteral("Station%1").arg(number);
        s.StationNo = number;
        return p.child(146, owner, s);
    };
    const qint32 sourceDriver = driver(*source, 7);
    const qint32 byNumber = station(*source, sourceDriver, 2);
    const qint32 byProtocol = station(*source, sourceDriver, 9);
    const qint32 targetDriver = driver(*target, 7);
    const qint32 two = station(*target, targetDriver, 2);
    // Added between the other two, so the numbers run 2, 1, 3 and the station expected as the last
    // one is neither the first row nor the only other candidate.
    station(*target, targetDriver, 1);
    const qint32 last = station(*target, targetDriver, 3);
    svGROUP g;
    g.Name = QStringLiteral("Lines");
    const qint32 group = source->add('X', g);
    // One connection for each station, because a station enters the list through a connection that
    // names it.
    auto connection = [&](qint32 stationId) {
        svPC pc;
        pc.Name = QStringLiteral("PC%1").arg(stationId);
        pc.DriverID = sourceDriver;
        pc.StationID = stationId;
        return source->add('U', pc);
    };
    source->groupMembers = {{'U', connection(byNumber)}, {'U', connection(byProtocol)}};
    exportGroup(*source, group);
    source->close();

    CImport in;
    in.Init(target.get(), QString(), nullptr);
    ASSERT_TRUE(in.ReadStream(stream));
    ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
    ASSERT_GE(in.ClassifyElements(), 0);
    const auto mapped = [&in](int code, qint32 id) { return mappedTarget(in, code, id); };
    EXPECT_EQ(mapped(146, byNumber), two);
    // No station of the target has number 9, so it falls to the last one under a driver of
    // protocol 7, which is number 3.
    EXPECT_EQ(mapped(146, byProtocol), last);
    EXPECT_EQ(mapped('V', sourceDriver), targetDriver);
}

// With two drivers of the protocol in the target, a connection's driver is the one that
// owns the station its connection was mapped to, as the driver sheet looks it up.
TEST_F(GroupImportTest, ADriverFollowsTheStationItsConnectionWasMappedTo)
{
    svDRIVER d;
    d.ProtocolType = 7;
    d.Name = QStringLiteral("Line");
    const qint32 sourceDriver = source->add('V', d);
    svSTATION s;
    s.Name = QStringLiteral("Boiler");
    s.StationNo = 2;
    const qint32 sourceStation = source->child(146, sourceDriver, s);
    d.Name = QStringLiteral("First");
    const qint32 first = target->add('V', d);
    d.Name = QStringLiteral("Second");
    const qint32 second = target->add('V', d);
    // The first driver has the right protocol but only station 1. Going by protocol alone could
    // pick it, and the connection would then name a driver that does not own its station.
    s.StationNo = 1;
    target->child(146, first, s);
    s.StationNo = 2;
    const qint32 two = target->child(146, second, s);
    svPC pc;
    pc.Name = QStringLiteral("BoilerBits");
    pc.DriverID = sourceDriver;
    pc.StationID = sourceStation;
    exportConnection(pc);

    CImport in;
    in.Init(target.get(), QString(), nullptr);
    ASSERT_TRUE(in.ReadStream(stream));
    ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
    ASSERT_GE(in.ClassifyElements(), 0);
    const auto mapped = [&in](int code, qint32 id) { return mappedTarget(in, code, id); };
    EXPECT_EQ(mapped(146, sourceStation), two);
    // The driver owns the station: the driver sheet's look-up of the station finds it.
    EXPECT_EQ(mapped('V', sourceDriver), second);
}

// A message names its station's fault or operation bit array. The station is mapped onto
// the target's, so the message names that station's array, not a copy of the source's.
TEST_F(GroupImportTest, AMessageOnItsStationsBitArrayNamesTheArrayOfTheStationItWasMappedTo)
{
    struct Arrays {
        qint32 fault, operation;
    };
    // Builds the same driver and station number in either project, so the stations match by
    // number. The prefix makes only the connections' names differ, so a wrongly copied one can be
    // told apart.
    auto station = [](TransferProject& p, const QString& prefix) {
        svDRIVER d;
        d.ProtocolType = 7;
        d.Name = QStringLiteral("Line");
        const qint32 driver = p.add('V', d);
        svSTATION s;
        s.Name = QStringLiteral("Boiler");
        s.StationNo = 2;
        const qint32 id = p.child(146, driver, s);
        svPC pc;
        pc.DriverID = driver;
        pc.StationID = id;
        pc.Name = prefix + QStringLiteral("Faults");
        // Values in braces are evaluated from left to right, so the fault array is stored under
        // the first name before the comma expression renames the row and stores the second.
        const Arrays arrays{p.add('U', pc), (pc.Name = prefix + QStringLiteral("Operations"), p.add('U', pc))};
        dao::Error error;
        // The station must exist before its connections can name it, and they must exist before it
        // can name them. The two columns are therefore filled in afterwards, on the row already
        // stored.
        auto st = p.GetProjectDatabase()->privateStatement(
            "UPDATE [VSTATION] SET [FaultBitArrayPCID] = ?, [OperationBitArrayPCID] = ? WHERE [ID] = ?", &error);
        EXPECT_TRUE(st);
        st->bindInt(1, arrays.fault);
        st->bindInt(2, arrays.operation);
        st->bindInt(3, id);
        EXPECT_EQ(st->step(), SQLITE_DONE);
        return arrays;
    };
    const Arrays from = station(*source, QStringLiteral("Source"));
    const Arrays into = station(*target, QStringLiteral("Target"));
    svGROUP g;
    g.Name = QStringLiteral("Alarms");
    const qint32 group = source->add('X', g);
    svERRORMSG fault;
    fault.Name = QStringLiteral("Overheat");
    fault.PVID = from.fault;
    svERRORMSG status;
    status.Name = QStringLiteral("Running");
    status.PVID = from.operation;
    // The fault message goes in as 'E' and the status message as 'F', so both columns of the
    // station are followed.
    source->groupMembers = {{'E', source->add('E', fault)}, {'F', source->add('F', status)}};
    exportGroup(*source, group);
    source->close();

    CImport in;
    in.Init(target.get(), QString(), nullptr);
    ASSERT_TRUE(in.ReadStream(stream));
    ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
    ASSERT_GE(in.ClassifyElements(), 0);
    ASSERT_EQ(in.ImportClassifiedElements(), 0);
    EXPECT_EQ(target->read<svERRORMSG>('E', target->named<svERRORMSG>('E', fault.Name)).PVID, into.fault);
    EXPECT_EQ(target->read<svERRORMSG>('F', target->named<svERRORMSG>('F', status.Name)).PVID, into.operation);
    // A look-up by name gives 0 when there is no such row: the source's array was not copied
    // along.
    EXPECT_EQ(target->named<svPC>('U', QStringLiteral("SourceFaults")), 0);
}

// A recipe's pages record and variable rows travel with it; a list exported before its
// pages were listed still imports the recipe, whose pages the document completes later.
TEST_F(GroupImportTest, ARecipeBringsItsPagesAndVariableRowsAndAnOlderListStillImports)
{
    svAMIB temperature;
    temperature.Name = QStringLiteral("Temperature");
    const qint32 variable = source->add('A', temperature);
    svRECIPE recipe;
    recipe.Name = QStringLiteral("Batch");
    recipe.CommonID = source->add('R', recipe);
    svMibList entry;
    entry.MibID = variable;
    entry.MibType = 'A';
    // The recipe's own id also serves as the owner of its variable list, so it is set once the
    // entry is stored, and the recipe is written a second time.
    recipe.MIBListID = source->child(130, recipe.CommonID, entry) > 0 ? recipe.CommonID : 0;
    ASSERT_EQ(source->GetRecordsetForType('R')->Write(recipe.CommonID, &recipe), 0);
    svRECTEMP pages;
    pages.CommonID = recipe.CommonID;
    // Each pair joins a field of the pages record with its number, so the loop stores Rec_Batch_0
    // to Rec_Batch_3 and puts each new id into its field.
    for (auto [slot, n] : {std::pair{&pages.Page_0, 0}, {&pages.Page_1, 1}, {&pages.Page_2, 2}, {&pages.Page_3, 3}}) {
        svFTAST page;
        page.Name = QStringLiteral("Rec_Batch_%1").arg(n);
        *slot = source->add('P', page);
    }
    // Written through a set of its own under the recipe's id: that shared key is what ties the
    // pages record to the recipe.
    CDaoUserRecordset(VRECTEMP_Def, source->GetProjectDatabase()).Write(recipe.CommonID, &pages);
    svRMIBLIST row;
    row.ID = 2;
    row.ParentID = recipe.CommonID;
    row.MibID = variable;
    row.MibType = 'A';
    row.Length = 6;
    CDaoUserRecordset(VRMIBLIST_Def, source->GetProjectDatabase()).Write(row.ID, &row);
    svGROUP g;
    g.Name = QStringLiteral("Recipes");
    const qint32 group = source->add('X', g);
    source->groupMembers = {{'R', recipe.CommonID}};
    exportGroup(*source, group);
    source->close();

    // Used for both lists. The import object lives only inside the call, so the second run starts
    // afresh, but on a target that already holds the first copy.
    auto import = [&](const QByteArray& list) {
        CImport in;
        in.Init(target.get(), QString(), nullptr);
        ASSERT_TRUE(in.ReadStream(list));
        ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
        ASSERT_GE(in.ClassifyElements(), 0);
        ASSERT_EQ(in.ImportClassifiedElements(), 0);
    };
    import(stream);
    const qint32 copied = target->named<svRECIPE>('R', recipe.Name);
    ASSERT_GT(copied, 0);
    svRECTEMP copiedPages;
    ASSERT_EQ(CDaoUserRecordset(VRECTEMP_Def, target->GetProjectDatabase()).Read(copied, &copiedPages), 0);
    EXPECT_EQ(copiedPages.Page_0, target->named<svFTAST>('P', QStringLiteral("Rec_Batch_0")));
    EXPECT_EQ(copiedPages.Page_3, target->named<svFTAST>('P', QStringLiteral("Rec_Batch_3")));
    // The comparisons above would also hold if page and reference were both 0.
    EXPECT_GT(copiedPages.Page_3, 0);
    svRMIBLIST copiedRow;
    ASSERT_EQ(CDaoUserRecordset(VRMIBLIST_Def, target->GetProjectDatabase()).Read(copied, &copiedRow), 0);
    EXPECT_EQ(copiedRow.MibID, target->named<svAMIB>('A', temperature.Name));
    EXPECT_EQ(copiedRow.Length, 6);

    // The same group as an export that did not list the recipe's pages.
    QString path;
    CElementListArray entries, older;
    ASSERT_TRUE(ReadTransferList(stream, &path, &entries));
    // Takes out the page entries alone and keeps the others in their order, so the group still
    // comes first.
    for (int i = 0; i < entries.GetSize(); ++i)
        if (entries.GetAt(i)->TargetType != 'P')
            older.SetAtGrow(older.GetSize(), entries.GetAt(i));
    import(WriteTransferList(path, older));
    // "Batch" is taken by the first import, so the second recipe arrives under the prefix.
    const qint32 again = target->named<svRECIPE>('R', QStringLiteral("I_Batch"));
    ASSERT_GT(again, 0);
    // Here the read returns 1 where the first copy's returned 0: the second recipe has no pages
    // record, and so none that names pages which did not come along.
    EXPECT_EQ(CDaoUserRecordset(VRECTEMP_Def, target->GetProjectDatabase()).Read(again, &copiedPages), 1);
}

TEST_F(GroupImportTest, AStationWithoutPartnerStopsTheImport)
{
    svDRIVER d;
    d.ProtocolType = 7;
    const qint32 sourceDriver = source->add('V', d);
    svSTATION s;
    s.Name = QStringLiteral("Remote");
    const qint32 st = source->child(146, sourceDriver, s);
    target->add('V', d);  // a driver of the protocol, but its stations are another's
    // The second driver of the target owns a station with the same name and number, but under
    // protocol 8. A station counts as a partner only within its own protocol.
    d.ProtocolType = 8;
    const qint32 targetDriver = target->add('V', d);
    target->child(146, targetDriver, s);
    svPC pc;
    pc.DriverID = sourceDriver;
    pc.StationID = st;
    exportConnection(pc);
    CImport in;
    in.Init(target.get(), QString(), nullptr);
    ASSERT_TRUE(in.ReadStream(stream));
    ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
    // Classifying fails before anything is written, and the message names the station so that the
    // user knows which one is missing.
    EXPECT_EQ(in.ClassifyElements(), -1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().first().text.contains(QStringLiteral("\"Remote\""))) << prompts.prompts().first().text.toStdString();
}

}  // namespace
}  // namespace transfer_test

namespace transfer_test {
namespace {

TEST_F(ImportTest, AFieldTheSourceLacksArrivesWithItsDefault)
{
    const qint32 id = variable(QStringLiteral("Old"));
    dao::Error error;
    ASSERT_TRUE(source->GetProjectDatabase()->execute("ALTER TABLE [VAMIB] DROP COLUMN [DefVal]", &error))
        << error.message.toStdString();
    // Taken after the column is dropped, since that step changes the file itself; from here on the
    // source must stay as it is.
    const QByteArray before = sourceHash();
    ASSERT_EQ(importChosen({{'A', id}}), 0);
    EXPECT_EQ(sourceHash(), before);
    const svAMIB copied = target->read<svAMIB>('A', target->named<svAMIB>('A', QStringLiteral("Old")));
    EXPECT_EQ(copied.Oplaus, QStringLiteral("K12.5"));
    svAMIB defaults;
    // Id 0 is the table's default row. The copied variable has to take the missing value from
    // there.
    ASSERT_EQ(target->GetRecordsetForType('A')->Read(0, &defaults), 0);
    EXPECT_EQ(copied.DefVal, defaults.DefVal);
}

TEST_F(ImportTest, ACollectionOfAnotherProjectTravelsAndTheSourceIsLetGo)
{
    const qint32 reading = variable(QStringLiteral("Reading"));
    const qint32 list = source->GetNewMasterID();
    svMibList entry;
    entry.MibID = reading;
    entry.MibType = 'A';
    source->child(130, list, entry);
    svCOLLECTION collection;
    // The quote and the percent sign would break a name pasted straight into an SQL text or a
    // format string.
    collection.Name = QStringLiteral("O'Neil 50%");
    collection.MIBListID = list;
    const qint32 id = source->add('N', collection);
    // The same name in the target: the question names it and Yes replaces it.
    collection.MIBListID = 0;
    // The target's collection has no list, so a list id above 0 afterwards can only have come from
    // the copy.
    const qint32 existing = target->add('N', collection);
    prompts.answer(6);
    ASSERT_EQ(importChosen({{'N', id}}), 0);
    EXPECT_EQ(target->deletes, QStringList{QStringLiteral("N%1").arg(existing)});
    // The replaced collection keeps its id, so the copy is read under the old number.
    const svCOLLECTION copied = target->read<svCOLLECTION>('N', existing);
    ASSERT_GT(copied.MIBListID, 0);
    // From the collection through its list to the variable: both numbers on the way are new ones
    // of the target.
    const svMibList copiedEntry = target->read<svMibList>(130, copied.MIBListID);
    const qint32 copiedId = copiedEntry.MibID;
    EXPECT_EQ(copiedId, target->named<svAMIB>('A', QStringLiteral("Reading")));
    // The import is gone: the source can be opened for writing again.
    dao::Error error;
    EXPECT_NE(dao::Database::open(dir.filePath(QStringLiteral("Source.mdb")), &error), nullptr)
        << error.message.toStdString();
}

}  // namespace
}  // namespace transfer_test
