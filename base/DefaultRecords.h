#pragma once
// Built-in rows (the objects every new project starts with, the default list layouts)
// kept as constant tables, and their converters into the row structs the record sets
// write. A built-in row lists the table's fields in order, with texts as UTF-8 pointers.
#include "ProjectSchema.h"

#include <QtGlobal>

// A built-in VLISTSTRUCT row; texts are UTF-8, null for empty.
struct sListDefault {
    qint32 CommonID = 0;
    const char* Name = nullptr;
    qint16 Count = 0;
    quint8 Display = 0;
    qint32 Checkbutton = 0;
    qint32 Icon = 0;
    const char* TableField = nullptr;
    const char* FieldName = nullptr;
    const char* FieldSize = nullptr;
    const char* FieldType = nullptr;
};
void LDefault2LStrukt(const sListDefault& def, svListStruct& record);

// A built-in VDDIB row; texts are UTF-8, null for empty.
struct sDDIBDef {
    qint32 ParentID = 0;
    qint32 ID = 0;
    const char* Comment = nullptr;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 State = 0;
    quint8 KeyPos = 0;
    qint32 FieldID = 0;
    qint32 MultiplexID = 0;
    qint32 DarkID = 0;
    qint32 ColorID = 0;
    qint32 ConditionID = 0;
};
void DDIBDef2DDIB(const sDDIBDef& def, svDDIB& record);

// A built-in VFTAST row; texts are UTF-8, null for empty.
struct sFtastDef {
    qint32 CommonID = 0;
    const char* Name = nullptr;
    const char* Comment = nullptr;
    qint16 UseCount = 0;
    const char* Group1 = nullptr;
    qint32 FktID = 0;
    quint8 FktState = 0;
    qint32 SoftKeyID = 0;
    qint16 MenuKey = 0;
    qint32 HeadlineID = 0;
    qint32 HelpID = 0;
    qint32 BPageID = 0;
    qint32 DDIBID = 0;
    qint32 ColorID = 0;
    qint32 StapagID = 0;
    qint32 StagrafID = 0;
    qint32 StalineID = 0;
    qint32 DarkID = 0;
    quint8 State = 0;
    qint32 Flags = 0;
    qint16 Lines = 0;
    quint8 KeyPos = 0;
};
void FtastDef2Ftast(const sFtastDef& def, svFTAST& record);

// A built-in VFUNCT row; texts are UTF-8, null for empty.
struct sFunctDef {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Index = 0;
    const char* Description = nullptr;
    const char* Comment = nullptr;
    const char* FktFile = nullptr;
    const char* FktParameter = nullptr;
    qint16 FktID = 0;
    qint32 State = 0;
    qint32 State1 = 0;
};
void FunctDef2Funct(const sFunctDef& def, svFUNCT& record);

// A built-in VAMIB row; texts are UTF-8, null for empty.
struct sAMIBDef {
    qint32 CommonID = 0;
    const char* Name = nullptr;
    const char* Comment = nullptr;
    qint16 UseCount = 0;
    const char* Group1 = nullptr;
    qint32 PVID = 0;
    qint32 MultiplexID = 0;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 Mode = 0;
    qint16 VarState = 0;
    quint8 Type = 0;
    quint8 DecimalSet = 0;
    const char* Oplaus = nullptr;
    quint8 OplType = 0;
    const char* Uplaus = nullptr;
    quint8 UplType = 0;
    quint8 DefType = 0;
    const char* DefVal = nullptr;
};
void AMIBDef2AMIB(const sAMIBDef& def, svAMIB& record);

// A built-in VGMIB row; texts are UTF-8, null for empty.
struct sGMIBDef {
    qint32 CommonID = 0;
    const char* Name = nullptr;
    const char* Comment = nullptr;
    qint16 UseCount = 0;
    const char* Group1 = nullptr;
    qint16 Number = 0;
    qint32 IndexID = 0;
    qint32 DefID = 0;
    quint8 State = 0;
    qint16 XSize = 0;
    qint16 YSize = 0;
    qint32 IsSizable = 0;
};
void GMIBDef2GMIB(const sGMIBDef& def, svGMIB& record);

// A built-in VGMIBTAB row; texts are UTF-8, null for empty.
struct sGMIBTabDef {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 First = 0;
    qint16 Last = 0;
    qint16 Index = 0;
    const char* BMPFile = nullptr;
    quint8 State = 0;
    const char* Grafic = nullptr;
};
void GMIBTabDef2GMIBTab(const sGMIBTabDef& def, svGMIBTAB& record);

// A built-in VSTAGRAF row; texts are UTF-8, null for empty.
struct sStaGrafDef {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    quint8 State = 0;
    const char* BMPFile = nullptr;
    const char* Grafic = nullptr;
};
void StaGrafDef2StaGraf(const sStaGrafDef& def, svSTAGRAF& record);

// A built-in VWINDOW row; texts are UTF-8, null for empty.
struct sWINDOWDef {
    qint32 CommonID = 0;
    const char* Name = nullptr;
    const char* Comment = nullptr;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    qint16 AltLeft = 0;
    qint16 AltTop = 0;
    qint16 Style = 0;
    quint16 ChrSet = 0;
    quint16 FgColor = 0;
    quint16 BgColor = 0;
    quint16 FrameColor = 0;
    quint16 Prio = 0;
};
// The five colour and style bytes are 16-bit here; their low byte is taken.
void WINDOWDef2WINDOW(const sWINDOWDef& def, svWINDOW& record);
