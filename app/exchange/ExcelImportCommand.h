#pragma once
// The import command of a project document (34179): where the workbook comes from (the
// user's own file, or an import plug-in that makes one), then the Excel import with its
// wizard.
class CVisuDoc;
class ExcelImportQuestions;

// Runs the import for the kinds of the mask (exchange-kind bits); the document's mask is
// set for the run and put back afterwards.
void OnImportPlugin(CVisuDoc* document, int kindMask);
// Fills exchangeServices().OnImportPlugin.
void installExcelImport();
// The questions of the import, asked through the question dialog.
ExcelImportQuestions& dialogImportQuestions();
