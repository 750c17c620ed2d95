#pragma once
// The driver page of the TCP download protocol: the PLC's IP address and subnet mask in
// place of serial settings, and nine parameter combos at fixed places. The shared rows
// (name, group, protocol, cycle time, comment) are the program's controls moved onto this
// page, as on every plug-in driver page; a failed check may be stored anyway when the
// program settings allow it ("SaveInvalidGenDRV").
#include "CCBObjektNameOwner.h"
#include "DriverParameterControl.h"
#include "SchemaStations.h"

#include <QWidget>

#include <array>

class CDataExchange;
class CVisuDoc;
class IpAddressEdit;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
struct sPlcDriverInit;

class CPageDRIVER___Netrun : public QWidget, public CCBObjektNameOwner, public CDriverPageOwner {
public:
    static constexpr int ParameterCount = 9;
    // Controls of the nine combos: stop bits, parity, station number, highest station number,
    // retry, timeout, parameters 1 to 3.
    static const std::array<int, ParameterCount>& parameterControls();

    explicit CPageDRIVER___Netrun(QWidget* hostPage, QWidget* parent = nullptr);
    ~CPageDRIVER___Netrun() override;

    QWidget* hostPage() const { return m_host; }
    bool initialised() const { return m_initialised; }
    bool modified() const { return m_modified; }
    DriverParameterControl* parameter(int index) const { return m_params[size_t(index)]; }
    IpAddressEdit* ipAddress() const { return m_ip; }
    IpAddressEdit* subnetMask() const { return m_subnet; }

    void Load(const svDRIVER& driver, const sPlcDriverInit* init);
    int Save(svDRIVER& driver);
    void UpdateUseCounter();

    int OnInitDialog();
    int OnSetActive();
    int OnApply();
    bool DoDataExchange(bool saveAndValidate);

    int OnDrvPageConst(int message, QString* text) override;

    void OnObjSelEndOk(long, int) override { SetModified(); }
    bool OnObjCheckChange(long, int) override;
    void OnObjEditChange(long, int) override { SetModified(); }
    void OnObjNewObj(long, int controlId) override;
    void OnObjCopyAsObj(long, int controlId) override;
    void OnObjPropertiesObj(long, int controlId) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetModified();
    // The combos' checks of this protocol; false when one failed.
    virtual bool CheckParameters(CDataExchange& dx);
    // What a derived page adds to loading, showing, taking over and storing.
    virtual void LoadOptions(const svDRIVER&) {}
    virtual void ShowOptions() {}
    virtual bool TakeOptions(CDataExchange&) { return true; }
    virtual void SaveOptions(svDRIVER&) {}
    bool check(CDataExchange& dx, int index, int minimum, int maximum);
    // The grid of the parameter box, for the rows a derived page adds below.
    QGridLayout* parameterGrid() const { return m_grid; }
    CVisuDoc* document() const { return m_document; }

    svDRIVER m_record;

private:
    void buildControls();
    void setCaptions();
    void setUpCombos();
    void applyShowFlags();
    bool OfferSaveInvalid();
    DriverParameterControl* comboOf(int controlId) const;

    QWidget* m_host;
    CVisuDoc* m_document = nullptr;
    bool m_initialised = false;
    bool m_modified = false;
    bool m_cycleRowShown = true;       // the device has a cycle time for drivers
    bool m_parameterRowsShown = true;  // the device lets the parameters be edited
    std::array<QString, ParameterCount> m_texts;
    // Texts the user chose to store although the check failed ("" none).
    std::array<QString, ParameterCount> m_forced;
    quint32 m_ipValue = 0;
    quint32 m_subnetValue = 0;

    QComboBox* m_namePlaceholder = nullptr;
    QComboBox* m_groupPlaceholder = nullptr;
    QComboBox* m_protocolPlaceholder = nullptr;
    QLineEdit* m_commentPlaceholder = nullptr;
    QLineEdit* m_cyclePlaceholder = nullptr;
    QLabel* m_cycleLabel = nullptr;
    QLabel* m_cycleUnit = nullptr;
    QGroupBox* m_parameterBox = nullptr;
    QGridLayout* m_grid = nullptr;
    std::array<DriverParameterControl*, ParameterCount> m_params{};
    IpAddressEdit* m_ip = nullptr;
    IpAddressEdit* m_subnet = nullptr;
};
