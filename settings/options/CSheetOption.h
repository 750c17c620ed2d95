#pragma once
// The program options (Extras > Options, command 35000): the program's switches and file
// associations, and while a project is active its switches in Project.ini. Apply stores
// the global page, then the project page; the first that fails keeps the sheet open.
#include "ObjectSheet.h"

class CPageOptionGlobal;
class CPageOptionProject;
class DesktopIntegration;

class CSheetOption : public ObjectSheet {
    Q_OBJECT
public:
    static constexpr unsigned TextCaption = 10012;

    // doc: the active project, or none (then the sheet has one page).
    CSheetOption(CVisuDoc* doc, DesktopIntegration& desktop, QWidget* parent = nullptr);

    // UM_SHEET_APPLY: true when both pages stored.
    bool StorePages();

    CPageOptionGlobal* globalPage() const { return m_global; }
    // Null without a project.
    CPageOptionProject* projectPage() const { return m_project; }

private:
    CPageOptionGlobal* m_global;
    CPageOptionProject* m_project = nullptr;
};

// Runs the sheet on the document (or none); afterwards the project tree is rebuilt when
// "DisplayDlg" changed. The dialog's result.
int ShowProgramOptions(CVisuDoc* doc);
// Fills the program options hook of the application and the summary of the document.
void installProgramOptions();
