#pragma once
// Lists the pages of the target device's page library and imports the chosen ones. In a
// mode other than 0 it shows no window and takes every listed page (modes 9 to 13: only
// the pages of that kind).
#include "PageLibrary.h"

#include <QDialog>

class CVisuDoc;
class QLineEdit;
class QListWidget;
class QProgressBar;

class CDlgPageLibraryImport : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 710;
    static constexpr int PathId = 1752;
    static constexpr int ProgressId = 1513;
    static constexpr int ListId = 1666;

    CDlgPageLibraryImport(CVisuDoc* doc, QWidget* parent = nullptr);

    int m_nMode = 0;

    // Finds and opens the library and fills the list; false (after the message) when the
    // library cannot be opened: the dialog then ends with Cancel.
    bool OnInitDialog();
    void accept() override;
    // The run as the document asks for it: Accepted after an import.
    int DoModal();

    QListWidget* list() const { return m_list; }
    QLineEdit* pathEdit() const { return m_path; }
    // Pages taken by the last OK; -1 after a failed import.
    int imported() const { return m_imported; }

private:
    CVisuDoc* m_doc;
    PageLibrary m_library;
    QLineEdit* m_path = nullptr;
    QProgressBar* m_progress = nullptr;
    QListWidget* m_list = nullptr;
    int m_imported = 0;
};

// The document's template import (command 33122 in mode 0; new projects and the driver
// check in mode 10).
void ImportTemplatePages(CVisuDoc* doc, int mode);
// Whether the document's device has a page library (or its archive).
bool HasTemplatePages(CVisuDoc* doc);
