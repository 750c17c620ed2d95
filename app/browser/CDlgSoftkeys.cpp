/*
 * Shows the softkeys of one page as a flat list and hands edits and deletions to a SoftkeyList,
 * which loads and changes the data. SetObject has to run before the list can show anything,
 * because it creates that SoftkeyList. The row number on screen is the row number passed to
 * EditRow and DeleteSoftkey, so the rows are rebuilt after a change. Both ways of closing pass
 * through finish, which writes the softkey id into the caller's page record.
 */
#include "CDlgSoftkeys.h"

#include "CHelp.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "UserMessages.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextCaption = 81104;
}

CDlgSoftkeys::CDlgSoftkeys(QWidget* parent, int softkeyCount) : QDialog(parent), m_softkeyCount(softkeyCount)
{
    setObjectName(QStringLiteral("CDlgSoftkeys"));
    setWindowTitle(loadText(TextCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(ListId));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::PreventContextMenu);
    // The filter gets key presses before the tree does, which is how the Delete key reaches
    // DeleteSelected.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // EditSelected works on the current item, so the double-clicked row has to become current
        // first.
        m_list->setCurrentItem(item);
        EditSelected();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSoftkeys::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgSoftkeys::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { CHelp().OnHelpPage(TemplateId); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(560, 320);
}

CDlgSoftkeys::~CDlgSoftkeys() = default;

int CDlgSoftkeys::SetObject(CVisuDoc* doc, svFTAST* page)
{
    m_doc = doc;
    // Only the pointer is kept and finish writes through it, so the record must stay valid until
    // the dialog has closed. A null page is loaded as id 0.
    m_page = page;
    m_softkeys = std::make_unique<SoftkeyList>(doc, page ? page->CommonID : 0, m_softkeyCount);
    m_softkeys->LoadSoftkeys();
    FillList();
    return 0;
}

void CDlgSoftkeys::FillList()
{
    // Taken before clear(), which destroys the items and with them the current one.
    const int keep = selectedRow();
    m_list->clear();
    m_list->setHeaderLabels(SoftkeyColumnTitles());
    for (const QStringList& row : m_softkeys->FillRows())
        new QTreeWidgetItem(m_list, row);
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    if (m_list->columnWidth(2) < 50)
        m_list->setColumnWidth(2, 50);
    // When the list got shorter the old row may be gone: with keep 4 and 4 rows left, no row is
    // made current.
    if (keep >= 0 && keep < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(keep));
}

int CDlgSoftkeys::selectedRow() const
{
    QTreeWidgetItem* current = m_list->currentItem();
    return current ? m_list->indexOfTopLevelItem(current) : -1;
}

void CDlgSoftkeys::EditSelected()
{
    const int row = selectedRow();
    if (!m_softkeys || row < 0)
        return;
    // A nonzero result is the text id of a message. The user sees it with the row counted from 1,
    // and the list is not refilled.
    if (const int message = m_softkeys->EditRow(row)) {
        DisplayUserMessage(unsigned(message), CaptionError, 0, row + 1);
        return;
    }
    FillList();
}

void CDlgSoftkeys::DeleteSelected()
{
    const int row = selectedRow();
    if (!m_softkeys || row < 0)
        return;
    m_softkeys->DeleteSoftkey(row);
    FillList();
}

bool CDlgSoftkeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        // Returning true ends the handling here, so the tree never sees the key.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgSoftkeys::finish()
{
    if (m_page && m_softkeys)
        m_page->SoftKeyID = m_softkeys->SoftKeyIdAfter();
}

// Cancel as well as OK sets the page's softkey id: the sheet already stored every change.
void CDlgSoftkeys::accept()
{
    finish();
    QDialog::accept();
}

void CDlgSoftkeys::reject()
{
    finish();
    QDialog::reject();
}

int ShowSoftkeysDialog(CVisuDoc* doc, svFTAST* page, QWidget* parent)
{
    CDlgSoftkeys dialog(parent);
    dialog.SetObject(doc, page);
    return RunModal(dialog);
}
