/*
 * Shows, checks and stores a driver's settings on a page whose layout, captions and station limits
 * come from a protocol profile. The constructor creates twelve parameter combos and two address
 * edits and ties them to fourteen rows; OnInitDialog then reads from the profile where each row
 * goes and whether it is shown. IP address and subnet mask share the record's Baudrate and
 * Databits with the first two combos, so the rows shown decide which control is checked and which
 * one is stored. Load may come before OnInitDialog, in which case the display waits for it.
 */
#include "CPageDRIVER___Tabula.h"

#include "ControlIds.h"
#include "DataExchange.h"
#include "DriverAdjustment.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "PluginSkeleton.h"
#include "ProfileFile.h"
#include "plc_api.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextPage = 51550, TextName = 21006, TextGroup = 51448, TextProtocol = 21007, TextCycle = 21008,
                   TextComment = 51789, TextParameters = 21009, TextIpAddress = 6016, TextSubnet = 6017,
                   TextCycleUnit = 81421, TextFileCode = 81413;
// The parameter captions, baud rate ... parameter 3 in table order (the file code has no number of its own).
constexpr unsigned ParameterTexts[] = {104, 105, 106, 107, 108, 109, TextFileCode, 111, 112, 113, 114, 115};

constexpr int IdParameterBox = 2048;
// The numbers 1056 and 1011 belong to the first two combos on this page, whereas the TCP download
// page uses them for its address edits. Identifiers cannot be carried over from one page to the
// other.
constexpr int IdIpAddress = 1057, IdSubnet = 1012;

// Parameter combos and their captions, in the record's order (baud rate ... parameter 3).
constexpr int ParameterControls[] = {1056, 1011, 1023, 1028, 1058, 1061, 1042, 1044, 1046, 1048, 1050, 1052};
// Controls, captions, keys and ParameterTexts are matched by position, and DoDataExchange
// addresses the combos by the same positions. A change of order has to be made in all of them.
constexpr int ParameterCaptions[] = {1532, 1583, 1584, 1585, 1534, 1536, 1586, 1587, 1588, 1589, 1590, 1591};
// The record's keys in the same order.
constexpr const char* ParameterKeys[] = {"Baudrate", "Databits", "Stopbits", "Parity", "StationNo", "MaxStationNo",
                                         "Filecode", "Retry", "Timeout", "Parameter1", "Parameter2", "Parameter3"};

using driverpage::leadingNumber;
using driverpage::setControlId;

QLabel* newLabel(QWidget* parent, int id)
{
    auto* label = new QLabel(parent);
    setControlId(label, id);
    return label;
}

}  // namespace

CPageDRIVER___Tabula::CPageDRIVER___Tabula(QWidget* hostPage, int pageIndex, const QString& languageCode,
                                           QWidget* parent)
    : PlcDriverPageBase(hostPage, ParameterControls, parent), m_pageIndex(pageIndex), m_languageCode(languageCode)
{
    m_profilePath = ProtocolProfileOf(pageIndex);
    buildControls();
}

void CPageDRIVER___Tabula::buildControls()
{
    setWindowTitle(loadText(TextPage));
    auto* layout = new QVBoxLayout(this);
    addSharedRows(layout);

    // The parameter rows sit where the profile places them, in a fixed area of the page.
    m_parameterBox = new QGroupBox(this);
    setControlId(m_parameterBox, IdParameterBox);
    auto* boxLayout = new QVBoxLayout(m_parameterBox);
    m_area = new QWidget(m_parameterBox);
    // The fixed size matters beyond the look: OnInitDialog takes it as the page size from which
    // the profile's places are worked out.
    m_area->setFixedSize(AreaSize);
    boxLayout->addWidget(m_area);
    layout->addWidget(m_parameterBox);
    layout->addStretch(1);

    const std::array<int, ParameterCount> elementTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    createParameters(m_area, elementTypes);
    createAddressEdits(m_area, IdIpAddress, IdSubnet);

    // The fourteen rows in profile order.
    int param = 0;
    // Address fields are recognised by their control number; every other field takes the next
    // combo. The field table must therefore list the twelve parameters in the order of
    // ParameterControls, with the two addresses anywhere between them.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const DriverField& field = driverFields()[row];
        if (field.control == IdIpAddress)
            m_rows[row].input = m_ip;
        else if (field.control == IdSubnet)
            m_rows[row].input = m_subnet;
        else
            m_rows[row].input = m_params[size_t(param++)]->parameterWidget();
        m_rows[row].label = newLabel(m_area, field.label);
        m_rows[row].label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    // Until the dialog is set up every row sits in a plain grid.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // Two columns 320 pixels apart, with a line every 42 pixels: row 3 is placed at x 330, y
        // 44, and its input 16 pixels lower.
        const int x = int(row % 2) * 320 + 10, y = int(row / 2) * 42 + 2;
        m_rows[row].label->setGeometry(x, y, 300, 16);
        m_rows[row].input->setGeometry(x, y + 16, 300, 24);
    }
    setCaptions();
}

void CPageDRIVER___Tabula::setCaptions()
{
    using namespace driverpage;
    const std::pair<int, unsigned> captions[] = {{NameCaption, TextName},       {GroupCaption, TextGroup},
                                                 {ProtocolCaption, TextProtocol}, {CycleCaption, TextCycle},
                                                 {CommentCaption, TextComment},   {CycleUnit, TextCycleUnit},
                                                 {1533, TextIpAddress},           {1592, TextSubnet}};
    setCaptionTexts(captions);
    // Captions from the language pack serve until ApplyDriverFieldLayout replaces those of the
    // visible rows with the profile's texts. A label that is not found is passed over.
    for (int i = 0; i < ParameterCount; ++i)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, ParameterCaptions[i])))
            label->setText(loadText(ParameterTexts[i]));
    m_parameterBox->setTitle(loadText(TextParameters));
}

QWidget* CPageDRIVER___Tabula::parameterWidget(int index) const
{
    return m_params[size_t(index)]->parameterWidget();
}

int CPageDRIVER___Tabula::OnDrvPageConst(int message, QString* text)
{
    // Stricter than the TCP download page: messages not listed are refused, and 3035 takes 1 or 2
    // but not 0. Only the leading number of the constant is compared.
    switch (message) {
    case 3033: return 1;
    case 3034: {
        const int n = leadingNumber(*text);
        return n == 7 || n == 8 ? 1 : 0;
    }
    case 3035: {
        const int n = leadingNumber(*text);
        return n == 1 || n == 2 ? 1 : 0;
    }
    case 3036: return driverpage::ParityConstant(text);
    default: return 0;
    }
}

void CPageDRIVER___Tabula::Load(const svDRIVER& driver, const sPlcDriverInit* init)
{
    m_record = driver;
    // The profile is looked up again for each driver, before the record's values are prepared and
    // the captions are read.
    m_profilePath = ProtocolProfileOf(m_pageIndex);
    takeInit(init);
    preInitParameters(ParameterKeys);
    if (m_initialised) {
        setUpCombos();
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        applyShowFlags();
    }
}

int CPageDRIVER___Tabula::OnInitDialog()
{
    setCaptions();
    const bool accepted = hostInitDialog();
    // The size has to be known before the layout is read, and the layout before applyShowFlags
    // places the rows.
    m_pageSize = m_area->size();
    ReadDriverFieldLayout();
    setUpCombos();
    m_ip->setAddress(m_ipValue);
    m_subnet->setAddress(m_subnetValue);
    m_initialised = true;
    applyShowFlags();
    // The page is fully set up even if the host refuses; only the return value tells the caller.
    return accepted ? 1 : -1;
}

void CPageDRIVER___Tabula::applyShowFlags()
{
    if (m_parameterRowsShown) {
        m_parameterBox->setEnabled(true);
        ApplyDriverFieldLayout();
    } else {
        // Rows are hidden one by one and the box is only disabled, so the frame stays visible. The
        // cycle row is decided separately.
        for (Row& row : m_rows) {
            row.input->hide();
            row.label->hide();
        }
        m_parameterBox->setEnabled(false);
    }
    showCycleRow();
}

void CPageDRIVER___Tabula::ReadDriverFieldLayout()
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // The row number is the link between the profile's fields and m_rows, so both must keep
        // the order of driverFields().
        const DriverFieldPlace place = readDriverFieldPlace(m_profilePath, int(row), m_pageSize);
        m_rows[row].shown = place.shown;
        m_rows[row].inputRect = place.input;
        m_rows[row].labelRect = place.label;
    }
}

void CPageDRIVER___Tabula::ApplyDriverFieldLayout()
{
    const ProfileFile profile(m_profilePath);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        Row& r = m_rows[row];
        if (!r.shown) {
            r.input->hide();
            r.label->hide();
            continue;
        }
        r.input->setGeometry(r.inputRect);
        r.input->show();
        r.label->setGeometry(r.labelRect);
        r.label->show();
        // The caption is looked up in the section named by the language code, under the field's
        // key. Hidden rows keep the caption they had.
        r.label->setText(profile.getString(m_languageCode, QString::fromLatin1(driverFields()[row].key)));
    }
}

bool CPageDRIVER___Tabula::DoDataExchange(bool save)
{
    if (!hostExchange(save))
        return false;
    if (!save) {
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        return true;
    }
    m_ipValue = m_ip->address();
    m_subnetValue = m_subnet->address();
    CDataExchange dx(this, true);
    // Rows 1 and 3 are the IP address and the subnet mask; Save relies on the same two positions.
    const bool ipShown = m_rows[1].shown && m_parameterRowsShown;
    const bool subnetShown = m_rows[3].shown && m_parameterRowsShown;
    const int minStation = stationLimit("MinStationNo", 0);
    const int maxStation = stationLimit("MaxStationNo", 32);
    auto check = [&](int index, int minimum, int maximum) {
        DriverParameterControl* combo = m_params[size_t(index)];
        // After a failure no further combo is validated and the answer is true, so only the test
        // of dx.failed() at the end makes the result false.
        return dx.failed() || combo->validateParameter(minimum, maximum, 0, &dx) != 0;
    };
    bool ok = true;
    // The first two combos are checked only when no address takes their place in the record. With
    // the IP address shown, the baud rate combo may hold anything.
    if (!ipShown)
        ok = ok && check(0, 0, 0);
    if (!subnetShown)
        ok = ok && check(1, 5, 8);
    ok = ok && check(2, 0, 2) && check(3, 0, 2) && check(4, minStation, maxStation);
    if (ok) {
        // The highest station starts at a typed station number.
        DriverParameterControl* station = m_params[4];
        auto* stationBox = qobject_cast<QComboBox*>(station->parameterWidget());
        // With station 12 typed and a limit of 32, the highest station may be 12 to 32. A station
        // that is not of kind 'K' leaves the profile's minimum as the lower end.
        const int highestMinimum =
            station->storedKind() == 'K' && stationBox ? leadingNumber(stationBox->currentText()) : minStation;
        ok = check(5, highestMinimum, maxStation);
    }
    // The order decides which wrong entry is reported first, because the loop validates nothing
    // more after a failure.
    for (int index : {7, 8, 6, 9, 10, 11})  // retry, timeout, file code, parameters 1 to 3
        ok = ok && check(index, 0, 0);
    return ok && !dx.failed();
}

int CPageDRIVER___Tabula::stationLimit(const char* key, int defaultValue) const
{
    // Opens the profile on each call; a missing entry gives the default, which is 0 for the lowest
    // and 32 for the highest station.
    return ProfileFile(m_profilePath).getInt(QStringLiteral("GetPlcAnswer"), QString::fromLatin1(key), defaultValue);
}

int CPageDRIVER___Tabula::Save(svDRIVER& driver)
{
    if (!m_initialised)
        return 0;
    m_modified = false;
    // Comes first because it also stores the combos for Baudrate and Databits. An address that is
    // shown then replaces that value, and in the reverse order it would be lost.
    saveParameters(driver, ParameterKeys);
    if (!m_ip->isHidden() && m_rows[1].shown && m_parameterRowsShown)
        driver.Baudrate = PackIpText(m_ip->address());
    if (!m_subnet->isHidden() && m_rows[3].shown && m_parameterRowsShown)
        driver.Databits = PackIpText(m_subnet->address());
    return 1;
}
