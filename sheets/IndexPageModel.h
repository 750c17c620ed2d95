#pragma once
// The index addressing of a variable without its window: the index record (VMULTIPLEX,
// keyed by the variable's id) and its operand record (VMIBLIST, a list of one row under
// the variable's id, which [MuxTabID] names), with the use counts of the index variable
// and of an analog offset. Shared by the variable sheets.
#include "ProjectSchema.h"

#include <QString>

class CDaoUserRecordset;
class CVisuDoc;

class IndexPageModel {
public:
    static constexpr int IdEnabled = 1099, IdCount = 1107, IdStep = 1110, IdVariable = 1113, IdOffset = 1116,
                         IdVariableButton = 1403, IdOffsetButton = 1404;

    int Init(CVisuDoc* doc);
    // 0, or -1 when a record cannot be read.
    int Read(qint32 id);
    int Load(qint32 id);
    int Check();
    // Writes only when the page changed since its last load or store; 0 or -1.
    int Store(qint32 id);
    // 0, or -1 without a record or when a delete failed.
    int Delete();
    // Forgets the stored records: the next store creates new ones (a new object, a copy).
    void Detach();

    // The typed offset: a listed analog variable (id > 0) or an unsigned 32-bit constant.
    // False when the constant is not one.
    bool TakeOffset(const QString& text, qint32 variableId);
    void TakeIndexVariable(const QString& name, qint32 id);
    // The variable was to be created on the spot and was not: message 51213.
    void ClearIndexVariable();
    void ResetOffset();

    void MarkChanged() { changed = true; }

    bool enabled = false;
    QString variableText;
    qint32 variableId = 0;
    char variableType = 'A';
    QString offsetText;
    qint32 offsetId = 0;  // the constant's value for 'K'
    char offsetType = 'K';
    qint32 storedVariableId = 0;
    qint32 storedOffsetId = 0;
    qint32 count = 10;
    qint32 step = 1;
    qint32 recordId = 0;
    bool changed = false;
    int readState = -2;
    int command = 0;
    svMULTIPLEX multiplex;
    svMibList operand;

private:
    QString analogName(qint32 id) const;

    CVisuDoc* m_doc = nullptr;
    CDaoUserRecordset* m_multiplex = nullptr;
    CDaoUserRecordset* m_operands = nullptr;
};
