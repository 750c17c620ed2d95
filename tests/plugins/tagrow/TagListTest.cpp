// Reading the DeltaV type list and tag file, and the rows made of them.
#include "TagList.h"

#include <gtest/gtest.h>

namespace tagrow_test {
namespace {

using namespace tagrow;

// Writes the low byte of each character first: U+00C4 becomes C4 00. With bom the two bytes FF FE
// go in front.
QByteArray utf16(const QString& text, bool bom = true)
{
    QByteArray bytes;
    if (bom)
        bytes.append("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

TEST(TagrowList, Utf16IsDecodedAndTheMarkSkipped)
{
    const QString text = decodeUtf16Le(utf16(QStringLiteral("Ä1\tB\r\n/x/yy3/9\r\n")));
    EXPECT_EQ(text.at(0), QChar(0xC4));  // the mark is gone
    // Two names stand over one entry, so the second name, B, is reported as missing instead of
    // becoming a tag.
    const TagFile file = readTagFile(text);
    ASSERT_EQ(file.tags.size(), 1);
    EXPECT_EQ(file.tags[0].name, QStringLiteral("Ä1"));
    EXPECT_EQ(file.missing, QStringList{QStringLiteral("B")});
}

TEST(TagrowList, TypeListLines)
{
    TypeTable types = defaultTypes();
    // A type name runs from the tab to the next '_' and is stored in capitals. The search does not
    // stop at the end of a line: NoUnder has no '_', so entry 7 takes the line break and the next
    // line up to score as well.
    scanTypeList(QStringLiteral("Types\t3\tfloat_a\tint32_b\r\n"
                                "X\t20\t5\tboolean_c\r\n"
                                "Y\t-3\tunicode_d\r\n"
                                "Z\t7\tNoUnder\r\nscore_e\r\n"
                                "no tab here\r\n"),
                 types);
    EXPECT_EQ(types[3], QStringLiteral("INT32"));  // the last tab of the line wins
    EXPECT_EQ(types[5], QStringLiteral("BOOLEAN"));  // 20 sets nothing; the next tab is read as index
    EXPECT_EQ(types[0], QStringLiteral("UNICODE"));  // a negative index is taken as 0
    EXPECT_EQ(types[7], QStringLiteral("NOUNDER\r\nSCORE"));
    // No line sets index 1, so its default stays.
    EXPECT_EQ(types[1], QStringLiteral("INT"));
    TypeTable none = defaultTypes();
    scanTypeList(QStringLiteral("A\t2\tlast"), none);
    EXPECT_TRUE(none[2].isEmpty());  // no '_' follows at all
}

TEST(TagrowList, TagFileNamesAndEntries)
{
    // The first line holds the names and the second the entries, matched by their position between
    // the tabs. A trailing .ref is cut from a name in either case, but a name that is nothing else
    // stays whole.
    const TagFile file = readTagFile(QStringLiteral(
        "PUMP1.ref\t.REF\tLONG\r\n/AREA/a/b/XX4/123456\t/G/XX1/7\tnoslash\r\n"));
    ASSERT_EQ(file.tags.size(), 3);
    EXPECT_EQ(file.tags[0].name, QStringLiteral("PUMP1"));
    EXPECT_EQ(file.tags[1].name, QStringLiteral(".REF"));
    // Three '/' and more: the last two parts, less two characters.
    EXPECT_EQ(file.tags[0].typeText, QStringLiteral("4/123456"));
    EXPECT_EQ(file.tags[0].path, QStringLiteral("/AREA/a/b/XX4/123456"));
    // Without any '/' the whole text counts as the last part, and noslash loses its first two
    // characters.
    EXPECT_EQ(file.tags[2].typeText, QStringLiteral("slash"));
    // With the default types all three tags are analog rows in file order, so row 2 is the third
    // tag; column 1 is the group.
    EXPECT_TRUE(tagRows(defaultTypes(), file).amib[2][1].isEmpty());  // no '/' after a group
    // What an ANSI conversion made of the mark is skipped too.
    EXPECT_EQ(readTagFile(QStringLiteral("??A\r\n/x/yy1/2\r\n")).tags[0].name, QStringLiteral("A"));

    // The line of entries needs its own line break: without it no tag is read, although both
    // entries are there.
    EXPECT_TRUE(readTagFile(QStringLiteral("A\tB\r\n/x/yy1/2\t/x/yy1/3")).tags.isEmpty());
    EXPECT_TRUE(readTagFile(QStringLiteral("A\tB")).tags.isEmpty());
    const TagFile longName = readTagFile(QStringLiteral("%1\r\n/x/yy1/2\r\n").arg(QString(300, u'N')));
    EXPECT_EQ(longName.tags[0].name.size(), MaxText);
}

TEST(TagrowList, RowsByTypeWithAddressesAndGroups)
{
    TypeTable types = defaultTypes();
    types[1] = QStringLiteral("BOOLEAN");
    types[2] = QStringLiteral("discrete");
    types[3] = QStringLiteral("UNICODE");
    types[4] = QStringLiteral("FLOAT");
    types[5] = QStringLiteral("INT32");
    types[6] = QStringLiteral("UINT32");
    types[16] = QStringLiteral("LAST");
    // Ten tags, one for each way to a row. The number before the last '/' picks the type, the one
    // after it is the address. The group is the first part of the path, whether no, one or two
    // slashes lead it.
    const TagFile file = readTagFile(QStringLiteral(
        "B\tD\tS\tF\tI\tU\tX\tBIG\tNEG\tNODIGIT\r\n"
        "/AREA1/XX1/123456\t//AREA2/XX2/5\tXX3/70000\t/A/XX4/1\t/A/XX5/2\t/A/XX6/3\t/A/XX0/4\t/A/XX20/5\t/A/XX-3/6\t/A/XX4/none\r\n"));
    const TagRows rows = tagRows(types, file);
    // BOOLEAN and discrete make digital rows, the latter in small letters too; UNICODE makes a
    // string row; the other seven tags become analog rows.
    ASSERT_EQ(rows.dmib.size(), 2);
    ASSERT_EQ(rows.smib.size(), 1);
    ASSERT_EQ(rows.amib.size(), 7);
    const QStringList& b = rows.dmib[0];
    EXPECT_EQ(b[0], QStringLiteral("B"));
    EXPECT_EQ(b[1], QStringLiteral("AREA1"));
    // The address is split at 10000: 123456 gives type 12 and offset 3456, and 70000 below gives 7
    // and 0.
    EXPECT_EQ(b[6], QStringLiteral("3456"));  // Adr_Offs
    EXPECT_EQ(b[8], QStringLiteral("12"));    // Adr_Type
    EXPECT_EQ(b[10], QStringLiteral("/AREA1/XX1/123456"));
    EXPECT_EQ(rows.dmib[1][1], QStringLiteral("AREA2"));
    EXPECT_EQ(rows.smib[0][1], QStringLiteral("XX3"));
    EXPECT_EQ(rows.smib[0][6], QStringLiteral("0"));
    EXPECT_EQ(rows.smib[0][8], QStringLiteral("7"));
    // Pairs the type name with the number the row carries for it: 3 for FLOAT, 2 for the 32-bit
    // integers, 1 for INT.
    const auto amib = [&](int i) { return std::make_pair(rows.amib[i][3], rows.amib[i][11]); };
    EXPECT_EQ(amib(0), std::make_pair(QStringLiteral("FLOAT"), QStringLiteral("3")));
    EXPECT_EQ(amib(1), std::make_pair(QStringLiteral("INT32"), QStringLiteral("2")));
    EXPECT_EQ(amib(2), std::make_pair(QStringLiteral("UINT32"), QStringLiteral("2")));
    EXPECT_EQ(amib(3), std::make_pair(QStringLiteral("INT"), QStringLiteral("1")));
    EXPECT_EQ(amib(4).first, QStringLiteral("LAST"));  // index 20 takes entry 16
    EXPECT_EQ(amib(5).first, QStringLiteral("INT"));   // -3 takes entry 0
    // Analog rows hold the two halves of the address in columns 8 and 10, where the digital rows
    // have them in 6 and 8.
    EXPECT_EQ(rows.amib[6][8], QStringLiteral("0"));   // an address without a digit is 0
    EXPECT_EQ(rows.amib[6][10], QStringLiteral("0"));
}

TEST(TagrowList, WithoutTypeListEveryTagIsAnIntegerAnalog)
{
    // The table is left at its defaults, so the numbers 1 and 3 in the entries both lead to INT.
    const TagRows rows =
        tagRows(defaultTypes(), readTagFile(QStringLiteral("A\tB\r\n/x/yy1/2\t/x/yy3/4\r\n")));
    EXPECT_TRUE(rows.dmib.isEmpty());
    ASSERT_EQ(rows.amib.size(), 2);
    for (const QStringList& row : rows.amib) {
        EXPECT_EQ(row[3], QStringLiteral("INT"));
        EXPECT_EQ(row[11], QStringLiteral("1"));
    }
}

}  // namespace
}  // namespace tagrow_test
