// The title page, the table of contents and the project information table.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportTexts.h"

#include <cmath>

namespace {

QByteArray number(long long value) { return QByteArray::number(value); }

// An index behind the end of the list gives an empty string, because value() does not fail on it.
QString item(unsigned textId, int index)
{
    return (loadText(textId) + u',').split(u',').value(index);
}

// False without a database or when the read reports anything but 0. The title page and the project
// information both stop with -1 then.
bool readProjectInfo(dao::Database* db, svCommon* info)
{
    if (!db)
        return false;
    CDaoUserRecordset set(VCOMMON_Def, db);
    set.SetDisplayMode(0);
    return set.Read(-2, info) == 0;
}

// Looks for the row whose given field has the value: CommonID on the title page, PromID for the
// language slots. False means that there is no database or that no row was found.
bool readLanguage(dao::Database* db, const QString& field, qint32 value, svLNGUDEFTAB* row)
{
    if (!db)
        return false;
    CDaoUserRecordset set(VLNGUDEFTAB_Def, db);
    set.SetDisplayMode(0);
    return set.Find(field, long(value), row, true) == 0;
}

}  // namespace

// Writes the title, the project name at half height and eight smaller lines near the bottom,
// either as RTF or at printed positions. It returns -1 if the project data cannot be read and 5 if
// the printer does not end the page.
int CReportWriter::WriteTitlePage()
{
    svCommon info;
    if (!readProjectInfo(m_db, &info))
        return -1;
    svLNGUDEFTAB language;
    // The result is not tested, so a language without a row does not stop the title page.
    readLanguage(m_db, QStringLiteral("[CommonID]"), GetCurrentLanguage(), &language);
    // Values and labels are paired by index: entry 0 is the large project line, 1 to 8 are the
    // small lines. A new entry has to go into both arrays at the same place.
    const QString values[9] = {info.Project,    info.Custumer,      info.Author,
                               info.CreationDate, language.Name,   language.Font1,
                               language.Font2,  language.Font3,     language.Font4};
    const QString title = formatMessage(loadText(ReportText::Title), {g_strProductName});
    const QString labels[9] = {loadText(ReportText::TitleProject),
                               item(ReportText::ProjectFields, 3) + QStringLiteral(" :"),
                               item(ReportText::ProjectFields, 2) + QStringLiteral(" :"),
                               item(ReportText::ProjectFields, 7) + QStringLiteral(" :"),
                               loadText(ReportText::TitleLanguage),
                               formatMessage(loadText(ReportText::TitleFont), {1}),
                               formatMessage(loadText(ReportText::TitleFont), {2}),
                               formatMessage(loadText(ReportText::TitleFont), {3}),
                               formatMessage(loadText(ReportText::TitleFont), {4})};
    const QString arial = QStringLiteral("Arial");
    SelectFont(arial, 22, false, false);
    // The font must be selected before measuring. The width of this one label sets the start of
    // all values, in the small lines too, so they stand below each other: 510 indent, the label
    // and a gap of 200. With a width of 1500 they start at 2210.
    const int w = m_measurer->extent(labels[0]);
    const int h22 = LineHeightOf(22);
    const int h14 = LineHeightOf(14);
    if (m_bToFile) {
        Write("\\b\\qc\\ul\\f1\\fs44 " + EscapeRtf(title));
        // The file has no positions to print at, so the distance down to the middle is made of
        // small empty lines.
        SkipLines((m_nHeight / 2 - h22) / m_nSmallLine);
        Write("}{\\tx510\\b0\\ul0\\f1\\ql\\fs44\\tab " + EscapeRtf(labels[0]) + "\\b");
        WriteWrappedText(0, w + 710, m_nWidth - w - 710, values[0]);
        SelectFont(arial, 14, false, false);
        // Leaves room for ten lines of 14 points: the eight below and two free ones at the bottom.
        SkipLines((m_nHeight - 10 * h14 - m_nPosY) / m_nSmallLine);
        for (int row = 1; row <= 8; ++row) {
            Write("}{\\tx510\\b0\\ul0\\f1\\ql\\fs28\\tab " + EscapeRtf(labels[row]) + "\\b");
            WriteWrappedText(0, w + 200 + 510, m_nWidth - (w + 200) - 510, values[row]);
        }
        return 0;
    }
    SelectFont(arial, 22, true, true);
    PrintText(CenterOffset(title), 400, title);
    m_nPosY = m_nHeight / 2 - h22 / 2;
    SelectFont(arial, 22, false, false);
    PrintText(510, m_nPosY, labels[0]);
    SelectFont(arial, 22, true, false);
    WriteWrappedText(0, w + 710, m_nWidth - w - 710, values[0]);
    for (int row = 0; row < 8; ++row) {
        // The first line starts ten line heights above the bottom and the last one three, which
        // leaves two free below it.
        const int y = m_nHeight - 10 * h14 + row * h14;
        SelectFont(arial, 14, false, false);
        PrintText(510, y, labels[row + 1]);
        SelectFont(arial, 14, true, false);
        PrintText(w + 710, y, values[row + 1]);
    }
    if (m_printer && m_printer->endPage() <= 0)
        return 5;
    return 0;
}

// Must run after the tables have entered their kinds and pages in m_contents. The heading of each
// entry is worked out again by SelectTableKind, which replaces the table selected until then, so
// this must not be called while an object table is being written.
int CReportWriter::WriteTableOfContents()
{
    m_nPage = 1;
    m_nPosY = 1;
    m_nSectionHeaderEnd = 0;
    if (m_bToFile)
        WriteRtfSection(0, 1);
    else
        NewPage();
    WriteRtfCode(0);
    WriteHeading(14, true, false, loadText(ReportText::Contents));
    SkipLines(2);
    SelectReportFont(13, false, false);
    // Per mille of the width with -1 as the end mark, like the rows of the column width table. The
    // printed page number starts at the same 700.
    static const int tabs[] = {700, -1};
    for (int i = 0; i < m_nContentsCount; ++i) {
        const ContentsEntry entry = m_contents[std::size_t(i)];
        EnsureLineRoom();
        const int selected = SelectTableKind(entry.kind);
        // Anything but 0 ends the list here, also the 1 of a station kind without a port or
        // driver.
        if (selected != 0)
            return selected;
        // Padded with blanks to four characters: page 7 becomes three blanks and a 7.
        const QString page = QString::asprintf("%4d", entry.page);
        if (m_bToFile) {
            WriteTabStops(tabs);
            Write("\\fs26\\b0\\ul0 " + EscapeRtf(m_strHeading) + "\\tab" + page.toLatin1() + "\\par");
        } else {
            PrintText(0, m_nPosY, m_strHeading);
            PrintText(int(WidthUnit() * 700.0f), m_nPosY, page);
        }
        m_nPosY += LineHeight();
    }
    return 0;
}

// The numbers are those of the items in the ProjectFields text, so label and value of a line share
// one index. A change of order in that text has to be made here too.
QString CReportWriter::projectInfoText(int index, const QString& databaseName, const svCommon& info) const
{
    switch (index) {
    case 0: return databaseName;
    case 1: return info.ToolVersion;
    case 2: return info.Author;
    case 3: return info.Custumer;
    case 4: return info.Version;
    case 5: return info.Project;
    case 6: return info.TargetDevice;
    case 7: return info.CreationDate;
    case 8: return info.Date;
    case 9: return info.Comment;
    default: return QString();
    }
}

int CReportWriter::WriteProjectInformation()
{
    svCommon info;
    if (!readProjectInfo(m_db, &info))
        return -1;
    const QString databaseName = m_db->path();
    NewPage();
    // Kind 0 is the one SelectTableKind gives the project information heading for, which the table
    // of contents uses.
    m_nContentsKind = 0;
    m_bContentsPending = 1;

    QString labels[16];
    QString values[16];
    // Entry 10 is left empty in both arrays and prints as a blank line between the project data
    // and the languages.
    for (int i = 0; i <= 9; ++i) {
        labels[i] = item(ReportText::ProjectFields, i) + QStringLiteral(" :");
        values[i] = projectInfoText(i, databaseName, info);
    }
    // This line has a label and no value; it heads the four language slots below it.
    labels[11] = loadText(ReportText::LanguagesRow);
    for (int slot = 1; slot <= 4; ++slot) {
        labels[11 + slot] = loadText(ReportText::LanguageSlot) + QStringLiteral(" %1 :").arg(slot);
        svLNGUDEFTAB language;
        values[11 + slot] = readLanguage(m_db, QStringLiteral("[PromID]"), slot, &language)
                                ? language.Name
                                : loadText(ReportText::None);
    }
    static const int order[16] = {5, 4, 7, 8, 3, 2, 6, 0, 1, 9, 10, 11, 12, 13, 14, 15};

    const float unit = WidthUnit();
    // The label column takes 300 per mille and the value column the other 700. RTF wants the right
    // edge of each cell, counted from the left of the row, so x2 includes x1: a unit of 9 gives
    // 2700 and 9000.
    const int x1 = int(std::lround(unit * 300.0f));
    const int x2 = x1 + int(std::lround(unit * 700.0f));
    SkipLines(1);
    WriteHeading(14, true, true, loadText(ReportText::ProjectInformation));
    SkipLines(2);
    const QByteArray top = "\\clbrdrt\\brdrs\\brdrw10 ";
    const QByteArray left = "\\clbrdrl\\brdrs\\brdrw10 ";
    const QByteArray bottom = "\\clbrdrb\\brdrs\\brdrw10 ";
    const QByteArray right = "\\clbrdrr\\brdrs\\brdrw10 ";
    const QByteArray cellx1 = "\\cellx" + number(x1) + " ";
    const QByteArray cellx2 = "\\cellx" + number(x2) + " ";
    // RTF describes a row's cells and borders before its content, so the first row, with a frame
    // all round, is defined ahead of the loop.
    if (m_bToFile)
        Write("}{\\trowd\\trgaph0\\trleft0" + top + left + bottom + cellx1 + top + bottom + right + cellx2);
    const int firstY = m_nPosY;
    for (int r = 0; r < 16; ++r) {
        const int index = order[r];
        const QString label = u' ' + labels[index];
        PumpPendingMessages();
        if (m_nError)
            return m_nError;
        SelectReportFont(12, true, false);
        EnsureLineRoom();
        const QString value = FitText(700, u' ' + values[index]);
        if (m_bToFile) {
            Write("\\pard\\widctlpar\\intbl{\\b\\f0\\fs24 " + EscapeRtf(label) +
                  "}\\cell\\pard\\widctlpar\\intbl{\\b0\\f0\\fs24 " + EscapeRtf(value) + "}\\cell");
            const QByteArray next = "\\intbl\\row\\trowd\\trgaph0\\trleft0";
            // Each pass ends its own row and already defines the next one, so r is one less than
            // the row that gets the borders. 8 puts a line above row 9, the comment; 9 and 14 put
            // one below rows 10 and 15. After the last row no definition follows.
            if (r == 8)
                Write(next + left + top + cellx1 + top + right + cellx2);
            else if (r == 9 || r == 14)
                Write(next + left + bottom + cellx1 + bottom + right + cellx2);
            else if (r == 15)
                Write("\\intbl\\row\\pard\\widctlpar ");
            else
                Write(next + left + cellx1 + right + cellx2);
        } else {
            PrintText(0, m_nPosY, label);
            SelectReportFont(12, false, false);
            PrintText(int(unit * 300.0f), m_nPosY, value);
        }
        m_nPosY += LineHeight();
        if (!m_bToFile && (r == 0 || r == 9 || r == 11))
            DrawRuleBelow();
    }
    if (!m_bToFile && m_printer && !m_nError) {
        DrawRuleBelow();
        // The side lines can be drawn only now, when the height of the table is known. Positions
        // such as m_nPosY count from the printable area, so its left and top offsets are added for
        // the printer.
        m_printer->drawLine(m_nEffLeft, m_nEffTop + firstY, m_nEffLeft, m_nEffTop + m_nPosY);
        m_printer->drawLine(m_nEffLeft + m_nWidth, m_nEffTop + firstY, m_nEffLeft + m_nWidth, m_nEffTop + m_nPosY);
    }
    WriteRtfCode(0);
    m_nPosY += m_nSmallLine;
    return 0;
}
