#pragma once
// The basic page of a digital variable without its window: reads a VDMIB row and its two
// state texts, stores the row with its texts and use counts and deletes it. A state text
// is a VDMIB_TEXT row that several variables may share; a changed text rewrites the shared
// row for all of them, unless the text combo is in local-edit mode, which gives this
// variable a row of its own. CPageDMIB_Basis moves values between these members and its
// controls.
#include "ProjectSchema.h"

#include <QString>

#include <array>

class CDaoUserRecordset;
class CVisuDoc;

struct DmibStateText {
    QString text;          // in the document's current language
    qint32 id = 0;         // the text row the variable names
    qint32 storedId = 0;   // the text row as last counted
    bool changed = false;  // typed since it was read or picked
    bool localEdit = false;  // the text combo's local-edit mode
};

class DmibBasisModel {
public:
    static constexpr int IdName = 1123, IdGroup = 1207, IdComment = 1097, IdPlcText = 1186, IdMode = 1185,
                         IdDefault0 = 1182, IdDefault1 = 1183, IdText0 = 1095, IdText1 = 1094, IdOption = 1751,
                         IdStartNumber = 1820;
    static constexpr int StartNumberMax = 6000;

    int Init(CVisuDoc* doc, const QString* name);
    // 0, or -1 when the row or one of its texts cannot be read.
    int Read(qint32 id);
    int Load(qint32 id);
    int Check();
    // 0, or -1 when a write failed (the caller's savepoint undoes the rest).
    int Store(qint32 id);
    // 0 deleted, -1 refused (still in use: message 51552) or failed.
    int Delete();
    void UpdateChangeMask();

    // The start number in Project.ini: mode 0 reads it, 1 writes it (class-1 panels only).
    // 0, or -1 without a device.
    int SaveNextNumber(int mode);
    bool StartNumberUsed() const;

    // An empty text row, every language empty (the export builds rows with it too).
    static void InitTextMembers(svDMIB_TEXT& row);

    void TurnIntoNew(const QString& typedName);
    void TurnIntoCopy();
    QString UniqueName(const QString& base) const;

    int deviceClass() const;
    // Field attribute flags: 0 default state offered, 1 access mode offered.
    bool AttributeOffered(int item) const;
    int language() const;

    CVisuDoc* document() const { return m_doc; }

    svDMIB record;
    svDMIB defaults;
    QString givenName;
    QString typedName;
    QString group;
    QString storedGroup;
    QString comment;
    QString plcText;
    int mode = 4;
    int defaultState = 0;
    bool option = false;
    int startNumber = 0;
    std::array<DmibStateText, 2> texts;
    qint32 currentId = 0;
    qint32 storedId = 0;
    qint32 storedPvId = 0;
    int command = 0;
    int changeMask = 0;
    bool modified = false;
    std::array<quint8, 12> attributes{};

private:
    void fillMembers(const svDMIB_TEXT& text0, const svDMIB_TEXT& text1);
    int storeTexts();
    QString iniPath() const;

    CVisuDoc* m_doc = nullptr;
    CDaoUserRecordset* m_set = nullptr;
};
