/*
 * Builds the softkey table of one page and edits or deletes its entries. LoadSoftkeys must run
 * first: it fills m_definitions from the function keys and m_items from the page's records and
 * settles m_rows, which FillRows and EditRow then work within. Editing and deleting go through the
 * property sheet entry, with the document's command switched for the call; an edit reloads the
 * whole table, a deletion only empties its slot.
 */
#include "SoftkeyList.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PropertyEntries.h"
#include "UserMessages.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr unsigned TextColumns = 51249;
constexpr unsigned TextKey = 51250;
constexpr int CommandDelete = 57632;
// The low thirteen bits of an index hold the key; rowOf reads the three above them as the row
// within that key.
constexpr int KeyMask = 0x1FFF;

// Runs the softkey sheet under a command and puts the document's command back.
qint32 runSheet(CVisuDoc* doc, int command, svSOFTKEY* record)
{
    auto& entry = propertyEntries().OnPropertySoftkey;
    if (!entry)
        return 0;
    const int previous = doc->currentCommand();
    doc->setCurrentCommand(command);
    const qint32 result = entry(doc, record);
    doc->setCurrentCommand(previous);
    return result;
}
}  // namespace

SoftkeyList::SoftkeyList(CVisuDoc* doc, qint32 pageId, int softkeyCount)
    : m_doc(doc), m_pageId(pageId), m_softkeys(softkeyCount)
{
    if (m_softkeys < 0)
        m_softkeys = doc && doc->currentDevice() ? std::max(0, doc->currentDevice()->GetSoftkeyCount()) : 0;
}

int SoftkeyList::FunctionNumberOfKey(int key)
{
    static const int numbers[12] = {3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 39, 40};
    return key >= 0 && key < 12 ? numbers[key] : 0;
}

bool SoftkeyList::IsKeyAvailable(int key) const
{
    if (key < 0)
        return false;
    // The first twelve keys can be available beyond the panel's count: with 8 softkeys, key 9 maps
    // to function 18 and is accepted if a row with that FktID and a positive ParentID exists. From
    // key 12 on only the count decides.
    if (const int number = FunctionNumberOfKey(key); number > 0 && m_doc) {
        if (CDaoUserRecordset* functions = m_doc->recordset(TabFunct)) {
            const auto filter = dao::Filter::where(u"ParentID", dao::Compare::Greater, 0)
                                && dao::Filter::equals(u"FktID", number);
            svFUNCT row;
            if (functions->Find(filter, &row) == 0)
                return true;
        }
    }
    return key < m_softkeys;
}

int SoftkeyList::rowOf(qint16 index) const
{
    const int bits = quint16(index);
    // The highest bit set wins. Index 0x4005 is key 5, two rows down, so with four rows per key it
    // would give 5 * 4 + 2 = 22.
    const int below = (bits & 0x8000) ? 3 : (bits & 0x4000) ? 2 : (bits & 0x2000) ? 1 : 0;
    return (bits & KeyMask) * m_rowsPerKey + below;
}

void SoftkeyList::clearItems()
{
    m_items.clear();
    m_definitions.clear();
    m_rows = 0;
}

void SoftkeyList::LoadSoftkeys()
{
    clearItems();
    CDaoUserRecordset* softkeys = m_doc ? m_doc->recordset(TabSoftkey) : nullptr;
    if (!softkeys)
        return;
    // m_rows counts keys until it is multiplied by m_rowsPerKey further down, which lets softkey
    // numbers be compared with it directly.
    m_rows = m_softkeys;
    if (m_softkeys > 0) {
        // The page's marker: a record at the index just past the panel's keys.
        const auto marker = dao::Filter::equals(u"ParentID", m_pageId) && dao::Filter::equals(u"Index", m_softkeys);
        svSOFTKEY row;
        // Find() returns 0 when it has a match, so the marker is written only for a page that
        // lacks it.
        if (m_pageId > 0 && softkeys->Find(marker, &row) != 0) {
            svSOFTKEY fresh;
            softkeys->GetDefault(&fresh);
            fresh.ID = 0;
            fresh.ParentID = m_pageId;
            fresh.Index = qint16(m_softkeys);
            if (softkeys->Write(0, &fresh) == 0)
                softkeys->Requery();
        }
    }

    // Function keys that name a softkey widen the list to that key.
    std::vector<std::optional<svFASTKEY>> definitions(std::size_t(m_rows) + 1);
    if (CDaoUserRecordset* keys = m_doc->recordset(TabFastKey)) {
        static const QRegularExpression softkey(QStringLiteral("Softkey\\s*([+-]?\\d+)"));
        svFASTKEY key;
        for (int rc = keys->Find(dao::Filter::where(u"CommonID", dao::Compare::GreaterOrEqual, 1), &key); rc == 0;
             rc = keys->FindNext(&key)) {
            const QRegularExpressionMatch match = softkey.match(key.FuncDesc);
            if (!match.hasMatch())
                continue;
            const int number = match.captured(1).toInt();
            // The bound also limits how far the vector can grow. "Softkey 12" fills slot 12 and
            // raises m_rows to at least 12; FillRows reads that slot for key 11, as the numbers
            // count from one.
            if (number < 0 || number > KeyMask)
                continue;
            if (std::size_t(number) >= definitions.size())
                definitions.resize(std::size_t(number) + 1);
            if (!definitions[std::size_t(number)])
                definitions[std::size_t(number)] = key;
            m_rows = std::max(m_rows, number);
        }
    }
    m_definitions = std::move(definitions);
    m_rows *= m_rowsPerKey;

    std::vector<std::optional<svSOFTKEY>> items(std::size_t(m_rows) + 1);
    if (m_pageId > 0) {
        const auto ofPage = dao::Filter::equals(u"ParentID", m_pageId);
        svSOFTKEY row;
        for (int rc = softkeys->Find(ofPage, &row); rc == 0; rc = softkeys->FindNext(&row)) {
            const int r = rowOf(row.Index);
            // A record without a function takes no row, so it cannot keep a later record with one
            // out of the same row.
            if (row.FktID == 0)
                continue;
            if (std::size_t(r) >= items.size())
                items.resize(std::size_t(r) + 1);
            if (items[std::size_t(r)])
                continue;  // the first record of a row wins
            items[std::size_t(r)] = row;
            m_rows = std::max(m_rows, r + 1);
        }
    }
    // Keys the panel does not offer are cut off the end.
    while (m_rows > 0 && !IsKeyAvailable((m_rows - 1) / m_rowsPerKey))
        --m_rows;
    // Trimming lowers m_rows but not the vector, so m_items can hold records past the last shown
    // row. An unavailable key in the middle stays and gets the mark "o".
    items.resize(std::max<std::size_t>(items.size(), std::size_t(m_rows) + 1));
    m_items = std::move(items);
}

const svSOFTKEY* SoftkeyList::item(int row) const
{
    if (row < 0 || std::size_t(row) >= m_items.size() || !m_items[std::size_t(row)])
        return nullptr;
    return &*m_items[std::size_t(row)];
}

QList<QStringList> SoftkeyList::FillRows()
{
    QList<QStringList> rows;
    CDaoUserRecordset* functions = m_doc ? m_doc->recordset(TabFunct) : nullptr;
    for (int r = 0; r < m_rows; ++r) {
        const int key = r / m_rowsPerKey;
        const bool available = IsKeyAvailable(key);
        const svSOFTKEY* record = item(r);
        if (record && record->FktID == 0 && available) {
            DeleteSoftkey(r);
            record = nullptr;
        }
        const bool defined = std::size_t(key + 1) < m_definitions.size() && m_definitions[std::size_t(key + 1)];
        // "X" needs both a function key naming this softkey and a record in the row; an
        // unavailable key shows "o" even with a record.
        QString mark = !available ? QStringLiteral("o") : (defined && record) ? QStringLiteral("X") : QStringLiteral("-");
        QString function;
        if (record && record->FktID > 0 && available && functions) {
            svFUNCT row;
            if (functions->Read(record->FktID, &row) == 0)
                function = row.Description;
        }
        rows.append({formatMessage(loadText(TextKey), {key + 1}), mark, function,
                     record ? record->Grafic : QString(), record ? record->Comment : QString()});
    }
    return rows;
}

int SoftkeyList::EditRow(int row)
{
    if (row < 0 || row >= m_rows)
        return 0;
    if (!IsKeyAvailable(row / m_rowsPerKey))
        return int(TextNotAvailable);
    svSOFTKEY record;
    if (const svSOFTKEY* held = item(row)) {
        record = *held;
    } else {
        if (CDaoUserRecordset* softkeys = m_doc->recordset(TabSoftkey))
            softkeys->GetDefault(&record);
        record.ID = 0;
        record.Index = qint16(row);
        record.ParentID = m_pageId;
    }
    // The sheet gets a copy, and the reload follows whatever it returns, so the rows show what the
    // table then holds.
    runSheet(m_doc, DocCommand::Edit, &record);
    LoadSoftkeys();
    return 0;
}

void SoftkeyList::DeleteSoftkey(int row)
{
    if (!item(row))
        return;
    svSOFTKEY record = *m_items[std::size_t(row)];
    runSheet(m_doc, CommandDelete, &record);
    m_items[std::size_t(row)].reset();
}

qint32 SoftkeyList::SoftKeyIdAfter() const
{
    // The result is the page's id, given as soon as one held record has a parent, not the id of a
    // softkey.
    for (const auto& held : m_items)
        if (held && held->ParentID > 0)
            return m_pageId;
    return 0;
}

QStringList SoftkeyColumnTitles()
{
    // Comma-terminated parts; the third is not used.
    QStringList parts = loadText(TextColumns).split(QLatin1Char(','));
    // "A,B,C,D," splits into five parts; the empty last one goes first, then C, leaving A, B and
    // D.
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    if (parts.size() > 2)
        parts.removeAt(2);
    return parts;
}
