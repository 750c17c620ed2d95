#pragma once
// An array of fixed-size plain records in one block, optionally kept in order of a
// 1-, 2- or 4-byte signed key at a fixed place in the record. Store() inserts in key
// order (records of equal key keep the order they came in); Find()/FindNext() walk the
// records of one key.
//
//     CVUseCountArray counts;                     // typed arrays fix record size and key
//     counts.Store(&entry);
//     for (svUseCount* e = counts.Find(id); e; e = counts.FindNext(id)) { ... }
//
// Records are raw bytes to the array: only trivially copyable record types belong here.
// Serialize writes the count (16 bits, or 0xFFFF and 32 bits) and the records; it is
// also the clipboard payload "CElementListArray", so loading checks the count against
// the bytes that are really there.
#include <QByteArray>
#include <QDataStream>
#include <QtGlobal>

enum class ArchiveMode { Storing, Loading };

class CStructArray {
public:
    CStructArray() = default;
    virtual ~CStructArray();
    CStructArray(const CStructArray&) = delete;
    CStructArray& operator=(const CStructArray&) = delete;

    void SetStructSize(int bytes);
    // keySize 0 unsorted, else 1, 2 or 4 bytes of signed key at keyOffset.
    void SetSortMode(int keyOffset, int keySize);

    int GetSize() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    int GetStoredCount() const { return m_stored; }
    int GetStructSize() const { return m_recordSize; }
    int GetPos() const { return m_pos; }
    void SetPos(int position) { m_pos = position; }
    // Bit 0: a record was removed since construction.
    quint16 GetStateFlag() const { return m_stateFlags; }
    void* GetData() { return m_data; }
    const void* GetData() const { return m_data; }

    void* GetAt(int index);
    const void* GetAt(int index) const;
    void SetAt(int index, const void* record);
    // The first record of the key, or null; FindNext: the following record of the same key.
    void* Find(long key);
    void* FindNext(long key);

    // growBy -1 keeps the current step; 0 grows by an eighth (4 ... 1024 records).
    void SetSize(int newSize, int growBy = -1);
    void RemoveAll() { SetSize(0); }
    void SetAtGrow(int index, const void* record);
    int Add(const void* record);
    void InsertAt(int index, const void* records, int count = 1);
    void RemoveAt(int index, int count = 1);
    // Sorted: in key order behind equal keys; unsorted: behind the stored records.
    void Store(const void* record);
    // Sorted only: removes the first record with the record's key.
    void Remove(const void* record);
    void Copy(const CStructArray& source);
    int Append(const CStructArray& source);
    void FreeExtra();

    // Find mode (insert 0): position of the first record of the key, -1 when absent.
    // Insert mode: position behind the last record of the key, -1 to append.
    int FindID(long key, int insert);
    int FindNextID(long key);

    // Loading refuses (false, array unchanged) a count that the stream cannot hold.
    virtual bool Serialize(QDataStream& archive, ArchiveMode mode);
    QByteArray ToPayload();
    bool FromPayload(const QByteArray& payload);

protected:
    long GetID(const void* record) const;

private:
    long keyAt(int index) const { return GetID(static_cast<const char*>(m_data) + qsizetype(index) * m_recordSize); }
    char* slot(int index) const { return static_cast<char*>(m_data) + qsizetype(index) * m_recordSize; }

    void* m_data = nullptr;
    int m_size = 0;
    int m_stored = 0;
    int m_recordSize = -1;
    int m_capacity = 0;
    int m_pos = 0;
    int m_growBy = 0;
    qint32 m_highKey = -1;
    int m_keyOffset = -1;
    int m_keySize = 0;
    quint16 m_stateFlags = 0;
};
