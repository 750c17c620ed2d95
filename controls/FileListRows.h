#pragma once
// The picture entries of a graphic list (VGMIBTAB) as its pages edit them: sorted by the
// first value of their range, a default entry with an unset range first, and in the
// two-state form of a touch field at most two pictures. No window; CFileListCtrl shows it.
#include "TypedStructArrays.h"

#include <QStringList>
#include <QVector>

#include <memory>

class CVisuDoc;

#pragma pack(push, 1)
struct FileListRow {
    qint16 First = 0;
    qint16 Last = 0;
    qint32 NameIndex = 0;
};
#pragma pack(pop)
static_assert(sizeof(FileListRow) == 8);

class FileListRowArray : public TypedStructArray<FileListRow, 0, 2> {};

class FileListRows {
public:
    FileListRows();

    void Init(CVisuDoc* doc, bool twoState);
    // Both lists then edit the same entries (the general and the attribute page).
    void ShareArrays(FileListRows& other) { m_data = other.m_data; }
    bool twoState() const { return m_twoState; }

    int Fill(long ownerId);
    // One transaction: 0, or -1 with the stored entries and the ids as they were.
    int Store(long ownerId);
    // 0, or -1 for a name that is no picture, a full two-state list or a range past 32767.
    int InsertFile(const QString& name, int position);
    // 0, or -1 when the new range collides; r follows its entry.
    int CheckRange(int& r, int first, int last);
    int DeleteRow(int n);

    int GetCount() const { return m_data->rows.GetSize(); }
    const FileListRow* GetRow(int n) const;
    QString GetFileName(int n) const;
    long ownerId() const { return m_data->owner; }
    const QVector<qint32>& recordIds() const { return m_data->recordIds; }

    static bool IsPictureName(const QString& name);

private:
    struct Data {
        long owner = 0;
        QVector<qint32> recordIds;
        QStringList names;
        FileListRowArray rows;
    };
    CVisuDoc* m_doc = nullptr;
    bool m_twoState = false;
    std::shared_ptr<Data> m_data;
};
