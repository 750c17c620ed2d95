// The writer's primitives: the RTF code table and prolog, paper and line metrics, section
// starts, page breaks, the contents list, fitting, wrapping and escaping.
#include "QStringPrint.h"
#include "ReportFixture.h"

using namespace report_test;

namespace {

using ReportLayout = ReportFixture;

TEST_F(ReportLayout, RtfCodeTable)
{
    // The index in this table is the code itself, so code 3 must give "}}" and code 10 "\sect}".
    const char* const expected[] = {"\\f0\\fs16\\par ", "\\f0\\fs16\\par\\par ", "\\f0\\fs16\\par\\par\\par ",
                                    "}}", "\\par ", "\\page", "}{", "\\tab", "{", "}", "\\sect}"};
    ReportOptions options;
    // The loop goes one step past both ends of the table: -1 and 11 are unknown codes and must
    // write nothing. Each code gets a new writer because written() returns the whole output so
    // far, not just the last piece.
    for (int code = -1; code <= 11; ++code) {
        auto writer = fileWriter(&options);
        writer->WriteRtfCode(code);
        const QByteArray want = code >= 0 && code <= 10 ? QByteArray(expected[code]) : QByteArray();
        EXPECT_EQ(written(*writer), want) << code;
    }
}

TEST_F(ReportLayout, PrologOfAnA4PortraitReport)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    ASSERT_EQ(writer->WriteRtfProlog(), 0);
    // Two groups are still open at the end of the prolog, the document's and the body's, so this
    // text alone doesn't balance. Later codes have to close both.
    EXPECT_EQ(written(*writer),
              QByteArray("{\\rtf1\\ansi\\ansicpg1250\\ucl \\deff0\\deflang1033\\deflangfe1051"
                         "{\\fonttbl{\\f0\\fswiss Arial Narrow;}{\\f1\\fswiss Arial;}}"
                         "{\\colortbl;\\red0\\green0\\blue0;}"
                         "{\\info{\\title Vistrel project report}{\\author}{\\operator}{\\version9}{\\edmins124}"
                         "{\\nofpages1}{\\nofwords600}{\\nofchars3000}{\\*\\company}{\\vern73}}"
                         "\\paperw11906\\paperh16838\\margl852\\margr852\\margt1136\\margb1421"
                         "\\sectd \\pgwsxn11906\\pghsxn16838\\headery710\\footery1136\\endnhere\\sectdefaultcl"
                         "\\pard\\plain\\b0\\f0\\fs16 {"));
}

TEST_F(ReportLayout, LineHeightsAndPrintableArea)
{
    // Heights are in twips and are not simply 23 per point: 8 points give 184, but 10 give 229
    // rather than 230. The wrapping test below counts on the 229.
    const std::pair<int, int> heights[] = {{8, 184}, {10, 229}, {11, 252}, {12, 276}, {14, 322}};
    for (const auto& [points, height] : heights)
        EXPECT_EQ(CReportWriter::LineHeightOf(points), height) << points;

    ReportOptions options;
    auto writer = fileWriter(&options);
    // The area is the sheet less the prolog's margins: 11906 - 852 - 852 = 10202 wide and 16838 -
    // 1136 - 1421 = 14281 high.
    EXPECT_EQ(writer->m_nWidth, 10202);
    EXPECT_EQ(writer->m_nHeight, 14281);
    writer->SetPaperSize(1, 1);
    EXPECT_EQ(writer->m_nPaperWidth, 23812);
    EXPECT_EQ(writer->m_nPaperHeight, 16838);
    EXPECT_EQ(writer->m_nWidth, 23812 - 1704);
    EXPECT_EQ(writer->m_nHeight, 16838 - 2557);

    // Landscape front pages in a file: the sheet stays portrait, the area is landscape.
    options.general.orientation = 1;
    auto landscape = fileWriter(&options);
    EXPECT_EQ(landscape->m_nPaperWidth, 11906);
    EXPECT_EQ(landscape->m_nWidth, 16838 - 1704);
}

TEST_F(ReportLayout, AnEmptySectionIsReplacedByTheNextOne)
{
    ReportOptions options;
    options.pages.header = QStringLiteral("Pages header");
    options.variables.header = QStringLiteral("Variables header");
    auto writer = fileWriter(&options);
    writer->WriteRtfSection(5, 1);
    const int page = writer->m_nPage;
    writer->WriteRtfSection(21, 1);
    const QByteArray rtf = written(*writer);
    // The blank after \sectd matters: each section start also holds \sectdefaultcl, which a search
    // without the blank would count as well.
    EXPECT_EQ(rtf.count("\\sectd "), 1) << str(rtf);
    EXPECT_FALSE(rtf.contains("Pages header"));
    EXPECT_TRUE(rtf.contains("Variables header"));
    EXPECT_TRUE(rtf.startsWith("\\sect}\\sectd ")) << "only the first start closes the section before it";
    EXPECT_EQ(rtf.count("\\sect}"), 1);
    EXPECT_TRUE(rtf.endsWith("\\pard\\plain\\b0\\f0\\fs16 {"));
    // Starting a section twice with nothing between must not use up a page number.
    EXPECT_EQ(writer->m_nPage, page);
}

TEST_F(ReportLayout, BreaksCountPagesOnlyAfterTheFirst)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    const int page = writer->m_nPage;
    writer->NewPage();
    EXPECT_EQ(written(*writer), QByteArray("\\page"));
    EXPECT_EQ(writer->m_nPage, page) << "a break at the body start counts no page";
    writer->NewPage();
    EXPECT_EQ(written(*writer), QByteArray("\\page")) << "no empty pages";
    // A position other than 0 stands for body text. It is set by hand because NewPage goes by the
    // state, and this is what makes the third break count and write.
    writer->m_nPosY = 500;
    writer->NewPage();
    EXPECT_EQ(writer->m_nPage, page + 1);
    EXPECT_EQ(writer->m_nPosY, 0);
}

TEST_F(ReportLayout, ContentsKeepTwentyNineEntries)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    // Entry i gets page 10 + i, so the thirtieth would carry page 39. Finding page 38 at index 28
    // shows that the surplus entry was dropped and did not overwrite the last one kept.
    for (int i = 0; i < 30; ++i) {
        writer->m_nPage = 10 + i;
        writer->AddContentsEntry(23);
    }
    EXPECT_EQ(writer->m_nContentsCount, 29);
    EXPECT_EQ(writer->m_contents[28].page, 38);
}

TEST_F(ReportLayout, FittingCutsWithDots)
{
    ReportOptions options;
    auto writer = fileWriter(&options, 100);  // unit 10.202 twips per mille
    // With an area of 10202 twips, 50 per mille leave about 510 twips. The dots take their share
    // of that width, so "Motor" keeps two letters. When no letter fits beside them the result is
    // empty, not dots alone.
    const struct {
        int perMille;
        QString text;
        QString fitted;
    } cases[] = {
        {100, QStringLiteral("Motor"), QStringLiteral("Motor")},
        {50, QStringLiteral("Motor"), QStringLiteral("Mo...")},
        {20, QStringLiteral("ab"), QString()},  // not even the first character fits
        {500, QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writer->FitText(c.perMille, c.text), c.fitted) << c.perMille << " " << str(c.text);
}

TEST_F(ReportLayout, WrappingBreaksAtBlanksAndShortensUnbrokenText)
{
    ReportOptions options;
    auto writer = fileWriter(&options, 100);
    // Each output line is a group of its own that sets its tab stops again and returns to \f0\fs16
    // before \par. An indent of 0 writes no tab stop for itself.
    writer->WriteWrappedText(0, 300, 800, QStringLiteral("one two three"));
    EXPECT_EQ(written(*writer), QByteArray("{\\tx300\\fs20\\tab one two\\f0\\fs16\\par }"
                                           "{\\tx300\\fs20\\tab three\\f0\\fs16\\par }"));
    // Two lines of 10 points (\fs20 counts half points) move the position by 2 * 229 twips.
    EXPECT_EQ(writer->m_nPosY, 2 * 229);

    auto unbroken = fileWriter(&options, 100);
    // The indent is in per mille of the width, 40 * 10.202 = 408 twips, while the 300 goes out
    // unchanged. Text without a blank has no place to break, so it is cut to one line instead of
    // running over several.
    unbroken->WriteWrappedText(40, 300, 1000, QString(50, u'x'));
    EXPECT_EQ(written(*unbroken), QByteArray("{\\tx408\\tx300\\fs20\\tab xxxxxx...\\f0\\fs16\\par }"));
    EXPECT_EQ(unbroken->m_nPosY, 229);
}

TEST_F(ReportLayout, EveryTextIsEscaped)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("{"), "\\{"},
        {QStringLiteral("a}b\\c"), "a\\}b\\\\c"},
        {QStringLiteral("caf\u00e9"), "caf\\u233?"},
        {QStringLiteral("\u20ac"), "\\u8364?"},
        {QStringLiteral("\u4e2d"), "\\u20013?"},
        {QStringLiteral("\uff21"), "\\u-223?"},  // above 32767: the signed 16-bit value
    };
    for (const auto& [text, rtf] : cases)
        EXPECT_EQ(CReportWriter::EscapeRtf(text), rtf) << str(text);
}

}  // namespace
