#pragma once
// Messages, recipes and their work tables, print records, function keys and printers.
// Row structs and table definitions; see TableDefinition.h for how they are read.
#include "TableDefinition.h"

#include <QByteArray>
#include <QString>

// Row of VERRORMSG: error messages.
struct svERRORMSG {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    QString Group1;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 Prio = 0;
    qint32 TextID = 0;
    qint32 DDIBID = 0;
    qint32 ColorID = 0;
    qint32 HelpID = 0;
    qint16 ErrorNumber = 0;
    qint16 ErrorGroup = 0;
    qint32 PVID = 0;
    qint32 BitOffset = 0;
    QString Symbol_Msg_Bit;
};

// Row of VSTATUSMSG: status messages, laid out as a row of VERRORMSG.
using svSTATUSMSG = svERRORMSG;

// Row of VSYSTEMMSG: system messages.
struct svSYSTEMMSG {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    QString Group1;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 Prio = 0;
    qint32 TextID = 0;
    qint32 DDIBID = 0;
    qint32 ColorID = 0;
    qint32 HelpID = 0;
    qint16 ErrorNumber = 0;
    qint16 ErrorGroup = 0;
};

// Row of VRECIPE: recipes.
struct svRECIPE {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint32 FktID = 0;
    quint8 FktState = 0;
    qint32 MIBListID = 0;
    qint32 RecipeListID = 0;
    qint32 DemandBitPCID = 0;
    qint32 AcknowledgeID = 0;
    qint32 RecipeNameID = 0;
    qint32 ReserveID = 0;
    qint16 Number = 0;
    qint16 Head = 0;
    qint16 Count = 0;
    qint16 Date = 0;
    qint16 Time = 0;
    qint16 State = 0;
    qint32 BitOffset = 0;
    QString BitSymbol;
};

// Row of VRECTEMP: recipe page work table.
struct svRECTEMP {
    qint32 CommonID = 0;
    qint32 Page_0 = 0;
    qint32 Page_1 = 0;
    qint32 Page_2 = 0;
    qint32 Page_3 = 0;
};

// Row of VRMIBLIST: recipe object list work table.
struct svRMIBLIST {
    qint32 ID = 0;
    qint32 ParentID = 0;
    qint32 MibID = 0;
    quint8 MibType = 0;
    QString Name;
    qint16 Length = 0;
    qint32 State = 0;
};

// Row of VPRINTRECORD: print records.
struct svPRINTRECORD {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    qint16 UseCount = 0;
    QString Group1;
    qint32 BPageID = 0;
    qint32 HeadPageID = 0;
    qint32 TabPageID = 0;
    qint32 FeetPageID = 0;
    qint16 Columns = 0;
    qint16 Lines = 0;
    qint16 Border = 0;
    qint32 PagenumMibID = 0;
    qint32 ProtoOnID = 0;
    qint32 CycleTime = 0;
    qint32 ProtoTrgID = 0;
    qint32 ProtoDatID = 0;
    qint32 ProtoPrID = 0;
    qint32 ProtoDruckID = 0;
    qint32 ProtoDiskID = 0;
    qint32 FileNameID = 0;
    quint8 State = 0;
};

// Row of VFASTKEY: function keys.
struct svFASTKEY {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    QString Group1;
    qint32 ID = 0;
    QString FuncDesc;
    qint32 FktID = 0;
    quint8 FktState = 0;
    quint8 KeyFkt = 0;
    qint32 FKeyID = 0;
    qint32 LedID = 0;
    qint32 LedID2 = 0;
    quint8 LedBlink = 0;
    quint8 LedBlink2 = 0;
    quint8 KeyPos = 0;
    quint8 Key = 0;
    quint8 KeyExt = 0;
};

// Row of VESC: printers.
struct svESC {
    qint32 CommonID = 0;
    QString Name;
    QString Comment;
    QString Group1;
    QString PR_LF;
    QString PR_CR;
    QString PR_FF;
    quint8 PR_BasicInit = 0;
    QString PR_BoldOn;
    QString PR_BoldOff;
    QString PR_UnderlineOn;
    QString PR_UnderlineOff;
    QString PR_FlashOn;
    QString PR_FlashOff;
    QString PR_2Dense;
    QString PR_4Densef;
    QString PR_24Pins2Dense;
    QString PR_24Pins3Dense;
    QString PR_PHPos;
    QString PR_LineDist;
    QString PR_LineDistBold;
    QString PR_LineShiftBold;
    QString PR_Black;
    QString PR_Red;
    QString PR_Blue;
    QString PR_Violet;
    QString PR_Yellow;
    QString PR_Orange;
    QString PR_Green;
    QString PR_Brown;
    QString PR_Norm;
    QString PR_PrintRecord;
    QString PR_ASCII;
    QString PR_ANSI;
    QString PR_Lngu_00;
    QString PR_Lngu_01;
    QString PR_Lngu_02;
    QString PR_Lngu_03;
    QString PR_Lngu_04;
    QString PR_Lngu_05;
    QString PR_Lngu_06;
    QString PR_Lngu_07;
    QString PR_Lngu_08;
    QString PR_Lngu_09;
    QString PR_Lngu_10;
    QString PR_Lngu_11;
    QString PR_Lngu_12;
    QString PR_Lngu_13;
    QString PR_Lngu_14;
    QString PR_Lngu_15;
    QString PR_Lngu_16;
    QString PR_Lngu_17;
    QString PR_Lngu_18;
    QString PR_Lngu_19;
    QString PR_Lngu_20;
    QString PR_Lngu_21;
    QString PR_Lngu_22;
    QString PR_Lngu_23;
    QString PR_Lngu_24;
    QString PR_Lngu_25;
    QString PR_Lngu_26;
    QString PR_Lngu_27;
    QString PR_Lngu_28;
    QString PR_Lngu_29;
    QString PR_Lngu_30;
    QString PR_Lngu_31;
    QByteArray PR_DownLode;

    // [PR_Lngu_00] to [PR_Lngu_31] by slot 0 to 31.
    QString& lngu(int slot);
    const QString& lngu(int slot) const;
};

// The definitions, in field order. Bound [Name] defaults follow the language in use.
extern const TableDefinition& VERRORMSG_Def;
extern const TableDefinition& VSTATUSMSG_Def;
extern const TableDefinition& VSYSTEMMSG_Def;
extern const TableDefinition& VRECIPE_Def;
extern const TableDefinition& VRECTEMP_Def;
extern const TableDefinition& VRMIBLIST_Def;
extern const TableDefinition& VPRINTRECORD_Def;
extern const TableDefinition& VFASTKEY_Def;
extern const TableDefinition& VESC_Def;
