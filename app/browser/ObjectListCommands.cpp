/*
 * Turns a command id on the object list into work on the document, its database or a service.
 * ExecuteCommand settles the row and its key, stores key, node type and command in the document,
 * and then runs the command itself or hands it to callEntry, which picks the entry by node type.
 * The services get the document rather than the row, so that state must be set before they are
 * called. ObjectListFacts collects what ListCommandEnabled needs, and registerObjectListCommands
 * binds both sides to the list's handlers.
 */
#include "ObjectListCommands.h"

#include "BrowserServices.h"
#include "CBaseListView.h"
#include "CBaseTreeView.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CDlgPickTwoObjects.h"
#include "CMainFrame.h"
#include "CVisuApp.h"
#include "CVisuDoc.h"
#include "Company.h"
#include "DocumentShell.h"
#include "InPlaceRename.h"
#include "ListNodes.h"
#include "MissingService.h"
#include "ObjectListClipboard.h"
#include "ObjectServices.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "PropertyEntries.h"
#include "Transaction.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>

namespace {

constexpr int CmdRename = 902;
constexpr int CmdStartPage = 1086;
constexpr int CmdHelpPage = 32781;
constexpr int CmdProperties = 32785;
constexpr int CmdNew = 32898;
constexpr int CmdEdit = 32937;
constexpr int CmdErrorPage = 32981;
// Treated like CmdNew where the object is chosen: it may run with no row, and the entry gets id 0
// even when a row is selected.
constexpr int CmdEntry = 32991;
constexpr int CmdWindowDisplay = 33141;
constexpr int CmdWhereUsed = 34138;
constexpr int CmdAnchors = 41851;
constexpr int CmdCut = 57635;

// A list without a selection model counts as nothing selected.
int selectedCount(const CBaseListView& list)
{
    return list.selectionModel() ? int(list.selectionModel()->selectedRows().size()) : 0;
}

bool isPageNode(int node) { return node == 5 || node == 6 || node == 8 || node == 9 || node == 58; }

bool isGroupNode(int node) { return node == 1 || node == 12 || node == 21 || node == 52; }

void afterEntry(CVisuDoc& document)
{
    CVisuApp* app = CVisuApp::instance();
    if (CMainFrame* frame = app ? app->mainFrame() : nullptr)
        frame->HideInfoDialog(-1, -1);
    document.RefreshListView();
}

// [StartPageID] or [ErrorPageID] of the project information, in the database and the
// document alike.
bool setSpecialPage(CVisuDoc& document, qint32 key, bool start)
{
    // Every failure returns before the commit, so the document's copy and its modified flag change
    // only once the database has taken the new page.
    dao::Database* db = document.GetDatabase();
    if (!db || key <= 0)
        return false;
    dao::Transaction tx(*db);
    if (!tx.isActive())
        return false;
    CDaoUserRecordset info(VCOMMON_Def, db);
    info.SetDisplayMode(0);
    // The whole record is read first, so writing it back changes one page id and keeps the other
    // fields.
    svCommon common;
    if (info.Read(-2, &common) != 0)
        return false;
    (start ? common.StartPageID : common.ErrorPageID) = key;
    if (info.Write(-2, &common) != 0)
        return false;
    // A text or graphic panel opens its start page by itself, not by a menu key.
    CDeviceDll* device = document.currentDevice();
    // Applies to the start page alone; an error page keeps its MenuKey. With key 7 on a device of
    // type 1, StartPageID becomes 7 and page 7 gets MenuKey 0, both in the same transaction.
    if (start && device && (device->GetDeviceType() == 1 || device->GetDeviceType() == 2)) {
        CDaoUserRecordset pages(VFTAST_Def, db);
        pages.SetDisplayMode(0);
        svFTAST page;
        if (pages.Read(key, &page) != 0)
            return false;
        page.MenuKey = 0;
        if (pages.Write(key, &page) != 0)
            return false;
    }
    if (!tx.commit())
        return false;
    (start ? document.projectInfo().StartPageID : document.projectInfo().ErrorPageID) = key;
    document.SetModifiedFlag();
    return true;
}

// The kind comes from the node table, except for node 58, where the page's own flags decide. A
// kind of 0 or less, or a page that cannot be read, opens nothing and returns 0.
int openWindowDisplay(CBaseListView& list, CVisuDoc& document, int node, qint32 key)
{
    int kind = ListNodeFor(node).displayDialogKind;
    if (node == 58) {
        CDaoUserRecordset pages(VFTAST_Def, document.GetDatabase());
        pages.SetDisplayMode(0);
        svFTAST page;
        if (!document.GetDatabase() || pages.Read(key, &page) != 0)
            return 0;
        kind = DialogPageDisplayKind(page.Flags);
    }
    if (kind <= 0)
        return 0;
    Q_UNUSED(list);
    // The property window takes the kind as its current object and runs as a properties command,
    // so both values replace what ExecuteCommand stored for the selected row.
    document.setCurrentObjectId(kind);
    document.setCurrentCommand(CmdProperties);
    return callService(propertyEntries().OnPropertyWindow, "OnPropertyWindow", 0, &document);
}

// The kind's entry for command on key; new pages and print records open in their editor.
int callEntry(CBaseListView& list, CVisuDoc& document, int command, int node, int row, qint32 key)
{
    const ListNodeSpec spec = ListNodeFor(node);
    // Nodes 55 and 57 have services of their own and must be handled before the check for object
    // lists below; the first group has nothing to run.
    switch (node) {
    case 7: case 49: case 50: case 51: case 53: case 54:
        return 0;
    case 55:
        // The dialog opens the row's assignment at once.
        document.setCurrentObjectId(key);
        callService(browserServices().ShowPanelKeys, "CDlgPanelKeys", &document);
        return 1;
    case 57:
        return callService(browserServices().OnPropertyGroup, "OnPropertyGroup", 0, &document);
    default: break;
    }
    if (spec.kind != ListNodeKind::Objects)
        return 0;
    if (command == CmdEdit) {
        // Opening: a page in its editor (an open one comes to the front), else its sheet.
        list.OpenItem(row);
        return 0;
    }
    // Trends have no sheet entry yet: the list opens their where-used dialog itself.
    if (command == CmdWhereUsed && (isPageNode(node) || node == 19)) {
        document.setCurrentObjectId(key);
        callService(objectServices().ShowCrossReference, "CCrossRefDlg", &document, node);
        return 0;
    }
    // New objects are asked for with id 0: with object 5 selected, CmdNew passes 0 while
    // CmdProperties passes 5.
    const qint32 id = command == CmdNew || command == CmdEntry ? 0 : key;
    // Node 14 goes to EditObject under 'g' instead of the code in its table entry.
    const int code = node == 14 ? 'g' : spec.code;
    const int result = document.EditObject(code, id, nullptr, command);
    // A positive result is used as the key of the new object, which becomes current so that the
    // editor command opens it. This path returns before the refills and afterEntry below.
    if (command == CmdNew && result > 0 && (isPageNode(node) || node == 10 || node == 11)) {
        document.setCurrentObjectId(result);
        callService(documentShell().sendMainWindowCommand, "CMainFrame", ListEditorCommand(node));
        return result;
    }
    if (command == CmdNew && node == 56 && result == 1)
        list.FillObjectList(56);
    // A station list that held only its placeholder shows the first station now.
    if (spec.stationList && id == 0 && list.objectModel()->rowCount() <= 1)
        list.FillObjectList(node);
    // A result of 0 or less goes back to the caller without hiding the info dialog or refreshing
    // the list.
    if (result > 0)
        afterEntry(document);
    return result;
}

}  // namespace

int ListEditorCommand(int nodeType)
{
    // The default also serves nodes 5 and 58, which callEntry sends here as page nodes.
    switch (nodeType) {
    case 6: return 33014;
    case 8: return 33016;
    case 9: return 33017;
    case 10: return 33018;
    case 11: return 33019;
    default: return 33013;
    }
}

int DialogPageDisplayKind(qint32 pageFlags)
{
    // Flags 0x145 shift to 0x14, the mask leaves 4, and the kind is 13; higher bits have no
    // effect. Values 6 to 15 give 0, on which openWindowDisplay opens nothing.
    switch ((pageFlags >> 4) & 0x0F) {
    case 0: return 9;
    case 1: return 12;
    case 2:
    case 3: return 11;
    case 4: return 13;
    case 5: return 10;
    default: return 0;
    }
}

ListCommandFacts ObjectListFacts(CBaseListView& list, int command)
{
    ListCommandFacts f;
    f.nodeType = list.objectType();
    // True only when the list is in object mode, shows its object model and the node's table entry
    // is an object kind; a node number alone does not prove that rows are objects.
    f.objects = list.listMode() == CBaseListView::ObjectMode && list.model() == list.objectModel() && ListNodeFor(f.nodeType).kind == ListNodeKind::Objects;
    f.selected = selectedCount(list);
    f.commandMask = list.commandMask();
    f.displayDialogKind = ListNodeFor(f.nodeType).displayDialogKind;
    if (command == 0 || command == 57637) {
        f.clipboard = CurrentVisuClipboard();
        // The project's source string is fetched only when the clipboard holds something.
        if (f.clipboard.count > 0)
            f.ownSource = OwnSourceString(list);
    }
    // Other commands leave here, so their device, setting and company fields keep the defaults of
    // ListCommandFacts.
    if (command != 0 && command != CmdWindowDisplay)
        return f;
    CVisuDoc* document = list.document();
    if (CDeviceDll* device = document ? document->currentDevice() : nullptr) {
        f.deviceType = device->GetDeviceType();
        f.helpPages = device->GetDescInt672() != 0;
        f.errorMessages = device->GetDescInt728() != 0;
    }
    f.displayDlgSetting = ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("DisplayDlg"), 0);
    f.companyIdentifier = g_GetCompanyIdentifier();
    return f;
}

int ExecuteCommand(CBaseListView& list, int command, int item)
{
    CVisuDoc* document = list.document();
    if (!document)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every return path below, including those that come back from a
    // dialog.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const int node = list.objectType();
    // Several selected rows stop the command even when the caller names one item.
    if (selectedCount(list) > 1)
        return 0;
    const int row = item >= 0 ? item : list.selectedRow();
    // Group lists open the chosen entry's list.
    if (list.listMode() == CBaseListView::GroupMode) {
        if (isGroupNode(node) && row >= 0 && (command == CmdEdit || command == CmdProperties))
            list.OpenItem(row);
        return 0;
    }
    // Stands before the object-mode check, so user management opens whatever model the list shows,
    // and also when only the document's current type is 54.
    if (command == CmdEdit && (node == 54 || document->currentObjectType() == 54)) {
        callService(browserServices().ShowUserManagement, "CSheetUserManagement", document);
        document->RefreshListView();
        return 0;
    }
    if (list.listMode() != CBaseListView::ObjectMode || list.model() != list.objectModel())
        return 0;
    const qint32 key = row >= 0 ? list.itemObjectId(row) : 0;
    // With no row the key is 0, which is accepted just for the three commands that need no
    // existing object.
    if (row < 0 && command != CmdNew && command != CmdEntry && command != CmdAnchors)
        return 0;
    document->setCurrentObjectId(key);
    document->setCurrentObjectType(qint16(node));
    document->setListObject(row, key);
    document->setCurrentCommand(command);
    switch (command) {
    case CmdRename:
        list.StartRename(row);
        return 0;
    case CmdStartPage:
    case CmdErrorPage:
        // A refused change leaves the list as it is; 1 is returned only after the page was stored
        // and the list refilled.
        if (!setSpecialPage(*document, key, command == CmdStartPage))
            return 0;
        list.objectModel()->invalidateCells();
        list.FillObjectList(node);
        return 1;
    case CmdWindowDisplay:
        return openWindowDisplay(list, *document, node, key);
    case CmdAnchors: {
        CDlgPickTwoObjects dialog(list.window());
        dialog.Setup(document);
        dialog.DoModal();
        return 0;
    }
    default:
        return callEntry(list, *document, command, node, row, key);
    }
}

void registerObjectListCommands(CBaseListView& list)
{
    CBaseListView* view = &list;
    auto byRule = [view](CommandUpdate& ui) { ui.Enable(ListCommandEnabled(ui.id, ObjectListFacts(*view, ui.id))); };
    // These three carry an update rule. The id is set again before the rule runs, because byRule
    // reads both the facts and the state by ui.id.
    for (const int id : {CmdNew, CmdProperties, CmdWindowDisplay})
        list.onCommand(id, [view, id] { ExecuteCommand(*view, id); }, [byRule, id](CommandUpdate& ui) {
            ui.id = id;
            byRule(ui);
        });
    for (const int id : {CmdRename, CmdStartPage, CmdHelpPage, CmdEdit, CmdErrorPage, CmdEntry, CmdWhereUsed, CmdAnchors})
        list.onCommand(id, [view, id] { ExecuteCommand(*view, id); });
    // Cut is kept disabled, and no run handler is bound to it here.
    list.onUpdate(CmdCut, [](CommandUpdate& ui) { ui.Enable(false); });
}
