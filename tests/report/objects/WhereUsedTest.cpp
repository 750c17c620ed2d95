// Where-used lists: what is searched for which kind, what is listed once and what counts.
#include "ObjectsFixture.h"

using namespace report_test;

namespace {

// Each test builds the references to one object and then looks at the list as plain words. The
// expected headings come from the same loaded texts the report uses, so only object names and
// numbers are spelled out here.
class WhereUsed : public ObjectsFixture {
protected:
    QString whereUsed(qint32 id, int kind, int flag)
    {
        ReportOptions options;
        auto writer = fileWriter(&options);
        // Taken after the writer is set up, so that only the output of WriteWhereUsed is compared.
        const qint64 from = writer->m_file.pos();
        EXPECT_EQ(writer->WriteWhereUsed(id, kind, flag), 0);
        return writtenSince(*writer, from);
    }
    // The count as it is printed: the loaded word, a blank and the number.
    static QString hits(int n) { return t(ReportObjectText::Hits) + u' ' + QString::number(n); }
};

// The count follows the fields, not the pages: three fields on one page give one name and 3 hits.
TEST_F(WhereUsed, ThreeFieldsOnOnePageListThePageOnceAndCountThree)
{
    const qint32 v = digital(QStringLiteral("Motor"));
    const qint32 p = page(QStringLiteral("Overview"));
    for (int i = 0; i < 3; ++i)
        field(p, v);
    const QString text = whereUsed(v, 22, 0);
    EXPECT_TRUE(text.contains(t(ReportObjectText::UsedInPages) + QStringLiteral(" Overview ") + hits(3)))
        << str(text);
}

// One hit from the message's variable list and one from each function make 3. The file is named
// once, without its extension, and the total stands after the last section.
TEST_F(WhereUsed, MessageAndTwoFunctionsOfOneFileCountThree)
{
    const qint32 v = digital(QStringLiteral("Motor"));
    listEntry(error(QStringLiteral("PumpAlarm")), v, 'D');
    // Two functions of one list, both from Motor.fct.
    function(77, 1, QStringLiteral("D%1;").arg(v), QStringLiteral("Motor.fct"));
    // Here the variable is the second token, so the search has to look past the K5 in front of it.
    function(77, 2, QStringLiteral("K5;D%1;").arg(v), QStringLiteral("Motor.fct"));
    const QString text = whereUsed(v, 22, 0);
    EXPECT_TRUE(text.contains(t(ReportObjectText::UsedInErrors) + QStringLiteral(" PumpAlarm"))) << str(text);
    EXPECT_TRUE(text.contains(t(ReportObjectText::UsedInFunctions) + QStringLiteral(" Motor ") + hits(3)))
        << str(text);
}

// The id of a text list may equal the number of some variable, so a match in a variable list or
// curve buffer would be a false one. Only the field's symbol list may count, which gives 1 hit.
TEST_F(WhereUsed, PictureObjectsAreSearchedInFieldsOnly)
{
    svTMIB list;
    list.Name = QStringLiteral("States");
    const qint32 id = add(VTMIB_Def, list);
    // A list entry and a curve buffer naming the same id are not looked at for a text list.
    listEntry(error(QStringLiteral("Alarm")), id, 'D');
    svCURVE curve;
    curve.Name = QStringLiteral("Buffer");
    curve.MibID1 = id;
    add(VCURVE_Def, curve);
    const qint32 p = page(QStringLiteral("Lists"));
    field(p, 0, id);
    const QString text = whereUsed(id, 13, 1);
    EXPECT_FALSE(text.contains(t(ReportObjectText::UsedInErrors))) << str(text);
    EXPECT_FALSE(text.contains(t(ReportObjectText::UsedInCurves))) << str(text);
    EXPECT_TRUE(text.contains(t(ReportObjectText::UsedInPages) + QStringLiteral(" Lists ") + hits(1))) << str(text);
}

TEST_F(WhereUsed, CurveBuffersOnlyForAnalogVariables)
{
    const qint32 a = analog(QStringLiteral("Level"));
    svCURVE curve;
    curve.Name = QStringLiteral("LevelBuffer");
    // Both places name the same variable, yet the buffer is listed once and gives 1 hit, not 2.
    curve.MibID1 = curve.MibID2 = a;
    add(VCURVE_Def, curve);
    const QString analogText = whereUsed(a, 23, 0);
    EXPECT_TRUE(analogText.contains(t(ReportObjectText::UsedInCurves) + QStringLiteral(" LevelBuffer ") + hits(1)))
        << str(analogText);
    // The same id asked for as kind 22 must not find the buffer, although the number matches.
    EXPECT_FALSE(whereUsed(a, 22, 0).contains(t(ReportObjectText::UsedInCurves)));
}

TEST_F(WhereUsed, PrintPagesCountThroughTheirPrintRecord)
{
    const qint32 v = digital(QStringLiteral("Motor"));
    const qint32 unused = page(QStringLiteral("LoosePrintPage"), 0x10);
    field(unused, v);
    // The field does exist, but no print record uses its page, so the total stays 0.
    EXPECT_TRUE(whereUsed(v, 22, 0).endsWith(hits(0))) << str(whereUsed(v, 22, 0));

    const qint32 used = page(QStringLiteral("HeadPage"), 0x10);
    field(used, v);
    svPRINTRECORD record;
    record.Name = QStringLiteral("Shift");
    // Being the head page of a record makes the field count. The hit appears under the record's
    // name, Shift, and the loose page from above still adds nothing.
    record.HeadPageID = used;
    add(VPRINTRECORD_Def, record);
    const QString text = whereUsed(v, 22, 0);
    EXPECT_TRUE(text.contains(t(ReportObjectText::UsedInPrintRecords) + QStringLiteral(" Shift ") + hits(1)))
        << str(text);
    EXPECT_FALSE(text.contains(QStringLiteral("LoosePrintPage")));
}

TEST_F(WhereUsed, AnUnusedObjectPrintsHeadingAndZero)
{
    const qint32 v = digital(QStringLiteral("Spare"));
    // Compared as a whole, so that a stray section heading without entries would fail the test.
    EXPECT_EQ(whereUsed(v, 22, 0), t(ReportObjectText::WhereUsed) + u' ' + hits(0));
}

// Needs no project, as the function works on the string alone. The letters A, D, P and S lead to
// an id, while K and T tokens are passed over without ending the search.
TEST(ReportUsageIndex, ParameterTokensNameIdsUntilTheFirstEmptyOne)
{
    using L = QList<qint32>;
    EXPECT_EQ(ReportUsageIndex::parameterIds(QStringLiteral("A1;D2;P3;S4;")), (L{1, 2, 3, 4}));
    EXPECT_EQ(ReportUsageIndex::parameterIds(QStringLiteral("K5;T6;D7;")), (L{7}));
    // The empty token between the two semicolons ends the reading, so D2 is not found.
    EXPECT_EQ(ReportUsageIndex::parameterIds(QStringLiteral("D1;;D2;")), (L{1}));
    // Text after the last ';' is not a token.
    EXPECT_EQ(ReportUsageIndex::parameterIds(QStringLiteral("D1;D2")), (L{1}));
    EXPECT_EQ(ReportUsageIndex::parameterIds(QString()), L{});
}

}  // namespace
