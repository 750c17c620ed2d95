/*
 * Moves a group between projects through the clipboard. Export reads the selected row's object id
 * and lets CExport build the transfer list; paste checks for that same clipboard format before
 * PasteGroup runs. registerObjectListTransfer ties both to their commands, and each function still
 * checks its own input when called.
 */
#include "ObjectListTransfer.h"

#include "CBaseListView.h"
#include "CExport.h"
#include "CDlgGroupPaste.h"
#include "CVisuDoc.h"
#include "ClipboardFormats.h"
#include "CommandOutput.h"
#include "DocumentExport.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>

namespace {

constexpr int ExportCommand = 33143;
constexpr int GroupPasteCommand = 33144;
constexpr int GroupNode = 57;

int selectedCount(const CBaseListView& list)
{
    return list.selectionModel() ? int(list.selectionModel()->selectedRows().size()) : 0;
}

bool clipboardHoldsTransferList()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(g_cfVisuExport);
}

}  // namespace

int ExportGroupToClipboard(CBaseListView& list)
{
    CVisuDoc* document = list.document();
    const int row = list.selectedRow();
    // A missing selection becomes key 0, so the one test below refuses it together with an invalid
    // id. CopyToClipboard is reached only after ExportElementList has succeeded.
    const qint32 key = row >= 0 ? list.itemObjectId(row) : 0;
    if (!document || key < 1)
        return -1;
    DocumentExport source(document);
    CExport out;
    out.Init(&source, document->GetDatabase(), nullptr);
    if (out.ExportElementList(key) != 0)
        return -1;
    out.CopyToClipboard(g_cfVisuExport, nullptr);
    return 0;
}

int PasteGroupFromClipboard(CBaseListView& list)
{
    CVisuDoc* document = list.document();
    if (!document || !clipboardHoldsTransferList())
        return 1;
    const CommandOutput output;
    const int rc = PasteGroup(document, &list);
    // Both refreshes run whatever rc says, so the list is refilled after a failed import too.
    document->ReloadNameLists();
    list.FillObjectList(list.objectType());
    return rc;
}

void registerObjectListTransfer(CBaseListView& list)
{
    // The handlers keep this raw pointer, so the list has to live as long as they can be called.
    CBaseListView* view = &list;
    list.onCommand(ExportCommand, [view] { ExportGroupToClipboard(*view); },
                   [view](CommandUpdate& ui) {
                       ui.Enable(view->listMode() == CBaseListView::ObjectMode && view->objectType() == GroupNode
                                 && selectedCount(*view) == 1);
                   });
    list.onCommand(GroupPasteCommand, [view] { PasteGroupFromClipboard(*view); },
                   [view](CommandUpdate& ui) {
                       ui.Enable(view->listMode() == CBaseListView::ObjectMode && clipboardHoldsTransferList());
                   });
}
