/*
 * Offers five numbered styles, each with a normal and a disabled picture, and a box for keeping
 * the button visible while disabled. The constructor decodes the saved number into a style and a
 * flag, and clicks change these through setStyle and setKeepVisible. Both end in updateVisibility,
 * which sets the controls from the two fields. Nothing is saved before accept, so Cancel leaves
 * the setting alone.
 */
#include "CDlgTransparentColor.h"

#include "CColorButton.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 56723;
constexpr unsigned TextKeepVisible = 65204;
constexpr unsigned TextStyle = 65208;
constexpr unsigned TextOk = 738;
constexpr unsigned TextCancel = 739;

}  // namespace

CDlgTransparentColor::CDlgTransparentColor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgTransparentColor"));
    setWindowTitle(loadText(TextCaption));
    m_nSaved = ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::TranparentBMP,
                                       SettingsKeys::DefaultTranparentBMP);
    // The thousands carry the box: 3 gives style 3 with the box off, 1003 gives 1003 - 1000 = 3
    // with the box on.
    if (m_nSaved >= 1 && m_nSaved <= 4) {
        m_nStyle = m_nSaved;
    } else if (m_nSaved >= 1001 && m_nSaved <= 1004) {
        m_nStyle = m_nSaved - 1000;
        m_bKeepVisible = true;
    }

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int s = 0; s < 5; ++s) {
        const auto [normal, disabled] = CColorButton::bitmapsForSetting(s);
        // Styles count from 0 in the code and in the setting, but from 1 in the label.
        m_styles[std::size_t(s)] = new QRadioButton(loadText(TextStyle).replace(QStringLiteral("%d"), QString::number(s + 1)), this);
        m_styles[std::size_t(s)]->setObjectName(QStringLiteral("ctl%1").arg(2843 + s));
        m_styles2[std::size_t(s)] = new QRadioButton(this);
        m_styles2[std::size_t(s)]->setObjectName(QStringLiteral("ctl%1").arg(2848 + s));
        m_previews[std::size_t(s)] = new QLabel(this);
        m_previews[std::size_t(s)]->setObjectName(QStringLiteral("ctl%1").arg(2833 + s));
        m_previews[std::size_t(s)]->setPixmap(CColorButton::bitmap(normal, QSize(32, 32)));
        m_disabledViews[std::size_t(s)] = new QLabel(this);
        m_disabledViews[std::size_t(s)]->setObjectName(QStringLiteral("ctl%1").arg(2838 + s));
        m_disabledViews[std::size_t(s)]->setPixmap(CColorButton::bitmap(disabled, QSize(32, 32)));
        grid->addWidget(m_styles[std::size_t(s)], s, 0);
        grid->addWidget(m_previews[std::size_t(s)], s, 1);
        grid->addWidget(m_styles2[std::size_t(s)], s, 2);
        grid->addWidget(m_disabledViews[std::size_t(s)], s, 3);
        // Only the current style's pictures are shown; the minimum sizes keep the space of the
        // hidden ones, so the rows and columns don't collapse.
        grid->setRowMinimumHeight(s, 36);
        for (QRadioButton* radio : {m_styles[std::size_t(s)], m_styles2[std::size_t(s)]}) {
            // All ten buttons share one parent, so automatic exclusion would allow a single
            // checked one. Here both buttons of the current style are checked together.
            radio->setAutoExclusive(false);
            // clicked comes from the user and not from setChecked, so updateVisibility can set the
            // buttons without calling back here.
            connect(radio, &QRadioButton::clicked, this, [this, s] { setStyle(s); });
        }
    }
    grid->setColumnMinimumWidth(1, 36);
    grid->setColumnMinimumWidth(3, 36);
    layout->addLayout(grid);
    m_box = new QCheckBox(loadText(TextKeepVisible), this);
    m_box->setObjectName(QStringLiteral("ctl1714"));
    connect(m_box, &QCheckBox::clicked, this, [this](bool on) { setKeepVisible(on); });
    layout->addWidget(m_box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(loadText(TextOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(loadText(TextCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Needs the box and all buttons and labels to exist, as it uses every one of them.
    updateVisibility();
}

void CDlgTransparentColor::setStyle(int style)
{
    if (style < 0 || style > 4)
        return;
    // No early return for an unchanged style: without exclusion, a click on the checked button
    // unchecks it, and the refresh checks it again.
    m_nStyle = style;
    updateVisibility();
}

void CDlgTransparentColor::setKeepVisible(bool keep)
{
    m_bKeepVisible = keep;
    updateVisibility();
}

void CDlgTransparentColor::updateVisibility()
{
    m_box->setChecked(m_bKeepVisible);
    for (int s = 0; s < 5; ++s) {
        const bool current = s == m_nStyle;
        m_styles[std::size_t(s)]->setChecked(current);
        m_styles2[std::size_t(s)]->setChecked(current);
        m_previews[std::size_t(s)]->setVisible(current);
        m_disabledViews[std::size_t(s)]->setVisible(m_bKeepVisible && current);
        m_styles2[std::size_t(s)]->setVisible(m_bKeepVisible);
    }
}

void CDlgTransparentColor::accept()
{
    ProgramSettings::writeString(SettingsKeys::Flags, SettingsKeys::TranparentBMP, QString::number(settingValue()));
    QDialog::accept();
}
