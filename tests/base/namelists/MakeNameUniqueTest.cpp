#include "MakeNameUnique.h"
#include "NameCounterMemo.h"
#include "NameListFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QSet>
#include "TestApplication.h"

namespace {

// Candidates are tested case-blind, as the database and a combo box compare names.
std::function<bool(const QString&)> takenFrom(const QStringList& names)
{
    QSet<QString> folded;
    for (const QString& n : names)
        folded.insert(n.toCaseFolded());
    return [folded](const QString& c) { return folded.contains(c.toCaseFolded()); };
}

TEST(NameRule, CountsUpTheTrailingNumberOrAppendsOne)
{
    const QString long29 = QString(29, u'L');
    struct Case {
        QString name;
        QStringList taken;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"Motor7", {"Motor7"}, "Motor8"},
        {"Valve009", {"Valve009"}, "Valve010"},
        {"Pump", {"Pump"}, "Pump_0"},
        {"Pump", {"Pump", "Pump_0"}, "Pump_1"},
        {"Pump", {"Pump", "PUMP_0"}, "Pump_1"},  // taken in another letter case
        {"AB12", {"AB12"}, "AB13"},
        {"A12", {"A12"}, "A13"},                 // the digit at position 2 still counts
        {"A1", {"A1"}, "A1_0"},                  // too short for a number
        {"Motor", {}, "Motor_0"},                // without number the first candidate is "_0"
        {"Motor7", {}, "Motor7"},
        {"Tank99", {"Tank99"}, "Tank100"},
        {"Tank09", {"Tank09", "Tank10"}, "Tank11"},
        // 31 characters ending in "_9": the two-digit number and its underscore move left.
        {long29 + "_9", {long29 + "_9"}, QString(28, u'L') + "_10"},
        // A name over 31 characters is cut first.
        {QString(40, u'M'), {QString(31, u'M')}, QString(29, u'M') + "_0"},
        {QString(31, u'N'), {QString(31, u'N')}, QString(29, u'N') + "_0"},
        // 29 + "_0" counted to 10: the number moves left over the last letter.
        {QString(31, u'P'),
         {QString(31, u'P'), QString(29, u'P') + "_0", QString(29, u'P') + "_1", QString(29, u'P') + "_2",
          QString(29, u'P') + "_3", QString(29, u'P') + "_4", QString(29, u'P') + "_5", QString(29, u'P') + "_6",
          QString(29, u'P') + "_7", QString(29, u'P') + "_8", QString(29, u'P') + "_9"},
         QString(28, u'P') + "_10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString result = MakeNameUnique(c.name, takenFrom(c.taken));
        EXPECT_EQ(result.toStdString(), c.expected.toStdString());
        EXPECT_LE(result.size(), 31);
    }
}

TEST(NameRule, MemoSkipsRunsOfTakenNumbersWithTheSameResult)
{
    QStringList taken;
    for (int i = 1; i <= 500; ++i)
        taken << QStringLiteral("PC_%1").arg(i);
    taken << QStringLiteral("PC_502");
    int probes = 0;
    const auto base = takenFrom(taken);
    auto counting = [&](const NameCandidate& c) {
        ++probes;
        return base(c.text);
    };
    NameCounterMemo memo;
    EXPECT_EQ(MakeNameUnique("PC_1", counting, &memo), QStringLiteral("PC_501"));
    EXPECT_EQ(probes, 501);
    probes = 0;
    EXPECT_EQ(MakeNameUnique("PC_250", counting, &memo), QStringLiteral("PC_501"));
    EXPECT_LE(probes, 2);
    // A stem in another letter case shares the runs; another width does not.
    EXPECT_EQ(MakeNameUnique("pc_7", counting, &memo), QStringLiteral("pc_501"));
    EXPECT_EQ(MakeNameUnique("PC_0001", counting, &memo), QStringLiteral("PC_0001"));
    EXPECT_EQ(MakeNameUnique("PC_501", counting, &memo), QStringLiteral("PC_501"));
}

class NameUnique : public ProjectFixture {};

TEST_F(NameUnique, TestsTheOwnedNamesOfTheTable)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "Motor"}, {2, "MOTOR_0"}, {3, "Valve7"}, {4, "Detached"}});
    ASSERT_EQ(set.Del(4, 0, false), 0);  // its id becomes -4

    struct Case {
        const char* name;
        const char* expected;
    };
    for (const Case& c : {Case{"Motor", "Motor_1"}, Case{"motor", "motor"}, Case{"Valve7", "Valve8"},
                          Case{"Free", "Free"}, Case{"Detached", "Detached"}}) {
        QString name = QString::fromUtf8(c.name);
        MakeNameUnique(nullptr, &set, name);
        EXPECT_EQ(name.toStdString(), c.expected);
    }

    // The record layer's default names go through the same rule.
    svAMIB row;
    ASSERT_EQ(set.Read(0, &row), 0);
    row.Name = QStringLiteral("Valve7");
    ASSERT_EQ(set.Write(-1, &row), 0);
    EXPECT_EQ(set.GetDefName(), QStringLiteral("Valve8"));
    EXPECT_EQ(set.GetDefName(QStringLiteral("Motor")), QStringLiteral("Motor_1"));
}

TEST_F(NameUnique, ReadsTheTableAgainOnlyAfterAChange)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "PC_1"}, {2, "PC_2"}});
    QString name = QStringLiteral("PC_1");
    MakeNameUnique(set, name);
    EXPECT_EQ(name, QStringLiteral("PC_3"));
    TableNameIndex* index = TableNameIndex::of(set);
    ASSERT_NE(index, nullptr);
    const int reads = index->reads();
    for (int i = 0; i < 5; ++i) {
        name = QStringLiteral("PC_2");
        MakeNameUnique(set, name);
    }
    EXPECT_EQ(index->reads(), reads);

    // A change through another set on the same database is seen.
    CDaoUserRecordset other(VAMIB_Def, db.get());
    svAMIB v;
    ASSERT_EQ(other.Read_ID(2, &v), -4);  // keyed by [CommonID]: read by owner instead
    ASSERT_EQ(other.Read(2, &v), 0);
    v.Name = QStringLiteral("PC_3");
    ASSERT_EQ(other.Write(2, &v), 0);
    name = QStringLiteral("PC_1");
    MakeNameUnique(set, name);
    EXPECT_EQ(name, QStringLiteral("PC_2"));
    EXPECT_EQ(TableNameIndex::of(set)->reads(), reads + 1);
}

TEST_F(NameUnique, RowsAddedThroughAnySetJoinTheIndexWithoutARead)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "PC_1"}});
    QString name = QStringLiteral("PC_1");
    MakeNameUnique(set, name);
    TableNameIndex* index = TableNameIndex::of(set);
    ASSERT_NE(index, nullptr);
    const int reads = index->reads();

    // Each new name is taken at once: a paste of many objects counts past them.
    CDaoUserRecordset other(VAMIB_Def, db.get());
    for (int i = 2; i <= 4; ++i) {
        name = QStringLiteral("PC_1");
        MakeNameUnique(other, name);
        EXPECT_EQ(name, QStringLiteral("PC_%1").arg(i));
        addVariables(i % 2 ? set : other, {{i, qPrintable(name)}});
    }
    // A row without an owner (the default row, a detached one) is no clash.
    addVariables(set, {{-9, "Detached"}});
    // Nor does an edit that keeps the name (a use count, say) need a read.
    svAMIB edited;
    ASSERT_EQ(other.Read(3, &edited), 0);
    edited.UseCount = 7;
    ASSERT_EQ(other.Write(3, &edited), 0);
    EXPECT_EQ(TableNameIndex::of(set)->reads(), reads);
    EXPECT_FALSE(TableNameIndex::of(set)->hasCaseBlind(QStringLiteral("detached")));

    // A write the index cannot follow still makes it read the table again.
    dao::Error error;
    ASSERT_TRUE(db->execute("UPDATE [VAMIB] SET [Name] = 'Moved' WHERE [CommonID] = 4", &error));
    name = QStringLiteral("PC_3");
    MakeNameUnique(set, name);
    EXPECT_EQ(name, QStringLiteral("PC_4"));
    EXPECT_EQ(TableNameIndex::of(set)->reads(), reads + 1);
}

// The table index compares counted names by stem and number: it must answer as a plain
// case-blind comparison of texts does.
TEST_F(NameUnique, TableIndexAnswersAsTheTextComparison)
{
    const QStringList names = {"Tank09", "TANK10", "tank11", "PC_0007", "pc_0008", "PC_9", "AB12", "ab13",
                               "A1",     "A1_0",   "12345",  "12346",   "X9_9",    "x9_10", "Motor",
                               "MOTOR_0", "Straße1", "STRASSE2", "Straße2", QString(29, u'Q') + "_9",
                               QString(28, u'q') + "_10"};
    CDaoUserRecordset set(VAMIB_Def, db.get());
    int id = 0;
    for (const QString& n : names) {
        svAMIB v;
        v.CommonID = ++id;
        v.Name = n;
        ASSERT_EQ(set.Add(&v), 0);
    }
    const auto plain = takenFrom(names);
    for (const QString& n : names) {
        QString viaTable = n;
        MakeNameUnique(set, viaTable);
        EXPECT_EQ(viaTable.toStdString(), MakeNameUnique(n, plain).toStdString()) << n.toStdString();
        EXPECT_FALSE(plain(viaTable)) << viaTable.toStdString();
    }
}

struct svNoKey {
    qint32 ID = 0;
    QString Name;
};

const TableDefinition VNOKEY_Def =
    TableDefinition::of<svNoKey>("VNOKEY", {
                                               field<&svNoKey::ID>("[ID]", dbLong, 4, dbFixedField, "0"),
                                               field<&svNoKey::Name>("[Name]", dbText, 31, dbVariableField, ""),
                                           });

TEST_F(NameUnique, LeavesTheNameWithoutOwnerKeyOrTable)
{
    CDaoUserRecordset set(VNOKEY_Def, db.get());
    svNoKey row{1, QStringLiteral("Same")};
    ASSERT_EQ(set.Write(0, &row), 0);
    QString name = QStringLiteral("Same");
    MakeNameUnique(nullptr, &set, name);
    EXPECT_EQ(name, QStringLiteral("Same"));
    MakeNameUnique(nullptr, nullptr, name);
    EXPECT_EQ(name, QStringLiteral("Same"));
}

QApplication& app()
{
    return testApplication();
}

TEST(NameRuleCombo, TestsTheEntriesAndAlwaysCounts)
{
    app();
    QComboBox combo;
    combo.addItems({QStringLiteral("Text_0"), QStringLiteral("Lamp3")});
    QString name = QStringLiteral("Text");
    MakeNameUnique(&combo, nullptr, name);
    EXPECT_EQ(name, QStringLiteral("Text_1"));
    name = QStringLiteral("Other");
    MakeNameUnique(&combo, nullptr, name);
    EXPECT_EQ(name, QStringLiteral("Other_0")) << "counted even when not in the box";
    name = QStringLiteral("LAMP3");
    MakeNameUnique(&combo, nullptr, name);
    EXPECT_EQ(name, QStringLiteral("LAMP4"));
}

}  // namespace
