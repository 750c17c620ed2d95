#include "ObjectListClipboard.h"

#include "CBaseListView.h"
#include "CVisuDoc.h"
#include "ClipArchive.h"
#include "ClipCollectSupport.h"
#include "ClipboardFormats.h"
#include "ClipboardObjectStream.h"
#include "ClipboardPayload.h"
#include "ClipboardTexts.h"
#include "CommandCatalog.h"
#include "CommandIds.h"
#include "CommandOutput.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "DisposeAside.h"
#include "DocumentClipboard.h"
#include "LanguagePack.h"
#include "ListNodes.h"
#include "ObjectListCommands.h"
#include "OutText.h"
#include "OutputTabHold.h"
#include "PasteMemory.h"
#include "PastedPlcVariables.h"
#include "PromptReplay.h"
#include "PumpPendingMessages.h"
#include "RecountUses.h"
#include "SelectedListRows.h"
#include "Transaction.h"
#include "UserMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr unsigned TextCannotCopy = 2004;
constexpr unsigned TextCannotLoad = 2094;
constexpr unsigned TextThisObjectType = 2096;
constexpr unsigned TextPasting = 2097;
constexpr int ClipboardTab = 1;

// The name text of a node whose objects cannot be copied; 0 when they can, ~0u for
// nodes that have no name text.
unsigned uncopyableName(int node)
{
    switch (node) {
    case 10: return 10018;
    case 11: return 10019;
    case 28: return 10006;
    case 29: return 51881;
    case 56: return 10013;
    case 7: case 12: case 49: case 50: case 51: case 53: case 54: return ~0u;
    default:
        if (node >= 30 && node <= 48)
            return 51880;
        return node < 1 || node > 57 ? ~0u : 0;
    }
}

std::vector<int> selectedRows(const CBaseListView& list)
{
    return list.selectionModel() ? SelectedListRows(*list.selectionModel()) : std::vector<int>();
}

VisuClipboardSummary g_summary;
bool g_summaryValid = false;

}  // namespace

VisuClipboardSummary SummarizeVisuData(const QMimeData* data)
{
    VisuClipboardSummary summary;
    if (!data || !data->hasFormat(g_cfVisu))
        return summary;
    ClipboardObjects objects;
    if (!ReadClipboardObjects(data->data(g_cfVisu), objects) || objects.empty())
        return summary;
    summary.count = int(objects.size());
    summary.firstType = objects.front()->objectType();
    summary.firstKey = objects.front()->objectId();
    summary.firstSource = objects.front()->sourceProject();
    return summary;
}

const VisuClipboardSummary& CurrentVisuClipboard()
{
    if (!g_summaryValid) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        g_summary = SummarizeVisuData(clipboard ? clipboard->mimeData() : nullptr);
        g_summaryValid = true;
    }
    return g_summary;
}

QString OwnSourceString(CBaseListView& list)
{
    if (!list.document())
        return QString();
    DocumentClipboard clip(*list.document());
    return SourceProjectString(clip);
}

namespace {

// Room for the whole payload asked for once, from the size of its first object: grown step
// by step, the array is copied into fresh pages at every step, each page a fault. Room
// never written costs no memory.
void reservePayload(ClipArchiveWriter& payload, std::size_t objects)
{
    // A first object far larger than the rest asks for no more than this; past it the
    // array grows as it is written.
    constexpr qsizetype Limit = qsizetype(256) << 20;
    const qsizetype first = payload.bytes().size();
    if (objects > 1)
        payload.reserve(qsizetype(std::min<double>(double(first) * 1.5 * double(objects), double(Limit))));
}

// The copy of the rows given, as SelectionData makes it: the caller has asked the selection
// for its rows once, and a large selection takes a while to answer.
QMimeData* selectionDataOf(CBaseListView& list, const std::vector<int>& rows, int* rc)
{
    if (!list.document() || rows.empty()) {
        *rc = -2;
        return nullptr;
    }
    *rc = -1;
    const int node = list.objectType();
    if (const unsigned name = uncopyableName(node)) {
        DisplayUserMessage(TextCannotCopy, CaptionError, 0, name == ~0u ? QString() : loadText(name));
        return nullptr;
    }
    DocumentClipboard clip(*list.document());
    // A copy writes nothing: objects that share rows read them once.
    clip.keepRowsRead();
    // One read of the settings for the whole copy: a settings file written a moment ago is
    // parsed again on every read.
    ClipCopySettings settings = CClipboardData::ReadCopySettings();
    // The objects go nowhere but into the payload: they write themselves into it as the
    // clipboard holds them, and a large payload is never copied.
    settings.payload = std::make_shared<ClipArchiveWriter>();
    settings.framed = true;
    settings.sourceProject = SourceProjectString(clip);
    {
        // Many variables of a list are read faster in one walk than one by one.
        QSet<qint32> ids;
        ids.reserve(qsizetype(rows.size()));
        for (const int row : rows)
            ids.insert(list.itemObjectId(row));
        clipcollect::keepObjectRows(clip, node, ids);
    }
    WriteClipboardObjectCount(*settings.payload, quint32(rows.size()));
    bool first = true;
    for (const int row : rows) {
        const qint32 key = list.itemObjectId(row);
        WriteClipboardClassReference(*settings.payload, first);
        // Each object is in the payload once made: it goes at once, and the next one takes
        // its memory instead of fresh pages.
        const CClipboardData data(key, qint16(node), &clip, 'L', 0, settings);
        if (!data.success()) {
            outtext_clip(loadText(TextCannotLoad), OutError);
            return nullptr;
        }
        if (std::exchange(first, false))
            reservePayload(*settings.payload, rows.size());
    }
    auto* mime = new QMimeData;
    mime->setData(g_cfVisu, settings.payload->bytes());
    *rc = 0;
    return mime;
}

}  // namespace

QMimeData* SelectionData(CBaseListView& list, int* rc) { return selectionDataOf(list, selectedRows(list), rc); }

int CopySelection(CBaseListView& list)
{
    const std::vector<int> rows = selectedRows(list);
    if (!list.document() || rows.empty())
        return -2;
    clearouttext_clip();
    int rc = 0;
    QMimeData* mime = selectionDataOf(list, rows, &rc);
    if (!mime)
        return rc;
    QGuiApplication::clipboard()->setMimeData(mime);
    g_summaryValid = false;
    return 0;
}

bool DropObjects(CBaseListView& list, const QMimeData* data, bool control)
{
    if (!DropAccepted(SummarizeVisuData(data), list.objectType(), OwnSourceString(list), control))
        return false;
    PasteObjects(list, data);
    return true;
}

int PasteObjects(CBaseListView& list, const QMimeData* data)
{
    CVisuDoc* document = list.document();
    if (!document)
        return -1;
    const CommandOutput output;
    // A refill without change when there is nothing to paste; a damaged payload says so.
    const auto nothingPasted = [&list](bool damaged) {
        if (damaged)
            outtext_clip(loadText(TextClipboardDamaged), OutError);
        list.FillObjectList(list.objectType());
        return 0;
    };
    if (!data || !data->hasFormat(g_cfVisu))
        return nothingPasted(false);
    // The objects are read on another thread while the first ones are written: a damaged
    // payload is found where the reader reaches the damage, and the paste is then taken
    // back whole, as if it had been refused before anything was written.
    const QByteArray payload = data->data(g_cfVisu);
    auto stream = std::make_unique<ClipboardObjectStream>(payload);
    std::deque<std::unique_ptr<CClipboardData>> ahead;
    // Where nothing could be taken back, the payload is read whole first.
    const auto readWhole = [&] {
        while (auto object = stream->next())
            ahead.push_back(std::move(object));
        return !stream->refused();
    };
    if (auto first = stream->next())
        ahead.push_back(std::move(first));
    else
        return nothingPasted(stream->refused());
    DocumentClipboard clip(*document);
    if (ahead.front()->sourceProject() == SourceProjectString(clip)) {
        if (!readWhole())
            return nothingPasted(true);
        if (ahead.size() > 1)
            return -1;
        return DuplicateObject(list, ahead.front()->objectId(), ahead.front()->objectType());
    }
    const auto nextObject = [&]() -> std::unique_ptr<CClipboardData> {
        if (ahead.empty())
            return stream->next();
        std::unique_ptr<CClipboardData> object = std::move(ahead.front());
        ahead.pop_front();
        return object;
    };
    int rc = 0;
    bool damaged = false;
    std::vector<PastedRow> pasted;
    bool counted = false;
    {
        DocumentOperation operation(clip, TextPasting, int(stream->count()));
        if (!operation.started())
            return -1;
        dao::Database* db = document->GetDatabase();
        // One pass over the payload. The objects go in one transaction: one write to disk
        // instead of one per object. The list is filled once at the end. In a quick pass
        // the objects have no savepoints of their own: when one fails, the pass is taken
        // back whole and true returned. Otherwise each object keeps its own savepoint, so
        // one that fails is taken back alone and the paste stops there, as before.
        const auto pass = [&](bool quick) {
            std::optional<dao::Transaction> batch;
            if (stream->count() > 1 && db)
                batch.emplace(*db);
            // The new ids come from memory, stored before the commit, and the PLC variables
            // the objects share are written once.
            const bool batched = batch && batch->isActive();
            quick = quick && batched;
            if (!batched && !readWhole()) {
                damaged = true;
                ahead.clear();
            }
            if (batched)
                document->beginMasterIdBlock();
            // The lines of the objects wait until the payload is read whole and the paste
            // stands; in a quick pass until it is done.
            const auto stands = [&] { return stream->finished() && !stream->refused(); };
            std::optional<OutputTabHold> lines;
            if (quick || !stands())
                lines.emplace(ClipboardTab);
            PastedPlcVariables plc;
            PastedAnalogRows analog;
            PastedKeys keys;
            analog.reserve(qsizetype(stream->count()));
            const bool refreshing = document->listRefreshEnabled();
            document->setListRefreshEnabled(false);
            // Stored before the command returns, once the paste stands: every later copy,
            // backup or restore of Project.ini then holds it.
            auto memory = std::make_unique<PasteMemory>(document->GetProjectFolder());
            PasteSettings settings;
            bool objectFailed = false;
            for (auto object = damaged ? nullptr : nextObject(); object; object = nextObject()) {
                object->setPasteMemory(memory.get());
                object->setPasteSettings(&settings);
                object->setPastedPlcVariables(batched ? &plc : nullptr);
                object->setPastedAnalogRows(&analog);
                object->setPastedKeys(&keys);
                object->setOwnSavepoint(!quick);
                if (object->PasteIntoList(&clip) < 0) {
                    rc = -1;
                    objectFailed = true;
                    break;
                }
                std::vector<PastedRow> rows = object->takePastedRows();
                pasted.insert(pasted.end(), std::make_move_iterator(rows.begin()),
                              std::make_move_iterator(rows.end()));
                if (batched)
                    document->keepMasterIds();
                operation.step();
                if (lines && !quick && stands()) {
                    lines->release();
                    lines.reset();
                }
                // Nothing refers to a pasted object any more: freed while its memory is warm.
                object.reset();
            }
            document->setListRefreshEnabled(refreshing);
            // What a large paste wrote takes a while to free.
            const auto dispose = [&] {
                disposeAside(std::move(analog));
                disposeAside(std::move(plc));
            };
            if (quick && objectFailed) {
                // Its lines and ids go with it: the next pass writes them again.
                batch->rollback();
                document->dropMasterIdBlock();
                rc = 0;
                pasted.clear();
                dispose();
                return true;
            }
            // A paste that stopped early still learns whether the payload was whole.
            if (!damaged)
                damaged = !readWhole();
            // A batch that cannot be stored takes every object back: the paste memory must
            // not remember any of them then.
            const bool idsStored = !batched || document->endMasterIdBlock();
            if (damaged || !idsStored) {
                if (batched)
                    batch->rollback();
                rc = damaged ? 0 : -1;
                pasted.clear();
            } else {
                // The counts go to disk with the rows, in one commit.
                if (batched) {
                    RecountPasted(document, pasted);
                    counted = true;
                }
                if (batched && !batch->commit()) {
                    DisplayDaoException(batch->error());
                    rc = -1;
                    pasted.clear();
                } else {
                    memory->commit();
                }
            }
            if (lines && !damaged)
                lines->release();
            dispose();
            return false;
        };
        // The answers the quick pass got are given again to the same questions.
        PromptReplay answers;
        if (pass(true)) {
            answers.replay();
            stream = std::make_unique<ClipboardObjectStream>(payload);
            ahead.clear();
            pass(false);
        }
    }
    if (damaged)
        outtext_clip(loadText(TextClipboardDamaged), OutError);
    if (!counted)
        RecountPasted(document, pasted);
    disposeAside(std::move(pasted));
    document->ReloadNameLists();
    list.FillObjectList(list.objectType());
    return rc;
}

int DuplicateObject(CBaseListView& list, qint32 key, int type)
{
    CVisuDoc* document = list.document();
    if (!document || key <= 0)
        return -1;
    if (type == 10 || type == 11) {
        DisplayUserMessage(TextCannotCopy, CaptionError, 0, loadText(TextThisObjectType));
        return -1;
    }
    DocumentClipboard clip(*document);
    CClipboardData data(key, qint16(type), &clip, 'L', 1);
    QString name = data.GetRecordName(qint16(type), key);
    if (name.isEmpty() || !data.success())
        return -1;
    data.MakePastedName(name, qint16(type), 0);
    qint32 copy = 0;
    {
        DocumentOperation operation(clip, TextPasting, 1);
        if (!operation.started())
            return -1;
        // A paste that fails is taken back whole: nothing to count.
        if (data.PasteIntoList(&clip) < 0)
            return -1;
        data.RewriteRecords(name);
        copy = data.firstPastedId();
    }
    RecountPasted(document, data.pastedRows());
    document->ReloadNameLists();
    list.FillObjectList(type);
    const int row = list.objectModel()->rowOfKey(copy);
    if (row < 0)
        return 0;
    list.selectRow(row);
    list.scrollTo(list.model()->index(row, 0));
    list.StartRename(row);
    return 0;
}

void registerObjectListClipboard(CBaseListView& list)
{
    CBaseListView* view = &list;
    static bool watching = false;
    if (!watching && QGuiApplication::clipboard()) {
        watching = true;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { g_summaryValid = false; });
    }
    auto objects = [view] {
        return view->listMode() == CBaseListView::ObjectMode && ListNodeFor(view->objectType()).kind == ListNodeKind::Objects;
    };
    list.onCommand(Cmd::EditCopy, [view] { CopySelection(*view); },
                   [view](CommandUpdate& ui) { ui.Enable(ListCommandEnabled(Cmd::EditCopy, ObjectListFacts(*view, Cmd::EditCopy))); });
    list.onCommand(
        Cmd::EditPaste, [view] { PasteObjects(*view, QGuiApplication::clipboard()->mimeData()); },
        [view](CommandUpdate& ui) { ui.Enable(ListCommandEnabled(Cmd::EditPaste, ObjectListFacts(*view, Cmd::EditPaste))); });
    list.onCommand(
        Cmd::Duplicate,
        [view] {
            const int row = view->selectedRow();
            if (row >= 0)
                DuplicateObject(*view, view->itemObjectId(row), view->objectType());
        },
        [view, objects](CommandUpdate& ui) {
            ui.Enable(objects() && view->selectionModel() && view->selectionModel()->selectedRows().size() == 1);
        });
}
