/*
 * Lets the user pick the target workbook, replace or append, and what to export of each of five
 * kinds of object. The constructor builds the controls with All chosen and reads the object counts
 * from the sheet once. A click on a choice goes through setChoice, which stores it, checks the
 * radio button and has updateButtons ask nextId again, so Next and Finish change over at once. The
 * path goes another way: OnBrowse or SetTargetPath stores it whole in m_path, and showPath derives
 * the shortened label from it.
 */
#include "CPageExcelExport.h"

#include "CSheetSelExport.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "UserPrompts.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

namespace {

constexpr unsigned TextExists = 82600;
constexpr unsigned TextAll = 82601;
constexpr unsigned TextNone = 82602;
constexpr unsigned TextChoose = 82603;
constexpr unsigned TextReplace = 82604;
constexpr unsigned TextAppend = 82605;
constexpr unsigned TextBrowse = 82606;
constexpr unsigned TextTarget = 82607;
constexpr unsigned TextTitle = 82608;
constexpr unsigned TextFilter = 82609;
constexpr unsigned TextObjects = 82612;
constexpr unsigned TextCaption = 51654;

// One row of the grid. choiceIds follow the choice values, so choiceIds[c] belongs to the button
// that stores c.
struct KindRow {
    ExportKind kind;
    unsigned caption;
    int countId;
    int choiceIds[3];
};
// In the page's order: error, status, digital, analog, string.
constexpr KindRow KindRows[5] = {
    {ExportKind::ErrorMsg, 51641, 2804, {2809, 2810, 1637}},
    {ExportKind::StatusMsg, 51642, 2805, {2811, 2812, 1638}},
    {ExportKind::Dmib, 51458, 2806, {2813, 2814, 1639}},
    {ExportKind::Amib, 51459, 2807, {2815, 2816, 1640}},
    {ExportKind::Smib, 51460, 2808, {2817, 2818, 1641}},
};

}  // namespace

CPageExcelExport::CPageExcelExport(CSheetSelExport& sheet, QWidget* parent) : QWizardPage(parent), m_sheet(sheet)
{
    SetDlgCtrlID(this, TemplateId);
    setTitle(loadText(TextTitle));
    auto* layout = new QVBoxLayout(this);

    auto* target = new QHBoxLayout;
    target->addWidget(new QLabel(loadText(TextTarget), this));
    m_pathLabel = new QLabel(this);
    SetDlgCtrlID(m_pathLabel, 2800);
    m_pathLabel->setMinimumWidth(120);
    // Ignored keeps the text out of the width calculation. Otherwise a long path would ask for a
    // wider page instead of being shortened to the room there is.
    m_pathLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    target->addWidget(m_pathLabel, 1);
    auto* browse = new QPushButton(loadText(TextBrowse), this);
    SetDlgCtrlID(browse, 2801);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    target->addWidget(browse);
    layout->addLayout(target);

    auto* keep = new QHBoxLayout;
    auto* keepGroup = new QButtonGroup(this);
    const unsigned keepTexts[2] = {TextReplace, TextAppend};
    for (int k = 0; k < 2; ++k) {
        m_keepButtons[size_t(k)] = new QRadioButton(loadText(keepTexts[k]), this);
        SetDlgCtrlID(m_keepButtons[size_t(k)], 2802 + k);
        // Replace or append matters only for a file that exists; OnBrowse enables the pair then.
        m_keepButtons[size_t(k)]->setEnabled(false);
        keepGroup->addButton(m_keepButtons[size_t(k)]);
        connect(m_keepButtons[size_t(k)], &QRadioButton::clicked, this, [this, k] { m_keep = k; });
        keep->addWidget(m_keepButtons[size_t(k)]);
    }
    keep->addStretch();
    layout->addLayout(keep);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(loadText(TextObjects), this), 0, 1);
    const unsigned choiceTexts[3] = {TextAll, TextNone, TextChoose};
    for (int r = 0; r < 5; ++r) {
        const KindRow& row = KindRows[r];
        // The rows run in page order, but the member arrays are indexed by the ExportKind value,
        // so the index comes from the row and not from r.
        const size_t k = size_t(row.kind);
        grid->addWidget(new QLabel(loadText(row.caption), this), r + 1, 0);
        m_counts[k] = new QLabel(QString::asprintf("%d", sheet.items().count(row.kind)), this);
        SetDlgCtrlID(m_counts[k], row.countId);
        grid->addWidget(m_counts[k], r + 1, 1);
        // Radio buttons with the same parent exclude each other by default. A group per row keeps
        // the choice for one kind from clearing those of the others.
        auto* group = new QButtonGroup(this);
        for (int c = 0; c < 3; ++c) {
            QRadioButton* button = new QRadioButton(loadText(choiceTexts[c]), this);
            SetDlgCtrlID(button, row.choiceIds[c]);
            group->addButton(button);
            m_choiceButtons[k][size_t(c)] = button;
            // clicked is not emitted by setChecked, so the setChecked in setChoice does not lead
            // back here.
            connect(button, &QRadioButton::clicked, this, [this, kind = row.kind, c] { setChoice(kind, c); });
            grid->addWidget(button, r + 1, 2 + c);
        }
        m_choiceButtons[k][0]->setChecked(true);
    }
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);
    layout->addStretch();
}

void CPageExcelExport::initializePage()
{
    showPath();
    updateButtons();
}

// completeChanged goes out first because the wizard answers it by setting its buttons itself; the
// lines after it then have the last word.
void CPageExcelExport::updateButtons()
{
    emit completeChanged();
    // The wizard decides between Next and Finish only when a page is entered.
    if (QWizard* w = wizard(); w && w->currentPage() == this) {
        // -1 is the wizard's value for no following page, and then Finish takes the place of Next.
        const bool more = nextId() != -1;
        w->button(QWizard::NextButton)->setVisible(more);
        w->button(QWizard::NextButton)->setEnabled(more);
        w->button(QWizard::FinishButton)->setVisible(!more);
        w->button(QWizard::FinishButton)->setEnabled(!more);
    }
}

int CPageExcelExport::nextId() const
{
    return ExportWizard::nextPage(m_sheet.layout(), ExportWizard::OptionsPage);
}

// Serves clicks and calls from code alike; choice must be 0 to 2, as it indexes the buttons. The
// value is stored before updateButtons runs, so whatever reads choices() meanwhile sees the new
// one.
void CPageExcelExport::setChoice(ExportKind kind, int choice)
{
    m_choices[size_t(kind)] = choice;
    m_choiceButtons[size_t(kind)][size_t(choice)]->setChecked(true);
    updateButtons();
}

void CPageExcelExport::SetTargetPath(const QString& path)
{
    m_path = path;
    showPath();
}

QString CPageExcelExport::shownPath() const
{
    return m_pathLabel->text();
}

void CPageExcelExport::showPath()
{
    const QString native = QDir::toNativeSeparators(m_path);
    m_pathLabel->setToolTip(native);
    // Never less than the minimum width: a label still 0 wide is treated as 120, one 300 wide as
    // 300.
    const int width = std::max(m_pathLabel->width(), m_pathLabel->minimumWidth());
    m_pathLabel->setText(QFontMetrics(m_pathLabel->font()).elidedText(native, Qt::ElideMiddle, width));
}

void CPageExcelExport::resizeEvent(QResizeEvent* event)
{
    QWizardPage::resizeEvent(event);
    showPath();
}

void CPageExcelExport::showKeep()
{
    // At -1 nothing has been decided yet and both buttons stay unchecked.
    if (m_keep >= 0)
        m_keepButtons[size_t(m_keep)]->setChecked(true);
}

void CPageExcelExport::OnBrowse()
{
    const QString chosen =
        userPrompts().saveFileName(loadText(TextCaption), m_path, loadText(TextFilter), false);
    // An empty name leaves path, label and buttons as they were.
    if (chosen.isEmpty())
        return;
    m_path = chosen;
    showPath();
    const bool exists = QFileInfo::exists(m_path);
    for (QRadioButton* button : m_keepButtons)
        button->setEnabled(exists);
    if (!exists)
        return;
    // Asked only while m_keep is -1. Once the user has answered or clicked a button, choosing
    // another existing file keeps that decision. Yes gives 1 (append), every other answer 0
    // (replace).
    if (m_keep < 0) {
        const int answer = userPrompts().messageBox(
            loadText(TextCaption), formatMessage(loadText(TextExists), {FormatArg(QFileInfo(m_path).fileName())}),
            MessageBox::YesNo | MessageBox::IconQuestion | MessageBox::DefaultButton2);
        m_keep = answer == Answer::Yes ? 1 : 0;
    }
    showKeep();
}
