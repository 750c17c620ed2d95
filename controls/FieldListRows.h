#pragma once
// The entries of a text list or semigraphic object (VTMIBTAB) with their texts in every
// language (VTMIB_TEXT), as the pages edit them: sorted by the first value of their range,
// a default entry with an unset range, and on text and graphic panels numbered by
// position. No window; CFieldListCtrl shows it.
#include "SchemaProject.h"
#include "TypedStructArrays.h"

#include <QVector>

#include <memory>

class CVisuDoc;

#pragma pack(push, 1)
struct FieldListRow {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 First = 0;
    qint16 Last = 0;
    qint32 IndexID = 0;
    quint8 State = 0;
};
#pragma pack(pop)
static_assert(sizeof(FieldListRow) == 17);

class FieldListRowArray : public TypedStructArray<FieldListRow, 8, 2> {};

namespace FieldEntryState {
inline constexpr int Default = 1;
inline constexpr int Character = 10;
}  // namespace FieldEntryState

class FieldListRows {
public:
    FieldListRows();

    void Init(CVisuDoc* doc);
    void ShareArrays(FieldListRows& other) { m_data = other.m_data; }
    // The language whose text is shown and edited (1 to 32).
    void setLanguage(int language) { m_language = language; }
    int language() const { return m_language; }
    // Text (1) and graphic (2) panels number their entries by position.
    bool numbered() const;

    int Fill(long ownerId);
    // Deletes the owner's entries and texts and writes them anew, in one transaction: 0,
    // or -1 with the stored entries as they were.
    int Store(long ownerId);
    int InsertField(const QString& text, int first, int last, int state);
    int UpdateRange(int& r, const QString& text, int first, int last, int state);
    // -1 for no row, and for row 0 except on text and graphic panels.
    int DeleteRow(int n);
    void RenumberRanges();
    // A copy is written under new ids: the entries and texts read stay untouched.
    void ForgetIds()
    {
        m_data->recordIds.clear();
        m_data->textIds.clear();
    }

    int GetCount() const { return m_data->rows.GetSize(); }
    const FieldListRow* GetRow(int n) const;
    // The entry's text in a language (1 to 32); empty for language 0 or no entry.
    QString GetText(int n, int language) const;
    void SetText(int n, const QString& text);
    // A character entry's code, kept for the first 100 rows.
    int characterCode(int n) const;
    void setCharacterCode(int n, int code);
    long ownerId() const { return m_data->owner; }
    const QVector<qint32>& recordIds() const { return m_data->recordIds; }
    const QVector<qint32>& textIds() const { return m_data->textIds; }

private:
    struct Data {
        long owner = 0;
        QVector<qint32> recordIds;
        QVector<qint32> textIds;
        QVector<svTMIB_TEXT> texts;
        QVector<int> codes;
        FieldListRowArray rows;
    };
    int insertSorted(const FieldListRow& row, const svTMIB_TEXT& text);

    CVisuDoc* m_doc = nullptr;
    int m_language = 1;
    std::shared_ptr<Data> m_data;
};
