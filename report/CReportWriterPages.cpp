// The pages section and the print-records section: per object its heading and comment,
// then picture, properties, functions, key functions, fields and callers as chosen.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"

#include <algorithm>

namespace {

// Sorts pointers instead of copying rows. The result points into the given vector, which must
// outlive it and must not be resized meanwhile.
template <class Row>
std::vector<const Row*> byName(const std::vector<Row>& rows)
{
    std::vector<const Row*> sorted;
    for (const Row& row : rows)
        sorted.push_back(&row);
    // The comparison ignores case, and the stable sort keeps rows with equal names in their
    // original order, so the output order is repeatable.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Row* a, const Row* b) { return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0; });
    return sorted;
}

// Fetches one print record by its id through a recordset of its own. A false result covers both a
// missing row and a failed read.
bool readPrintRecord(dao::Database* db, qint32 id, svPRINTRECORD* row)
{
    CDaoUserRecordset set(VPRINTRECORD_Def, db);
    set.SetDisplayMode(0);
    return set.Read(id, row) == 0;
}

}  // namespace

// Writes the optional tables first, then the pages in two passes over one sorted list. A nonzero
// result from a helper that reports one stops the section at once and is handed to the caller.
int CReportWriter::WritePagesSection()
{
    m_nSectionKind = 5;
    WriteRtfSection(5, 1);
    m_bNewPagePending = 1;
    m_nContentsKind = 5;
    m_bContentsPending = 1;
    const ReportOptionsPages& options = m_options->pages;
    const ReportProjectIndex* index = ProjectIndex();
    if (!index)
        return -1;
    // The chain is built once for the whole section and handed to WritePageCallers for each page.
    // On device types 1 and 2 it stays empty, although the callers are still written if chosen.
    CRecordArray chain;
    if (options.callers && m_device.deviceType != 1 && m_device.deviceType != 2)
        if (const int r = BuildPageChain(chain))
            return r;
    if (options.tables) {
        if (const int r = WriteObjectTable(5))
            return r;
        if (const int r = WriteObjectTable(8))
            return r;
    }
    const std::vector<const svFTAST*> pages = byName(index->pages);
    // Pages with State 0 come first, then those with State 0x20, each group in name order. The
    // comparison is exact, so a page with another value, say 0x21, appears in neither pass; pages
    // without a positive CommonID are left out too.
    for (const quint8 kind : {quint8(0), quint8(0x20)}) {
        for (const svFTAST* page : pages) {
            if (page->State != kind || page->CommonID <= 0)
                continue;
            PumpPendingMessages();
            if (m_nError)
                return m_nError;
            // Set inside the loop, so the request is made anew for each page and not just for the
            // section.
            m_bNewPagePending = 1;
            BeginBlock(1);
            WriteHeading(12, true, true, loadText(ReportPageText::PageHeading) + page->Name);
            SkipLines(2);
            WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(page->Comment));
            EndBlock(2);
            if (options.picture)
                if (const int r = WritePagePictureBlock(*page))
                    return r;
            if (const int r = WritePageProperties(*page))
                return r;
            WriteRtfCode(6);
            if (options.functions)
                WriteFunctionList(page->FktID);
            // Key functions are written in the first pass alone; pages with State 0x20 have none
            // in the report.
            if (kind == 0 && options.keys)
                WritePageKeyFunctions(*page);
            // The flag tells WritePageFields that the id belongs to a page; the print records
            // section passes false for its own ids.
            if (options.fields)
                if (const int r = WritePageFields(page->CommonID, true))
                    return r;
            if (options.callers)
                WritePageCallers(*page, chain);
        }
    }
    WriteRtfSection(0, 1);
    m_bContentsPending = 0;
    return 0;
}

// Writes the properties block of one page. It returns -1 if the project index is missing or if a
// base or help page id is set but not found in the index.
int CReportWriter::WritePageProperties(const svFTAST& page)
{
    static const int widths[] = {300, 300, 150, 250, -1};
    const ReportProjectIndex* index = ProjectIndex();
    if (!index)
        return -1;
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(ReportPageText::PageProperties) + u':');
    SkipLines(1);
    QString base = loadText(ReportText::None);
    QString help = loadText(ReportText::None);
    // Each pair ties an id to the string it fills. An id of 0 or less keeps the preset none text.
    // The help page is looked up even for a page with bit 0x20, which does not print it, so a
    // dangling id fails there as well.
    for (auto [id, text] : {std::pair{page.BPageID, &base}, std::pair{page.HelpID, &help}}) {
        if (id <= 0)
            continue;
        const svFTAST* other = index->page(id);
        if (!other)
            return -1;
        *text = other->Name;
    }
    const QString group = NoneIfEmpty(page.Group1);
    // Pages with this bit show just base page and group; the others also get their kind and help
    // page.
    if (page.State & 0x20) {
        WritePairsRow(0, 2, widths, {loadText(ReportPageText::BasePage), loadText(ReportPageText::Group)},
                      {base, group});
    } else {
        // A page can be start page and error page at once, and both names are then joined by a
        // comma. The error page counts only on device types other than 1 and 2. With neither role
        // the line shows the none text.
        QString kind;
        if (page.CommonID == index->common.StartPageID)
            kind = loadText(ReportPageText::StartPage);
        if (page.CommonID == index->common.ErrorPageID && m_device.deviceType != 1 && m_device.deviceType != 2) {
            if (!kind.isEmpty())
                kind += QStringLiteral(", ");
            kind += loadText(ReportPageText::ErrorPage);
        }
        WriteLabelValue(0, 11, loadText(ReportPageText::Kind) + u':', NoneIfEmpty(kind));
        WritePairsRow(0, 1, widths, {loadText(ReportPageText::BasePage)}, {base});
        WritePairsRow(0, 2, widths, {loadText(ReportPageText::HelpPage), loadText(ReportPageText::Group)},
                      {help, group});
    }
    EndBlock(2);
    return 0;
}

int CReportWriter::WritePrintRecordsSection()
{
    m_nSectionKind = 10;
    WriteRtfSection(10, 1);
    m_bNewPagePending = 1;
    m_nContentsKind = 10;
    m_bContentsPending = 1;
    const ReportOptionsPrintRecords& options = m_options->printRecords;
    if (options.tables)
        if (const int r = WriteObjectTable(10))
            return r;
    if (!m_db)
        return -1;
    // Records are collected completely before anything is written about them; the inner scope
    // closes the recordset first.
    std::vector<svPRINTRECORD> records;
    {
        CDaoUserRecordset set(VPRINTRECORD_Def, m_db);
        set.SetDisplayMode(0);
        svPRINTRECORD row;
        // Here -2 fetches the first row and -3 each following one. A positive result is the normal
        // end of the table, a negative one a failure. Rows with State 1 or without a positive
        // CommonID are passed over.
        int rc = set.Read(-2, &row);
        for (; rc == 0; rc = set.Read(-3, &row))
            if (row.CommonID > 0 && row.State != 1)
                records.push_back(row);
        if (rc < 0)
            return -1;
    }
    // The sorted pointers refer to the local records vector, which therefore has to stay unchanged
    // during the loop.
    for (const svPRINTRECORD* record : byName(records)) {
        PumpPendingMessages();
        if (m_nError)
            return m_nError;
        m_bNewPagePending = 1;
        BeginBlock(1);
        WriteHeading(12, true, true, formatMessage(loadText(ReportPageText::PrintRecordHeading), {record->Name}));
        SkipLines(2);
        WriteLabelValue(0, 11, loadText(ReportPageText::Comment) + u' ', NoneIfEmpty(record->Comment));
        EndBlock(2);
        if (options.picture)
            if (const int r = WritePrintRecordPicture(*record))
                return r;
        if (const int r = WritePrintRecordProperties(*record))
            return r;
        WriteRtfCode(6);
        if (options.fields)
            if (const int r = WritePageFields(record->CommonID, false))
                return r;
    }
    WriteRtfSection(0, 1);
    m_bContentsPending = 0;
    return 0;
}

// Writes the properties of one print record: layout first, then logging. With a base record the
// two parts come from different rows, see layout below.
int CReportWriter::WritePrintRecordProperties(const svPRINTRECORD& record)
{
    // Each pair of numbers is a label width and a value width; -1 ends the array.
    static const int pairs[] = {160, 340, 160, 340, -1};
    static const int triples[] = {183, 150, 183, 150, 183, 150, -1};
    const ReportProjectIndex* index = ProjectIndex();
    if (!index)
        return -1;
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    SkipLines(1);
    // Columns, lines, border, head and foot are taken from layout, which is the record itself
    // unless it has a base record. Group, page number and logging settings always come from the
    // record.
    svPRINTRECORD layout = record;
    QString base = loadText(ReportText::None);
    if (record.BPageID >= 1) {
        if (!readPrintRecord(m_db, record.BPageID, &layout))
            return -1;
        base = layout.Name;
    }
    WritePairsRow(0, 2, pairs, {loadText(ReportPageText::BasePage), loadText(ReportPageText::Group)},
                  {base, NoneIfEmpty(record.Group1)});
    WriteLabelValue(0, 11, loadText(ReportPageText::PageNumber),
                    GetReferenceName(QStringLiteral("A"), false, record.PagenumMibID));
    // The density is the column count divided by 8: 80 columns print as 80 (10 cpi).
    WritePairsRow(0, 2, pairs, {loadText(ReportPageText::Columns), loadText(ReportPageText::Lines)},
                  {QStringLiteral("%1 (%2 cpi)").arg(layout.Columns).arg(layout.Columns / 8),
                   QString::number(layout.Lines)});
    // Head and foot are pages of the project index, and their height is that page's line count. An
    // unset part shows 0, while an id the index does not know ends the method with -1.
    QString partLines[2];
    const qint32 partPages[2] = {layout.HeadPageID, layout.FeetPageID};
    for (int i = 0; i < 2; ++i) {
        partLines[i] = QStringLiteral("0");
        if (partPages[i] <= 0)
            continue;
        const svFTAST* page = index->page(partPages[i]);
        if (!page)
            return -1;
        partLines[i] = QString::number(page->Lines);
    }
    WritePairsRow(0, 3, triples,
                  {loadText(ReportPageText::Border), loadText(ReportPageText::HeadLines),
                   loadText(ReportPageText::FootLines)},
                  {QString::number(layout.Border), partLines[0], partLines[1]});
    SkipLines(1);
    WriteHeading(11, true, false, loadText(ReportPageText::Logging));
    SkipLines(1);
    QString flags;
    // The flags are listed in this order, joined by commas. A State of 0xA8 has bits 0x80, 0x20
    // and 0x08, so it prints active, file and cyclic.
    for (auto [bit, text] : {std::pair{0x80, ReportPageText::FlagActive}, std::pair{0x40, ReportPageText::FlagPrinter},
                             std::pair{0x20, ReportPageText::FlagFile}, std::pair{0x08, ReportPageText::FlagCyclic}}) {
        if (!(record.State & bit))
            continue;
        if (!flags.isEmpty())
            flags += QStringLiteral(", ");
        flags += loadText(text);
    }
    WriteLabelValue(0, 11, loadText(ReportPageText::Kind) + u':', NoneIfEmpty(flags));
    // The letter is the variable type that goes with the id in the third argument. The logging
    // switches and triggers use D, the page number and a variable cycle time A, the file name S.
    const QString digital = QStringLiteral("D");
    WriteLabelValue(0, 11, loadText(ReportPageText::LoggingOn), GetReferenceName(digital, false, record.ProtoOnID));
    WriteLabelValue(0, 11, loadText(ReportPageText::Trigger), GetReferenceName(digital, false, record.ProtoTrgID));
    WriteLabelValue(0, 11, loadText(ReportPageText::PrintTrigger), GetReferenceName(digital, false, record.ProtoPrID));
    WriteLabelValue(0, 11, loadText(ReportPageText::FlagPrinter) + QStringLiteral(": "),
                    GetReferenceName(digital, false, record.ProtoDruckID));
    WriteLabelValue(0, 11, loadText(ReportPageText::DiskTrigger), GetReferenceName(digital, false, record.ProtoDiskID));
    // The file name matters only when logging to a file is switched on, the same bit as in the
    // flag list above.
    if (record.State & 0x20)
        WriteLabelValue(0, 11, loadText(ReportPageText::FileName) + QStringLiteral(": "),
                        GetReferenceName(QStringLiteral("S"), false, record.FileNameID));
    // Bit 0x10 decides what CycleTime holds. With 60 stored, the plain case prints 60, while with
    // the bit set 60 is the id of an A variable whose name is printed.
    WriteLabelValue(0, 11, loadText(ReportPageText::CycleTime),
                    (record.State & 0x10) ? GetReferenceName(QStringLiteral("A"), false, record.CycleTime)
                                          : QString::number(record.CycleTime));
    WriteLabelValue(0, 11, loadText(ReportPageText::DateTime), GetReferenceName(digital, false, record.ProtoDatID));
    EndBlock(2);
    return 0;
}
