/*
 * Two line edits feed one CopyCharsInput, and that object, not the widgets, holds the text and
 * codes that count. Each keystroke goes to the input, which may alter it, and showFields writes
 * the outcome back to both fields. OK goes through accept, which has the last check; run then
 * reads the codes out of the input.
 */
#include "CCopyCharsDlg.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "UserMessages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextCaption = 65617;
constexpr unsigned TextTarget = 65618;
constexpr unsigned TextSource = 65619;
constexpr unsigned TextClamped = 9084;
}  // namespace

CCopyCharsDlg::CCopyCharsDlg(int currentCode, QWidget* parent) : QDialog(parent), m_input(currentCode)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextCaption));
    m_target = new QLineEdit(this);
    SetDlgCtrlID(m_target, Target);
    m_source = new QLineEdit(this);
    SetDlgCtrlID(m_source, Source);
    showFields();
    connect(m_target, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_showing)
            return;
        m_input.setTargetText(text);
        showFields();
    });
    connect(m_source, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_showing)
            return;
        m_input.setSourceText(text);
        showFields();
    });

    auto* form = new QFormLayout;
    form->addRow(loadText(TextTarget), m_target);
    form->addRow(loadText(TextSource), m_source);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCopyCharsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCopyCharsDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_target->setFocus();
}

void CCopyCharsDlg::showFields()
{
    // setText emits textChanged; the flag stops the handlers from feeding the text shown here back
    // into the input as if it were typed.
    m_showing = true;
    // An equal text is left alone because setText moves the cursor to the end, which would disturb
    // typing in the middle of a field.
    if (m_target->text() != m_input.targetText())
        m_target->setText(m_input.targetText());
    if (m_source->text() != m_input.sourceText())
        m_source->setText(m_input.sourceText());
    m_showing = false;
}

int CCopyCharsDlg::run(int* targetStart, int* targetEnd, int* sourceStart, int* sourceEnd)
{
    // 1 stands for OK and 2 for every other end. The four codes are written in both cases, so a
    // caller must test the result before using them.
    const int result = RunModal(*this) == QDialog::Accepted ? 1 : 2;
    *targetStart = m_input.targetStart();
    *targetEnd = m_input.targetEnd();
    *sourceStart = m_input.sourceStart();
    *sourceEnd = m_input.sourceEnd();
    return result;
}

void CCopyCharsDlg::accept()
{
    // On a failed check the fields are refreshed first, so the user sees the values the input now
    // holds behind the message, and the dialog stays open.
    const bool inRange = m_input.accept();
    showFields();
    if (inRange) {
        QDialog::accept();
        return;
    }
    DisplayUserMessage(TextClamped, CaptionError);
}
