/*
 * Runs a station command of the document: it creates, edits or deletes a station and returns an id
 * or result to the caller. The sheet builds its model first and adds pages only if that model is
 * usable; page and model then reach each other through callbacks. The model is told once that the
 * sheet is closing, by done() or otherwise by the destructor. The entry function builds the sheet
 * even for a delete, which runs on the model without showing a window.
 */
#include "CSheetStation.h"

#include "CaptionText.h"
#include "CPagePc.h"
#include "CPageStationBase.h"
#include "CVisuDoc.h"
#include "ModalDialogs.h"
#include "PropertyEntries.h"
#include "StationPcs.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "LanguagePack.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

constexpr unsigned TextCaption = 51584;
constexpr unsigned TextNoMoreStations = 51805;
constexpr int CommandNew = 32898;
constexpr int CommandProperties = 32785;
constexpr int CommandEdit = 32937;
constexpr int CommandClear = 57632;
constexpr int CommandCut = 57635;
constexpr int CommandPaste = 57637;

// Runs the driver entry as a New command without a current object, then puts the document's
// command and object back, since the station command in progress still depends on them. Returns 0
// when no driver entry is registered.
qint32 newDriver(CVisuDoc* doc)
{
    const int command = doc->currentCommand();
    const qint32 object = doc->currentObjectId();
    doc->setCurrentCommand(CommandNew);
    doc->setCurrentObjectId(0);
    const auto& entry = propertyEntries().OnPropertyDriver;
    const qint32 id = entry ? entry(doc, 0) : 0;
    doc->setCurrentCommand(command);
    doc->setCurrentObjectId(object);
    return id;
}

}  // namespace

CSheetStation::CSheetStation(unsigned captionId, CVisuDoc* doc, qint32 driverId, const QString& initialName,
                             QWidget* parent, int initialPage, const StationSheetModel::PluginAnswer& answer)
    : ObjectSheet(loadText(captionId), doc, parent)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_model = std::make_unique<StationSheetModel>(
        doc, driverId, initialName, [doc] { return newDriver(doc); }, answer);
    if (m_model->IsUsable()) {
        StationSheetModel* model = m_model.get();
        m_station = new CPageStationBase(model->page(), [model] { return model->PcListText(); }, this);
        // The raw model pointer is valid for as long as the page lives, because the destructor
        // deletes the pages before the model goes.
        m_station->sheetLoad = [model](qint32 id, int fromCopy) { return model->Load(id, fromCopy); };
        model->currentName = [this] { return m_station ? m_station->currentName() : QString(); };
        model->updateChangeMask = [this] {
            if (m_station)
                m_station->UpdateChangeMask();
        };
        AddPage(m_station, m_station->windowTitle());
        for (int object = 1; object <= stationpcs::ObjectCount; ++object) {
            PcPageModel* pc = model->pcPage(object);
            if (!pc)
                continue;
            auto* page = new CPagePc(*pc, this);
            page->SetSheet(this);
            // The widget shown as the tab may differ from the CPagePc itself; the latter is then
            // hidden, as it is still a child of the sheet. The list keeps the CPagePc, not the
            // shown widget.
            PropertyPage* shown = page->pageInSheet();
            if (shown != page)
                page->hide();
            AddPage(shown, loadCaption(stationpcs::objectCaption(object)));
            m_pcPages.emplace_back(object, page);
        }
        setWindowTitle(model->Caption(captionId));
        // Page 0 is the station page, so only a later, existing index needs activating.
        if (initialPage > 0 && initialPage < GetPageCount())
            SetActivePage(initialPage);
    }
    QGuiApplication::restoreOverrideCursor();
}

CSheetStation::~CSheetStation()
{
    // Covers a sheet that never went through done(), such as one built only to delete. It must
    // come before the pages are deleted, as the name is read from the station page.
    if (!m_closed && m_model && m_model->IsUsable())
        m_model->Closing(m_station ? m_station->currentName() : m_model->page().record.Name);
    // The pages hold references into the model. Left to Qt's parent cleanup they would be
    // destroyed only after the m_model member, so they are deleted here first.
    for (auto& [object, page] : m_pcPages)
        delete page;
    delete m_station;
    m_station = nullptr;
}

CPagePc* CSheetStation::pcPage(int object) const
{
    for (const auto& [o, page] : m_pcPages)
        if (o == object)
            return page;
    return nullptr;
}

void CSheetStation::done(int result)
{
    if (!m_closed && m_model->IsUsable()) {
        // Set before the call so that the destructor does not report the closing a second time.
        m_closed = true;
        m_model->Closing(m_station ? m_station->currentName() : m_model->page().record.Name);
    }
    ObjectSheet::done(result);
}

qint32 OnPropertyStation(CVisuDoc* doc, const QString* initialName, qint32 driverId, int withBox)
{
    if (!doc)
        return 0;
    const int command = doc->currentCommand();
    // These commands act on an existing object, so without a current one there is nothing to do.
    // New is absent from the list because it needs none.
    if (doc->currentObjectId() == 0
        && (command == CommandEdit || command == CommandProperties || command == CommandClear
            || command == CommandCut || command == CommandPaste))
        return 0;
    CSheetStation sheet(TextCaption, doc, driverId, initialName ? *initialName : QString(),
                        QApplication::activeWindow(), doc->startPageIndex());
    StationSheetModel& model = sheet.model();
    // An unusable sheet (no driver found or made) is not shown.
    if (!model.IsUsable())
        return 0;
    StationPageModel& page = model.page();
    const quint32 most = page.mostStations;
    // The count is a signed 16-bit field. Going through quint16 keeps a stored -32768 as 32768
    // instead of extending it to a huge 32-bit number.
    const quint32 counted = quint32(quint16(model.driver().StationCount));
    // Cancel also returns the page's id, so a station already stored by Apply is still reported. A
    // new station that was never stored gives 0.
    auto run = [&]() -> qint32 {
        const int answer = RunModal(sheet);
        return answer == QDialog::Accepted || answer == QDialog::Rejected ? page.currentId : 0;
    };
    switch (command) {
    case CommandNew:
        if (counted >= most) {
            DisplayUserMessage(TextNoMoreStations, CaptionError, MessageBox::IconError);
            return page.currentId;
        }
        // A new station starts on the next free number; none left ends the sheet.
        if (!page.ProposeNumber())
            return 0;
        // Shows the number that ProposeNumber has just put into the model.
        sheet.stationPage()->ShowStation();
        return run();
    case CommandEdit:
    case CommandProperties:
        // A full driver still lets its counted stations be edited. Only an uncounted one is
        // refused, because storing it would drop its uncounted mark: with most 10 and counted 10
        // it would become one too many.
        if (counted >= most && page.uncounted) {
            DisplayUserMessage(TextNoMoreStations, CaptionError, MessageBox::IconError);
            return page.currentId;
        }
        return run();
    case CommandClear:
    case CommandCut:
        return model.Delete(withBox != 0);
    default:
        return 0;
    }
}

void installStationSheet()
{
    propertyEntries().OnPropertyStation = [](CVisuDoc* doc, int, int driverId, int withBox) {
        return int(OnPropertyStation(doc, nullptr, driverId, withBox));
    };
    registerStationHostFunctions();
}
