/*
 * Opens page and print-record sheets for the selected object and adds the menu entry that does so
 * with the copy-as-new command. codeOfNode gates both: a node without a table code gets no entry
 * and opens nothing.
 */
#include "ObjectSheetEntries.h"

#include "CBaseListView.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "LanguagePack.h"

#include <QItemSelectionModel>
#include <QMenu>

namespace {

constexpr unsigned TextCopyAsNew = 80011;

// The table code of the nodes whose objects open in these sheets; 0 for any other.
int codeOfNode(int node)
{
    switch (node) {
    case 5: case 6: case 8: case 9: case 58: return 'P';
    case 10: case 11: return 'Z';
    default: return 0;
    }
}

}  // namespace

int OpenObjectSheet(CBaseListView& list, int command)
{
    CVisuDoc* doc = list.document();
    const int code = codeOfNode(list.objectType());
    const int row = list.selectedRow();
    if (!doc || code == 0 || row < 0)
        return 0;
    const qint32 id = list.itemObjectId(row);
    if (id <= 0)
        return 0;
    // The document gets the list's node type before EditObject runs; the code alone does not tell
    // it, as nodes 5 and 58 both give 'P'.
    doc->setCurrentObjectType(qint16(list.objectType()));
    const int result = doc->EditObject(code, id, nullptr, command);
    if (result > 0)
        doc->RefreshListView();
    return result;
}

void addCopyAsNewEntry(QMenu& menu, CBaseListView& list)
{
    if (codeOfNode(list.objectType()) == 0 || list.listMode() != CBaseListView::ObjectMode)
        return;
    const bool single = list.selectionModel() && list.selectionModel()->selectedRows().size() == 1;
    CBaseListView* view = &list;
    menu.addSeparator();
    // The enabled state is fixed here, when the entry is added. Passing the list as context drops
    // the connection once the list is destroyed.
    menu.addAction(loadText(TextCopyAsNew), &list, [view] { OpenObjectSheet(*view, DocCommand::CopyAsNew); })
        ->setEnabled(single);
}
