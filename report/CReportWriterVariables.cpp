// The variables section: digital, analog and string variables and curve buffers, each with
// its details, functions and where-used list.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "CaptionText.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportObjectTexts.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"
#include "ReportRecords.h"

#include <algorithm>

namespace {

// The widths add up to 1000 (120 + 200 + 200 + 480) and end with -1. Every WritePairsRow call in
// this section uses this one array, so label and value columns line up from row to row.
const int kPairWidths[] = {120, 200, 200, 480, -1};

// Modes 0 to 5 have consecutive texts from 51451 on, so mode 3 loads 51454. Mode 6 has a text id
// of its own, and a value outside 0 to 6, negative ones included, is printed as its number.
QString modeText(int mode)
{
    if (mode >= 0 && mode <= 5)
        return loadText(51451 + unsigned(mode));
    if (mode == 6)
        return loadText(ReportObjectText::ModeCyclic);
    return QString::number(mode);
}

}  // namespace

// A digital variable whose first function calls a page is a page button; *function gets it.
static bool isPageButton(const ReportProjectIndex* index, const svDMIB& variable, svFUNCT* function)
{
    // Without an index, or for a variable with no function list (an id of 0 or less), the answer
    // is no, so the variable stays in the digital listing.
    if (!index || variable.FktID <= 0)
        return false;
    // Only the first function decides: a list that calls a page in second place does not make a
    // page button.
    const QList<const svFUNCT*> functions = index->functionsOf(variable.FktID);
    if (functions.isEmpty() || functions.first()->FktID != 8449)
        return false;
    // The output is optional and is written only on a yes; the section's skip test passes null
    // because it needs just the answer.
    if (function)
        *function = *functions.first();
    return true;
}

// Writes the enabled kinds in the order digital, analog, string, curve buffers. Returns 0 when
// done and -1 without a database or when a table cannot be read; a nonzero result of an overview
// table or a details method, or a set m_nError, is passed on at once and ends the section.
int CReportWriter::WriteVariablesSection()
{
    namespace T = ReportObjectText;
    m_nSectionKind = 21;
    WriteRtfSection(21, 1);
    m_nContentsKind = 21;
    m_bContentsPending = 1;
    const ReportOptionsVariables& options = m_options->variables;
    const ReportDevice& d = m_device;
    if (!m_db)
        return -1;
    const ReportProjectIndex* index = ProjectIndex();
    // One kind: overview, then per object heading, details, functions and where-used.
    auto writeKind = [&](auto rows, const TableDefinition& def, int kind, unsigned label, auto skip, auto details,
                         bool functions) -> int {
        // The overview table comes before the objects of its kind, and a nonzero result from it
        // stops the whole section.
        if (options.tables)
            if (const int r = WriteObjectTable(kind))
                return r;
        // The caller passes an empty vector whose element type selects the record struct; the rows
        // are filled here, in the lambda's own copy. The struct and the table definition must
        // therefore belong together in each call.
        if (!report_db::readByName(m_db, def, &rows))
            return -1;
        // The kind words also stand inside sentences; as a heading they take a capital.
        const QString text = captionCase(loadText(label)) + QStringLiteral(": ");
        m_bNewPagePending = 1;
        for (const auto& row : rows) {
            if (skip(row))
                continue;
            // Pumping lets window events run between two objects, and one of them may set
            // m_nError. The check stands directly behind it so that the report stops before the
            // next block is opened.
            PumpPendingMessages();
            if (m_nError)
                return m_nError;
            // The details method closes this block: closingRows or WriteCurveBufferDetails ends
            // with EndBlock(2). A new details method must do the same before it returns 0, because
            // the function list and where-used list follow outside the block.
            BeginBlock(1);
            WriteHeading(12, true, true, text + row.Name);
            SkipLines(2);
            if (const int r = details(row))
                return r;
            // The test is made at compile time, so the lambda also compiles for a record struct
            // without an FktID member. The run-time flag and the option then decide whether the
            // list is written.
            if constexpr (requires { row.FktID; })
                if (functions && options.functions)
                    WriteFunctionList(row.FktID);
            // The kind goes along because WriteWhereUsed looks up curve buffers for kind 23 alone;
            // the 0 says that the id is a variable's and not a symbol's.
            if (options.whereUsed)
                WriteWhereUsed(row.CommonID, kind, 0);
        }
        return 0;
    };
    auto never = [](const auto&) { return false; };
    // A kind needs both the user's option and the panel's capability, here and for the three kinds
    // below.
    if (options.digital && d.digitalVariables) {
        // Page buttons are listed among the picture objects on panels that have them.
        const bool buttons = d.deviceType == 1 || d.deviceType == 2;
        if (const int r = writeKind(
                std::vector<svDMIB>(), VDMIB_Def, 22, T::DigitalLabel,
                [&](const svDMIB& v) { return buttons && isPageButton(index, v, nullptr); },
                [this](const svDMIB& v) { return WriteDigitalDetails(v); }, true))
            return r;
    }
    if (options.analog && d.analogVariables)
        if (const int r = writeKind(std::vector<svAMIB>(), VAMIB_Def, 23, T::AnalogLabel, never,
                                    [this](const svAMIB& v) { return WriteAnalogDetails(v); }, true))
            return r;
    if (options.string && d.stringVariables)
        if (const int r = writeKind(std::vector<svSMIB>(), VSMIB_Def, 25, T::StringLabel, never,
                                    [this](const svSMIB& v) { return WriteStringDetails(v); }, true))
            return r;
    // Curve buffers also need nonzero limits A5 and J5. They are kind 24 although they come after
    // the strings, which are kind 25, and the last argument turns the function list off.
    if (options.curves && d.curves && d.limitA5 && d.limitJ5) {
        if (const int r = writeKind(std::vector<svCURVE>(), VCURVE_Def, 24, T::CurveLabel, never,
                                    [this](const svCURVE& v) { return WriteCurveBufferDetails(v); }, false))
            return r;
    }
    WriteRtfSection(0, 1);
    m_bContentsPending = 0;
    return 0;
}

namespace {
// The attributes heading all four blocks start with, and the special-state line.
void attributesHead(CReportWriter& w, bool special)
{
    w.WriteRtfCode(6);
    w.WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    w.SkipLines(1);
    // The special state has no value column: the caption alone, standing under the heading, says
    // that the variable has it.
    if (special) {
        w.WriteHeading(11, true, false, loadText(ReportObjectText::SpecialState));
        w.SkipLines(1);
    }
}
// The default value and mode row of digital and analog variables, each half only where the
// panel has it.
void defaultAndModeRow(CReportWriter& w, bool defaults, bool modes, const QString& defaultValue, int mode)
{
    // With neither half there is no row at all, not an empty one.
    if (!defaults && !modes)
        return;
    // Both lists start with two empty entries, so a missing half leaves its columns blank and the
    // other half keeps its place. With modes only and mode 2, the labels are an empty text and the
    // mode label, the values an empty text and text 51453.
    QStringList labels{QString(), QString()}, values{QString(), QString()};
    if (defaults) {
        labels[0] = loadText(ReportObjectText::DefaultValue);
        values[0] = defaultValue;
    }
    if (modes) {
        labels[1] = loadText(ReportObjectText::Mode);
        values[1] = modeText(mode);
    }
    w.WritePairsRow(0, 2, kPairWidths, labels, values);
}

// The group, address and comment that close a variable's block.
template <class Row>
void closingRows(CReportWriter& w, const Row& row)
{
    // A template, since the three variable records are separate structs that share Group1, PVID
    // and Comment. Curve buffers do not come through here; they write their own comment and end
    // their block themselves.
    w.WritePairsRow(0, 2, kPairWidths, {loadText(ReportPageText::Group), loadText(ReportPageText::Address) + u':'},
                    {w.NoneIfEmpty(row.Group1), w.GetStationText(row.PVID)});
    w.WriteLabelValue(0, 11, loadText(ReportPageText::Comment), w.NoneIfEmpty(row.Comment));
    w.EndBlock(2);
}
}  // namespace

// Writes the two state texts in the current language, then the attributes. Returns -1 when the
// language is negative, the database is missing or one of the two text records cannot be read; the
// section then stops with that value.
int CReportWriter::WriteDigitalDetails(const svDMIB& row)
{
    namespace T = ReportObjectText;
    const int language = GetCurrentLanguage();
    if (language < 0 || !m_db)
        return -1;
    CDaoUserRecordset& texts = openSet(VDMIB_TEXT_Def);
    svHEADLINE_TEXT text;
    // The lambda reads the shared text record by reference, so it gives state 0 after the first
    // readKey and state 1 after the second. Languages count from 1 and the stored texts from 0:
    // language 5 reads text(4), and language 0 or one above 32 gives an empty text.
    auto languageText = [&] { return language >= 1 && language <= 32 ? text.text(language - 1) : QString(); };
    if (report_db::readKey(texts, row.Text_0ID, &text) != 0)
        return -1;
    WriteLabelValue(0, 11, loadText(T::StateText0) + u':', languageText());
    if (report_db::readKey(texts, row.Text_1ID, &text) != 0)
        return -1;
    WriteLabelValue(0, 11, loadText(T::StateText1) + u':', languageText());
    SkipLines(1);
    // Bit 0x4000 of VarState marks the special state; device types 1 and 2 never show it, whatever
    // the bit says.
    const bool special = m_device.deviceType != 1 && m_device.deviceType != 2 && (row.VarState & 0x4000);
    attributesHead(*this, special);
    // Any nonzero default is shown as '1', so the row knows just two states.
    defaultAndModeRow(*this, m_device.defaultValues, m_device.variableModes,
                      loadText(T::State) + (row.DefVal != 0 ? QStringLiteral(" '1'") : QStringLiteral(" '0'")), row.Mode);
    closingRows(*this, row);
    return 0;
}

int CReportWriter::WriteAnalogDetails(const svAMIB& row)
{
    namespace T = ReportObjectText;
    const bool special = m_device.deviceType != 1 && m_device.deviceType != 2 && (row.VarState & 0x4000);
    attributesHead(*this, special);
    defaultAndModeRow(*this, m_device.defaultValues, m_device.variableModes, row.DefVal, row.Mode);
    // Types up to and including 12 have consecutive texts from ValueKinds on, so type 4 loads
    // ValueKinds + 4; type 13 and above print the number.
    const QString type = row.Type <= 12 ? loadText(ReportText::ValueKinds + row.Type) : QString::number(row.Type);
    WritePairsRow(0, 2, kPairWidths, {loadText(T::Type), loadText(T::Decimals)},
                  {type, QString::number(row.DecimalSet)});
    // The limits are stored as references and go through GetReferenceName, unlike the default
    // value above, which is printed as stored.
    WritePairsRow(0, 2, kPairWidths, {loadText(T::UpperLimit), loadText(T::LowerLimit)},
                  {GetReferenceName(row.Oplaus, false, 0), GetReferenceName(row.Uplaus, false, 0)});
    closingRows(*this, row);
    return 0;
}

int CReportWriter::WriteStringDetails(const svSMIB& row)
{
    namespace T = ReportObjectText;
    const bool special = m_device.deviceType != 1 && m_device.deviceType != 2 && (row.VarState & 0x4000);
    attributesHead(*this, special);
    if (m_device.defaultValues)
        WriteLabelValue(0, 11, loadText(T::DefaultValue), NoneIfEmpty(row.DefStr));
    // The length is always shown and the mode is appended where the panel has modes, so the pair
    // count passed below is 1 or 2 and must come from the list. The mode is printed as a plain
    // number here, not through modeText.
    QStringList labels{loadText(T::Length)}, values{QString::number(row.Length)};
    if (m_device.variableModes) {
        labels << loadText(T::Mode);
        values << QString::number(row.Mode);
    }
    WritePairsRow(0, int(labels.size()), kPairWidths, labels, values);
    closingRows(*this, row);
    return 0;
}

int CReportWriter::WriteCurveBufferDetails(const svCURVE& row)
{
    namespace T = ReportObjectText;
    attributesHead(*this, false);
    // The record holds just the id of the recorded variable, so the reference is built from it: id
    // 17 becomes "A17". The same reference is resolved twice, with the flag false for the first
    // column and true for the address.
    const QString ref = QStringLiteral("A%1").arg(row.MibID1);
    WritePairsRow(0, 2, kPairWidths, {loadText(T::Recorded), loadText(ReportPageText::Address)},
                  {GetReferenceName(ref, false, 0), GetReferenceName(ref, true, 0)});
    WritePairsRow(0, 1, kPairWidths, {loadText(T::BufferSize)}, {QString::number(row.BufferSize)});
    WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(row.Comment));
    EndBlock(2);
    return 0;
}
