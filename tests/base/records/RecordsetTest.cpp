// Tables, keys, walks, finds and deletes of the record set.
#include "DisplayDaoException.h"
#include "MakeNameUnique.h"
#include "RecordFixture.h"
#include "MessageFormat.h"
#include "Statement.h"
#include "TableNameIndex.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// The table as an older program version left it: two fields fewer.
struct svObjectOld {
    qint32 ParentID = 0;
    qint32 ID = 0;
    QString Name;
};

// Uses the table name of VOBJECT_Def with only three of its ten fields, so opening the full
// definition afterwards has to add the other seven.
const TableDefinition VOBJECT_Old = TableDefinition::of<svObjectOld>(
    "VOBJECT", {
                   field<&svObjectOld::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
                   field<&svObjectOld::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
                   field<&svObjectOld::Name>("[Name]", dbText, 31, dbVariableField, "Object_0"),
               });

// The same table where [Level] is a text.
struct svObjectClash {
    qint32 ParentID = 0;
    qint32 ID = 0;
    QString Level;
};

// [Level] is a text of 10 here and a two-byte integer in VOBJECT_Def. Such a difference cannot be
// settled by adding a field.
const TableDefinition VOBJECT_Clash = TableDefinition::of<svObjectClash>(
    "VOBJECT", {
                   field<&svObjectClash::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
                   field<&svObjectClash::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
                   field<&svObjectClash::Level>("[Level]", dbText, 10, dbVariableField, ""),
               });

// A table without any key field.
struct svPlain {
    QString Text;
    qint32 Number = 0;
};

// With neither an owner nor an id field, lookups by key have nothing to compare with and return
// -4. The default "first" makes the table's initial row recognizable.
const TableDefinition VPLAIN_Def =
    TableDefinition::of<svPlain>("VPLAIN", {
                                               field<&svPlain::Text>("[Text]", dbText, 10, dbVariableField, "first"),
                                               field<&svPlain::Number>("[Number]", dbLong, 4, dbFixedField, "0"),
                                           });

class Recordset : public RecordFixture {
protected:
    // The rows of VNAMED that carry the id.
    int rowsOf(qint32 id)
    {
        // Counts with plain SQL, so the answer does not depend on what a set remembers about its
        // keys. A failed step gives -1, which cannot be mistaken for "no rows".
        dao::Statement* st = db->statement("SELECT count(*) FROM VNAMED WHERE CommonID = ?", nullptr);
        dao::StatementScope scope(st);
        st->bindInt(1, id);
        return st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
    }
    // Adds rows under an owner; returns their ids.
    QList<qint32> addRows(CDaoUserRecordset& set, qint32 owner, const QStringList& names)
    {
        // Each name gets a new record, so values of one row cannot leak into the next. Write fills
        // in o.ID, and the ids come back in the order of the names.
        QList<qint32> ids;
        for (const QString& name : names) {
            svObject o;
            o.ParentID = owner;
            o.Name = name;
            EXPECT_EQ(set.Write(0, &o), 0) << str(name);
            ids << o.ID;
        }
        return ids;
    }
    // Collects names until Read returns something other than 0. An owner as first with -1 as next
    // stays within that owner's rows; -2 with -3 goes through the whole set, default row included.
    QStringList walk(CDaoUserRecordset& set, long first, long next)
    {
        QStringList names;
        svObject o;
        for (int rc = set.Read(first, &o); rc == 0; rc = set.Read(next, &o))
            names << o.Name;
        return names;
    }
    // Lists the owners in row order, which shows removed rows as gaps and detached rows as
    // negative numbers.
    QList<qint32> parents(CDaoUserRecordset& set)
    {
        QList<qint32> result;
        svObject o;
        for (int rc = set.Read(-2, &o); rc == 0; rc = set.Read(-3, &o))
            result << o.ParentID;
        return result;
    }
    QString outputText() const
    {
        QString all;
        for (const OutLine& l : output.lines)
            all += l.text + u'\n';
        return all;
    }
};

TEST_F(Recordset, NewTableGetsFieldsIndexesAndDefaultRow)
{
    // The set starts without a definition; Open supplies it and creates the missing table.
    CDaoUserRecordset set(db.get());
    ASSERT_EQ(set.Open(VOBJECT_Def, db.get()), 0);
    EXPECT_EQ(set.GetStatus(), 1);
    EXPECT_EQ(set.GetDefaultSQL(), QStringLiteral("[VOBJECT]"));

    std::vector<dao::ColumnInfo> columns;
    ASSERT_TRUE(db->columns(u"VOBJECT", &columns, nullptr));
    ASSERT_EQ(int(columns.size()), VOBJECT_Def.fieldCount());
    // Compares by position as well, because the columns must be created in definition order.
    for (int i = 0; i < VOBJECT_Def.fieldCount(); ++i) {
        EXPECT_EQ(columns[std::size_t(i)].name, VOBJECT_Def.columnName(i));
        EXPECT_EQ(columns[std::size_t(i)].dao.type, VOBJECT_Def.field(i).type);
        EXPECT_EQ(columns[std::size_t(i)].dao.size, VOBJECT_Def.field(i).size);
    }
    const auto indexed = db->indexedColumns(u"VOBJECT", nullptr);
    EXPECT_EQ(QStringList(indexed.begin(), indexed.end()), (QStringList{"ParentID", "ID"}));

    EXPECT_EQ(set.GetRecordCount(), 1);
    svObject row;
    // Id 0 belongs to the default row and is not accepted as a key, hence -4 and not "not found".
    // GetDefault is the way to that row.
    EXPECT_EQ(set.Read_ID(0, &row), -4);
    ASSERT_EQ(set.GetDefault(&row), 0);
    EXPECT_EQ(row.ID, 0);
    EXPECT_EQ(row.Name, QStringLiteral("Object_0"));
    EXPECT_EQ(row.Kind, 75);
    EXPECT_EQ(row.Level, 3);
    EXPECT_EQ(row.Scale, 1.5f);
    EXPECT_EQ(row.Flag, 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(Recordset, MissingFieldIsAddedAndATypeClashReported)
{
    {
        // The inner block ends the old set before the table is opened with the larger definition.
        CDaoUserRecordset old(VOBJECT_Old, db.get());
        svObjectOld o;
        o.ParentID = 1;
        o.Name = QStringLiteral("written before");
        ASSERT_EQ(old.Write(0, &o), 0);
    }
    CDaoUserRecordset set(db.get());
    ASSERT_EQ(set.Open(VOBJECT_Def, db.get()), 0);
    // Listed in definition order, since one warning per added field is expected in just that
    // order. Open still returns 0, because a missing field can be repaired.
    const QStringList added = {"Comment", "Kind", "Level", "Scale", "Flag", "State", "Data"};
    ASSERT_EQ(output.lines.size(), added.size()) << str(outputText());
    for (int i = 0; i < added.size(); ++i) {
        const OutLine& line = output.lines[i];
        EXPECT_EQ(line.tab, 2);
        EXPECT_FALSE(line.bold) << "a warning";
        EXPECT_TRUE(line.text.contains(QStringLiteral("32793"))) << str(line.text);
        EXPECT_TRUE(line.text.contains(QStringLiteral("VOBJECT")) && line.text.contains(added[i])) << str(line.text);
    }
    // Rows written before read the new fields with their defaults.
    svObject row;
    ASSERT_EQ(set.Read(1, &row), 0);
    EXPECT_EQ(row.Name, QStringLiteral("written before"));
    EXPECT_EQ(row.Kind, 75);
    EXPECT_EQ(row.Level, 3);
    // Drops the seven warnings so that the next counts cover only the clash.
    output.lines.clear();

    CDaoUserRecordset clash(db.get());
    EXPECT_EQ(clash.Open(VOBJECT_Clash, db.get()), 4);
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines[0].bold) << "an error";
    EXPECT_TRUE(output.lines[0].text.contains(QStringLiteral("32794"))) << str(output.lines[0].text);
    EXPECT_TRUE(output.lines[0].text.contains(QStringLiteral("Level")));
    // A clash is not remembered as settled: Read and Write each check the table again, fail with
    // -1 and report once more, which makes 1 + 2 = 3 lines.
    svObjectClash c;
    EXPECT_EQ(clash.Read(1, &c), -1);
    EXPECT_EQ(clash.Write(0, &c), -1);
    EXPECT_EQ(output.lines.size(), 3) << "every operation checks again";
    EXPECT_EQ(clash.GetStatus(), -1);
}

TEST_F(Recordset, AutoIdsAcrossTwoSetsOnOneTable)
{
    CDaoUserRecordset first(VOBJECT_Def, db.get());
    addRows(first, 1, {"a", "b"});  // ids 1 and 2 beside the default row's 0
    svObject five;
    five.ParentID = 1;
    // Add ignores this 5 and numbers the row 3. The SQL below then moves it to 5, which leaves a
    // gap that the next number must not fall into.
    five.ID = 5;
    ASSERT_EQ(first.Add(&five), 0);
    ASSERT_EQ(db->execute("UPDATE VOBJECT SET ID = 5 WHERE ID = 3", nullptr), true);

    // Both sets are created before either writes, so each has to notice numbers the other has
    // used. The ids run 6 for mine, 7 for other and 8 for mine; counting on from its own 6 would
    // have given mine a second 7.
    CDaoUserRecordset mine(VOBJECT_Def, db.get());
    CDaoUserRecordset other(VOBJECT_Def, db.get());
    svObject o;
    o.ParentID = 2;
    ASSERT_EQ(mine.Write(0, &o), 0);
    EXPECT_EQ(o.ID, 6) << "one above the last row's id";
    ASSERT_EQ(other.Write(0, &o), 0);
    EXPECT_EQ(o.ID, 7);
    ASSERT_EQ(mine.Write(0, &o), 0);
    EXPECT_EQ(o.ID, 8) << "ids taken by another set are skipped";

    // A key that is not there adds a row, numbered by the set, not by the key.
    o.ID = 0;
    ASSERT_EQ(mine.Write(50, &o), 0);
    EXPECT_EQ(o.ID, 9);
    EXPECT_EQ(mine.Read_ID(50, &o), 1);
}

TEST_F(Recordset, WriteByKeyAfterAReadThatMissedItAddsOnlyWhileNothingChanged)
{
    CDaoUserRecordset mine(VNAMED_Def, db.get());
    CDaoUserRecordset other(VNAMED_Def, db.get());
    svNamed row;
    row.Name = QStringLiteral("first");
    for (const qint32 id : {7, 8}) {
        row.CommonID = id;
        // A null record is allowed here: the read only looks for the key and returns 1 when no row
        // has it. The write that follows may use that answer as long as the table stays unchanged.
        ASSERT_EQ(mine.Read(id, nullptr), 1);
        ASSERT_EQ(mine.Write(id, &row), 0);
        EXPECT_EQ(rowsOf(id), 1);
    }
    // The row came in through another set between the read and the write: the write
    // edits it instead of adding a second one.
    ASSERT_EQ(mine.Read(9, nullptr), 1);
    row.CommonID = 9;
    // This write makes the miss that mine has just seen out of date. Trusting it would leave two
    // rows with key 9.
    ASSERT_EQ(other.Write(9, &row), 0);
    row.Name = QStringLiteral("second");
    ASSERT_EQ(mine.Write(9, &row), 0);
    EXPECT_EQ(rowsOf(9), 1);
    svNamed stored;
    ASSERT_EQ(other.Read(9, &stored), 0);
    EXPECT_EQ(stored.Name, QStringLiteral("second"));
}

// Fresh keys in a row: once a write found its key missing, the set knows the table's
// highest key and adds keys above it without looking. Each way another key can get into
// the table must still find the row instead of adding a second one.
TEST_F(Recordset, WritesOfKeysAboveTheHighestOneAddWhateverElseWroteTheTable)
{
    CDaoUserRecordset mine(VNAMED_Def, db.get());
    CDaoUserRecordset other(VNAMED_Def, db.get());
    svNamed row;
    // Key and CommonID are the same, so a missing key is added under its own number. Whether the
    // write added or edited is not in the result, which is 0 both ways; the row counts at the end
    // tell.
    const auto write = [&](CDaoUserRecordset& set, qint32 id, const char* name) {
        row.CommonID = id;
        row.Name = QString::fromLatin1(name);
        return set.Write(id, &row);
    };
    // The first write finds 7 missing and so learns the highest key; 8 lies above it and can be
    // added without a search.
    ASSERT_EQ(write(mine, 7, "seven"), 0);
    ASSERT_EQ(write(mine, 8, "eight"), 0);
    // Another set adds a higher key.
    ASSERT_EQ(write(other, 20, "twenty"), 0);
    // For mine the highest key was 8, so 20 looks new. It has to find the other set's row and edit
    // it.
    ASSERT_EQ(write(mine, 20, "twenty again"), 0);
    // Free SQL adds one.
    ASSERT_TRUE(db->execute("INSERT INTO VNAMED (CommonID, Name) VALUES (30, 'thirty')", nullptr));
    ASSERT_EQ(write(mine, 30, "thirty again"), 0);
    // This set moves a row to a higher key, then counts a use of another row.
    svNamed got;
    ASSERT_EQ(mine.Read(7, &got), 0);
    // A changed CommonID moves the row: key 7 selects it and 40 is stored. The highest key has now
    // grown through an edit and not through an added row.
    got.CommonID = 40;
    ASSERT_EQ(mine.Write(7, &got), 0);
    svNamed eight;
    ASSERT_EQ(mine.Read(8, &eight), 0);
    qint64 was = 0;
    qint64 moved = 0;
    // Adds 1 to field 2, UseCount, of row 8. This separate write must neither hide the move to 40
    // nor disturb the row's name, which the last checks confirm.
    ASSERT_EQ(mine.MoveNumber(8, 2, 1, 32767, &was, &moved), 0);
    ASSERT_EQ(write(mine, 40, "forty"), 0);
    ASSERT_EQ(write(mine, 41, "forty-one"), 0);
    // Only 7 is expected to be gone, since its row now lives under 40. A count of 2 anywhere would
    // mean a key was added without a needed search.
    for (const qint32 id : {7, 8, 20, 30, 40, 41})
        EXPECT_EQ(rowsOf(id), id == 7 ? 0 : 1) << id;
    ASSERT_EQ(other.Read(40, &got), 0);
    EXPECT_EQ(got.Name, QStringLiteral("forty"));
    ASSERT_EQ(other.Read(8, &got), 0);
    EXPECT_EQ(got.UseCount, 1);
    EXPECT_EQ(got.Name, QStringLiteral("eight"));
}

// A read of a row the caller knows looks up its place only: the write that follows edits
// that row (never adds one), and the name index follows as after a full read.
TEST_F(Recordset, AReadOfAKnownRowLetsTheWriteEditItInPlace)
{
    CDaoUserRecordset mine(VNAMED_Def, db.get());
    svNamed row;
    row.CommonID = 5;
    row.Name = QStringLiteral("five");
    ASSERT_EQ(mine.Write(5, &row), 0);
    row.CommonID = 6;
    row.Name = QStringLiteral("six");
    ASSERT_EQ(mine.Write(6, &row), 0);
    QString probe = QStringLiteral("seven");
    MakeNameUnique(mine, probe);  // the index is current from here on
    // The count of index reads is taken after the index exists, so an equal count later proves
    // that it was not built again.
    const int reads = TableNameIndex::of(mine)->reads();

    svNamed known;
    known.CommonID = 5;
    known.Name = QStringLiteral("five");
    // ReadKnown finds the row's place but does not fill the record, so the caller has to pass
    // values that are already right. The later write relies on them.
    ASSERT_EQ(mine.ReadKnown(5, &known), 0);
    EXPECT_EQ(known.Name, QStringLiteral("five")) << "the record keeps what the caller knew";
    svNamed edited = known;
    edited.UseCount = 3;
    ASSERT_EQ(mine.Write(5, &edited), 0);
    EXPECT_EQ(rowsOf(5), 1);
    svNamed got;
    CDaoUserRecordset other(VNAMED_Def, db.get());
    ASSERT_EQ(other.Read(5, &got), 0);
    EXPECT_EQ(got.UseCount, 3);
    ASSERT_EQ(other.Read(6, &got), 0);
    EXPECT_EQ(got.Name, QStringLiteral("six")) << "the write edited only the known row";

    // "five" must still count as taken after the edit, though only UseCount changed and the index
    // was not read again.
    QString name = QStringLiteral("five");
    MakeNameUnique(mine, name);
    EXPECT_NE(name, QStringLiteral("five"));
    EXPECT_EQ(TableNameIndex::of(mine)->reads(), reads) << "an edit that keeps the name keeps the index";

    // A key no row holds is missing, and its write adds the row.
    ASSERT_EQ(mine.ReadKnown(9, &known), 1);
    row.CommonID = 9;
    row.Name = QStringLiteral("nine");
    ASSERT_EQ(mine.Write(9, &row), 0);
    EXPECT_EQ(rowsOf(9), 1);
}

// A second read of the same key, and a write after a read that found the row, answer
// without looking again: only while no write to the table came in between.
TEST_F(Recordset, ReadAgainAndWriteAfterAReadFollowOtherWrites)
{
    CDaoUserRecordset mine(VNAMED_Def, db.get());
    CDaoUserRecordset other(VNAMED_Def, db.get());
    svNamed row;
    svNamed got;
    row.CommonID = 5;
    // The second miss may be answered from memory. The row added by the other set must end that,
    // so the third read finds it.
    ASSERT_EQ(mine.Read(5, &got), 1);
    ASSERT_EQ(mine.Read(5, &got), 1);
    row.Name = QStringLiteral("added");
    ASSERT_EQ(other.Write(5, &row), 0);
    ASSERT_EQ(mine.Read(5, &got), 0);
    EXPECT_EQ(got.Name, QStringLiteral("added"));

    row.Name = QStringLiteral("edited");
    ASSERT_EQ(other.Write(5, &row), 0);
    ASSERT_EQ(mine.Read(5, &got), 0);
    EXPECT_EQ(got.Name, QStringLiteral("edited"));
    // Emptying the record shows that a repeated read still fills it and does not merely report
    // success.
    got = svNamed();
    ASSERT_EQ(mine.Read(5, &got), 0);
    EXPECT_EQ(got.Name, QStringLiteral("edited"));

    // Found, then renamed through this set: the name index gives up the old name.
    row.Name = QStringLiteral("renamed");
    // Renaming frees "edited", which MakeNameUnique then leaves as it is, and takes "renamed",
    // which it has to change.
    ASSERT_EQ(mine.Write(5, &row), 0);
    QString name = QStringLiteral("edited");
    MakeNameUnique(mine, name);
    EXPECT_EQ(name, QStringLiteral("edited"));
    name = QStringLiteral("renamed");
    MakeNameUnique(mine, name);
    EXPECT_NE(name, QStringLiteral("renamed"));

    // Found, then removed by another set: the write adds it again instead of failing.
    ASSERT_EQ(mine.Read(5, &got), 0);
    // Id 0 with the hard flag removes the rows of key 5 outright. The place mine remembers from
    // its read is gone, so its write has to add a row again.
    ASSERT_EQ(other.Del(5, 0, true), 0);
    row.Name = QStringLiteral("back");
    ASSERT_EQ(mine.Write(5, &row), 0);
    EXPECT_EQ(rowsOf(5), 1);
    ASSERT_EQ(other.Read(5, &got), 0);
    EXPECT_EQ(got.Name, QStringLiteral("back"));
}

TEST_F(Recordset, WriteResults)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    CDaoUserRecordset plain(VPLAIN_Def, db.get());
    CDaoUserRecordset unbound(db.get());
    svObject o;
    svPlain p;
    o.ParentID = 1;
    // The cases build on each other: the first adds row 1, which the second edits. Note that -1
    // selects the default row in Write, whereas in Read it goes on to the owner's next row.
    struct Case {
        const char* what;
        CDaoUserRecordset* set;
        long key;
        RecordRef record;
        int result;
    } cases[] = {
        {"new row", &set, 0, &o, 0},
        {"edit by key", &set, 1, &o, 0},
        {"default row", &set, -1, &o, 0},
        {"first row", &set, -2, &o, 0},
        {"current row or new", &set, -3, &o, 0},
        {"key below -3", &set, -4, &o, -4},
        {"no key field", &plain, 5, &p, -4},
        {"wrong record", &set, 0, &p, -2},
        {"no definition", &unbound, 0, &o, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.set->Write(c.key, c.record), c.result) << c.what;
    // Five of the nine cases succeed, and only those count; the four refused writes leave the
    // document unmarked.
    EXPECT_EQ(modified, 5) << "every successful write marks the document";
    ASSERT_EQ(set.Add(&o), 0);
    EXPECT_EQ(modified, 5) << "Add does not";
}

TEST_F(Recordset, WriteToAReadOnlyDatabaseIsRefused)
{
    {
        // The table and a row have to exist beforehand, because nothing can be created once the
        // database is read-only.
        CDaoUserRecordset set(VOBJECT_Def, db.get());
        svObject o;
        ASSERT_EQ(set.Write(0, &o), 0);
    }
    // The path is taken before the reset destroys the database object, and the writable connection
    // is closed before the file is opened again.
    const QString path = db->path();
    db.reset();
    dao::Error error;
    auto readOnly = dao::Database::open(path, &error, dao::Database::Access::ReadOnly);
    ASSERT_TRUE(readOnly) << str(error.message);
    CDaoUserRecordset set(VOBJECT_Def, readOnly.get());
    svObject o;
    EXPECT_EQ(set.Read(0, &o), 0);
    EXPECT_EQ(set.Write(0, &o), -3);
    EXPECT_EQ(set.Add(&o), -3);
    EXPECT_EQ(set.Del(1, 1, true), -3);
    // Each refusal is said like any database error, with the engine's number.
    ASSERT_EQ(prompts.prompts().size(), 3);
    for (const auto& p : prompts.prompts())
        EXPECT_TRUE(p.text.endsWith(QStringLiteral("(8)"))) << str(p.text);
    EXPECT_EQ(set.LastError().code, SQLITE_READONLY);
    // A set told to stay quiet stays quiet.
    prompts.clear();
    set.SetDisplayMode(0);
    EXPECT_EQ(set.Write(0, &o), -3);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(Recordset, ReadResultsAndWalks)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    // The ids run a1 = 1, a2 = 2, b1 = 3, a3 = 4. Owner 1's rows are interrupted by b1, so walking
    // that owner has to skip a row.
    addRows(set, 1, {"a1", "a2"});
    addRows(set, 2, {"b1"});
    addRows(set, 1, {"a3"});

    EXPECT_EQ(walk(set, 1, -1), (QStringList{"a1", "a2", "a3"}));
    EXPECT_EQ(walk(set, 2, -1), (QStringList{"b1"}));
    EXPECT_EQ(walk(set, -2, -3), (QStringList{"Object_0", "a1", "a2", "b1", "a3"}));
    svObject o;
    // A key without a row gives 1, and so does the unused key -5. Read_ID is stricter and refuses
    // a negative id with -4.
    EXPECT_EQ(set.Read(9, &o), 1);
    EXPECT_EQ(set.Read(-5, &o), 1);
    EXPECT_EQ(set.Read_ID(4, &o), 0);
    EXPECT_EQ(o.Name, QStringLiteral("a3"));
    EXPECT_EQ(set.Read_ID(99, &o), 1);
    EXPECT_EQ(set.Read_ID(-1, &o), -4);
    // The record still holds a3, so this write copies its values over row 2, which keeps its own
    // id. That makes row 2 the only one with state 7.
    o.State = 7;
    ASSERT_EQ(set.Write(2, &o), 0);
    EXPECT_EQ(set.Read_State(o.ParentID, 7, &o), 0);
    EXPECT_EQ(o.ID, 2);
    EXPECT_EQ(set.Read_State(o.ParentID, 8, &o), 1);
    EXPECT_EQ(set.Read_State(0, 7, &o), -4);
    EXPECT_EQ(set.GetCommonID(), 1) << "first field of the current row";

    CDaoUserRecordset plain(VPLAIN_Def, db.get());
    svPlain p;
    EXPECT_EQ(plain.Read(0, &p), 0) << "no owner field: key 0 reads the first row";
    EXPECT_EQ(p.Text, QStringLiteral("first"));
    EXPECT_EQ(plain.Read(7, &p), -4);
    EXPECT_EQ(plain.Read_ID(1, &p), -4);
}

TEST_F(Recordset, WalkFollowsTheKeysetUntilRequery)
{
    CDaoUserRecordset walker(VOBJECT_Def, db.get());
    CDaoUserRecordset writer(VOBJECT_Def, db.get());
    addRows(writer, 1, {"a", "b", "c"});
    svObject o;
    // Starting the walk fixes its list of rows: the default row, a, b and c. Later additions are
    // not in it, and removed rows are passed over, so d stays unseen until Requery.
    ASSERT_EQ(walker.Read(-2, &o), 0);
    EXPECT_EQ(walker.GetRecordCount(), 4);
    addRows(writer, 1, {"d"});
    ASSERT_EQ(writer.Del(1, 2, true), 0);  // "b" disappears under the walker
    EXPECT_EQ(walk(walker, -2, -3), (QStringList{"Object_0", "a", "c"})) << "rows deleted elsewhere are skipped";
    walker.Requery();
    EXPECT_EQ(walk(walker, -2, -3), (QStringList{"Object_0", "a", "c", "d"}));
    EXPECT_EQ(walker.Read(-3, &o), 1);

    // Changes in the middle of a walk: edits by the walker itself, rows removed and added
    // by another set between two steps.
    QStringList seen;
    // Here the ids are a = 1, c = 3, d = 4 and the new e = 5. At "a" the walker renames the
    // current row, then loses c and gains e. It must go on to d without stumbling over c and end
    // there, since e came after its list was made.
    for (int rc = walker.Read(-2, &o); rc == 0; rc = walker.Read(-3, &o)) {
        seen << o.Name;
        if (o.Name == QStringLiteral("a")) {
            o.Name = QStringLiteral("a2");
            ASSERT_EQ(walker.Write(-3, &o), 0) << "not the last row: edits the current one";
            ASSERT_EQ(writer.Del(1, 3, true), 0);  // "c", the next row
            addRows(writer, 1, {"e"});
        }
    }
    EXPECT_EQ(seen, (QStringList{"Object_0", "a", "d"}));
    EXPECT_EQ(walk(writer, -2, -3), (QStringList{"Object_0", "a2", "d", "e"}));
}

TEST_F(Recordset, NamesAreStoredAndFoundAsTheyAre)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    // Quotes, brackets and wildcard characters would change the meaning of a query pasted together
    // from text. Each name has to find its own row and no other, so "Motor" and "[Motor]" are both
    // present.
    const QStringList names = {
        "O'Brien",  "say \"hi\"", "[Motor]", "100%", "a_b", "x' OR '1'='1", "Ölpumpe", "ДАТЧИК_7", "温度", "Motor",
    };
    const QList<qint32> ids = addRows(set, 1, names);
    svObject o;
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_EQ(set.Read_ID(ids[i], &o), 0);
        EXPECT_EQ(o.Name, names[i]);
        ASSERT_EQ(set.Find("[Name]", names[i], &o, true), 0) << str(names[i]);
        EXPECT_EQ(o.ID, ids[i]) << str(names[i]);
    }
    // An id of 0 means that nothing may be found. "a%" and "a?b" would match a_b if they worked as
    // patterns, and Object_0 belongs to the default row, which an owned search leaves out. The
    // other queries show that case is ignored beyond ASCII too.
    struct Case {
        const char* query;
        qint32 id;
    } cases[] = {
        {"MOTOR", ids[9]}, {"ölPUMPE", ids[6]}, {"датчик_7", ids[7]}, {"o'brien", ids[0]},
        {"a%", 0},         {"a?b", 0},          {"Object_0", 0},
    };
    for (const Case& c : cases) {
        const int rc = set.Find("Name", QString::fromUtf8(c.query), &o, true);
        EXPECT_EQ(rc, c.id ? 0 : 1) << c.query;
        if (c.id) {
            EXPECT_EQ(o.ID, c.id) << c.query;
        }
    }
    EXPECT_EQ(set.Find("[Name]", QStringLiteral("Object_0"), &o, false), 0) << "unowned finds the default row";
    EXPECT_EQ(set.Find("[Nonsense]", QStringLiteral("x"), &o, true), -4);
    // The added rows were written with level 0, so only the default row has 3, and FindNext finds
    // no other.
    EXPECT_EQ(set.Find("[Level]", 3, &o, false), 0);
    EXPECT_EQ(o.ID, 0);
    EXPECT_EQ(set.FindNext(&o), 1);
    CDaoUserRecordset plain(VPLAIN_Def, db.get());
    svPlain p;
    EXPECT_EQ(plain.Find("[Text]", QStringLiteral("first"), &p, true), -4) << "owned needs an owner field";
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(Recordset, FindNextAndFiltersContinueInRowOrder)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    addRows(set, 1, {"pump", "valve", "Pump", "PUMP"});
    svObject o;
    QList<qint32> found;
    // FindNext repeats the condition of the last Find from the current row on. The ids are pump =
    // 1, valve = 2, Pump = 3, PUMP = 4, so ignoring case gives 1, 3 and 4.
    for (int rc = set.Find("[Name]", QStringLiteral("pump"), &o, true); rc == 0; rc = set.FindNext(&o))
        found << o.ID;
    EXPECT_EQ(found, (QList<qint32>{1, 3, 4}));

    using dao::Compare;
    using dao::Filter;
    found.clear();
    const Filter upper = Filter::where(u"[ID]", Compare::GreaterOrEqual, 2) && Filter::equals(u"[Name]", "pump");
    for (int rc = set.Find(upper, &o); rc == 0; rc = set.FindNext(&o))
        found << o.ID;
    EXPECT_EQ(found, (QList<qint32>{3, 4}));
    EXPECT_EQ(set.Find(Filter::equals(u"[Bogus]", 1), &o), -4);

    // Places the set on row 1, from where the search starts. FindNext with a filter returns true
    // for a hit, not 0 like the other finds, and makes valve the current row.
    ASSERT_EQ(set.Read_ID(1, &o), 0);
    EXPECT_TRUE(set.FindNext(Filter::equals(u"[Name]", "VALVE")));
    EXPECT_EQ(set.GetCommonID(), 1);

    CDaoUserRecordset filtered(VOBJECT_Def, db.get());
    // The filter is set before opening and so decides which rows the set holds: ids 3 and 4 of the
    // five in the table.
    filtered.SetFilter(Filter::where(u"[ID]", Compare::Greater, 2));
    ASSERT_EQ(filtered.OpenTest(), 0);
    EXPECT_EQ(filtered.GetRecordCount(), 2);
    EXPECT_EQ(walk(filtered, -2, -3), (QStringList{"Pump", "PUMP"}));
    EXPECT_EQ(filtered.Find("[Name]", QStringLiteral("pump"), &o, true), 0);
    EXPECT_EQ(o.ID, 3) << "finds stay inside the filter";
    filtered.SetFilter(Filter::equals(u"[Name]", "valve"));
    EXPECT_EQ(walk(filtered, -2, -3), (QStringList{"Pump", "PUMP"})) << "a new filter waits for Requery";
    filtered.Requery();
    EXPECT_EQ(walk(filtered, -2, -3), (QStringList{"valve"}));
    EXPECT_EQ(filtered.Find("[Name]", QStringLiteral("pump"), &o, true), 1);
}

// A filter on the owner field finds its rows through the owner's index, in the index's
// order: the walk still goes in the table's order.
TEST_F(Recordset, AFilterOnAnIndexedFieldWalksInTableOrder)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    // Owners are added as 3, 3, 1, 2. Index order would give a1, b1, c1, c2, so the expected list
    // can only come from table order; the default row with owner 0 is filtered out.
    addRows(set, 3, {"c1", "c2"});
    addRows(set, 1, {"a1"});
    addRows(set, 2, {"b1"});
    CDaoUserRecordset filtered(VOBJECT_Def, db.get());
    filtered.SetFilter(dao::Filter::where(u"[ParentID]", dao::Compare::GreaterOrEqual, 1));
    ASSERT_EQ(filtered.OpenTest(), 0);
    EXPECT_EQ(walk(filtered, -2, -3), (QStringList{"c1", "c2", "a1", "b1"}));
}

TEST_F(Recordset, DeleteHardSoftAndAllOrNothing)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    // The ids are a1 = 1, a2 = 2, b1 = 3, b2 = 4, c1 = 5. These five writes have already raised
    // the modified counter, hence the reset below.
    addRows(set, 1, {"a1", "a2"});
    addRows(set, 2, {"b1", "b2"});
    addRows(set, 3, {"c1"});
    modified = 0;

    struct Case {
        const char* what;
        long owner, id;
        bool hard;
        int result;
    } refused[] = {
        {"owner 0", 0, 1, true, -5},
        {"negative id", 1, -1, false, -5},
        {"row of another owner", 1, 3, false, -5},
        {"no such row", 1, 99, true, 1},
        {"owner without rows", 9, 0, false, 1},
    };
    for (const Case& c : refused)
        EXPECT_EQ(set.Del(c.owner, c.id, c.hard), c.result) << c.what;
    EXPECT_EQ(parents(set), (QList<qint32>{0, 1, 1, 2, 2, 3})) << "refusals change nothing";
    EXPECT_EQ(modified, 0);

    // Id 0 means all rows of the owner. The soft delete keeps them and turns the sign of the
    // owner, 2 into -2, so no search by owner reaches them.
    EXPECT_EQ(set.Del(2, 0, false), 0);
    EXPECT_EQ(parents(set), (QList<qint32>{0, 1, 1, -2, -2, 3})) << "detached, not removed";
    EXPECT_EQ(set.Del(1, 2, true), 0);
    EXPECT_EQ(parents(set), (QList<qint32>{0, 1, -2, -2, 3}));
    EXPECT_EQ(set.Del(1, 0, false), 0);
    EXPECT_EQ(parents(set), (QList<qint32>{0, -1, -2, -2, 3})) << "a single row detached";
    EXPECT_EQ(set.Del(3, 0, true), 0);
    EXPECT_EQ(parents(set), (QList<qint32>{0, -1, -2, -2}));
    // Six rows less a2 and c1 leave 4, and the four successful deletes, hard or soft, each marked
    // the document once.
    EXPECT_EQ(set.GetRecordCount(), 4);
    EXPECT_EQ(modified, 4);

    svObject o;
    EXPECT_EQ(set.Find("[Name]", QStringLiteral("b1"), &o, true), 1) << "detached rows are not owned";

    CDaoUserRecordset plain(VPLAIN_Def, db.get());
    EXPECT_EQ(plain.Del(1, 0, true), -4);
}

// The single-number reads, moves and marks keep their statements between calls: a new
// filter or another database must not leave them on the old one.
TEST_F(Recordset, NumberReadsMovesAndMarksFollowFilterAndDatabase)
{
    // UseCount becomes uses times id, so the first database holds 3 and 6 and the second 10 and
    // 20. Any number read below tells which row of which database it came from.
    const auto fill = [](CDaoUserRecordset& set, qint16 uses) {
        for (const qint32 id : {1, 2}) {
            svNamed n;
            n.CommonID = id;
            n.Name = QStringLiteral("n%1").arg(id);
            n.UseCount = qint16(uses * id);
            ASSERT_EQ(set.Write(id, &n), 0);
        }
    };
    constexpr int UseCount = 2;
    CDaoUserRecordset set(VNAMED_Def, db.get());
    fill(set, 3);
    qint32 value = 0;
    qint64 was = 0;
    qint64 moved = 0;
    ASSERT_EQ(set.PeekNumber(1, UseCount, &value), 0);
    EXPECT_EQ(value, 3);
    // Adds 4 to row 1 and hands back the values before and after, 3 and 7.
    ASSERT_EQ(set.MoveNumber(1, UseCount, 4, 100, &was, &moved), 0);
    EXPECT_EQ(std::pair(was, moved), std::pair(qint64(3), qint64(7)));
    ASSERT_EQ(set.PeekNumber(1, UseCount, &value), 0);
    EXPECT_EQ(value, 7);

    // Row 1 still exists but lies outside the filter, so reading and moving its number must both
    // miss. A statement kept from before the change would still return 7.
    set.SetFilter(dao::Filter::equals(u"[CommonID]", 2));
    set.Requery();
    EXPECT_EQ(set.PeekNumber(1, UseCount, &value), 1) << "outside the new filter";
    EXPECT_EQ(set.MoveNumber(1, UseCount, 1, 100, &was, &moved), 1);
    ASSERT_EQ(set.PeekNumber(2, UseCount, &value), 0);
    EXPECT_EQ(value, 6);

    auto other = makeDb(QStringLiteral("other.mdb"));
    CDaoUserRecordset second(VNAMED_Def, other.get());
    fill(second, 10);
    // The same set moves to the other database without being destroyed, so whatever it kept for
    // the first one has to go with Close.
    set.Close();
    ASSERT_EQ(set.Open(VNAMED_Def, other.get()), 0);
    ASSERT_EQ(set.PeekNumber(2, UseCount, &value), 0);
    EXPECT_EQ(value, 20) << "read from the database the set moved to";
    ASSERT_EQ(set.MoveNumber(2, UseCount, -4, 100, &was, &moved), 0);
    EXPECT_EQ(std::pair(was, moved), std::pair(qint64(20), qint64(16)));
    // The soft delete turns key 2 into -2 in the second database only. The checks after it look
    // there through another set, then in the first database, where row 2 must remain.
    ASSERT_EQ(set.Del(2, 0, false), 0);
    EXPECT_EQ(second.PeekNumber(2, UseCount, &value), 1) << "marked in the other database";

    CDaoUserRecordset first(VNAMED_Def, db.get());
    ASSERT_EQ(first.PeekNumber(1, UseCount, &value), 0);
    EXPECT_EQ(value, 7) << "the first database kept its numbers";
    EXPECT_EQ(first.PeekNumber(2, UseCount, &value), 0) << "and its rows";
}

TEST_F(Recordset, FailedDeleteLeavesEveryRow)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    addRows(set, 1, {"a", "b", "c"});
    // The third row cannot be detached: the whole delete must come back.
    ASSERT_TRUE(db->execute("CREATE TRIGGER refuse BEFORE UPDATE OF ParentID ON VOBJECT "
                            "WHEN old.Name = 'c' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                            nullptr));
    set.SetDisplayMode(0);
    EXPECT_EQ(set.Del(1, 0, false), -1);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << "display mode 0 keeps database errors silent";
    EXPECT_TRUE(set.LastError().message.contains(QStringLiteral("refused"))) << str(set.LastError().message);
    EXPECT_EQ(parents(set), (QList<qint32>{0, 1, 1, 1}));
    EXPECT_EQ(set.GetRecordCount(), 4) << "and no row was removed instead";
    // The three are the writes of addRows; the failed delete adds none.
    EXPECT_EQ(modified, 3);

    set.SetDisplayMode(1);
    // Aims at row c alone and fails the same way, but with display mode 1 the error now appears as
    // one box.
    EXPECT_EQ(set.Del(1, 3, false), -1);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("refused")));
}

TEST_F(Recordset, FieldModeReadsAndWritesOneField)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    addRows(set, 1, {"first"});
    svObject o;
    ASSERT_EQ(set.Read_ID(1, &o), 0);
    // The returned pointer leads to the set's own field value. GetFieldValue fills it from the
    // current row, the caller changes it through the pointer, and SetFieldValue stores it, so the
    // row must be read beforehand.
    QVariant* value = set.SetFieldMode(QStringLiteral("[Name]"));
    EXPECT_TRUE(set.IsFieldMode());
    ASSERT_EQ(set.GetFieldValue(), 0);
    EXPECT_EQ(value->toString(), QStringLiteral("first"));
    *value = QStringLiteral("renamed in field mode, longer than its field");
    ASSERT_EQ(set.SetFieldValue(), 0);
    EXPECT_EQ(modified, 1) << "only the Write above";
    ASSERT_EQ(set.Read_ID(1, &o), 0);
    EXPECT_FALSE(set.IsFieldMode()) << "record operations leave field mode";
    // The size of the field applies in this mode as well: the long text is stored cut to 31
    // characters.
    EXPECT_EQ(o.Name, QStringLiteral("renamed in field mode, longer than its field").left(31));
}

TEST_F(Recordset, DefaultNamesComeFromTheDefaultRowOrABase)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    // No name handler is installed yet, so names come back unchanged, even though the default row
    // already uses Object_0.
    EXPECT_EQ(set.GetDefName(), QStringLiteral("Object_0"));
    EXPECT_EQ(set.GetDefName(QStringLiteral("Motor")), QStringLiteral("Motor"));
    // The search passes false for owned, as the default row has no owner and would be missed
    // otherwise. It finds Object_0 there, which leads to Object_0_1 below.
    CDaoUserRecordset::SetNameUniquifier([](CDaoUserRecordset& s, QString& name) {
        if (s.Find("[Name]", name, nullptr, false) == 0)
            name += QStringLiteral("_1");
    });
    EXPECT_EQ(set.GetDefName(), QStringLiteral("Object_0_1"));
    EXPECT_EQ(set.GetDefName(0xFFFF, QStringLiteral("Object_0")), QStringLiteral("Object_0_1"));
    EXPECT_EQ(set.GetDefName(51229, QString()), loadText(51229));
}

TEST_F(Recordset, DamagedAndAccessFilesGiveAClearError)
{
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char& c : noise)
        c = char(generator.bounded(256));
    QByteArray jet(2048, '\0');
    // Replaces 15 bytes with 15, so the size stays at 2048 and the name sits at offset 4, where
    // the file kind is recognized.
    jet.replace(4, 15, "Standard Jet DB");
    struct Case {
        const char* file;
        QByteArray bytes;
        dao::ErrorKind kind;
        unsigned text;
    } cases[] = {
        {"x.mdb", noise, dao::ErrorKind::NotADatabase, 51253},
        {"old.mdb", jet, dao::ErrorKind::JetDatabase, 51252},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        CDaoUserRecordset set;
        set.Init(VOBJECT_Def);
        EXPECT_EQ(set.Open(path, 2), -1) << c.file;
        EXPECT_EQ(set.LastError().kind, c.kind) << c.file;
        EXPECT_TRUE(prompts.prompts().isEmpty()) << "opening by path reports nothing itself";
        // Open by path only records the error; showing it is the caller's part. That is why the
        // box count goes from 0 to 1 just here.
        DisplayDaoException(set.LastError());
        ASSERT_EQ(prompts.prompts().size(), 1);
        const QString text = prompts.prompts().front().text;
        EXPECT_TRUE(text.contains(path)) << str(text);
        EXPECT_TRUE(text.startsWith(formatMessage(loadText(c.text), {path}))) << str(text);
        // Both rounds expect to start without boxes, so the one from this file has to go.
        prompts.clear();
        QFile back(path);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        // Compares the whole content, since a failed open must not turn a foreign file into a new
        // database.
        EXPECT_EQ(back.readAll(), c.bytes) << "the file is left alone";
    }
}

TEST_F(Recordset, CreateDatabaseAndSetsThatOutliveIt)
{
    CDaoUserRecordset set;
    set.Init(VNAMED_Def);
    const QString path = dir.filePath(QStringLiteral("new.mdb"));
    ASSERT_EQ(set.CreateDB(path), 0);
    // With no path given, the set opens the database that CreateDB has just made for it.
    ASSERT_EQ(set.Open(QString(), 2), 0);
    svNamed n;
    n.CommonID = 12;
    n.Name = QStringLiteral("twelve");
    ASSERT_EQ(set.Write(12, &n), 0) << "key not there: added with the record's own id";
    ASSERT_EQ(set.Read(12, &n), 0);
    EXPECT_EQ(n.Name, QStringLiteral("twelve"));
    EXPECT_EQ(set.CreateDB(path), -1) << "never over an existing file";
    EXPECT_EQ(set.LastError().kind, dao::ErrorKind::FileExists);

    auto other = makeDb(QStringLiteral("short-lived.mdb"));
    CDaoUserRecordset orphan(VNAMED_Def, other.get());
    ASSERT_EQ(orphan.Write(0, &n), 0);
    // The set outlives its database here. It has to notice that and return -1 instead of using the
    // destroyed object.
    other.reset();
    EXPECT_EQ(orphan.Read(12, &n), -1) << "a closed database fails cleanly";
    EXPECT_EQ(orphan.Write(0, &n), -1);

    set.Close();
    EXPECT_EQ(set.Read(12, &n), -1) << "after Close the set needs a new Init";
}

}  // namespace
