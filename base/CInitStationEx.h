#pragma once
// The records through which a PLC driver plug-in describes the station page of its
// protocol: which controls are shown, enabled or locked (CInitStationEx), the page's
// values, ranges and defaults (CInitStationPageClass), and the two values the station
// sheet and the plug-in hand each other (CStationSheetPcPage). The host clears the
// control count before it asks a plug-in (GetPlcAnswer code -2); main program and
// plug-ins are built together, so the layout is shared as it stands.
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class QWidget;

struct CInitStationEx {
    static constexpr int ControlListSize = 18;
    // State bits of one control.
    enum : quint8 { StateShow = 0x01, StateEnabled = 0x02, StateLocked = 0x04 };

    CInitStationEx() = default;
    explicit CInitStationEx(unsigned char controlCount) : m_nControlCount(controlCount) {}

    // The station page's control ids, always in this order.
    static const std::array<unsigned, ControlListSize>& ControlList();

    // Hands the first control-count entries of the list to apply, with their states.
    void ForEachControl(const std::function<void(unsigned controlId, quint8 state)>& apply) const;

    quint8 m_nControlCount = 0;  // how many entries of the control list the page applies
    quint8 m_States[ControlListSize] = {3, 3, 3, 0, 3, 3, 7, 3};
};

// Applies one state to a control of the station page: bit 0 shows it, bit 1 enables it;
// a locked text field becomes read-only, any other locked control disabled.
void ApplyStationControlState(QWidget* control, unsigned controlId, quint8 state);

class CInitStationPageClass {
public:
    static constexpr quint32 DefaultIP = 0x7F000001;  // 127.0.0.1
    static constexpr int NoLabels = -1;

    CInitStationPageClass();
    CInitStationPageClass(const QString& text, int enable, int checkEnable, int checkState, quint32 minStation,
                          quint32 maxStation, quint32 maxStations, int optionCheck, int optionChoice, int ethernet,
                          quint32 ipAddress);

    // Replaces the text and the eight numbers; labels, Ethernet flag, address and control
    // states stay.
    void SetData(const QString& text, int enable, int checkEnable, int checkState, quint32 minStation,
                 quint32 maxStation, quint32 maxStations, int optionCheck, int optionChoice);
    void SetDataIP(quint32 ipAddress) { m_nIPAddress = ipAddress; }
    // a.b.c.d with a in the highest byte.
    void SetDataIP(unsigned char a, unsigned char b, unsigned char c, unsigned char d);

    QString m_strText;            // text of control 1526
    qint32 m_nEnable = -1;        // non-zero enables 1526 and 2034
    qint32 m_nCheckEnable = -1;   // enables check box 2030
    qint32 m_nCheckState = -1;    // initial check state of 2030
    quint32 m_nMinStation = quint32(-1);   // first station number tried for a new station
    quint32 m_nMaxStation = quint32(-1);   // highest station number
    quint32 m_nMaxStations = quint32(-1);  // a sheet with this many stations takes no more
    qint32 m_nOptionCheck = -1;
    qint32 m_nOptionChoice = -1;  // -1: the page has no labels
    QString m_strLabel[4];
    qint32 m_nEthernet = 0;
    quint32 m_nIPAddress = DefaultIP;  // initial address of a new station
    CInitStationEx m_InitStation;

private:
    void loadLabels();
};

class CStationSheetPcPage {
public:
    CStationSheetPcPage() = default;
    CStationSheetPcPage(int first, int second) : m_nFirst(first), m_nSecond(second) {}
    void SetData(int first, int second)
    {
        m_nFirst = first;
        m_nSecond = second;
    }

    qint32 m_nFirst = 0;
    qint32 m_nSecond = 0;
};
