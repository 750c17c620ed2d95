#pragma once
// The five sheets of the variable and message export to Excel workbooks. Every column
// is text of up to 255 characters.
#include "WorkbookTableDef.h"

const WorkbookTableDef& ExcelSheetDMIB();       // "DMIB$": digital variables
const WorkbookTableDef& ExcelSheetAMIB();       // "AMIB$": analog variables
const WorkbookTableDef& ExcelSheetSMIB();       // "SMIB$": string variables
const WorkbookTableDef& ExcelSheetERRORMSG();   // "ERRORMSG$": error messages
const WorkbookTableDef& ExcelSheetSTATUSMSG();  // "STATUSMSG$": status messages
