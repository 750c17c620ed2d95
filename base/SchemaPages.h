#pragma once
// Pages and what they are made of: display fields, static texts, pictures and shapes, soft keys,
// windows, colour and condition sets, functions.
// Row structs and table definitions; see TableDefinition.h for how they are read.
#include "TableDefinition.h"
#include "ArrayRecords.h"

#include <QByteArray>
#include <QString>

#include <type_traits>

// Row of VFTAST: pages.
struct svFTAST {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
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

// Row of VDDIB: dynamic display fields.
struct svDDIB {
    qint32 ParentID = 0;
    qint32 ID = 0;
    QString Comment;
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

// Row of VFIELD: position and display of dynamic display fields.
struct svFIELD {
    qint32 ParentID = 0;
    qint32 MibID = 0;
    quint8 MibType = 0;
    quint8 Type = 0;
    quint8 ChrSet = 0;
    quint8 Display = 0;
    qint32 SymLstID = 0;
    qint16 Length = 0;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    qint32 HelpID = 0;
};

// Row of VSTAPAG: static page texts.
struct svSTAPAG {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    quint8 State = 0;
    QString Text;
    quint8 ChrSet = 0;
    qint32 ColorID = 0;
};

// Row of VSTAGRAF: static page pictures.
struct svSTAGRAF {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    quint8 State = 0;
    QString BMPFile;
    QString Grafic;
};

// Row of VSTALINE: static page shapes.
struct svSTALINE {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    qint16 LineType = 0;
    qint16 RadiusX = 0;
    qint16 RadiusY = 0;
    quint8 Type = 0;
    quint8 LineWidth = 0;
    quint8 FillPattern = 0;
    quint8 reserve = 0;
    qint32 ColorID = 0;
};

// Row of VSOFTKEY: soft keys.
struct svSOFTKEY {
    qint32 ParentID = 0;
    qint32 ID = 0;
    QString Comment;
    qint32 FktID = 0;
    quint8 FktState = 0;
    QString Grafic;
    quint8 KeyPos = 0;
    qint16 Index = 0;
    quint8 State = 0;
};

// Row of VWINDOW: windows.
struct svWINDOW {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Right = 0;
    qint16 Bottom = 0;
    qint16 AltLeft = 0;
    qint16 AltTop = 0;
    qint16 Style = 0;
    quint8 ChrSet = 0;
    quint8 FgColor = 0;
    quint8 BgColor = 0;
    quint8 FrameColor = 0;
    quint8 Prio = 0;
};

// Row of VCOLOR: colour sets.
struct svColor {
    qint32 ParentID = 0;
    qint32 ID = 0;
    quint8 FgColor = 0;
    quint8 BgColor = 0;
    quint8 Attrib = 0;
    quint8 State = 0;
};
// Colour rows also live in record arrays, which copy them as bytes.
static_assert(sizeof(svColor) == 12 && std::is_trivially_copyable_v<svColor>);

// Row of VFUNCT: functions of objects.
struct svFUNCT {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Index = 0;
    QString Description;
    QString Comment;
    QString FktFile;
    QString FktParameter;
    qint16 FktID = 0;
    qint32 State = 0;
    qint32 State1 = 0;
};

// The definitions, in field order. Bound [Name] defaults follow the language in use.
extern const TableDefinition& VFTAST_Def;
extern const TableDefinition& VDDIB_Def;
extern const TableDefinition& VFIELD_Def;
extern const TableDefinition& VSTAPAG_Def;
extern const TableDefinition& VSTAGRAF_Def;
extern const TableDefinition& VSTALINE_Def;
extern const TableDefinition& VSOFTKEY_Def;
extern const TableDefinition& VWINDOW_Def;
extern const TableDefinition& VCOLOR_Def;
extern const TableDefinition& VCONDITION_Def;
extern const TableDefinition& VFUNCT_Def;
