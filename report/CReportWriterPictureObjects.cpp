// The picture objects section: text and graphic lists, bar graphs, pointer instruments,
// page buttons and trends, each with its details and where-used list.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PictureFolders.h"
#include "PointerSymbol.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportObjectTexts.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"
#include "ReportRecords.h"

#include <QImageReader>

#include <algorithm>

namespace {

// The rows of one owner, in table order.
template <class Row>
std::vector<Row> rowsOf(CDaoUserRecordset& set, qint32 owner)
{
    std::vector<Row> rows;
    // An owner that is not positive must not reach Read, where negative numbers such as -1 steer
    // the cursor instead of naming a key.
    if (owner <= 0)
        return rows;
    Row row;
    // The first call positions on the owner, and -1 then steps to its next row. Any nonzero result
    // ends the list, be it the end or a failed read.
    for (int rc = set.Read(owner, &row); rc == 0; rc = set.Read(-1, &row))
        rows.push_back(row);
    return rows;
}

// Removes the leading characters with code 1 from a text; later ones stay. A text made up of
// nothing else becomes empty.
QString trimCode1(QString text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QChar(1))
        ++i;
    return text.mid(i);
}

}  // namespace

// Runs through the object kinds one after another, each guarded by its report option and by what
// the device offers. The kinds share the lambda writeKind and differ in table, row filter, detail
// method and numbers.
int CReportWriter::WritePictureObjectsSection()
{
    namespace T = ReportObjectText;
    m_nSectionKind = 12;
    WriteRtfSection(12, 1);
    m_nContentsKind = 12;
    m_bContentsPending = 1;
    const ReportOptionsPictureObjects& o = m_options->pictureObjects;
    const ReportDevice& d = m_device;
    if (!m_db)
        return -1;
    // The rows argument comes in as an empty vector whose element type selects the row type to
    // read. skip returns true for rows to leave out. overview is the kind for the object table,
    // while whereKind and flag go to WriteWhereUsed and can differ from it: page buttons use 20
    // and 22.
    auto writeKind = [&](auto rows, const TableDefinition& def, int overview, unsigned label, auto skip,
                         auto details, int whereKind, int flag) -> int {
        // The table is written before the rows are read or filtered, so it is attempted even when
        // no row passes skip.
        if (o.tables)
            if (const int r = WriteObjectTable(overview))
                return r;
        if (!report_db::readByName(m_db, def, &rows))
            return -1;
        const QString text = loadText(label) + QStringLiteral(": ");
        // Requested once per kind, after the table and outside the loop, so the objects of one
        // kind follow each other without a new request.
        m_bNewPagePending = 1;
        for (const auto& row : rows) {
            if (skip(row))
                continue;
            PumpPendingMessages();
            if (m_nError)
                return m_nError;
            // Only opened here. The details method called below has to close the block with
            // EndBlock(2) on its successful path.
            BeginBlock(1);
            WriteHeading(12, true, true, text + row.Name);
            SkipLines(2);
            if (const int r = details(row))
                return r;
            if (o.whereUsed)
                WriteWhereUsed(row.CommonID, whereKind, flag);
        }
        return 0;
    };
    auto all = [](const auto&) { return false; };
    // Holds the first nonzero result. Each later kind tests it, so a failure skips all the rest
    // and reaches the return near the end.
    int r = 0;
    if (!r && o.textLists && d.limitE5)
        r = writeKind(std::vector<svTMIB>(), VTMIB_Def, 13, 51559, all,
                      [this](const svTMIB& v) { return WriteTextListDetails(v); }, 13, 1);
    // Both graphic list kinds live in the same table and are told apart by State: 0 belongs here,
    // 0x80 to the kind below. Rows with another value are in neither.
    if (!r && o.graphicLists && d.limitF5)
        r = writeKind(std::vector<svGMIB>(), VGMIB_Def, 15, 51558, [](const svGMIB& g) { return g.State != 0; },
                      [this](const svGMIB& v) { return WriteGraphicListDetails(v); }, 15, 1);
    // Uses its own table number 16 but shares the detail method and the where-used kind 15 with
    // the ordinary graphic lists.
    if (!r && o.graphicLists2 && d.graphicLists2 && d.limitG5)
        r = writeKind(std::vector<svGMIB>(), VGMIB_Def, 16, 26, [](const svGMIB& g) { return g.State != 0x80; },
                      [this](const svGMIB& v) { return WriteGraphicListDetails(v); }, 15, 1);
    if (!r && o.barGraphs && d.limitH5)
        r = writeKind(std::vector<svBMIB>(), VBMIB_Def, 17, 51484, all,
                      [this](const svBMIB& v) { return WriteBarDetails(v); }, 17, 1);
    if (!r && o.pointers && d.deviceType == 2)
        r = writeKind(std::vector<svPMIB>(), VPMIB_Def, 18, T::PointerInstrument, all,
                      [this](const svPMIB& v) { return WriteVpmibDetails(v); }, 18, 1);
    if (!r && o.pageButtons && (d.deviceType == 1 || d.deviceType == 2)) {
        const ReportProjectIndex* index = ProjectIndex();
        // Decides whether a variable is a page button: the first function in its list must have
        // FktID 8449; later functions are not considered. If f is given, that function is copied
        // to it on success.
        auto buttonFunction = [index](const svDMIB& v, svFUNCT* f) {
            // Without an index no variable counts as a button, so each row is skipped and no
            // details follow.
            if (!index || v.FktID <= 0)
                return false;
            const QList<const svFUNCT*> functions = index->functionsOf(v.FktID);
            if (functions.isEmpty() || functions.first()->FktID != 8449)
                return false;
            if (f)
                *f = *functions.first();
            return true;
        };
        r = writeKind(std::vector<svDMIB>(), VDMIB_Def, 20, 51659,
                      [&](const svDMIB& v) { return !buttonFunction(v, nullptr); },
                      [&, this](const svDMIB& v) {
                          svFUNCT f;
                          // Called a second time just to fetch the function. The result needs no
                          // check, because the skip test has already let this row through.
                          buttonFunction(v, &f);
                          return WritePageButtonDetails(v, f);
                      },
                      22, 0);
    }
    if (!r && o.trends && d.limitJ5)
        r = writeKind(std::vector<svHMIB>(), VHMIB_Def, 19, 51486, all,
                      [this](const svHMIB& v) { return WriteTrendDetails(v); }, 19, 1);
    // On failure the method leaves before the closing section code, and m_bContentsPending stays
    // set.
    if (r)
        return r;
    WriteRtfSection(0, 1);
    m_bContentsPending = 0;
    return 0;
}

namespace {
// Common ending of text and graphic lists: group and comment, then the end of the block that
// writeKind opened. Nothing may be added to that block after this call.
void listTail(CReportWriter& w, const QString& group, const QString& comment)
{
    w.SkipLines(1);
    w.WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    w.SkipLines(1);
    w.WriteLabelValue(0, 11, loadText(ReportPageText::Group), w.NoneIfEmpty(group));
    w.WriteLabelValue(0, 11, loadText(ReportPageText::Comment), w.NoneIfEmpty(trimCode1(comment)));
    w.EndBlock(2);
}
}  // namespace

// Writes one row per value range with its text in the current language, then the common ending.
// Returns -1 if the language or database is missing or a range's text cannot be read.
int CReportWriter::WriteTextListDetails(const svTMIB& row)
{
    namespace T = ReportObjectText;
    static const int widths[] = {700, 150, 150, -1};
    const int language = GetCurrentLanguage();
    if (language < 0 || !m_db)
        return -1;
    WriteTableRow(true, 3, widths, {loadText(51631), loadText(T::From), loadText(T::To)});
    SkipLines(1);
    CDaoUserRecordset& texts = openSet(VTMIB_TEXT_Def);
    // The ranges are read completely before the loop body runs, so the text reads do not disturb
    // the cursor over the ranges. IndexID has two roles: in the list row it names the owner, in a
    // range it is the key of the text.
    for (const svTMIBTAB& range : rowsOf<svTMIBTAB>(openSet(VTMIBTAB_Def), row.IndexID)) {
        if (range.IndexID <= 0)
            continue;
        svHEADLINE_TEXT text;
        if (texts.Read(range.IndexID, &text) != 0)
            return -1;
        // A range with State 1 is the default entry: it has no limits of its own, so both columns
        // show the same fixed text in place of First and Last.
        const bool isDefault = range.State == 1;
        WriteTableRow(false, 3, widths,
                      {language >= 1 && language <= 32 ? text.text(language - 1) : QString(),
                       isDefault ? loadText(51533) : QString::number(range.First),
                       isDefault ? loadText(51533) : QString::number(range.Last)});
    }
    listTail(*this, row.Group1, row.Comment);
    return 0;
}

// Looks the picture up by name in the project and program folders. The caller takes an empty
// result as not found.
QString CReportWriter::FindGraficFile(const QString& name) const
{
    return FindPictureFile(PictureFolders(m_doc.projectFolder(), m_doc.programFolder()), name);
}

// Serves both graphic list kinds. For State 0x80 the table has a single state column and the third
// stays blank; otherwise the columns are from and to.
int CReportWriter::WriteGraphicListDetails(const svGMIB& row)
{
    namespace T = ReportObjectText;
    static const int widths[] = {600, 200, 200, -1};
    if (GetCurrentLanguage() < 0)
        return -1;
    const bool touch = row.State == 0x80;
    WriteTableRow(true, 3, widths,
                  {loadText(51634), touch ? loadText(T::State) : loadText(T::From),
                   touch ? QString() : loadText(T::To)});
    SkipLines(1);
    for (const svGMIBTAB& entry : rowsOf<svGMIBTAB>(openSet(VGMIBTAB_Def), row.IndexID)) {
        QString second, third;
        // An ordinary entry from 3 to 7 prints 3 and 7, and one with State 1 prints the default
        // text twice. In a touch list State 1 only chooses between two fixed texts, and First and
        // Last are not shown.
        if (entry.State == 1) {
            second = touch ? loadText(56) : loadText(51533);
            third = touch ? QString() : loadText(51533);
        } else {
            second = touch ? loadText(37) : QString::number(entry.First);
            third = touch ? QString() : QString::number(entry.Last);
        }
        WriteTableRow(false, 3, widths, {entry.Grafic, second, third});
        // Pictures are a separate option, and an entry without a name has nothing to look up.
        if (m_options->pictureObjects.entryPictures && !entry.Grafic.isEmpty()) {
            // Only inside the two picture folders: a name leaving them shows no picture.
            const QString path = FindGraficFile(entry.Grafic);
            QImageReader reader(path);
            // A picture that is not found or cannot be decoded gives a null image. The entry then
            // keeps its table row and the list goes on without an error.
            const QImage image = path.isEmpty() ? QImage() : reader.read();
            if (!image.isNull()) {
                // The width of the panel page is passed negated, so 640 becomes -640; 0 is passed
                // when the page has no width.
                const QSize page = m_doc.panelPageSize();
                if (const int r = EmbedBitmap(image, page.width() > 0 ? -page.width() : 0, 0, false))
                    return r;
                SkipLines(1);
            }
        }
    }
    listTail(*this, row.Group1, row.Comment);
    return 0;
}

// Writes the upper limit and then the lower one, each as a small heading with type and value.
// Bars, pointer instruments and trend axes share it.
void CReportWriter::WriteScalingRows(const svSCAL& scaling)
{
    namespace T = ReportObjectText;
    static const int widths[] = {120, 280, 120, 480, -1};
    // The entries point at the strings inside scaling instead of copying them, so the array is
    // valid only as long as the argument.
    const struct {
        unsigned heading;
        quint8 type;
        const QString* limit;
    } limits[] = {{T::ScaleUpper, scaling.ScalOplType, &scaling.ScalOpl},
                  {T::ScaleLower, scaling.ScalUplType, &scaling.ScalUpl}};
    for (const auto& l : limits) {
        WriteHeading(11, true, false, loadText(l.heading));
        // Type A marks a limit taken from an analog variable; other types get a fixed text. In
        // both cases the limit string goes through GetReferenceName.
        WritePairsRow(0, 2, widths, {loadText(T::Type), loadText(51244) + u':'},
                      {l.type == 'A' ? loadText(T::AnalogVariable) : loadText(51832),
                       GetReferenceName(*l.limit, false, 0)});
    }
}

namespace {
// Bit 0x01 gives the direction. Bits 0x02 and 0x08 add zero centred and framed, but only with full
// set, as the bar graphs do; pointer instruments pass false. For a bar 0x09 yields downwards and
// framed.
QString directionText(quint8 direction, bool full)
{
    namespace T = ReportObjectText;
    QString text = loadText(direction & 0x01 ? T::Downwards : T::Upwards);
    if (full) {
        if (direction & 0x02)
            text += QStringLiteral(", ") + loadText(T::ZeroCentred);
        if (direction & 0x08)
            text += QStringLiteral(", ") + loadText(T::Framed);
    }
    return text;
}
}  // namespace

// Writes the properties of a bar graph and closes the block that writeKind opened. A scaling row
// that cannot be read gives -1, since the limits depend on it.
int CReportWriter::WriteBarDetails(const svBMIB& row)
{
    namespace T = ReportObjectText;
    static const int widths[] = {150, 170, 150, 170, 200, 160, -1};
    WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    SkipLines(1);
    WriteLabelValue(0, 11, loadText(T::Attributes) + u':', directionText(row.Direction, true));
    svSCAL scaling;
    if (!m_db || report_db::readKey(openSet(VSCAL_Def), row.ScalID, &scaling) != 0)
        return -1;
    if (m_device.barScales) {
        // Bit 0x40 of Axis says that a scale is shown, and the two lowest bits pick its side from
        // the table below. With 0x42 the scale is on the right. Without the bit the side and
        // decimal columns stay blank.
        const bool scale = row.Axis & 0x40;
        static const unsigned sides[] = {T::SideNone, T::SideLeft, T::SideRight, T::SideBoth};
        WritePairsRow(0, 3, widths, {loadText(T::Scale), scale ? loadText(T::AxisSide) : QString(),
                                     scale ? loadText(T::DecimalSet) : QString()},
                      {loadText(scale ? 51227 : 51228), scale ? loadText(sides[row.Axis & 3]) : QString(),
                       scale ? QString::number(scaling.DecimalSet) : QString()});
    }
    SkipLines(1);
    WriteScalingRows(scaling);
    SkipLines(1);
    WriteLabelValue(0, 11, loadText(ReportPageText::Group), NoneIfEmpty(row.Group1));
    WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(row.Comment));
    EndBlock(2);
    return 0;
}

// Writes the properties of a pointer instrument. An unknown font merely leaves the font name
// empty, whereas a missing scaling row returns -1.
int CReportWriter::WriteVpmibDetails(const svPMIB& row)
{
    namespace T = ReportObjectText;
    static const int widths[] = {200, 200, 200, 300, -1};
    WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    SkipLines(1);
    WriteLabelValue(0, 11, loadText(T::Attributes) + u':', directionText(row.Direction, false));
    // Read as the instrument sheet reads it; a text it cannot read shows font 0 and code 0.
    PointerSymbol symbol;
    if (!ParsePointerSymbol(row.FktParameter, &symbol))
        symbol = {0, 0};
    QString face;
    // Fonts 0 to 2 stand for Font1 to Font3 in the row of the current language. Another number, or
    // a language row that is not found, leaves the name empty while the character code is still
    // printed.
    if (m_db && symbol.font >= 0 && symbol.font <= 2) {
        svLNGUDEFTAB language;
        if (openSet(VLNGUDEFTAB_Def).Find(QStringLiteral("[CommonID]"), long(GetCurrentLanguage()), &language, true) == 0)
            face = symbol.font == 0 ? language.Font1 : symbol.font == 1 ? language.Font2 : language.Font3;
    }
    WritePairsRow(0, 2, widths, {loadText(T::Font), loadText(T::Character)}, {face, QString::number(symbol.code)});
    svSCAL scaling;
    if (!m_db || report_db::readKey(openSet(VSCAL_Def), row.ScalID, &scaling) != 0)
        return -1;
    SkipLines(1);
    WriteScalingRows(scaling);
    SkipLines(1);
    WriteLabelValue(0, 11, loadText(ReportPageText::Group), NoneIfEmpty(row.Group1));
    WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(row.Comment));
    EndBlock(2);
    return 0;
}

// Writes a trend in the order attributes, channels, X axis, both Y axes, values and time base.
// Returns -1 without a database or when one of the announced curves cannot be read.
int CReportWriter::WriteTrendDetails(const svHMIB& row)
{
    namespace T = ReportObjectText;
    static const int channelWidths[] = {120, 200, 160, 520, -1};
    static const int axisWidths[] = {120, 280, 220, 380, -1};
    if (!m_db)
        return -1;
    WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    SkipLines(1);
    QString attributes;
    if (row.Attribute & 0x80)
        attributes = loadText(T::Scrolling);
    if (row.Attribute & 0x08) {
        AppendSeparator(attributes, 1);
        attributes += loadText(T::Framed);
    }
    // Unlike the bar graphs, a trend without attributes gets no attribute line at all.
    if (!attributes.isEmpty())
        WriteLabelValue(0, 11, loadText(T::Attributes) + u':', attributes);
    WriteLabelValue(0, 11, loadText(ReportPageText::Group), NoneIfEmpty(row.Group1));
    WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(row.Comment));
    SkipLines(1);
    {
        // This recordset belongs to the loop alone, because each step with -1 relies on the
        // position left by the previous read.
        CDaoUserRecordset channels(VHCURVE_Def, m_db);
        channels.SetDisplayMode(0);
        static const unsigned lineTypes[] = {T::LineSolid, T::LineDashed, T::LineDotted, T::LineDashDot,
                                             T::LineDashDotDot};
        // NrHcurve decides how many rows are read, starting at CurveID. If the chain ends early
        // the method fails; with 0 no channel is written. The headings count from 0.
        for (int i = 0; i < row.NrHcurve; ++i) {
            svHCURVE c;
            if (channels.Read(i == 0 ? row.CurveID : -1, &c) != 0)
                return -1;
            WriteHeading(11, true, false, formatMessage(QStringLiteral("%s %d:"), {loadText(T::Channel), i}));
            QString drawing;
            // The two lowest bits choose the drawing, with 0 meaning a line. An Attribute of 0x0A
            // has 2 in these bits, thus points, and its bit 0x08 puts the curve on the second Y
            // axis.
            switch (c.Attribute & 3) {
            case 1: drawing = formatMessage(loadText(T::BarDrawing), {int(c.BarWidth)}); break;
            case 2: drawing = loadText(T::PointDrawing); break;
            case 3: drawing = loadText(T::AreaDrawing); break;
            default:
                // Line types 0 to 4 have names in lineTypes; the range test protects that lookup,
                // and other values appear as numbers.
                drawing = formatMessage(loadText(T::LineDrawing),
                                        {c.LineType >= 0 && c.LineType <= 4 ? loadText(lineTypes[c.LineType])
                                                                            : QString::number(c.LineType)});
            }
            // A multiplexed channel has no single curve to name, so its label changes and the
            // value stays empty.
            const bool multiplexed = c.MultiplexID != 0;
            WritePairsRow(0, 2, channelWidths,
                          {loadText(multiplexed ? T::Multiplexed : T::Curve), loadText(T::Drawing) + u':'},
                          {multiplexed ? QString() : GetReferenceName(QStringLiteral("C"), false, c.CurveID),
                           drawing});
            QString axis = loadText(c.Attribute & 0x08 ? T::AxisY2 : T::AxisY1);
            if (c.LimitState & 0x01)
                axis += QStringLiteral(", ") + loadText(T::UpperLimitLine);
            if (c.LimitState & 0x02)
                axis += QStringLiteral(", ") + loadText(T::LowerLimitLine);
            WriteLabelValue(0, 11, loadText(10012) + u':', axis);
            SkipLines(1);
        }
    }
    CDaoUserRecordset scales(VSCAL_Def, m_db);
    scales.SetDisplayMode(0);
    // Walks the scalings of one owner until the wanted ScalID turns up. When it returns false, out
    // may be untouched or hold the last row read, so callers must test the result before using it.
    auto findScale = [&](qint32 owner, int scalId, svSCAL* out) {
        if (owner <= 0)
            return false;
        for (int rc = scales.Read(owner, out); rc == 0; rc = scales.Read(-1, out))
            if (out->ScalID == scalId)
                return true;
        return false;
    };
    // X axis
    WriteHeading(11, true, false, loadText(T::AxisX));
    {
        QString value = loadText(51228);
        QStringList labels{loadText(T::Scale)}, values;
        svSCAL x;
        bool scaled = false;
        // Bit 0x04 switches the X axis on, and the bits below count only then: 0x24 gives a scale
        // with time, while 0x20 alone prints the text for no scale.
        if (row.Axis & 0x04) {
            value = loadText(51227);
            if (row.Axis & 0x20)
                value += loadText(T::AxisTime);
            if (row.Axis & 0x40)
                value += loadText(T::AxisDate);
            if (row.Axis & 0x80) {
                value += loadText(T::AxisScaled);
                // The X axis has ScalID 1 within its owner. If the row is missing, the text still
                // says scaled but decimals and limits are left out.
                scaled = findScale(row.X_ScalID, 1, &x);
            }
        }
        values << value;
        if (scaled) {
            labels << loadText(T::DecimalSet);
            values << QString::number(x.DecimalSet);
        }
        WritePairsRow(0, 2, axisWidths, labels, values);
        if (scaled)
            WriteScalingRows(x);
        SkipLines(1);
    }
    // k serves twice: as the bit in Axis that switches the axis on (1 or 2), and through k + 1 as
    // its ScalID, 2 for Y1 and 3 for Y2.
    for (int k = 1; k <= 2; ++k) {
        WriteHeading(11, true, false, loadText(k == 1 ? T::AxisY1 : T::AxisY2) + u':');
        svSCAL y;
        const bool found = findScale(k == 1 ? row.Y1_ScalID : row.Y2_ScalID, k + 1, &y);
        QStringList labels{loadText(T::Scale)}, values;
        if (row.Axis & k) {
            QString value = loadText(51227);
            if (row.Axis & (k == 1 ? 0x08 : 0x10))
                value += loadText(T::AxisGrid);
            values << value;
            labels << loadText(T::DecimalSet);
            // An axis that is switched on keeps its decimal column even without a scaling row; the
            // value is then empty, so labels and values stay equal in number.
            values << (found ? QString::number(y.DecimalSet) : QString());
        } else {
            values << loadText(51228);
        }
        WritePairsRow(0, 2, axisWidths, labels, values);
        // Depends on the scaling row alone, so the limits are printed even for an axis that is
        // switched off.
        if (found)
            WriteScalingRows(y);
        SkipLines(1);
    }
    WriteHeading(11, true, false, loadText(T::Values));
    WriteLabelValue(0, 11, loadText(T::Values) + u':', formatMessage(loadText(T::ValueCount), {int(row.ValueNumber)}));
    // Composed as type, two spaces, the time slice reference, a multiplication sign and the unit
    // text.
    const QString timeBase = loadText(row.TimeSliceType == 'A' ? T::AnalogVariable : 51832) + QStringLiteral("  ") +
                             GetReferenceName(row.TimeSlice, false, 0) + QStringLiteral(" * ") + loadText(32976);
    WriteLabelValue(0, 11, loadText(T::TimeBase), timeBase);
    EndBlock(2);
    return 0;
}

// Writes button text, group, called page and comment. The function is the one buttonFunction found
// for this variable, and its parameter names the page.
int CReportWriter::WritePageButtonDetails(const svDMIB& variable, const svFUNCT& function)
{
    namespace T = ReportObjectText;
    static const int widths[] = {120, 200, 200, 480, -1};
    const int language = GetCurrentLanguage();
    if (language < 0 || !m_db)
        return -1;
    CDaoUserRecordset& texts = openSet(VDMIB_TEXT_Def);
    svHEADLINE_TEXT text;
    if (report_db::readKey(texts, variable.Text_0ID, &text) != 0)
        return -1;
    WriteLabelValue(0, 11, loadText(T::ButtonText), language >= 1 && language <= 32 ? text.text(language - 1) : QString());
    SkipLines(1);
    WriteRtfCode(6);
    WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    SkipLines(1);
    int page = 0;
    // The page number is the run of digits after a leading P, so P12,3 gives 12. Without the P, or
    // with no digit after it, page stays 0 and is looked up as 0.
    if (function.FktParameter.startsWith(u'P')) {
        qsizetype end = 1;
        while (end < function.FktParameter.size() && function.FktParameter.at(end).isDigit())
            ++end;
        page = function.FktParameter.mid(1, end - 1).toInt();
    }
    WritePairsRow(0, 2, widths, {loadText(ReportPageText::Group), loadText(T::CalledPage)},
                  {NoneIfEmpty(variable.Group1), GetReferenceName(QStringLiteral("P"), false, page)});
    WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(variable.Comment));
    EndBlock(2);
    return 0;
}
