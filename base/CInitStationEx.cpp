/*
 * Carries a protocol's station page settings from a driver plug-in to the controls.
 * ForEachControl() pairs the fixed control list with the record's states by index, and
 * ApplyStationControlState() turns one such state into visibility, enabling and write protection.
 * The page class adds texts, ranges and defaults, and loads its labels when it is constructed with
 * an option choice.
 */
#include "CInitStationEx.h"

#include "LanguagePack.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {
// The label texts, in the order of the record's four labels.
constexpr unsigned kLabelTexts[4] = {9027, 9024, 9025, 9026};
}  // namespace

const std::array<unsigned, CInitStationEx::ControlListSize>& CInitStationEx::ControlList()
{
    static const std::array<unsigned, ControlListSize> list = {1123, 1207, 2034, 1900, 2030, 2033, 2025, 1526, 1638,
                                                               1642, 1639, 1640, 1641, 2035, 6001, 6002, 6003, 6004};
    return list;
}

// The list and m_States share one index, so the order of the ids must not change. A count above 18
// is cut to the length of both arrays.
void CInitStationEx::ForEachControl(const std::function<void(unsigned, quint8)>& apply) const
{
    const int count = qMin<int>(m_nControlCount, ControlListSize);
    for (int i = 0; i < count; ++i)
        apply(ControlList()[std::size_t(i)], m_States[i]);
}

// State 3 shows and enables a control. State 7 adds the lock: control 2025 then stays enabled but
// read-only, while 1526 is disabled.
void ApplyStationControlState(QWidget* control, unsigned controlId, quint8 state)
{
    if (!control)
        return;
    control->setVisible(state & CInitStationEx::StateShow);
    bool enabled = state & CInitStationEx::StateEnabled;
    if (state & CInitStationEx::StateLocked) {
        // Text fields stay readable and selectable; the others are switched off.
        const bool textField = controlId == 2025 || (controlId >= 2033 && controlId <= 2035);
        if (textField) {
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                edit->setReadOnly(true);
            else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
                combo->lineEdit()->setReadOnly(true);
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
                spin->setReadOnly(true);
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
                plain->setReadOnly(true);
        } else {
            enabled = false;
        }
    }
    control->setEnabled(enabled);
}

// Passes 0 as the control count, so ForEachControl() applies nothing until the count is set.
CInitStationPageClass::CInitStationPageClass() : m_InitStation(0) {}

CInitStationPageClass::CInitStationPageClass(const QString& text, int enable, int checkEnable, int checkState,
                                             quint32 minStation, quint32 maxStation, quint32 maxStations,
                                             int optionCheck, int optionChoice, int ethernet, quint32 ipAddress)
    : m_strText(text),
      m_nEnable(enable),
      m_nCheckEnable(checkEnable),
      m_nCheckState(checkState),
      m_nMinStation(minStation),
      m_nMaxStation(maxStation),
      m_nMaxStations(maxStations),
      m_nOptionCheck(optionCheck),
      m_nOptionChoice(optionChoice),
      m_nEthernet(ethernet),
      m_nIPAddress(ipAddress),
      m_InitStation(0)
{
    // Decided at construction only; SetData() can change the option choice later without loading
    // labels.
    if (m_nOptionChoice != NoLabels)
        loadLabels();
}

void CInitStationPageClass::SetData(const QString& text, int enable, int checkEnable, int checkState,
                                    quint32 minStation, quint32 maxStation, quint32 maxStations, int optionCheck,
                                    int optionChoice)
{
    m_strText = text;
    m_nEnable = enable;
    m_nCheckEnable = checkEnable;
    m_nCheckState = checkState;
    m_nMinStation = minStation;
    m_nMaxStation = maxStation;
    m_nMaxStations = maxStations;
    m_nOptionCheck = optionCheck;
    m_nOptionChoice = optionChoice;
}

void CInitStationPageClass::SetDataIP(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    // 192, 168, 0, 1 give 0xC0A80001. The casts come before the shifts, because a byte of 128 or
    // more shifted by 24 as int would reach the sign bit.
    m_nIPAddress = (quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | quint32(d);
}

void CInitStationPageClass::loadLabels()
{
    for (int i = 0; i < 4; ++i)
        m_strLabel[i] = loadText(kLabelTexts[i]);
}
