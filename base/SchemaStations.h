/*
 * Four row structs mirror database tables, and the const definitions at the end describe the same
 * tables to the code that reads and writes them. The structs hold values only and have no methods.
 * Their numbers start at 0 and their strings empty, whatever default the column itself has, so
 * code that builds a new row from a struct must set the fields that need another value.
 */
#pragma once
// PLC connections, stations, ports and drivers.
// Row structs and table definitions; see TableDefinition.h for how they are read.
#include "TableDefinition.h"

#include <QByteArray>
#include <QString>

// Row of VPC: PLC connections.
struct svPC {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    QString DriverInfo;
    QString PcInfo;
    qint32 DriverID = 0;
    qint32 StationID = 0;
    qint16 PcType = 0;
    qint32 CycleTime = 0;
    qint16 State = 0;
    qint16 Length = 0;
    // From here to the end one group of three repeats eight times: a 32-bit number, a 16-bit field
    // and a string, from Type to Ext2. Keep each group complete and in this order.
    qint32 Adr_Type = 0;
    qint16 Fixed_Type = 0;
    QString Symbol_Type;
    qint32 Adr_Base = 0;
    qint16 Fixed_Base = 0;
    QString Symbol_Base;
    qint32 Adr_Offs = 0;
    qint16 Fixed_Offs = 0;
    QString Symbol_Offs;
    qint32 Adr_Frmt = 0;
    qint16 Fixed_Frmt = 0;
    QString Symbol_Frmt;
    qint32 Adr_Bit = 0;
    qint16 Fixed_Bit = 0;
    QString Symbol_Bit;
    qint32 Adr_Trig_Bit = 0;
    qint16 Fixed_Trig_Bit = 0;
    QString Symbol_Trig_Bit;
    qint32 Adr_Ext1 = 0;
    qint16 Fixed_Ext1 = 0;
    QString Symbol_Ext1;
    qint32 Adr_Ext2 = 0;
    qint16 Fixed_Ext2 = 0;
    QString Symbol_Ext2;
};

// Row of VSTATION: PLC stations.
struct svSTATION {
    qint32 ParentID = 0;
    QString Name;
    QString Comment;
    QString Group1;
    qint32 ID = 0;
    qint16 DataMaster = 0;
    qint16 StationNo = 0;
    qint16 LineNo = 0;
    qint16 LinkNo = 0;
    // The remaining fields are 32-bit like the IDs above, not 16-bit like the station and line
    // numbers, so copy them through qint32.
    qint32 FaultBitArrayPCID = 0;
    qint32 AckBitArrayPCID = 0;
    qint32 OperationBitArrayPCID = 0;
    qint32 CurveBitArrayPCID = 0;
    qint32 CurveBitAckArrayPCID = 0;
    qint32 TrigBitArrayPCID = 0;
    qint32 TrigBitAckArrayPCID = 0;
    qint32 DemandBitArrayPCID = 0;
    qint32 DemandBitAckArrayPCID = 0;
    qint32 FuncKeyBitArrayPCID = 0;
    qint32 LedBitArrayPCID = 0;
    qint32 MsgRegArrayPCID = 0;
    qint32 ReadyBitPCID = 0;
    qint32 SndMaPCID = 0;
    qint32 MailPCID = 0;
    qint32 BlockBitPCID = 0;
    qint32 SlaveBitArrayPCID = 0;
    qint32 SlaveRegArrayPCID = 0;
    qint32 KeyboardArrayPCID = 0;
};

// Row of VPORT: ports.
struct svPORT {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    QString Group1;
    qint32 PortType = 0;
    qint32 DriverID = 0;
    QString Address;
    QString Port;
    qint16 IRQ = 0;
    qint16 DMA = 0;
};

// Row of VDRIVER: drivers.
struct svDRIVER {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint32 PortID = 0;
    qint32 StationID = 0;
    qint16 StationCount = 0;
    qint16 ProtocolType = 0;
    QString ProtocolName;
    // Only 16 bits here but 32 in svPC: 40000 fits there and exceeds the 32767 possible here.
    qint16 CycleTime = 0;
    qint16 ChannelNo1 = 0;
    qint16 ChannelNo2 = 0;
    QString Baudrate;
    // From Baudrate on, each setting is a text followed by a one-byte type, twelve pairs in all.
    quint8 BaudrateType = 0;
    QString Databits;
    quint8 DatabitsType = 0;
    QString Stopbits;
    quint8 StopbitsType = 0;
    QString Parity;
    quint8 ParityType = 0;
    // Text here, while svSTATION keeps its StationNo as qint16, so comparing the two needs a
    // conversion.
    QString StationNo;
    quint8 StationNoType = 0;
    QString MaxStationNo;
    quint8 MaxStationNoType = 0;
    QString Filecode;
    quint8 FilecodeType = 0;
    QString Retry;
    quint8 RetryType = 0;
    QString Timeout;
    quint8 TimeoutType = 0;
    QString Parameter1;
    quint8 Parameter1Type = 0;
    QString Parameter2;
    quint8 Parameter2Type = 0;
    QString Parameter3;
    quint8 Parameter3Type = 0;
};

// The definitions, in field order. Bound [Name] defaults follow the language in use.
extern const TableDefinition& VPC_Def;
extern const TableDefinition& VSTATION_Def;
extern const TableDefinition& VPORT_Def;
extern const TableDefinition& VDRIVER_Def;
