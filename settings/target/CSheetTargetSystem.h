#pragma once
// The target system sheet: the new-project wizard (summary, target system, configuration,
// driver, station, then the address-definition and language pages of the chosen family),
// the open command's choice of a missing target, and the target object's properties
// (target system, configuration, functions, window 4). Thin windows over the models of
// TargetSystemModel and TargetPagesModel.
#include "LanguageDefModel.h"
#include "ObjectSheet.h"
#include "StationPageModel.h"
#include "TargetPagesModel.h"
#include "TargetPcModel.h"
#include "TargetSystemModel.h"
#include "WindowPageModel.h"

#include <memory>

class CCBObjektNameEdit;
class CCBObjektNameText;
class CPageLnguDef;
class CPageProjektSummary;
class CPageStationBase;
class CPageTargetPc;
class CPageWindow;
class CSheetTargetSystem;
class FunctionPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CPageTargetSystem final : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 321, IdList = 1317, IdHint = 1319;
    // The main window's pane that names the model.
    static constexpr int StatusPane = 3;
    CPageTargetSystem(TargetSystemModel& model, CSheetTargetSystem* sheet);
    ~CPageTargetSystem() override;

    QListWidget* list() const { return m_list; }
    QLabel* hintLabel() const { return m_hint; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    void onSelection(int row);
    void onDoubleClick();

    TargetSystemModel& m_model;
    CSheetTargetSystem* m_owner;
    QListWidget* m_list = nullptr;
    QLabel* m_hint = nullptr;
    QString m_paneBefore;
};

class CPageTargetConfiguration final : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 339, IdMachineText = 1388, IdList = 1684, IdOption = 1714;
    CPageTargetConfiguration(TargetConfigModel& model, CSheetTargetSystem* sheet);

    QLineEdit* machineTextEdit() const { return m_text; }
    CCBObjektNameEdit* combo(TargetConfigModel::Combo combo) const { return m_combos[combo]; }
    QCheckBox* optionCheck() const { return m_option; }
    // The locked state (set by the open command before the sheet shows).
    void Lock();

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    void showModel();

    TargetConfigModel& m_model;
    CSheetTargetSystem* m_owner;
    QLineEdit* m_text = nullptr;
    CCBObjektNameEdit* m_combos[TargetConfigModel::ComboCount] = {};
    QPushButton* m_buttons[TargetConfigModel::ComboCount] = {};
    QComboBox* m_list = nullptr;
    QCheckBox* m_option = nullptr;
    bool m_filling = false;
};

class CPageTargetDriver final : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 426, IdPorts = 1544, IdProtocols = 1545, IdName = 1558, IdGroup = 1362;
    CPageTargetDriver(TargetDriverModel& model, CSheetTargetSystem* sheet);

    QListWidget* portList() const { return m_ports; }
    QListWidget* protocolList() const { return m_protocols; }
    QLineEdit* nameEdit() const { return m_name; }
    CCBObjektNameText* groupCombo() const { return m_group; }

    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    void showName();

    TargetDriverModel& m_model;
    CSheetTargetSystem* m_owner;
    QListWidget* m_ports = nullptr;
    QListWidget* m_protocols = nullptr;
    QLineEdit* m_name = nullptr;
    CCBObjektNameText* m_group = nullptr;
    bool m_filling = false;
};

class CSheetTargetSystem final : public ObjectSheet {
    Q_OBJECT
public:
    CSheetTargetSystem(const QString& caption, CVisuDoc* doc, TargetSheetMode mode, QWidget* parent = nullptr);
    ~CSheetTargetSystem() override;

    TargetSheetMode mode() const { return m_mode; }
    bool wizard() const { return m_mode == TargetSheetMode::NewProject; }
    // Whether there is a model to choose (else the sheet is cancelled at once).
    bool HasEntries() const { return !m_target.entries.isEmpty(); }

    // The target page validated a model (message 1031): the family's pages follow it.
    int OnDeviceChosen();
    // The driver page was left with a protocol (message 3032 to the station page).
    void OnProtocolChosen();
    // After Finish or OK from the open command: what the pages hold into the project.
    int ApplyToDocument();

    // The model the target page validated last (empty until then).
    const QString& chosenModel() const { return m_chosenModel; }
    TargetSystemModel& targetModel() { return m_target; }
    TargetConfigModel& configModel() { return m_config; }
    TargetDriverModel& driverModel() { return m_driver; }
    StationPageModel& stationModel() { return m_station; }
    TargetPcModel& addressModel() { return m_addresses; }
    LanguageDefModel* languageModel() const { return m_languageModel; }

    CPageTargetSystem* targetPage() const { return m_targetPage; }
    CPageTargetConfiguration* configPage() const { return m_configPage; }
    CPageTargetDriver* driverPage() const { return m_driverPage; }
    CPageStationBase* stationPage() const { return m_stationPage.get(); }
    CPageTargetPc* addressPage() const { return m_addressPage; }
    CPageLnguDef* languagePage() const { return m_languagePage; }
    CPageProjektSummary* summaryPage() const { return m_summary; }
    PropertyPage* functionPage() const { return m_functionView; }
    CPageWindow* windowPage() const { return m_windowPage; }

public slots:
    void accept() override;

private:
    void addLanguagePage(LanguageDefModel::Kind kind);

    TargetSheetMode m_mode;
    TargetSystemModel m_target;
    TargetConfigModel m_config;
    TargetDriverModel m_driver;
    StationPageModel m_station;
    TargetPcModel m_addresses;
    WindowPageModel m_window;
    std::unique_ptr<LanguageDefModel> m_languages[3];
    bool m_languageLoaded[3] = {};
    LanguageDefModel* m_languageModel = nullptr;
    std::unique_ptr<FunctionPage> m_functions;

    CPageProjektSummary* m_summary = nullptr;
    CPageTargetSystem* m_targetPage = nullptr;
    CPageTargetConfiguration* m_configPage = nullptr;
    CPageTargetDriver* m_driverPage = nullptr;
    std::unique_ptr<CPageStationBase> m_stationPage;
    CPageTargetPc* m_addressPage = nullptr;
    CPageLnguDef* m_languagePages[3] = {};
    CPageLnguDef* m_languagePage = nullptr;
    PropertyPage* m_functionView = nullptr;
    CPageWindow* m_windowPage = nullptr;
    QString m_chosenModel;
    int m_stationProtocol = -1;
    bool m_applied = false;
};

// The sheet in the given mode; 12325 after Finish of the wizard, 1 after OK, else 0. In the
// new and open modes the choice is applied to the document on success.
int RunTargetSystemSheet(CVisuDoc* doc, TargetSheetMode mode);
// Registers the sheet as the document's target-system sheet.
void installTargetSystemSheet();
