/*
 * Reads variables and messages from the project database into export items, turns items into rows
 * of cell texts and writes the chosen rows to a workbook. ExcelExportSource::collect fills the
 * items, the caller may then change flags and choices, and writeExcelExport has fillBook fetch one
 * row at a time from the source while the book is open. The source keeps its look-up record sets
 * for its whole life, so the database must outlive it. The ExportWizard functions work out from a
 * Layout which pages appear and in which order.
 */
#include "CExcelExport.h"

#include "ExcelDatabase.h"
#include "ExchangeSheets.h"
#include "SchemaProject.h"
#include "SchemaStations.h"
#include "WriteEmbeddedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace {

constexpr int c_Languages = 32;

ExchangeSheet sheetOf(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Dmib: return ExchangeSheet::DMIB;
    case ExportKind::Amib: return ExchangeSheet::AMIB;
    case ExportKind::Smib: return ExchangeSheet::SMIB;
    case ExportKind::ErrorMsg: return ExchangeSheet::ERRORMSG;
    case ExportKind::StatusMsg: return ExchangeSheet::STATUSMSG;
    }
    return ExchangeSheet::DMIB;
}

// Every row of the table with an id above 0, in table order.
template <class Row>
std::vector<Row> readObjects(const TableDefinition& def, dao::Database* db)
{
    std::vector<Row> rows;
    CDaoUserRecordset set(def, db);
    set.SetDisplayMode(0);
    // The filter narrows the read to real objects; the test in the loop below applies the same
    // rule again to what comes back.
    set.SetFilter(dao::Filter::where(u"CommonID", dao::Compare::Greater, 0));
    // One buffer serves the whole loop, so rows are copied out of it and not moved.
    Row row;
    // The read with -2 opens the loop and the reads with -3 carry it on. A nonzero result ends it,
    // so a failing read shortens the list without being reported.
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
        if (row.CommonID > 0)
            rows.push_back(row);
    return rows;
}

// Shared by the three variable kinds; the row type must be the one that belongs to the table
// definition passed in.
template <class Item, class Row>
std::vector<Item> variableItems(const TableDefinition& def, dao::Database* db)
{
    std::vector<Row> rows = readObjects<Row>(def, db);
    // The database sorted names without regard to case.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // The sort is stable, so names that differ only in case, such as Pump and PUMP, keep their
        // table order.
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    std::vector<Item> items;
    items.reserve(rows.size());
    for (Row& r : rows)
        items.push_back({std::move(r), 1});
    return items;
}

// Error and status messages use the same record type, so the definition passed in is what decides
// which table is read.
std::vector<svMsgExport> messageItems(const TableDefinition& def, dao::Database* db)
{
    std::vector<svERRORMSG> rows = readObjects<svERRORMSG>(def, db);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const svERRORMSG& a, const svERRORMSG& b) { return a.BitOffset < b.BitOffset; });
    std::vector<svMsgExport> items;
    items.reserve(rows.size());
    for (svERRORMSG& r : rows)
        items.push_back({std::move(r), 1});
    return items;
}

// A finished book gets the permissions of a newly made file: the temporary files it
// passed through were readable by the owner only.
void setNewFilePermissions(const QString& path)
{
    // umask hands back the old mask only while setting a new one, hence the pair of calls. With a
    // mask of 022, 0666 & ~022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
}

}  // namespace

int ExcelExportItems::count(ExportKind kind) const
{
    switch (kind) {
    case ExportKind::Dmib: return int(dmib.size());
    case ExportKind::Amib: return int(amib.size());
    case ExportKind::Smib: return int(smib.size());
    case ExportKind::ErrorMsg: return int(error.size());
    case ExportKind::StatusMsg: return int(status.size());
    }
    return 0;
}

int ExcelExportItems::total() const
{
    int sum = 0;
    for (ExportKind k : c_ExportKinds)
        sum += count(k);
    return sum;
}

// The index must be below count(kind), since the vectors are accessed without a range check. The
// same holds for setSelected and for ExcelExportSource::row.
bool ExcelExportItems::selected(ExportKind kind, int index) const
{
    const size_t i = size_t(index);
    switch (kind) {
    case ExportKind::Dmib: return dmib[i].selected;
    case ExportKind::Amib: return amib[i].selected;
    case ExportKind::Smib: return smib[i].selected;
    case ExportKind::ErrorMsg: return error[i].selected;
    case ExportKind::StatusMsg: return status[i].selected;
    }
    return false;
}

void ExcelExportItems::setSelected(ExportKind kind, int index, bool on)
{
    const size_t i = size_t(index);
    const char flag = on ? 1 : 0;
    switch (kind) {
    case ExportKind::Dmib: dmib[i].selected = flag; break;
    case ExportKind::Amib: amib[i].selected = flag; break;
    case ExportKind::Smib: smib[i].selected = flag; break;
    case ExportKind::ErrorMsg: error[i].selected = flag; break;
    case ExportKind::StatusMsg: status[i].selected = flag; break;
    }
}

// The language becomes a slot counted from 0: language 1 reads slot 0 and language 32 slot 31.
// Numbers outside that range are clamped, so 0 is treated as 1 and 40 as 32.
ExcelExportSource::ExcelExportSource(dao::Database* db, int language)
    : m_db(db),
      m_slot(std::clamp(language, 1, c_Languages) - 1),
      m_dmibTexts(VDMIB_TEXT_Def, db),
      m_errorTexts(VERRORMSG_TEXT_Def, db),
      m_statusTexts(VSTATUSMSG_TEXT_Def, db),
      m_pcs(VPC_Def, db),
      m_amibs(VAMIB_Def, db)
{
    for (CDaoUserRecordset* set : {&m_dmibTexts, &m_errorTexts, &m_statusTexts, &m_pcs, &m_amibs})
        set->SetDisplayMode(0);
}

// Kinds outside the mask keep empty vectors, so count() gives 0 for them and fillBook passes over
// their sheets.
ExcelExportItems ExcelExportSource::collect(int kindMask)
{
    ExcelExportItems items;
    if (kindMask & exportKindBit(ExportKind::Dmib))
        items.dmib = variableItems<svDmibExport, svDMIB>(VDMIB_Def, m_db);
    if (kindMask & exportKindBit(ExportKind::Amib))
        items.amib = variableItems<svAmibExport, svAMIB>(VAMIB_Def, m_db);
    if (kindMask & exportKindBit(ExportKind::Smib))
        items.smib = variableItems<svSmibExport, svSMIB>(VSMIB_Def, m_db);
    if (kindMask & exportKindBit(ExportKind::ErrorMsg))
        items.error = messageItems(VERRORMSG_Def, m_db);
    if (kindMask & exportKindBit(ExportKind::StatusMsg))
        items.status = messageItems(VSTATUSMSG_Def, m_db);
    return items;
}

QString ExcelExportSource::text(CDaoUserRecordset& set, qint32 id)
{
    // Id 0 would read the table's default row.
    if (id <= 0)
        return {};
    // One row type reads the digital, error and status text tables alike; the slot then picks the
    // text of the chosen language.
    svHEADLINE_TEXT row;
    if (set.Read(id, &row) != 0)
        return {};
    return row.text(m_slot);
}

// Having no address and having one that cannot be read both give nullopt, which keeps them apart
// from a real address whose fields are all 0.
std::optional<ExchangeAddress> ExcelExportSource::address(qint32 pvid)
{
    if (pvid <= 0)
        return std::nullopt;
    svPC pc;
    if (m_pcs.Read(pvid, &pc) != 0)
        return std::nullopt;
    return ExchangeAddress{pc.Adr_Base, pc.Adr_Offs, pc.Adr_Bit, pc.Adr_Type, pc.Adr_Frmt};
}

QString ExcelExportSource::analogName(qint32 id)
{
    svAMIB amib;
    if (id <= 0 || m_amibs.Read(id, &amib) != 0)
        return {};
    return amib.Name;
}

DmibExchangeValues ExcelExportSource::values(const svDMIB& rec)
{
    DmibExchangeValues v;
    v.name = rec.Name;
    v.group1 = rec.Group1;
    v.mode = rec.Mode;
    v.text0 = text(m_dmibTexts, rec.Text_0ID);
    v.text1 = text(m_dmibTexts, rec.Text_1ID);
    v.address = address(rec.PVID);
    v.comment = rec.Comment;
    return v;
}

AmibExchangeValues ExcelExportSource::values(const svAMIB& rec)
{
    AmibExchangeValues v;
    v.name = rec.Name;
    v.group1 = rec.Group1;
    v.mode = rec.Mode;
    v.type = rec.Type;
    const auto name = [this](std::int32_t id) { return analogName(id); };
    // exchangeLimitText gets the look-up as a callback, so it can ask for an analog variable's
    // name by id. Each name it asks for costs a read through m_amibs.
    v.oplaus = exchangeLimitText(rec.Oplaus, name);
    v.uplaus = exchangeLimitText(rec.Uplaus, name);
    v.decimalSet = qint8(rec.DecimalSet);  // the byte read as signed
    v.address = address(rec.PVID);
    v.comment = rec.Comment;
    return v;
}

SmibExchangeValues ExcelExportSource::values(const svSMIB& rec)
{
    SmibExchangeValues v;
    v.name = rec.Name;
    v.group1 = rec.Group1;
    v.mode = rec.Mode;
    v.defStr = rec.DefStr;
    v.length = rec.Length;
    v.address = address(rec.PVID);
    v.comment = rec.Comment;
    return v;
}

MessageExchangeValues ExcelExportSource::values(const svERRORMSG& rec, ExportKind kind)
{
    MessageExchangeValues v;
    v.name = rec.Name;
    v.group1 = rec.Group1;
    // The kind must match the table the record came from: both message kinds share a record type,
    // and a wrong kind would look the id up in the other kind's texts.
    v.text = text(kind == ExportKind::ErrorMsg ? m_errorTexts : m_statusTexts, rec.TextID);
    v.bitOffset = rec.BitOffset;
    v.errorNumber = rec.ErrorNumber;
    v.prio = rec.Prio;
    // The conversion is modulo 65536, so a group of -1 would go out as 65535.
    v.errorGroup = quint16(rec.ErrorGroup);
    v.comment = rec.Comment;
    return v;
}

QStringList ExcelExportSource::row(const ExcelExportItems& items, ExportKind kind, int index)
{
    const size_t i = size_t(index);
    switch (kind) {
    case ExportKind::Dmib: return exchangeRowDMIB(values(items.dmib[i].rec));
    case ExportKind::Amib: return exchangeRowAMIB(values(items.amib[i].rec));
    case ExportKind::Smib: return exchangeRowSMIB(values(items.smib[i].rec));
    case ExportKind::ErrorMsg: return exchangeRowERRORMSG(values(items.error[i].rec, kind));
    case ExportKind::StatusMsg: return exchangeRowSTATUSMSG(values(items.status[i].rec, kind));
    }
    return {};
}

bool exportItemGoesOut(const ExcelExportChoices& choices, ExportKind kind, bool selected)
{
    if (!choices.hasOptions)
        return selected;
    // An item whose flag is off goes out under choice 0 but not under 2; a value other than 0 and
    // 2 holds back the whole kind.
    const int choice = choices.choice[size_t(kind)];
    return choice == 0 || (choice == 2 && selected);
}

namespace {

// Stops at the first error and leaves the book open, so the caller has to discard it on failure
// and close it on success.
WorkbookError fillBook(ExcelDatabase& db, ExcelExportSource& source, const ExcelExportItems& items,
                       const ExcelExportChoices& choices)
{
    for (ExportKind kind : c_ExportKinds) {
        const int count = items.count(kind);
        if (count == 0)
            continue;
        const WorkbookTableDef& def = exchangeSheetDef(sheetOf(kind));
        // The table is opened as soon as the kind has items, even when the choices then hold all
        // of them back.
        if (WorkbookError error = db.openTable(def))
            return error;
        for (int i = 0; i < count; ++i)
            if (exportItemGoesOut(choices, kind, items.selected(kind, i)))
                if (WorkbookError error = db.addRow(def, source.row(items, kind, i)))
                    return error;
    }
    return {};
}

}  // namespace

WorkbookError writeExcelExport(const QString& path, bool append, ExcelExportSource& source,
                               const ExcelExportItems& items, const ExcelExportChoices& choices,
                               QString* writtenPath)
{
    // Cleared before anything can fail, so after an error the caller finds an empty path and not
    // one from an earlier call.
    if (writtenPath)
        writtenPath->clear();
    if (path.isEmpty())
        return WorkbookError::make(WorkbookErrorKind::WriteFailed, path, QStringLiteral("no file name"));
    ExcelDatabase db;
    if (append && QFileInfo::exists(path)) {
        // The layer writes the whole book beside the file and renames it when complete.
        if (WorkbookError error = db.open(path))
            return error;
        // Fetched while the book is still open. For an .xls this is the .xlsx beside it, so the
        // permissions and writtenPath concern the file really written.
        const QString target = db.writePath();
        if (WorkbookError error = fillBook(db, source, items, choices)) {
            db.discard();
            return error;
        }
        if (WorkbookError error = db.close())
            return error;
        setNewFilePermissions(target);
        if (writtenPath)
            *writtenPath = target;
        return {};
    }

    // A new book: the template goes to a temporary file beside the target, which
    // replaces the target only once it is complete. A new book is always an .xlsx.
    const QString target =
        path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive) ? ExcelDatabase::xlsxPathBeside(path) : path;
    const QFileInfo info(target);
    QString temp;
    {
        // Placed in the target's own folder so that the rename below stays within one file system
        // and can replace the target in one step.
        QTemporaryFile file(info.dir().filePath(QStringLiteral(".export_XXXXXX.xlsx")));
        // The file has to outlast this block, which needs only its name. From here on the function
        // itself must either rename it or remove it.
        file.setAutoRemove(false);
        if (!file.open())
            return WorkbookError::make(WorkbookErrorKind::WriteFailed, path, file.errorString());
        temp = file.fileName();
    }
    // A copy of the name is passed because the call may clear it, which is taken as failure below;
    // temp is still needed then to remove the file.
    QString written = temp;
    WriteEmbeddedFile(written);
    WorkbookError error;
    if (written.isEmpty())
        error = WorkbookError::make(WorkbookErrorKind::WriteFailed, path, QStringLiteral("template"));
    else if (!(error = db.open(written)))
        if (!(error = fillBook(db, source, items, choices)))
            error = db.close();
    // Called on success and failure alike, so a book left open by a failed fill is let go before
    // its file is renamed or removed.
    db.discard();
    if (!error) {
        std::error_code ec;
        // The overload with an error code does not throw for a failed rename, so that case reaches
        // the same clean-up as the others.
        std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (ec)
            error = WorkbookError::make(WorkbookErrorKind::WriteFailed, target, QString::fromStdString(ec.message()));
    }
    if (error) {
        QFile::remove(temp);
        return error;
    }
    setNewFilePermissions(target);
    if (writtenPath)
        *writtenPath = target;
    return {};
}

QString defaultExportPath(const QString& folder)
{
    const QDir dir(folder);
    // The loop ends only at a free number. With Export_0.xlsx and Export_1.xls in the folder the
    // result is Export_2.xlsx.
    for (int n = 0;; ++n) {
        const QString base = QStringLiteral("Export_%1").arg(n);
        if (!QFileInfo::exists(dir.filePath(base + QStringLiteral(".xlsx"))) &&
            !QFileInfo::exists(dir.filePath(base + QStringLiteral(".xls"))))
            return dir.filePath(base + QStringLiteral(".xlsx"));
    }
}

namespace ExportWizard {

int position(ExportKind kind)
{
    switch (kind) {
    case ExportKind::ErrorMsg: return 2;
    case ExportKind::StatusMsg: return 3;
    case ExportKind::Dmib: return 4;
    case ExportKind::Amib: return 5;
    case ExportKind::Smib: return 6;
    }
    return 0;
}

// The inverse of position() for 2 to 6. Other positions come out as Smib, so the options page has
// to be tested first, as shown() does.
ExportKind kindAt(int pos)
{
    switch (pos) {
    case 2: return ExportKind::ErrorMsg;
    case 3: return ExportKind::StatusMsg;
    case 4: return ExportKind::Dmib;
    case 5: return ExportKind::Amib;
    default: return ExportKind::Smib;
    }
}

// Kinds of the mask count even without objects: a mask of two kinds gives an options page although
// only one of them may have a page of its own.
Layout layoutFor(int kindMask, const ExcelExportItems& items)
{
    Layout layout;
    int kinds = 0;
    for (ExportKind k : c_ExportKinds)
        if (kindMask & exportKindBit(k)) {
            ++kinds;
            layout.hasPage[size_t(k)] = items.count(k) > 0;
        }
    layout.hasOptions = kinds > 1;
    return layout;
}

namespace {

bool shown(const Layout& layout, int pos)
{
    if (pos == OptionsPage)
        return layout.hasOptions;
    const ExportKind k = kindAt(pos);
    // With an options page, a kind's page depends on its choice being 2, so a changed choice takes
    // effect at the next call of nextPage.
    return layout.hasPage[size_t(k)] && (!layout.hasOptions || layout.choice[size_t(k)] == 2);
}

}  // namespace

int firstPage(const Layout& layout)
{
    for (int pos = OptionsPage; pos <= 6; ++pos)
        if (shown(layout, pos))
            return pos;
    return -1;
}

// With options, errors at choice 0, no status messages and digital variables at choice 2, the page
// after 1 is 4: positions 2 and 3 are passed over.
int nextPage(const Layout& layout, int pos)
{
    for (int next = pos + 1; next <= 6; ++next)
        if (shown(layout, next))
            return next;
    return -1;
}

}  // namespace ExportWizard
