/*
 * Checks the repair of stray braces in message texts on two levels: the plain string function
 * against a table of cases, then the pass over the stored error and status texts. References such
 * as {#A1} survive, while unpaired braces and groups that are no reference go. The database tests
 * add their own rows, run the pass once and requery the recordsets, so that they compare what was
 * really stored. The pass works as one unit over both tables: a single refused write must leave
 * all texts as they were.
 */
#include "LanguageFixture.h"
#include "QStringPrint.h"
#include "ReferenceMarkup.h"

#include <gtest/gtest.h>

namespace {

TEST(ReferenceMarkupRepair, RepairsStrayBraces)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"x}{#A1}}y", "x{#A1}y"},   // a brace before and a second one after a reference
        {"a{bc}d", "ad"},           // a group that is no reference goes with its content
        {"a{#A1", "a#A1"},          // an unclosed opening brace
        {"{{#A1}", "{#A1}"},        // doubled opening brace
        {"{#A1}x}}", "{#A1}x"},     // stray closing braces at the end
        {"plain", "plain"},
        {"{#A1} and {#D2}", "{#A1} and {#D2}"},
        {"{#A{1}", "{#A{1}"},       // a brace inside a reference stays
        {"}}", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepairReferenceMarkup(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

class RewriteLanguageRecordsTest : public langtest::LanguageFixture {
protected:
    // Row 0 serves as the pattern for a new record; a fresh master id then makes it a record of
    // its own. The two strings fill languages 1 and 2, and the returned id is the key for text().
    qint32 addText(DocTable table, const QString& first, const QString& second = QString())
    {
        svHEADLINE_TEXT row;
        doc->recordset(table)->Read(0, &row);
        row.ParentID = doc->GetNewMasterID();
        row.UseCount = 1;
        row.text(0) = first;
        row.text(1) = second;
        EXPECT_EQ(doc->recordset(table)->Write(row.ParentID, &row), 0);
        return row.ParentID;
    }
    svHEADLINE_TEXT text(DocTable table, qint32 id)
    {
        svHEADLINE_TEXT row;
        EXPECT_EQ(doc->recordset(table)->Read(id, &row), 0);
        return row;
    }
};

TEST_F(RewriteLanguageRecordsTest, RepairsErrorAndStatusTextsOfEveryLanguage)
{
    const qint32 error = addText(TabErrorMsgText, QStringLiteral("T {#A1}}"), QStringLiteral("a{#A1"));
    // Damage in the second language only, so a pass that looked at the first language alone would
    // miss it: "{x}" is no reference and goes with its content, leaving "y".
    const qint32 status = addText(TabStatusMsgText, QStringLiteral("ok"), QStringLiteral("{x}y"));
    const qint32 unclosed = addText(TabStatusMsgText, QStringLiteral("only {#D3 open"));
    const qint32 clean = addText(TabErrorMsgText, QStringLiteral("{#A1}"));

    ASSERT_EQ(RewriteLanguageRecords(doc.get()), 0);
    doc->recordset(TabErrorMsgText)->Requery();
    doc->recordset(TabStatusMsgText)->Requery();
    EXPECT_EQ(text(TabErrorMsgText, error).text(0), QStringLiteral("T {#A1}"));
    EXPECT_EQ(text(TabErrorMsgText, error).text(1), QStringLiteral("a#A1"));
    EXPECT_EQ(text(TabStatusMsgText, status).text(0), QStringLiteral("ok"));
    EXPECT_EQ(text(TabStatusMsgText, status).text(1), QStringLiteral("y"));
    EXPECT_EQ(text(TabStatusMsgText, unclosed).text(0), QStringLiteral("only #D3 open"));
    EXPECT_EQ(text(TabErrorMsgText, clean).text(0), QStringLiteral("{#A1}"));
}

TEST_F(RewriteLanguageRecordsTest, WriteFailureKeepsNothing)
{
    const qint32 first = addText(TabErrorMsgText, QStringLiteral("a}b"));
    const qint32 second = addText(TabStatusMsgText, QStringLiteral("c}d"));
    // Only the status texts refuse the update. The error text "a}b" could be repaired without
    // trouble, yet it must keep its brace because the pass fails as a whole.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON VSTATUSMSG_TEXT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(RewriteLanguageRecords(doc.get()), -1);
    exec("DROP TRIGGER refuse");
    doc->recordset(TabErrorMsgText)->Requery();
    EXPECT_EQ(text(TabErrorMsgText, first).text(0), QStringLiteral("a}b"));
    EXPECT_EQ(text(TabStatusMsgText, second).text(0), QStringLiteral("c}d"));
}

}  // namespace
