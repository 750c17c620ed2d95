/*
 * Checks the reading of RST symbol files from the single line up to the whole file. ParseRstLine
 * turns one data line into a name with one or two numbers, RstSectionOf maps a keyword to its
 * section, and ParseRstFile combines both, sorting entries into the section that is current when
 * their line is reached. Numbers out of range are reported apart from lines that are merely no
 * entry. The last test covers what happens before any line is parsed: overlong lines are split and
 * bytes are decoded.
 */
#include "RstSymbolFile.h"

#include <gtest/gtest.h>

namespace {

// Joins the lines with CR LF. The long-line test uses a bare LF instead, so both line ends are
// covered.
QByteArray lines(std::initializer_list<const char*> all)
{
    QByteArray out;
    for (const char* l : all)
        out += QByteArray(l) + "\r\n";
    return out;
}

TEST(RstSymbolFile, DataLines)
{
    const struct {
        const char* line;
        bool entry;
        const char* name;
        // The main number and the number after it, as in 12.3. When the second is absent the entry
        // holds -1.
        int a, b;
    } cases[] = {
        {"#12.3 Motor_On", true, "Motor_On", 12, 3},
        {"17 Valve", true, "Valve", 17, -1},
        {"17 3 Pump ; comment", true, "Pump", 17, 3},
        {"5:   -- Flap2", true, "Flap2", 5, -1},
        {"Name 12", false, "", 0, 0},      // no leading digit
        {"12 ", false, "", 0, 0},           // no name
        {"12", false, "", 0, 0},
        {"#", false, "", 0, 0},
        {"65535 Top", true, "Top", 65535, -1},
        {"1.32767 TopBit", true, "TopBit", 1, 32767},
    };
    for (const auto& c : cases) {
        RstEntry e;
        // Starts as true so that the check below fails unless the parser clears the flag itself,
        // on rejected lines as well.
        bool tooLarge = true;
        EXPECT_EQ(ParseRstLine(QString::fromLatin1(c.line), &e, &tooLarge), c.entry) << c.line;
        EXPECT_FALSE(tooLarge) << c.line;
        if (c.entry) {
            EXPECT_EQ(e, (RstEntry{QString::fromLatin1(c.name), quint16(c.a), qint16(c.b)})) << c.line;
        }
    }
    // The first number must fit 16 bits unsigned and the second 16 bits signed, so 70000 and 40000
    // are over. The last value exceeds even 64 bits and must still be reported as too large, not
    // as a line without a number.
    for (const char* big : {"70000 Big", "1.40000 BigBit", "99999999999999999999 Huge"}) {
        RstEntry e;
        bool tooLarge = false;
        EXPECT_FALSE(ParseRstLine(QString::fromLatin1(big), &e, &tooLarge)) << big;
        EXPECT_TRUE(tooLarge) << big;
    }
    // 32 characters stay whole, 33 are cut to 31.
    RstEntry e;
    bool tooLarge = false;
    ASSERT_TRUE(ParseRstLine(QStringLiteral("1 ") + QString(32, u'N'), &e, &tooLarge));
    EXPECT_EQ(e.name.size(), 32);
    ASSERT_TRUE(ParseRstLine(QStringLiteral("1 ") + QString(33, u'N'), &e, &tooLarge));
    EXPECT_EQ(e.name.size(), 31);
}

TEST(RstSymbolFile, SectionKeywordsInTheirOrder)
{
    EXPECT_EQ(RstSectionOf(u"LOGERR"), RstLogErr);
    EXPECT_EQ(RstSectionOf(u"LOGR"), RstLogR);
    EXPECT_EQ(RstSectionOf(u"LOGRX trailing"), RstLogR);  // compared over the keyword's length
    EXPECT_EQ(RstSectionOf(u"LOGAB"), RstLogAb);
    EXPECT_EQ(RstSectionOf(u"STATION"), RstStation);
    // An unknown keyword gives -1, and so does a known one in lower case.
    EXPECT_EQ(RstSectionOf(u"XYZ"), -1);
    EXPECT_EQ(RstSectionOf(u"logr"), -1);
}

TEST(RstSymbolFile, SectionsCollectTheirLinesInFileOrder)
{
    const RstFile f = ParseRstFile(lines({
        "10 Before",  // before the first section
        "%STATION",
        "1 S1",
        "%LOGERR",
        "#1.2 Err",
        "%LOGR",
        "#12.3 Motor_On",
        "%XYZ",
        "3 Lost",  // an unknown keyword stops the section
        "%EING",
        "4 Input",
        "%AUSG",
        "5 Output",
        "%CONST",
        "6 Const",
        "%LAB",
        "17 Valve",
        "18 Gate",
        "%DB",
        "70000 Big",
        "30 Block",
        "%END",
        "7 After",
    }));
    EXPECT_EQ(f.sections[RstStation], (QList<RstEntry>{{QStringLiteral("S1"), 1, -1}}));
    EXPECT_EQ(f.sections[RstLogErr], (QList<RstEntry>{{QStringLiteral("Err"), 1, 2}}));
    EXPECT_EQ(f.sections[RstLogR], (QList<RstEntry>{{QStringLiteral("Motor_On"), 12, 3}}));
    EXPECT_EQ(f.sections[RstLab], (QList<RstEntry>{{QStringLiteral("Valve"), 17, -1}, {QStringLiteral("Gate"), 18, -1}}));
    EXPECT_EQ(f.sections[RstDb], (QList<RstEntry>{{QStringLiteral("Block"), 30, -1}}));
    // The lines under EING, AUSG and CONST are not collected although their keywords are known,
    // and "7 After" shows that nothing is taken after END. The text has no DW or LOGW section.
    for (int s : {RstEnd, RstEing, RstAusg, RstConst, RstDw, RstLogW})
        EXPECT_TRUE(f.sections[s].isEmpty()) << s;
    EXPECT_EQ(f.numberTooLarge, QList<int>{20});
}

TEST(RstSymbolFile, LongLinesContinueAsTheNextLine)
{
    // 199 characters of filler, then a data line of its own.
    const QByteArray longLine = "1 " + QByteArray(197, 'x') + "2 Second";
    // "1 " and 197 filler characters make 199, so the split falls just before "2 Second", which
    // then parses as an entry of its own.
    const RstFile f = ParseRstFile("%DW\n" + longLine + "\n3 Third\n");
    ASSERT_EQ(f.sections[RstDw].size(), 3);
    EXPECT_EQ(f.sections[RstDw][0].name.size(), 32 - 1);  // the filler name, cut
    EXPECT_EQ(f.sections[RstDw][1], (RstEntry{QStringLiteral("Second"), 2, -1}));
    EXPECT_EQ(f.sections[RstDw][2], (RstEntry{QStringLiteral("Third"), 3, -1}));
    // Bytes are read in the Windows code page.
    const RstFile w = ParseRstFile("%DW\n4 \xb7\xb7" "Flap\n");
    ASSERT_EQ(w.sections[RstDw].size(), 1);
    // The two 0xB7 bytes before the name are skipped like other separators, so the name starts at
    // the F.
    EXPECT_EQ(w.sections[RstDw][0].name, QStringLiteral("Flap"));
}

}  // namespace
