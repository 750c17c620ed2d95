/*
 * Holds the pictures of one owner in memory, places new ones in the chain of ranges and writes the
 * result back. A row carries a range and an index into a separate list of names, so rows can move
 * without touching the names. Record ids are matched to rows by position at the time of storing,
 * not tied to a row while editing. Lists joined by ShareArrays work on the same block, including
 * its owner and ids.
 */
#include "FileListRows.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "RangeRule.h"
#include "SchemaLists.h"
#include "Transaction.h"

namespace {
constexpr int kRangeLimit = 32767;
}

FileListRows::FileListRows() : m_data(std::make_shared<Data>()) {}

void FileListRows::Init(CVisuDoc* doc, bool twoState)
{
    m_doc = doc;
    m_twoState = twoState;
    m_data->recordIds.clear();
    m_data->names.clear();
    m_data->rows.RemoveAll();
}

const FileListRow* FileListRows::GetRow(int n) const
{
    return n >= 0 && n < m_data->rows.GetSize() ? m_data->rows.GetAt(n) : nullptr;
}

QString FileListRows::GetFileName(int n) const
{
    const FileListRow* row = GetRow(n);
    return row ? m_data->names.value(row->NameIndex) : QString();
}

bool FileListRows::IsPictureName(const QString& name)
{
    // Lower case makes the test accept "LOGO.PNG" as well as "logo.png".
    const QString lower = name.toLower();
    for (const char* extension : {".bmp", ".png", ".jpg", ".gif"})
        if (lower.contains(QLatin1String(extension)))
            return true;
    return false;
}

int FileListRows::Fill(long ownerId)
{
    m_data->recordIds.clear();
    m_data->names.clear();
    m_data->rows.RemoveAll();
    m_data->owner = ownerId;
    if (ownerId <= 0 || !m_doc)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabGmibTab);
    if (!set)
        return -1;
    svGMIBTAB record;
    int rc = set->Read(ownerId, &record);
    for (; rc == 0; rc = set->Read(-1, &record)) {
        m_data->recordIds.append(record.ID);
        FileListRow row;
        row.First = record.First;
        row.Last = record.Last;
        // Store numbers its records from 1, so Index 1 marks the first row, and that row is given
        // the unset range of the default entry.
        if (record.Index == 1)
            row.First = row.Last = qint16(UnsetRange);
        // The index is taken before the append, so it points at the name added next. Equal names
        // get separate places.
        row.NameIndex = qint32(m_data->names.size());
        m_data->names.append(record.Grafic);
        m_data->rows.Store(&row);
    }
    return rc == 1 ? 0 : -1;
}

int FileListRows::Store(long ownerId)
{
    if (!m_doc || !m_doc->GetDatabase() || !m_doc->recordset(TabGmibTab))
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabGmibTab);
    const QVector<qint32> savedIds = m_data->recordIds;
    const long savedOwner = m_data->owner;
    dao::Transaction tx(*m_doc->GetDatabase());
    // The ids and the owner change while records are being written, so a failure has to put both
    // back along with the rollback. The rows themselves are not changed here.
    auto fail = [&] {
        tx.rollback();
        m_data->recordIds = savedIds;
        m_data->owner = savedOwner;
        return -1;
    };
    if (!tx.isActive())
        return -1;
    // Ids read for another owner must not be reused: once cleared, every row is written as a new
    // record under the new owner, and the former owner's records stay.
    if (ownerId != m_data->owner)
        m_data->recordIds.clear();
    m_data->owner = ownerId;
    const int count = m_data->rows.GetSize();
    for (int i = 0; i < count; ++i) {
        const FileListRow* row = m_data->rows.GetAt(i);
        svGMIBTAB record;
        record.ParentID = qint32(ownerId);
        // Records are reused by position, and rows beyond the known ids get id 0, which marks them
        // as new. The id is taken from the record after the write, so a further Store updates the
        // same record.
        record.ID = i < m_data->recordIds.size() ? m_data->recordIds[i] : 0;
        record.First = row->First;
        record.Last = row->Last;
        record.Index = qint16(i + 1);
        record.BMPFile = QStringLiteral(".");
        record.State = i == 0 ? 1 : 0;
        record.Grafic = m_data->names.value(row->NameIndex);
        const bool fresh = record.ID == 0;
        if (set->Write(record.ID, &record) != 0)
            return fail();
        if (fresh)
            m_data->recordIds.append(record.ID);
        else
            m_data->recordIds[i] = record.ID;
    }
    // Ids beyond the row count belong to records no longer needed. With three ids and two rows
    // left, the first two records are overwritten and the third is deleted.
    while (m_data->recordIds.size() > count) {
        if (set->Del(ownerId, m_data->recordIds.last(), false) != 0)
            return fail();
        m_data->recordIds.removeLast();
    }
    return tx.commit() ? 0 : fail();
}

int FileListRows::InsertFile(const QString& name, int position)
{
    if (!IsPictureName(name))
        return -1;
    FileListRowArray& rows = m_data->rows;
    const int count = rows.GetSize();
    if (m_twoState && count >= 2)
        return -1;
    FileListRow entry;
    // The range that follows an entry with the same width; past 32767 it would wrap into
    // the unset marker, so such an entry is refused.
    auto following = [](const FileListRow& r, FileListRow* out) {
        // The width is carried on: after 5..9 comes 10..14. After 32760..32767 the next would
        // start at 32768 and is refused.
        const int width = int(r.Last) - int(r.First);
        const int first = int(r.Last) + 1;
        const int last = first + width;
        if (last > kRangeLimit)
            return false;
        out->First = qint16(first);
        out->Last = qint16(last);
        return true;
    };
    if (count == 0) {
        entry.First = entry.Last = qint16(UnsetRange);
    } else if (position < 0 || position >= count) {
        // Behind a lone default entry there is no range to continue, so the first real picture
        // gets 0..0.
        if (count == 1) {
            entry.First = entry.Last = 0;
        } else if (!following(*rows.GetAt(count - 1), &entry)) {
            return -1;
        }
    } else {
        FileListRow lastRange;
        // The range for the last row is worked out before anything moves, so a refusal leaves the
        // list unchanged.
        if (!following(*rows.GetAt(count - 1), &lastRange))
            return -1;
        entry.First = rows.GetAt(position)->First;
        entry.Last = rows.GetAt(position)->Last;
        // Through SetAt: the array's highest key follows the shift.
        for (int i = position; i < count; ++i) {
            FileListRow shifted = *rows.GetAt(i);
            const FileListRow& from = i + 1 < count ? *rows.GetAt(i + 1) : lastRange;
            shifted.First = from.First;
            shifted.Last = from.Last;
            rows.SetAt(i, &shifted);
        }
    }
    entry.NameIndex = qint32(m_data->names.size());
    m_data->names.append(name);
    rows.Store(&entry);
    return 0;
}

int FileListRows::CheckRange(int& r, int first, int last)
{
    FileListRowArray& rows = m_data->rows;
    // Row 0 keeps its range: the call succeeds without looking at the new values.
    if (r == 0)
        return 0;
    if (r < 0 || r >= rows.GetSize())
        return -1;
    const RangeFit fit = FitRange(
        rows.GetSize(), r, first, last, [&](int i) { return int(rows.GetAt(i)->First); },
        [&](int i) { return int(rows.GetAt(i)->Last); });
    if (fit == RangeFit::Refused)
        return -1;
    FileListRow entry = *rows.GetAt(r);
    entry.First = qint16(first);
    entry.Last = qint16(last);
    if (fit == RangeFit::InPlace) {
        rows.SetAt(r, &entry);
        return 0;
    }
    rows.RemoveAt(r);
    rows.Store(&entry);
    // Storing the entry again sorts it in by its new first value, so its index has to be looked up
    // for the caller.
    r = rows.FindID(first, 0);
    return 0;
}

int FileListRows::DeleteRow(int n)
{
    if (n < 0 || n >= m_data->rows.GetSize())
        return -1;
    // The name stays in the name list, because removing it would shift the indexes held by other
    // rows. The surplus record is deleted by the next Store.
    m_data->rows.RemoveAt(n);
    return 0;
}
