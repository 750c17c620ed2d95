#pragma once
// Context help without windows: the help ids of pages and standard buttons, where the
// help files of a language live, and which file the help index names for an id.
//
// Help files: the program folder's "HtmlHelp/" plus the language's code letters padded
// with "_" to three ("D__", "GB_"). A compiled help name "X.chm" stands for our page
// "X.html" there, found case-blind. The index "HtmlFind.ids" maps each help id (a
// section named by the id in decimal) to its file (key "HelpFile").
#include <QString>

inline constexpr unsigned long PageHelpBase = 0x20000;
inline constexpr unsigned long ButtonHelpBase = 0x10000;
inline constexpr unsigned TextNoHelpTopic = 599;

// The template id that a page's help id is formed from (1208, 1209, 3220, 3222 share
// 200; 3221 and 3223 share 212).
int MapHelpTemplateId(int templateId);
// The help id of a page with this dialog template.
unsigned long PageHelpId(int templateId);
// 33117 OK (1), 33118 Cancel (2), 33120 Help (9), 33119 Apply (12321), each plus
// 0x10000; 0 for any other control.
unsigned long ButtonHelpId(int controlId);

// Where the help of a language lives.
QString HtmlHelpFolder(const QString& programFolder, const QString& codeLetters);
// The WinHelp file of a language library: "HLP" + the name from its fourth character to
// the first "." + ".HLP" (LNGGB.lng gives HLPGB.HLP).
QString WinHelpFileName(const QString& languageLibraryName);

// The program folder and the index file that help reads; empty arguments keep the
// defaults (the language packs' folder, HtmlFind.ids in the data folder).
void SetHelpLocations(const QString& programFolder, const QString& indexPath);
QString HelpProgramFolder();
QString HelpIndexPath();

// The file the index names for the id; empty when the index has no entry.
QString LookupHelpFile(const QString& indexPath, unsigned long id);
// The page of a compiled help name inside the folder; empty when missing or when the
// name would leave the folder.
QString HelpPagePath(const QString& folder, const QString& helpFileName);
