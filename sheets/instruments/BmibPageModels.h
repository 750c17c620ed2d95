#pragma once
// The two pages of the bar graph and pointer instrument sheet without windows: the base
// page (name, group, comment, pointer symbol) over the VBMIB or VPMIB row, and the scale
// page (layout, limits, decimals, colours) over the object's VSCAL row. The windows
// (CPageBMIBBase, CPageBMIBScale) only move values between these members and controls.
#include "CUpdateUseCount.h"
#include "InstrumentTexts.h"
#include "PointerSymbol.h"
#include "ProjectSchema.h"

#include <QString>

class CDaoUserRecordset;
class CVisuDoc;

// Both variants in one row: the bar graph leaves [FktParameter] alone.
svBMIB barRowOf(const svPMIB& record);
svPMIB pointerRowOf(const svBMIB& row);

class BmibBaseModel {
public:
    static constexpr int IdName = 1223, IdGroup = 1225, IdComment = 1222, IdFont = 1793, IdCode = 1794,
                         IdSymbolButton = 1397, LabelFont = 1791, LabelCode = 1792, LabelGraphic = 1795;

    int Init(CVisuDoc* doc, bool pointer, const QString* name);
    // 0, or -1 when refused, unreadable, or a pointer symbol without ";".
    int Read(qint32 id);
    int Load(qint32 id);
    // The range checks of the pointer symbol as typed.
    bool CheckSymbol(InstrumentFailure* failure) const;
    // Writes nothing while no page of the sheet is modified (answer 0); -1 on failure.
    int Store(qint32 id, bool sheetModified);
    // What the preview shows for the typed symbol.
    PointerSymbol previewSymbol() const { return ClampPointerSymbol(symbol); }

    void TurnIntoNew(const QString& typedName);
    void TurnIntoCopy();
    QString UniqueName(const QString& base) const;

    CVisuDoc* document() const { return m_doc; }
    CDaoUserRecordset* recordset() const { return m_set; }
    bool isPointer() const { return m_pointer; }

    svPMIB record;
    PointerSymbol symbol;
    QString givenName;
    QString typedName;
    QString group;
    QString storedGroup;
    QString comment;
    qint32 shownId = 0;
    int command = 0;
    int state = -2;
    bool modified = false;

private:
    void fillMembers();

    CVisuDoc* m_doc = nullptr;
    CDaoUserRecordset* m_set = nullptr;
    bool m_pointer = false;
};

struct ScaleLimit {
    int source = 0;          // 0 constant, 1 analog variable
    qint32 constant = 0;
    qint32 variable = 0;     // the picked variable (source 1)
    qint32 stored = 0;       // the variable as last counted
};

class BmibScaleModel {
public:
    static constexpr int IdPreview = 1070, IdPosition = 1075, IdScaleColour = 1077, IdFrameColour = 1283,
                         IdUpperButton = 1401, IdLowerButton = 1402, IdUpperVariable = 1072, IdLowerVariable = 1074,
                         IdScaleOn = 1076, IdMiddle = 1068, IdReverse = 1069, IdUpperSource = 1071,
                         IdLowerSource = 1073, IdDecimals = 1391, IdUpperConstant = 1665, IdLowerConstant = 1664,
                         IdHorizontal = 1278, IdVertical = 1280, LabelUpper = 1396, LabelLower = 1399,
                         LabelScaleOn = 1759, LabelFrame = 1760, LabelScaleColour = 1756, LabelPosition = 1757,
                         LabelDecimals = 1758;

    // record: the sheet's object row, whose layout bits and frame colour the page edits.
    int Init(CVisuDoc* doc, svPMIB* record, bool pointer);
    // The row of owner key (0: the default row); 0, or -1.
    int Read(qint32 key);
    // Rolls the uses back and reads again.
    int Reload(qint32 key);
    // What the page fixes when it first shows: the scale switch, the pointer's colour and
    // the graphic family's constant limits.
    void ApplyDisplayRules();

    // Layout v (bit 1 vertical, bit 0 position entry); true when the position box is to be
    // refilled (the vertical bit changed, or the first layout).
    bool ApplyLayout(int v);
    int layout() const { return m_layout; }
    bool vertical() const { return (m_layout & 2) != 0; }
    void SetScaleOn(bool on);

    // Source changes of the limits, with the graphic family's rules.
    void SetUpperSource(int source);
    void SetLowerSource(int source);
    bool upperSourceLocked() const { return m_upperLocked; }
    bool lowerSourceLocked() const { return m_graphicFamily; }
    bool lowerConstantLocked() const { return m_graphicFamily && upper.source == 1; }
    bool middleLocked() const { return m_pointer || m_upperLocked; }

    // A copy counts its limit variables once more at its first store.
    void ForgetStoredUses() { upper.stored = lower.stored = 0; }
    // Decimals and crossed constant limits; fills the row and the record's layout bits.
    bool Exchange(InstrumentFailure* failure);
    // -1 means the current owner. Nothing is written for the current owner while
    // unmodified; another owner gets a new row. 0, or -1.
    int Store(qint32 owner);

    // What a failed store puts back.
    struct State {
        svSCAL row;
        ScaleLimit upper, lower;
        qint32 owner = 0;
        bool modified = false;
    };
    State trail() const { return {row, upper, lower, m_owner, modified}; }
    void restore(const State& s)
    {
        row = s.row;
        upper = s.upper;
        lower = s.lower;
        m_owner = s.owner;
        modified = s.modified;
    }

    CUpdateUseCount& uses() { return m_uses; }
    bool scaleAllowed() const { return m_scaleAllowed; }
    bool colourAllowed() const { return m_colourAllowed; }
    bool graphicFamily() const { return m_graphicFamily; }
    bool isPointer() const { return m_pointer; }
    qint32 ownerId() const { return m_owner; }
    svPMIB* record() const { return m_record; }

    svSCAL row;
    ScaleLimit upper;
    ScaleLimit lower;
    int decimals = 0;
    int position = 0;
    bool scaleOn = false;
    bool middle = false;
    bool reverse = false;
    int state = -2;
    bool modified = false;

private:
    void readLimit(const QString& text, ScaleLimit& limit);

    CVisuDoc* m_doc = nullptr;
    svPMIB* m_record = nullptr;
    CUpdateUseCount m_uses;
    qint32 m_owner = 0;
    int m_layout = -1;
    int m_readLayout = 0;
    bool m_pointer = false;
    bool m_scaleAllowed = true;
    bool m_colourAllowed = true;
    bool m_graphicFamily = false;
    bool m_upperLocked = false;
};

// Whether a family-2 panel's model name locks the upper limit to a constant: it begins
// with the letter of "rv-14", "rv-16", "rv-19" and is none of them (case-blind).
bool ModelLocksUpperLimit(const QString& modelName);
