/*
 * Asks one question with up to six answer buttons and ends with the value of the one pressed. The
 * constructor creates all six, and showAnswer hides those without text, so SetTexts can bring one
 * up later. Showing the dialog hides the caller's window, and done, which a button press and
 * Escape both reach, brings it back.
 */
#include "CImportColumnDlg.h"

#include "ContextHelpRouter.h"
#include "ControlIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CImportColumnDlg::CImportColumnDlg(const QList<ImportAnswer>* answers, const QString& caption, const QString& message,
                                   int defaultButton, QWidget* hideWindow, QWidget* parent)
    : QDialog(parent), m_hide(hideWindow)
{
    SetDlgCtrlID(this, TemplateId);
    // Answers past the sixth are ignored. A value of 0 leaves the preset 1 in place, so a caller
    // may give texts alone.
    if (answers)
        for (int k = 0; k < 6 && k < answers->size(); ++k) {
            m_answers[k].text = (*answers)[k].text;
            if ((*answers)[k].value != 0)
                m_answers[k].value = (*answers)[k].value;
        }
    if (!caption.isEmpty())
        m_caption = caption;
    if (!message.isEmpty())
        m_message = message;
    if (defaultButton != 0)
        m_nDefault = defaultButton;

    m_label = new QLabel(this);
    SetDlgCtrlID(m_label, 1851);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    // Room for a question of a few lines without a narrow, tall box.
    m_label->setMinimumWidth(m_label->fontMetrics().averageCharWidth() * 60);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int k = 1; k <= 6; ++k) {
        auto* b = new QPushButton(this);
        SetDlgCtrlID(b, FirstButton + k - 1);
        connect(b, &QPushButton::clicked, this, [this, k] { press(k); });
        row->addWidget(b);
        m_buttons.append(b);
    }
    // The answers are the only buttons: Escape and the window's close button cancel.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addLayout(row);
    m_buttons.first()->setDefault(true);
    InstallContextHelp(this);
    // Shown before the box is first sized, so that it fits them.
    for (int k = 1; k <= 6; ++k)
        showAnswer(k);
    setWindowTitle(m_caption);
    m_label->setText(m_message);
}

void CImportColumnDlg::SetTexts(int k, const QString& text, int value)
{
    if (k < 1 || k > 6)
        return;
    m_answers[k - 1].text = text;
    if (value != 0)
        m_answers[k - 1].value = value;
    showAnswer(k);
}

void CImportColumnDlg::showAnswer(int k)
{
    QPushButton* b = m_buttons[k - 1];
    b->setText(m_answers[k - 1].text);
    // Hidden rather than shown with no text; an explicit hide survives the dialog's show.
    b->setHidden(m_answers[k - 1].text.isEmpty());
}

void CImportColumnDlg::showEvent(QShowEvent* event)
{
    if (m_hide)
        m_hide->hide();
    // Other values, 1 among them, leave the first button as the default set in the constructor.
    if (m_nDefault >= 2 && m_nDefault <= 6) {
        m_buttons.first()->setDefault(false);
        m_buttons[m_nDefault - 1]->setDefault(true);
        m_buttons[m_nDefault - 1]->setFocus();
    }
    // Used up at the first show, so a later one does not move the focus again.
    m_nDefault = 0;
    QDialog::showEvent(event);
}

void CImportColumnDlg::press(int k)
{
    // Stored before done, which takes a value still at -2 to mean that no button was pressed.
    m_nResult = m_answers[k - 1].value;
    done(m_nResult);
}

void CImportColumnDlg::done(int result)
{
    // Escape arrives as Rejected, which is 0, with m_nResult still -2, and so becomes -1. An
    // answer whose own value is -1 counts as a cancel too.
    if (result == QDialog::Rejected && m_nResult == -2)
        result = Cancelled;
    if (result == Cancelled)
        m_nResult = Cancelled;
    // m_hide is a QPointer and turns null if the caller's window is destroyed while the question
    // is open.
    if (m_hide)
        m_hide->show();
    QDialog::done(result);
}
