#pragma once
// The language selection dialog: lists the usable packs by their language name and
// switches at once when the user picks one; Cancel switches back.
#include <QDialog>

#include "LanguagePackList.h"

class QListWidget;

class CDlgLanguage : public QDialog {
    Q_OBJECT
public:
    explicit CDlgLanguage(QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

public slots:
    void accept() override;
    void reject() override;

private:
    void fillList();
    void onSelectionChanged(int row);

    QListWidget* m_list = nullptr;
    int m_currentPos = -1;   // list position of the pack in use
    int m_currentRow = -1;   // its row, selected again when a switch fails
    sLanguageDllInfo m_saved;  // the pack in use when the dialog opened
};
