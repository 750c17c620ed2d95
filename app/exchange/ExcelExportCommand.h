#pragma once
// The export command of a project document (34180, and 31180 for the kind of the list):
// the objects of the mask's kinds, the wizard, the target workbook, and the writing.
class CVisuDoc;

void OnExportExcel(CVisuDoc* document, int kindMask);
// Fills exchangeServices().OnExportExcel.
void installExcelExport();
