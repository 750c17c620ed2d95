/*
 * Shows a TCP driver's address, mask and nine parameter combos, checks them and writes them back
 * to the driver record. Load copies the record and waits with the display until OnInitDialog has
 * set up the controls; later loads refresh them at once. DoDataExchange takes over the addresses,
 * then the derived page's options, then checks the combos, and a failed combo check may end in a
 * question whether to store anyway. The texts accepted that way wait in m_forced until Save uses
 * and clears them. Derived pages join in through the options hooks and CheckParameters.
 */
#include "CPageDRIVER___Netrun.h"

#include "ControlIds.h"
#include "DataExchange.h"
#include "DriverAdjustment.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "NetrunAnswers.h"
#include "PluginSkeleton.h"
#include "UserMessages.h"
#include "plc_api.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using driverpage::leadingNumber;
using driverpage::setControlId;

constexpr unsigned TextPage = 51550, TextComment = 83501, TextCycleUnit = 81421, TextSaveAnyway = 83500;
constexpr unsigned CaptionQuestion = 51554;
constexpr unsigned BoxYesNoQuestion = 0x04 | 0x20;
constexpr int AnswerYes = 6;

constexpr int IdParameterBox = 2048, IdIpAddress = 1056, IdSubnet = 1011;
constexpr int IdIpLabel = 1532, IdSubnetLabel = 1583;

// These tables run in parallel with RecordKeys and parameterControls(): one position means the
// same parameter in each, so an entry must be added or moved in all of them. The element types use
// the numbering of the twelve-parameter page, where 1, 2 and 7 are baud rate, data bits and file
// code, which have no combo here.
constexpr int ElementTypes[] = {3, 4, 5, 6, 8, 9, 10, 11, 12};
constexpr int LabelControls[] = {1584, 1585, 1534, 1536, 1587, 1588, 1589, 1590, 1591};
constexpr unsigned LabelTexts[] = {106, 107, 108, 109, 111, 112, 113, 114, 115};
constexpr const char* RecordKeys[] = {"Stopbits", "Parity", "StationNo", "MaxStationNo", "Retry",
                                      "Timeout",  "Parameter1", "Parameter2", "Parameter3"};
// Positions in m_params and RecordKeys, so the names must stay in the order of those keys.
enum { Stopbits, Parity, StationNo, MaxStationNo };

QLabel* newLabel(QWidget* parent, int id, unsigned textId)
{
    auto* label = new QLabel(loadText(textId), parent);
    setControlId(label, id);
    return label;
}

}  // namespace

const std::array<int, CPageDRIVER___Netrun::ParameterCount>& CPageDRIVER___Netrun::parameterControls()
{
    // Static, because the constructor hands the array to the base class before any member of this
    // class exists, and callers get a reference.
    static const std::array<int, ParameterCount> ids = {1023, 1028, 1058, 1061, 1044, 1046, 1048, 1050, 1052};
    return ids;
}

CPageDRIVER___Netrun::CPageDRIVER___Netrun(QWidget* hostPage, QWidget* parent)
    : PlcDriverPageBase(hostPage, parameterControls(), parent)
{
    buildControls();
}

void CPageDRIVER___Netrun::buildControls()
{
    setWindowTitle(loadText(TextPage));
    auto* layout = new QVBoxLayout(this);
    addSharedRows(layout);
    const std::pair<int, unsigned> captions[] = {{driverpage::NameCaption, 21006},   {driverpage::GroupCaption, 51448},
                                                 {driverpage::ProtocolCaption, 21007}, {driverpage::CycleCaption, 21008},
                                                 {driverpage::CommentCaption, TextComment},
                                                 {driverpage::CycleUnit, TextCycleUnit}};
    setCaptionTexts(captions);

    m_parameterBox = new QGroupBox(loadText(21009), this);
    setControlId(m_parameterBox, IdParameterBox);
    m_grid = new QGridLayout(m_parameterBox);
    layout->addWidget(m_parameterBox);
    layout->addStretch(1);

    createAddressEdits(m_parameterBox, IdIpAddress, IdSubnet);
    m_grid->addWidget(newLabel(m_parameterBox, IdIpLabel, 6016), 0, 0);
    m_grid->addWidget(m_ip, 1, 0);
    m_grid->addWidget(newLabel(m_parameterBox, IdSubnetLabel, 6017), 0, 1);
    m_grid->addWidget(m_subnet, 1, 1);

    createParameters(m_parameterBox, ElementTypes);
    for (int i = 0; i < ParameterCount; ++i) {
        // Two parameters share a line, each with its label above the combo, below the address rows
        // 0 and 1. Parameter 3 gets its label in row 4, column 1 and its combo in row 5; the last,
        // 8, ends in row 11.
        const int row = 2 + (i / 2) * 2, column = i % 2;
        m_grid->addWidget(newLabel(m_parameterBox, LabelControls[i], LabelTexts[i]), row, column);
        m_grid->addWidget(m_params[size_t(i)]->parameterWidget(), row + 1, column);
    }
}

void CPageDRIVER___Netrun::setCaptions()
{
    for (int i = 0; i < ParameterCount; ++i)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, LabelControls[i])))
            label->setText(loadText(LabelTexts[i]));
}

int CPageDRIVER___Netrun::OnDrvPageConst(int message, QString* text)
{
    switch (message) {
    case 3035: {
        // Only the number at the start of the constant counts: a text beginning with 2 is
        // accepted, one beginning with 3 is refused. Messages not named here accept every
        // constant.
        const int n = leadingNumber(*text);
        return n >= 0 && n <= 2 ? 1 : 0;
    }
    case 3036: return driverpage::ParityConstant(text);
    default: return 1;
    }
}

void CPageDRIVER___Netrun::Load(const svDRIVER& driver, const sPlcDriverInit* init)
{
    m_record = driver;
    takeInit(init);
    preInitParameters(RecordKeys);
    // Texts the user agreed to store for the previous driver must not reach this one.
    m_forced = {};
    // Called before the dialog is set up as well, so that a derived page already holds its options
    // when OnInitDialog shows them.
    LoadOptions(driver);
    if (m_initialised) {
        setUpCombos();
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        ShowOptions();
        applyShowFlags();
    }
}

void CPageDRIVER___Netrun::applyShowFlags()
{
    // A hidden combo is not checked, so a page without parameter rows stores them as loaded.
    m_parameterBox->setVisible(m_parameterRowsShown);
    showCycleRow();
}

int CPageDRIVER___Netrun::OnInitDialog()
{
    setCaptions();
    // A refusal by the host only changes the return value to -1; the controls are still filled and
    // the page counts as initialised.
    const bool accepted = hostInitDialog();
    setUpCombos();
    m_ip->setAddress(m_ipValue);
    m_subnet->setAddress(m_subnetValue);
    m_initialised = true;
    ShowOptions();
    applyShowFlags();
    m_modified = false;
    return accepted ? 1 : -1;
}

bool CPageDRIVER___Netrun::check(CDataExchange& dx, int index, int minimum, int maximum)
{
    // Once an earlier check has failed, the combo is not validated again and the answer is true.
    // Callers therefore have to look at dx.failed() at the end, as CheckParameters does.
    return dx.failed() || m_params[size_t(index)]->validateParameter(minimum, maximum, 0, &dx) != 0;
}

bool CPageDRIVER___Netrun::CheckParameters(CDataExchange& dx)
{
    // Stop bits and parity are checked against their constants (messages 3035, 3036).
    bool ok = check(dx, Stopbits, 0, 2) && check(dx, Parity, 0, 2) && check(dx, StationNo, 0, 32);
    if (ok) {
        DriverParameterControl* station = m_params[StationNo];
        auto* stationBox = qobject_cast<QComboBox*>(station->parameterWidget());
        // The highest station may not lie below a typed station number: with 7 typed, 7 to 32 is
        // allowed. If the station is not of kind 'K', the range starts at 0.
        const int lowest = station->storedKind() == 'K' && stationBox ? leadingNumber(stationBox->currentText()) : 0;
        ok = check(dx, MaxStationNo, lowest, 32);
    }
    for (int index = MaxStationNo + 1; index < ParameterCount; ++index)
        ok = ok && check(dx, index, 0, 0);
    return ok && !dx.failed();
}

bool CPageDRIVER___Netrun::DoDataExchange(bool save)
{
    if (!hostExchange(save))
        return false;
    if (!save) {
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        ShowOptions();
        return true;
    }
    m_ipValue = m_ip->address();
    m_subnetValue = m_subnet->address();
    // Each new check starts without forced texts, so an earlier consent does not cover values
    // changed since.
    m_forced = {};
    CDataExchange dx(this, true);
    // A refused option ends the exchange here; the offer to store anyway is made only for the
    // combos.
    if (!TakeOptions(dx))
        return false;
    if (CheckParameters(dx))
        return true;
    return OfferSaveInvalid();
}

bool CPageDRIVER___Netrun::OfferSaveInvalid()
{
    if (!NetrunMayOfferSaveInvalid())
        return false;
    if (DisplayUserMessage(TextSaveAnyway, CaptionQuestion, BoxYesNoQuestion) != AnswerYes)
        return false;
    // Every typed number stands as it was typed.
    for (int i = 0; i < ParameterCount; ++i) {
        auto* box = qobject_cast<QComboBox*>(m_params[size_t(i)]->parameterWidget());
        QString text = box ? box->currentText() : QString();
        while (!text.isEmpty() && text.front().isSpace())
            text.remove(0, 1);
        // Texts that start with a digit or a minus are kept, cut to 32 characters, so "  45" is
        // stored as "45". Other texts leave the entry empty, which means nothing is forced.
        if (!text.isEmpty() && (text.front().isDigit() || text.front() == u'-'))
            m_forced[size_t(i)] = text.left(32);
    }
    return true;
}

int CPageDRIVER___Netrun::Save(svDRIVER& driver)
{
    if (!m_initialised)
        return 0;
    m_modified = false;
    // The record has no fields of its own for the addresses: the IP address travels packed in
    // Baudrate and the mask in Databits, both marked 'K'.
    driver.Baudrate = PackIpText(m_ip->address());
    driver.BaudrateType = 'K';
    driver.Databits = PackIpText(m_subnet->address());
    driver.DatabitsType = 'K';
    m_record.Baudrate = driver.Baudrate;
    m_record.Databits = driver.Databits;
    saveParameters(driver, RecordKeys, m_forced);
    m_forced = {};
    // Must follow saveParameters, because a derived page may rewrite parameter texts that were
    // stored just before.
    SaveOptions(driver);
    return 1;
}
