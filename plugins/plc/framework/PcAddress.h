#pragma once
// The address columns of a PLC connection row that rules and templates read and write.
// The plug-ins copy them from and back into the row they were handed.
#include <QtGlobal>

struct PcAddress {
    quint16 Length = 0;
    qint32 Adr_Type = 0;
    qint32 Adr_Base = 0;
    qint32 Adr_Offs = 0;
    qint32 Adr_Frmt = 0;
    qint32 Adr_Bit = 0;
    qint32 Adr_Trig_Bit = 0;
    qint32 Adr_Ext1 = 0;
    qint32 Adr_Ext2 = 0;

    friend bool operator==(const PcAddress&, const PcAddress&) = default;
};
