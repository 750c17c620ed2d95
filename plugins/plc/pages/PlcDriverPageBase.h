#pragma once
// What every plug-in driver page shares: the program's shared rows (name, group, protocol,
// cycle time, comment), which the program moves onto this page's placeholders; the parameter
// combos with their menus and modified mark; the IP address and subnet mask; and the sheet's
// steps arriving as page messages. Everything goes back to the program through the g_Driver*
// callbacks, always with the host page.
#include "CCBObjektNameOwner.h"
#include "DriverParameterControl.h"
#include "SchemaStations.h"

#include <QWidget>

#include <span>
#include <utility>
#include <vector>

class CVisuDoc;
class IpAddressEdit;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
struct sPlcDriverInit;

// Control ids of the shared rows' captions, as the program's driver page has them.
namespace driverpage {
inline constexpr int NameCaption = 2044, GroupCaption = 1489, ProtocolCaption = 2045, CycleCaption = 2046;
inline constexpr int CommentCaption = 51789, CycleUnit = 2049;
// The number at the start of a text, leading blanks skipped, as the C library reads it.
int leadingNumber(const QString& text);
// Message 3036: a parity of 0 to 2, its names (texts 721 to 723) taken as constants in "<>".
int ParityConstant(QString* text);
void setControlId(QWidget* w, int id);
}  // namespace driverpage

class PlcDriverPageBase : public QWidget, public CCBObjektNameOwner, public CDriverPageOwner {
public:
    ~PlcDriverPageBase() override;

    QWidget* hostPage() const { return m_host; }
    bool initialised() const { return m_initialised; }
    bool modified() const { return m_modified; }
    DriverParameterControl* parameter(int index) const { return m_params[size_t(index)]; }
    IpAddressEdit* ipAddress() const { return m_ip; }
    IpAddressEdit* subnetMask() const { return m_subnet; }

    void UpdateUseCounter();

    // The sheet's steps (PlcPageMessage numbers): 1 done or valid, -1 refused.
    virtual int OnInitDialog() = 0;
    int OnSetActive();
    int OnApply();
    // saveAndValidate: take the page over (false when a check failed); else show it.
    virtual bool DoDataExchange(bool saveAndValidate) = 0;

    // CCBObjektNameOwner: the parameter combos.
    void OnObjSelEndOk(long, int) override { SetModified(); }
    bool OnObjCheckChange(long, int) override;
    void OnObjEditChange(long, int) override { SetModified(); }
    void OnObjNewObj(long, int controlId) override;
    void OnObjCopyAsObj(long, int controlId) override;
    void OnObjPropertiesObj(long, int controlId) override;

protected:
    PlcDriverPageBase(QWidget* hostPage, std::span<const int> parameterControls, QWidget* parent);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetModified();

    // The shared rows with their placeholders and caption controls (captions set by the page).
    void addSharedRows(QBoxLayout* layout);
    // Caption control id and text id.
    void setCaptionTexts(std::span<const std::pair<int, unsigned>> captions);
    // One combo per parameter control in parent, of the element type elementTypes gives;
    // a plain combo where the program offers none.
    void createParameters(QWidget* parent, std::span<const int> elementTypes);
    void createAddressEdits(QWidget* parent, int ipControl, int subnetControl);
    // From Load: the document and which rows the device shows.
    void takeInit(const sPlcDriverInit* init);
    void preInitParameters(std::span<const char* const> recordKeys);
    void setUpCombos();
    // The program's own OnInitDialog over the placeholders; false when it refused.
    bool hostInitDialog();
    // The program's exchange of the shared rows; false when storing and it refused.
    bool hostExchange(bool save);
    void showCycleRow();
    // The stored kind and text of every combo into both records.
    void saveParameters(svDRIVER& driver, std::span<const char* const> recordKeys,
                        std::span<const QString> forced = {});

    QWidget* m_host;
    CVisuDoc* m_document = nullptr;
    bool m_initialised = false;
    bool m_modified = false;
    bool m_cycleRowShown = true;       // the device has a cycle time for drivers
    bool m_parameterRowsShown = true;  // the device lets the parameters be edited
    svDRIVER m_record;
    std::vector<QString> m_texts;  // what PreInit made of the stored parameters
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
    std::vector<DriverParameterControl*> m_params;
    IpAddressEdit* m_ip = nullptr;
    IpAddressEdit* m_subnet = nullptr;

private:
    DriverParameterControl* comboOf(int controlId) const;

    std::span<const int> m_parameterControls;
};
