#pragma once
// The PLC connection page: PC name, driver and comment over PcPageModel. When the chosen
// driver's plug-in has a PLC-variable page, that page stands in the sheet at this page's
// tab (in a PcPluginFrame) and reaches the model only through the g_Pc* callbacks.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"
#include "PcPageModel.h"

#include <QList>
#include <QPointer>

class CCBObjektName;
class QAbstractButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class CPagePc;

// A plug-in's PLC-variable page as a page of the sheet.
class PcPluginFrame final : public ObjectPage {
    Q_OBJECT
public:
    PcPluginFrame(CPagePc* host, QWidget* pluginPage);
    ~PcPluginFrame() override;
    QWidget* pluginPage() const { return m_plugin; }
    bool OnSetActive() override;
    bool OnApply() override;

private:
    CPagePc* m_host;
    QPointer<QWidget> m_plugin;
};

class CPagePc final : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 200;
    static constexpr int IdName = 1003, IdDriver = 1018, IdComment = 1037, IdCommentCaption = 1437,
                         IdHintNoPc = 1477, IdHintNoDriver = 1479, IdOwnPc = 2022, IdArrayBit = 2023;

    // The model outlives the page; the page registers itself as the model's host.
    explicit CPagePc(PcPageModel& model, QWidget* parent = nullptr);
    ~CPagePc() override;

    PcPageModel& model() { return m_model; }
    // The page that stands in the sheet now (this page or the plug-in's frame).
    PropertyPage* pageInSheet() const { return m_pageInSheet; }
    void SetSheet(PropertySheet* sheet) { m_sheet = sheet; }
    // Fills the controls from the model.
    void ShowPc();

    CCBObjektName* nameCombo() const { return m_name; }
    QComboBox* driverCombo() const { return m_driver; }
    QLineEdit* commentEdit() const { return m_comment; }
    QLabel* hintNoPc() const { return m_hintNoPc; }
    QLabel* hintNoDriver() const { return m_hintNoDriver; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int) override;
    bool OnObjCheckChange(long, int) override;
    void OnObjEditChange(long, int) override;
    void OnObjNameFocus(long, int) override;
    void OnObjNewObj(long, int) override;
    void OnObjCopyAsObj(long, int) override;
    void OnObjRenameObj(long, int) override;

private:
    void swapPage(QWidget* oldPage, QWidget* newPage);
    void fillDrivers();
    void takeBackControls();
    // The host part of the plug-in page's exchange: name, comment and the host's checks.
    int exchangeHostPart(bool save);
    QAbstractButton* pluginButton(int id) const;
    void onDriverChosen(int index);

    PcPageModel& m_model;
    PropertySheet* m_sheet = nullptr;
    PropertyPage* m_pageInSheet = nullptr;
    CCBObjektName* m_name = nullptr;
    QComboBox* m_driver = nullptr;
    QLineEdit* m_comment = nullptr;
    QLabel* m_hintNoPc = nullptr;
    QLabel* m_hintNoDriver = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_lent;  // controls shown in the plug-in page's placeholders
    bool m_filling = false;
};

// The embedding sheets' PLC connection page and its window, and the PC entry.
void installPlcConnectionPage();
