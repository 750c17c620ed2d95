/*
 * Checks the pieces a list is built from, without a window or a project. A stored layout record is
 * turned into columns, of which only some are shown, and current widths are turned back into the
 * stored form. Column values are collected as raw keys or texts, then compared and sorted by the
 * column's kind. Typed characters build up a search text, and that text is looked up in the same
 * column values.
 */
#include "ListLayout.h"
#include "ListSort.h"
#include "ProjectSchema.h"
#include "TypeAhead.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The three lists are texts in which each entry ends with a comma. The count is passed separately,
// so a test can make it disagree with their lengths.
svListStruct layoutRecord(const char* fields, const char* sizes, const char* formats, int count)
{
    svListStruct r;
    r.CommonID = 99;
    r.Count = qint16(count);
    r.Display = 'H';
    r.TableField = QString::fromLatin1(fields);
    r.FieldSize = QString::fromLatin1(sizes);
    r.FieldType = QString::fromLatin1(formats);
    return r;
}

QStringList captionsOf(const ListLayout& layout)
{
    QStringList c;
    for (const ShownColumn& s : layout.shown)
        c << s.caption;
    return c;
}

TEST(ListLayoutTest, HiddenColumnsFormatsAndTheShortestList)
{
    // [Nope] is no field of VAMIB, [Comment] has a negative width: both hidden.
    const svListStruct r = layoutRecord("[Name],[Nope],[PVID],[Comment],[Type],", "80,50,0,-1,x,", "0,0,100,0,zz,", 5);
    // Captions are matched by position in the record, hidden columns included, so P belongs to
    // [PVID] although it is the second column shown.
    const ListLayout layout = ReadListLayout(r, VAMIB_Def, QStringLiteral("N,X,P,C,T,"));
    EXPECT_EQ(captionsOf(layout), QStringList({"N", "P", "T"}));
    ASSERT_EQ(layout.columns.size(), 5u);
    EXPECT_EQ(layout.columns[1].field, -1);
    EXPECT_EQ(layout.columns[3].field, -1);
    // The negative width is kept, because it has to be written back unchanged.
    EXPECT_EQ(layout.columns[3].width, -1);
    // Formats are read as hexadecimal: "100" becomes 0x100, not one hundred.
    EXPECT_EQ(layout.shown[1].format, 0x100);
    EXPECT_EQ(layout.shown[2].format, 0);  // not hexadecimal: plain value
    EXPECT_EQ(layout.shown[2].width, 0);   // not a number: as wide as its caption
    // Field names are compared exactly.
    EXPECT_EQ(ReadListLayout(layoutRecord("[name],", "80,", "0,", 1), VAMIB_Def, QStringLiteral("N,")).shown.size(),
              0u);

    // [Count] larger than the lists stops at the shortest; the help-page field is noted.
    const ListLayout shortest =
        ReadListLayout(layoutRecord("[Name],[HelpID],[Comment],", "80,-1,", "0,600,0,", 9), VERRORMSG_Def,
                       QStringLiteral("a,b,c,"));
    // The count says 9 and there are three fields, but only two widths, so two columns result.
    EXPECT_EQ(shortest.columns.size(), 2u);
    // The help-page field is noted even though its width of -1 keeps it out of the shown columns.
    EXPECT_EQ(shortest.helpPageField, VERRORMSG_Def.indexOf(u"[HelpID]"));
    EXPECT_EQ(captionsOf(shortest), QStringList({"a"}));

    // Widths written back: shown columns with their width now, hidden ones as stored.
    EXPECT_EQ(BuildFieldSizes(layout, {120, 33, 7}), QStringLiteral("120,50,33,-1,7,"));
}

TEST(ListLayoutTest, AtMostTwentyColumnsAndTheExtraColumn)
{
    QString fields, sizes, formats, captions;
    // 25 entries exceed the limit of twenty. They all name the same field, which shows that
    // repeated fields each get a column.
    for (int i = 0; i < 25; ++i) {
        fields += QStringLiteral("[Name],");
        sizes += QStringLiteral("10,");
        formats += QStringLiteral("0,");
        captions += QStringLiteral("c%1,").arg(i);
    }
    svListStruct r;
    r.Count = 25;
    r.TableField = fields;
    r.FieldSize = sizes;
    r.FieldType = formats;
    const QString extra = QStringLiteral("Start");
    const ListLayout layout = ReadListLayout(r, VDMIB_Def, captions, -1, &extra);
    // Twenty columns from the record plus the extra one, which does not count towards the limit.
    ASSERT_EQ(layout.shown.size(), 21u);
    EXPECT_TRUE(layout.shown.back().extra);
    EXPECT_EQ(layout.shown.back().format, kExtraColumnFormat);
    EXPECT_EQ(layout.shown.back().width, 80);
    // The language list of a text panel: only the first columns.
    EXPECT_EQ(ReadListLayout(r, VDMIB_Def, captions, 3).shown.size(), 3u);
}

// Holds the 32-bit pattern. Narrower kinds look only at the leading part of it, so 0xFF can serve
// as a byte on a little-endian machine.
FieldSortKey key32(qint32 v)
{
    FieldSortKey k;
    std::memcpy(k.bytes, &v, 4);
    return k;
}

FieldSortKey keyFloat(float v)
{
    FieldSortKey k;
    std::memcpy(k.bytes, &v, 4);
    return k;
}

TEST(ListSortTest, ComparatorPerColumnKind)
{
    struct Case {
        int kind;
        FieldSortKey a, b;
        int sign;  // of compare(a, b)
    };
    // The same bits order differently by kind: 0xFF is 255 unsigned but -1 signed, 0x8000 is 32768
    // or -32768, and -5 read as unsigned is above 3. SortDouble and kind 0 do not order at all and
    // give 0.
    const Case cases[] = {
        {SortUnsignedByte, key32(0xFF), key32(1), 1},   {SortSignedByte, key32(0xFF), key32(1), -1},
        {SortSigned16, key32(0x8000), key32(1), -1},     {SortUnsigned16, key32(0x8000), key32(1), 1},
        {SortSigned32, key32(-5), key32(3), -1},         {SortUnsigned32, key32(-5), key32(3), 1},
        {SortSingle, keyFloat(-1.5f), keyFloat(0.25f), -1}, {SortDouble, key32(1), key32(2), 0},
        {SortBoolean, key32(1), key32(0), 1},            {0, key32(1), key32(2), 0},
    };
    for (const Case& c : cases) {
        ColumnSortValues values;
        values.reset(c.kind, 0);
        values.append(c.a, {});
        values.append(c.b, {});
        const int r = CompareSortValues(values, 0, 1);
        // Only the sign is compared, since the size of the result is not part of the contract.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << "kind " << c.kind;
    }
}

TEST(ListSortTest, TextsSortWithoutRegardToCaseStablyAndBothWays)
{
    ColumnSortValues values;
    values.reset(SortText, 0);
    // Two of the long names agree, case aside, in their first 32 characters, and the longer one
    // sorts behind. Digits compare as characters, so motor_2 comes after Motor_10.
    const QStringList texts = {"Motor_10", "motor_2", "MOTOR_1", "Ärger", "ärger", "Anlage", "",
                               "Motor_10 a very long name behind", "motor_10 a very long name Behind!"};
    for (const QString& t : texts)
        values.append({}, t);
    values.finish();
    const std::vector<int> ascending = SortedOrder(values, false);
    QStringList sorted;
    for (int i : ascending)
        sorted << texts.at(i);
    // Ä follows all plain letters here, so this is an order by character and not by dictionary.
    EXPECT_EQ(sorted, QStringList({"", "Anlage", "MOTOR_1", "Motor_10", "Motor_10 a very long name behind",
                                   "motor_10 a very long name Behind!", "motor_2", "Ärger", "ärger"}));
    // Not the ascending order read backwards: that would put "ärger" before "Ärger", although the
    // two are equal and "Ärger" was appended first.
    const std::vector<int> descending = SortedOrder(values, true);
    // Equal texts keep their order in both directions.
    EXPECT_EQ(texts.at(descending.at(0)), QStringLiteral("Ärger"));
    EXPECT_EQ(texts.at(descending.at(1)), QStringLiteral("ärger"));
    EXPECT_EQ(texts.at(descending.back()), QString());
    EXPECT_EQ(CompareTextsCaseBlind(u"abc", u"ABD"), -1);
    EXPECT_EQ(CompareTextsCaseBlind(u"ÄB", u"äb"), 0);
}

TEST(TypeAheadTest, CharactersByColumnKindAndExpiry)
{
    TypeAhead t;
    // Without a column the key is passed on for others to use; with more than one row selected it
    // is swallowed.
    EXPECT_EQ(t.type(u'1', -1, 0, 1), TypeAhead::Step::PassOn);
    EXPECT_EQ(t.type(u'1', 0, SortSigned16, 2), TypeAhead::Step::Drop);  // two rows selected
    EXPECT_EQ(t.type(u'1', 0, SortSigned16, 1), TypeAhead::Step::Search);
    EXPECT_TRUE(t.restart());
    // Reports the search as done. This ends the restart state, so the next character extends the
    // text.
    t.searched();
    EXPECT_EQ(t.type(u'-', 0, SortSigned16, 1), TypeAhead::Step::Search);
    // The minus sign is accepted at any place, without checking that the text is a number.
    EXPECT_EQ(t.text(), QStringLiteral("1-"));
    EXPECT_FALSE(t.restart());
    // A letter in a numeric column starts over.
    EXPECT_EQ(t.type(u'a', 0, SortSigned16, 1), TypeAhead::Step::Drop);
    EXPECT_TRUE(t.restart());
    EXPECT_TRUE(t.text().isEmpty());
    EXPECT_EQ(t.type(u'.', 0, SortSingle, 1), TypeAhead::Step::Search);
    EXPECT_EQ(t.type(u'x', 0, SortText, 1), TypeAhead::Step::Search);
    // The text survives the change of column kind, and letters are kept in upper case.
    EXPECT_EQ(t.text(), QStringLiteral(".X"));
    EXPECT_EQ(t.type(u'x', 0, SortDouble, 1), TypeAhead::Step::Drop);
    // More than three seconds without a character: a new search.
    t.type(u'a', 0, SortText, 1);
    // The loop makes 16 ticks, 3200 ms in all, and the text is still there; the seventeenth tick
    // clears it.
    for (int ms = 0; ms <= 3000; ms += 200)
        t.tick(200);
    EXPECT_FALSE(t.text().isEmpty());
    t.tick(200);
    EXPECT_TRUE(t.text().isEmpty());
    // -1 means that no typing is under way.
    EXPECT_EQ(t.elapsed(), -1);
}

TEST(TypeAheadTest, FindsTheFirstRowNotBelowTheTypedValue)
{
    ColumnSortValues values;
    values.reset(SortSigned32, 0);
    for (int v : {-3, 5, 12, 12, 30})
        values.append(key32(v), {});
    // 12 stands in rows 2 and 3, and the upper one wins.
    EXPECT_EQ(FindTypedRow(values, false, QStringLiteral("12"), true, -1), 2);
    // From the top, row 2 would be the first not below 6. The search starts at row 3, whose 12
    // already qualifies, so the selection stays.
    EXPECT_EQ(FindTypedRow(values, false, QStringLiteral("6"), false, 3), 3);  // continues from the selection
    // When every value is below the typed one, the last row is taken.
    EXPECT_EQ(FindTypedRow(values, false, QStringLiteral("99"), true, -1), 4);
    ColumnSortValues empty;
    empty.reset(SortSigned32, 0);
    // An empty column has no row to offer, hence -1.
    EXPECT_EQ(FindTypedRow(empty, false, QStringLiteral("1"), true, -1), -1);
}

}  // namespace
