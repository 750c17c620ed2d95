/*
 * Lets the user edit one character's comment and cell numbers in a modal dialog. The constructor
 * copies the font's entry into members, and each field writes its text back to its member on every
 * change. OK leads to accept, which closes the dialog only when the numbers pass the check. The
 * font itself is not changed here; the results are read from the members after run.
 */
#include "CCharPropertiesDlg.h"

#include "CPanelFont.h"
#include "CodeFieldInputs.h"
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
constexpr unsigned TextCaption = 65616;
constexpr unsigned TextComment = 65607;
constexpr unsigned TextHorPixel = 65613;
constexpr unsigned TextHorBytes = 65614;
constexpr unsigned TextVerPixel = 65615;
}  // namespace

// The font is kept by reference and asked again for its line distance on OK, so it must outlive
// the dialog.
CCharPropertiesDlg::CCharPropertiesDlg(const CPanelFont& font, int code, QWidget* parent) : QDialog(parent), m_font(font)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextCaption));
    const sPanelFontChar entry = font.GetPanelFontChar(code);
    m_comment = entry.commentText();
    m_horPixel = entry.horPixel;
    m_horBytes = entry.horBytes;
    m_verPixel = entry.verPixel;

    auto* form = new QFormLayout;
    auto* comment = new QLineEdit(m_comment, this);
    SetDlgCtrlID(comment, Comment);
    comment->setMaxLength(CPanelFont::CommentMax);
    connect(comment, &QLineEdit::textChanged, this, [this](const QString& text) { m_comment = text; });
    form->addRow(loadText(TextComment), comment);
    // Every change is taken over at once; text that is no number gives 0.
    QLineEdit* bytes = addNumber(HorBytes, m_horBytes);
    connect(bytes, &QLineEdit::textChanged, this, [this](const QString& text) { m_horBytes = LeadingNumber(text); });
    form->addRow(loadText(TextHorBytes), bytes);
    QLineEdit* pixel = addNumber(HorPixel, m_horPixel);
    connect(pixel, &QLineEdit::textChanged, this, [this](const QString& text) { m_horPixel = LeadingNumber(text); });
    form->addRow(loadText(TextHorPixel), pixel);
    QLineEdit* rows = addNumber(VerPixel, m_verPixel);
    connect(rows, &QLineEdit::textChanged, this, [this](const QString& text) { m_verPixel = LeadingNumber(text); });
    form->addRow(loadText(TextVerPixel), rows);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button ids are the same numbers that run returns: 1 for OK, 2 for Cancel.
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCharPropertiesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCharPropertiesDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The start value is set before the constructor connects textChanged, so it does not reach the
// handler. The dialog owns the field as its parent; the constructor places it in the form.
QLineEdit* CCharPropertiesDlg::addNumber(int id, int value)
{
    auto* edit = new QLineEdit(QString::number(value), this);
    SetDlgCtrlID(edit, id);
    return edit;
}

int CCharPropertiesDlg::run() { return RunModal(*this) == QDialog::Accepted ? 1 : 2; }

// Each fault shows its own message, one after the other, and the dialog then stays open with the
// entries as typed. Only an empty fault list reaches QDialog::accept, which makes run return 1.
void CCharPropertiesDlg::accept()
{
    const QList<unsigned> faults = CharPropertiesFaults(m_horPixel, m_horBytes, m_verPixel, m_font.lineDistance());
    for (unsigned textId : faults)
        DisplayUserMessage(textId, CaptionError);
    if (faults.isEmpty())
        QDialog::accept();
}
