// The project statistics: counts, bytes, the message cap, the warning at the panel's
// memory and the trends that count only when used.
#include "ProjectDialogsFixture.h"

#include "CDlgProjectStatistics.h"
#include "CaptionText.h"
#include "ProjectStatistics.h"
#include "Transaction.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Fills a nearly empty project with a known number of rows and checks the counts and bytes worked
// out from them. SetUp puts that project in other; addRows writes to it and count() reads it
// through the same database, so rows must be committed before they are counted. The dialog is
// tested on the same project, for its total, its list and its warning.
class StatisticsTest : public ProjectDialogsFixture {
protected:
    // The caller names Row explicitly, and it must be the record type that belongs to the table.
    // The optional fill runs after the ID is set and before the row is written.
    template <typename Row>
    void addRows(DocTable table, int count, std::function<void(Row&)> fill = nullptr)
    {
        dao::Transaction tx(*other->GetDatabase());
        for (int i = 0; i < count; ++i) {
            Row row;
            row.CommonID = other->GetNewMasterID();
            if (fill)
                fill(row);
            ASSERT_EQ(other->recordset(table)->Write(row.CommonID, &row), 0);
        }
        ASSERT_TRUE(tx.commit());
    }
    ProjectStatistics count() { return CountProjectStatistics(other->GetDatabase()); }
    void SetUp() override
    {
        ProjectDialogsFixture::SetUp();
        other = emptyProject(QStringLiteral("Counted.mdb"));
    }
};

TEST_F(StatisticsTest, MessagesCountEachAndTheBufferRowsStopAtSixtyFour)
{
    addRows<svERRORMSG>(TabErrorMsg, 100);
    const ProjectStatistics s = count();
    EXPECT_TRUE(s.error.isEmpty()) << str(s.error);
    ASSERT_EQ(s.rows.size(), 24);
    const struct {
        unsigned kind;
        // At 22 bytes a message, 100 messages take 2200 bytes, while the two capped kinds stop at
        // 64 x 22 = 1408. Kinds without entries still have a row, with zeros.
        quint32 count, bytes;
    } expected[] = {{7185, 100, 2200}, {7186, 0, 0}, {7187, 0, 0}, {7189, 64, 1408}, {7190, 64, 1408}};
    for (const auto& e : expected) {
        const StatisticsRow* row = s.row(e.kind);
        ASSERT_TRUE(row) << e.kind;
        EXPECT_EQ(row->count, e.count) << e.kind;
        EXPECT_EQ(row->bytes(), e.bytes) << e.kind;
    }
}

TEST_F(StatisticsTest, TheWarningComesOnlyAboveTheMemoryOfThePanel)
{
    const quint64 base = count().total;
    // The values are unsigned, so a base above the limit would wrap in the subtraction below.
    ASSERT_LT(base, ProjectStatistics::PanelMemory);
    const quint64 missing = ProjectStatistics::PanelMemory - base;
    // Fills the gap exactly, with rows that add 30 bytes and then rows that add 1. A gap of 1000
    // would take 33 of the first and 10 of the second.
    addRows<svFTAST>(TabFtast, int(missing / 30));
    addRows<svLNGUDEFTAB>(TabLnguDef, int(missing % 30));
    // Only the text before the first placeholder is compared, as the rest depends on the numbers
    // filled in.
    const QString warning = loadText(7184).section(u'%', 0, 0);

    CDlgProjectStatistics exact(other.get());
    EXPECT_EQ(exact.statistics().total, ProjectStatistics::PanelMemory);
    EXPECT_FALSE(exact.summary()->text().contains(warning)) << str(exact.summary()->text());
    EXPECT_TRUE(exact.summary()->text().contains(QStringLiteral("61000")));
    EXPECT_EQ(exact.list()->topLevelItemCount(), 24);
    // The kinds' names are their own numbered texts, lower-case for sentences, capitalised as rows.
    EXPECT_EQ(exact.list()->topLevelItem(0)->text(0), captionCase(loadText(7185)));
    EXPECT_TRUE(exact.list()->topLevelItem(0)->text(0).at(0).isUpper());

    // One more byte takes the total past the limit, which shows that the exact limit itself is
    // still allowed.
    addRows<svLNGUDEFTAB>(TabLnguDef, 1);
    CDlgProjectStatistics over(other.get());
    EXPECT_EQ(over.statistics().total, ProjectStatistics::PanelMemory + 1);
    EXPECT_TRUE(over.summary()->text().contains(warning)) << str(over.summary()->text()) << "|" << str(warning);
}

TEST_F(StatisticsTest, UnusedTrendsCountNeitherAsTrendsNorInTheValueNumbers)
{
    // If the two unused trends counted, the results below would be 3 trends and 240 values instead
    // of 1 and 40.
    addRows<svHMIB>(TabHmib, 2, [](svHMIB& t) {
        t.ValueNumber = 100;
        t.UseCount = 0;
    });
    addRows<svHMIB>(TabHmib, 1, [](svHMIB& t) {
        t.ValueNumber = 40;
        t.UseCount = 1;
    });
    const ProjectStatistics s = count();
    EXPECT_EQ(s.row(7198)->count, 1u);
    EXPECT_EQ(s.row(7203)->count, 40u);
}

}  // namespace
