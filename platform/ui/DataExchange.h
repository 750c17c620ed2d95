#pragma once
// Dialog data exchange: moving values between a dialog's controls and its members in
// load mode (members to controls) or save mode (controls to members, with checks).
// A failing check calls Fail, which puts the focus back on the control it last
// prepared (its text selected when it is an edit) and marks the exchange failed; later
// helpers of the same exchange then do nothing. Nothing is thrown.
//
//     bool ok = UpdateData(dialog, true, [&](CDataExchange* dx) {
//         DDX_Text(dx, 1039, m_strName);
//         DDV_MaxChars(dx, m_strName, 31);
//     });
#include <QString>

#include <functional>

class QWidget;

class CDataExchange {
public:
    CDataExchange(QWidget* dialog, bool saveAndValidate);

    // Remembers the control that a later Fail focuses; null when the dialog lacks it.
    QWidget* PrepareCtrl(int id);
    QWidget* PrepareCtrl(QWidget* control);
    // As PrepareCtrl, for an edit whose text Fail selects.
    QWidget* PrepareEditCtrl(int id);
    QWidget* PrepareEditCtrl(QWidget* control);
    void Fail();
    bool failed() const { return m_failed; }
    // The control that failed, or the last prepared one.
    QWidget* lastControl() const { return m_last; }

    const bool m_bSaveAndValidate;
    QWidget* const m_pDlgWnd;

private:
    QWidget* m_last = nullptr;
    bool m_lastIsEdit = false;
    bool m_failed = false;
};

// Runs exchange once; true when nothing failed.
bool UpdateData(QWidget* dialog, bool saveAndValidate, const std::function<void(CDataExchange*)>& exchange);

// The text of an edit (a line edit, or the edit of an editable combo box).
void DDX_Text(CDataExchange* dx, int id, QString& value);
// The edit text of a combo box, or its current entry's text when it has no edit.
void DDX_CBString(CDataExchange* dx, int id, QString& value);
// Load mode limits the prepared edit to count characters. Save mode fails a longer text
// after telling the user through the installed reporter.
void DDV_MaxChars(CDataExchange* dx, const QString& value, int count);

// Limits an edit (or a combo box's edit) to count characters.
void LimitText(QWidget* control, int count);

// Who tells the user that a text is too long (the base library installs its message).
void SetMaxCharsReporter(std::function<void(int count)> reporter);
