#pragma once
// A graphic list (or the two-picture list of a touch field) without its windows: the
// VGMIB record and its picture entries (VGMIBTAB), read, edited and stored in one
// savepoint, with the largest picture size of the list. Picture names resolve inside the
// project's picture folder first, then the program's, never outside them.
#include "FileListRows.h"
#include "SchemaLists.h"

#include <QSize>
#include <QString>

class CVisuDoc;

// The file of a stored picture name ("Symbols\Pump.bmp"), found case-blind in the
// project's picture folder, then in the program's; empty when missing or when the name
// would leave them.
QString ResolvePictureFile(CVisuDoc* doc, const QString& name);

class GmibSheetModel {
public:
    static constexpr unsigned TextCaption = 66, TextTouchCaption = 26, TextDefaultName = 41865,
                              TextTouchDefaultName = 41866, TextEmpty = 51548, TextRangeConflict = 51719,
                              TextNotLoadable = 51726, TextRangeBounds = 81600, TextNoPicture = 81601,
                              HeaderRanges = 41879, HeaderStates = 41880;
    static constexpr int TwoPictureType = 16;
    static constexpr quint8 TwoPictureState = 0x80;

    explicit GmibSheetModel(FileListRows& rows);

    // The two-picture form follows the document's current object type. 0 or -1.
    int Init(CVisuDoc* doc, const QString* name);
    int Read(qint32 id);
    // 0, or -1 with nothing written.
    int StoreAll();
    // False after 51548 for an ordinary list without pictures.
    bool CheckRows();
    void TurnIntoCopy();
    // The name combo's messages, as for text lists.
    int Load(qint32 id);
    void TurnIntoNew();
    void CopyAsNew();

    // Appends a picture by its stored name; -1 (after 81601) when it is no picture, the
    // two-picture list is full or the name leaves the picture folders.
    int AddPicture(const QString& storedName);
    // First in -32767..32767, Last in First..32768; 0, or -1 after 81600 or 51719.
    int SetRange(int* row, int first, int last);
    int RemoveRow(int row);
    // Every picture loaded; one that cannot be loaded is an error line (51726) and skipped.
    QSize LargestPictureSize() const;

    bool twoPicture() const { return m_rows.twoState(); }
    bool listOptionShown() const;
    CVisuDoc* document() const { return m_doc; }
    FileListRows& rows() { return m_rows; }
    qint32 objectId() const { return m_objectId; }
    qint32 resultId() const { return m_resultId; }

    svGMIB record;
    QString name;
    QString group;
    QString comment;
    int listOption = 0;
    bool applyEnabled = true;

private:
    FileListRows& m_rows;
    CVisuDoc* m_doc = nullptr;
    QString m_callerName;
    qint32 m_objectId = 0;
    qint32 m_resultId = 0;
    int m_command = 0;
};
