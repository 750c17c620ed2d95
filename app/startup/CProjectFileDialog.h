#pragma once
// The dialog in which the user chooses a project to open: the file list with a preview
// of the selected project's information beside it.
#include "ProjectFileSelection.h"

#include <QFileDialog>

class QLabel;

class CProjectFileDialog : public QFileDialog {
    Q_OBJECT
public:
    CProjectFileDialog(const QString& folder, QWidget* parent = nullptr, ProjectInfoReader* reader = nullptr);

    ProjectFileSelection& selection() { return m_selection; }
    // The preview texts as shown: comment, author, customer, version, project, date.
    QStringList previewTexts() const;

    // The selection logic for a path chosen in the list (or given by the caller).
    void OnFileNameChange(const QString& path);

private:
    void showPreview();

    ProjectFileSelection m_selection;
    QLabel* m_values[6] = {};
};

// Runs the dialog; the chosen path, empty when cancelled.
QString ChooseProjectFile(const QString& folder, QWidget* parent = nullptr);
