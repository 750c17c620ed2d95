/*
 * Edits fill, line style and line width of a draw object. Run copies the caller's values into the
 * page's public fields, OnInitDialog moves them into the controls, and OnOK moves them back once
 * the width has passed its check. Only then does Run write to the caller's variables, so a
 * cancelled dialog changes nothing there.
 */
#include "CPageLineFill.h"

#include "LanguagePack.h"
#include "ModalRunner.h"
#include "UserMessages.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 51773;
constexpr unsigned TextFillFirst = 65230;   // .. 65237, fill choices 0..7
constexpr unsigned TextStyleFirst = 65240;  // .. 65244, line styles 0..4
constexpr unsigned TextFillLabel = 65245;
constexpr unsigned TextStyleLabel = 65246;
constexpr unsigned TextWidthLabel = 65247;
constexpr unsigned TextWidthRange = 65248;
constexpr unsigned TextOk = 738;
constexpr unsigned TextCancel = 739;

// The spin box keeps any typed number so that OK can refuse it as the range check would.
class WidthBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // lineEdit() is protected in the Qt base class; this makes it reachable for widthEdit.
    QLineEdit* edit() const { return lineEdit(); }
};

}  // namespace

// The position in each combo box is the stored value itself, so the texts must stay in the order
// of the fill choices and line styles.
CPageLineFill::CPageLineFill(int shape, QWidget* parent) : QWidget(parent), m_nShape(shape)
{
    setObjectName(QStringLiteral("PageLineFill"));
    auto* form = new QFormLayout(this);
    m_fill = new QComboBox(this);
    m_fill->setObjectName(QStringLiteral("ctl1360"));
    for (unsigned i = 0; i < 8; ++i)
        m_fill->addItem(loadText(TextFillFirst + i));
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("ctl1433"));
    for (unsigned i = 0; i < 5; ++i)
        m_style->addItem(loadText(TextStyleFirst + i));
    m_width = new WidthBox(this);
    m_width->setObjectName(QStringLiteral("ctl172"));
    // Wider than the permitted 1 to 10 on purpose: a typed 25 stays 25 until OnOK refuses it with
    // a message.
    m_width->setRange(0, 99);
    form->addRow(loadText(TextFillLabel), m_fill);
    form->addRow(loadText(TextStyleLabel), m_style);
    form->addRow(loadText(TextWidthLabel), m_width);
}

// The cast holds because the constructor creates m_width as a WidthBox.
QLineEdit* CPageLineFill::widthEdit() const { return static_cast<WidthBox*>(m_width)->edit(); }

// Call it after the fields are set. For shape 3 the fill box is disabled but still gets its index,
// so OnOK returns the fill choice unchanged. An index of -1 shows an empty box.
void CPageLineFill::OnInitDialog()
{
    m_fill->setEnabled(m_nShape != 3);
    m_fill->setCurrentIndex(m_nFillChoice);
    m_style->setCurrentIndex(m_nLineStyle);
    m_width->setValue(m_nWidth);
}

bool CPageLineFill::OnOK()
{
    // Takes over typed text that the spin box has not yet turned into its value.
    m_width->interpretText();
    const int width = m_width->value();
    // Checked before any field is written, so a refused width, such as 0 or 11, leaves all three
    // fields as they were.
    if (width < 1 || width > 10) {
        DisplayUserMessage(TextWidthRange, CaptionError, 0, FormatArg(1), FormatArg(10));
        m_width->setFocus();
        return false;
    }
    m_nWidth = width;
    m_nFillChoice = m_fill->currentIndex();
    m_nLineStyle = m_style->currentIndex();
    return true;
}

// The three pointers are read at the start and must not be null.
bool CPageLineFill::Run(int shape, int* fillChoice, int* lineStyle, int* lineWidth, QWidget* parent)
{
    QDialog sheet(parent);
    sheet.setObjectName(QStringLiteral("SheetLineFill"));
    sheet.setWindowTitle(loadText(TextCaption));
    auto* layout = new QVBoxLayout(&sheet);
    auto* page = new CPageLineFill(shape, &sheet);
    page->m_nFillChoice = *fillChoice;
    page->m_nLineStyle = *lineStyle;
    page->m_nWidth = *lineWidth;
    page->OnInitDialog();
    layout->addWidget(page);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &sheet);
    buttons->button(QDialogButtonBox::Ok)->setText(loadText(TextOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(loadText(TextCancel));
    // accepted goes through OnOK instead of straight to accept(), which is what keeps the dialog
    // open after a refused width.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, [&sheet, page] {
        if (page->OnOK())
            sheet.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    // The page belongs to the dialog and goes with it at the end of this function, so the results
    // are copied out before returning.
    if (runModal(sheet) != QDialog::Accepted)
        return false;
    *fillChoice = page->m_nFillChoice;
    *lineStyle = page->m_nLineStyle;
    *lineWidth = page->m_nWidth;
    return true;
}
