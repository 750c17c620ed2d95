#pragma once
// A text list or a semigraphic object without its windows: the VTMIB record, its entries
// (VTMIBTAB) and their texts (VTMIB_TEXT), read, edited and stored in one savepoint.
// Both sheets' pages work on one FieldListRows; this model holds the general page's data
// and the row edits of the attribute page.
//
//     FieldListRows rows;
//     TmibSheetModel list(rows, TmibSheetModel::Kind::TextList);
//     list.Init(doc, nullptr);  list.Read(0);
//     list.SaveRow(-1, "Off", 0, 0);  list.SaveRow(-1, "On", 1, 1);
//     if (list.CheckApply()) list.StoreAll();
#include "FieldListRows.h"
#include "SchemaLists.h"

#include <QList>
#include <QString>

class CVisuDoc;

class TmibSheetModel {
public:
    enum class Kind { TextList, Semigraphic };
    static constexpr unsigned TextCaption = 51546, TextSemigraphicCaption = 44, TextDefaultName = 41864,
                              TextSemigraphicDefaultName = 43, TextEmpty = 51548, TextRangeConflict = 51719,
                              TextInUse = 51552, TextAskDelete = 51535, TextDefault = 51533,
                              TextRangeBounds = 81600, HeaderRanges = 41857, HeaderPositions = 41858,
                              HeaderCharacters = 42;
    static constexpr int NumberFieldMax = 6000;

    TmibSheetModel(FieldListRows& rows, Kind kind);

    // Binds the document and remembers the caller's name for a new object. 0 or -1.
    int Init(CVisuDoc* doc, const QString* name);
    // 0 for a new object. 0, or -1 when the record or its entries cannot be read.
    int Read(qint32 id);
    // A new id for a new object, then everything in one savepoint: 0, or -1 with nothing
    // written and the entries as before.
    int StoreAll();
    // 1 deleted, 0 refused or cancelled, -1 a step failed (nothing deleted then).
    int Delete(qint32 id);
    // False after 51548 when there is no entry.
    bool CheckApply();
    // The sheet of the object now edits a new copy: every entry and text gets a new id.
    void TurnIntoCopy();
    // The name combo's messages: another stored object (0 or -1), a new object, a copy of
    // the shown one under a free name; the last two store as new objects.
    int Load(qint32 id);
    void TurnIntoNew();
    void CopyAsNew();

    // The range proposed for a new entry after the last one (0, 0 for the first).
    void ProposeRange(int* first, int* last) const;
    // Saves the entry being edited (row -1 or past the end: the new entry). 0, or -1
    // after 51719 (overlap) or 81600 (bounds); *row follows the entry.
    int SaveRow(int* row, const QString& text, int first, int last);
    int SaveRow(int row, const QString& text, int first, int last) { return SaveRow(&row, text, first, last); }
    // -1 for the default entry of value-range panels.
    int RemoveRow(int row);
    // Semigraphic: appends one entry per code, at the next positions.
    void AddCharacters(const QList<int>& codes);

    // Text panels (1) number their entries and have the number field; text and graphic
    // panels (2) have no visible default entry; the others offer the list option.
    int family() const;
    bool numbered() const { return family() == 1 || family() == 2; }
    bool numberFieldShown() const { return family() == 1; }
    bool listOptionShown() const { return m_kind == Kind::TextList && !numbered(); }
    unsigned rowHeader() const;

    Kind kind() const { return m_kind; }
    CVisuDoc* document() const { return m_doc; }
    FieldListRows& rows() { return m_rows; }
    qint32 objectId() const { return m_objectId; }
    qint32 resultId() const { return m_resultId; }
    int command() const { return m_command; }

    svTMIB record;
    QString name;
    QString group;
    QString comment;
    int listOption = 0;
    int numberField = 0;
    // The sheet's Apply is enabled (something changed); a store without it writes nothing.
    bool applyEnabled = true;

private:
    int storeRecord(qint32 id);

    FieldListRows& m_rows;
    Kind m_kind;
    CVisuDoc* m_doc = nullptr;
    QString m_callerName;
    qint32 m_objectId = 0;
    qint32 m_resultId = 0;
    int m_command = 0;
};
