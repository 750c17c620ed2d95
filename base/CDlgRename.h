#pragma once
// The small modal dialog in which the user types a new name for an object, or in number
// mode a number. A name that another object has is refused (51210) and the dialog stays
// open: checked against the entries of a combo box when one is given (the unchanged
// name passes), else against the name list the caller bound (no exception for the old
// name). Number mode takes digits only and checks nothing.
//
//     CDlgRename dialog(parent);
//     dialog.m_pComboBox = combo;
//     dialog.m_strName = name;
//     if (RunModal(dialog) == QDialog::Accepted) ... dialog.m_strName ...
#include "CNameList.h"

#include <QDialog>
#include <QString>

class CDataExchange;
class QComboBox;
class QLabel;
class QLineEdit;

class CDlgRename : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 370;
    static constexpr int NameEdit = 1039;
    static constexpr int Label = 1821;

    explicit CDlgRename(QWidget* parent = nullptr);

    // Runs once, when the dialog is first shown.
    virtual void OnInitDialog();
    // Load mode fills the edit; save mode reads and checks it. False when a check failed.
    virtual bool DoDataExchange(CDataExchange* dx);
    // Help for a control of the dialog; the help id used.
    unsigned long OnContextHelp(int controlId, const QPoint& globalPos);

    QLineEdit* nameEdit() const { return m_edit; }
    QLabel* label() const { return m_label; }

    QComboBox* m_pComboBox = nullptr;  // borrowed
    QString m_strOldName;
    CNameList m_NameList;
    int m_nMode = 0;  // 0 name, 1 number
    QString m_strName;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QLabel* m_label = nullptr;
    bool m_initialized = false;
};

// The rename dialog with a window title of the caller's choice (51712 when empty).
class CDlgRenameAndSaveAs : public CDlgRename {
    Q_OBJECT
public:
    explicit CDlgRenameAndSaveAs(const QString& caption, QWidget* parent = nullptr);
    bool DoDataExchange(CDataExchange* dx) override;

    QString m_strCaption;
};

// Asks for a start number in the dialog's number mode (the editor of g_StartNumber).
bool EditStartNumber(QString* number, QWidget* parent = nullptr);
