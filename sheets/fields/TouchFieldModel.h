#pragma once
// The touch-field sheet without windows: the two-picture list the field shows (its own
// record and picture rows, written on Apply or OK in one savepoint), the field's comment
// and level, and the predefined function the touch runs (set, reset or toggle a bit, or
// change to a page), kept in the field's function buffer.
//
//     TouchFieldModel touch(doc, field, buffer);
//     touch.Read(field.m_recField.SymLstID);  touch.Open();
//     touch.kind = TouchFieldModel::SetBit;  touch.objectId = variableId;
//     touch.StoreAll();
#include "FileListRows.h"
#include "FilteredNameLists.h"
#include "GmibSheetModel.h"

#include <QString>
#include <QtGlobal>

class CDrawDynField;
class CFunctionBuffer;
class CVisuDoc;

struct TouchFunctionRow {
    const char* file;
    qint32 number;
    char letter;  // the parameter's kind
};

class TouchFieldModel {
public:
    enum Kind : int { SetBit = 0, ResetBit = 1, ToggleBit = 2, ChangePage = 3, NoFunction = 4 };
    static constexpr unsigned TextCaption = 26, TextDefaultName = 41866, TextNoList = 41881, CaptionWarning = 51554;
    static constexpr quint8 TwoPictureState = 0x80;
    static constexpr quint32 StateKeyPressed = 0x40, StateKeyReleased = 0x80;
    static const TouchFunctionRow& FunctionRow(int kind);

    TouchFieldModel(CVisuDoc* doc, CDrawDynField& field, CFunctionBuffer& buffer);

    // The two-picture list of id (a new one for 0); 0 or -1.
    int Read(qint32 id);
    // Another existing list by its id, nothing stored; 0 or -1.
    int Load(qint32 id);
    // The field's comment, level and function kind.
    void Open();
    // A new list: the default name unless one is typed.
    void NewList(const QString& typed);
    // Copy of the shown list: its stored record and pictures under the shown name made
    // unique, written as a new list on Apply or OK.
    void CopyList();

    // Apply and OK: the list (when named), the field's settings and its function, in one
    // savepoint; 0, or -1 with nothing written and the field as it was.
    int StoreAll();
    // The field's comment, level and function; 0.
    int Store();

    // The picture size of a list without pictures: the field's rectangle.
    QSize PictureSize() const;

    // The two-picture list: record, name, group and picture rows.
    GmibSheetModel& list() { return m_list; }
    qint32 listId() const { return m_listId; }
    CDrawDynField& field() { return m_field; }
    CVisuDoc* document() const { return m_doc; }
    // The project's two-picture lists ([State] 128) for the name combo; it outlives the
    // sheet's pages.
    CObjectNameList& twoPictureLists() { return m_twoPictureLists; }

    QString comment;
    int level = 0;
    int kind = NoFunction;
    qint32 objectId = 0;
    bool functionChanged = false;

private:
    CVisuDoc* m_doc;
    CDrawDynField& m_field;
    CFunctionBuffer& m_buffer;
    FileListRows m_rows;
    GmibSheetModel m_list;
    CObjectNameList m_twoPictureLists;
    qint32 m_listId = 0;
};
