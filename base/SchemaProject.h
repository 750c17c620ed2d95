#pragma once
// Project information, languages, list layouts, language texts and the text exchange tables.
// Row structs and table definitions; see TableDefinition.h for how they are read.
#include "TableDefinition.h"

#include <QByteArray>
#include <QString>

// Row of VCOMMON: project information.
struct svCommon {
    QString ToolName;
    QString ToolVersion;
    QString Comment;
    QString Author;
    QString Custumer;
    QString Version;
    QString Project;
    qint16 Count = 0;
    QString CreationDate;
    QString Date;
    QString MachineText;
    qint32 ComTask_1ID = 0;
    qint32 ComTask_2ID = 0;
    qint32 ComTask_3ID = 0;
    qint32 ComTask_4ID = 0;
    qint32 StartPageID = 0;
    qint32 ErrorPageID = 0;
    QString TargetDLL;
    qint32 IsFirstTime = 0;
    QString TargetDevice;
    qint32 MasterID = 0;
    qint16 LanguageID = 0;
    qint16 RefLanguageID = 0;
    qint16 FontID = 0;
    qint16 VideoMode = 0;
    qint16 DebugFlag = 0;
    qint16 SortFlag = 0;
    qint32 AlarmObjID = 0;
    qint32 StdobjID = 0;
    qint32 Anker02ID = 0;
    qint32 Anker03ID = 0;
    qint32 Anker04ID = 0;
    qint32 Anker05ID = 0;
    qint32 Anker06ID = 0;
    qint32 Anker07ID = 0;
    qint32 Anker08ID = 0;
    qint32 Anker09ID = 0;
    qint32 ModeID = 0;
    qint32 HupeID = 0;
    qint32 LampeID = 0;
    qint32 Anker10ID = 0;
    qint32 Anker11ID = 0;
    qint32 Anker12ID = 0;
    qint32 Anker13ID = 0;
    qint32 Anker14ID = 0;
    qint32 Anker15ID = 0;
    qint32 Anker16ID = 0;
    qint32 Anker17ID = 0;
    qint32 Anker18ID = 0;
    qint32 Anker19ID = 0;
    qint32 UpdateCounter = 0;
};

// Row of VLNGUDEFTAB: language definitions.
struct svLNGUDEFTAB {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 State = 0;
    qint16 PromID = 0;
    QString Font1;
    qint16 Width1 = 0;
    qint16 Height1 = 0;
    QString Font2;
    qint16 Width2 = 0;
    qint16 Height2 = 0;
    QString Font3;
    qint16 Width3 = 0;
    qint16 Height3 = 0;
    QString Font4;
    qint16 Width4 = 0;
    qint16 Height4 = 0;
};

// Row of VLISTSTRUCT: column layouts of the object lists.
struct svListStruct {
    qint32 CommonID = 0;
    QString Name;
    qint16 Count = 0;
    quint8 Display = 0;
    qint32 Checkbutton = 0;
    qint32 Icon = 0;
    QString TableField;
    QString FieldName;
    QString FieldSize;
    QString FieldType;
};

// Row of VHEADLINE_TEXT: headline texts.
struct svHEADLINE_TEXT {
    qint32 ParentID = 0;
    qint16 UseCount = 0;
    QString Text_00;
    QString Text_01;
    QString Text_02;
    QString Text_03;
    QString Text_04;
    QString Text_05;
    QString Text_06;
    QString Text_07;
    QString Text_08;
    QString Text_09;
    QString Text_10;
    QString Text_11;
    QString Text_12;
    QString Text_13;
    QString Text_14;
    QString Text_15;
    QString Text_16;
    QString Text_17;
    QString Text_18;
    QString Text_19;
    QString Text_20;
    QString Text_21;
    QString Text_22;
    QString Text_23;
    QString Text_24;
    QString Text_25;
    QString Text_26;
    QString Text_27;
    QString Text_28;
    QString Text_29;
    QString Text_30;
    QString Text_31;

    // [Text_00] to [Text_31] by slot 0 to 31.
    QString& text(int slot);
    const QString& text(int slot) const;
};

// Row of VERRORMSG_TEXT: texts of error messages, laid out as a row of VHEADLINE_TEXT.
using svERRORMSG_TEXT = svHEADLINE_TEXT;

// Row of VSTATUSMSG_TEXT: texts of status messages, laid out as a row of VHEADLINE_TEXT.
using svSTATUSMSG_TEXT = svHEADLINE_TEXT;

// Row of VSYSTEMMSG_TEXT: texts of system messages, laid out as a row of VHEADLINE_TEXT.
using svSYSTEMMSG_TEXT = svHEADLINE_TEXT;

// Row of VDMIB_TEXT: texts of digital variables, laid out as a row of VHEADLINE_TEXT.
using svDMIB_TEXT = svHEADLINE_TEXT;

// Row of VTMIB_TEXT: texts of text lists, laid out as a row of VHEADLINE_TEXT.
using svTMIB_TEXT = svHEADLINE_TEXT;

// Row of VIDTAB: id table.
struct svIDTAB {
    qint32 ParentID = 0;
    qint32 ID_00 = 0;
    qint32 ID_01 = 0;
    qint32 ID_02 = 0;
    qint32 ID_03 = 0;
    qint32 ID_04 = 0;
    qint32 ID_05 = 0;
    qint32 ID_06 = 0;
    qint32 ID_07 = 0;
    qint32 ID_08 = 0;
    qint32 ID_09 = 0;
    qint32 ID_10 = 0;
    qint32 ID_11 = 0;
    qint32 ID_12 = 0;
    qint32 ID_13 = 0;
    qint32 ID_14 = 0;
    qint32 ID_15 = 0;
    qint32 ID_16 = 0;
    qint32 ID_17 = 0;
    qint32 ID_18 = 0;
    qint32 ID_19 = 0;
    qint32 ID_20 = 0;
    qint32 ID_21 = 0;
    qint32 ID_22 = 0;
    qint32 ID_23 = 0;
    qint32 ID_24 = 0;
    qint32 ID_25 = 0;
    qint32 ID_26 = 0;
    qint32 ID_27 = 0;
    qint32 ID_28 = 0;
    qint32 ID_29 = 0;
    qint32 ID_30 = 0;
    qint32 ID_31 = 0;

    // [ID_00] to [ID_31] by slot 0 to 31.
    qint32& id(int slot);
    const qint32& id(int slot) const;
};

// Row of EXPORT_DMIB_TEXT: exported texts of digital variables.
struct svEXPORT_DMIB_TEXT {
    qint32 ParentID = 0;
    QString ExportText;
    QString ImportText;
};

// Row of EXPORT_HEADLINE_TEXT: exported headline texts, laid out as a row of EXPORT_DMIB_TEXT.
using svEXPORT_HEADLINE_TEXT = svEXPORT_DMIB_TEXT;

// Row of EXPORT_ERRORMSG_TEXT: exported texts of error messages, laid out as a row of EXPORT_DMIB_TEXT.
using svEXPORT_ERRORMSG_TEXT = svEXPORT_DMIB_TEXT;

// Row of EXPORT_STATUSMSG_TEXT: exported texts of status messages, laid out as a row of EXPORT_DMIB_TEXT.
using svEXPORT_STATUSMSG_TEXT = svEXPORT_DMIB_TEXT;

// Row of EXPORT_SYSTEMMSG_TEXT: exported texts of system messages, laid out as a row of EXPORT_DMIB_TEXT.
using svEXPORT_SYSTEMMSG_TEXT = svEXPORT_DMIB_TEXT;

// Row of EXPORT_TMIB_TEXT: exported texts of text lists, laid out as a row of EXPORT_DMIB_TEXT.
using svEXPORT_TMIB_TEXT = svEXPORT_DMIB_TEXT;

// Row of EXPORT_STAPAG: exported static page texts.
struct svEXPORT_STAPAG {
    qint32 ParentID = 0;
    qint32 ID = 0;
    QString PageName;
    qint16 Left = 0;
    qint16 Top = 0;
    quint8 State = 0;
    quint8 ChrSet = 0;
    quint8 FgColor = 0;
    quint8 BgColor = 0;
    qint32 Attrib = 0;
    QString ExportText;
    QString ImportText;
};

// The definitions, in field order. Bound [Name] defaults follow the language in use.
extern const TableDefinition& VCOMMON_Def;
extern const TableDefinition& VLNGUDEFTAB_Def;
extern const TableDefinition& VLISTSTRUCT_Def;
extern const TableDefinition& VHEADLINE_TEXT_Def;
extern const TableDefinition& VERRORMSG_TEXT_Def;
extern const TableDefinition& VSTATUSMSG_TEXT_Def;
extern const TableDefinition& VSYSTEMMSG_TEXT_Def;
extern const TableDefinition& VDMIB_TEXT_Def;
extern const TableDefinition& VTMIB_TEXT_Def;
extern const TableDefinition& VIDTAB_Def;
extern const TableDefinition& EXPORT_DMIB_TEXT_Def;
extern const TableDefinition& EXPORT_HEADLINE_TEXT_Def;
extern const TableDefinition& EXPORT_ERRORMSG_TEXT_Def;
extern const TableDefinition& EXPORT_STATUSMSG_TEXT_Def;
extern const TableDefinition& EXPORT_SYSTEMMSG_TEXT_Def;
extern const TableDefinition& EXPORT_TMIB_TEXT_Def;
extern const TableDefinition& EXPORT_STAPAG_Def;
