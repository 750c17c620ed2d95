#pragma once
// The table emitters built so far, registered into a generator's emitter table together
// with the hooks that let the run reach their position maps.
//
//   auto state = InstallTableEmitters(generator);   // before RunCodeGenerator
#include "EmitterState.h"
#include "EmitterTable.h"

#include <QByteArray>

#include <memory>
#include <string_view>
#include <vector>

class CCodeGenerator;
class CDeviceDll;
class GeneratorDocument;
class CDBCSFont;
class CVColorArray;
struct svSTAPAG;

// Registers the emitters and the findPosition and resetEmitters hooks; the state they
// share lives as long as the generator keeps them.
std::shared_ptr<EmitterState> InstallTableEmitters(CCodeGenerator& generator);

// The steps, each answering as an emitter does: 0 done, 1 table missing, 2 only its
// default record, negative to end the run.
int PrepareVDMIB(CCodeGenerator& generator, EmitterState& state);
int PrepareVAMIB(CCodeGenerator& generator, EmitterState& state);
int PrepareVSMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVDMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVAMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVSMIB(CCodeGenerator& generator, EmitterState& state);
int NumberVFTAST(CCodeGenerator& generator, EmitterState& state);
// What a step is sure to store, from what the steps before it found out: the variable
// tables once prepared, the field table once the pages are numbered; 0 for the others.
qint64 SureBytesOfStep(const EmitterState& state, std::string_view step);
// The bytes the storing step of the variable table 'D', 'A' or 'S' stores once it is
// prepared: its elements and their start values (not the string texts, which may be refused).
qint64 PreparedVariableBytes(const EmitterState& state, char type);
// The bytes of the field table: its rows that lie on a numbered page.
qint64 CountFieldTableBytes(CCodeGenerator& generator, EmitterState& state);
// Before the tables: the popup windows 9 to 14 the project lacks and the device has, and
// with a protocol-1990 driver menu keys for the plain pages without one (warning 2360).
void AddPopupWindows(GeneratorDocument& document, CDeviceDll& device);
void NumberPagesWithoutMenuKey(CCodeGenerator& generator, EmitterState& state);
int StoreVFTAST(CCodeGenerator& generator, EmitterState& state);
int StoreVFUNCT(CCodeGenerator& generator, EmitterState& state);
// The message tables: "errormsg" (with its position map), "statusmsg" and "systemmsg".
int StoreVERRORMSG(CCodeGenerator& generator, EmitterState& state);
int StoreVSTATUSMSG(CCodeGenerator& generator, EmitterState& state);
int StoreVSYSTEMMSG(CCodeGenerator& generator, EmitterState& state);
// Conditions, multiplex entries, fast keys and windows; trend curves (numbered early,
// written late), trends and curves.
int StoreVCONDITION(CCodeGenerator& generator, EmitterState& state);
int StoreVMULTIPLEX(CCodeGenerator& generator, EmitterState& state);
int StoreVFASTKEY(CCodeGenerator& generator, EmitterState& state);
int StoreVWINDOW(CCodeGenerator& generator, EmitterState& state);
int StoreVHCURVE1(CCodeGenerator& generator, EmitterState& state);
int StoreVHCURVE2(CCodeGenerator& generator, EmitterState& state);
int StoreVHMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVCURVE(CCodeGenerator& generator, EmitterState& state);
// The language fonts: descriptions before the text steps, images and "fonttab" after them.
int InitLanguageTables(CCodeGenerator& generator, EmitterState& state);
int StoreLanguageDefinitions(CCodeGenerator& generator, EmitterState& state);
// One font's image: its size (> 0), 0 too large, -1 not rendered or not stored.
int StoreFonts(CCodeGenerator& generator, const CDBCSFont& font);
int StoreDbcsFonts(CCodeGenerator& generator, const CDBCSFont& font);
// One language's page texts; slot 0 to 3, languageIndex the language number - 1.
int StorePageTexts(CCodeGenerator& generator, EmitterState& state, int slot, int languageIndex);
// The last attribute, colours and font written on a page (255: none yet).
struct PageTextLast {
    int attribute = 255;
    int background = 255;
    int foreground = 255;
    int font = 255;
};
// Appends one page-text record of a row whose text is already in the language's code
// page: the escape form on panels of at most 16 colours, else the positioned form.
// Its length, or -1 when the row's colour set is not found (nothing appended).
int StorePageTextRecord(CCodeGenerator& generator, std::vector<uint8_t>& out, const svSTAPAG& row, int pageKind,
                        const QByteArray& text, CVColorArray* colours, PageTextLast& last);
// The driver, connection, station and recipe tables.
int StoreVDRIVER1(CCodeGenerator& generator, EmitterState& state);
int StoreDriverPositions(CCodeGenerator& generator, EmitterState& state);
int StoreVDRIVER2(CCodeGenerator& generator, EmitterState& state);
int StoreVPC(CCodeGenerator& generator, EmitterState& state);
int StoreVSTATION(CCodeGenerator& generator, EmitterState& state);
int StoreVRECIPE(CCodeGenerator& generator, EmitterState& state);
// Numbers the used function groups as StoreVFUNCT will, for a step that runs before it;
// nothing when the function map is already bound. 0, or a read error.
int NumberFunctionGroups(CCodeGenerator& generator, EmitterState& state);
// One language's text table of the six; slot 0 to 3, languageIndex the language number - 1.
int StoreTextTable(CCodeGenerator& generator, EmitterState& state, TextTable table, int slot, int languageIndex);
// What a page holds: pictures, shapes, fields and each page's shown fields.
int StoreVSTAGRAF(CCodeGenerator& generator, EmitterState& state);
int StoreVSTALINE(CCodeGenerator& generator, EmitterState& state);
int StoreVFIELD(CCodeGenerator& generator, EmitterState& state);
int StoreVDDIB(CCodeGenerator& generator, EmitterState& state);

// ---- Text, graphic and bar lists; variable lists, softkey bars, scales, print records
int StoreVTMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVGMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVBMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVMIBLIST(CCodeGenerator& generator, EmitterState& state);
int StoreVSOFTKEY(CCodeGenerator& generator, EmitterState& state);
int StoreVSCAL(CCodeGenerator& generator, EmitterState& state);
int StoreVPRINTRECORD1(CCodeGenerator& generator, EmitterState& state);
int StoreVPRINTRECORD2(CCodeGenerator& generator, EmitterState& state);
// A picture of a list, softkey or page through state.storePicture, else StorePictures.
int StoreTablePicture(CCodeGenerator& generator, EmitterState& state, const QString& name, int& width, int& height,
                     int pictureState);
