#pragma once
// Control states of a station page, which a PLC driver plug-in fills when the host asks
// it for the station page's set-up (GetPlcAnswer code -2). The host clears the first
// display-option byte, the control count, before it asks.
#include <QtGlobal>

struct CInitStationEx {
    quint8 m_nControlCount = 0;  // how many entries of the control list the page applies
    quint8 m_States[18] = {3, 3, 3, 0, 3, 3, 7, 3};
};
