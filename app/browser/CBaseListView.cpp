/*
 * Shows the content of one project node in a table that switches between two models: m_objects
 * reads objects from the database, m_static holds ready-made rows for project information, groups
 * and passwords. A fill first empties both models and reopens the layout store, then sets node
 * type, mode and model, and sizes the columns last. Handlers test mode and model together, because
 * the password page also ends in ObjectMode, but on the static model. Editors are opened through
 * the document, which carries the chosen type, row and key to them.
 */
#include "CBaseListView.h"
#include "ItemHelpers.h"

#include "AppContext.h"
#include "BrowserServices.h"
#include "LanguageEvents.h"
#include "MissingService.h"
#include "CBaseTreeView.h"
#include "CChildFrame.h"
#include "CDeviceDll.h"
#include "CDlgInPlaceName.h"
#include "CVisuDoc.h"
#include "CVisuApp.h"
#include "CMainFrame.h"
#include "Database.h"
#include "DocumentShell.h"
#include "DisplayDaoException.h"
#include "GlobalStrings.h"
#include "InPlaceRename.h"
#include "LanguageListCommands.h"
#include "ObjectListClipboard.h"
#include "ObjectListCommands.h"
#include "ObjectListContextMenu.h"
#include "ObjectListDelete.h"
#include "ObjectListTransfer.h"
#include "LanguagePack.h"
#include "ListSetup.h"
#include "ProgramOptions.h"
#include "SpecialLists.h"
#include "TreeNodes.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr unsigned kProjectInfoTitles = 51209;
constexpr unsigned kPropertyTitle = 51243, kValueTitle = 51244;
constexpr unsigned kPasswordTitles[4] = {20012, 20013, 20014, 20015};
constexpr int kSlowClickTimeout = 1500;
constexpr int PanelKeysNode = 55;

// The shared strings load again only once the language dialog's choice is confirmed; the
// headers follow the language in use at once, as the rows do.
QString headerTitle(unsigned id, const QString& shared)
{
    const QString text = loadText(id);
    return text.isEmpty() ? shared : text;
}

// The comma-terminated titles of a caption list.
QList<QString> tokens(const QString& list)
{
    // The number of commas decides the number of titles: "Name,Size," has two and gives tokens 0
    // and 1. Text after the last comma is dropped, and a list without a comma gives no title.
    QList<QString> result;
    const qsizetype count = list.count(u',');
    for (int i = 0; i < count; ++i)
        result << CommaToken(list, i);
    return result;
}

}  // namespace

CBaseListView::CBaseListView(CVisuDoc* document, QWidget* parent)
    : CListViewEx(parent), m_document(document), m_objects(new ObjectListModel(this)),
      m_static(new StaticListModel(this)), m_refreshTimer(new QTimer(this)), m_slowClickTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("ObjectList"));
    setModel(m_objects);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CBaseListView::onHeaderClicked);
    connect(m_objects, &ObjectListModel::rowsAppended, this, &CBaseListView::onRowsAppended);
    // Column titles and group entries follow a language switch at once.
    connect(&LanguageEvents::instance(), &LanguageEvents::languageChanged, this, [this] {
        // Nothing has been filled without a document and a database, so there is nothing to
        // translate.
        if (!m_document || !m_db)
            return;
        // Node 0 is the project itself and has its own fill. Passing false leaves the view type of
        // the frame alone, as only the texts change.
        if (m_nNodeType == 0)
            ShowProjectInfo(false);
        else
            FillObjectList(m_nNodeType);
    });
    connect(m_objects, &ObjectListModel::readFailed, this, [this] { DisplayDaoException(m_objects->lastError()); });

    // The timer runs for the whole life of the view; OnRefreshTick decides on each tick whether
    // there is work to do.
    m_refreshTimer->setInterval(kRefreshTick);
    connect(m_refreshTimer, &QTimer::timeout, this, &CBaseListView::OnRefreshTick);
    m_refreshTimer->start();
    // The option is read once, here, as an interval in milliseconds. With zero or less no timer is
    // made and m_nameListTimer stays null.
    if (programOptions().updNameList > 0) {
        m_nameListTimer = new QTimer(this);
        connect(m_nameListTimer, &QTimer::timeout, this, [this] {
            if (m_document && appContext().activeDocument == m_document && m_document->sheetDepth() == 0)
                m_document->ReloadNameLists();
        });
        m_nameListTimer->start(programOptions().updNameList);
    }
    // Single shot: 1500 ms after a click on a name the row is forgotten, and the next click counts
    // as a first one again.
    m_slowClickTimer->setSingleShot(true);
    m_slowClickTimer->setInterval(kSlowClickTimeout);
    connect(m_slowClickTimer, &QTimer::timeout, this, [this] { m_slowClickRow = -1; });

    registerLanguageListCommands(*this);
    registerObjectListClipboard(*this);
    registerObjectListDelete(*this);
    registerObjectListTransfer(*this);
    registerObjectListCommands(*this);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Done last, when models, timers and commands exist, since the document may call the view from
    // here on.
    if (m_document)
        m_document->setListView(this);
}

CBaseListView::~CBaseListView()
{
    // Another list may have registered itself in the meantime, so only an entry that still points
    // here is withdrawn. The document is not owned and has to be alive at this point.
    if (m_document && m_document->listView() == this)
        m_document->setListView(nullptr);
}

// --- the document's side ------------------------------------------------------------------

void CBaseListView::setDatabase(dao::Database* db)
{
    // Setting the same database again keeps the rows and the selection. For another one, the rows
    // are cleared and the layout store is closed before the pointer changes; filling is left to a
    // later call.
    if (db == m_db)
        return;
    emptyList();
    m_layouts.close();
    m_db = db;
}

int CBaseListView::loadingMode() const { return m_objects->state() == ObjectListModel::Complete ? 2 : 1; }

void CBaseListView::setLoadPosition(int) { m_objects->invalidateCells(); }

void CBaseListView::LoadMoreItems()
{
    // In PropertyMode the rows may come from m_objects too, but they are not read again here.
    if (m_nListMode == ObjectMode)
        m_objects->refresh();
}

ListContext CBaseListView::listContext() const
{
    // Collects what BuildListSetup needs to know about the project. Without a document only the
    // database is set and the other fields keep their defaults; without a device the family is 0.
    ListContext c;
    c.db = m_db;
    if (!m_document)
        return c;
    CDeviceDll* device = m_document->currentDevice();
    c.hasDevice = device != nullptr;
    c.deviceFamily = device ? device->GetDeviceType() : 0;
    c.startPageId = m_document->projectInfo().StartPageID;
    c.errorPageId = m_document->projectInfo().ErrorPageID;
    c.languageNumber = m_document->currentLanguage();
    c.projectFolder = m_document->GetProjectFolder();
    c.serviceFlag = m_serviceFill;
    return c;
}

void CBaseListView::setViewType(short viewType)
{
    // The frame is some levels up in the parent chain, so the search climbs until it meets one. A
    // list that stands alone finds none and the call has no effect.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CChildFrame*>(w)) {
            frame->setViewType(viewType);
            return;
        }
    }
}

// --- filling ------------------------------------------------------------------------------

void CBaseListView::useModel(QAbstractItemModel* model)
{
    // Setting another model gives the view a new selection model, so connections or pointers to
    // the old one do not carry over.
    if (this->model() != model)
        setModel(model);
}

void CBaseListView::emptyList()
{
    // The name editor lies over a row, so it closes before the rows go. m_rename is a QPointer and
    // becomes null by itself when the editor is deleted.
    if (m_rename)
        m_rename->Close(2);
    m_objects->clear();
    m_static->reset({}, {});
    m_typeAhead.reset();
    m_slowClickRow = -1;
    // With no widths recorded, saveColumnWidths does nothing until the next object fill has sized
    // its columns.
    m_widths.clear();
    m_wCommandMask = 0;
    m_displayDialogKind = 0;
}

void CBaseListView::OpenListStructTable()
{
    // Each fill passes through here. The store is opened after the old rows are gone, and with no
    // database it is not opened at all.
    emptyList();
    if (m_db)
        m_layouts.open(m_db);
}

void CBaseListView::FillObjectList(int nodeType)
{
    // A group node lists its entries again rather than nothing (the document refreshes
    // the list this way after every editor).
    const NodeListAction action = ListActionForNode(nodeType);
    // Groups leave before anything is emptied, since ShowGroupList does that itself. It ignores
    // its second argument, so the 134 has no effect.
    if (action.kind == NodeListKind::GroupList) {
        ShowGroupList(action.captionList, 134, nodeType);
        return;
    }
    // Has to come before the mask and the dialog kind are set below, because emptying the list
    // resets both to 0.
    OpenListStructTable();
    m_nNodeType = nodeType;
    m_nListMode = ObjectMode;
    useModel(m_objects);
    setViewType(1);
    const ListNodeSpec spec = ListNodeFor(nodeType);
    m_wCommandMask = spec.commandMask;
    m_displayDialogKind = spec.displayDialogKind;

    // Passwords come from a file in the project folder and not from the database. The mode goes
    // back to ObjectMode at the end while m_static stays the model; OpenItem recognizes the page
    // by this model and the node kind.
    if (spec.kind == ListNodeKind::Passwords) {
        m_nListMode = PasswordMode;
        QStringList titles;
        for (unsigned id : kPasswordTitles)
            titles << loadText(id);
        useModel(m_static);
        m_static->reset(titles, PasswordListRows(m_document ? m_document->GetProjectFolder() : QString()));
        resizeColumnsToContents();
        m_nListMode = ObjectMode;
        return;
    }
    // The PLC driver pages offer drivers for the port whose station list is shown.
    if (spec.stationList && m_document && nodeType >= 30 && nodeType <= 48)
        m_document->setPortCode(quint8(nodeType));
    ObjectListSetup setup;
    // m_layout receives the layout record that saveColumnWidths later writes back with new widths.
    // If there is no database or no setup for the node, the list stays empty, yet an object node
    // still gets its view type.
    const bool listed = m_db && BuildListSetup(nodeType, listContext(), m_layouts, &setup, &m_layout);
    if (spec.kind == ListNodeKind::Objects)
        setViewType(spec.viewType);
    if (!listed)
        return;
    // A property layout uses the same model as an object list, but its mode turns off refresh,
    // sorting and typed search.
    m_nListMode = setup.layout.propertyMode ? PropertyMode : ObjectMode;
    const ObjectListModel::ListState state = m_objects->fill(setup);
    // The shown columns are taken from the model's layout, so sizing has to wait until the fill is
    // done.
    sizeObjectColumns();
    // A completely read language list also sets the document's current language, provided the
    // model reports a positive key. A partly read list leaves the language as it is.
    if (nodeType == 56 && m_document && state == ObjectListModel::Complete && m_objects->currentLanguageKey() > 0)
        m_document->setCurrentLanguage(qint16(m_objects->currentLanguageKey()));
    // The preview shows the pages of the list.
    if (m_document)
        m_document->RefreshPagePreview();
}

void CBaseListView::sizeObjectColumns()
{
    // m_widths runs parallel to the shown columns. A stored width of 0 means none is set: the
    // caption's text width plus 15 pixels is taken, so a caption 60 pixels wide gets 75.
    const std::vector<ShownColumn>& shown = m_objects->layout().shown;
    m_widths.assign(shown.size(), 0);
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    for (std::size_t c = 0; c < shown.size(); ++c) {
        const int width = shown[c].width > 0 ? shown[c].width : metrics.horizontalAdvance(shown[c].caption) + 15;
        setColumnWidth(int(c), width);
        // The header may hold the column wider than asked (its minimum section size): what
        // it shows is the width a later look compares with, or a stored layout counts as
        // changed by nobody and changes the project.
        m_widths[c] = columnWidth(int(c));
    }
}

void CBaseListView::ShowProjectInfo(bool setType)
{
    OpenListStructTable();
    m_nListMode = PropertyMode;
    m_nNodeType = 0;
    useModel(m_static);
    QStringList values;
    // Without a document or a database the values stay empty, and the titles appear with blank
    // cells beside them.
    if (m_document && m_db)
        values = ProjectInfoValues(QFileInfo(m_db->path()).fileName(), m_document->projectInfo());
    std::vector<QStringList> rows;
    const QList<QString> titles = tokens(loadText(kProjectInfoTitles));
    // Titles and values are paired by position and the titles set the number of rows: with 10
    // titles and 8 values, the last two rows have an empty value.
    for (int i = 0; i < titles.size(); ++i)
        rows.push_back({titles.at(i), i < values.size() ? values.at(i) : QString()});
    m_static->reset({headerTitle(kPropertyTitle, g_strBaseLV_Eigenschaft), headerTitle(kValueTitle, g_strBaseLV_Wert)},
                    rows);
    // Column widths can be set only after the reset above, as the header ignores columns the model
    // does not have yet.
    setColumnWidth(0, 150);
    setColumnWidth(1, 500);
    if (setType)
        setViewType(1);
}

void CBaseListView::ShowGroupList(unsigned captionList, int, int nodeType)
{
    OpenListStructTable();
    m_nListMode = GroupMode;
    m_nNodeType = nodeType;
    m_groupCaptions = captionList;
    setViewType(1);
    useModel(m_static);
    // The device takes part in choosing the captions, so a group can offer different entries for
    // different targets.
    const QString captions =
        GroupListCaptions(nodeType, loadText(captionList), m_document ? m_document->currentDevice() : nullptr);
    std::vector<QStringList> rows;
    std::vector<int> data;
    // Each row keeps its offset from the group's node as row data, which OpenItem adds to
    // m_nNodeType: an offset of 2 below node 12 leads to node 14.
    for (const GroupListRow& row : GroupListRows(captions)) {
        rows.push_back({row.text});
        data.push_back(row.offset);
    }
    m_static->reset({CommaToken(captions, 0)}, rows, data);
    setColumnWidth(0, 250);
}

void CBaseListView::RebuildListStructTable()
{
    // The stored layouts are dropped while no list is using them. The fill that follows opens the
    // store again and builds the list from the layout it then gets.
    const int node = m_nNodeType;
    emptyList();
    m_layouts.drop();
    // The project's own properties are no object list: they come back as they were.
    if (node == 0)
        ShowProjectInfo(false);
    else
        FillObjectList(node);
}

// --- refresh, sorting and typing ---------------------------------------------------------

void CBaseListView::OnRefreshTick()
{
    // Skips the tick while a sheet is open, while the document has refreshing turned off or while
    // another document is active. The typed search does not age during this time either.
    if (!m_document || m_document->sheetDepth() > 0 || !m_document->listRefreshEnabled()
        || appContext().activeDocument != m_document)
        return;
    if (m_nListMode == ObjectMode && m_db)
        m_objects->refresh();
    // Tells the typed search how much time has passed, so that it can end a pause in typing
    // without a timer of its own.
    m_typeAhead.tick(kRefreshTick);
}

void CBaseListView::onHeaderClicked(int column)
{
    // The typed text belongs to the column sorted so far, so it is dropped before the order
    // changes.
    m_typeAhead.reset();
    if (m_nListMode != ObjectMode || model() != m_objects)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_objects->sortByColumn(column);
    QApplication::restoreOverrideCursor();
}

void CBaseListView::onRowsAppended(int, int last)
{
    // Brings the newest row into view, whoever added it.
    scrollTo(m_objects->index(last, 0));
}

int CBaseListView::selectedRow() const
{
    // With several rows selected, the current row wins if it is one of them. With rows 3 and 7
    // selected and 7 current the result is 7; with row 5 current it is the first entry of the
    // selection.
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return -1;
    const QModelIndex current = currentIndex();
    for (const QModelIndex& row : rows)
        if (current.isValid() && row.row() == current.row())
            return row.row();
    return rows.front().row();
}

void CBaseListView::typeAhead(QChar c)
{
    // The search works on the sorted column, whose kind decides together with the selection
    // whether a character is searched for here, handed to Qt's own keyboard search or dropped.
    const int selected = selectionModel() ? int(selectionModel()->selectedRows().size()) : 0;
    const int column = m_objects->sortColumn();
    switch (m_typeAhead.type(c, column, m_objects->columnKind(column), selected)) {
    case TypeAhead::Step::PassOn:
        keyboardSearch(QString(c));
        return;
    case TypeAhead::Step::Drop:
        return;
    case TypeAhead::Step::Search:
        break;
    }
    const int row = m_objects->findTyped(m_typeAhead.text(), m_typeAhead.restart(), selectedRow());
    // Reported before the result is looked at, so a search without a hit counts as done too. A
    // miss leaves the selection where it was.
    m_typeAhead.searched();
    if (row < 0)
        return;
    ListCtrlSelectItem(this, row);
    scrollTo(m_objects->index(row, 0));
}

void CBaseListView::FillServicePages()
{
    // The flag reaches the setup through listContext and is set for this one fill, so the next
    // ordinary fill of the node shows the normal page list again.
    m_serviceFill = true;
    FillObjectList(m_nNodeType);
    m_serviceFill = false;
}

bool CBaseListView::focusNextPrevChild(bool next)
{
    // Tab goes back to the project tree.
    if (QWidget* tree = m_document ? dynamic_cast<QWidget*>(m_document->treeView()) : nullptr) {
        tree->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return CListViewEx::focusNextPrevChild(next);
}

void CBaseListView::keyPressEvent(QKeyEvent* event)
{
    // Keys of the numeric pad carry an extra modifier; without it, Del on the pad counts as a
    // plain Delete.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        runCommand(57632);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        // A key has no mouse position, so the menu opens at the upper left corner of the rows.
        ShowContextMenu(*this, ContextMenuResource(m_nNodeType), viewport()->mapToGlobal(QPoint(0, 0)));
        event->accept();
        return;
    }
    // Copy and paste as the main window's shortcuts would route them, also where the list
    // stands alone (the item view would copy a cell's text).
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)) {
        const int id = event->matches(QKeySequence::Copy) ? 57634 : 57637;
        CommandUpdate ui;
        ui.id = id;
        // The command's own update handler decides whether it may run. The key is accepted even if
        // it may not, so that it does not reach the item view.
        if (updateCommand(id, ui) && ui.enabled)
            runCommand(id);
        event->accept();
        return;
    }
    // The service key chord of the page list.
    if (event->key() == Qt::Key_F12 && modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
        && m_nNodeType == 5 && m_nListMode == ObjectMode) {
        FillServicePages();
        event->accept();
        return;
    }
    const int selected = selectionModel() ? int(selectionModel()->selectedRows().size()) : 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter opens an item only if exactly one row is selected. With none or several it does
        // nothing but end the typed search.
        if (selected == 1)
            OpenItem(selectedRow());
        m_typeAhead.reset();
        return;
    }
    const QString text = event->text();
    // Shift is allowed, as it belongs to capital letters. Ctrl and Alt combinations go to the base
    // class.
    const bool typed = text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (m_nListMode == ObjectMode && model() == m_objects && typed) {
        if (text.at(0).isPrint()) {
            typeAhead(text.at(0));
            return;
        }
        // Backspace, Escape and the like start the search over.
        m_typeAhead.reset();
    }
    CListViewEx::keyPressEvent(event);
}

// --- mouse: opening and the slow click -----------------------------------------------------

void CBaseListView::mousePressEvent(QMouseEvent* event)
{
    // The cell is determined before the base class reacts to the press.
    const QModelIndex index = indexAt(event->position().toPoint());
    CListViewEx::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid() || m_nListMode != ObjectMode || model() != m_objects ||
        !PrepareInPlaceRename(m_nNodeType) || index.column() != InPlaceNameColumn(m_nNodeType))
        return;
    // A second click on the same name within 1.5 s opens the name editor.
    if (index.row() == m_slowClickRow) {
        m_slowClickRow = -1;
        m_slowClickTimer->stop();
        StartRename(index.row());
        return;
    }
    // Any other name row starts a new wait: after row 4 and then row 7, only a further click on 7
    // opens the editor. A click in another column leaves the remembered row and its running time
    // untouched.
    m_slowClickRow = index.row();
    m_slowClickTimer->start();
}

void CBaseListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of a double click has already armed the slow click. Without this, another
    // click soon afterwards would open the name editor.
    m_slowClickRow = -1;
    m_slowClickTimer->stop();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        OpenItem(index.row());
}

int CBaseListView::itemCount() const
{
    // Static rows have no object ids, so they count as no items, and itemObjectId then returns 0
    // for them.
    if (m_nListMode != ObjectMode || model() != m_objects || ListNodeFor(m_nNodeType).kind != ListNodeKind::Objects)
        return 0;
    return m_objects->rowCount();
}

qint32 CBaseListView::itemObjectId(int item) const
{
    if (item < 0 || item >= itemCount())
        return 0;
    // Station lists identify a row by idAt, the other object lists by keyAt. OpenItem follows the
    // same rule, and the two have to stay in step.
    return ListNodeFor(m_nNodeType).stationList ? m_objects->idAt(item) : m_objects->keyAt(item);
}

void CBaseListView::OpenItem(int row)
{
    if (row < 0 || !m_document)
        return;
    if (m_nListMode == GroupMode) {
        // SelectNode moves the tree without triggering a fill of the list, so the list is filled
        // here. This also works if there is no tree.
        const int node = m_nNodeType + m_static->rowData(row);
        if (auto* tree = dynamic_cast<CBaseTreeView*>(m_document->treeView()))
            tree->SelectNode(node);
        FillObjectList(node);
        return;
    }
    if (model() == m_static && ListNodeFor(m_nNodeType).kind == ListNodeKind::Passwords) {
        // A user opens the user management on the password page with that user in edit mode.
        m_document->setCurrentListRow(qint16(row));
        callService(browserServices().ShowUserManagement, "CSheetUserManagement", m_document);
        // -1 stands for no chosen user, the value the tree also sets before it opens this sheet.
        m_document->setCurrentListRow(-1);
        return;
    }
    if (m_nListMode != ObjectMode || model() != m_objects)
        return;
    const ListNodeSpec spec = ListNodeFor(m_nNodeType);
    if (spec.kind != ListNodeKind::Objects)
        return;
    const qint32 key = spec.stationList ? m_objects->idAt(row) : m_objects->keyAt(row);
    // The services below receive just the document, so type, row and key have to be stored there
    // before one of them is called.
    m_document->setCurrentObjectType(qint16(m_nNodeType));
    m_document->setListObject(row, key);
    // A key row opens the panel front at that key's assignment, as Properties does.
    if (m_nNodeType == PanelKeysNode) {
        m_document->setCurrentObjectId(key);
        callService(browserServices().ShowPanelKeys, "CDlgPanelKeys", m_document);
        return;
    }
    // A print record opens in its layout (an open one comes to the front), as pages do.
    if (m_nNodeType == 10 || m_nNodeType == 11) {
        // The main window command carries no key. The layout it opens is found through this id,
        // which therefore has to be set first.
        m_document->setCurrentObjectId(key);
        if (!m_document->ActivateViewForPage(key))
            callService(documentShell().sendMainWindowCommand, "CMainFrame", ListEditorCommand(m_nNodeType));
        return;
    }
    // Semigraphic objects live in the text-list table but have an editor of their own.
    const int code = m_nNodeType == 14 ? 'g' : spec.code;
    // A positive result asks for a refresh; with zero or less the list stays as it is.
    if (m_document->EditObject(code, key, nullptr, DocCommand::Edit) > 0)
        m_document->RefreshListView();
}

CDlgInPlaceName* CBaseListView::StartRename(int row)
{
    if (m_nListMode != ObjectMode || model() != m_objects || !PrepareInPlaceRename(m_nNodeType) || row < 0 ||
        row >= m_objects->rowCount())
        return nullptr;
    // There is one name editor at a time, so an open one is closed before its successor is made.
    if (m_rename)
        m_rename->Close(2);
    m_rename = new CDlgInPlaceName(this, row);
    return m_rename;
}

// --- focus: the widths the user gave the columns are kept ---------------------------------

void CBaseListView::focusInEvent(QFocusEvent* event)
{
    CListViewEx::focusInEvent(event);
    if (m_document)
        appContext().activeDocument = m_document;
    // 2 marks the list as the active view, 1 the tree. The active document set above is also what
    // lets OnRefreshTick work for this list.
    appContext().activeViewKind = 2;
}

void CBaseListView::focusOutEvent(QFocusEvent* event)
{
    CListViewEx::focusOutEvent(event);
    // Widths are saved when the focus leaves, not during dragging, so several changes end in a
    // single write.
    saveColumnWidths();
}

void CBaseListView::saveColumnWidths()
{
    if (m_nListMode != ObjectMode || model() != m_objects || m_widths.empty() || !m_layouts.isOpen())
        return;
    const std::vector<ShownColumn>& shown = m_objects->layout().shown;
    // Works on a copy, so m_widths changes only together with the stored record. A column recorded
    // at 120 and dragged to 150 marks the layout as changed; if all widths match, nothing is
    // written and the project stays unchanged.
    std::vector<int> widths = m_widths;
    bool changed = false;
    // The stretched last column follows the window, not the user: it keeps its width.
    const int last = horizontalHeader()->stretchLastSection() ? int(shown.size()) - 1 : int(shown.size());
    for (int c = 0; c < last && c < int(widths.size()); ++c) {
        if (shown[std::size_t(c)].extra)
            continue;
        const int now = columnWidth(c);
        if (now != widths[std::size_t(c)]) {
            widths[std::size_t(c)] = now;
            changed = true;
        }
    }
    if (!changed)
        return;
    m_widths = widths;
    m_layout.FieldSize = BuildFieldSizes(m_objects->layout(), widths);
    m_layouts.write(m_layout);
}

void CBaseListView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // A click inside an existing selection leaves it whole, so the menu can act on several
        // rows at once.
        const QModelIndex index = indexAt(event->pos());
        // As in the list controls the users know: a row clicked is selected, a click
        // beside every row selects none.
        if (!index.isValid())
            clearSelection();
        else if (!selectionModel()->isRowSelected(index.row(), QModelIndex()))
            selectRow(index.row());
    } else {
        at = viewport()->mapToGlobal(QPoint(0, 0));
    }
    if (m_nListMode == PasswordMode)
        return;
    ShowContextMenu(*this, ContextMenuResource(m_nNodeType), at);
}

// --- drag and drop ---------------------------------------------------------------------------

void CBaseListView::startDrag(Qt::DropActions)
{
    if (m_nListMode != ObjectMode || model() != m_objects)
        return;
    int rc = 0;
    // No data means nothing can be dragged. Otherwise the QDrag below takes ownership of it.
    QMimeData* data = SelectionData(*this, &rc);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Copy is the default action. The result is not evaluated: unlike the item view's own drag,
    // this one removes no rows after a move.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

void CBaseListView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CBaseListView::dragMoveEvent(QDragMoveEvent* event)
{
    // Called for each movement, so it judges only by a summary of the data and pastes nothing.
    // Ctrl is passed on as a part of that decision.
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (m_nListMode == ObjectMode
        && DropAccepted(SummarizeVisuData(event->mimeData()), m_nNodeType, OwnSourceString(*this), control)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CBaseListView::dropEvent(QDropEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (m_nListMode == ObjectMode && DropObjects(*this, event->mimeData(), control)) {
        // Reports a copy whatever action was proposed, which tells the source to keep its objects.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
