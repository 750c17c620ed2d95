/*
 * Lets the user choose a face, height and styles for a panel font and shows the outcome at once. A
 * change of face, height or one of the four styles runs rebuildPreview, which copies the controls
 * into the members, builds the font and derives the cell width from its widest character. The
 * getters return those members, so they stay usable after the dialog has closed. OK is refused
 * while height or width lies outside SizeMin to SizeMax.
 */
#include "CWinFontDlg.h"

#include "CFontRenderer.h"
#include "CPanelFont.h"
#include "CodeFieldInputs.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "UserMessages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr unsigned TextCaption = 65636;
constexpr unsigned TextFace = 65637;
constexpr unsigned TextHeight = 65638;
constexpr unsigned TextWidth = 65639;
constexpr unsigned TextItalic = 65640;
constexpr unsigned TextStrikeOut = 65641;
constexpr unsigned TextUnderline = 65642;
constexpr unsigned TextBold = 65643;
constexpr unsigned TextFixed = 65644;
constexpr unsigned TextPreview = 65645;
constexpr unsigned TextBadHeight = 9088;
constexpr unsigned TextBadWidth = 9089;
const QString DefaultFace = QStringLiteral("Arial");

QCheckBox* checkBox(QWidget* parent, int id, unsigned textId)
{
    auto* box = new QCheckBox(loadText(textId), parent);
    SetDlgCtrlID(box, id);
    return box;
}
}  // namespace

int CWinFontDlg::CellWidthOf(int widestAdvance)
{
    // Zero or negative advances start from 1 and so end at 6, the smallest result.
    int width = std::max(widestAdvance, 1);
    // Stops at the first width that 8, 6 or 7 divides: 11 becomes 12, 13 becomes 14, while 16
    // stays as it is.
    while (width % 8 && width % 6 && width % 7)
        ++width;
    return width;
}

QStringList CWinFontDlg::ScalableFaces()
{
    QStringList faces;
    // Private families are ones the system keeps for its own use, so they are left out of the
    // choice.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            faces.append(family);
    return faces;
}

CWinFontDlg::CWinFontDlg(QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextCaption));
    m_faces = new QListWidget(this);
    SetDlgCtrlID(m_faces, FaceNames);
    m_heightEdit = new QLineEdit(this);
    SetDlgCtrlID(m_heightEdit, Height);
    m_widthEdit = new QLineEdit(this);
    SetDlgCtrlID(m_widthEdit, Width);
    // The width is derived from the font in rebuildPreview, so the user can read it but not type
    // it.
    m_widthEdit->setReadOnly(true);
    m_italicBox = checkBox(this, Italic, TextItalic);
    m_strikeOutBox = checkBox(this, StrikeOut, TextStrikeOut);
    m_underlineBox = checkBox(this, Underline, TextUnderline);
    m_boldBox = checkBox(this, Bold, TextBold);
    m_fixedBox = checkBox(this, FixedWidth, TextFixed);
    m_preview = new QLabel(loadText(TextPreview), this);
    SetDlgCtrlID(m_preview, Preview);
    m_preview->setMinimumHeight(48);
    m_preview->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(loadText(TextHeight), m_heightEdit);
    form->addRow(loadText(TextWidth), m_widthEdit);
    auto* styles = new QGridLayout;
    styles->addWidget(m_italicBox, 0, 0);
    styles->addWidget(m_boldBox, 0, 1);
    styles->addWidget(m_underlineBox, 1, 0);
    styles->addWidget(m_strikeOutBox, 1, 1);
    styles->addWidget(m_fixedBox, 2, 0);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(styles);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    auto* faces = new QVBoxLayout;
    faces->addWidget(new QLabel(loadText(TextFace), this));
    faces->addWidget(m_faces, 1);
    top->addLayout(faces, 1);
    top->addLayout(right);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CWinFontDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWinFontDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_preview);
    layout->addWidget(buttons);

    // The height text and the starting face are set before the signals are connected. Nothing
    // reacts to them yet, which is why rebuildPreview is called once explicitly at the end.
    m_heightEdit->setText(QString::number(m_height));
    const QStringList faceNames = ScalableFaces();
    m_faces->addItems(faceNames);
    // "Arial" is whatever family the font configuration gives for it.
    QString initial = DefaultFace;
    // Without a family of that exact name, the font system is asked which family it would use
    // instead, and that one is looked up in the list.
    if (!faceNames.contains(initial))
        initial = QFontInfo(QFont(DefaultFace)).family();
    // MatchFixedString compares whole names without regard to case; if nothing matches, the first
    // face is taken.
    const QList<QListWidgetItem*> found = m_faces->findItems(initial, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_faces->setCurrentItem(found.first());
    else if (m_faces->count() > 0)
        m_faces->setCurrentRow(0);

    connect(m_faces, &QListWidget::currentTextChanged, this, [this] { rebuildPreview(); });
    connect(m_heightEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The height is stored unclamped, so that accept can still see and refuse a value out of
        // range.
        m_height = LeadingNumber(text);
        if (m_initialised)
            rebuildPreview();
    });
    for (QCheckBox* box : {m_italicBox, m_strikeOutBox, m_underlineBox, m_boldBox})
        connect(box, &QCheckBox::toggled, this, [this] { rebuildPreview(); });
    // The fixed-width flag changes neither the preview nor the width, so it is stored directly and
    // does not rebuild anything.
    connect(m_fixedBox, &QCheckBox::toggled, this, [this](bool on) { m_fixedWidth = on; });
    rebuildPreview();
    m_initialised = true;
}

void CWinFontDlg::rebuildPreview()
{
    // With no current item the face name is empty, and the font is built from that.
    m_faceName = m_faces->currentItem() ? m_faces->currentItem()->text() : QString();
    m_italic = m_italicBox->isChecked();
    m_underline = m_underlineBox->isChecked();
    m_strikeOut = m_strikeOutBox->isChecked();
    m_bold = m_boldBox->isChecked();
    // The width follows the font as the renderer will make it; heights out of range
    // are refused on OK, so the preview keeps a size it can show.
    const QFont font = CFontRenderer::MakeFont(m_faceName, std::clamp(m_height, 1, 200), m_bold, m_italic,
                                               m_underline, m_strikeOut);
    m_preview->setFont(font);
    const std::array<int, 256> widths = CFontRenderer::AdvanceWidths(font);
    // Codes below FirstCode don't count towards the widest character. A widest advance of 17 gives
    // a cell width of 18. With a height above 200 the width shown belongs to the clamped height.
    m_width = CellWidthOf(*std::max_element(widths.begin() + CPanelFont::FirstCode, widths.end()));
    m_widthEdit->setText(QString::number(m_width));
}

int CWinFontDlg::run() { return RunModal(*this) == QDialog::Accepted ? 1 : 2; }

void CWinFontDlg::accept()
{
    // Both limits are themselves allowed. Height is tested first, so if both values are bad just
    // the height message appears.
    if (m_height < SizeMin || m_height > SizeMax) {
        DisplayUserMessage(TextBadHeight, CaptionError);
        return;
    }
    // The test applies to the rounded width: a widest advance of 37 rounds to 40 and passes, 41
    // rounds to 42 and is refused.
    if (m_width < SizeMin || m_width > SizeMax) {
        DisplayUserMessage(TextBadWidth, CaptionError);
        return;
    }
    QDialog::accept();
}
