#pragma once
// Process variables, multiplex records, object lists, collections and groups.
// Row structs and table definitions; see TableDefinition.h for how they are read.
#include "TableDefinition.h"
#include "ArrayRecords.h"

#include <QByteArray>
#include <QString>

// Row of VAMIB: analog variables.
struct svAMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint32 PVID = 0;
    qint32 MultiplexID = 0;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 Mode = 0;
    qint16 VarState = 0;
    quint8 Type = 0;
    quint8 DecimalSet = 0;
    QString Oplaus;
    quint8 OplType = 0;
    QString Uplaus;
    quint8 UplType = 0;
    quint8 DefType = 0;
    QString DefVal;
};

// Row of VDMIB: digital variables.
struct svDMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint32 PVID = 0;
    qint32 MultiplexID = 0;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 Mode = 0;
    qint16 VarState = 0;
    quint8 DefVal = 0;
    qint32 Text_0ID = 0;
    qint32 Text_1ID = 0;
};

// Row of VSMIB: string variables.
struct svSMIB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint32 PVID = 0;
    qint32 MultiplexID = 0;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 Mode = 0;
    qint16 VarState = 0;
    quint8 Length = 0;
    QString DefStr;
};

// Row of VMULTIPLEX: multiplex records of variables.
struct svMULTIPLEX {
    qint32 ParentID = 0;
    qint32 MibID = 0;
    quint8 MibType = 0;
    quint8 State = 0;
    qint16 MuxCount = 0;
    qint16 Step = 0;
    qint32 MuxTabID = 0;
};

// Row of VCOLLECTION: collections.
struct svCOLLECTION {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint32 MIBListID = 0;
    qint32 DefaultID = 0;
    quint8 DefaultType = 0;
    qint16 State = 0;
};

// Row of VGROUP: groups.
struct svGROUP {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
};

// The definitions, in field order. Bound [Name] defaults follow the language in use.
extern const TableDefinition& VAMIB_Def;
extern const TableDefinition& VDMIB_Def;
extern const TableDefinition& VSMIB_Def;
extern const TableDefinition& VMULTIPLEX_Def;
extern const TableDefinition& VMIBLIST_Def;
extern const TableDefinition& VCOLLECTION_Def;
extern const TableDefinition& VELEMENTLIST_Def;
extern const TableDefinition& VGROUP_Def;
