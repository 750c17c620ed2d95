#pragma once
// The host driver page: name, group, protocol, cycle time and comment of a driver over
// DriverRecordModel. When the chosen protocol's plug-in has a driver page, that page stands
// in the sheet at this page's tab (in a PluginPageFrame) and the shared controls move onto it;
// the plug-in page reaches this page only through the g_Driver* callbacks.
#include "CCBObjektNameOwner.h"
#include "DriverRecordModel.h"
#include "ObjectSheet.h"

#include <QPointer>

class CCBObjektDriverName;
class CCBObjektNameText;
class CPlcDriverDll;
class PropertySheet;
class QComboBox;
class QEvent;
class QGridLayout;
class QLineEdit;
class SheetInterface;

class CPageDriverBase;

// A plug-in's driver page as a page of the sheet: the sheet's calls go to the plug-in page
// as PlcPageMessage events; one it does not handle is done as the host page would.
class PluginPageFrame final : public ObjectPage {
    Q_OBJECT
public:
    PluginPageFrame(CPageDriverBase* host, QWidget* pluginPage);
    ~PluginPageFrame() override;
    QWidget* pluginPage() const { return m_plugin; }
    // 1 done, -1 refused, 0 not handled.
    int Send(int message);

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    CPageDriverBase* m_host;
    QPointer<QWidget> m_plugin;
};

class CPageDriverBase final : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 212;
    static constexpr int IdName = 1123, IdGroup = 1207, IdComment = 2037, IdCycleTime = 2035, IdProtocol = 2038;

    explicit CPageDriverBase(DriverRecordModel& model, QWidget* parent = nullptr);
    ~CPageDriverBase() override;

    void Setup(CVisuDoc* doc, const QString& defaultName, PropertySheet* sheet, SheetInterface* sheetInterface);
    int LoadDriver(qint32 id);
    void ShowProtocol();
    void ShowDriver(int mode);
    int StoreDriver(qint32 id);
    int DeleteDriver(qint32 id) { return m_model.DeleteDriver(id); }
    int ValidateDriver();
    void SwapDriverPage(int protocolType);
    int OnReload(qint32 id);
    DriverRecordModel& model() { return m_model; }
    svDRIVER& GetDriverRecord() { return m_model.record; }

    // PropertyPage
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCancel() override;

    // The handlers the g_Driver* callbacks run.
    int DriverOnInitDialog(QWidget* name, QWidget* group, QWidget* protocol, QWidget* comment, QWidget* cycle);
    int DriverDoDataExchange(bool save, int nameControlId);
    int DriverOnSetActive();
    int DriverPreTranslateMessage(QEvent* event, QWidget* target);
    int DriverOnSetModified(int modified);
    int DriverOnSelendok(long id, int controlId);
    int DriverOnUserEditChange(int controlId);
    int DriverOnUserNewObj(int controlId);
    int DriverOnUserRenameObj();
    int DriverOnSetfocusName(int controlId);
    void DriverOnSetfocusProtocolType();
    int DriverOnDropdownProtocolType();
    int DriverOnSelchangeProtocolType();
    int InitDriverProtocolType();
    void DriverOnSymbolUpdate();
    int OnUserApply();

    // The page that stands in the sheet, and the plug-in page in it (null for the host).
    PropertyPage* pageInSheet() const { return m_pageInSheet; }
    QWidget* pluginPage() const;
    PropertySheet* sheet() const { return m_sheet; }
    CCBObjektDriverName* nameCombo() const { return m_name; }
    CCBObjektNameText* groupCombo() const { return m_group; }
    QComboBox* protocolCombo() const { return m_protocol; }
    QLineEdit* commentEdit() const { return m_comment; }
    QLineEdit* cycleTimeEdit() const { return m_cycle; }
    bool protocolListFilled() const { return m_protocolFilled; }

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int controlId) override { DriverOnSelendok(id, controlId); }
    bool OnObjCheckChange(long, int) override;
    void OnObjEditChange(long, int controlId) override { DriverOnUserEditChange(controlId); }
    void OnObjNameFocus(long, int controlId) override { DriverOnSetfocusName(controlId); }
    void OnObjNewObj(long, int controlId) override { DriverOnUserNewObj(controlId); }
    void OnObjRenameObj(long, int) override { DriverOnUserRenameObj(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void adopt(QWidget* placeholder, QWidget* control);
    void reclaimControls();
    void showFields();
    void takeFields();
    QString tabTitle(PropertyPage* page) const;

    DriverRecordModel& m_model;
    CVisuDoc* m_doc = nullptr;
    PropertySheet* m_sheet = nullptr;
    SheetInterface* m_sheetInterface = nullptr;
    QGridLayout* m_grid = nullptr;
    CCBObjektDriverName* m_name = nullptr;
    CCBObjektNameText* m_group = nullptr;
    QComboBox* m_protocol = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_cycle = nullptr;
    PropertyPage* m_pageInSheet = nullptr;
    PropertyPage* m_pageForProtocol = nullptr;
    bool m_protocolFilled = false;
    bool m_applying = false;
    bool m_cancelled = false;
    bool m_firstActivation = false;
    bool m_focusBackToName = false;
    bool m_filling = false;
    int m_protocolChangeCounter = 0;
    int m_dropDownCounter = 0;
    int m_nameRefreshCounter = 0;
};
