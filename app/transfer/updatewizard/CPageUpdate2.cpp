/*
 * Searches the mounted drives for packages and lets the user pick one. The constructor builds a
 * row per drive group, with an editable folder text and three depth buttons; OnSearch() reads
 * those rows and feeds each hit to the list here and to the package box of page 1. The search
 * handles events from its stop callback, so a second click on the search button, or the sheet's
 * reject(), can end it through m_stop and m_running. OnKillActive() checks the choice and hands it
 * to the sheet.
 */
#include "CSheetUpdate.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "UpdatePages.h"
#include "UserMessages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace UpdateWizard;

namespace {

constexpr unsigned TextNone = 51532;
constexpr unsigned TextNotFound = 51562;
constexpr unsigned TextChoose = 9002;
constexpr unsigned TextSearchFirst = 9003;
constexpr unsigned TextStop = 9004;
constexpr unsigned TextTitle = 82818;
constexpr unsigned TextSearch = 82805;
constexpr unsigned TextGroups[] = {82806, 82807, 82808};
constexpr unsigned TextDepths[] = {82809, 82810, 82811};
// One row per drive group: the folder text first, then the buttons for depths 0 to 2, so group 1
// at depth 2 takes GroupIds[1][3], which is 1813.
constexpr int GroupIds[3][4] = {{1806, 1807, 1808, 1809}, {1810, 1811, 1812, 1813}, {1814, 1815, 1816, 1817}};

}  // namespace

CPageUpdate2::CPageUpdate2(CSheetUpdate* sheet) : UpdatePage(sheet)
{
    SetDlgCtrlID(this, TemplateId);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(loadText(TextTitle), this), 0, 0, 1, 4);
    m_list = new QListWidget(this);
    SetDlgCtrlID(m_list, 1818);
    layout->addWidget(m_list, 1, 0, 1, 4);
    m_status = new QLabel(this);
    SetDlgCtrlID(m_status, 1819);
    layout->addWidget(m_status, 2, 0, 1, 3);
    m_search = new QPushButton(loadText(TextSearch), this);
    SetDlgCtrlID(m_search, 1092);
    layout->addWidget(m_search, 2, 3);

    const DriveGroups drives = mountedDriveGroups();
    const QString texts[3] = {drives.removable, drives.cdrom, drives.fixed};
    for (int group = 0; group < 3; ++group) {
        layout->addWidget(new QLabel(loadText(TextGroups[group]), this), 3 + group, 0);
        m_groupText[group] = new QLineEdit(texts[group].isEmpty() ? loadText(TextNone) : texts[group], this);
        SetDlgCtrlID(m_groupText[group], GroupIds[group][0]);
        layout->addWidget(m_groupText[group], 3 + group, 1);
        m_depth[group] = new QButtonGroup(this);
        auto* row = new QHBoxLayout;
        for (int depth = 0; depth < 3; ++depth) {
            auto* button = new QRadioButton(loadText(TextDepths[depth]), this);
            SetDlgCtrlID(button, GroupIds[group][depth + 1]);
            button->setEnabled(!texts[group].isEmpty());
            // The depth is the button's id within its group, so checkedId() in OnSearch() gives it
            // back directly.
            m_depth[group]->addButton(button, depth);
            row->addWidget(button);
        }
        layout->addLayout(row, 3 + group, 2, 1, 2);
        // Removable and CD drives: their top folder; fixed drives are not searched unless asked.
        m_depth[group]->button(group < 2 && !texts[group].isEmpty() ? 1 : 0)->setChecked(true);
    }
    connect(m_search, &QPushButton::clicked, this, &CPageUpdate2::OnSearch);
    connect(m_list, &QListWidget::itemDoubleClicked, m_sheet, &CSheetUpdate::OnNext);
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // Clearing the list reports an empty text; ignoring it keeps the package chosen before.
        if (!text.isEmpty())
            m_sheet->m_strPackage = text;
    });
}

void CPageUpdate2::setDepth(int group, int depth) { m_depth[group]->button(depth)->setChecked(true); }

void CPageUpdate2::OnSearch()
{
    // A click during a search arrives here from processEvents() in the stop callback. It only
    // raises the flag; the outer call ends the search and restores the button.
    if (m_running) {
        m_stop = true;
        return;
    }
    m_running = true;
    const QString searchText = m_search->text();
    m_search->setText(loadText(TextStop));
    m_list->clear();
    QComboBox* packages = m_sheet->page1()->combo();
    SearchSinks sinks;
    sinks.stop = [this] {
        QCoreApplication::processEvents();
        if (beforeFolder)
            beforeFolder();
        // stopRunning() clears only m_running; this turns that into m_stop, which the group loop
        // tests as well.
        if (m_stop || !m_running)
            m_stop = true;
        return m_stop;
    };
    sinks.folder = [this](const QString& folder) { m_status->setText(QDir::toNativeSeparators(folder)); };
    sinks.found = [this, packages](const QString& package) {
        m_list->addItem(package);
        // The list starts empty at each search, but the box on page 1 keeps its entries, so a
        // repeated search would add the same paths twice.
        if (packages->findText(package) < 0)
            packages->addItem(package);
    };
    for (int group = 0; group < 3 && !m_stop; ++group) {
        const int depth = m_depth[group]->checkedId();
        for (const QString& root : groupFolders(m_groupText[group]->text())) {
            // The text can be edited and may hold the TextNone wording, so entries that are not
            // folders are skipped.
            if (!QFileInfo(root).isDir())
                continue;
            // False skips the remaining folders of this group; the next group still gets its turn
            // unless m_stop is set.
            if (!searchDrive(root, depth, group == 2, m_sheet->tempFolder(), sinks))
                break;
        }
    }
    m_search->setText(searchText);
    m_status->clear();
    m_running = false;
    if (m_list->count() == 0)
        DisplayUserMessage(TextNotFound, CaptionWarning, 0, QStringLiteral("\"*.KVX\""));
    // Lowered last: left set, it would keep the next search from entering the group loop.
    m_stop = false;
}

bool CPageUpdate2::OnKillActive()
{
    // Going back needs no choice, so an empty list must not hold the user here.
    if (m_sheet->m_bGoingBack)
        return true;
    QListWidgetItem* item = m_list->currentItem();
    if (!item) {
        DisplayUserMessage(TextChoose, CaptionError, 0, m_list->count() == 0 ? loadText(TextSearchFirst) : QString());
        m_list->setFocus();
        return false;
    }
    // The file may have gone since the search, for example with a removed medium.
    if (!QFileInfo(item->text()).isFile()) {
        DisplayUserMessage(TextNotFound, CaptionError, 0, item->text());
        m_list->setFocus();
        return false;
    }
    m_sheet->m_strPackage = item->text();
    return true;
}
