// Finds by name served from memory inside a command: the map's key folds letters as the
// collation compares them, and every find answers as the database would.
#include "NameListFixture.h"

#include "CDAOStructSet.h"
#include "CaseBlindCollation.h"
#include "CaseBlindFinds.h"
#include "NameCaseKey.h"
#include "Statement.h"

namespace {

TEST(CaseBlindKey, TheMapsKeyAndTheCollationTakeTheSameNamesForEqual)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool same;
    } const cases[] = {
        {u"Motor_1", u"MOTOR_1", true},
        {u"Motor_1", u"Motor_2", false},
        {u"Ärger", u"äRGER", true},
        {u"Tank_Ä", u"tank_ä", true},
        {u"Straße", u"STRASSE", false},  // no folding to two letters
        {u"ß", u"\u1E9E", true},         // capital sharp s
        {u"Šalter", u"šALTER", true},
        {u"Ÿ", u"ÿ", true},
        {u"\u212A", u"k", true},  // Kelvin sign
        {u"Tank\u212A", u"TANKK", true},
        {u"\u017F", u"S", true},  // long s
        {u"İ", u"i", false},      // dotted capital I: no simple folding
        {u"ı", u"I", false},      // dotless small i
        {u"İ", u"ı", false},
        {u"Σ", u"ς", true},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf16(c.a);
        const QString b = QString::fromUtf16(c.b);
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(a, b).toStdString());
        EXPECT_EQ(dao::caseBlindCompare(a.toUtf8(), b.toUtf8()) == 0, c.same);
        EXPECT_EQ(nameCaseKey(a) == nameCaseKey(b), c.same);
        EXPECT_EQ(nameCaseHash(a) == nameCaseHash(b), c.same);
        EXPECT_EQ(nameCaseHash(a), qHash(nameCaseKey(a)));
    }
    // Past the room for a name folded in place, and ASCII after a letter beyond it.
    const QString longName = QString(70, u'A') + QStringLiteral("Ä");
    EXPECT_EQ(nameCaseHash(longName), nameCaseHash(longName.toLower()));
    EXPECT_EQ(nameCaseHash(QStringLiteral("ÄB")), nameCaseHash(QStringLiteral("äb")));
}

class CaseBlindFindsTest : public ProjectFixture {
protected:
    // What the database answers: the first owned row of that name, letter case ignored.
    qint32 stored(const QString& name)
    {
        dao::Statement* st = db->statement("SELECT [CommonID] FROM [VAMIB] WHERE [CommonID] > 0 AND [Name] = ? "
                                           "COLLATE CASEBLIND ORDER BY rowid LIMIT 1",
                                           nullptr);
        dao::StatementScope scope(st);
        st->bindText(1, name);
        return st->step() == SQLITE_ROW ? qint32(st->columnInt(0)) : 0;
    }
    static qint32 found(CDaoUserRecordset& set, const QString& name)
    {
        svAMIB row;
        return set.Find(QStringLiteral("[Name]"), name, &row, true) == 0 ? row.CommonID : 0;
    }
    void expectAnswersAsTheDatabase(CDaoUserRecordset& set, const QStringList& names)
    {
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(found(set, name), stored(name));
        }
    }
};

TEST_F(CaseBlindFindsTest, FindsAnswerAsTheDatabaseThroughWritesAndReadTheColumnOnce)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "Pump"}, {2, "ÄRGER"}, {3, "pump"}, {4, "Straße"}, {-5, "Ghost"}, {6, "\u212Aessel"}});
    const QStringList names = {QStringLiteral("PUMP"),   QStringLiteral("ärger"),  QStringLiteral("STRASSE"),
                               QStringLiteral("straße"), QStringLiteral("ghost"),  QStringLiteral("Kessel"),
                               QStringLiteral("Valve"),  QStringLiteral("Renamed")};
    CaseBlindFinds finds(db.get());
    finds.expectRows(100);  // room kept changes no answer
    const CaseBlindFinds inner(db.get());  // a nested command adds no second map
    expectAnswersAsTheDatabase(set, names);
    // Names looked for in turn, as an import looks for a variable's and its address's.
    expectAnswersAsTheDatabase(set, {QStringLiteral("PUMP"), QStringLiteral("ärger"), QStringLiteral("pump"),
                                     QStringLiteral("ärger"), QStringLiteral("Valve"), QStringLiteral("PUMP")});
    EXPECT_EQ(finds.reads(), 1);
    EXPECT_EQ(found(set, QStringLiteral("PUMP")), 1);  // the first of two, as the query has it

    // Rows added, renamed, counted, detached and deleted through any set are followed.
    CDaoUserRecordset other(VAMIB_Def, db.get());
    addVariables(other, {{7, "valve"}});
    svAMIB row;
    ASSERT_EQ(other.Read(1, &row), 0);
    row.Name = QStringLiteral("Renamed");
    ASSERT_EQ(other.Write(1, &row), 0);
    ASSERT_EQ(other.Read(2, &row), 0);
    row.UseCount = 3;
    ASSERT_EQ(other.Write(2, &row), 0);
    CDAOStructSet counters(VAMIB_Def, db.get());
    ASSERT_EQ(counters.MoveCounter(3, 2), 2);
    ASSERT_EQ(other.Del(4, 0, false), 0);
    ASSERT_EQ(other.Del(6, 0, true), 0);
    expectAnswersAsTheDatabase(set, names);
    EXPECT_EQ(found(set, QStringLiteral("PUMP")), 3);
    EXPECT_EQ(finds.reads(), 1);

    // SQL the map cannot follow has it read the column again.
    ASSERT_TRUE(db->execute("UPDATE [VAMIB] SET [Name] = 'Ghost' WHERE [CommonID] = 7", nullptr));
    expectAnswersAsTheDatabase(set, names);
    EXPECT_EQ(finds.reads(), 2);
}

TEST_F(CaseBlindFindsTest, WithoutAScopeTheFindAsksTheDatabase)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "Pump"}});
    {
        const CaseBlindFinds finds(db.get());
        EXPECT_EQ(found(set, QStringLiteral("PUMP")), 1);
    }
    EXPECT_EQ(CaseBlindFinds::on(db.get()), nullptr);
    ASSERT_TRUE(db->execute("UPDATE [VAMIB] SET [Name] = 'Valve'", nullptr));
    EXPECT_EQ(found(set, QStringLiteral("PUMP")), 0);
    EXPECT_EQ(found(set, QStringLiteral("VALVE")), 1);
}

TEST_F(CaseBlindFindsTest, OneSetSwitchingColumnAndOwnershipFindsByEachCondition)
{
    CDaoUserRecordset set(VAMIB_Def, db.get());
    addVariables(set, {{1, "Pump"}, {-2, "Valve"}, {3, "Tank"}});
    svAMIB row;
    ASSERT_EQ(set.Read(1, &row), 0);
    row.Comment = QStringLiteral("valve");
    ASSERT_EQ(set.Write(1, &row), 0);
    struct Case {
        const char* field;
        const char* text;
        bool owned;
        qint32 id;  // 0: not found
    } const cases[] = {
        {"[Name]", "VALVE", true, 0},  {"[Name]", "VALVE", false, -2}, {"[Comment]", "Valve", true, 1},
        {"[Name]", "tank", true, 3},   {"[Comment]", "Tank", true, 0}, {"[Name]", "valve", false, -2},
        {"[Name]", "valve", true, 0},
    };
    const auto run = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.text + (c.owned ? " owned" : ""));
            svAMIB hit;
            const int rc = set.Find(QString::fromLatin1(c.field), QString::fromLatin1(c.text), &hit, c.owned);
            EXPECT_EQ(rc == 0 ? hit.CommonID : 0, c.id);
        }
    };
    run();
    const CaseBlindFinds finds(db.get());
    run();
}

}  // namespace
