/*
 * Checks how FormatPrintField turns a wanted print record name into a free one and derives the
 * names of its head, table and foot pages. A name counts as free when no record has it and none of
 * the three derived page names is taken. The name is passed in and changed in place, the page
 * names come back through pointers. One test runs a table of cases through the same checks, the
 * other covers the case where counting up has no room left.
 */
#include "FormatPrintField.h"

#include <gtest/gtest.h>

namespace {

// Taken names go in folded, which is why a taken "protocol_7" blocks "Protocol_7" in the cases
// below.
PrintNames namesOf(std::initializer_list<const char*> records, std::initializer_list<const char*> pages = {})
{
    PrintNames names;
    for (const char* r : records)
        names.records.insert(PrintNames::fold(QString::fromLatin1(r)));
    for (const char* p : pages)
        names.pages.insert(PrintNames::fold(QString::fromLatin1(p)));
    return names;
}

struct NamingCase {
    const char* what;
    QString name;
    PrintNames names;
    QString expected;
};

}  // namespace

TEST(FormatPrintFieldRule, FreeNamesByTheCountingRule)
{
    // Both names already fill the 26 characters, so a carry into one more digit costs a letter: Y9
    // becomes 10 after X, and W_99 becomes _100 after V.
    const QString long26 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY9");
    const QString long26Under = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW_99");
    const NamingCase cases[] = {
        {"free name stays", QStringLiteral("Protocol_7"), namesOf({"Other"}), QStringLiteral("Protocol_7")},
        {"taken counts up", QStringLiteral("Protocol_7"), namesOf({"protocol_7"}), QStringLiteral("Protocol_8")},
        {"width kept", QStringLiteral("Report_007"), namesOf({"Report_007"}), QStringLiteral("Report_008")},
        {"no number gets _0", QStringLiteral("Report"), namesOf({"Report"}), QStringLiteral("Report_0")},
        {"then _1", QStringLiteral("Report"), namesOf({"Report", "Report_0"}), QStringLiteral("Report_1")},
        {"26 characters ending in 9", long26, namesOf({"ABCDEFGHIJKLMNOPQRSTUVWXY9"}),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX10")},
        {"underscore moves left", long26Under, namesOf({"ABCDEFGHIJKLMNOPQRSTUVW_99"}),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV_100")},
        {"cut to 26", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123"), namesOf({}),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
        {"free name, taken table page", QStringLiteral("X"), namesOf({}, {"X__Tab"}), QStringLiteral("X_0")},
        {"taken foot page", QStringLiteral("Log5"), namesOf({}, {"log5_feet"}), QStringLiteral("Log6")},
    };
    for (const NamingCase& c : cases) {
        QString name = c.name;
        QString head, tab, feet;
        ASSERT_TRUE(FormatPrintField(c.names, name, &head, &tab, &feet)) << c.what;
        EXPECT_EQ(name, c.expected) << c.what;
        // The limit holds for the record name alone. Each page suffix adds five characters, so a
        // page name can reach 31.
        EXPECT_LE(name.size(), 26) << c.what;
        EXPECT_EQ(head, c.expected + QStringLiteral("_Head")) << c.what;
        EXPECT_EQ(tab, c.expected + QStringLiteral("__Tab")) << c.what;
        EXPECT_EQ(feet, c.expected + QStringLiteral("_Feet")) << c.what;
    }
}

TEST(FormatPrintFieldRule, NoFreeNameIsRefusedAndChangesNothing)
{
    // Nine digits are the most the number holds.
    const PrintNames names = namesOf({"Report_999999999"});
    QString name = QStringLiteral("Report_999999999");
    // The outputs start with marker texts, so a refused call that wrote to one of them would show.
    QString head = QStringLiteral("h"), tab = QStringLiteral("t"), feet = QStringLiteral("f");
    EXPECT_FALSE(FormatPrintField(names, name, &head, &tab, &feet));
    EXPECT_EQ(name, QStringLiteral("Report_999999999"));
    EXPECT_EQ(head + tab + feet, QStringLiteral("htf"));
}
