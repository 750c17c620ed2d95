#pragma once
// Text and graphic lists, bar graphs, pointer instruments, scales, trends, curves and SPC objects.
// Row structs and table definitions; see TableDefinition.h for how they are read.
#include "TableDefinition.h"

#include <QByteArray>
#include <QString>

// Row of VTMIB: text lists.
struct svTMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint16 Number = 0;
    qint32 IndexID = 0;
    qint32 DefID = 0;
};

// Row of VTMIBTAB: entries of a text list.
struct svTMIBTAB {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 First = 0;
    qint16 Last = 0;
    qint32 IndexID = 0;
    quint8 State = 0;
};

// Row of VGMIB: graphic lists.
struct svGMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint16 Number = 0;
    qint32 IndexID = 0;
    qint32 DefID = 0;
    quint8 State = 0;
    qint16 XSize = 0;
    qint16 YSize = 0;
    qint32 IsSizable = 0;
};

// Row of VGMIBTAB: entries of a graphic list.
struct svGMIBTAB {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 First = 0;
    qint16 Last = 0;
    qint16 Index = 0;
    QString BMPFile;
    quint8 State = 0;
    QString Grafic;
};

// Row of VBMIB: bar graphs.
struct svBMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    quint8 Direction = 0;
    qint16 Notation = 0;
    quint8 Axis = 0;
    quint8 FrameColor = 0;
    qint16 State = 0;
    qint32 ScalID = 0;
};

// Row of VPMIB: pointer instruments.
struct svPMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    quint8 Direction = 0;
    qint16 Notation = 0;
    quint8 Axis = 0;
    quint8 FrameColor = 0;
    qint16 State = 0;
    qint32 ScalID = 0;
    QString FktParameter;
};

// Row of VSCAL: scales.
struct svSCAL {
    qint32 ParentID = 0;
    qint32 ID = 0;
    quint8 ScalID = 0;
    QString ScalOpl;
    quint8 ScalOplType = 0;
    QString ScalUpl;
    quint8 ScalUplType = 0;
    quint8 DecimalSet = 0;
    quint8 ScalColor = 0;
};

// Row of VHMIB: trends.
struct svHMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint16 Attribute = 0;
    qint16 ValueNumber = 0;
    QString TimeSlice;
    quint8 TimeSliceType = 0;
    qint16 Axis = 0;
    qint32 X_ScalID = 0;
    qint32 Y1_ScalID = 0;
    qint32 Y2_ScalID = 0;
    qint32 CurveID = 0;
    qint32 SetValueGraphicID = 0;
    qint16 NrHcurve = 0;
};

// Row of VHCURVE: curves of a trend.
struct svHCURVE {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint32 CurveID = 0;
    qint32 MultiplexID = 0;
    quint8 BarWidth = 0;
    qint16 Attribute = 0;
    qint16 LineType = 0;
    quint8 LimitState = 0;
    quint8 Color = 0;
    quint8 AlarmColorOpl = 0;
    quint8 AlarmColorUpl = 0;
};

// Row of VCURVE: curves.
struct svCURVE {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    quint8 TriggerMode = 0;
    qint32 MibID1 = 0;
    qint32 MibID2 = 0;
    qint32 PV1ID = 0;
    qint16 BitNumber1 = 0;
    qint32 PV2ID = 0;
    qint16 BitNumber2 = 0;
    qint32 PV1QID = 0;
    qint16 BitNumber1Q = 0;
    qint32 PV2QID = 0;
    qint16 BitNumber2Q = 0;
    qint16 BufferSize = 0;
};

// Row of VSPC: SPC objects.
struct svSPC {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    qint32 MibListID = 0;
    qint16 BufferSize = 0;
    qint16 Cycles = 0;
    qint16 Mode = 0;
    qint32 PreviewCardMibID = 0;
    qint32 CardSizeMibID = 0;
    qint32 PreviewCardSizeMibID = 0;
    qint32 BreakCycleMibID = 0;
    qint32 CarchetMibID = 0;
    QString GrafVal_1;
    QString GrafVal_2;
    QString GrafDisp_1;
    QString GrafDisp_2;
    qint16 State = 0;
    qint32 XqMibID = 0;
    qint32 SMibID = 0;
    qint32 RMibID = 0;
    qint32 XqqMibID = 0;
    qint32 SqMibID = 0;
    qint32 RqMibID = 0;
    qint32 CMMibID = 0;
    qint32 CMKMibID = 0;
    qint32 CPMibID = 0;
    qint32 CPKMibID = 0;
    qint32 OEGXMibID = 0;
    qint32 SetXMibID = 0;
    qint32 UEGXMibID = 0;
    qint32 OEGSMibID = 0;
    qint32 SetSMibID = 0;
    qint32 UEGSMibID = 0;
    qint32 OEGRMibID = 0;
    qint32 SetRMibID = 0;
    qint32 UEGRMibID = 0;
    qint32 ErrorOTGXMibID = 0;
    qint32 ErrorOEGXMibID = 0;
    qint32 ErrorUEGXMibID = 0;
    qint32 ErrorUTGXMibID = 0;
    qint32 ErrorOTGSMibID = 0;
    qint32 ErrorOEGSMibID = 0;
    qint32 ErrorUEGSMibID = 0;
    qint32 ErrorUTGSMibID = 0;
    qint32 ErrorOTGRMibID = 0;
    qint32 ErrorOEGRMibID = 0;
    qint32 ErrorUEGRMibID = 0;
    qint32 ErrorUTGRMibID = 0;
};

// The definitions, in field order. Bound [Name] defaults follow the language in use.
extern const TableDefinition& VTMIB_Def;
extern const TableDefinition& VTMIBTAB_Def;
extern const TableDefinition& VGMIB_Def;
extern const TableDefinition& VGMIBTAB_Def;
extern const TableDefinition& VBMIB_Def;
extern const TableDefinition& VPMIB_Def;
extern const TableDefinition& VSCAL_Def;
extern const TableDefinition& VHMIB_Def;
extern const TableDefinition& VHCURVE_Def;
extern const TableDefinition& VCURVE_Def;
extern const TableDefinition& VSPC_Def;
