/*
 * Shows the project's nodes in a tree whose items carry their node type as image index, and lets
 * the selection drive the list beside it. Each change of the current item arrives in
 * onCurrentItemChanged, where m_nSelectionState tells a user's choice from one made by FillTree,
 * SelectNode or the context menu. Menu entries, commands, Enter and double clicks meet in
 * DoNodeAction, which prepares the document, calls the editor for the node and refreshes the list
 * on a positive result. A change of the target system takes a path of its own through
 * changeTarget.
 */
#include "CBaseTreeView.h"

#include "ItemHelpers.h"

#include "AppContext.h"
#include "BrowserServices.h"
#include "CBaseListView.h"
#include "CDeviceDll.h"
#include "CMainFrame.h"
#include "CVisuApp.h"
#include "CVisuDoc.h"
#include "LanguageEvents.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "Database.h"
#include "DocumentShell.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "PropertyEntries.h"
#include "StartNumber.h"
#include "TargetChange.h"
#include "TargetSystemChoice.h"
#include "TransferServices.h"
#include "TreeNodeIcons.h"
#include "TreeNodes.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

namespace {

constexpr unsigned TextNewQuery = 82756;
constexpr unsigned TextEditQuery = 82757;

// DoNodeAction tells its callers apart by these numbers; the Properties command arrives there as
// kCommandEdit.
constexpr int kCommandNew = 32898;
constexpr int kCommandEdit = 32937;
constexpr int kCommandStartNumber = 34152;

CMainFrame* mainFrame()
{
    // Null while there is no application object or no main window, so callers test the result.
    CVisuApp* app = CVisuApp::instance();
    return app ? app->mainFrame() : nullptr;
}

// The target-system change applied to the document.
class DocumentTarget final : public TargetChangeDocument {
public:
    // An adapter that gives the target change access to the document. It does not own the pointer,
    // which must not be null and has to outlive it.
    explicit DocumentTarget(CVisuDoc* document) : m_document(document) {}
    dao::Database* database() override { return m_document->GetDatabase(); }
    QString projectFolder() const override { return m_document->GetProjectFolder(); }
    svCommon& projectInfo() override { return m_document->projectInfo(); }
    void RefreshViews() override { m_document->RefreshViews(); }
    void forgetGeneratedAreas() override { m_document->setGenerationState(0); }
    void resetColorMap() override { m_document->resetColorMap(); }
    void openLanguageSheet() override
    {
        // Sets the command before the call, because the sheet gets it through the document. This
        // is the same preparation DoNodeAction makes for a new language.
        m_document->setCurrentCommand(kCommandNew);
        callService(propertyEntries().OnPropertyLanguage, "OnPropertyLanguage", 0, m_document, 1);
    }

private:
    CVisuDoc* m_document;
};

// The main-window command that opens the editor of a new page of that node.
int pageEditorCommand(int nodeType)
{
    // Nodes 5 and 58 share the default editor; 6, 8 and 9 have their own.
    switch (nodeType) {
    case 6: return Cmd::OpenPage2;
    case 8: return Cmd::OpenHelpPage1;
    case 9: return Cmd::OpenHelpPage2;
    default: return Cmd::OpenPage1;
    }
}

}  // namespace

CBaseTreeView::CBaseTreeView(CVisuDoc* document, QWidget* parent) : QTreeWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("ProjectTree"));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentItemChanged(current); });
    registerCommands();
    // The document reaches the tree through this pointer until the destructor withdraws it.
    if (m_document)
        m_document->setTreeView(this);
    // The node names follow a language switch at once, not at the next project.
    connect(&LanguageEvents::instance(), &LanguageEvents::languageChanged, this, &CBaseTreeView::retranslateNodes);
}

void CBaseTreeView::retranslateNodes()
{
    // Changes the texts in place instead of filling again, so selection and expanded branches
    // survive. A node without a label in the new language keeps its old text.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const int nodeType = nodeTypeOf(*it);
        if (nodeType == 0)
            continue;  // the project's file name
        const QString label = TreeNodeLabelText(nodeType);
        if (!label.isEmpty())
            (*it)->setText(0, label);
    }
}

CBaseTreeView::~CBaseTreeView()
{
    // Withdraws only its own entry, since another tree may have taken its place.
    if (m_document && m_document->treeView() == this)
        m_document->setTreeView(nullptr);
}

void CBaseTreeView::registerCommands()
{
    // The flags come from takeItem: 0x08 allows New and 0x20 allows Properties. A node with 0x28
    // offers both, one with 0x20 only Properties. Node 53 never offers New, whatever its flags
    // say. contextMenuEvent repeats these conditions and has to be changed along with them.
    onCommand(
        kCommandNew, [this] { DoNodeAction(kCommandNew); },
        [this](CommandUpdate& ui) { ui.Enable((m_nItemFlags & 0x08) != 0 && m_nNodeType != 53); });
    onCommand(
        Cmd::Properties, [this] { DoNodeAction(kCommandEdit); },
        [this](CommandUpdate& ui) { ui.Enable((m_nItemFlags & 0x20) != 0); });
    onCommand(kCommandStartNumber, [this] { DoNodeAction(kCommandStartNumber); });
    // Redrawing the list commands: nothing else to do while the tree is active.
    onCommandRange(32876, 32879, [this](int) {
        if (CBaseListView* list = listView())
            list->viewport()->update();
    });
}

CBaseListView* CBaseTreeView::listView() const
{
    // Null if the document has no list or one of another class, so each use checks it.
    return m_document ? dynamic_cast<CBaseListView*>(m_document->listView()) : nullptr;
}

// Only stores the pointer. The root shows the new file name after the next FillTree.
void CBaseTreeView::setDatabase(dao::Database* db) { m_db = db; }

int CBaseTreeView::nodeTypeOf(const QTreeWidgetItem* item)
{
    // The helper takes a non-const item, hence the cast; the item is only read. A missing item
    // gives 0, the same value as the project's root, so callers that must tell them apart have to
    // test the pointer.
    return item ? TreeCtrlGetItemImage({const_cast<QTreeWidgetItem*>(item), item->treeWidget()}) : 0;
}

QTreeWidgetItem* CBaseTreeView::itemOfNode(int nodeType) const
{
    for (QTreeWidgetItemIterator it(const_cast<CBaseTreeView*>(this)); *it; ++it)
        if (nodeTypeOf(*it) == nodeType)
            return *it;
    return nullptr;
}

// --- filling --------------------------------------------------------------------------------

void CBaseTreeView::FillTree(CVisuDoc* document)
{
    // A null argument keeps the document given earlier.
    if (document)
        m_document = document;
    // Set before clearing, so that signals sent while items disappear and are added do not reach
    // the list.
    m_nSelectionState = Filling;
    clear();
    if (!m_document)
        return;
    CDeviceDll* device = m_document->currentDevice();
    // Without a device the default facts decide which nodes are built.
    const TreeDeviceFacts facts = device ? TreeDeviceFacts::fromDevice(*device) : TreeDeviceFacts();
    const std::vector<TreeNode> nodes = BuildTreeNodes(facts, DialogPagesNodeAllowed(facts.family));
    QHash<int, QTreeWidgetItem*> items;
    for (const TreeNode& node : nodes) {
        // The node's image index is its type.
        const TreeItemRef parent{node.parent < 0 ? nullptr : items.value(node.parent), this};
        QTreeWidgetItem* item =
            TreeCtrlInsertItem(parent, node.type == 0 && m_db ? QFileInfo(m_db->path()).fileName() : TreeNodeLabelText(node.type),
                               node.type)
                .item;
        item->setIcon(0, TreeNodeIcon(node.type));
        items.insert(node.type, item);
    }
    if (QTreeWidgetItem* root = items.value(0))
        root->setExpanded(true);
    // The selection that follows is then handled as the project's root with no item flags, and the
    // list shows the project information.
    m_nSelectionState = AfterFill;
    // After a change of the target system the target-system node is selected again.
    if (m_db && m_document->currentObjectType() == 53) {
        // Returns with the state at Normal, so the selection of node 53 below works like a click
        // by the user: the node is taken over and the list filled for it.
        SelectFirstItem();
        if (QTreeWidgetItem* settings = items.value(52)) {
            settings->setExpanded(true);
            if (QTreeWidgetItem* target = items.value(53))
                setCurrentItem(target);
        }
        return;
    }
    SelectFirstItem();
}

int CBaseTreeView::SelectFirstItem()
{
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root)
        return 0;
    // Qt sends no signal when the current item is set again, so the handler is called directly in
    // that case.
    if (currentItem() == root)
        onCurrentItemChanged(root);
    else
        setCurrentItem(root);
    // The handler leaves the state unchanged while it is Filling, so it is set to Normal here in
    // either case.
    m_nSelectionState = Normal;
    return nodeTypeOf(root);
}

void CBaseTreeView::SelectNode(int nodeType)
{
    // Already there: nothing is expanded or selected again.
    if (m_nNodeType == nodeType && currentItem() && nodeTypeOf(currentItem()) == nodeType)
        return;
    if (currentItem())
        currentItem()->setExpanded(true);
    QTreeWidgetItem* item = itemOfNode(nodeType);
    if (!item)
        return;
    // Filling keeps onCurrentItemChanged from filling the list, which the caller does itself. The
    // handler therefore does not take over the node either, so takeItem is called by hand.
    m_nSelectionState = Filling;
    setCurrentItem(item);
    takeItem(item);
    m_nSelectionState = Normal;
}

void CBaseTreeView::takeItem(QTreeWidgetItem* item)
{
    // Type and flags belong together: DoNodeAction goes by the type, the commands are enabled by
    // the flags.
    m_nNodeType = nodeTypeOf(item);
    m_nItemFlags = NodeItemFlags(m_nNodeType);
}

// --- selection --------------------------------------------------------------------------

void CBaseTreeView::onCurrentItemChanged(QTreeWidgetItem* current)
{
    // Filling ignores the change and Normal takes over the new item. AfterFill stands for the
    // project's root without flags, and with Explicit the caller has already taken the item over.
    switch (m_nSelectionState) {
    case Filling: return;
    case Normal: takeItem(current); break;
    case AfterFill:
        m_nNodeType = 0;
        m_nItemFlags = 0;
        break;
    case Explicit: break;
    }
    const int node = m_nNodeType;
    if (CBaseListView* list = listView()) {
        const NodeListAction action = ListActionForNode(node);
        switch (action.kind) {
        case NodeListKind::GroupList: list->ShowGroupList(action.captionList, 134, node); break;
        case NodeListKind::Objects: list->FillObjectList(node); break;
        case NodeListKind::ProjectInfo: list->ShowProjectInfo(true); break;
        case NodeListKind::Nothing: break;
        }
    }
    // The preview stays for nodes 5, 6 and 8 to 11 and closes for the others: going from 9 to 10
    // keeps it, going to 7 closes it.
    if (m_document && !(node == 5 || node == 6 || (node >= 8 && node <= 11)))
        m_document->closePagePreview();
    // AfterFill and Explicit hold for a single change; the next one counts as a user's choice
    // again.
    m_nSelectionState = Normal;
}

// --- node actions ------------------------------------------------------------------------

int CBaseTreeView::DoNodeAction(int command)
{
    if (!m_document)
        return 0;
    CVisuDoc* doc = m_document;
    // Kept in a local, so that all steps after the editor returns still refer to the node the
    // action began with.
    const int node = m_nNodeType;
    // What is not built yet is named as the node the user chose.
    const MissingServiceSubject subject(TreeNodeLabelText(node));
    // An action from the tree concerns a node and no particular object, so values left by an
    // earlier action are cleared before an editor can read them.
    doc->setCurrentObjectId(0);
    doc->setPointerVariant(0);
    doc->setCurrentCommand(command);
    if (CMainFrame* frame = mainFrame())
        frame->HideInfoDialog(node, 0);
    doc->setCurrentObjectType(qint16(node));

    PropertyEntries& entries = propertyEntries();
    BrowserServices& browser = browserServices();
    const QString* noName = nullptr;
    // Stays 0 where a branch yields no result. A positive value refreshes the list at the end.
    int result = 0;
    switch (node) {
    case 2:
        if (command == kCommandStartNumber) {
            // Leaves with result 0, so the list is not refreshed. Any other command on node 2
            // opens the same editor as node 3.
            g_StartNumber(doc->GetProjectFolder() + QStringLiteral("Project.ini"));
            break;
        }
        result = callService(entries.OnPropertyStoermeld, "OnPropertyStoermeld", 0, doc);
        break;
    case 3: result = callService(entries.OnPropertyStoermeld, "OnPropertyStoermeld", 0, doc); break;
    case 4: result = callService(entries.OnPropertySystemMSG, "OnPropertySystemMSG", 0, doc); break;
    case 5:
    case 6:
    case 8:
    case 9:
    case 58:
        // The document counts languages from 1 and the editor from 0, so language 1 is passed as
        // 0. A positive result is the id of the page, which is stored in the document before the
        // command opens the page's editor.
        result = callService(entries.OnPropertyFtast, "OnPropertyFtast", 0, doc, doc->currentLanguage() - 1);
        if (result > 0) {
            doc->setCurrentObjectId(result);
            callService(documentShell().sendMainWindowCommand, "CMainFrame", pageEditorCommand(node));
        }
        break;
    case 7: callService(browser.ShowMenuTree, "CDlgMenuTree", doc); break;
    case 10:
    case 11:
        result = callService(entries.OnPropertyPrint, "OnPropertyPrint", 0, doc);
        if (result == 1)
            callService(documentShell().sendMainWindowCommand, "CMainFrame",
                        node == 10 ? int(Cmd::OpenPrintLayout1) : int(Cmd::OpenPrintLayout2));
        break;
    case 13: result = callService(entries.OnPropertyTMIB, "OnPropertyTMIB", 0, doc, noName); break;
    case 14: result = callService(entries.OnPropertySemigrafic, "OnPropertySemigrafic", 0, doc, noName); break;
    case 15:
    case 16:
        // The editor gets the size through the document, so it is set before the call.
        doc->setNewGraphicListSize(QSize(24, 24));
        result = callService(entries.OnPropertyGMIB, "OnPropertyGMIB", 0, doc, noName);
        break;
    case 17:
    case 18:
        // Nodes 17 and 18 share one editor and differ in this variant. It is 0 for all other
        // nodes, as reset above.
        doc->setPointerVariant(node == 18 ? 1 : 0);
        result = callService(entries.OnPropertyBMIB, "OnPropertyBMIB", 0, doc, noName);
        break;
    case 19: result = callService(entries.OnPropertyHMIB, "OnPropertyHMIB", 0, doc, noName); break;
    case 20:
    case 22: result = callService(entries.OnPropertyDMIB, "OnPropertyDMIB", 0, doc, noName); break;
    case 23: result = callService(entries.OnPropertyAMIB, "OnPropertyAMIB", 0, doc, noName); break;
    case 24: result = callService(entries.OnPropertyCurve, "OnPropertyCurve", 0, doc, noName); break;
    case 25: result = callService(entries.OnPropertySMIB, "OnPropertySMIB", 0, doc, noName, qint16(-1)); break;
    case 26: result = callService(entries.OnPropertyCollection, "OnPropertyCollection", 0, doc); break;
    case 28: result = callService(entries.OnPropertyRecipe, "OnPropertyRecipe", 0, doc); break;
    case 29: result = callService(entries.OnPropertyDriver, "OnPropertyDriver", 0, doc, 0); break;
    case 53:
        changeTarget();
        // A negative result skips the list refresh at the end.
        result = -1;
        break;
    case 54:
        // From the tree the sheet opens on its first page.
        doc->setCurrentListRow(-1);
        callService(browser.ShowUserManagement, "CSheetUserManagement", doc);
        // The service returns nothing to go by, so the list is refreshed in any case.
        result = 1;
        break;
    case 55: callService(browser.ShowPanelKeys, "CDlgPanelKeys", doc); break;
    case 56:
        // Other commands on node 56 do nothing and give 0.
        if (command == kCommandNew)
            result = callService(entries.OnPropertyLanguage, "OnPropertyLanguage", 0, doc, 1);
        break;
    case 57: result = callService(browser.OnPropertyGroup, "OnPropertyGroup", 0, doc); break;
    default:
        // Nodes 30 to 48: New creates a station, while any other command opens the driver.
        if (node >= 30 && node <= 48) {
            if (command == kCommandNew) {
                result = callService(entries.OnPropertyStation, "OnPropertyStation", 0, doc, 0, -1, 1);
                CBaseListView* list = listView();
                // With at most one row after the editor, the list is built anew instead of just
                // refreshed.
                if (list && list->objectModel()->rowCount() <= 1)
                    list->FillObjectList(node);
            } else {
                result = callService(entries.OnPropertyDriver, "OnPropertyDriver", 0, doc, 0);
            }
        }
        break;
    }
    // A new language needs a full fill, since FillObjectList also updates the document's current
    // language for node 56.
    if (node == 56 && result == 1 && command == kCommandNew)
        if (CBaseListView* list = listView())
            list->FillObjectList(56);
    if (CMainFrame* frame = mainFrame())
        frame->HideInfoDialog();
    if (result > 0)
        doc->RefreshListView();
    return result;
}

void CBaseTreeView::changeTarget()
{
    CVisuDoc* doc = m_document;
    // Name and family are copied before the sheet runs, as it may replace the device and the old
    // pointer could then no longer be used. Without a device they are an empty name and 0.
    CDeviceDll* before = doc->currentDevice();
    TargetModelChange change;
    change.previousModel = before ? before->GetModelName() : QString();
    change.previousFamily = before ? before->GetDeviceType() : 0;
    // Zero or less ends here, without adapting the project or marking it as modified.
    if (RunTargetSystemSheet(*doc, TargetSheetPropertiesMode) <= 0)
        return;
    CDeviceDll* after = doc->currentDevice();
    change.newModel = after ? after->GetModelName() : QString();
    change.newFamily = after ? after->GetDeviceType() : 0;
    change.newColorCount = after ? after->GetColorCount() : 0;
    DocumentTarget target(doc);
    // The document is marked as modified only if the adaptation returns true.
    if (AdaptProjectToTarget(change, target))
        doc->SetModifiedFlag(true);
}

// --- keyboard, mouse and focus ----------------------------------------------------------------

namespace {

// On these nodes Enter and a double click run the edit command: 33 does, 29 does not.
bool opensOnEnter(int node) { return node == 7 || (node >= 30 && node <= 48) || (node >= 53 && node <= 55); }

}  // namespace

void CBaseTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab) {
        if (CBaseListView* list = listView()) {
            list->setFocus(Qt::TabFocusReason);
            // A list with rows but no selection gets its first row selected, so that the keyboard
            // has a place to start from.
            if (list->model() && list->selectionModel() && !list->selectionModel()->hasSelection() &&
                list->model()->rowCount() > 0) {
                list->selectRow(0);
            }
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter ends here for every node and does not reach the tree widget.
        if (opensOnEnter(m_nNodeType))
            DoNodeAction(kCommandEdit);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CBaseTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (opensOnEnter(m_nNodeType))
        DoNodeAction(kCommandEdit);
}

void CBaseTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // Opened by key, the menu belongs to the current item; opened by mouse, to the item under the
    // pointer. A click beside all items opens none.
    QTreeWidgetItem* item = event->reason() == QContextMenuEvent::Mouse ? itemAt(event->pos()) : currentItem();
    if (!item)
        return;
    if (item != currentItem()) {
        // Taking the item first and marking the change as Explicit makes the handler fill the list
        // for this node without taking it over again.
        m_nSelectionState = Explicit;
        takeItem(item);
        setCurrentItem(item);
        m_nSelectionState = Normal;
    }
    const int node = nodeTypeOf(item);
    if (node == 0) {
        // The project itself: its stored queries.
        QMenu menu(this);
        addQueryEntries(menu);
        menu.exec(event->globalPos());
        return;
    }
    const int flags = NodeItemFlags(node);
    // No flags means no action is possible, so there is no menu.
    if (flags == 0)
        return;
    // Family 0 stands for no device, and the start number below is enabled for families 1 and 2
    // only.
    const int family = m_document && m_document->currentDevice() ? m_document->currentDevice()->GetDeviceType() : 0;
    if (node == 2 && m_document && !m_document->currentDevice())
        return;
    // The entries take the texts of the program's commands.
    CommandRegistry& registry = theCommandRegistry();
    QMenu menu(this);
    menu.addAction(registry.action(kCommandNew)->text(), this, [this] { DoNodeAction(kCommandNew); })
        ->setEnabled((flags & 0x08) != 0 && node != 53);
    menu.addAction(registry.action(Cmd::Properties)->text(), this, [this] { DoNodeAction(kCommandEdit); })
        ->setEnabled((flags & 0x20) != 0);
    if (node == 2)
        menu.addAction(registry.action(kCommandStartNumber)->text(), this,
                       [this] { DoNodeAction(kCommandStartNumber); })
            ->setEnabled(family == 1 || family == 2);
    menu.exec(event->globalPos());
}

int CBaseTreeView::DoQueryCommand(int command, const QString& label)
{
    BrowserServices& browser = browserServices();
    // The label matters only for editing; any command other than these two gives 0.
    if (command == CmdNewQuery)
        return callService(browser.NewStoredQuery, "CDlgQueryDef", 0, m_document);
    if (command == CmdEditQuery)
        return callService(browser.EditStoredQuery, "CDlgQueryDef", 0, m_document, label);
    return 0;
}

void CBaseTreeView::addQueryEntries(QMenu& menu)
{
    menu.addAction(loadText(TextNewQuery), this, [this] { DoQueryCommand(CmdNewQuery, QString()); })
        ->setEnabled(m_document && m_document->GetDatabase());
    // The service may not be set, so it is tested before it is called. Without it, or without a
    // document, the menu ends after the first entry.
    const QStringList names = browserServices().StoredQueryNames && m_document
                                  ? browserServices().StoredQueryNames(m_document)
                                  : QStringList();
    if (names.isEmpty())
        return;
    QMenu* edit = menu.addMenu(loadText(TextEditQuery));
    // The name is captured by value, because the entry is triggered after the loop has ended.
    for (const QString& name : names)
        edit->addAction(name, this, [this, name] { DoQueryCommand(CmdEditQuery, name); });
}

void CBaseTreeView::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    if (m_document)
        appContext().activeDocument = m_document;
    // 1 marks the tree as the active view; the list sets 2 when it gets the focus.
    appContext().activeViewKind = 1;
    if (CMainFrame* frame = mainFrame()) {
        frame->SetPaneText(1, QString());
        frame->SetPaneText(2, QString());
        if (m_document)
            frame->SetPaneText(3, m_document->projectInfo().TargetDevice);
    }
}

// The helpers store the node type under their own role. If the two numbers differed, code reading
// through NodeTypeRole would not find it.
static_assert(CBaseTreeView::NodeTypeRole == TreeImageRole);
