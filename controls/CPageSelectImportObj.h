#pragma once
// A page of the Excel import wizard: the rows of one kind with a tick each. The page
// does not let the user go on while two ticked rows define the same object; the later
// one blinks and the output window names it.
#include <QWizardPage>

#include "ExcelImportRows.h"

class CExcelImport;
class CCheckLineCtrl;
class QPushButton;

class CPageSelectImportObj : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1901;
    CPageSelectImportObj(CExcelImport& import, ImportKind kind, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    void cleanupPage() override;

    void CheckAll();
    void UncheckAll();
    void UncheckDuplicates();
    // The first ticked row from start that repeats an earlier one, -1 when none; with
    // report the row blinks and is named in the output window.
    int FindDuplicates(bool report, int start);
    // Timer 1901: the blinking row's selection toggles.
    void OnImportTimer();
    void StopBlinking();

    CCheckLineCtrl* list() const { return m_list; }
    int blinkingRow() const { return m_blinking; }
    ImportKind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLines();
    void readCheckStates();
    QString lineOf(int row);

    CExcelImport& m_import;
    ImportKind m_kind;
    CCheckLineCtrl* m_list = nullptr;
    QString m_shownSheet;  // the sheet whose rows the list shows
    bool m_filled = false;
    int m_blinking = -1;
};
