/*
 * Checks that a filter becomes SQL text in which values appear only as placeholders, and that text
 * is compared without regard to case. The resolver below is handed to toSql and decides which
 * field names exist. One test reads the generated text, one calls the comparison directly, and the
 * last runs generated conditions on a real table, binding the values in the order in which toSql
 * listed them.
 */
#include "CaseBlindCollation.h"
#include "Database.h"
#include "Filter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Plays the table's field list for toSql: a known name gives the quoted column, an unknown one
// gives nullopt and makes toSql fail. The column marked true is the one that gets COLLATE
// CASEBLIND in the expected SQL.
std::optional<dao::FieldRef> resolve(QStringView name)
{
    if (name.compare(u"Name", Qt::CaseInsensitive) == 0)
        return dao::FieldRef{"\"Name\"", true};
    if (name == u"ID")
        return dao::FieldRef{"\"ID\"", false};
    return std::nullopt;
}

TEST(FilterTest, BuildsSqlWithPlaceholdersOnly)
{
    using dao::Compare;
    using dao::Filter;
    // Three conditions but two values: equality with an invalid QVariant turns into IS NULL and
    // takes no placeholder. The brackets must be gone before resolve is asked, since it knows only
    // the bare Name.
    const Filter f = (Filter::equals(u"[Name]", QStringLiteral("a'b")) &&
                      Filter::where(u"ID", Compare::Greater, 0)) ||
                     Filter::where(u"ID", Compare::Equal, QVariant());
    QByteArray sql;
    QList<QVariant> values;
    ASSERT_TRUE(f.toSql(resolve, &sql, &values));
    EXPECT_EQ(sql, QByteArray("((\"Name\" = ? COLLATE CASEBLIND AND \"ID\" > ?) OR \"ID\" IS NULL)"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].toString(), QStringLiteral("a'b"));
    EXPECT_EQ(values[1].toInt(), 0);

    QString unknown;
    values.clear();
    // A bracketed valid name with a tail must not be cut down to Name; the whole text comes back
    // in unknown.
    EXPECT_FALSE(Filter::equals(u"[Name]; DROP TABLE x", 1).toSql(resolve, &sql, &values, &unknown));
    EXPECT_EQ(unknown, QStringLiteral("[Name]; DROP TABLE x"));
    EXPECT_TRUE(Filter().isEmpty());
    // An empty filter is a success with empty SQL, so text left in sql by an earlier call must not
    // survive.
    EXPECT_TRUE(Filter().toSql(resolve, &sql, &values));
    EXPECT_TRUE(sql.isEmpty());
}

TEST(FilterTest, CaseBlindCompareFoldsLatinLetters)
{
    // ß is not spread to ss: after the common "stra" it is compared with a single s and sorts
    // behind it, hence 1.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"MOTOR", "motor", 0},          {"Ärger_1", "ärger_1", 0}, {"ÉCOLE", "école", 0},
        {"abc", "abd", -1},             {"b", "A", 1},             {"ab", "abc", -1},
        {"Straße", "STRASSE", 1},       {"Ω", "ω", 0},             {"a_%", "A_%", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const int r = dao::caseBlindCompare(QByteArrayView(c.a), QByteArrayView(c.b));
        // Only the sign is promised, so the result is reduced first: 5 gives 1, -3 gives -1 and 0
        // stays 0.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        const int back = dao::caseBlindCompare(QByteArrayView(c.b), QByteArrayView(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "antisymmetric: " << c.a;
    }
}

TEST(FilterTest, ValuesNeverChangeTheQuery)
{
    QTemporaryDir dir;
    dao::Error error;
    auto db = dao::Database::create(dir.filePath("f.mdb"), &error);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("CREATE TABLE t (\"ID\" INTEGER, \"Name\" TEXT(31))", &error));
    const QStringList names = {"O'Brien", "say \"hi\"", "[x]", "100%", "a_b", "Ölpumpe", "ДАТЧИК", "plain"};
    {
        dao::Statement* insert = db->statement("INSERT INTO t VALUES (?, ?)", &error);
        for (int i = 0; i < names.size(); ++i) {
            dao::StatementScope scope(insert);
            insert->bindInt(1, i + 1);
            insert->bindText(2, names[i]);
            ASSERT_EQ(insert->step(), SQLITE_DONE);
        }
    }
    const auto matches = [&](const dao::Filter& f) {
        QByteArray where;
        QList<QVariant> values;
        EXPECT_TRUE(f.toSql(resolve, &where, &values));
        dao::Statement* st = db->statement("SELECT ID FROM t WHERE " + where + " ORDER BY ID", &error);
        EXPECT_NE(st, nullptr) << qPrintable(error.message);
        dao::StatementScope scope(st);
        // SQL parameters count from 1 and the list from 0, so values[0] goes to the first
        // placeholder.
        for (int i = 0; i < values.size(); ++i)
            st->bindValue(i + 1, values[i]);
        QList<int> ids;
        while (st->step() == SQLITE_ROW)
            ids << int(st->columnInt(0));
        return ids;
    };
    // IDs were given as index + 1, so the upper-cased "100%" must find row 4 and nothing else.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(matches(dao::Filter::equals(u"Name", names[i].toUpper())), QList<int>{i + 1})
            << qPrintable(names[i]);
    EXPECT_TRUE(matches(dao::Filter::equals(u"Name", QStringLiteral("x' OR '1'='1"))).isEmpty());
    // As a pattern, a% would match a_b; as a plain value it equals none of the names.
    EXPECT_TRUE(matches(dao::Filter::equals(u"Name", QStringLiteral("a%"))).isEmpty());
}

}  // namespace
