#pragma once
// The Excel import's wizard: the sheet choice page, then one row list per enabled kind.
// Finish leaves each kind's choice (import or not, sheet, checked rows) in the import.
class CExcelImport;
class QWidget;

// True for Finish.
bool RunExcelImportWizard(CExcelImport& import, QWidget* parent);
