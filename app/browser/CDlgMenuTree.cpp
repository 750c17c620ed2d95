/*
 * Shows a document's menu structure as a tree, with the children of the current node in a list
 * beside it and an icon and path line below. Both controls store model indices in their items, so
 * an item leads straight back to its entry in m_model. m_focusControl records which control was
 * used last, and focusedItem turns it into the index that menu commands and the Delete key act on.
 * Edits go to the model first; Rebuild then recreates both views from it. Show keeps one dialog
 * per document in openTrees, and the destructor takes it out again.
 */
#include "CDlgMenuTree.h"

#include "CDlgPageChoice.h"
#include "CHelp.h"
#include "CMainFrame.h"
#include "CVisuApp.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentShell.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextRemovePage = 51535;
constexpr unsigned TextDeleteSubmenu = 81108;
constexpr unsigned TextCommandFirst = 81109;  // put, submenu, properties, start page, open

// Keyed by document. The QPointer turns null when Qt destroys a dialog together with its parent,
// so a stale entry reads as no dialog at all.
QHash<CVisuDoc*, QPointer<CDlgMenuTree>>& openTrees()
{
    static QHash<CVisuDoc*, QPointer<CDlgMenuTree>> trees;
    return trees;
}
}  // namespace

CDlgMenuTree::CDlgMenuTree(QWidget* parent, CVisuDoc* doc) : QDialog(parent), m_doc(doc), m_model(doc)
{
    setObjectName(QStringLiteral("CDlgMenuTree"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setAttribute(Qt::WA_DeleteOnClose);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QString::number(TreeId));
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(ListId));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("1409"));
    m_picture->setFixedSize(40, 40);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("1009"));
    m_text->setReadOnly(true);
    m_text->setMaxLength(80);
    for (QWidget* control : {static_cast<QWidget*>(m_tree), static_cast<QWidget*>(m_list)})
        control->installEventFilter(this);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        FillList();
        ShowInfo(current ? current->data(0, IndexRole).toInt() : -1);
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnDoubleClick(item->data(0, IndexRole).toInt()); });
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current)
            ShowInfo(current->data(IndexRole).toInt());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnDoubleClick(item->data(IndexRole).toInt()); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = m_tree->itemAt(at);
        if (!item)
            return;
        // focusedItem reads the current item, so the node under the pointer is made current before
        // the menu is built for it.
        m_tree->setCurrentItem(item);
        contextMenuAt(m_tree, m_tree->viewport()->mapToGlobal(at));
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_list->currentItem())
            contextMenuAt(m_list, m_list->viewport()->mapToGlobal(at));
    });

    auto* panes = new QHBoxLayout;
    panes->addWidget(m_tree, 3);
    panes->addWidget(m_list, 2);
    auto* info = new QHBoxLayout;
    info->addWidget(m_picture);
    info->addWidget(m_text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(info);
    resize(620, 420);

    // completeBaseName drops the folder and the last suffix: a path ending in Plant.v2.prj gives
    // the title Plant.v2.
    setWindowTitle(doc ? QFileInfo(doc->GetPathName()).completeBaseName() : QString());
    m_model.Load();
    Rebuild();
    // Gives the commands a target before either control has received its first focus event.
    m_focusControl = m_tree;
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

CDlgMenuTree::~CDlgMenuTree()
{
    // Closing deletes the dialog through WA_DeleteOnClose, so its entry is dropped here, along
    // with entries whose pointer is already null. erase returns the next position, which is why
    // the iterator advances just in the other branch.
    for (auto it = openTrees().begin(); it != openTrees().end();) {
        if (!it.value() || it.value() == this)
            it = openTrees().erase(it);
        else
            ++it;
    }
}

CDlgMenuTree* CDlgMenuTree::of(CVisuDoc* doc) { return openTrees().value(doc); }

CDlgMenuTree* CDlgMenuTree::Show(CVisuDoc* doc, QWidget* parent)
{
    CDlgMenuTree* dialog = of(doc);
    if (!dialog) {
        dialog = new CDlgMenuTree(parent, doc);
        openTrees().insert(doc, dialog);
    }
    // An existing dialog may be minimized, as OpenThePage leaves it, so it is restored before
    // being raised. Its model is not loaded again, and parent has no effect on it.
    dialog->showNormal();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void CDlgMenuTree::CloseFor(CVisuDoc* doc)
{
    if (CDlgMenuTree* dialog = of(doc)) {
        // The entry goes first, so of() cannot return the dialog while it is being destroyed.
        openTrees().remove(doc);
        delete dialog;
    }
}

// The number stored under ImageRole: a start page gets 4 and another page 3, while the visible
// icon comes from iconOf.
int CDlgMenuTree::imageOf(int index) const
{
    switch (m_model.item(index).kind) {
    case sMenuTreeItem::Root: return 0;
    case sMenuTreeItem::Submenu: return 1;
    case sMenuTreeItem::Page: return m_model.isStartPage(index) ? 4 : 3;
    default: return 2;
    }
}

QIcon CDlgMenuTree::iconOf(int index) const
{
    const sMenuTreeItem& item = m_model.item(index);
    QStyle* s = style();
    switch (item.kind) {
    case sMenuTreeItem::Root: return s->standardIcon(QStyle::SP_DirHomeIcon);
    case sMenuTreeItem::Submenu: return s->standardIcon(QStyle::SP_DirIcon);
    case sMenuTreeItem::Page:
        return m_model.isStartPage(index) ? s->standardIcon(QStyle::SP_MediaPlay) : s->standardIcon(QStyle::SP_FileIcon);
    default: return s->standardIcon(QStyle::SP_FileDialogNewFolder);
    }
}

// The tree mirrors the model; expanded menus and the selection survive.
void CDlgMenuTree::Rebuild()
{
    // Expanded nodes are remembered by their model key, because clear() destroys the items that
    // hold the state.
    QSet<qint32> expanded;
    for (auto it = m_treeItems.cbegin(); it != m_treeItems.cend(); ++it)
        if (it.value()->isExpanded())
            expanded.insert(m_model.item(it.key()).key);
    const bool first = m_treeItems.isEmpty();
    const int selected = m_tree->currentItem() ? m_tree->currentItem()->data(0, IndexRole).toInt() : 0;
    // With signals on, clearing and reselecting would run FillList and ShowInfo against a
    // half-built tree; FillList is called once at the end instead. The info line is left to the
    // caller.
    QSignalBlocker block(m_tree);
    m_tree->clear();
    m_treeItems.clear();
    std::function<void(int, QTreeWidgetItem*)> add = [&](int index, QTreeWidgetItem* parentItem) {
        const sMenuTreeItem& item = m_model.item(index);
        auto* node = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
        node->setText(0, item.name);
        node->setIcon(0, iconOf(index));
        node->setData(0, IndexRole, index);
        node->setData(0, ImageRole, imageOf(index));
        m_treeItems.insert(index, node);
        for (const int child : item.children)
            add(child, node);
        // On the first fill the root alone is open; later a node opens if its key is in the
        // remembered set.
        node->setExpanded(first ? index == 0 : expanded.contains(item.key));
    };
    if (!m_model.items().empty())
        add(0, nullptr);
    // Falls back to the root when the old index has no node any more; an empty model yields null
    // and no selection.
    if (QTreeWidgetItem* again = m_treeItems.value(selected, m_treeItems.value(0)))
        m_tree->setCurrentItem(again);
    block.unblock();
    FillList();
}

void CDlgMenuTree::FillList()
{
    QSignalBlocker block(m_list);
    // The row number is kept, not the entry: with row 2 current, a refilled list of three or more
    // rows has row 2 current again, a list of two is left without one.
    const int keep = m_list->currentRow();
    m_list->clear();
    QTreeWidgetItem* current = m_tree->currentItem();
    if (!current)
        return;
    for (const int child : m_model.item(current->data(0, IndexRole).toInt()).children) {
        auto* row = new QListWidgetItem(iconOf(child), m_model.item(child).name, m_list);
        row->setData(IndexRole, child);
        row->setData(ImageRole, imageOf(child));
    }
    if (keep >= 0 && keep < m_list->count())
        m_list->setCurrentRow(keep);
}

void CDlgMenuTree::ShowInfo(int index)
{
    // Index -1 means no selection and 0 is the root; both blank the line, as does an empty place.
    if (index <= 0 || m_model.item(index).kind == sMenuTreeItem::Empty) {
        m_picture->clear();
        m_text->clear();
        return;
    }
    m_picture->setPixmap(iconOf(index).pixmap(32, 32));
    m_text->setText(m_model.PathText(index));
}

// With no control recorded or no current item the result is -1, which callers reject together with
// the root by testing for index <= 0.
int CDlgMenuTree::focusedItem() const
{
    if (m_focusControl == m_tree)
        return m_tree->currentItem() ? m_tree->currentItem()->data(0, IndexRole).toInt() : -1;
    if (m_focusControl == m_list)
        return m_list->currentItem() ? m_list->currentItem()->data(IndexRole).toInt() : -1;
    return -1;
}

QMenu* CDlgMenuTree::BuildContextMenu(int index)
{
    if (index <= 0)
        return nullptr;
    const int kind = m_model.item(index).kind;
    auto* menu = new QMenu(this);
    // The order matches the consecutive texts from TextCommandFirst: 81109 for PutPage up to 81113
    // for OpenPage. An empty place enables the first two, a page the last three, a submenu
    // Properties alone.
    const std::pair<int, bool> commands[] = {
        {PutPage, kind == sMenuTreeItem::Empty},
        {NewSubmenu, kind == sMenuTreeItem::Empty},
        {Properties, kind == sMenuTreeItem::Page || kind == sMenuTreeItem::Submenu},
        {StartPage, kind == sMenuTreeItem::Page},
        {OpenPage, kind == sMenuTreeItem::Page},
    };
    unsigned text = TextCommandFirst;
    for (const auto& [command, enabled] : commands) {
        QAction* action = menu->addAction(loadText(text++));
        action->setData(command);
        action->setEnabled(enabled);
        // The init-capture copies command, since a structured binding cannot be captured directly
        // before C++20.
        connect(action, &QAction::triggered, this, [this, command = command] { OnCommand(command); });
    }
    return menu;
}

void CDlgMenuTree::contextMenuAt(QWidget* control, const QPoint& global)
{
    // Set before focusedItem() is asked, and used again by OnCommand when an entry is triggered.
    m_focusControl = control;
    QMenu* menu = BuildContextMenu(focusedItem());
    if (!menu)
        return;
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

void CDlgMenuTree::select(int index)
{
    if (m_focusControl == m_tree) {
        if (QTreeWidgetItem* item = m_treeItems.value(index))
            m_tree->setCurrentItem(item);
        m_tree->setFocus();
    } else {
        // The list needs no reselection, because FillList has already restored its row during
        // Rebuild.
        m_list->setFocus();
    }
    ShowInfo(index);
}

void CDlgMenuTree::OnCommand(int command)
{
    // Read once, before a command opens a dialog or Rebuild replaces the items.
    const int index = focusedItem();
    if (index <= 0)
        return;
    switch (command) {
    case PutPage: {
        CDlgFreePageChoice choice(m_doc, this);
        if (RunModal(choice) == QDialog::Accepted && choice.GetDialogObject())
            m_model.PutPage(index, choice.GetDialogObject()->pageId);
        break;
    }
    case NewSubmenu:
        // A result of 0 means there is nothing to report; another value is the number of the
        // message to show.
        if (const int message = m_model.CreateSubmenu(index))
            DisplayUserMessage(unsigned(message), CaptionError, MessageBox::Ok);
        break;
    case Properties:
        if (m_model.item(index).kind == sMenuTreeItem::Submenu)
            m_model.EditSubmenu(index);
        else
            m_model.EditPage(index);
        break;
    case StartPage: m_model.SetStartPage(index); break;
    // Returns without Rebuild and select: no model edit was made, and select would set the focus
    // in this minimized dialog.
    case OpenPage: OpenThePage(index); return;
    default: break;  // the other commands of the menu only give the focus back
    }
    Rebuild();
    select(index);
}

// Takes the index instead of the item, since Rebuild deletes the items. A page opens and a submenu
// is edited, while the root or an empty place does nothing.
void CDlgMenuTree::OnDoubleClick(int index)
{
    if (index <= 0)
        return;
    if (m_model.item(index).kind == sMenuTreeItem::Page) {
        OpenThePage(index);
    } else if (m_model.item(index).kind == sMenuTreeItem::Submenu) {
        m_model.EditSubmenu(index);
        Rebuild();
        ShowInfo(index);
    }
}

void CDlgMenuTree::OpenThePage(int index)
{
    if (index <= 0 || m_model.item(index).kind != sMenuTreeItem::Page || !m_doc)
        return;
    showMinimized();
    // The document's current type and command are borrowed for the call, so they are saved first
    // and put back afterwards, even when no sendMainWindowCommand handler is set.
    const qint16 type = m_doc->currentObjectType();
    const int command = m_doc->currentCommand();
    m_doc->setCurrentObjectId(m_model.item(index).id);
    m_doc->setCurrentObjectType(5);
    m_doc->setCurrentCommand(DocCommand::Edit);
    if (documentShell().sendMainWindowCommand)
        documentShell().sendMainWindowCommand(Cmd::OpenPage1);
    m_doc->setCurrentObjectType(type);
    m_doc->setCurrentCommand(command);
}

void CDlgMenuTree::OnDeleteKey()
{
    const int index = focusedItem();
    if (index <= 0)
        return;
    const int kind = m_model.item(index).kind;
    if (kind != sMenuTreeItem::Page && kind != sMenuTreeItem::Submenu)
        return;
    const unsigned question = kind == sMenuTreeItem::Page ? TextRemovePage : TextDeleteSubmenu;
    // Anything but Yes leaves the model and both views untouched.
    if (DisplayUserMessage(question, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion) != Answer::Yes)
        return;
    m_model.DeleteItem(index);
    Rebuild();
    select(index);
}

bool CDlgMenuTree::eventFilter(QObject* watched, QEvent* event)
{
    // Focus events are noted but passed on, so the controls still handle them; Delete is consumed
    // by returning true. The focus control is set before OnDeleteKey, which takes its target from
    // it.
    if (watched == m_tree || watched == m_list) {
        if (event->type() == QEvent::FocusIn) {
            m_focusControl = static_cast<QWidget*>(watched);
            ShowInfo(focusedItem());
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            m_focusControl = static_cast<QWidget*>(watched);
            OnDeleteKey();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgMenuTree::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The && chain stops at the first false part, so UpdateLanguage runs when the dialog becomes
    // active, not on other changes. A true result redraws the path of the tree's current node, or
    // blanks the line without one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_model.UpdateLanguage()) {
        m_tree->currentItem() ? ShowInfo(m_tree->currentItem()->data(0, IndexRole).toInt()) : ShowInfo(-1);
    }
}

void CDlgMenuTree::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

void ShowMenuTree(CVisuDoc* doc)
{
    CVisuApp* app = CVisuApp::instance();
    // Without an application object the active window serves as parent.
    CDlgMenuTree::Show(doc, app ? static_cast<QWidget*>(app->mainFrame()) : QApplication::activeWindow());
}
