// Copies between records, value slots and the database; defaults of a definition.
#include "ArrayRecords.h"
#include "RecordFixture.h"
#include "Statement.h"

#include <functional>

namespace {

// Opens the protected copy and default operations to the tests.
class CopySet : public CDaoUserRecordset {
public:
    using CDaoUserRecordset::CDaoUserRecordset;
    using CDaoUserRecordset::GetData;
    using CDaoUserRecordset::PutData;
    using CDaoUserRecordset::SaveData;
    using CDaoUserRecordset::SetDefaultValue;
};

// Amount is a currency value, a type the record copy does not handle. It stands between two
// ordinary numbers so a test can tell how far a copy got before it stopped.
struct svMoney {
    qint32 ID = 0;
    qint32 Before = 0;
    qint64 Amount = 0;
    qint32 After = 0;
};

// The order of the fields here is the order of the copy: ID and Before come ahead of [Amount],
// After behind it. Moving [Amount] would change what the unknown type test can observe.
const TableDefinition VMONEY_Def = TableDefinition::of<svMoney>(
    "VMONEY", {
                  field<&svMoney::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
                  field<&svMoney::Before>("[Before]", dbLong, 4, dbFixedField, "0"),
                  field<&svMoney::Amount>("[Amount]", dbCurrency, 8, dbFixedField, "0"),
                  field<&svMoney::After>("[After]", dbLong, 4, dbFixedField, "0"),
              });

// Conditions keep their operands as fixed texts inside the plain record.
const TableDefinition VCONDITION_Def = TableDefinition::of<svCondition>(
    "VCONDITION", {
                      field<&svCondition::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
                      field<&svCondition::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
                      field<&svCondition::MibID>("[MibID]", dbLong, 4, dbFixedField, "0"),
                      field<&svCondition::MibType>("[MibType]", dbByte, 1, dbFixedField, "A"),
                      field<&svCondition::Mib1>("[Mib1]", dbText, 32, dbVariableField, "K0"),
                      field<&svCondition::MibType1>("[MibType1]", dbByte, 1, dbFixedField, "K"),
                      field<&svCondition::Mib2>("[Mib2]", dbText, 32, dbVariableField, "K0"),
                      field<&svCondition::MibType2>("[MibType2]", dbByte, 1, dbFixedField, "K"),
                      field<&svCondition::Condition>("[Condition]", dbByte, 1, dbFixedField, "0"),
                      field<&svCondition::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
                      field<&svCondition::State>("[State]", dbByte, 1, dbFixedField, "0"),
                  });

// The members start at zero and not at the table's defaults, so a value such as 75 or -7 seen
// later must have come from the definition or the database.
struct svDefaults {
    quint8 Letter = 0;
    quint8 Digit = 0;
    quint8 Blank = 0;
    qint32 Empty = 0;
    qint32 Negative = 0;
    QString Text;
    QString EmptyText;
    qint16 NoDefault = 0;
};

// Covers the forms a default text can take. In a byte field a digit stands for its number, so "3"
// gives 3, while another character stands for its code, so "K" gives 75 and a space gives 32. An
// empty text and a null pointer are kept apart because both must end as 0 in a number field.
const TableDefinition VDEFAULTS_Def = TableDefinition::of<svDefaults>(
    "VDEFAULTS", {
                     field<&svDefaults::Letter>("[Letter]", dbByte, 1, dbFixedField, "K"),
                     field<&svDefaults::Digit>("[Digit]", dbByte, 1, dbFixedField, "3"),
                     field<&svDefaults::Blank>("[Blank]", dbByte, 1, dbFixedField, " "),
                     field<&svDefaults::Empty>("[Empty]", dbLong, 4, dbFixedField, ""),
                     field<&svDefaults::Negative>("[Negative]", dbLong, 4, dbFixedField, "-7"),
                     field<&svDefaults::Text>("[Text]", dbText, 20, dbVariableField, "say \"hi\""),
                     field<&svDefaults::EmptyText>("[EmptyText]", dbText, 20, dbVariableField, ""),
                     field<&svDefaults::NoDefault>("[NoDefault]", dbInteger, 2, dbFixedField, nullptr),
                 });

class RecordCopy : public RecordFixture {
protected:
    // Returns the first column of the first result row as UTF-8 text, which lets a test look at
    // the stored value without going through the record copy. The checks are EXPECT because a
    // fatal gtest assertion cannot be used in a function that returns a value; hence the separate
    // return on a null statement.
    QByteArray scalar(const QByteArray& sql)
    {
        dao::Statement* st = db->statement(sql, nullptr);
        EXPECT_NE(st, nullptr) << sql.constData();
        if (!st)
            return {};
        dao::StatementScope scope(st);
        EXPECT_EQ(st->step(), SQLITE_ROW) << sql.constData();
        return st->columnText(0).toUtf8();
    }
    // Looks the column up by its exact name and returns its default as SQL text. A missing column
    // also returns an empty array, just like a column without a default, so the added failure is
    // what tells the two apart.
    QByteArray columnDefault(const QString& table, const QString& column)
    {
        std::vector<dao::ColumnInfo> columns;
        EXPECT_TRUE(db->columns(table, &columns, nullptr));
        for (const auto& c : columns)
            if (c.name == column)
                return c.defaultSql;
        ADD_FAILURE() << "no column " << str(column);
        return {};
    }
};

TEST_F(RecordCopy, TextOfFieldSizeRoundTripsAndLongerTextIsCut)
{
    // Write with key 0 adds a row and puts the new id into the record, and the later writes use
    // that id as key to edit the same row.
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    const QString full31 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    ASSERT_EQ(full31.size(), 31);
    svObject object;
    object.ParentID = 1;
    object.Name = full31;
    ASSERT_EQ(set.Write(0, &object), 0);
    svObject back;
    ASSERT_EQ(set.Read_ID(object.ID, &back), 0);
    EXPECT_EQ(back.Name, full31);

    // The text now has 31 + 9 = 40 characters against a field size of 31.
    object.Name = full31 + QStringLiteral("-and-more");
    ASSERT_EQ(set.Write(object.ID, &object), 0);
    EXPECT_EQ(object.Name.size(), 40) << "the caller's record is not changed";
    ASSERT_EQ(set.Read_ID(object.ID, &back), 0);
    EXPECT_EQ(back.Name, full31);
    // Asks the database for the length, because a cut made only while reading would satisfy the
    // comparison above as well.
    EXPECT_EQ(scalar("SELECT length(Name) FROM VOBJECT WHERE ID = " + QByteArray::number(object.ID)), "31");

    // A surrogate pair at the cut is not split.
    object.Name = QString(30, u'x') + QString::fromUcs4(U"\U0001F600");
    // The name has 30 + 2 = 32 UTF-16 units. A plain cut at 31 would keep half of the pair, so the
    // whole pair goes and 30 characters remain.
    ASSERT_EQ(set.Write(object.ID, &object), 0);
    ASSERT_EQ(set.Read_ID(object.ID, &back), 0);
    EXPECT_EQ(back.Name, QString(30, u'x'));
}

TEST_F(RecordCopy, FixedTextFillsItsCharactersWithoutTouchingNeighbours)
{
    // Mib1 gets exactly as many characters as its field holds, the case where no room is left for
    // a terminating zero. Mib2 with its two characters covers the opposite case.
    CDaoUserRecordset set(VCONDITION_Def, db.get());
    svCondition condition;
    condition.ParentID = 4;
    const QString full = QString(32, u'M');
    condition.Mib1 = full;
    condition.MibType1 = 'K';
    condition.Mib2 = QStringLiteral("K5");
    ASSERT_EQ(set.Write(0, &condition), 0);

    svCondition back;
    // The target is filled with junk first. Without it, a read that skipped MibType1 or left the
    // tail of Mib2 alone could pass on the zeros of a new record.
    back.MibType1 = 0xAB;
    std::memset(back.Mib2.chars, 0x55, sizeof back.Mib2.chars);
    ASSERT_EQ(set.Read_ID(condition.ID, &back), 0);
    EXPECT_EQ(back.Mib1.toString(), full);
    EXPECT_EQ(back.Mib1.length(), 32) << "full length carries no terminator";
    EXPECT_EQ(back.MibType1, 'K') << "the byte after a full text is its own field";
    EXPECT_EQ(back.Mib2.toString(), QStringLiteral("K5"));
    // Starts at 2 because "K5" takes places 0 and 1; the other 30 places must have lost their 0x55
    // filling.
    for (int i = 2; i < 32; ++i)
        EXPECT_EQ(back.Mib2.chars[i], 0) << "a shorter text is followed by zeros, at " << i;
}

TEST_F(RecordCopy, DefaultsInMemoryAndInTheDatabase)
{
    CopySet set(VDEFAULTS_Def, db.get());
    ASSERT_EQ(set.TestCreateTable(), 0);
    // The sql member is the default as the database reports it. Characters of byte fields have
    // become numbers there, texts are in single quotes, and an empty text default is '' while an
    // empty number default is no default at all.
    struct Case {
        const char* column;
        QByteArray sql;
    } cases[] = {
        {"Letter", "75"}, {"Digit", "3"},         {"Blank", "32"},     {"Empty", ""},
        {"Negative", "-7"}, {"Text", "'say \"hi\"'"}, {"EmptyText", "''"}, {"NoDefault", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnDefault("VDEFAULTS", QString::fromUtf8(c.column)), c.sql) << c.column;

    // The two 99s are carried into the set by GetData, so the zeros expected below prove that
    // SetDefaultValue also resets fields whose default is empty or null. PutData then copies the
    // current values back out; the three calls only make sense in this order.
    svDefaults values;
    values.Empty = 99;
    values.NoDefault = 99;
    ASSERT_EQ(set.GetData(&values), 0);
    set.SetDefaultValue();
    ASSERT_EQ(set.PutData(&values), 0);
    EXPECT_EQ(values.Letter, 75);
    EXPECT_EQ(values.Digit, 3);
    EXPECT_EQ(values.Blank, 32) << "the same code the database default gives";
    EXPECT_EQ(values.Empty, 0);
    EXPECT_EQ(values.Negative, -7);
    EXPECT_EQ(values.Text, QStringLiteral("say \"hi\""));
    EXPECT_EQ(values.EmptyText, QString());
    EXPECT_EQ(values.NoDefault, 0);

    // The default row carries the same values.
    svDefaults row;
    // This table has no owner field, so key 0 reads its first row, the one stored when the table
    // was created.
    ASSERT_EQ(set.Read(0, &row), 0);
    EXPECT_EQ(row.Letter, 75);
    EXPECT_EQ(row.Blank, 32);
    EXPECT_EQ(row.Negative, -7);
    EXPECT_EQ(row.Text, QStringLiteral("say \"hi\""));
}

// GetData copies from the record into the set and PutData from the set into the record, both in
// definition order and both ending with -1 at [Amount]. Write reports the same failure as -2, its
// result for a record that cannot be copied.
TEST_F(RecordCopy, UnknownFieldTypeFailsAtThatField)
{
    CopySet set(VMONEY_Def, db.get());
    svMoney money;
    money.Before = 7;
    money.After = 9;
    EXPECT_EQ(set.Write(0, &money), -2);
    EXPECT_EQ(boxesWith(loadText(51236)), 1);

    // Clearing the boxes makes the final count of 2 belong to GetData and PutData alone, one box
    // each.
    prompts.clear();
    ASSERT_EQ(set.GetData(&money), -1);
    svMoney out;
    EXPECT_EQ(set.PutData(&out), -1);
    EXPECT_EQ(out.Before, 7) << "fields before the unknown one are copied";
    EXPECT_EQ(out.After, 0) << "fields after it are not";
    EXPECT_EQ(boxesWith(loadText(51236)), 2);
}

// Key 0 is valid for both calls, so the record type is the only reason for the refusal. The count
// of 1 at the end is the default row that every new table here starts with.
TEST_F(RecordCopy, RecordOfAnotherTableIsRefused)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    svNamed wrong;
    wrong.Name = QStringLiteral("x");
    EXPECT_EQ(set.Write(0, &wrong), -2);
    EXPECT_EQ(set.Read(0, &wrong), -2);
    EXPECT_EQ(boxesWith(loadText(51237)), 2);
    EXPECT_EQ(set.GetRecordCount(), 1) << "nothing was written";
}

TEST_F(RecordCopy, NewRowGivesItsIdToTheRecordAndEditKeepsTheRowsId)
{
    CDaoUserRecordset set(VOBJECT_Def, db.get());
    svObject object;
    object.ParentID = 3;
    // The 77 must be ignored, since the set numbers new rows itself: the default row has id 0, so
    // the first added row gets 1 and the next one 2.
    object.ID = 77;
    ASSERT_EQ(set.Write(0, &object), 0);
    EXPECT_EQ(object.ID, 1);
    ASSERT_EQ(set.Add(&object), 0);
    EXPECT_EQ(object.ID, 2);

    // The key passed to Write picks the row, not the id in the record. If the 555 were stored, the
    // row would no longer be found under 2.
    object.ID = 555;
    object.Name = QStringLiteral("edited");
    ASSERT_EQ(set.Write(2, &object), 0);
    EXPECT_EQ(object.ID, 555) << "editing leaves the caller's id alone";
    svObject back;
    ASSERT_EQ(set.Read_ID(2, &back), 0);
    EXPECT_EQ(back.Name, QStringLiteral("edited"));
    EXPECT_EQ(set.Read_ID(555, &back), 1);
}

// Shows the path without a record: GetData puts the values into the set and Write with key 0 alone
// stores them as a new row. OpenTest has to come first, because the row it loads would otherwise
// replace the values just copied in.
TEST_F(RecordCopy, SavedValuesCarryARowAcrossAWrite)
{
    CopySet set(VOBJECT_Def, db.get());
    svObject object;
    object.ParentID = 8;
    object.Name = QStringLiteral("from saved values");
    object.Kind = 200;
    object.Level = -300;
    object.Scale = 0.25f;
    // A yes/no field stores only 0 or 1, so this 5 comes back as 1.
    object.Flag = 5;
    // The explicit length keeps the zero byte at the front; without it the array would end before
    // its first byte.
    object.Data = QByteArray("\x00\x01\xFF", 3);
    ASSERT_EQ(set.OpenTest(), 0) << "opening loads a row into the current values";
    ASSERT_EQ(set.GetData(&object), 0);
    ASSERT_EQ(set.Write(0), 0) << "null record: the current values";
    svObject back;
    ASSERT_EQ(set.Read(8, &back), 0);
    EXPECT_EQ(back.Name, object.Name);
    EXPECT_EQ(back.Kind, 200);
    EXPECT_EQ(back.Level, -300);
    EXPECT_EQ(back.Scale, 0.25f);
    EXPECT_EQ(back.Flag, 1);
    EXPECT_EQ(back.Data, object.Data);
    EXPECT_GT(back.ID, 0);
}

// Rows written one after another bind only the values that changed: each row must still
// store all of its own values, also when another set of the table wrote in between through
// the same statements, when a blob or text is a new buffer of equal bytes, and for edits.
TEST_F(RecordCopy, RowsWrittenInTurnKeepEveryValueOfTheirOwn)
{
    CDaoUserRecordset one(VOBJECT_Def, db.get());
    CDaoUserRecordset two(VOBJECT_Def, db.get());
    svObject base;
    base.ParentID = 4;
    base.Name = QStringLiteral("same");
    base.Comment = QStringLiteral("Grüße");
    base.Kind = 7;
    base.Level = -2;
    base.Scale = 0.5f;
    base.Flag = 1;
    base.Data = QByteArray("\x01\x02", 2);
    struct Step {
        const char* what;
        CDaoUserRecordset* set;
        std::function<void(svObject&)> change;
    };
    // Each step changes a fresh copy of base and not the row before it. "this set again" therefore
    // has to bring back the comment, kind and data that the other set has just replaced, and "text
    // back, a number" has to undo the changed name.
    const Step steps[] = {
        {"first row", &one, [](svObject&) {}},
        {"all the same", &one, [](svObject&) {}},
        {"one text", &one, [](svObject& o) { o.Name = QStringLiteral("other"); }},
        {"text back, a number", &one, [](svObject& o) { o.Level = 9; }},
        {"the other set", &two, [](svObject& o) { o.Comment.clear(); o.Kind = 1; o.Data = QByteArray("\xFF", 1); }},
        {"this set again", &one, [](svObject&) {}},
        {"equal bytes anew", &one, [](svObject& o) { o.Data = QByteArray("\x01\x02", 2); o.Scale = -0.0f; }},
        {"longer text", &one, [](svObject& o) { o.Comment = QString(300, u'\u20AC'); }},
        {"shorter text", &one, [](svObject& o) { o.Comment = QStringLiteral("x"); }},
    };
    // Rows are kept after their Write, when they already hold the ids they were given, so the
    // edits and the final comparison can address each one.
    std::vector<svObject> written;
    for (const Step& step : steps) {
        svObject o = base;
        step.change(o);
        ASSERT_EQ(step.set->Write(0, &o), 0) << step.what;
        written.push_back(o);
    }
    // Edits through both sets, the rowid changing between them.
    for (std::size_t i : {std::size_t(1), std::size_t(2), std::size_t(3)}) {
        svObject& o = written[i];
        o.Name = QStringLiteral("edited %1").arg(i);
        ASSERT_EQ((i == 2 ? two : one).Write(o.ID, &o), 0) << i;
    }
    // Reading starts only after all writes, so a later row that spilled into an earlier one is
    // noticed too.
    for (const svObject& o : written) {
        svObject back;
        ASSERT_EQ(one.Read_ID(o.ID, &back), 0) << o.ID;
        EXPECT_EQ(back.ParentID, o.ParentID) << o.ID;
        EXPECT_EQ(back.Name, o.Name) << o.ID;
        EXPECT_EQ(back.Comment, o.Comment) << o.ID;
        EXPECT_EQ(back.Kind, o.Kind) << o.ID;
        EXPECT_EQ(back.Level, o.Level) << o.ID;
        EXPECT_EQ(back.Scale, o.Scale) << o.ID;
        EXPECT_EQ(back.Flag, o.Flag) << o.ID;
        EXPECT_EQ(back.Data, o.Data) << o.ID;
    }
}

}  // namespace
