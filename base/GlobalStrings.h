#pragma once
// Texts every deliverable shares: numbered texts of the language pack in use, the display
// names of the object tables, and a few fixed strings. Until g_InitGlobalStrings runs the
// loaded texts are 255 blanks. The [Name] defaults of the definitions stay literal.
#include <QString>

// Loaded texts.
extern QString g_strTrue;                // 51225
extern QString g_strFalse;               // 51226
extern QString g_strYes;                 // 51227
extern QString g_strNo;                  // 51228
extern QString g_strDefault;             // 51229
extern QString g_strHilfe;               // 51230
extern QString g_strFile;                // 51231
extern QString g_strMsg;                 // 51232
extern QString g_strMsgSystem;           // 51233
extern QString g_strErr;                 // 51234
extern QString g_strErrSystem;           // 51235
extern QString g_strErrRecDataTyp;       // 51236
extern QString g_strErrRecDataLen;       // 51237
extern QString g_strProjektUPD_Title;    // 51238
extern QString g_strErrUpdDataBase;      // 51239
extern QString g_strMsgUpdOverWrite;     // 51240
extern QString g_strDefProjekt;          // 51241: default project file name
extern QString g_strBackupPrefix;        // 51242
extern QString g_strBaseLV_Eigenschaft;  // 51243
extern QString g_strBaseLV_Wert;         // 51244
extern QString g_strLnguDef_TB;          // 51245: title of the language toolbar
extern QString g_strNoneElement;         // 51532: the "none" entry of combo boxes

// Display names of the object tables.
extern QString g_VGROUP_TAB_Name;
extern QString g_VWINDOW_TAB_Name;
extern QString g_VLNGUDEFTAB_TAB_Name;
extern QString g_VFTAST_TAB_Name;
extern QString g_VERRORMSG_TAB_Name;
extern QString g_VSTATUSMSG_TAB_Name;
extern QString g_VSYSTEMMSG_TAB_Name;
extern QString g_VTMIB_TAB_Name;
extern QString g_VGMIB_TAB_Name;
extern QString g_VBMIB_TAB_Name;
extern QString g_VHMIB_TAB_Name;
extern QString g_VCURVE_TAB_Name;
extern QString g_VESC_TAB_Name;
extern QString g_VFASTKEY_TAB_Name;
extern QString g_VPRINTRECORD_TAB_Name;
extern QString g_VPC_TAB_Name;
extern QString g_VSTATION_TAB_Name;
extern QString g_VPORT_TAB_Name;
extern QString g_VDRIVER_TAB_Name;

// Fixed strings.
extern const QString g_strLeer;   // empty
extern const QString g_strKomma;  // ","
extern const QString g_strX;      // "X"
extern const QString g_strBlank;  // 33 blanks

// The table and element the code generator is working on, for its error reports.
extern QString g_lpszCodeGeneratorTabelle;
extern QString g_lpszCodeGeneratorElement;

// Loads the texts from the language pack in use; the product name (g_strProductName)
// becomes the default of [ToolName] in VCOMMON. Runs again by itself whenever the shared strings are
// to be reloaded (LanguageEvents::sharedStringsReload).
void g_InitGlobalStrings();
