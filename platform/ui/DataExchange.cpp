/*
 * Moves values between controls and variables in the direction chosen by the exchange object,
 * which also carries the last prepared control and the failed flag from one helper to the next. A
 * DDX helper prepares its control first; the DDV check after it works on that control, so the
 * check must directly follow its DDX call. UpdateData creates the object, runs the caller's
 * function once and reports the flag.
 */
#include "DataExchange.h"

#include "ControlIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

std::function<void(int)>& maxCharsReporter()
{
    static std::function<void(int)> reporter;
    return reporter;
}

// Null for other widgets, for a null control and for a combo box that is not editable.
QLineEdit* lineEditOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return nullptr;
}

}  // namespace

CDataExchange::CDataExchange(QWidget* dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

QWidget* CDataExchange::PrepareCtrl(int id) { return PrepareCtrl(GetDlgItem(m_pDlgWnd, id)); }

QWidget* CDataExchange::PrepareCtrl(QWidget* control)
{
    // A missing control leaves the previous one remembered, so a later Fail would focus that one.
    if (control) {
        m_last = control;
        m_lastIsEdit = false;
    }
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(int id) { return PrepareEditCtrl(GetDlgItem(m_pDlgWnd, id)); }

QWidget* CDataExchange::PrepareEditCtrl(QWidget* control)
{
    if (PrepareCtrl(control))
        m_lastIsEdit = true;
    return control;
}

void CDataExchange::Fail()
{
    m_failed = true;
    if (!m_last)
        return;
    m_last->setFocus(Qt::OtherFocusReason);
    // Multi-line edits get the focus only, as lineEditOf finds no line edit in them.
    if (m_lastIsEdit)
        if (QLineEdit* edit = lineEditOf(m_last))
            edit->selectAll();
}

bool UpdateData(QWidget* dialog, bool saveAndValidate, const std::function<void(CDataExchange*)>& exchange)
{
    CDataExchange dx(dialog, saveAndValidate);
    exchange(&dx);
    return !dx.failed();
}

void DDX_Text(CDataExchange* dx, int id, QString& value)
{
    if (dx->failed())
        return;
    // When the dialog lacks the control, no branch below matches and value stays as it was.
    QWidget* control = dx->PrepareEditCtrl(id);
    if (QLineEdit* edit = lineEditOf(control)) {
        if (dx->m_bSaveAndValidate)
            value = edit->text();
        else
            edit->setText(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        if (dx->m_bSaveAndValidate)
            value = plain->toPlainText();
        else
            plain->setPlainText(value);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        if (dx->m_bSaveAndValidate)
            value = rich->toPlainText();
        else
            rich->setPlainText(value);
    }
}

void DDX_CBString(CDataExchange* dx, int id, QString& value)
{
    if (dx->failed())
        return;
    // Prepared as a plain control, so a failure focuses the combo box without selecting its text.
    auto* combo = qobject_cast<QComboBox*>(dx->PrepareCtrl(id));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate) {
        value = combo->currentText();
        return;
    }
    // Load: select the first entry starting with the text, else show the text itself.
    const int index = combo->findText(value, Qt::MatchStartsWith);
    // With no match and no edit to write to, the current selection stays.
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (combo->isEditable())
        combo->setEditText(value);
}

void DDV_MaxChars(CDataExchange* dx, const QString& value, int count)
{
    if (dx->failed())
        return;
    if (!dx->m_bSaveAndValidate) {
        // QLineEdit cuts text already longer than the limit, so a value loaded just before is
        // shown shortened.
        LimitText(dx->lastControl(), count);
        return;
    }
    // With a count of 31, 31 characters pass and 32 fail. Multi-line edits depend on this check,
    // since LimitText does nothing for them.
    if (value.size() > count) {
        // The message comes before Fail so that the focus set there is not lost to a message
        // window.
        if (maxCharsReporter())
            maxCharsReporter()(count);
        dx->Fail();
    }
}

void LimitText(QWidget* control, int count)
{
    if (QLineEdit* edit = lineEditOf(control))
        edit->setMaxLength(count);
}

void SetMaxCharsReporter(std::function<void(int)> reporter) { maxCharsReporter() = std::move(reporter); }
