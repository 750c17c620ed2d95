// Scanning the workbook, assigning its sheets to kinds, and the run of the writers.
#include "CExcelImport.h"
#include "ExcelImportState.h"

#include "CaseBlindFinds.h"
#include "CommandOutput.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DisposeAside.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "OutputSettingsHold.h"
#include "PrivateProfile.h"
#include "ProgressSink.h"
#include "Transaction.h"
#include "WorkbookMessages.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr unsigned TextCaption = 5680;
constexpr unsigned TextNothing = 5696;
constexpr unsigned TextCancelled = 5697;
constexpr unsigned TextAssigning = 62950;
constexpr unsigned TextReading = 62951;
constexpr unsigned TextNoName = 62952;
// A progress display is started only for more than 100 rows when reading a sheet and more than
// 1000 when searching for duplicates.
constexpr int ProgressFrom = 100;
constexpr int DuplicateProgressFrom = 1000;
constexpr unsigned TextDuplicateSearch = 62955;
constexpr unsigned TextStored = 5691;
constexpr unsigned TextOverwritten = 5692;
constexpr unsigned TextNew = 5693;

// Finds by bit offset on the message tables need indexes. Finds by name compare
// case-blind: the run serves those from memory (CaseBlindFinds), as no stored index may
// carry our collation.
void ensureIndexes(dao::Database* db)
{
    if (!db)
        return;
    // A table that does not exist yet is skipped, so Scan's call may achieve nothing for a new
    // project; RunWizard calls this again before storing.
    for (const char* table : {"VERRORMSG", "VSTATUSMSG"})
        if (db->tableExists(QString::fromLatin1(table)))
            db->createIndex(QString::fromLatin1(table), u"BitOffset", nullptr);
}

// An empty destination takes over the whole vector, which spares moving row by row when a kind has
// a single sheet. The source must not be read afterwards.
template <class Rows>
void appendRows(Rows& to, Rows& from)
{
    if (to.empty())
        to = std::move(from);
    else
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

namespace excelimport {

// wordA, wordB and wordC give three different text ids for a kind. For the two message kinds wordA
// and wordC agree, for the variable kinds they do not. None gives 0.
unsigned wordA(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Dmib: return 8744;
    case ImportKind::Amib: return 8745;
    case ImportKind::Smib: return 8746;
    case ImportKind::ErrorMsg: return 51641;
    case ImportKind::StatusMsg: return 51642;
    case ImportKind::None: break;
    }
    return 0;
}

unsigned wordB(ImportKind kind)
{
    switch (kind) {
    case ImportKind::ErrorMsg: return 7185;
    case ImportKind::StatusMsg: return 7186;
    case ImportKind::Dmib: return 7200;
    case ImportKind::Amib: return 7199;
    case ImportKind::Smib: return 7201;
    case ImportKind::None: break;
    }
    return 0;
}

unsigned wordC(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Dmib: return 51458;
    case ImportKind::Amib: return 51459;
    case ImportKind::Smib: return 51460;
    case ImportKind::ErrorMsg: return 51641;
    case ImportKind::StatusMsg: return 51642;
    case ImportKind::None: break;
    }
    return 0;
}

}  // namespace excelimport

// One record set per table, created by Scan and then shared by both passes of the import.
CExcelImport::Sets::Sets(dao::Database* db)
    : common(VCOMMON_Def, db), dmib(VDMIB_Def, db), amib(VAMIB_Def, db), smib(VSMIB_Def, db), pc(VPC_Def, db),
      group(VGROUP_Def, db), dmibText(VDMIB_TEXT_Def, db), errorMsg(VERRORMSG_Def, db),
      statusMsg(VSTATUSMSG_Def, db), errorText(VERRORMSG_TEXT_Def, db), statusText(VSTATUSMSG_TEXT_Def, db),
      mibList(VMIBLIST_Def, db), driver(VDRIVER_Def, db), station(VSTATION_Def, db)
{
    // Failures become result codes and lines, never a box per row.
    for (CDAOStructSet* set : {&common, &dmib, &amib, &smib, &pc, &group, &dmibText, &errorMsg, &statusMsg,
                               &errorText, &statusText, &mibList, &driver, &station})
        set->SetDisplayMode(0);
}

// convertRow fills just one of the four vectors for a given kind, so the sum is the size of that
// one. Row indexes and the checked flags refer to it.
int CExcelImport::KindState::rowCount() const
{
    return int(messages.size() + dmibs.size() + amibs.size() + smibs.size());
}

// The answers come in pairs: 9 is 1 plus 8 and 11 is 3 plus 8, the 8 being bit 3. The value -1 is
// the cancel that ask() looks for. The questions pointer may be null; ask() then answers 3 by
// itself.
CExcelImport::CExcelImport(ExcelImportDocument* doc, ExcelImportQuestions* questions, const QString& path,
                           bool chosenByUser)
    : m_doc(doc), m_questions(questions), m_path(path), m_chosenByUser(chosenByUser)
{
    // Bits 0 to 2 say what to do, bit 3 that it holds for the rows that follow.
    m_buttons = {{loadText(5674), 1}, {loadText(5676), 3}, {loadText(739), -1},
                 {loadText(5675), 9}, {loadText(5677), 11}, {QString(), 0}};
}

CExcelImport::~CExcelImport()
{
    // The workbook and the rows of a big import take a while to free.
    disposeAside(std::move(m_book));
    disposeAside(std::move(m_kinds));
}

QString CExcelImport::word(unsigned id) const
{
    return loadText(id);
}

void CExcelImport::line(unsigned textId, std::initializer_list<FormatArg> inserts, int kind)
{
    outtext(formatMessage(loadText(textId), inserts), kind, 2);
}

// The wording is worked out once per kind and status and kept in the current pass, so m_pass must
// exist. For a wording such as "A <name> B", before holds "A " and after holds " B", and later
// calls only join the three pieces.
void CExcelImport::storedLine(ImportKind k, bool overwritten, const QString& name)
{
    const unsigned status = overwritten ? TextOverwritten : TextNew;
    Pass::StoredLine& cached = m_pass->storedLines[size_t(k)][overwritten ? 1 : 0];
    if (!cached.made) {
        // Formatted once around two stand-ins of different lengths: when both sit in the
        // same text, nothing pads, cuts or repeats the name, and the line is put together
        // around it. Any other wording goes through the formatter each time.
        cached.made = true;
        const QString text = loadText(TextStored);
        const QString shortName(1, QChar(0xE000));
        const QString longName(24, QChar(0xE001));
        const QString a = formatMessage(text, {word(excelimport::wordC(k)), shortName, word(status)});
        const QString b = formatMessage(text, {word(excelimport::wordC(k)), longName, word(status)});
        const qsizetype at = a.indexOf(shortName);
        // The name must begin at the same place in both results, with the same text around it.
        // What follows starts at at + 1 for the short name and at at + 24 for the long one. A
        // fixed width or a length limit in the wording would make the two differ and so fail the
        // test.
        cached.plain = at >= 0 && a.count(QChar(0xE000)) == 1 && b.count(QChar(0xE001)) == longName.size() &&
                       b.indexOf(longName) == at && QStringView(a).left(at) == QStringView(b).left(at) &&
                       QStringView(a).mid(at + 1) == QStringView(b).mid(at + longName.size());
        if (cached.plain) {
            cached.before = a.left(at);
            cached.after = a.mid(at + 1);
        }
    }
    if (!cached.plain) {
        line(TextStored, {word(excelimport::wordC(k)), name, word(status)});
        return;
    }
    QString text;
    text.reserve(cached.before.size() + name.size() + cached.after.size());
    text.append(cached.before).append(name).append(cached.after);
    outtext(text, OutNormal, 2);
}

void CExcelImport::readDefaults()
{
    const QString ini = findCaseBlind(m_doc->GetProjectFolder(), QStringLiteral("Project.ini"));
    if (!ini.isEmpty()) {
        const PrivateProfile profile(ini);
        m_defaultDriverId = profile.getInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultDriverID"), 0);
        m_defaultStationId = profile.getInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultStationID"), 0);
    }
    // Record 0 serves as the template that AddressText copies for its address records.
    m_sets->pc.Read(0, &m_pcTemplate);
    // Driver and station count only as a pair: if either id is missing or either record cannot be
    // read, both are reset. Code below can therefore test the station id alone. The chain stops at
    // its first failure, so no read is made with an id of 0 or less.
    if (m_defaultDriverId <= 0 || m_sets->driver.Read(m_defaultDriverId, &m_driver) != 0 || m_defaultStationId <= 0 ||
        m_sets->station.Read_ID(m_defaultStationId, &m_station) != 0) {
        m_defaultDriverId = 0;
        m_defaultStationId = 0;
        m_driver = svDRIVER();
        m_station = svSTATION();
    }
    m_context = ImportAddressContext();
    // The context points at m_driver and holds no copy, so a later change to m_driver shows
    // through it.
    m_context.driver = &m_driver;
    if (m_defaultStationId) {
        m_context.stationNo = m_station.StationNo;
        m_context.stationName = m_station.Name;
        svPC trigger;
        // Without a readable trigger record the context keeps the length it was constructed with.
        if (m_station.TrigBitArrayPCID > 0 && m_sets->pc.Read(m_station.TrigBitArrayPCID, &trigger) == 0)
            m_context.triggerLength = trigger.Length;
    }
    svCommon info;
    int language = 1;
    if (m_sets->common.Read(-2, &info) == 0)
        language = info.LanguageID;
    // Language 1 gives slot 0 and column Text_00, language 12 gives slot 11 and Text_11. Numbers
    // outside 1 to 32 are clamped, and language 1 stands in when the common record cannot be read.
    m_textSlot = std::clamp(language - 1, 0, 31);
    m_textColumn = QStringLiteral("Text_%1").arg(m_textSlot, 2, 10, QLatin1Char('0'));
}

// The record sets must exist before readDefaults uses them. False means that the workbook could
// not be read; true is returned even if no sheet was taken, which is why RunWizard looks at the
// row counts itself.
bool CExcelImport::Scan()
{
    m_sets = std::make_unique<Sets>(m_doc->GetProjectDatabase());
    readDefaults();
    const OutputSettingsHold settings;
    clearouttextwin(2);
    const WorkbookError error = readWorkbook(m_path, &m_book);
    if (error) {
        outtext(workbookErrorMessage(error), OutError, 2);
        outtext(loadText(TextNothing), OutWarning, 2);
        return false;
    }
    const int mask = m_doc->ExchangeKindMask();
    // Settled before the sheets are read side by side, because readAhead consults these flags from
    // several threads and must find them unchanging.
    for (ImportKind k : c_ImportKinds)
        kind(k).enabled = m_doc->KindSupport(k) > 0 && (mask & exchangeKindBit(k));
    // Each sheet's rows are read, and converted when the sheet's columns and name alone
    // decide its kind, side by side; the sheets are then assigned in order as ever.
    const QStringList tables = m_book.tableNames();
    // What is prepared for one sheet. Either generic or converted is filled, not both. The row
    // count includes rows without a name, so the loop below can give their warnings at the right
    // place.
    struct Ahead {
        const WorkbookSheet* sheet = nullptr;
        std::vector<svImportRow> generic;  // only for a sheet whose contents decide its kind
        int columns = 0;
        ImportKind kind = ImportKind::None;  // what the rows were converted for
        KindState converted;
        size_t rows = 0;
        std::vector<std::pair<size_t, int>> unnamed;  // index and sheet row of rows without a name
    };
    std::vector<Ahead> ahead(size_t(tables.size()));
    for (qsizetype i = 0; i < tables.size(); ++i)
        ahead[size_t(i)].sheet = m_book.sheetOfTable(SheetTableName(SheetDisplayName(tables[i])));
    // Each call fills only its own element, which is what lets the sheets be read in parallel.
    // Warnings are noted in unnamed and written later, in sheet order.
    const auto readAhead = [&](Ahead& a) {
        // blockingMap hands over just the element, so its index comes from its address; the vector
        // must not be resized while this runs.
        const QString& table = tables[qsizetype(&a - ahead.data())];
        a.columns = sheetColumns(a.sheet);
        const int fixed = fixedSheetKind(a.columns, table);
        // A result of 0 or -1 means that no kind is fixed yet. Such sheets, and those of a
        // disabled kind, keep their plain rows for GetSheetKind.
        if (fixed <= 0 || !kind(ImportKind(fixed)).enabled) {
            genericRows(a.sheet, &a.generic, &a.columns);
            a.rows = a.generic.size();
            return;
        }
        // Converted as read: a big sheet's rows are never held twice.
        a.kind = ImportKind(fixed);
        reserveRows(a.converted, a.kind, a.sheet->rows().size());
        forEachGenericRow(a.sheet, a.columns, [&](const svImportRow& row) {
            if (hasName(row))
                convertRow(a.converted, a.kind, row);
            else
                a.unnamed.emplace_back(a.rows, row.sheetRow);
            ++a.rows;
        });
    };
    if (ahead.size() == 1)
        readAhead(ahead.front());
    else
        QtConcurrent::blockingMap(ahead, readAhead);

    // This loop must stay sequential and in table order: GetSheetKind looks at which kinds already
    // have rows, so the outcome for one sheet depends on those before it.
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString& table = tables[i];
        Ahead& a = ahead[size_t(i)];
        const QString display = SheetDisplayName(table);
        // The sheet as reading it with kind 0 gives it.
        dropGeneric();
        // GetSheetKind works on m_generic and m_genericColumns, so both are set first. For a sheet
        // converted ahead the rows are empty, but there the column count and name already settle
        // the kind.
        m_generic = std::move(a.generic);
        m_genericColumns = a.columns;
        // A sheet without rows is left out here and so does not appear in SheetNames.
        if (a.rows > 0)
            m_sheetTables.append(table);
        const int k = GetSheetKind(table);
        if (k == 0 || !kind(ImportKind(k)).enabled)
            continue;
        KindState& state = kind(ImportKind(k));
        // Once a kind has rows from one sheet, a sheet with another display name is passed over.
        // If the first candidate yields no rows, currentSheet stays empty and the next one gets
        // its chance.
        if (!state.currentSheet.isEmpty() && state.currentSheet != display)
            continue;
        std::unique_ptr<ProgressSink> progress;
        if (a.rows > ProgressFrom)
            progress = startProgress(TextAssigning, int(a.rows), loadText(TextAssigning) + display);
        if (a.kind == ImportKind(k)) {
            // The noted indexes rise with r, so one iterator is enough: with rows 2 and 5 unnamed,
            // the warnings come at r = 2 and r = 5.
            auto unnamed = a.unnamed.cbegin();
            for (size_t r = 0; r < a.rows; ++r) {
                if (progress)
                    progress->StepIt();
                if (unnamed != a.unnamed.cend() && unnamed->first == r)
                    line(TextNoName, {display, (unnamed++)->second}, OutWarning);
            }
            appendRows(state.messages, a.converted.messages);
            appendRows(state.dmibs, a.converted.dmibs);
            appendRows(state.amibs, a.converted.amibs);
            appendRows(state.smibs, a.converted.smibs);
        } else {
            reserveRows(state, ImportKind(k), m_generic.size());
            for (const svImportRow& row : m_generic) {
                if (progress)
                    progress->StepIt();
                takeRow(ImportKind(k), row, display);
            }
        }
        if (state.rowCount() > 0) {
            state.currentSheet = display;
            state.selectedSheet = display;
        }
        // The flags run parallel to the rows and must be resized whenever the rows change. After a
        // scan every row starts checked.
        state.checked.assign(size_t(state.rowCount()), 1);
    }
    // What was read ahead for sheets not taken.
    disposeAside(std::move(ahead));
    dropGeneric();
    ensureIndexes(m_doc->GetProjectDatabase());
    return true;
}

QStringList CExcelImport::SheetNames() const
{
    QStringList names;
    for (const QString& table : m_sheetTables)
        names.append(SheetDisplayName(table));
    return names;
}

void CExcelImport::dropGeneric()
{
    // A big sheet's rows take a while to free.
    if (!m_generic.empty())
        disposeAside(std::move(m_generic));
    m_generic = {};
}

int CExcelImport::readGeneric(const QString& tableName)
{
    dropGeneric();
    // Reset first because genericRows leaves the count untouched when the sheet does not exist.
    m_genericColumns = 0;
    return genericRows(m_book.sheetOfTable(tableName), &m_generic, &m_genericColumns);
}

int CExcelImport::sheetColumns(const WorkbookSheet* sheet)
{
    return sheet ? int(sheet->columnNames().size()) : 0;
}

template <class Take>
void CExcelImport::forEachGenericRow(const WorkbookSheet* sheet, int columns, Take take)
{
    if (!sheet)
        return;
    // Cells are taken by position; columns past Z are never needed.
    const int used = std::min(columns, 26);
    for (const WorkbookSheet::Row& r : sheet->rows()) {
        // Index 0 is the heading row. The test needs a row to hold at least one cell and the cells
        // to be in column order: if the first lies past the named columns, nothing in the row can
        // be used.
        if (r.index == 0 || r.cells.front().column >= columns)
            continue;
        svImportRow row;
        // The row number as counted from 1 in the sheet: index 1, the first row under the heading,
        // becomes 2.
        row.sheetRow = r.index + 1;
        for (const WorkbookSheet::Cell& c : r.cells) {
            // Leaving early is right only because the cells are in ascending column order. Columns
            // that have no cell keep an empty text in the row.
            if (c.column >= used)
                break;
            row.cells[size_t(c.column)] = c.text.left(255);
        }
        take(std::move(row));
    }
}

int CExcelImport::genericRows(const WorkbookSheet* sheet, std::vector<svImportRow>* rows, int* columns)
{
    if (!sheet)
        return 0;
    *columns = sheetColumns(sheet);
    rows->reserve(sheet->rows().size());
    forEachGenericRow(sheet, *columns, [rows](svImportRow&& row) { rows->push_back(std::move(row)); });
    return int(rows->size());
}

bool CExcelImport::hasName(const svImportRow& row)
{
    // A row without a name would become an object nobody can address.
    return !row.cells[0].trimmed().isEmpty();
}

// The count is added to what is already there, since Scan can append a second table with the same
// display name to a kind.
void CExcelImport::reserveRows(KindState& state, ImportKind k, size_t rows)
{
    // Room for every row at once: a vector grown step by step takes fresh memory at each
    // step, which a big sheet pays in page faults.
    switch (k) {
    case ImportKind::ErrorMsg:
    case ImportKind::StatusMsg: state.messages.reserve(state.messages.size() + rows); break;
    case ImportKind::Dmib: state.dmibs.reserve(state.dmibs.size() + rows); break;
    case ImportKind::Amib: state.amibs.reserve(state.amibs.size() + rows); break;
    case ImportKind::Smib: state.smibs.reserve(state.smibs.size() + rows); break;
    case ImportKind::None: break;
    }
}

// Error and status messages land in the same vector type but come from sheets with different
// column counts, 17 and 11, so each has its own converter.
void CExcelImport::convertRow(KindState& state, ImportKind k, const svImportRow& row)
{
    switch (k) {
    case ImportKind::ErrorMsg: state.messages.push_back(importErrorMsgRow(row)); break;
    case ImportKind::StatusMsg: state.messages.push_back(importStatusMsgRow(row)); break;
    case ImportKind::Dmib: state.dmibs.push_back(importDmibRow(row)); break;
    case ImportKind::Amib: state.amibs.push_back(importAmibRow(row)); break;
    case ImportKind::Smib: state.smibs.push_back(importSmibRow(row)); break;
    case ImportKind::None: break;
    }
}

// Writes its warning at once and adds to the shared state of the kind, so it belongs to sequential
// loops; readAhead uses hasName and convertRow directly for that reason.
void CExcelImport::takeRow(ImportKind k, const svImportRow& row, const QString& sheet)
{
    if (!hasName(row)) {
        line(TextNoName, {sheet, row.sheetRow}, OutWarning);
        return;
    }
    convertRow(kind(k), k, row);
}

// Kind 0 loads the named sheet into m_generic. Kinds 1 to 5 ignore the name and read the sheet
// stored in selectedSheet, replacing the kind's rows. The result counts the rows of the sheet, so
// it can exceed rowCount() when some have no name.
int CExcelImport::ReadSheet(int kindNumber, const QString& name)
{
    if (kindNumber == 0)
        return readGeneric(SheetTableName(name));
    if (kindNumber < 1 || kindNumber > 5)
        return 0;
    const ImportKind k = ImportKind(kindNumber);
    KindState& state = kind(k);
    state.messages.clear();
    state.dmibs.clear();
    state.amibs.clear();
    state.smibs.clear();
    state.currentSheet = state.selectedSheet;
    const int read = readGeneric(SheetTableName(state.currentSheet));
    std::unique_ptr<ProgressSink> progress;
    if (read > ProgressFrom)
        progress = startProgress(TextReading, read, loadText(TextReading) + state.currentSheet);
    reserveRows(state, k, m_generic.size());
    for (const svImportRow& row : m_generic) {
        if (progress)
            progress->StepIt();
        takeRow(k, row, state.currentSheet);
    }
    dropGeneric();
    // Unlike Scan, a reread leaves every row unchecked, so nothing from it is imported until rows
    // are checked again.
    state.checked.assign(size_t(state.rowCount()), 0);
    return read;
}

// Gives the kind when columns and name settle it, 0 when the column count fits no kind, and -1
// when the contents must decide. 17 and 13 columns settle it whatever the name is; 11 columns are
// shared by three kinds, so there the table name is compared.
int CExcelImport::fixedSheetKind(int columns, const QString& tableName)
{
    switch (columns) {
    case 17: return int(ImportKind::ErrorMsg);
    case 13: return int(ImportKind::Amib);
    case 11: break;
    default: return 0;
    }
    if (tableName.compare(QLatin1String("DMIB$"), Qt::CaseInsensitive) == 0)
        return int(ImportKind::Dmib);
    if (tableName.compare(QLatin1String("SMIB$"), Qt::CaseInsensitive) == 0)
        return int(ImportKind::Smib);
    if (tableName.compare(QLatin1String("STATUSMSG$"), Qt::CaseInsensitive) == 0)
        return int(ImportKind::StatusMsg);
    return -1;
}

int CExcelImport::GetSheetKind(const QString& tableName)
{
    const int fixed = fixedSheetKind(m_genericColumns, tableName);
    if (fixed >= 0)
        return fixed;
    // Looks only at the first character and lets empty cells pass: "12abc" counts as numeric, "-5"
    // does not, and a column that is empty throughout does.
    const auto numeric = [this](int column) {
        for (const svImportRow& row : m_generic) {
            const QString& c = row.cells[size_t(column)];
            if (!c.isEmpty() && !(c[0] >= u'0' && c[0] <= u'9'))
                return false;
        }
        return true;
    };
    // A kind found by contents is accepted only while it has no rows yet; otherwise the result is
    // 0 and the sheet is not taken.
    const auto ifEmpty = [this](ImportKind k) { return kind(k).rowCount() == 0 ? int(k) : 0; };
    // Columns count from 0, so this is the third. Text there means status messages. Otherwise the
    // fifth column decides: numbers throughout mean string variables, anything else digital ones.
    if (!numeric(2))
        return ifEmpty(ImportKind::StatusMsg);
    if (numeric(4))
        return ifEmpty(ImportKind::Smib);
    return ifEmpty(ImportKind::Dmib);
}

// Two rows of a kind are duplicates when their keys are equal and not empty. Messages are compared
// by bit offset, variables by the key made from their name. The row must be below rowCount().
QString CExcelImport::RowKey(ImportKind k, int row) const
{
    const KindState& state = kind(k);
    switch (k) {
    case ImportKind::ErrorMsg:
    case ImportKind::StatusMsg: {
        // A message without a bit has no key: it is never a duplicate.
        const qint32 offset = state.messages[size_t(row)].BitOffset;
        return offset == -1 ? QString() : QString::number(offset);
    }
    case ImportKind::Dmib: return excelimport::nameKey(state.dmibs[size_t(row)].Name);
    case ImportKind::Amib: return excelimport::nameKey(state.amibs[size_t(row)].Name);
    case ImportKind::Smib: return excelimport::nameKey(state.smibs[size_t(row)].Name);
    case ImportKind::None: break;
    }
    return {};
}

// Finds the first checked row from start on whose key already occurred in an earlier checked row.
// Rows before start are remembered too, so a search can go on from the last hit plus one: for the
// keys A, B, A, B, start 0 gives 2, start 3 gives 3 and start 4 gives -1.
int CExcelImport::FindDuplicates(ImportKind k, int start) const
{
    const KindState& state = kind(k);
    // Taking the smaller length keeps the loop within both vectors should the flags not match the
    // rows.
    const int n = std::min<int>(state.rowCount(), int(state.checked.size()));
    std::unique_ptr<ProgressSink> progress;
    if (n > DuplicateProgressFrom)
        progress = startProgress(TextDuplicateSearch, (n - start) / 10);
    QSet<QString> seen;
    seen.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Steps once per ten rows counted from start, to match the total of (n - start) / 10 given
        // above.
        if (progress && i >= start && (i - start) % 10 == 9)
            progress->StepIt();
        if (!state.checked[size_t(i)])
            continue;
        const QString key = RowKey(k, i);
        if (key.isEmpty())
            continue;
        if (seen.contains(key)) {
            if (i >= start)
                return i;
        } else {
            seen.insert(key);
        }
    }
    return -1;
}

void CExcelImport::CheckAllButDuplicates(ImportKind k)
{
    KindState& state = kind(k);
    // Choices made earlier are lost here: every row is checked again before the repeats are taken
    // out.
    state.checked.assign(size_t(state.rowCount()), 1);
    UncheckDuplicates(k);
}

// For checked rows with the keys A, A, B the flags become 1, 0, 1 and the result is 1. Rows that
// were already unchecked neither count nor claim a key.
int CExcelImport::UncheckDuplicates(ImportKind k)
{
    // One pass: the first occurrence stays checked, later ones are unchecked.
    KindState& state = kind(k);
    const int n = std::min<int>(state.rowCount(), int(state.checked.size()));
    QSet<QString> seen;
    seen.reserve(n);
    int unchecked = 0;
    for (int i = 0; i < n; ++i) {
        if (!state.checked[size_t(i)])
            continue;
        const QString key = RowKey(k, i);
        if (key.isEmpty())
            continue;
        // One look-up: a repeat leaves the set as it was.
        const qsizetype before = seen.size();
        seen.insert(key);
        if (seen.size() == before) {
            state.checked[size_t(i)] = 0;
            ++unchecked;
        }
    }
    return unchecked;
}

// The checking pass queues its answers and the storing pass takes them out by position, so both
// passes must put the same questions in the same order. If the queue runs empty, the question is
// put afresh.
int CExcelImport::ask(unsigned textId, std::initializer_list<FormatArg> inserts)
{
    int answer;
    if (!m_checking && !m_answers.isEmpty()) {
        answer = m_answers.takeFirst();
    } else {
        const QString text = formatMessage(loadText(textId), inserts);
        // Without anyone to ask, nothing is overwritten.
        answer = m_questions ? m_questions->Ask(loadText(TextCaption), text, m_buttons) : 3;
        if (m_checking)
            m_answers.append(answer);
    }
    if (answer == -1)
        m_cancelled = true;
    return answer;
}

// The checking pass gets 0 and draws no id from the document. In the storing pass the first id
// above 0 is remembered in the current loop, so m_loop must exist by then.
qint32 CExcelImport::newId()
{
    if (m_checking)
        return 0;
    const qint32 id = m_doc->GetNewMasterID();
    if (id > 0 && m_loop->firstNewId == 0)
        m_loop->firstNewId = id;
    return id;
}

// Gives for each checked row the index of the first checked row with the same key: the keys A, B,
// A give 0, 1, 0. If nothing repeats, the result is empty. Unchecked rows also hold 0, so the
// flags must be looked at before a group is used.
std::vector<int> CExcelImport::nameGroups(ImportKind k) const
{
    const KindState& state = kind(k);
    if (k == ImportKind::ErrorMsg || k == ImportKind::StatusMsg || !state.enabled || !state.import)
        return {};
    const int n = std::min<int>(state.rowCount(), int(state.checked.size()));
    std::vector<int> groups(size_t(state.rowCount()), 0);
    QHash<QString, int> first;
    first.reserve(n);
    bool repeats = false;
    for (int i = 0; i < n; ++i) {
        if (!state.checked[size_t(i)])
            continue;
        // One look-up: a new key is told by the map growing.
        const qsizetype before = first.size();
        int& head = first[RowKey(k, i)];
        if (first.size() != before)
            head = i;
        groups[size_t(i)] = head;
        repeats = repeats || head != i;
    }
    if (!repeats)
        groups.clear();
    return groups;
}

void CExcelImport::replaceLoop()
{
    // The last loop's run state of a big import takes a while to free.
    if (m_loop)
        disposeAside(std::move(m_loop));
    m_loop = std::make_unique<Loop>();
}

// Runs the writers in the same order for checking and storing, because ask() replays its answers
// by position. After a cancel the remaining kinds are skipped and the result is false.
bool CExcelImport::runPass(bool checking)
{
    m_checking = checking;
    m_pass = std::make_unique<Pass>();
    ImportDmibRows();
    if (!m_cancelled)
        ImportSmibRows();
    if (!m_cancelled)
        ImportAmibRows();
    if (!m_cancelled)
        ImportErrorMsgRows();
    if (!m_cancelled)
        ImportStatusMsgRows();
    if (m_loop)
        disposeAside(std::move(m_loop));
    // The uses counted in memory are written also after a cancel: their rows stay.
    if (!m_checking) {
        m_pass->groups.settleAll(m_sets->group);
        m_pass->digitalTexts.settleAll(m_sets->dmibText);
    }
    // Must come after the settling above, since the counted uses live in the pass.
    m_pass.reset();
    return !m_cancelled;
}

// Returns 1 after a completed import, 0 when there is nothing to import or the wizard declines,
// and -1 after a cancel or a failure. The checking pass comes first so that its questions are
// answered before the transaction begins.
int CExcelImport::RunWizard(const std::function<bool(CExcelImport&)>& wizard)
{
    bool any = false;
    for (ImportKind k : c_ImportKinds)
        any = any || (kind(k).enabled && kind(k).rowCount() > 0);
    if (!any) {
        outtext(loadText(TextNothing), OutWarning, 2);
        return 0;
    }
    // Each kind touches only its own rows: the kinds are checked and grouped side by side.
    std::array<ImportKind, c_ImportKinds.size()> kinds = c_ImportKinds;
    if (wizard) {
        if (!wizard(*this))
            return 0;
        // The rows the user checked may repeat a name: both passes need to know which.
        QtConcurrent::blockingMap(kinds, [this](ImportKind k) { m_nameGroups[size_t(int(k) - 1)] = nameGroups(k); });
    } else {
        // Without repeats left, every checked row is a group of its own.
        QtConcurrent::blockingMap(kinds, [this](ImportKind k) {
            CheckAllButDuplicates(k);
            // Kind numbers start at 1, so kind 1 uses slot 0. An empty entry means the same as an
            // empty result of nameGroups.
            m_nameGroups[size_t(int(k) - 1)].clear();
        });
    }
    // Answers left over from an earlier run would otherwise be replayed ahead of the new ones.
    m_answers.clear();
    m_cancelled = false;
    const CommandOutput output;
    // Both passes look up every row's names: each table's names are read once, with room
    // for the rows to come.
    CaseBlindFinds finds(m_doc->GetProjectDatabase());
    qsizetype checked = 0;
    for (const KindState& state : m_kinds)
        checked += std::count(state.checked.begin(), state.checked.end(), 1);
    finds.expectRows(checked);
    // A cancel at this point returns before the transaction is opened.
    if (!runPass(true)) {
        outtext(loadText(TextCancelled), OutWarning, 2);
        return -1;
    }
    dao::Database* db = m_doc->GetProjectDatabase();
    if (!db)
        return -1;
    // The checking pass opened the tables the rows go to, making those a new project
    // lacked: only now can they have their indexes.
    ensureIndexes(db);
    {
        // What was stored before a cancel stays: the transaction is committed either way.
        dao::Transaction tx(*db);
        // BeginNewIds and EndNewIds enclose the storing pass. Its result is not used here;
        // m_cancelled is tested after the commit instead, so a cancel does not roll back what was
        // stored.
        m_doc->BeginNewIds();
        runPass(false);
        const bool idsStored = m_doc->EndNewIds();
        // If the new ids could not be stored, or the commit of an active transaction fails,
        // everything from this pass is rolled back.
        if (!idsStored || (tx.isActive() && !tx.commit())) {
            tx.rollback();
            // The rollback can undo changes in many tables at once, so the database is told that
            // everything has changed.
            db->noteAllChanged();
            outtext(loadText(TextNothing), OutError, 2);
            return -1;
        }
    }
    if (m_cancelled) {
        outtext(loadText(TextCancelled), OutWarning, 2);
        return -1;
    }
    m_doc->RefreshListView();
    return 1;
}

QString CExcelImport::AddressText(ImportKind k, const ImportAddress& address, int dataType, int length)
{
    // Works on a scratch copy, so the template stays as it was read.
    svPC pc = m_pcTemplate;
    // The type is 1 for digital, 2 for analog and 4 for any other kind, so only variable kinds
    // make sense here.
    pc.PcType = k == ImportKind::Dmib ? 1 : k == ImportKind::Amib ? 2 : 4;
    // Narrowed to 16 bits, so the length must not exceed 32767.
    pc.Length = qint16(length);
    pc.Adr_Type = address.type;
    pc.Adr_Base = address.base;
    pc.Adr_Offs = address.offs;
    pc.Adr_Frmt = address.frmt;
    pc.Adr_Bit = address.bit;
    // Has to run before the return, which reads the address text back from the record's PcInfo.
    StorePcRecord(pc, false, dataType);
    return pc.PcInfo;
}
