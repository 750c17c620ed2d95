/*
 * Loads a print record with its head, table and foot pages, checks the edited values and writes
 * them back. PrintSheetModel drives the work: its Init reads the base model and, for type 10,
 * gives the trigger model a pointer to the same record buffer, so both edit one record. StoreAll
 * opens a store scope, lets each model check its values and put them into the buffers, obtains new
 * ids or copies the record, and then has the base model write pages, use counts and record. A
 * failure inside the scope rolls the database back and restores the buffers. Init must come before
 * Read, and TakeData before Store.
 */
#include "PrintRecordModel.h"

#include "CDaoUserRecordset.h"
#include "CObjectCopier.h"
#include "CVisuDoc.h"
#include "ClipboardDocument.h"
#include "DocumentClipboard.h"
#include "LanguagePack.h"
#include "RecountUses.h"
#include "SheetProtocol.h"
#include "SheetStoreScope.h"
#include "UserMessages.h"
#include "UserPrompts.h"

namespace {

constexpr quint8 PrintPageState = 16;

void plainMessage(unsigned text, const FormatArg& a = {}, const FormatArg& b = {})
{
    DisplayUserMessage(text, CaptionWarning, MessageBox::IconWarning, a, b);
}

// Both bounds are allowed values. The callers chain these checks with ||, so the first value out
// of range shows its message, names its control and stops the rest.
bool inRange(int value, int low, int high, int control, int* focus)
{
    if (value >= low && value <= high)
        return true;
    plainMessage(PrintBaseModel::TextRange, low, high);
    *focus = control;
    return false;
}

}  // namespace

// ---- first page

int PrintBaseModel::Init(CVisuDoc* doc, ClipboardDocument* clipboard)
{
    m_doc = doc;
    m_clipboard = clipboard;
    if (!doc)
        return -1;
    m_type = doc->currentObjectType();
    if (m_type != 10 && m_type != 11)
        return -1;
    m_command = doc->currentCommand();
    m_uses.Begin(doc);
    m_columnValues.clear();
    // Only the leading digits of an entry count: "80 x|132 y" would give 80 and 132, and an entry
    // that starts with anything else adds no width.
    for (const QString& entry : loadText(TextColumns).split(u'|', Qt::SkipEmptyParts)) {
        qsizetype end = 0;
        while (end < entry.size() && entry[end].isDigit())
            ++end;
        if (end > 0)
            m_columnValues.append(entry.left(end).toInt());
    }
    // The list must not stay empty: ColumnEntry falls back to entry 0 and TakeData takes its width
    // from there.
    if (m_columnValues.isEmpty())
        m_columnValues = {80, 132};
    return 0;
}

// Ids in own are left out of the names read, so a record does not find its own name taken. Without
// a clipboard document the set is empty.
PrintNames PrintBaseModel::namesWithout(std::initializer_list<qint32> own) const
{
    return m_clipboard ? ReadPrintNames(*m_clipboard, m_type == 11 ? 1 : 0, own) : PrintNames();
}

// Fills into[] in the order head, table, foot, which all the three-element arrays here share. A
// page id of 0 or less reads row 0, and one failed read fails the whole call.
bool PrintBaseModel::readPages(const svPRINTRECORD& from, svFTAST* into) const
{
    CDaoUserRecordset* set = m_doc->recordset(TabFtast);
    if (!set)
        return false;
    const qint32 ids[] = {from.HeadPageID, from.TabPageID, from.FeetPageID};
    for (int i = 0; i < 3; ++i) {
        if (set->Read(ids[i] > 0 ? ids[i] : 0, &into[i]) != 0)
            return false;
    }
    return true;
}

// Takes the first sufficient entry, not the nearest. With widths 80 and 132, 80 gives entry 0, 100
// gives entry 1, and 200 falls back to entry 0.
int PrintBaseModel::ColumnEntry(int columns) const
{
    for (int i = 0; i < m_columnValues.size(); ++i) {
        if (m_columnValues[i] >= columns)
            return i;
    }
    return 0;
}

QList<QPair<qint32, QString>> PrintBaseModel::BaseRecords() const
{
    QList<QPair<qint32, QString>> list{{0, QString()}};
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabPrintRecord) : nullptr;
    svPRINTRECORD row;
    // Read(-2) starts the walk through the table and Read(-3) continues it until a call returns
    // nonzero. A missing recordset starts with rc 1, which leaves just the empty entry.
    for (int rc = set ? set->Read(-2, &row) : 1; rc == 0; rc = set->Read(-3, &row)) {
        // Bit 1 of State is what Store sets for type 11 and clears for type 10, so it picks out
        // the records that can serve as a base.
        if (row.CommonID > 0 && (row.State & 1))
            list.append({row.CommonID, row.Name});
    }
    return list;
}

// Fills the buffers first, then notes which objects the record already uses, and sets the dialog's
// values last, because ApplyBase needs the record and its pages loaded.
int PrintBaseModel::Read(qint32 id)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabPrintRecord) : nullptr;
    if (!set || set->Read(id > 0 ? id : 0, &record) != 0)
        return -1;
    m_id = id > 0 ? id : 0;
    // Row 0 supplies the starting values of a new record. Its id, uses and page ids are cleared so
    // that the new record does not refer to row 0's pages.
    if (m_id == 0) {
        record.CommonID = 0;
        record.UseCount = 0;
        record.HeadPageID = record.TabPageID = record.FeetPageID = 0;
        record.Name = loadText(m_type == 10 ? TextDefault10 : TextDefault11);
    }
    if (!readPages(record, pages))
        return -1;
    if (m_id == 0) {
        for (svFTAST& p : pages) {
            p.CommonID = 0;
            p.UseCount = 0;
        }
        FormatPrintField(namesWithout({}), record.Name, &pages[0].Name, &pages[1].Name, &pages[2].Name);
    }
    // The m_counted fields hold the references whose uses are already counted for this record.
    // Store compares them with the new choice and moves a use only where they differ.
    m_countedNumber = record.PagenumMibID;
    m_uses.TrackObject('A', m_countedNumber);
    const qint32 own[] = {record.HeadPageID, record.TabPageID, record.FeetPageID};
    for (int i = 0; i < 3; ++i) {
        m_countedPages[i] = own[i];
        m_uses.TrackObject('P', own[i]);
    }
    m_countedBase = 0;
    for (qint32& p : m_countedBasePages)
        p = 0;
    // The base's three pages are counted as well as the base itself, so a change of base also
    // moves the uses of those pages. If the base cannot be read, these counts stay 0.
    svPRINTRECORD base;
    if (record.BPageID > 0 && set->Read(record.BPageID, &base) == 0) {
        m_countedBase = record.BPageID;
        m_uses.TrackObject('Z', m_countedBase);
        const qint32 basePages[] = {base.HeadPageID, base.TabPageID, base.FeetPageID};
        for (int i = 0; i < 3; ++i) {
            m_countedBasePages[i] = basePages[i];
            m_uses.TrackObject('P', basePages[i]);
        }
    }
    // No id is exempt here, so the source's own name counts as taken. The id becomes 0, but the
    // record keeps the source's page ids, which the copier needs in StoreAll.
    if (m_command == SheetCommand::CopyAs) {
        FormatPrintField(namesWithout({}), record.Name, &pages[0].Name, &pages[1].Name, &pages[2].Name);
        m_id = 0;
        // The copy starts without uses: the copier counts its own.
        m_countedNumber = 0;
        m_countedBase = 0;
        for (int i = 0; i < 3; ++i)
            m_countedPages[i] = m_countedBasePages[i] = 0;
    }
    // A type-11 record serves as a base for others and has none itself, so bases do not nest.
    if (m_type == 11)
        record.BPageID = 0;
    name = record.Name;
    group = record.Group1;
    comment = record.Comment;
    baseId = record.BPageID;
    pageNumberId = record.PagenumMibID;
    ApplyBase(baseId);
    modified = m_id == 0;
    return 0;
}

// Changes only the dialog's values; the record and page buffers keep their own format until it is
// stored. If the record has 66 lines and the base 72, choosing the base shows 72, and choosing 0
// again shows 66. A base that cannot be read is treated like no base for the format.
void PrintBaseModel::ApplyBase(qint32 chosen)
{
    baseId = m_type == 11 ? 0 : chosen;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabPrintRecord) : nullptr;
    svPRINTRECORD base;
    svFTAST basePages[3];
    if (baseId > 0 && set && set->Read(baseId, &base) == 0 && readPages(base, basePages)) {
        columnEntry = ColumnEntry(base.Columns);
        border = base.Border;
        lines = base.Lines;
        headLines = basePages[0].Lines;
        footLines = basePages[2].Lines;
        m_formatEnabled = false;
        return;
    }
    columnEntry = ColumnEntry(record.Columns);
    border = record.Border;
    lines = record.Lines;
    headLines = pages[0].Lines;
    footLines = pages[2].Lines;
    m_formatEnabled = true;
}

// All checks come before the first write to the buffers, so a refusal leaves record and pages as
// they were.
bool PrintBaseModel::TakeData(int* control)
{
    int local = 0;
    int& focus = control ? *control : local;
    focus = 0;
    // Blanks at the ends are dropped before the cut to 31 characters, so they do not use up the
    // length.
    const QString trimmed = name.trimmed().left(31);
    if (trimmed.isEmpty()) {
        plainMessage(TextNameEmpty);
        focus = IdName;
        return false;
    }
    // A record being renamed does not clash with itself or its own pages.
    const PrintNames names = namesWithout({m_id});
    if (names.recordTaken(trimmed)) {
        plainMessage(TextNameTaken, trimmed);
        focus = IdName;
        return false;
    }
    // Only the three page names are taken from this call; the record itself gets the trimmed name.
    QString pageNamesFrom = trimmed;
    QString pageNames[3];
    if (!FormatPrintField(names, pageNamesFrom, &pageNames[0], &pageNames[1], &pageNames[2])) {
        plainMessage(TextNoFreeName);
        focus = IdName;
        return false;
    }
    const int columns = m_columnValues.value(columnEntry, m_columnValues.value(0));
    // The order matters, since later limits depend on earlier values. With 66 lines and 6 head
    // lines the foot may have at most 60, and with 80 columns the border may be at most 40.
    if (!inRange(lines, 1, 200, IdLines, &focus) || !inRange(headLines, 0, lines, IdHeadLines, &focus) ||
        !inRange(footLines, 0, lines - headLines, IdFootLines, &focus) ||
        !inRange(border, 0, columns / 2, IdBorder, &focus))
        return false;

    record.Name = trimmed;
    for (int i = 0; i < 3; ++i)
        pages[i].Name = pageNames[i];
    record.Group1 = group.trimmed();
    record.BPageID = m_type == 11 ? 0 : baseId;
    // Each own page points to the page of the same position in the base record: head to head,
    // table to table, foot to foot. Without a readable base the links are 0.
    qint32 basePages[3] = {0, 0, 0};
    svPRINTRECORD base;
    CDaoUserRecordset* set = m_doc->recordset(TabPrintRecord);
    if (record.BPageID > 0 && set && set->Read(record.BPageID, &base) == 0) {
        basePages[0] = base.HeadPageID;
        basePages[1] = base.TabPageID;
        basePages[2] = base.FeetPageID;
    }
    for (int i = 0; i < 3; ++i)
        pages[i].BPageID = basePages[i];
    record.PagenumMibID = pageNumberId > 0 ? pageNumberId : 0;
    record.Comment = comment;
    record.Columns = qint16(columns);
    record.Lines = qint16(lines);
    record.Border = qint16(border);
    return true;
}

// The caller must have put the final page ids into the record beforehand. A failure can come after
// some pages or uses are already written, so this must run inside StoreAll's scope, which undoes
// them.
int PrintBaseModel::Store(qint32 id)
{
    CDaoUserRecordset* records = m_doc ? m_doc->recordset(TabPrintRecord) : nullptr;
    CDaoUserRecordset* pageSet = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    if (!records || !pageSet)
        return -1;
    if (id == m_storedId && !modified)
        return 0;
    if (m_type == 10)
        record.State &= ~1;
    else
        record.State |= 1;
    record.CommonID = id;
    const qint32 pageIds[] = {record.HeadPageID, record.TabPageID, record.FeetPageID};
    if (m_command == SheetCommand::CopyAs) {
        // The copy's pages as the copier wrote them; the names and base pages stay ours.
        for (int i = 0; i < 3; ++i) {
            svFTAST copied;
            if (pageSet->Read(pageIds[i], &copied) != 0)
                return -1;
            copied.Name = pages[i].Name;
            copied.BPageID = pages[i].BPageID;
            pages[i] = copied;
        }
    }
    for (int i = 0; i < 3; ++i) {
        pages[i].CommonID = pageIds[i];
        pages[i].State = PrintPageState;
    }
    // The head and foot line counts are kept in the page rows, not in the print record. The table
    // page keeps the count it was read with.
    pages[0].Lines = qint16(headLines);
    pages[2].Lines = qint16(footLines);
    for (svFTAST& p : pages) {
        if (pageSet->Write(p.CommonID, &p) != 0)
            return -1;
    }
    const bool copy = m_command == SheetCommand::CopyAs;
    // Uses: own pages, base record, base pages, page-number variable. The copier counted
    // a copy's references; its own new pages are counted here, as for any record.
    if (copy) {
        for (qint32 page : pageIds) {
            if (m_uses.AddUse('P', page) != 0)
                return -1;
        }
    } else {
        // A new record starts with counts of 0, so its pages are passed as a change from 0 to the
        // new id. For a record whose base goes from 5 to 9, the use of 'Z' object 5 moves to 9,
        // and unchanged references are left alone.
        for (int i = 0; i < 3; ++i) {
            if (m_countedPages[i] != pageIds[i] && m_uses.ReplaceUse('P', m_countedPages[i], pageIds[i]) != 0)
                return -1;
        }
        if (m_countedBase != record.BPageID && m_uses.ReplaceUse('Z', m_countedBase, record.BPageID) != 0)
            return -1;
        for (int i = 0; i < 3; ++i) {
            if (m_countedBasePages[i] != pages[i].BPageID &&
                m_uses.ReplaceUse('P', m_countedBasePages[i], pages[i].BPageID) != 0)
                return -1;
        }
        if (m_countedNumber != record.PagenumMibID &&
            m_uses.ReplaceUse('A', m_countedNumber, record.PagenumMibID) != 0)
            return -1;
    }
    if (records->Write(id, &record) != 0)
        return -1;
    // What was just written becomes the new point of comparison; otherwise the next store would
    // move the same uses again.
    for (int i = 0; i < 3; ++i) {
        m_countedPages[i] = pageIds[i];
        m_countedBasePages[i] = pages[i].BPageID;
    }
    m_countedBase = record.BPageID;
    m_countedNumber = record.PagenumMibID;
    m_id = m_storedId = id;
    // From now on this is an existing record, so a later store takes the path that compares uses
    // instead of the one for copies.
    m_command = SheetCommand::Properties;
    modified = false;
    return 0;
}

// ---- trigger page

char PrintTriggerModel::letterOf(Picker picker)
{
    switch (picker) {
    case Cycle: return 'A';
    case FileName: return 'S';
    default: return 'D';
    }
}

// Keeps the pointer, not a copy: record must outlive this model, and TakeData writes straight into
// the buffer that the base model stores.
void PrintTriggerModel::Init(CVisuDoc* doc, svPRINTRECORD* record, qint32 id, int command)
{
    m_doc = doc;
    m_record = record;
    m_id = id;
    m_command = command;
    m_uses.Begin(doc);
}

void PrintTriggerModel::Fill()
{
    const svPRINTRECORD& r = *m_record;
    // The entries follow the order of Picker. Cycle starts at 0 because CycleTime needs the
    // decision below.
    const qint32 ids[] = {0, r.ProtoOnID, r.ProtoTrgID, r.ProtoDatID, r.ProtoPrID, r.ProtoDruckID, r.ProtoDiskID,
                          r.FileNameID};
    for (int p = 0; p < PickerCount; ++p) {
        m_ids[p] = ids[p] > 0 ? ids[p] : 0;
        m_text[p].clear();
    }
    // CycleTime holds either a variable's id or a constant, and bit 0x10 tells which. With the bit
    // set, 250 means object 250; without it, the picker shows the text "250". With m_id 0 the
    // picker stays empty.
    if (m_id != 0 && ((r.State & 0x10) || r.CycleTime <= 0))
        m_ids[Cycle] = r.CycleTime > 0 ? r.CycleTime : 0;
    else if (m_id != 0)
        m_text[Cycle] = QString::number(r.CycleTime);
    for (int p = 0; p < PickerCount; ++p) {
        // A copy holds no uses of its own yet, so its counts start at 0.
        m_counted[p] = m_command == SheetCommand::CopyAs ? 0 : m_ids[p];
        if (m_ids[p] > 0) {
            m_uses.TrackObject(letterOf(Picker(p)), m_ids[p]);
            if (m_doc)
                m_doc->GetObjectName(m_text[p], letterOf(Picker(p)), m_ids[p]);
        }
    }
    // Only the four check-box bits are taken over; the other bits stay in the record's State.
    state = r.State & (0x08 | 0x20 | 0x40 | 0x80);
    modified = false;
}

// Setting the same text and id again leaves modified alone. Check relies on this to recognise a
// new record whose trigger page was not touched.
void PrintTriggerModel::SetPicker(Picker picker, const QString& text, qint32 id)
{
    if (text != m_text[picker] || id != m_ids[picker])
        modified = true;
    m_text[picker] = text;
    m_ids[picker] = id > 0 ? id : 0;
}

// A variable chosen for printer or disk disables the matching "always" box.
bool PrintTriggerModel::enabled(int controlId) const
{
    const bool printer = !m_text[Printer].trimmed().isEmpty();
    const bool disk = !m_text[Disk].trimmed().isEmpty();
    switch (controlId) {
    case IdPrinterAlways: return !printer;
    case IdDiskAlways: return !disk;
    case IdAppend:
    // 1696 and 1710 are the file name's picker and button. Like the append box, they need disk
    // output, either through a variable or through bit 0x20.
    case 1696:
    case 1710: return disk || (state & 0x20);
    default: return true;
    }
}

// Works in four steps: check that the needed pickers are filled, turn the texts into ids, move the
// uses, and write the record. If moving a use fails, earlier ones have already moved, so StoreAll
// has to roll back and restore the counted ids.
bool PrintTriggerModel::TakeData(int* control)
{
    int local = 0;
    int& focus = control ? *control : local;
    focus = 0;
    const auto has = [&](Picker p) { return !m_text[p].trimmed().isEmpty(); };
    if (!has(Cycle) && !has(Trigger) && !has(Data)) {
        DisplayUserMessage(TextNoTrigger, CaptionWarning, MessageBox::Ok);
        focus = PickerIds[Cycle];
        return false;
    }
    if (!has(Printer) && !has(Disk) && !(state & 0x40) && !(state & 0x20)) {
        DisplayUserMessage(TextNoOutput, CaptionWarning, MessageBox::Ok);
        focus = PickerIds[Printer];
        return false;
    }
    if ((has(Disk) || (state & 0x20)) && !has(FileName)) {
        DisplayUserMessage(TextNoFileName, CaptionWarning, MessageBox::Ok);
        focus = PickerIds[FileName];
        return false;
    }
    qint32 values[PickerCount] = {};
    for (int p = 0; p < PickerCount; ++p) {
        if (!has(Picker(p)))
            continue;
        const QString t = m_text[p].trimmed();
        // Text that does not begin with a letter is read as a number: "500" and "0" pass, "-5" and
        // "5x" are refused. Text that begins with a letter needs an id, like the other pickers.
        if (p == Cycle && !t.front().isLetter()) {
            bool ok = false;
            const qint64 number = t.toLongLong(&ok);
            if (!ok || number < 0 || number > 2147483647) {
                DisplayUserMessage(TextCycleRange, CaptionWarning, MessageBox::Ok);
                focus = PickerIds[Cycle];
                return false;
            }
            values[p] = -1;  // a constant
            continue;
        }
        if (m_ids[p] <= 0) {
            DisplayUserMessage(TextUnknown, CaptionWarning, MessageBox::Ok, t);
            focus = PickerIds[p];
            return false;
        }
        values[p] = m_ids[p];
    }
    // Uses move from the objects counted to those chosen; a copy's are the copier's.
    for (int p = 0; p < PickerCount; ++p) {
        // A constant (-1) and an empty picker (0) both mean that no object is used.
        const qint32 now = values[p] > 0 ? values[p] : 0;
        if (m_command == SheetCommand::CopyAs) {
            m_counted[p] = now;
            continue;
        }
        if (now != m_counted[p]) {
            if (m_uses.ReplaceUse(letterOf(Picker(p)), m_counted[p], now) != 0)
                return false;
            m_counted[p] = now;
        }
    }
    svPRINTRECORD& r = *m_record;
    // The reverse of Fill: bit 0x10 marks CycleTime as an id. A constant was range-checked above,
    // so the cast to qint32 loses nothing.
    if (values[Cycle] > 0) {
        r.CycleTime = values[Cycle];
        r.State |= 0x10;
    } else {
        r.CycleTime = values[Cycle] < 0 ? qint32(m_text[Cycle].trimmed().toLongLong()) : 0;
        r.State &= ~0x10;
    }
    r.ProtoOnID = values[On] > 0 ? values[On] : 0;
    r.ProtoTrgID = values[Trigger] > 0 ? values[Trigger] : 0;
    r.ProtoDatID = values[Data] > 0 ? values[Data] : 0;
    r.ProtoPrID = values[Print] > 0 ? values[Print] : 0;
    r.ProtoDruckID = values[Printer] > 0 ? values[Printer] : 0;
    r.ProtoDiskID = values[Disk] > 0 ? values[Disk] : 0;
    r.FileNameID = values[FileName] > 0 ? values[FileName] : 0;
    // Replaces just the four check-box bits, so bit 0x10 set above and the base-record bit
    // survive.
    r.State = quint8((r.State & ~(0x08 | 0x20 | 0x40 | 0x80)) | (state & (0x08 | 0x20 | 0x40 | 0x80)));
    return true;
}

bool PrintTriggerModel::Check() const
{
    if (m_id == 0 && m_command == SheetCommand::New && !modified) {
        DisplayUserMessage(TextNotEdited, CaptionWarning, MessageBox::Ok);
        return false;
    }
    return true;
}

// ---- sheet

PrintSheetModel::PrintSheetModel() = default;
// Defined here because the header only forward-declares ClipboardDocument, and unique_ptr needs
// the complete type to delete it.
PrintSheetModel::~PrintSheetModel() = default;

int PrintSheetModel::Init(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    m_doc = doc;
    m_command = doc->currentCommand();
    m_clipboard = std::make_unique<DocumentClipboard>(*doc);
    if (m_base.Init(doc, m_clipboard.get()) != 0)
        return -1;
    // For a new record the document's current id is ignored, as it may name some other object.
    const qint32 id = m_command == SheetCommand::New ? 0 : doc->currentObjectId();
    if (m_base.Read(id) != 0)
        return -1;
    if (m_base.type() == 10) {
        m_trigger = std::make_unique<PrintTriggerModel>();
        m_trigger->Init(doc, &m_base.record, m_base.readId(), m_command);
        m_trigger->Fill();
    }
    return 0;
}

int PrintSheetModel::StoreAll(int* control)
{
    if (!m_doc)
        return -1;
    m_failedOnTrigger = false;
    // Checked before the scope opens, so this refusal has nothing to undo.
    if (m_trigger && !m_trigger->Check()) {
        m_failedOnTrigger = true;
        return TriggerRefused;
    }
    // The use counters of both models join the scope; type 11 has no trigger model and passes
    // null.
    SheetStoreScope scope(m_doc, {&m_base.uses(), m_trigger ? &m_trigger->uses() : nullptr});
    if (!scope.isActive())
        return -1;
    // TakeData changes the buffers before anything is written. The database rollback does not
    // reach them, so they are saved here and put back by fail.
    const svPRINTRECORD savedRecord = m_base.record;
    svFTAST savedPages[3] = {m_base.pages[0], m_base.pages[1], m_base.pages[2]};
    const std::vector<qint32> savedCounted = m_trigger ? m_trigger->counted() : std::vector<qint32>();
    auto fail = [&] {
        scope.rollback();
        if (m_trigger)
            m_trigger->setCounted(savedCounted);
        m_base.record = savedRecord;
        for (int i = 0; i < 3; ++i)
            m_base.pages[i] = savedPages[i];
        return -1;
    };
    if (!m_base.TakeData(control))
        return fail();
    if (m_trigger && !m_trigger->TakeData(control)) {
        m_failedOnTrigger = true;
        return fail();
    }
    qint32 id = m_base.readId();
    const bool copying = m_command == SheetCommand::CopyAs && !m_copied;
    // A new record needs four ids: its own, then those for head, table and foot. If the store
    // fails, fail puts the old page ids back and the next attempt draws new ones.
    if (id <= 0 && !copying) {
        id = m_doc->GetNewMasterID();
        qint32* pages[] = {&m_base.record.HeadPageID, &m_base.record.TabPageID, &m_base.record.FeetPageID};
        for (qint32* p : pages)
            *p = m_doc->GetNewMasterID();
        if (id <= 0 || m_base.record.FeetPageID <= 0)
            return fail();
        m_base.record.UseCount = 0;
    }
    if (copying) {
        // The record still names the source's pages; the copy gets its own.
        CObjectCopier copier;
        copier.Init(m_clipboard.get());
        // The copier works on a local record, which replaces the buffer only on success. Store
        // then finds the copy's page ids in it.
        svPRINTRECORD copy = m_base.record;
        const qint32 copied = copier.CopyObject('Z', &copy, 0);
        if (copied <= 0)
            return fail();
        m_base.record = copy;
        id = copied;
    }
    m_doc->setCurrentObjectId(id);
    if (m_base.Store(id) != 0)
        return fail();
    if (!scope.commit())
        return fail();
    m_copied = m_copied || copying;
    // A copy's uses are counted as the consistency update counts them.
    if (copying)
        RecountUses(m_doc);
    // The next apply edits the stored record: the command is no longer New or CopyAs, and the
    // trigger model learns the id.
    m_command = SheetCommand::Properties;
    if (m_trigger)
        m_trigger->Stored(id);
    m_storedId = id;
    return 0;
}
