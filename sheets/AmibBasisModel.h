#pragma once
// The basic page of an analog variable without its window: reads a VAMIB row into the
// page members, takes the typed limits and default through the range checks, stores the
// row with its use counts and deletes it. The page window (CPageAMIB_Basis) only moves
// values between these members and its controls.
#include "CUpdateUseCount.h"
#include "ProjectSchema.h"

#include <QString>

#include <array>

class CDaoUserRecordset;
class CVisuDoc;

struct AmibLimit {
    QString text;     // the constant as typed (cut), or the variable's name
    char type = ' ';  // 'K' constant, 'A' analog variable, ' ' none
    qint32 id = 0;    // the variable for 'A'
    qint32 trackedId = 0;  // the variable as last counted
};

// What the page's controls hold when it exchanges data.
struct AmibInput {
    QString upperText;
    qint32 upperId = 0;  // above 0: the listed analog variable of that name
    QString lowerText;
    qint32 lowerId = 0;
    QString defaultText;
    bool defaultHidden = false;
};

// Where and why an exchange failed: a message (caption 51553) or a range message with
// the bounds, at a control.
struct AmibFailure {
    unsigned message = 0;
    int control = 0;
    bool range = false;
    double minimum = 0;
    double maximum = 0;
};

class AmibBasisModel {
public:
    // Control ids the checks point at.
    static constexpr int IdName = 1123, IdType = 1103, IdMode = 1192, IdDefault = 1194, IdDecimals = 1196,
                         IdComment = 1198, IdPlcText = 1200, IdGroup = 1207, IdLower = 1635, IdUpper = 1636,
                         IdOption = 1751, IdScaling = 1773;

    AmibBasisModel();

    int Init(CVisuDoc* doc, const QString* name);
    // 0, or -1 when the row cannot be read.
    int Read(qint32 id);
    int Load(qint32 id);
    // Brings the change mask up to date; always valid.
    int Check();
    // 0, or -1 when the write failed. The counts move in the caller's savepoint.
    int Store(qint32 id);
    // 0 deleted, -1 refused (still in use: message 51552) or failed.
    int Delete();

    // The checks of the limits and the default, in the page's order; false with the
    // failure filled. Members change only as far as the checks passed.
    bool ExchangeValues(const AmibInput& input, AmibFailure* failure);
    void UpdateChangeMask();

    // The menu commands of the own name combo: a new object from the defaults, or a copy.
    void TurnIntoNew(const QString& typedName);
    void TurnIntoCopy();
    QString UniqueName(const QString& base) const;

    int deviceClass() const;
    // "Password" on a class-2 device with a password variable; exactCase for disabling.
    bool IsPasswordVariable(bool exactCase) const;
    // Field attribute flags: 0 default value, 1 access mode, 2 upper limit, 3 lower limit.
    bool AttributeOffered(int item) const;

    CVisuDoc* document() const { return m_doc; }
    CDaoUserRecordset* recordset() const { return m_set; }
    CUpdateUseCount& uses() { return m_uses; }

    svAMIB record;
    svAMIB defaults;
    QString givenName;
    QString typedName;
    QString group;
    QString storedGroup;
    QString comment;
    QString defaultText;
    double defaultValue = 0;
    int dataType = 1;
    int mode = 4;
    int decimals = 0;
    bool option = false;
    bool scaling = false;
    QString plcText;
    AmibLimit upper;
    AmibLimit lower;
    qint32 currentId = 0;
    qint32 storedId = 0;
    qint32 storedPvId = 0;
    int command = 0;
    int changeMask = 0;
    bool dataTypeChanged = false;
    bool modified = false;
    std::array<quint8, 20> attributes{};

private:
    void fillMembers();
    void readLimit(const QString& text, quint8 type, AmibLimit& limit);

    CVisuDoc* m_doc = nullptr;
    CDaoUserRecordset* m_set = nullptr;
    CUpdateUseCount m_uses;
};
