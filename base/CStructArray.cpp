/*
 * Manages raw records in one malloc block with three counts: m_capacity slots allocated, m_size in
 * use, and the leading m_stored that Store fills and FindID searches. m_pos is a cursor shared by
 * the searches and Store, and m_highKey lets ascending keys be appended without a search.
 * SetStructSize must come before records are added, and SetSortMode before the first Store, as
 * neither rearranges what is there. Calls that grow the array may move the block, which ends the
 * life of pointers from GetAt or Find.
 */
#include "CStructArray.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

CStructArray::~CStructArray() { std::free(m_data); }

void CStructArray::SetStructSize(int bytes)
{
    Q_ASSERT(m_size == 0 && bytes > 0);
    m_recordSize = bytes;
}

void CStructArray::SetSortMode(int keyOffset, int keySize)
{
    m_keyOffset = keyOffset;
    m_keySize = keySize;
}

// Copies the key out with memcpy because it may lie unaligned in the record. The signed types
// extend the sign: a 2-byte key of 0xFFFF reads as -1.
long CStructArray::GetID(const void* record) const
{
    const char* p = static_cast<const char*>(record) + m_keyOffset;
    switch (m_keySize) {
    case 1:
        return qint8(*p);
    case 2: {
        qint16 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case 4: {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default:
        return 0;
    }
}

void* CStructArray::GetAt(int index)
{
    Q_ASSERT(index >= 0 && index < m_size);
    return slot(index);
}

const void* CStructArray::GetAt(int index) const
{
    Q_ASSERT(index >= 0 && index < m_size);
    return slot(index);
}

// The record stays at its index, so in a sorted array the caller must keep the keys in order for
// the binary search to work.
void CStructArray::SetAt(int index, const void* record)
{
    Q_ASSERT(index >= 0 && index < m_size);
    std::memcpy(slot(index), record, std::size_t(m_recordSize));
    // A key changed in place: the highest key is the last stored record's again, or Store
    // would append a key that belongs before it.
    if (m_keySize != 0 && index < m_stored)
        m_highKey = qint32(keyAt(m_stored - 1));
}

// Leaves the hit in m_pos, where FindNext goes on; a Store or another search in between moves that
// cursor.
void* CStructArray::Find(long key)
{
    return FindID(key, 0) == -1 ? nullptr : slot(m_pos);
}

void* CStructArray::FindNext(long key)
{
    return FindNextID(key) == -1 ? nullptr : slot(m_pos);
}

void CStructArray::SetSize(int newSize, int growBy)
{
    Q_ASSERT(m_recordSize > 0 && newSize >= 0);
    if (growBy != -1)
        m_growBy = growBy;
    const std::size_t rec = std::size_t(m_recordSize);
    if (newSize == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_size = m_stored = m_capacity = m_pos = 0;
        m_highKey = -1;
        return;
    }
    // The first allocation is exact and zeroed, without spare room.
    if (!m_data) {
        m_data = std::calloc(std::size_t(newSize), rec);
        if (!m_data)
            throw std::bad_alloc();
        m_capacity = m_size = newSize;
        return;
    }
    if (newSize <= m_capacity) {
        // Slots past the old size may hold removed records or uninitialised bytes, so they are
        // cleared before they come into use.
        if (newSize > m_size)
            std::memset(slot(m_size), 0, std::size_t(newSize - m_size) * rec);
        else
            m_stored = newSize;
        m_size = newSize;
        return;
    }
    int step = m_growBy;
    if (step == 0)
        step = std::clamp(m_size / 8, 4, 1024);
    // An automatic step for 100 records is 100 / 8 = 12, so growing a full block of 100 to 101
    // allocates 112; 16 records would give 2, raised to 4.
    const int capacity = std::max(m_capacity + step, newSize);
    // The old block is freed after the new one is filled, so a failed allocation leaves the
    // records and the size as they were.
    void* block = std::malloc(std::size_t(capacity) * rec);
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, m_data, std::size_t(m_size) * rec);
    std::memset(static_cast<char*>(block) + std::size_t(m_size) * rec, 0, std::size_t(newSize - m_size) * rec);
    std::free(m_data);
    m_data = block;
    m_capacity = capacity;
    m_size = newSize;
}

void CStructArray::SetAtGrow(int index, const void* record)
{
    if (index >= m_size)
        SetSize(index + 1);
    SetAt(index, record);
}

// Appends behind m_size and leaves m_stored alone, so Find does not see the record.
int CStructArray::Add(const void* record)
{
    const int index = m_size;
    SetAtGrow(index, record);
    return index;
}

// records must not point into this array, since SetSize may free the old block before the copy. An
// index past the end leaves zeroed records in the gap, and these count as stored: with m_stored 3,
// one record inserted at 5 makes it 6.
void CStructArray::InsertAt(int index, const void* records, int count)
{
    Q_ASSERT(index >= 0 && count > 0);
    const std::size_t rec = std::size_t(m_recordSize);
    if (index >= m_size) {
        SetSize(index + count);
    } else {
        const int oldSize = m_size;
        SetSize(m_size + count);
        std::memmove(slot(index + count), slot(index), std::size_t(oldSize - index) * rec);
        std::memset(slot(index), 0, std::size_t(count) * rec);
    }
    std::memcpy(slot(index), records, std::size_t(count) * rec);
    // The inserted records join the stored ones; never count past the array.
    m_stored = std::min(m_size, std::max(m_stored, index) + count);
}

// With 3 stored records, removing 4 from index 2 takes min(3, 6) - 2 = 1 off m_stored; removing 1
// from index 5 gives -2, clamped to 0.
void CStructArray::RemoveAt(int index, int count)
{
    Q_ASSERT(index >= 0 && count >= 0 && index + count <= m_size);
    m_stateFlags |= 1;
    const std::size_t rec = std::size_t(m_recordSize);
    std::memmove(slot(index), slot(index + count), std::size_t(m_size - index - count) * rec);
    // Only removed records that were stored leave the stored range.
    const int storedRemoved = std::clamp(std::min(m_stored, index + count) - index, 0, count);
    m_size -= count;
    m_stored -= storedRemoved;
    // With no stored record left the old m_highKey may stay: a lower key then goes through the
    // search, which yields position 0.
    if (m_stored > 0)
        m_highKey = qint32(keyAt(m_stored - 1));
}

void CStructArray::Store(const void* record)
{
    if (m_keySize != 0) {
        // The return value can be ignored, as insert mode sets m_pos in both outcomes.
        FindID(GetID(record), 1);
        InsertAt(m_pos, record, 1);
        return;
    }
    m_pos = m_stored;
    // Unsorted storing grows by 25 zeroed slots at a time, so GetSize may exceed GetStoredCount.
    if (m_stored >= m_size)
        SetSize(m_stored + 25);
    std::memcpy(slot(m_pos), record, std::size_t(m_recordSize));
    ++m_stored;
}

void CStructArray::Remove(const void* record)
{
    if (m_keySize == 0)
        return;
    if (FindID(GetID(record), 0) != -1)
        RemoveAt(m_pos, 1);
}

void CStructArray::Copy(const CStructArray& source)
{
    Q_ASSERT(source.m_recordSize == m_recordSize);
    SetSize(source.m_size);
    if (source.m_size > 0)
        std::memcpy(m_data, source.m_data, std::size_t(source.m_size) * std::size_t(m_recordSize));
}

int CStructArray::Append(const CStructArray& source)
{
    Q_ASSERT(source.m_recordSize == m_recordSize);
    const int oldSize = m_size;
    // Read before SetSize changes it, so appending an array to itself copies just the original
    // records.
    const int add = source.m_size;
    if (add == 0)
        return oldSize;
    SetSize(m_size + add);
    std::memcpy(slot(oldSize), source.m_data, std::size_t(add) * std::size_t(m_recordSize));
    return oldSize;
}

void CStructArray::FreeExtra()
{
    if (m_capacity <= m_size)
        return;
    // Handled apart because realloc to 0 bytes is not portable.
    if (m_size == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        return;
    }
    void* block = std::realloc(m_data, std::size_t(m_size) * std::size_t(m_recordSize));
    // A failed realloc keeps the old block, which m_data still points to.
    if (!block)
        throw std::bad_alloc();
    m_data = block;
    m_capacity = m_size;
}

int CStructArray::FindID(long key, int insert)
{
    // Records that arrive in key order skip the search. m_highKey is raised before the record
    // exists, so an insert-mode call must be followed by the insertion at m_pos.
    if (insert && key >= m_highKey) {
        m_highKey = qint32(key);
        m_pos = m_stored;
        return -1;
    }
    int low = 0;
    int high = m_stored - 1;
    // When the key is absent m_pos ends at the place where it belongs: for 30 in 10, 20, 40 it
    // becomes 2, though the result is -1.
    m_pos = 0;
    int found = -1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const long k = keyAt(middle);
        if (key < k) {
            high = middle - 1;
            m_pos = middle;
        } else if (key > k) {
            low = middle + 1;
            m_pos = low;
        } else {
            found = middle;
            break;
        }
    }
    if (found < 0)
        return -1;
    m_pos = found;
    // The search may hit anywhere in a run of equal keys. For 20 in 10, 20, 20, 40, insert mode
    // walks on to 3, while find mode walks back to 1.
    if (insert) {
        while (m_pos < m_stored && keyAt(m_pos) == key)
            ++m_pos;
    } else {
        while (m_pos > 0 && keyAt(m_pos - 1) == key)
            --m_pos;
    }
    return m_pos;
}

// Needs m_pos from a successful search for the same key. It moves on a hit alone, so calls past
// the last match keep returning -1.
int CStructArray::FindNextID(long key)
{
    if (key > m_highKey)
        return -1;
    if (m_pos + 1 >= m_stored || keyAt(m_pos + 1) != key)
        return -1;
    return ++m_pos;
}

bool CStructArray::Serialize(QDataStream& archive, ArchiveMode mode)
{
    // The caller's byte order is put back at the end, on failure too.
    const QDataStream::ByteOrder order = archive.byteOrder();
    archive.setByteOrder(QDataStream::LittleEndian);
    bool ok = true;
    if (mode == ArchiveMode::Storing) {
        // 0xFFFF marks the long form, so a count of 65535 already needs it: 65534 takes 2 bytes,
        // 65535 takes 6.
        if (m_size < 0xFFFF) {
            archive << quint16(m_size);
        } else {
            archive << quint16(0xFFFF) << quint32(m_size);
        }
        const qint64 bytes = qint64(m_size) * std::max(m_recordSize, 0);
        if (bytes > 0)
            ok = archive.writeRawData(static_cast<const char*>(m_data), int(bytes)) == bytes;
        ok = ok && archive.status() == QDataStream::Ok;
    } else {
        quint16 shortCount = 0;
        quint32 count = 0;
        archive >> shortCount;
        count = shortCount;
        if (shortCount == 0xFFFF)
            archive >> count;
        // Computed in 64 bits, so a huge count cannot wrap round to a small size and pass the
        // checks below.
        const qint64 bytes = qint64(count) * m_recordSize;
        QIODevice* device = archive.device();
        // The count comes from outside (clipboard, drag and drop): believe it only as far
        // as the bytes that follow it.
        if (archive.status() != QDataStream::Ok || m_recordSize <= 0 || count > quint32(INT_MAX) || bytes > INT_MAX || !device ||
            bytes > device->bytesAvailable()) {
            archive.setStatus(QDataStream::ReadCorruptData);
            ok = false;
        } else {
            SetSize(int(count));
            if (bytes > 0 && archive.readRawData(static_cast<char*>(m_data), int(bytes)) != bytes) {
                archive.setStatus(QDataStream::ReadCorruptData);
                ok = false;
            }
            m_highKey = -1;
        }
    }
    archive.setByteOrder(order);
    return ok;
}

QByteArray CStructArray::ToPayload()
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    Serialize(out, ArchiveMode::Storing);
    return payload;
}

bool CStructArray::FromPayload(const QByteArray& payload)
{
    QDataStream in(payload);
    return Serialize(in, ArchiveMode::Loading);
}
