#pragma once
// The field length dialog of the recipe sheet: for one listed variable at a time the
// length in characters of the page fields that show it; the fields' right edges follow.
//
//     CDlgFieldLength dlg(parent);
//     dlg.Init(doc, &recipeVariables);
//     runModal(dlg);
#include "CMibListCtrl.h"
#include "FieldLengths.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgFieldLength : public QDialog {
    Q_OBJECT
public:
    explicit CDlgFieldLength(QWidget* parent = nullptr);

    void Init(CVisuDoc* doc, CMibListArray* entries);

    CMibListCtrl* list() const { return m_list; }
    QComboBox* lengthCombo() const { return m_combo; }
    QLineEdit* kindEdit() const { return m_kind; }
    QPushButton* resetButton() const { return m_reset; }
    const FieldLengths& lengths() const { return m_lengths; }

    // Steps of the dialog's life, public for tests.
    void OnInitDialog();
    void OnRowClicked(int row);
    void OnLengthChosen(int index);
    void OnReset();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRow(int row);
    void fillCombo(int row);
    int selectedRow() const;

    CVisuDoc* m_doc = nullptr;
    CMibListCtrl* m_list;
    QComboBox* m_combo;
    QLineEdit* m_kind;
    QPushButton* m_reset;
    FieldLengths m_lengths;
    bool m_initialised = false;
};
