/*
 * Shows a PC's name, driver and comment on a property page and lets a driver's plug-in page stand
 * in its place in the sheet. The data and decisions are in PcPageModel, which reaches this page
 * through hooks set in the constructor; user input goes the other way through the combo messages
 * and Qt signals. When a plug-in page takes over, it is wrapped in a PcPluginFrame and borrows the
 * host's three controls. Those must return to the host's grid before the frame is destroyed. The
 * last function registers the page, its model and the related callbacks with the program.
 */
#include "CPagePc.h"

#include "CaptionText.h"
#include "CCBObjektName.h"
#include "CNameList.h"
#include "CPlcDriverDll.h"
#include "CSheetPC.h"
#include "HostFunctions.h"
#include "PropertyEntries.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "PcCallbacks.h"
#include "PropertySheet.h"
#include "SheetTexts.h"
#include "TransferServices.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextPageTitle = 56950;
constexpr unsigned TextDriverLabel = 56952;
constexpr unsigned short NameOptionsNew = 532;
constexpr unsigned short NameOptions = 512;

}  // namespace

// The frame becomes the parent of the plug-in widget, so deleting the frame deletes that widget
// and whatever is still placed inside it. The host is a plain pointer and has to outlive the
// frame's use.
PcPluginFrame::PcPluginFrame(CPagePc* host, QWidget* pluginPage)
    : ObjectPage(CPagePc::TemplateId), m_host(host), m_plugin(pluginPage)
{
    // The sheet names the tab after the page it holds.
    setWindowTitle(pluginPage->windowTitle().isEmpty() ? host->windowTitle() : pluginPage->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pluginPage->setParent(this);
    layout->addWidget(pluginPage);
    pluginPage->show();
}

PcPluginFrame::~PcPluginFrame() = default;

bool PcPluginFrame::OnSetActive()
{
    // The plug-in page refreshes itself and tells the host; one that does not answer leaves it to the host.
    const intptr_t answer = CPlcDriverDll::SendPageMessage(m_plugin, PLC_PAGE_SETACTIVE, 0, 0);
    return answer != 0 || m_host->model().OnSetActive() != 0;
}

bool PcPluginFrame::OnApply()
{
    // Both pages apply through the host, so the pending check and the sheet call are the same
    // whichever one is showing.
    return m_host->OnApply();
}

CPagePc::CPagePc(PcPageModel& model, QWidget* parent) : ObjectPage(TemplateId, parent), m_model(model)
{
    setWindowTitle(m_model.arrayKind() > 0 ? loadCaption(pcrecords::arrayCaptionText(m_model.arrayKind()))
                                           : loadText(TextPageTitle));
    auto* grid = new QGridLayout(this);
    m_name = new CCBObjektName(this);
    // As owner, this page receives the combo's messages in its OnObj methods.
    m_name->SetOwner(this);
    m_driver = new QComboBox(this);
    m_comment = new QLineEdit(this);
    m_hintNoPc = new QLabel(loadText(IdHintNoPc), this);
    m_hintNoDriver = new QLabel(loadText(IdHintNoDriver), this);
    for (QLabel* hint : {m_hintNoPc, m_hintNoDriver}) {
        hint->setWordWrap(true);
        hint->hide();
    }
    SetDlgCtrlID(m_name, IdName);
    SetDlgCtrlID(m_driver, IdDriver);
    SetDlgCtrlID(m_comment, IdComment);
    auto* commentLabel = new QLabel(loadText(SheetText::Comment), this);
    SetDlgCtrlID(commentLabel, IdCommentCaption);
    grid->addWidget(new QLabel(loadText(SheetText::Name), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(loadText(TextDriverLabel), this), 1, 0);
    grid->addWidget(m_driver, 1, 1);
    grid->addWidget(commentLabel, 2, 0);
    grid->addWidget(m_comment, 2, 1);
    grid->addWidget(m_hintNoPc, 3, 0, 1, 2);
    grid->addWidget(m_hintNoDriver, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    // The grid and the current page are set before the hooks, since takeBackControls and swapPage
    // depend on them.
    m_grid = grid;
    m_pageInSheet = this;

    m_model.SetHostPage(this);
    m_model.swapPage = [this](QWidget* oldPage, QWidget* newPage) { swapPage(oldPage, newPage); };
    m_model.onRefresh = [this] { ShowPc(); };
    // Compares with the page that stands in the sheet, which is the frame rather than this widget
    // while a plug-in page is shown.
    m_model.isActivePage = [this] { return m_sheet && m_sheet->GetActivePage() == m_pageInSheet; };
    m_model.selectedDriver = [this]() -> qint32 {
        return m_driver->currentIndex() < 0 ? -1 : qint32(m_driver->currentData().toInt());
    };
    m_model.onApply = [this] { return OnApply() ? 1 : 0; };
    // A plug-in page shows this page's name, driver and comment controls in its placeholders.
    m_model.onInitDialog = [this](QWidget* name, QWidget* driver, QWidget* comment, QWidget*) {
        // Controls still lent from an earlier initialisation go home first, so the message can be
        // handled again without listing one twice.
        takeBackControls();
        for (auto [placeholder, control] : {std::pair<QWidget*, QWidget*>{name, m_name}, {driver, m_driver},
                                            {comment, m_comment}}) {
            // A placeholder that is null, has no layout or is not in that layout is skipped, and
            // the control stays in the host's grid.
            QLayout* layout = placeholder && placeholder->parentWidget() ? placeholder->parentWidget()->layout() : nullptr;
            if (!layout || !layout->replaceWidget(placeholder, control))
                continue;
            placeholder->hide();
            control->show();
            // Remembered because the control now sits in the plug-in's widget tree and would be
            // destroyed with it.
            m_lent.append(control);
        }
        ShowPc();
        return 1;
    };
    m_model.activatePage = [this] {
        if (!m_sheet || m_sheet->GetActivePage() == m_pageInSheet)
            return 0;
        m_sheet->SetActivePage(m_pageInSheet);
        return 1;
    };
    m_model.onDataExchange = [this](bool save, int) { return exchangeHostPart(save); };
    // Answers 1 for a checked button, 0 for an unchecked one and -1 where the plug-in page has
    // none; exchangeHostPart skips the name check for 0 alone.
    m_model.ownPcChoice = [this] {
        auto* own = pluginButton(IdOwnPc);
        return own ? int(own->isChecked()) : -1;
    };
    m_model.nameComboEvent = [this](PcPageModel::NameComboEvent event, int key) {
        switch (event) {
        case PcPageModel::NameComboEvent::DoubleClick: return int(m_name->OnLButtonDblClk());
        case PcPageModel::NameComboEvent::RightPress: return int(m_name->OnRButtonDown());
        case PcPageModel::NameComboEvent::KeyDown: return int(m_name->OnKeyDown(key));
        }
        return 0;
    };
    m_model.chooseArrayBit = [this] {
        if (auto* arrayBit = pluginButton(IdArrayBit))
            arrayBit->click();
    };
    // A page loaded before its window existed gets its plug-in page now, with this host.
    if (m_model.state() >= PcPageModel::Loaded && m_model.pageProtocol() != 0)
        m_model.ReloadPluginPage();
    // Qt emits activated and textEdited for user actions and not for setCurrentIndex or setText,
    // so filling the page does not come back as a change.
    connect(m_driver, &QComboBox::activated, this, [this](int index) { onDriverChosen(index); });
    connect(m_comment, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling)
            m_model.OnCommentChanged(text);
    });
    ShowPc();
}

// The model is only referenced and may live on, so each hook that captures this page is cleared
// first. Lent controls are then fetched back, and a frame still in the sheet is taken out before
// it is deleted, so the sheet keeps no pointer to it.
CPagePc::~CPagePc()
{
    m_model.swapPage = nullptr;
    m_model.onRefresh = nullptr;
    m_model.isActivePage = nullptr;
    m_model.selectedDriver = nullptr;
    m_model.onApply = nullptr;
    m_model.activatePage = nullptr;
    m_model.onDataExchange = nullptr;
    m_model.ownPcChoice = nullptr;
    m_model.chooseArrayBit = nullptr;
    m_model.nameComboEvent = nullptr;
    m_model.onInitDialog = nullptr;
    takeBackControls();
    if (m_pageInSheet && m_pageInSheet != this) {
        if (m_sheet && m_sheet->HasPage(m_pageInSheet))
            m_sheet->RemovePage(m_pageInSheet);
        delete m_pageInSheet;
    }
    m_model.SetHostPage(nullptr);
}

void CPagePc::takeBackControls()
{
    // Back into this page's grid before the plug-in page that holds them goes.
    for (QWidget* control : m_lent) {
        // The rows must match the constructor's layout: name 0, driver 1, comment 2, each in
        // column 1.
        const int row = control == m_name ? 0 : control == m_driver ? 1 : 2;
        m_grid->addWidget(control, row, 1);
    }
    m_lent.clear();
}

// Null when no plug-in page is shown, when the model's page is this one, or when the control is
// absent or not a button; callers rely on that to detect a missing choice.
QAbstractButton* CPagePc::pluginButton(int id) const
{
    QWidget* page = m_model.pluginPage();
    return page && page != this ? qobject_cast<QAbstractButton*>(GetDlgItem(page, id)) : nullptr;
}

// Loading sets just the comment, as ShowPc fills name and driver. Saving answers 0 to refuse, with
// the focus on the failing control where there is one to find.
int CPagePc::exchangeHostPart(bool save)
{
    if (!save) {
        m_comment->setText(m_model.record.Comment);
        return 1;
    }
    // While the plug-in page chooses a bit of the station's array the PC keeps the array's name.
    if (m_model.ownPcChoice() != 0) {
        CDataExchange dx(m_pageInSheet, true);
        if (!m_name->Validate(m_model.editedId(), &dx)) {
            // A refused name gives way to the model's. The selection is cleared first so that the
            // text does not stand for a list item, and a new object is announced to the combo
            // again.
            m_name->setCurrentIndex(-1);
            m_name->setEditText(m_model.nameText());
            if (m_model.editedId() == 0)
                m_name->NewName(m_model.nameText(), 0);
            m_name->setFocus();
            return 0;
        }
    }
    m_model.record.Comment = m_comment->text();
    // The model answers the id of the control that failed, or 0 when all is well; the id is looked
    // up in the plug-in page.
    if (const int control = m_model.CheckHostExchange()) {
        if (QWidget* failing = m_model.pluginPage() ? GetDlgItem(m_model.pluginPage(), control) : nullptr)
            failing->setFocus();
        return 0;
    }
    return 1;
}

void CPagePc::fillDrivers()
{
    m_driver->clear();
    // The driver's id travels as item data, so a choice is read by id and not by its place in the
    // list.
    for (const PcPageModel::DriverEntry& entry : m_model.drivers())
        m_driver->addItem(entry.name, entry.id);
}

void CPagePc::ShowPc()
{
    // Setting the combo's text can raise its edit message; the flag keeps OnObjEditChange from
    // taking that for typing and marking the page modified.
    m_filling = true;
    fillDrivers();
    m_driver->setCurrentIndex(m_model.driverIndex());
    m_comment->setText(m_model.record.Comment);
    CNameList* list = m_model.pcNames();
    // The combo gets its list once, while it is still unfilled; later calls, and those without a
    // list, just switch the name and id shown.
    if (m_name->fillState() == 0 && list)
        m_name->Init(list, m_model.nameText(), IdName, m_model.editedId() == 0 ? NameOptionsNew : NameOptions);
    else
        m_name->ReInit(m_model.nameText(), m_model.editedId());
    m_hintNoPc->setVisible(m_model.hint() == IdHintNoPc);
    m_hintNoDriver->setVisible(m_model.hint() == IdHintNoDriver);
    m_filling = false;
}

void CPagePc::onDriverChosen(int index)
{
    if (m_filling || index < 0)
        return;
    m_model.OnSelchangeDriver(qint32(m_driver->itemData(index).toInt()));
    SetModified(true);
}

void CPagePc::swapPage(QWidget* oldPage, QWidget* newPage)
{
    PropertyPage* outgoing = m_pageInSheet;
    // Getting this page back as the new one means returning to the plain host page; any other
    // widget is a plug-in page and needs a frame.
    PropertyPage* incoming = newPage == this ? static_cast<PropertyPage*>(this) : new PcPluginFrame(this, newPage);
    m_pageInSheet = incoming;
    if (outgoing != this)
        takeBackControls();
    if (m_sheet && outgoing && m_sheet->HasPage(outgoing))
        m_sheet->ReplacePage(outgoing, incoming, incoming == this ? windowTitle() : newPage->windowTitle());
    // Deletion waits for the event loop, because the swap can be started by an event that the
    // outgoing page is still handling.
    if (outgoing && outgoing != this)
        outgoing->deleteLater();
    Q_UNUSED(oldPage);
    // The plug-in page registers its controls with the host now that it stands in the sheet.
    if (incoming != this)
        CPlcDriverDll::SendPageMessage(newPage, PLC_PAGE_INITDIALOG, 0, 0);
}

bool CPagePc::OnSetActive()
{
    m_model.OnSetActive();
    ShowPc();
    return true;
}

// Leaving the page saves the comment but checks nothing, so the user can change pages with an
// unfinished name; the check belongs to exchangeHostPart.
bool CPagePc::OnKillActive()
{
    m_model.record.Comment = m_comment->text();
    return true;
}

bool CPagePc::OnApply()
{
    // With nothing pending, or when the model does not apply the sheet, Apply counts as done.
    // Otherwise the sheet decides, and its answer 0 is passed on as a failure.
    if (!m_model.applyPending() || !m_model.appliesSheet())
        return true;
    SheetInterface* sheet = m_model.sheet();
    return !sheet || sheet->OnSheetApply(0) != 0;
}

void CPagePc::OnObjSelEndOk(long id, int)
{
    m_model.OnSelendok(qint32(id), m_name->currentText());
    SetModified(true);
}

bool CPagePc::OnObjCheckChange(long, int)
{
    m_model.OnSetModified(1);
    return false;
}

void CPagePc::OnObjEditChange(long, int)
{
    if (m_filling)
        return;
    m_model.OnEditChange(m_name->currentText());
    SetModified(true);
}

void CPagePc::OnObjNameFocus(long, int)
{
    m_model.OnNameFocus();
    // Only the hints are refreshed here; a full ShowPc would replace the text in the combo just as
    // the user enters it.
    m_hintNoPc->setVisible(m_model.hint() == IdHintNoPc);
    m_hintNoDriver->setVisible(m_model.hint() == IdHintNoDriver);
}

void CPagePc::OnObjNewObj(long, int)
{
    if (m_model.OnNewObj())
        ShowPc();
}

void CPagePc::OnObjCopyAsObj(long, int)
{
    m_model.OnCopyAsObj(m_name->currentText());
    ShowPc();
}

void CPagePc::OnObjRenameObj(long, int)
{
    // A refused rename puts the model's name back, so the combo does not go on showing a name the
    // object does not have.
    if (!m_model.OnRenameObj(m_name->currentText()))
        m_name->setEditText(m_model.nameText());
}

void installPlcConnectionPage()
{
    sheetPageFactories().makePlcConnectionPage = [] { return std::make_unique<PcPageModel>(); };
    sheetPageFactories().makePlcConnectionPageView =
        [](PlcConnectionPage& page, PropertySheet* sheet, QWidget* parent) -> SheetPageFactories::PlcPageView {
        auto* model = dynamic_cast<PcPageModel*>(&page);
        // A connection page of another type has no view here, and the caller gets an empty result.
        if (!model)
            return {};
        auto* view = new CPagePc(*model, parent);
        view->SetSheet(sheet);
        // The constructor may already have swapped in a plug-in page, so the page for the sheet is
        // asked for separately from the view.
        return {view, view->pageInSheet()};
    };
    registerPcPageCallbacks();
    propertyEntries().OnPropertyPC = [](CVisuDoc* doc, int caption, int interactive) {
        return int(OnPropertyPC(doc, caption, interactive));
    };
    registerHostFunction("OnPropertyPC", reinterpret_cast<void*>(&OnPropertyPC));
    transferServices().MakePcTextBuilder = [](CVisuDoc* doc) {
        // The returned builder shares ownership of this model, which therefore lives as long as
        // any copy of the builder and is reused for each PC.
        auto page = std::make_shared<PcPageModel>();
        page->Setup(doc, nullptr, 0);
        return [page](const svPC& pc) {
            if (page->LoadPc(pc.CommonID) != 0)
                return pc.PcInfo;
            // LoadPc brings in the stored state; the caller's record then replaces it, so the text
            // reflects the values passed in even if they differ from the stored ones. When loading
            // or building fails, the record's own PcInfo is used.
            page->record = pc;
            QString text;
            return page->GetPcText(&text, true) == 0 ? text : pc.PcInfo;
        };
    };
}
