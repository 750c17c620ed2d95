// Layout and RTF primitives: every section writes through these, into the RTF file or
// onto the printer page.
#include "CReportWriter.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "PumpPendingMessages.h"
#include "ReportTexts.h"

#include <cmath>

namespace {

// WriteRtfCode uses the position in this table as the code, so the order is fixed and its upper
// bound of 10 must follow any change. Codes 8 and 9 open and close a group, 6 closes one and opens
// the next, and 10 ends a section together with its group.
const char* const kRtfCodes[] = {
    "\\f0\\fs16\\par ", "\\f0\\fs16\\par\\par ", "\\f0\\fs16\\par\\par\\par ", "}}", "\\par ", "\\page", "}{",
    "\\tab", "{", "}", "\\sect}",
};

// \pard drops the tab stops of the preceding paragraph, so tables set after it start from a clean
// set. \fs16 is 8 points.
constexpr const char* kParagraphReset = "\\pard\\plain\\b0\\f0\\fs16 ";

QByteArray number(long long value) { return QByteArray::number(value); }

}  // namespace

// Does nothing without an open file. A short write sets error 3 unless an error is already
// recorded, so the first cause is kept and callers can test m_nError later.
void CReportWriter::Write(const QByteArray& bytes)
{
    if (m_file.isOpen() && m_file.write(bytes) != bytes.size() && m_nError == 0)
        m_nError = 3;
}

// Ignored when printing, so shared code can call it without asking for the output kind.
void CReportWriter::WriteRtfCode(int code)
{
    if (!m_bToFile || code < 0 || code > 10)
        return;
    Write(kRtfCodes[code]);
}

// ASCII stays as it is, with "\", "{" and "}" escaped; every other character becomes
// \uN? so that the text survives whatever code page the reader assumes.
QByteArray CReportWriter::EscapeRtf(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out.append('\\');
            out.append(char(u));
        } else if (u < 0x80) {
            out.append(char(u));
        } else {
            out.append("\\u");
            out.append(number(qint16(u)));
            out.append('?');
        }
    }
    return out;
}

// Writes the document header and opens the first section. Only a failure on the very first piece
// returns -1; later ones show up in m_nError.
int CReportWriter::WriteRtfProlog()
{
    const QByteArray first = "{\\rtf1\\ansi\\ansicpg1250\\ucl \\deff0\\deflang1033\\deflangfe1051";
    if (!m_file.isOpen() || m_file.write(first) != first.size())
        return -1;
    Write("{\\fonttbl");
    Write("{\\f0\\fswiss Arial Narrow;}");
    Write("{\\f1\\fswiss Arial;}}");
    Write("{\\colortbl;\\red0\\green0\\blue0;}");
    const QString title = formatMessage(loadText(ReportText::Title), {g_strProductName});
    Write("{\\info{\\title " + EscapeRtf(title) +
          "}{\\author}{\\operator}{\\version9}{\\edmins124}{\\nofpages1}{\\nofwords600}{\\nofchars3000}{\\*\\company}"
          "{\\vern73}}");
    Write("\\paperw" + number(m_nPaperWidth) + "\\paperh" + number(m_nPaperHeight) + "\\margl" +
          number(m_nMarginLeft) + "\\margr" + number(m_nMarginRight) + "\\margt" + number(m_nMarginTop) +
          "\\margb" + number(m_nMarginBottom));
    // 999 asks for a section without header and footer. Nothing is open yet, so no previous
    // section is closed.
    WriteRtfSection(999, 0);
    return 0;
}

// Starts a section with the paper size, header and footer that belong to kind. With closePrevious
// at 1 the section before it is ended first. Has no effect when printing.
void CReportWriter::WriteRtfSection(int kind, int closePrevious)
{
    if (!m_bToFile)
        return;
    // A position other than 0 means the current page already holds text, so the new section falls
    // on the next page.
    if (m_nPosY != 0)
        m_nPage += 1;
    // Equal positions mean that not one byte followed the last header. Cutting the file back to
    // the section's start also removes the group it opened, so that case must not write the
    // closing code 10.
    if (m_bSectionStarted && m_file.pos() == m_nSectionHeaderEnd) {
        // Nothing was written since the last section's header: the new one replaces it.
        m_file.seek(m_nSectionStart);
        m_file.resize(m_nSectionStart);
    } else if (closePrevious == 1) {
        WriteRtfCode(10);
    }
    m_bFreshPage = 0;
    m_nSectionStart = m_file.pos();
    m_bSectionStarted = true;
    m_nPosY = 0;

    const ReportOptionsGeneral& general = m_options->general;
    QByteArray landscape = general.orientation == 1 ? "\\lndscpsxn" : "";
    SetPaperSize(general.paper, general.orientation);
    QString header;
    QString footer;
    // Replaces the general settings chosen above by those of a kind that has its own. It has to
    // run before the section text is put together from the page members.
    auto own = [&](int paper, int orientation, const QString& h, const QString& f) {
        if (orientation == 1)
            landscape = "\\lndscpsxn";
        SetPaperSize(paper, orientation);
        header = h;
        footer = f;
    };
    switch (kind) {
    case 0:
        header = formatMessage(loadText(ReportText::Header) + QStringLiteral("%s"), {m_doc.projectName()});
        break;
    case 1: {
        const ReportOptionsMessages& r = m_options->messages;
        own(r.paper, r.orientation, r.header, r.footer);
        break;
    }
    case 5: {
        const ReportOptionsPages& r = m_options->pages;
        own(r.paper, r.orientation, r.header, r.footer);
        break;
    }
    case 10: {
        const ReportOptionsPrintRecords& r = m_options->printRecords;
        own(r.paper, r.orientation, r.header, r.footer);
        break;
    }
    case 12: {
        const ReportOptionsPictureObjects& r = m_options->pictureObjects;
        own(r.paper, r.orientation, r.header, r.footer);
        break;
    }
    case 21: {
        const ReportOptionsVariables& r = m_options->variables;
        own(r.paper, r.orientation, r.header, r.footer);
        break;
    }
    default:
        break;
    }

    QByteArray text = "\\sectd " + landscape + "\\pgwsxn" + number(m_nPaperWidth) + "\\pghsxn" +
                      number(m_nPaperHeight) + "\\headery" + number(m_nHeaderDistance) + "\\footery" +
                      number(m_nFooterDistance) + "\\endnhere\\sectdefaultcl";
    if (kind != 999) {
        // The tab stop at m_nWidth pushes the page word and number to the right edge of the
        // header. The number is a PAGE field, so the reader of the file fills it in.
        text += " {\\header \\pard\\plain \\nowidctlpar\\widctlpar\\brdrb\\brdrs\\brdrw10 \\tqc\\tqr\\tx" +
                number(m_nWidth) + "\\adjustright \\f1\\fs20\\cgrid {\\ulnone " + EscapeRtf(header) + "\\tab " +
                EscapeRtf(loadText(ReportText::PageWord)) +
                " }{\\field{\\*\\fldinst {  PAGE }}{\\fldrslt { 1}}{\\ulnone\\par}}}{\\footer \\pard\\plain "
                "\\nowidctlpar\\widctlpar\\brdrt\\brdrs\\brdrw10 \\tqc\\tqr\\tx" +
                number(m_nWidth) + "\\adjustright \\f1\\fs20\\cgrid {\\ulnone " + EscapeRtf(footer) + "\\par }}";
    }
    Write(text);
    Write(kParagraphReset);
    // Opens the group that holds the section's text; code 10 of a later call closes it.
    WriteRtfCode(8);
    // Taken after the group is opened, so the next call can tell an empty section by comparing it
    // with the file position.
    m_nSectionHeaderEnd = m_file.pos();
    ShowProgressPage();
}

// The measurer gets the same font as the printer, so measured widths match what is drawn; it is
// set for file output too, where line breaks depend on it. The stored size drives LineHeight, and
// NewPage uses all three values to restore the font.
void CReportWriter::SelectFont(const QString& face, int points, bool bold, bool underline)
{
    PumpPendingMessages();
    m_nFontSize = points;
    m_bBold = bold;
    m_bUnderline = underline;
    m_measurer->setFont(face, points, bold, underline);
    if (m_printer)
        m_printer->setFont(face, points, bold, underline);
}

void CReportWriter::SelectReportFont(int points, bool bold, bool underline)
{
    SelectFont(QStringLiteral("Arial Narrow"), points, bold, underline);
}

// Twenty units to the point plus 15 per cent spacing, cut to a whole number: 12 points give 240 *
// 1.15 = 276, 8 points give 184.
int CReportWriter::LineHeightOf(int points) { return int(double(points * 20) * 1.15); }

int CReportWriter::LineHeight() const { return LineHeightOf(m_nFontSize); }

// One thousandth of the text width, the unit in which the column tables are written.
float CReportWriter::WidthUnit() const { return float(m_nWidth) * 0.001f; }

// Left edge of column n: the sum of the widths before it, stopping at the -1 that ends the table.
// The unit is cut to a whole number first: with a text width of 9500 it is 9, so column 2 of {150,
// 283, ...} starts at 9 * 433 = 3897. A null table gives 0.
int CReportWriter::ColumnOffset(int n, const int* widths) const
{
    const int unit = int(WidthUnit());
    int sum = 0;
    for (int i = 0; i < n && widths && widths[i] >= 0; ++i)
        sum += widths[i];
    return unit * sum;
}

// Text wider than the line starts at 0 instead of left of the margin. With a width of 9000 and an
// extent of 2000 the result is 4500 - 1000 = 3500.
int CReportWriter::CenterOffset(const QString& text) const
{
    const int half = m_measurer->extent(text) / 2;
    return half < m_nWidth / 2 ? m_nWidth / 2 - half : 0;
}

namespace {

// The text cut with "..." until it is narrower than the limit; empty when not even its
// first character fits. Extents grow with the prefix, so the longest prefix that fits
// is found by halving rather than one character at a time.
QString shortenTo(const ReportMeasurer& m, const QString& text, int limit)
{
    // The dots are measured along with the prefix, so the finished text stays below the limit.
    auto fits = [&](qsizetype n) { return m.extent(text.left(n) + QStringLiteral("...")) < limit; };
    qsizetype low = 0;  // longest prefix known to fit (0: none)
    qsizetype high = text.size();  // shortest prefix known not to fit
    // The whole length counts as not fitting from the start, so the full text is not tried:
    // callers measure it before they come here. For 8 characters the first try is 4, and low and
    // high then close in until they are neighbours.
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid;
    }
    return low >= 1 ? text.left(low) + QStringLiteral("...") : QString();
}

}  // namespace

// Returns the text unchanged if it fits the given share of the width, otherwise a shortened one.
QString CReportWriter::FitText(int perMille, const QString& text) const
{
    if (text.isEmpty())
        return text;
    const int limit = int(WidthUnit() * float(perMille));
    // Measured with one extra blank so that a text filling its column does not touch the next one.
    if (m_measurer->extent(text + u' ') < limit)
        return text;
    return shortenTo(*m_measurer, text, limit);
}

void CReportWriter::WriteColumnTabs(int kind)
{
    if (!m_bToFile)
        return;
    // Closes the open group and starts a new one at the end, so a group must be open when this is
    // called. The tab stops are written between the two groups.
    WriteRtfCode(9);
    Write(kParagraphReset);
    const int* widths = ColumnWidths(kind);
    const float unit = WidthUnit();
    int position = 0;
    for (int i = 0; widths && i < 14 && widths[i] >= 0; ++i) {
        position += int(std::lround(unit * float(widths[i])));
        Write("\\tx" + number(position));
    }
    WriteRtfCode(8);
}

// Like WriteColumnTabs but for a table passed in, with the stops inside the new group. Code 6
// closes the group before it, so one must be open.
void CReportWriter::WriteTabStops(const int* perMille)
{
    if (!m_bToFile)
        return;
    WriteRtfCode(6);
    Write(kParagraphReset);
    const float unit = WidthUnit();
    int position = 0;
    for (int i = 0; perMille && i < 15 && perMille[i] >= 0; ++i) {
        // Tab stops are measured from the margin, so the widths are added up: with a text width of
        // 9000, 335 and 333 give stops at 3015 and 6012.
        position += int(std::lround(unit * float(perMille[i])));
        Write("\\tx" + number(position));
    }
}

// x and y count from the text area's corner. Does nothing for file output or once an error is
// recorded, so callers need no test of their own.
void CReportWriter::PrintText(int x, int y, const QString& text)
{
    if (m_bToFile || !m_printer || m_nError)
        return;
    m_printer->drawText(m_nEffLeft + x, m_nEffTop + y, text);
}

// Returns 1 if a line in the current font plus one small line still fits, or 0 after starting a
// new page. Code that has already written tabs for the line must repeat them on 0, as
// WriteFunctionText does.
int CReportWriter::EnsureLineRoom()
{
    if (LineHeight() + m_nSmallLine <= m_nHeight - m_nPosY)
        return 1;
    NewPage();
    return 0;
}

int CReportWriter::EnsureRoomForLines(int n)
{
    // 184 is the height of an 8-point line, the size of the blank lines SkipLines writes. One more
    // line than asked for must fit: two lines need 3 * 184 = 552.
    if ((n + 1) * 184 <= m_nHeight - m_nPosY)
        return 1;
    NewPage();
    return 0;
}

// Ends the current page and starts the next, in the file or on the printer. With m_bFreshPage set
// there is no page to finish, so neither the count nor the footer and endPage run.
void CReportWriter::NewPage()
{
    if (m_nPosY == 0 && m_bFreshPage == 0)
        return;  // no empty pages
    if (m_bFreshPage == 0)
        m_nPage += 1;
    ShowProgressPage();
    if (m_bToFile) {
        WriteRtfCode(5);
    } else if (m_printer) {
        // Footer and header select their own 10-point font, so the caller's font is kept here and
        // selected again once the new page has its header.
        const int size = m_nFontSize;
        const bool bold = m_bBold;
        const bool underline = m_bUnderline;
        if (m_bFreshPage == 0) {
            // The footer has to be drawn while the old page is still open, and the new orientation
            // is applied between the two pages, before startPage.
            PrintPageFooter();
            if (m_printer->endPage() <= 0)
                m_nError = 5;
        }
        ApplySectionOrientation();
        if (m_printer->startPage() <= 0)
            m_nError = 5;
        PrintPageHeader();
        SelectReportFont(size, bold, underline);
    }
    m_bFreshPage = 0;
    m_nPosY = 0;
}

void CReportWriter::SkipLines(int n)
{
    // A pending page break comes before the pending contents entry, because the entry records
    // m_nPage and must point to the page on which the heading will stand.
    if (m_bNewPagePending) {
        NewPage();
        m_bNewPagePending = 0;
    }
    if (m_bContentsPending) {
        AddContentsEntry(m_nContentsKind);
        m_bContentsPending = 0;
    }
    // After a page change the blank lines are dropped, so a page does not begin with a gap.
    if (!EnsureRoomForLines(n))
        return;
    for (int i = 0; i < n; ++i) {
        WriteRtfCode(0);
        m_nPosY += m_nSmallLine;
    }
}

void CReportWriter::AddContentsEntry(int kind)
{
    // The list keeps 29 entries; later ones have no place in the table of contents.
    if (m_nContentsCount >= int(m_contents.size()))
        return;
    m_contents[std::size_t(m_nContentsCount)] = {kind, m_nPage};
    ++m_nContentsCount;
}

void CReportWriter::ShowProgressPage()
{
    if (!m_progress || m_nPage == 2)
        return;
    m_progress->setItem(204, formatMessage(loadText(ReportText::PageProgress), {m_nPage}));
}

// Unlike in PrintText, y is not shifted by the top margin; callers add m_nEffTop themselves where
// they need it.
void CReportWriter::DrawRule(int y)
{
    if (m_bToFile || !m_printer || m_nError)
        return;
    m_printer->drawLine(m_nEffLeft, y, m_nPrintableWidth - m_nEffRight, y);
}

// In file output no line is drawn, but the position still moves on, so both kinds of output count
// the height alike.
void CReportWriter::DrawRuleBelow()
{
    DrawRule(m_nEffTop + m_nPosY + 5);
    m_nPosY += 5;
}

void CReportWriter::WriteParagraphBorder(int top)
{
    if (m_bToFile)
        Write(top == 1 ? "\\brdrt\\brdrs\\brdrw10 " : "\\brdrb\\brdrs\\brdrw10 ");
    m_nPosY += 10;
}

void CReportWriter::PrintPageHeader()
{
    // Comes before the early return, so the font changes to 10 points even when nothing is drawn.
    SelectReportFont(10, false, false);
    if (m_bToFile || !m_printer || m_nError)
        return;
    const int y = m_nHeaderDistance - m_nOffsetY;
    QString header = formatMessage(QStringLiteral("%s %s "), {loadText(ReportText::Header), m_doc.projectName()});
    QString footer = loadText(ReportText::Footer);
    switch (m_nContentsKind) {
    case 2:
    case 3:
    case 4:
        header = m_options->messages.header;
        footer = m_options->messages.footer;
        break;
    case 5:
        header = m_options->pages.header;
        footer = m_options->pages.footer;
        break;
    case 10:
        header = m_options->printRecords.header;
        footer = m_options->printRecords.footer;
        break;
    case 12:
        header = m_options->pictureObjects.header;
        footer = m_options->pictureObjects.footer;
        break;
    case 21:
        header = m_options->variables.header;
        footer = m_options->variables.footer;
        break;
    default:
        break;
    }
    const QString page = formatMessage(loadText(ReportText::PageNumber), {m_nPage});
    m_printer->drawText(m_nEffLeft, y, header);
    // Taking the measured width off the right edge aligns the page number to the right.
    m_printer->drawText(m_nEffLeft + m_nWidth - m_measurer->extent(page), y, page);
    DrawRule(LineHeight() + y + 10);
    // Kept for PrintPageFooter, which draws it when the page ends. The page thus gets the footer
    // of the section in which it began, even if m_nContentsKind has changed since.
    m_strFooterText = footer;
}

void CReportWriter::PrintPageFooter()
{
    SelectReportFont(10, false, false);
    if (m_bToFile || !m_printer || m_nError)
        return;
    const int y = m_nPrintableHeight - m_nEffBottom;
    DrawRule(y);
    m_printer->drawText(m_nEffLeft, y + 10, m_strFooterText);
}

// Breaks the text at blanks into lines no wider than width, each drawn at x on the printer. In the
// file each line is a group with its own tab stops, so the surrounding ones do not matter.
void CReportWriter::WriteWrappedText(int indent, int x, int width, const QString& input)
{
    const QByteArray size = number(2 * m_nFontSize);
    const QByteArray indentTab = number(std::lround(WidthUnit() * float(indent)));
    bool first = true;
    auto writeLine = [&](const QString& line) {
        EnsureLineRoom();
        if (m_bToFile) {
            // With an indent there are two stops. The first line writes one tab and the later ones
            // two, which carries them past the indent stop to x.
            if (indent == 0)
                Write("{\\tx" + number(x) + "\\fs" + size + "\\tab " + EscapeRtf(line));
            else
                Write("{\\tx" + indentTab + "\\tx" + number(x) + "\\fs" + size + (first ? "\\tab " : "\\tab\\tab ") +
                      EscapeRtf(line));
            WriteRtfCode(0);
        } else {
            PrintText(x, m_nPosY, line);
        }
        first = false;
        m_nPosY += LineHeight();
        // Closes the group opened with the line's text; for the printer it does nothing.
        WriteRtfCode(9);
    };

    QString text = input;
    while (m_measurer->extent(text) > width) {
        // The longest part before a blank that fits.
        QString prefix = text;
        qsizetype blank = -1;
        // Drops one word after another from the end until the rest fits. If "alpha beta gamma" is
        // too wide but "alpha beta" fits, that is written and "gamma" goes round again.
        do {
            blank = prefix.lastIndexOf(u' ');
            if (blank < 0)
                break;
            prefix = prefix.left(blank);
        } while (m_measurer->extent(prefix) > width);
        // No blank is left to break at, so the first word alone is too wide. The remaining text is
        // shortened with dots to one line and the rest of it is not written.
        if (blank < 0) {
            writeLine(shortenTo(*m_measurer, text, width));
            return;
        }
        writeLine(prefix);
        text = text.mid(blank + 1);
    }
    // The remainder fits on one line. An empty input also arrives here and takes up one empty
    // line.
    writeLine(text);
}

// Adds a comma and blanks before a further list item: "a" with one blank becomes "a, ". An empty
// text or the "none" text stays as it is, so a list does not start with a comma. Changes the
// caller's string and returns it for chaining.
QString& CReportWriter::AppendSeparator(QString& text, int blanks) const
{
    if (!text.isEmpty() && text != loadText(ReportText::None))
        text += u',' + QString(blanks, u' ');
    return text;
}
