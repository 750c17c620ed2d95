#include "ObjectListDelete.h"

#include "CBaseListView.h"
#include "CClipRecordCodec.h"
#include "CDelete.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "CommandIds.h"
#include "CommandOutput.h"
#include "Database.h"
#include "MissingService.h"
#include "OutText.h"
#include "PropertyEntries.h"
#include "DisplayDaoException.h"
#include "DocumentClipboard.h"
#include "DocumentObjectDelete.h"
#include "ListNodes.h"
#include "ObjectListCommands.h"
#include "PrivateProfile.h"
#include "RecountUses.h"
#include "SelectedListRows.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"


#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr unsigned TextDeleteSelected = 51560;
constexpr int LanguageNode = 56;
constexpr int DigitalNode = 22;
constexpr int PasswordNode = 54;

// A text panel numbers its digital variables; a deleted one gives its number back.
void releaseStartNumber(CVisuDoc& document, qint32 key)
{
    CDeviceDll* device = document.currentDevice();
    if (!device || device->GetDeviceType() != 1)
        return;
    const QString ini = findCaseBlind(document.GetProjectFolder(), QStringLiteral("Project.ini"));
    if (ini.isEmpty())
        return;
    PrivateProfile profile(ini);
    const QString section = QStringLiteral("Start_number_DMIB");
    const QString keyName = QStringLiteral("ID_%1").arg(key);
    if (profile.hasKey(section, keyName) && profile.getInt(section, keyName, -1) >= 0)
        profile.writeString(section, keyName, QStringLiteral("-1"));
}

bool isStationNode(int node) { return node >= 30 && node <= 48; }

// Languages and stations go through their own entries, which know what else goes with
// them (a language's texts, the driver's station count). In a multi-delete the output
// tab of messages is cleared once, before the first language or before a station
// delete that failed is tried again.
void deleteThroughEntries(CBaseListView& list, CVisuDoc& document, int node, const std::vector<qint32>& keys,
                          bool several)
{
    const int single = several ? 0 : 1;
    bool uncleared = several;
    PropertyEntries& entries = propertyEntries();
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        document.setCurrentObjectId(*it);
        document.setCurrentObjectType(qint16(node));
        document.setCurrentCommand(Cmd::EditDelete);
        if (node == LanguageNode) {
            if (uncleared) {
                clearouttext_outp();
                uncleared = false;
            }
            callService(entries.OnPropertyLanguage, "OnPropertyLanguage", 0, &document, single);
            continue;
        }
        const auto remove = [&] {
            return callService(entries.OnPropertyStation, "OnPropertyStation", 0, &document, 0, -1, single);
        };
        if (remove() != 1 && several && uncleared) {
            clearouttext_outp();
            uncleared = false;
            remove();
        }
    }
    list.LoadMoreItems();
}

}  // namespace

bool ListDeletesNothing(int nodeType)
{
    switch (nodeType) {
    case 0: case 1: case 12: case 21: case 29: case 52: case 54: case 55: return true;
    default: return false;
    }
}

int DeleteSelection(CBaseListView& list)
{
    const CommandOutput output;
    CVisuDoc* document = list.document();
    const int node = list.objectType();
    if (!document || !list.selectionModel() || ListDeletesNothing(node) || node == PasswordNode
        || document->currentObjectType() == PasswordNode)
        return 0;
    const std::vector<int> rows = SelectedListRows(*list.selectionModel());
    if (rows.empty())
        return 0;
    const bool several = rows.size() > 1;
    if (!(node == LanguageNode && !several)
        && DisplayUserMessage(TextDeleteSelected, CaptionWarning, MessageBox::YesNo | MessageBox::IconWarning)
               != Answer::Yes)
        return -1;
    std::vector<qint32> keys;
    for (const int row : rows)
        keys.push_back(list.itemObjectId(row));
    if (node == LanguageNode || isStationNode(node)) {
        deleteThroughEntries(list, *document, node, keys, several);
        return 0;
    }
    // The counts are taken as the consistency update counts them once the objects are gone:
    // what each of them uses is counted from the row the delete reads (before anything of
    // it goes), and the delete moves no count itself.
    DeleteRecount recount(document, node, keys);
    DocumentObjectDelete project(document, false);
    DocumentClipboard clip(*document);
    std::vector<qint32> deleted;
    {
        // The objects go in one transaction: one write to disk instead of one per object.
        // Each object still has its own savepoint, so a refused or failed one is undone
        // alone and the others go.
        std::optional<dao::Transaction> batch;
        if (several && document->GetDatabase())
            batch.emplace(*document->GetDatabase());
        {
            CDelete deleter;
            deleter.Begin(&project, true, false, !several);
            deleter.WatchReads(&recount);
            for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
                document->setCurrentObjectType(qint16(node));
                if (node == DigitalNode)
                    releaseStartNumber(*document, *it);
                if (deleter.DeleteByType(node, *it, false) == 1)
                    deleted.push_back(*it);
            }
        }
        // A commit that fails takes every object of the batch back.
        if (batch && batch->isActive() && !batch->commit()) {
            DisplayDaoException(batch->error());
            deleted.clear();
        }
    }
    CClipRecordCodec().InvalidatePasteMappings(node, deleted, clip);
    recount.Finish(deleted);
    list.LoadMoreItems();
    return 0;
}

void registerObjectListDelete(CBaseListView& list)
{
    CBaseListView* view = &list;
    list.onCommand(Cmd::EditDelete, [view] { DeleteSelection(*view); },
                   [view](CommandUpdate& ui) { ui.Enable(ListCommandEnabled(Cmd::EditDelete, ObjectListFacts(*view, Cmd::EditDelete))); });
    list.onCommand(Cmd::SelectAll, [view] { view->selectAll(); },
                   [view](CommandUpdate& ui) { ui.Enable(ListCommandEnabled(Cmd::SelectAll, ObjectListFacts(*view, Cmd::SelectAll))); });
}
