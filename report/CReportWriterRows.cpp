// The row shapes of the report (headings, label and value, table rows, blocks) and the
// lookups that turn stored references into printable text.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProjectSchema.h"
#include "ReportRecords.h"
#include "ReportTexts.h"

#include <cmath>

namespace {
// Gives the report its row shapes for two targets: RTF code written to the file, or text printed
// at coordinates. A row helper selects its font, asks for room on the page, writes, and moves
// m_nPosY down, so the file run keeps the same running position as the printer run. Headings also
// carry out the page break and the contents entry that a section has armed beforehand. The lookups
// in the second half turn references, station ids and bit numbers into the texts those rows show,
// with the "none" text for most absent values.
QByteArray number(long long value) { return QByteArray::number(value); }
}  // namespace

void CReportWriter::WriteTextLine(int size, bool bold, bool underline, const QString& text)
{
    SelectReportFont(size, bold, underline);
    EnsureLineRoom();
    // RTF counts font sizes in half points, so size 12 is written as \fs24.
    if (m_bToFile)
        Write(QByteArray(bold ? "\\b" : "\\b0") + (underline ? "\\ul" : "\\ul0") + "\\f0\\fs" + number(2 * size) + " " +
              EscapeRtf(text));
    else
        PrintText(0, m_nPosY, text);
}

int CReportWriter::WriteHeading(int size, bool bold, bool underline, const QString& text)
{
    // The break comes before the contents entry, so that the entry is added once the page of the
    // heading has begun. Both flags work once: a section arms them and its first heading clears
    // them.
    if (m_bNewPagePending) {
        NewPage();
        m_bNewPagePending = 0;
    }
    if (m_bContentsPending) {
        AddContentsEntry(m_nContentsKind);
        m_bContentsPending = 0;
    }
    WriteTextLine(size, bold, underline, text);
    WriteRtfCode(0);
    const int height = LineHeight();
    // WriteTextLine leaves the position alone, so the line is added here; the same height goes
    // back to the caller.
    m_nPosY += height;
    return height;
}

void CReportWriter::WriteTableRow(bool bold, int count, const int* widths, const QStringList& texts)
{
    SelectReportFont(11, bold, false);
    EnsureLineRoom();
    if (m_bToFile) {
        WriteRtfCode(8);
        WriteTabStops(widths);
        Write(bold ? "\\fs22\\b\\ul0 " : "\\fs22\\b0\\ul0 ");
        // value(i) gives an empty string past the end of the list, so a short list prints empty
        // cells and the columns stay aligned.
        for (int i = 0; i < count; ++i)
            Write(EscapeRtf(FitText(widths[i], texts.value(i))) + "\\tab ");
        WriteRtfCode(0);
        WriteRtfCode(9);
    } else {
        for (int i = 0; i < count; ++i)
            PrintText(ColumnOffset(i, widths), m_nPosY, FitText(widths[i], texts.value(i)));
    }
    m_nPosY += LineHeight();
}

// The first skip columns stay blank, then label and value alternate: with skip 1, the second pair
// uses widths[3] and widths[4]. The array therefore needs at least skip + 2 * pairs widths.
void CReportWriter::WritePairsRow(int skip, int pairs, const int* widths, const QStringList& labels,
                                  const QStringList& values)
{
    SelectReportFont(11, true, false);
    EnsureLineRoom();
    if (m_bToFile) {
        Write("{");
        WriteTabStops(widths);
        // One tab for each skipped column brings the first label to its tab stop.
        for (int i = 0; i < skip; ++i)
            Write("\\tab");
        for (int i = 0; i < pairs; ++i)
            Write("\\fs22\\b " + EscapeRtf(FitText(widths[skip + 2 * i], labels.value(i))) + "\\tab\\b0 " +
                  EscapeRtf(FitText(widths[skip + 2 * i + 1], values.value(i))) + "\\tab");
        WriteRtfCode(0);
        WriteRtfCode(9);
    } else {
        for (int i = 0; i < pairs; ++i) {
            // The font is switched for each cell because label and value share a line but differ
            // in weight.
            SelectReportFont(11, true, false);
            PrintText(ColumnOffset(skip + 2 * i, widths), m_nPosY, FitText(widths[skip + 2 * i], labels.value(i)));
            SelectReportFont(11, false, false);
            PrintText(ColumnOffset(skip + 2 * i + 1, widths), m_nPosY,
                      FitText(widths[skip + 2 * i + 1], values.value(i)));
        }
    }
    m_nPosY += LineHeight();
}

void CReportWriter::WriteNoneRow(int count, const int* widths)
{
    SelectReportFont(11, false, false);
    const QString none = loadText(ReportText::None);
    if (m_bToFile) {
        Write("{");
        WriteTabStops(widths);
        Write("\\fs22\\b0\\ul0 ");
        // The same text goes into each column, without a FitText call.
        for (int i = 0; i < count; ++i)
            Write(EscapeRtf(none) + "\\tab ");
        WriteRtfCode(0);
        WriteRtfCode(9);
    } else {
        for (int i = 0; i < count; ++i)
            PrintText(ColumnOffset(i, widths), m_nPosY, none);
    }
    m_nPosY += LineHeight();
}

void CReportWriter::WriteLabelValue(int indent, int size, QString label, const QString& value)
{
    label += u' ';
    SelectReportFont(size, true, false);
    // Measured while the bold font is selected, because the value starts right behind the printed
    // label.
    const int labelWidth = m_measurer->extent(label);
    EnsureLineRoom();
    const int left = indent * int(WidthUnit());
    if (m_bToFile) {
        Write("{");
        // The label is escaped like every other text: a brace in it must not end the group.
        Write("}{\\b\\ul0\\f0\\fs" + number(2 * size) + (indent == 0 ? " " : "\\tab ") + EscapeRtf(label) + "\\b0");
    } else {
        PrintText(left, m_nPosY, label);
    }
    SelectReportFont(size, false, false);
    // A label 900 wide without indent puts the value at 920 and leaves m_nWidth - 920 for
    // wrapping. The regular font is selected first, as the value is wrapped in it.
    const int x = left + labelWidth + 20;
    WriteWrappedText(indent, x, m_nWidth - x, value);
    WriteRtfCode(9);
}

void CReportWriter::BeginBlock(int n)
{
    WriteRtfCode(6);
    SkipLines(n);
}

void CReportWriter::EndBlock(int n)
{
    if (!EnsureRoomForLines(n))
        return;  // the page was broken: no border, no rule
    WriteParagraphBorder(0);
    SkipLines(n);
    WriteRtfCode(6);
    DrawRuleBelow();
}

void CReportWriter::WriteListRows(QString list, const QString& label, const int* widths)
{
    // The loop emits an item only when it meets the comma behind it, so the list needs a closing
    // one for its last item. The parameter is a copy; the caller's list stays as it is.
    AppendSeparator(list, 0);
    qsizetype start = 0;
    // An empty item still gives a row: "3,,7," prints three, the middle one without a value.
    for (qsizetype comma = list.indexOf(u','); comma >= 0; comma = list.indexOf(u',', start)) {
        WriteTableRow(false, 2, widths, {label, list.mid(start, comma - start)});
        start = comma + 1;
    }
}

QString CReportWriter::NoneIfEmpty(const QString& text) const
{
    // A single space counts as empty too.
    return text.isEmpty() || text == QStringLiteral(" ") ? loadText(ReportText::None) : text;
}

QString CReportWriter::GetStationText(int stationId)
{
    // A station that is gone, or says nothing, is no address: never a bare "; ".
    const QVariant driver =
        stationId > 0 ? report_db::valueById(m_db, VPC_Def, QStringLiteral("[DriverInfo]"), stationId) : QVariant();
    // The second field is read only when the first lookup found something. With one of the two
    // texts empty the separator stays: driver text "A" alone gives "A; ".
    const QString pc = driver.isValid()
                           ? report_db::valueById(m_db, VPC_Def, QStringLiteral("[PcInfo]"), stationId).toString()
                           : QString();
    if (driver.toString().isEmpty() && pc.isEmpty())
        return loadText(ReportText::None);
    return driver.toString() + QStringLiteral("; ") + pc;
}

QString CReportWriter::FormatBitAddress(int stationId, int bit)
{
    // Bit -1 means that no bit is set: the station is shown alone, or "none" without a station.
    // Other bit numbers are printed even with station 0, whose text is then "none".
    if (bit == -1) {
        if (stationId > 0)
            return u'(' + loadText(ReportText::StationOnly) + QStringLiteral(")  ") + GetStationText(stationId);
        return loadText(ReportText::None);
    }
    return formatMessage(QStringLiteral("(%s: %s)  Bit %d"),
                         {loadText(ReportText::StationBit), GetStationText(stationId), bit});
}

QString CReportWriter::GetVariableKindText(QChar kind)
{
    switch (kind.unicode()) {
    case u'A': return loadText(51834);
    case u'D': return loadText(51835);
    case u'K': return loadText(51832);
    case u'S': return loadText(51836);
    default: return QString();
    }
}

QString CReportWriter::readName(const TableDefinition& def, qint32 id, int* stationId)
{
    *stationId = 0;
    const QVariant name = report_db::valueById(m_db, def, QStringLiteral("[Name]"), id);
    if (!name.isValid())
        return QString();
    // The definition is asked first, since not every table has this column. Where it is absent the
    // station stays 0.
    if (def.indexOf(u"[PVID]") >= 0)
        *stationId = report_db::valueById(m_db, def, QStringLiteral("[PVID]"), id).toInt();
    return name.toString();
}

QString CReportWriter::GetReferenceName(const QString& ref, bool withStation, int id)
{
    // A nonzero id passed in wins over the number in the reference; "D17" with id 0 looks up
    // record 17.
    if (id == 0 && !ref.isEmpty())
        id = ref.mid(1).toInt();
    const QChar letter = ref.isEmpty() ? QChar() : ref.at(0);
    // K and Q are let through with numbers below 1 because they carry their text directly: "K-5"
    // gives "-5" without a lookup.
    if (ref.isEmpty() || letter == u' ' || (id < 1 && letter != u'K' && letter != u'Q'))
        return loadText(ReportText::None);
    if (letter == u'K' || letter == u'Q')
        return ref.mid(1);
    const TableDefinition* def = nullptr;
    bool stationField = false;
    switch (letter.unicode()) {
    case u'A': def = &VAMIB_Def; stationField = true; break;
    case u'C': def = &VCURVE_Def; break;
    case u'D': def = &VDMIB_Def; stationField = true; break;
    case u'P': def = &VFTAST_Def; break;
    case u'S': def = &VSMIB_Def; stationField = true; break;
    case u'T': def = &VTMIB_Def; break;
    // An unlisted letter leaves def null, and the name comes back empty rather than as "none".
    default: break;
    }
    QString name;
    int station = 0;
    if (def) {
        name = readName(*def, id, &station);
        // For curves, pages and the T table the station is dropped, so a station request on them
        // yields "none".
        if (!stationField)
            station = 0;
    }
    // The station text replaces the name; the two are not joined.
    return withStation ? GetStationText(station) : name;
}

int CReportWriter::GetCurrentLanguage()
{
    if (!m_db)
        return -1;
    svCommon common;
    // The language comes from the first record; -1 stands for no database or no record.
    if (openSet(VCOMMON_Def).Read(-2, &common) != 0)
        return -1;
    return common.LanguageID;
}

QString CReportWriter::JoinUniqueList(QString& list) const
{
    AppendSeparator(list, 0);
    QString result;
    // Commas on both sides keep the search to whole items: ",12," does not contain ",1,".
    QString seen = QStringLiteral(",");
    qsizetype start = 0;
    for (qsizetype comma = list.indexOf(u','); comma >= 0; comma = list.indexOf(u',', start)) {
        const QString item = list.mid(start, comma - start);
        start = comma + 1;
        // An empty item ends the scan, so "3,,7" keeps only the 3.
        if (item.isEmpty())
            break;
        if (seen.contains(u',' + item + u','))
            continue;
        seen += item + u',';
        AppendSeparator(result, 1);
        result += item;
    }
    // The caller's list is replaced as well: "3,7,3" leaves 3 and 7 in both places, in order of
    // first appearance.
    list = result;
    return result;
}
