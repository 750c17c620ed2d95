#pragma once
// The basic page of the string variable sheet (dialog 292): name, group, comment, access
// mode, length and default text over SmibBasisModel. The default text edit offers the
// character table and the edit commands in its context menu (454).
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

#include <memory>

class CCBObjektName;
class CDataExchange;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class SmibSheetModel;

class CPageSMIB_Basis : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 292;
    static constexpr unsigned DefaultTextMenu = 454;
    static constexpr int CmdCharTable = 846, CmdSelectAll = 57642, CmdUndo = 57643, CmdCut = 57635, CmdCopy = 57634,
                         CmdPaste = 57637;
    explicit CPageSMIB_Basis(SmibSheetModel& sheet, QWidget* parent = nullptr);

    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    QString nameText() const;
    CCBObjektName* nameCombo() const { return m_name; }
    QLineEdit* defaultEdit() const { return m_default; }
    QLineEdit* lengthEdit() const { return m_length; }
    // Menu 454 with its items enabled as the edit allows.
    std::unique_ptr<QMenu> BuildDefaultTextMenu();
    void OnDefaultTextCommand(int command);

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;
    void OnObjRenameObj(long id, int controlId) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exchange(CDataExchange* dx);
    void modified();

    SmibSheetModel& m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_plcText = nullptr;
    QComboBox* m_mode = nullptr;
    QLineEdit* m_length = nullptr;
    QLineEdit* m_default = nullptr;
    QCheckBox* m_option = nullptr;
    bool m_filling = false;
};
