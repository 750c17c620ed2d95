/*
 * Edits one table value from 0 to 255 in place. Typing updates m_value at once; Enter keeps it,
 * Escape brings back the initial one, and both end the edit by giving up the focus.
 */
#include "CTableCellEdit.h"

#include "CodeFieldInputs.h"
#include "ControlIds.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {
constexpr int ValueMax = 255;
}

CTableCellEdit::CTableCellEdit(int value, QWidget* parent) : QLineEdit(parent), m_value(value), m_initial(value)
{
    SetDlgCtrlID(this, 1);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setText(QString::number(value));
    selectAll();
    connect(this, &QLineEdit::textEdited, this, &CTableCellEdit::onTextEdited);
}

void CTableCellEdit::onTextEdited(const QString& text)
{
    m_value = LeadingNumber(text);
    if (m_value > ValueMax || text.size() > 3) {
        // More than three digits are cut to 255 too, even "0012". setText does not emit
        // textEdited, so this does not call itself.
        m_value = ValueMax;
        setText(QString::number(ValueMax));
    }
    // Keeps the value from going negative when the text holds no usable number.
    m_value = std::max(m_value, 0);
}

void CTableCellEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clearFocus();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Value and text are both restored before the focus goes, so whoever reacts to that finds
        // the initial value.
        m_value = m_initial;
        setText(QString::number(m_initial));
        clearFocus();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CTableCellEdit::focusInEvent(QFocusEvent* event)
{
    m_focus = true;
    QLineEdit::focusInEvent(event);
}

void CTableCellEdit::focusOutEvent(QFocusEvent* event)
{
    m_focus = false;
    QLineEdit::focusOutEvent(event);
}
