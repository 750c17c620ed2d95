// The record set for tables with Double fields.
#include "CDaoDoubleRecordset.h"
#include "RecordFixture.h"

namespace {

struct svTrend {
    qint32 CommonID = 0;
    QString Name;
    double Factor = 0;
    qint16 Points = 0;
};

// Describes the table to the record sets, tying each struct member to its column, with the default
// as text. Factor is the dbDouble column that sets the two kinds of record set apart.
const TableDefinition VTREND_Def = TableDefinition::of<svTrend>(
    "VTREND", {
                  field<&svTrend::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
                  field<&svTrend::Name>("[Name]", dbText, 31, dbVariableField, "Trend_0"),
                  field<&svTrend::Factor>("[Factor]", dbDouble, 8, dbFixedField, "2.5"),
                  field<&svTrend::Points>("[Points]", dbInteger, 2, dbFixedField, "100"),
              });

using DoubleRecordset = RecordFixture;

TEST_F(DoubleRecordset, DoubleFieldsGetTheirDefaultAndRoundTrip)
{
    CDaoDoubleRecordset set(VTREND_Def, db.get());
    svTrend trend;
    ASSERT_EQ(set.GetDefault(&trend), 0);
    EXPECT_EQ(trend.Factor, 2.5);
    EXPECT_EQ(trend.Points, 100);
    std::vector<dao::ColumnInfo> columns;
    ASSERT_TRUE(db->columns(u"VTREND", &columns, nullptr));
    // Columns are numbered from 0 in the order of the definition, so index 2 is Factor.
    EXPECT_EQ(columns[2].defaultSql, QByteArray("2.5"));
    EXPECT_EQ(columns[2].dao.type, dbDouble);

    // The values are chosen to expose a detour through float or rounded text: 1/3 has no short
    // decimal form and -1e300 is far beyond float. The 0.0 must stay 0 and not turn into the
    // default 2.5.
    for (double value : {2.5, 1.0 / 3.0, -1e300, 0.0}) {
        trend.CommonID = 7;
        trend.Factor = value;
        ASSERT_EQ(set.Write(7, &trend), 0);
        svTrend back;
        ASSERT_EQ(set.Read(7, &back), 0);
        EXPECT_EQ(back.Factor, value);
        EXPECT_EQ(back.Points, 100);
    }
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(DoubleRecordset, OnlyTheDoubleSetCopiesDoubles)
{
    CDaoUserRecordset user(VTREND_Def, db.get());
    svTrend trend;
    // The same table given to the plain user set fails with -2 and reports text 51236 once.
    EXPECT_EQ(user.Write(0, &trend), -2);
    EXPECT_EQ(boxesWith(loadText(51236)), 1);
}

TEST_F(DoubleRecordset, CountsNothingWhileClosedAndCreatesFieldsSilently)
{
    CDaoDoubleRecordset closed(VTREND_Def, db.get());
    EXPECT_EQ(closed.GetRecordCount(), 0);
    EXPECT_FALSE(db->tableExists(u"VTREND")) << "counting a closed set does not touch the database";
    CDaoUserRecordset user(VTREND_Def, db.get());
    EXPECT_EQ(user.GetRecordCount(), 1) << "the user set opens itself to count";

    ASSERT_EQ(closed.OpenTest(), 0);
    // Once opened, the set counts one record, although the test has written none.
    EXPECT_EQ(closed.GetRecordCount(), 1);
    // The field exists already: creating it again fails.
    EXPECT_EQ(closed.CreateField(VTREND_Def.field(1), false), -1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    // The user set fails with the same -1 but also shows a box, and that box is the whole
    // difference between the two.
    EXPECT_EQ(user.CreateField(VTREND_Def.field(1), false), -1);
    EXPECT_EQ(prompts.prompts().size(), 1);
}

}  // namespace
