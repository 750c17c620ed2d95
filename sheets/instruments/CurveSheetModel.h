#pragma once
// The curve sheet without windows: its one page over a VCURVE row (name, group, comment,
// one or two analog variables, buffer size, trigger options) and the sheet's store in a
// savepoint. CSheetCurve and CPageCurve show it.
#include "CUpdateUseCount.h"
#include "InstrumentTexts.h"
#include "ProjectSchema.h"
#include "SheetProtocol.h"

#include <QString>

#include <functional>

class CDaoUserRecordset;
class CVisuDoc;

// What the page's controls hold when it exchanges data.
struct CurveInput {
    QString firstText;     // the first variable's picker text
    qint32 firstId = 0;    // its listed id (0 when the text names none)
    qint32 secondId = 0;
    long bufferSize = 0;
};

class CurveSheetModel : public SheetInterface {
public:
    static constexpr int IdName = 1256, IdGroup = 1260, IdComment = 1255, IdBuffer = 1316, IdFirst = 1267,
                         IdSecond = 1270, IdTriggerOption = 1714, LabelTriggerOption = 1771, IdTwoVariables = 1258,
                         IdFirstOnly = 1257, IdFirstButton = 1401, IdSecondButton = 1402;

    CurveSheetModel();

    int Init(CVisuDoc* doc, const QString* name);
    // 0, or -1 (below state -1, or the row cannot be read).
    int Read(qint32 id);
    // A new curve stays new: the picked curve serves as a template.
    int Load(qint32 id);
    // The buffer size and the first variable; the members take what passed.
    bool Exchange(const CurveInput& input, InstrumentFailure* failure);
    // Nothing is written while unmodified (0); -1 on failure.
    int Store(qint32 id);
    // 0 stored, -1 failed (rolled back, the sheet stays open).
    int StoreAll();

    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int newEditId) override;
    QString OnGetName() override { return typedName; }

    void TurnIntoNew();
    void TurnIntoCopy();

    // The options the device offers.
    bool triggeredRecording() const { return m_triggered; }
    CVisuDoc* document() const { return m_doc; }
    CUpdateUseCount& uses() { return m_uses; }
    qint32 ResultId() const { return m_resultId; }
    qint32 EditId() const { return m_editId; }
    QString UniqueName(const QString& base) const;

    svCURVE record;
    QString givenName;
    QString typedName;
    QString group;
    QString storedGroup;
    QString comment;
    qint32 storedFirst = 0;
    qint32 storedSecond = 0;
    bool secondOn = false;       // [TriggerMode] bit 0
    bool triggerOption = false;  // [TriggerMode] bit 1
    int bufferSize = 0;
    qint32 shownId = 0;
    int command = 0;
    int state = -2;
    bool modified = false;

    std::function<void()> onReloaded;

private:
    void fillMembers();

    CVisuDoc* m_doc = nullptr;
    CDaoUserRecordset* m_set = nullptr;
    CUpdateUseCount m_uses;
    qint32 m_editId = 0;
    qint32 m_resultId = 0;
    bool m_triggered = false;
};
