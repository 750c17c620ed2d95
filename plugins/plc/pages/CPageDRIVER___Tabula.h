#pragma once
// The driver page of the PLC plug-ins: it stands in the driver sheet in place of the
// program's own driver page, shows the twelve communication parameters where the protocol's
// profile places them and moves them between the driver record and its combos. The shared
// rows (name, group, protocol, cycle time, comment) are the program's own controls, which the
// program moves onto this page's placeholders; everything goes back to the program through
// the g_Driver* callbacks, always with the host page.
#include "CCBObjektNameOwner.h"
#include "DriverParameterControl.h"
#include "SchemaStations.h"

#include <QSize>
#include <QWidget>

#include <array>

class CDataExchange;
class CVisuDoc;
class IpAddressEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
struct sPlcDriverInit;

class CPageDRIVER___Tabula : public QWidget, public CCBObjektNameOwner, public CDriverPageOwner {
public:
    static constexpr int ParameterCount = 12;
    // The grid in which profiles give positions, and its size on this page in pixels.
    static constexpr QSize GridSize{320, 150};
    static constexpr QSize AreaSize{640, 300};

    CPageDRIVER___Tabula(QWidget* hostPage, int pageIndex, const QString& languageCode, QWidget* parent = nullptr);
    ~CPageDRIVER___Tabula() override;

    QWidget* hostPage() const { return m_host; }
    int pageIndex() const { return m_pageIndex; }
    bool initialised() const { return m_initialised; }
    bool modified() const { return m_modified; }
    const svDRIVER& shownRecord() const { return m_record; }
    DriverParameterControl* parameter(int index) const { return m_params[size_t(index)]; }
    QWidget* parameterWidget(int index) const;
    IpAddressEdit* ipAddress() const { return m_ip; }
    IpAddressEdit* subnetMask() const { return m_subnet; }

    // The exports' work on this page.
    void Load(const svDRIVER& driver, const sPlcDriverInit* init);
    int Save(svDRIVER& driver);
    void UpdateUseCounter();

    // The sheet's steps (PlcPageMessage numbers): 1 done or valid, -1 refused.
    int OnInitDialog();
    int OnSetActive();
    int OnApply();
    // saveAndValidate: take the page over (false when a check failed); else show it.
    bool DoDataExchange(bool saveAndValidate);

    // Messages 3033 to 3036: may the typed text be stored as a constant.
    int OnDrvPageConst(int message, QString* text) override;

    // CCBObjektNameOwner: the parameter combos.
    void OnObjSelEndOk(long, int) override { SetModified(); }
    bool OnObjCheckChange(long, int) override;
    void OnObjEditChange(long, int) override { SetModified(); }
    void OnObjNewObj(long, int controlId) override;
    void OnObjCopyAsObj(long, int controlId) override;
    void OnObjPropertiesObj(long, int controlId) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setCaptions();
    void setUpCombos();
    void ReadDriverFieldLayout();
    void ApplyDriverFieldLayout();
    void applyShowFlags();
    void SetModified();
    DriverParameterControl* comboOf(int controlId) const;
    int stationLimit(const char* key, int defaultValue) const;

    QWidget* m_host;
    int m_pageIndex;
    QString m_languageCode;
    QString m_profilePath;
    CVisuDoc* m_document = nullptr;
    bool m_cycleRowShown = true;
    bool m_parameterRowsShown = true;
    bool m_initialised = false;
    bool m_modified = false;
    svDRIVER m_record;
    std::array<QString, ParameterCount> m_texts;   // what PreInit made of the stored parameters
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
    QWidget* m_area = nullptr;
    std::array<DriverParameterControl*, ParameterCount> m_params{};
    IpAddressEdit* m_ip = nullptr;
    IpAddressEdit* m_subnet = nullptr;

    // Rows of the profile in its order (14 with the IP address and subnet mask).
    struct Row {
        QWidget* input = nullptr;
        QLabel* label = nullptr;
        bool shown = false;
        QRect inputRect;
        QRect labelRect;
    };
    std::array<Row, 14> m_rows;
    QSize m_pageSize;
};
