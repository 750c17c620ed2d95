#pragma once
// The basic page of a string variable without its window: reads a VSMIB row, checks the
// length against the default text and the panel's maximum, stores and deletes the row.
// CPageSMIB_Basis moves values between these members and its controls.
#include "ProjectSchema.h"

#include <QString>

#include <array>
#include <functional>

class CDaoUserRecordset;
class CVisuDoc;

// The longest string a panel takes: class 1 and 2 panels by the parameter of the
// variable's function 8448 ("NO" when it has none: 20; shorter than 2 characters: 40
// or 80; "K" and a number: that number); every other class 255.
int StringMaxLength(int deviceClass, const QString& parameter);

// Why an exchange failed, at which control.
struct SmibFailure {
    unsigned message = 0;  // 14 too long a default text, 51473 length out of range, 1212 shorter than the default
    int control = 0;
    QString inserts[3];
};

class SmibBasisModel {
public:
    static constexpr int IdName = 1123, IdGroup = 1207, IdMode = 1126, IdComment = 1201, IdPlcText = 1202,
                         IdDefault = 1142, IdOption = 1751, IdLength = 1102;
    static constexpr int FunctionMaxLength = 8448;

    int Init(CVisuDoc* doc, const QString* name, int presetLength);
    int Read(qint32 id);
    int Load(qint32 id);
    int Check();
    int Store(qint32 id);
    int Delete();
    void UpdateChangeMask();

    // The maximum length now (asks the sheet for the function parameter on class 1 and 2).
    int MaxLength() const;
    // The typed default text and length against the maximum; false with the failure.
    bool ExchangeValues(const QString& defaultText, const QString& lengthText, SmibFailure* failure);

    void TurnIntoNew(const QString& typedName);
    void TurnIntoCopy();
    QString UniqueName(const QString& base) const;
    int deviceClass() const;
    // Field attribute flags: 0 default text offered, 1 access mode offered.
    bool AttributeOffered(int item) const;
    CVisuDoc* document() const { return m_doc; }

    // The sheet's answer to the function-parameter question.
    std::function<QString(int function)> functionParameter;

    svSMIB record;
    svSMIB defaults;
    QString givenName;
    QString typedName;
    QString group;
    QString storedGroup;
    QString comment;
    QString plcText;
    QString defaultText;
    int mode = 4;
    int length = 20;
    int presetLength = -1;
    bool option = false;
    qint32 currentId = 0;
    qint32 storedId = 0;
    qint32 storedPvId = 0;
    int command = 0;
    int changeMask = 0;
    bool modified = false;
    std::array<quint8, 12> attributes{};

private:
    void fillMembers();

    CVisuDoc* m_doc = nullptr;
    CDaoUserRecordset* m_set = nullptr;
};
