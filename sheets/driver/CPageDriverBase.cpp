/*
 * Edits a driver on a sheet page whose shared controls can move onto a page created by the
 * protocol's plug-in. LoadDriver reads a record into the model, SwapDriverPage exchanges the page
 * in the sheet when the protocol calls for it, and DriverOnInitDialog puts the shared controls in
 * place of the plug-in page's placeholders. The plug-in frame forwards sheet messages and falls
 * back on the host where the answer is 0. Counters set on a protocol change steer the focus
 * handlers afterwards. The controls must be reclaimed before a plug-in page is destroyed.
 */
#include "CPageDriverBase.h"

#include "AppContext.h"
#include "CCBObjektDriverName.h"
#include "CCBObjektNameText.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "DriverPageCallbacks.h"
#include "ExchangeServices.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "NameFieldScope.h"
#include "PropertySheet.h"
#include "SheetProtocol.h"
#include "SheetTexts.h"
#include "UserMessages.h"
#include "ValueChecks.h"
#include "plc_api.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int CommandNew = 32898;
constexpr unsigned TextNoProtocol = 52;
constexpr unsigned TextProtocolUnavailable = 53;
constexpr unsigned TextProtocolLabel = 54460, TextCycleLabel = 54461, TextDriverName = 54463;
constexpr int CycleMin = 2, CycleMax = 20;
// Upper limit for the counters that DriverOnSelchangeProtocolType derives from the number of pages
// in the sheet.
constexpr int MaxPagesCounted = 2;
constexpr unsigned short NameOptionsShow = 1536;
constexpr unsigned short NameOptionsNew = 532, NameOptionsExisting = 512;
constexpr unsigned short GroupOptions = 533;

// The protocol list is filled again whenever it drops down.
class ProtocolCombo final : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropdown;
    void showPopup() override
    {
        // Runs before the base class opens the popup, so the popup already shows the refilled
        // entries.
        if (onDropdown)
            onDropdown();
        QComboBox::showPopup();
    }
};

}  // namespace

// ---- the plug-in page in the sheet

PluginPageFrame::PluginPageFrame(CPageDriverBase* host, QWidget* pluginPage)
    : ObjectPage(CPageDriverBase::TemplateId), m_host(host), m_plugin(pluginPage)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (pluginPage)
        layout->addWidget(pluginPage);
}

PluginPageFrame::~PluginPageFrame() = default;

// Without a plug-in page the answer is 0, which the callers below read as "not handled", so the
// host's own handling runs. sendEvent returns only after delivery, so the result can be read from
// the local event.
int PluginPageFrame::Send(int message)
{
    if (!m_plugin)
        return 0;
    PlcPageMessage event(message, 0, 0);
    QCoreApplication::sendEvent(m_plugin, &event);
    return int(event.result);
}

bool PluginPageFrame::OnSetActive()
{
    RememberPage();
    const int answer = Send(PLC_PAGE_SETACTIVE);
    if (answer == 0)
        m_host->DriverOnSetActive();
    // A negative answer refuses the activation; 0 and positive answers accept it.
    return answer >= 0;
}

bool PluginPageFrame::OnKillActive()
{
    // A positive answer lets the page go and a negative one keeps it. On 0 the host checks and
    // takes the fields itself, and its result decides.
    const int answer = Send(PLC_PAGE_KILLACTIVE);
    if (answer == 0)
        return m_host->DriverDoDataExchange(true, CPageDriverBase::IdName) != 0;
    return answer > 0;
}

bool PluginPageFrame::OnApply()
{
    const int answer = Send(PLC_PAGE_APPLY);
    if (answer == 0)
        return m_host->OnUserApply() != 0;
    return answer > 0;
}

// ---- the host page

CPageDriverBase::CPageDriverBase(DriverRecordModel& model, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model)
{
    // Both pointers on the host mean that no plug-in page is in use; the rest of the class tests
    // for this state by comparing with this.
    m_pageInSheet = m_pageForProtocol = this;
    m_model.pageInSheet = this;
    buildControls();
}

CPageDriverBase::~CPageDriverBase()
{
    // A widget deletes its children, so controls adopted by the plug-in page must return to the
    // host before that page is deleted. The page also leaves the sheet first, so the sheet keeps
    // no pointer to it.
    reclaimControls();
    if (m_pageForProtocol && m_pageForProtocol != this) {
        if (m_sheet && m_sheet->HasPage(m_pageForProtocol))
            m_sheet->RemovePage(m_pageForProtocol);
        delete m_pageForProtocol;
    }
    if (g_GetNameFieldScope() == this)
        g_SetNameFieldScope(nullptr);
}

void CPageDriverBase::buildControls()
{
    m_grid = new QGridLayout(this);
    m_name = new CCBObjektDriverName(this);
    m_group = static_cast<CCBObjektNameText*>(g_CreateCCBObjektGruppe());
    m_group->setParent(this);
    auto* protocol = new ProtocolCombo(this);
    protocol->onDropdown = [this] { DriverOnDropdownProtocolType(); };
    m_protocol = protocol;
    m_cycle = new QLineEdit(this);
    m_comment = new QLineEdit(this);
    m_name->SetOwner(this);
    m_group->SetOwner(this);
    SetDlgCtrlID(m_name, IdName);
    SetDlgCtrlID(m_group, IdGroup);
    SetDlgCtrlID(m_protocol, IdProtocol);
    SetDlgCtrlID(m_cycle, IdCycleTime);
    SetDlgCtrlID(m_comment, IdComment);
    // The order of these rows fixes the grid row of each control; reclaimControls repeats the same
    // numbers and has to change together with this table.
    const std::pair<unsigned, QWidget*> rows[] = {{TextDriverName, m_name},
                                                  {SheetText::Group, m_group},
                                                  {TextProtocolLabel, m_protocol},
                                                  {TextCycleLabel, m_cycle},
                                                  {SheetText::Comment, m_comment}};
    int row = 0;
    for (const auto& [text, control] : rows) {
        m_grid->addWidget(new QLabel(loadText(text), this), row, 0);
        m_grid->addWidget(control, row, 1);
        ++row;
    }
    m_grid->setRowStretch(row, 1);
    // textEdited and activated fire for user input only, not for setText or setCurrentIndex, so
    // filling the controls from the model does not mark the page through these connections.
    connect(m_comment, &QLineEdit::textEdited, this, [this] { DriverOnSetModified(1); });
    connect(m_cycle, &QLineEdit::textEdited, this, [this] { DriverOnSetModified(1); });
    connect(m_protocol, &QComboBox::activated, this, [this] { DriverOnSelchangeProtocolType(); });
    m_protocol->installEventFilter(this);
}

void CPageDriverBase::Setup(CVisuDoc* doc, const QString& defaultName, PropertySheet* sheet,
                            SheetInterface* sheetInterface)
{
    m_doc = doc;
    m_sheet = sheet;
    m_sheetInterface = sheetInterface;
    m_model.Setup(doc, defaultName);
    if (doc && doc->currentDevice() && doc->currentDevice()->GetDescInt816() == 0) {
        m_cycle->setEnabled(false);
    }
}

QWidget* CPageDriverBase::pluginPage() const
{
    auto* frame = qobject_cast<PluginPageFrame*>(m_pageInSheet);
    return frame ? frame->pluginPage() : nullptr;
}

int CPageDriverBase::LoadDriver(qint32 id)
{
    if (m_model.LoadRecord(id) != 0)
        return -1;
    // Swaps when the protocol differs from the one shown, and also when it is the same but the
    // host page still stands in for it. With protocol 5 loaded and 5 in the sheet, the swap still
    // runs while m_pageForProtocol is the host; with 0 and 0 it does not.
    if (m_model.protocolLoaded != m_model.protocolInSheet || (m_model.protocolLoaded != 0 && m_pageForProtocol == this))
        SwapDriverPage(m_model.protocolLoaded);
    m_model.protocolInSheet = m_model.protocolLoaded;
    ShowProtocol();
    if (m_model.protocolLoaded > 0) {
        if (CPlcDriverDll* binding = m_model.binding()) {
            sPlcDriverInit init;
            init.document = m_doc;
            init.rows = reinterpret_cast<int*>(m_model.fieldAttributes + 4);
            binding->LoadDriver(pluginPage(), &m_model.record, &init, m_model.editedId);
        }
    } else if (m_model.untouched && m_model.defaultName.isEmpty()) {
        // A new driver shows "<none>" until the user touches it.
        m_model.record.Name = g_strNoneElement;
    }
    ShowDriver(1);
    return 0;
}

void CPageDriverBase::ShowProtocol()
{
    if (!m_protocolFilled && m_model.protocolInSheet != 0)
        InitDriverProtocolType();
    // Protocol 0 selects nothing. Other types are looked up by the entry's data; if that fails,
    // the name is tried, which also finds an entry whose data is not its type, such as the -1 that
    // DriverDoDataExchange refuses.
    const int index = m_model.protocolInSheet == 0 ? -1 : m_protocol->findData(m_model.protocolInSheet);
    if (index < 0 && m_model.protocolInSheet != 0) {
        const QString name = DriverRecordModel::ProtocolName(m_model.protocolInSheet);
        m_protocol->setCurrentIndex(m_protocol->findText(name, Qt::MatchExactly));
        return;
    }
    m_protocol->setCurrentIndex(index);
}

void CPageDriverBase::showFields()
{
    // DriverOnSetModified returns at once while this flag is set, so a change reported during
    // filling neither touches the model nor marks the page.
    m_filling = true;
    m_group->setEditText(m_model.groupText);
    m_comment->setText(m_model.comment);
    m_cycle->setText(QString::number(m_model.cycleTime));
    m_filling = false;
}

// Mode 1 copies the record to the fields, mode 2 also sets up the name and group lists, and mode 3
// only refreshes the group and protocol. While m_nameRefreshCounter is above 0 mode 1 leaves the
// name control alone, so a name typed before a protocol change is not overwritten. Every mode
// clears the change bits.
void CPageDriverBase::ShowDriver(int mode)
{
    if (mode == 1) {
        m_model.ShowRecord(m_nameRefreshCounter <= 0);
        showFields();
        if (m_nameRefreshCounter <= 0)
            m_name->setEditText(m_model.nameBuffer);
    }
    if (mode == 2) {
        m_name->Init(m_doc, m_doc ? m_doc->nameList(TabDriver) : nullptr, m_model.nameBuffer, IdName,
                     NameOptionsShow);
        m_group->Init(m_doc ? m_doc->nameList(TabGroup) : nullptr, m_model.groupText, IdGroup, GroupOptions);
    }
    if (mode == 2 || mode == 3) {
        m_group->ReInit(m_model.groupText, 0);
        ShowProtocol();
    }
    m_model.changeBits = 0;
}

void CPageDriverBase::takeFields()
{
    // The cycle time is not taken here; DriverDoDataExchange passes it to the model only after its
    // range check.
    m_model.comment = m_comment->text();
    m_model.groupText = m_group->currentText();
}

int CPageDriverBase::StoreDriver(qint32 id)
{
    takeFields();
    // The model calls back to store the group, which returns the result of StoreName. After a
    // result of 0 the name control is set again from the record, which then carries the stored
    // name and id.
    const int result = m_model.StoreDriver(id, [this] {
        m_group->ReInit(m_model.groupText, 0);
        return m_group->StoreName(m_doc);
    });
    if (result == 0 && !m_model.untouched)
        m_name->ReInit(m_model.record.Name, m_model.record.CommonID);
    return result;
}

int CPageDriverBase::ValidateDriver()
{
    takeFields();
    m_model.ValidateChanges(m_name->currentText());
    return m_model.ValidateDriver();
}

QString CPageDriverBase::tabTitle(PropertyPage* page) const
{
    if (auto* frame = qobject_cast<PluginPageFrame*>(page); frame && frame->pluginPage()
                                                            && !frame->pluginPage()->windowTitle().isEmpty())
        return frame->pluginPage()->windowTitle();
    return loadText(51585);
}

void CPageDriverBase::adopt(QWidget* placeholder, QWidget* control)
{
    if (!placeholder || !control || placeholder == control)
        return;
    QWidget* parent = placeholder->parentWidget();
    // replaceWidget returns the placeholder's layout item, which the caller then owns and must
    // delete. It returns null when the placeholder is in no layout; the control then takes over
    // the parent and geometry directly.
    QLayoutItem* item = parent && parent->layout() ? parent->layout()->replaceWidget(placeholder, control) : nullptr;
    if (item) {
        delete item;
    } else {
        control->setParent(parent);
        control->setGeometry(placeholder->geometry());
    }
    // Changing the parent hides a widget, so it has to be shown again. The placeholder stays alive
    // but hidden, and gives up its control id so that the id belongs to the adopted control alone.
    control->show();
    placeholder->hide();
    SetDlgCtrlID(placeholder, 0);
}

void CPageDriverBase::reclaimControls()
{
    if (!m_grid)
        return;
    const std::pair<QWidget*, int> rows[] = {{m_name, 0}, {m_group, 1}, {m_protocol, 2}, {m_cycle, 3}, {m_comment, 4}};
    for (const auto& [control, row] : rows) {
        // Controls that are already at home are skipped, so calling this repeatedly changes
        // nothing.
        if (control && control->parentWidget() != this) {
            control->setParent(this);
            m_grid->addWidget(control, row, 1);
            control->show();
        }
    }
}

void CPageDriverBase::SwapDriverPage(int protocolType)
{
    m_protocolFilled = false;
    // The host stays the page if the protocol is 0, no driver is found for it, or the plug-in
    // creates no page.
    PropertyPage* newPage = this;
    if (protocolType != 0) {
        m_model.protocolInSheet = protocolType;
        CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(protocolType);
        QWidget* page = binding ? binding->CreateDriverPage(this, binding->GetPageIndex(protocolType)) : nullptr;
        if (page)
            newPage = new PluginPageFrame(this, page);
    } else {
        m_model.protocolInSheet = 0;
    }
    PropertyPage* outgoing = m_pageInSheet;
    // Has to be set before PLC_PAGE_INITDIALOG goes out, because DriverOnInitDialog adopts the
    // controls only when this pointer is not the host.
    m_pageForProtocol = newPage;
    if (newPage == outgoing)
        return;
    // The shared controls come home before the plug-in page that holds them goes.
    reclaimControls();
    if (m_sheet && m_sheet->HasPage(outgoing)) {
        m_pageInSheet = newPage;
        // pluginPage() reads m_pageInSheet, so that pointer must already name the new page.
        m_model.pageInSheet = newPage == this ? static_cast<QWidget*>(this) : pluginPage();
        // The plug-in page is initialised before ReplacePage, so tabTitle reads its window title
        // afterwards.
        if (auto* frame = qobject_cast<PluginPageFrame*>(newPage))
            frame->Send(PLC_PAGE_INITDIALOG);
        m_sheet->ReplacePage(outgoing, newPage, tabTitle(newPage));
    } else {
        m_pageInSheet = newPage;
        m_model.pageInSheet = newPage == this ? static_cast<QWidget*>(this) : pluginPage();
        if (auto* frame = qobject_cast<PluginPageFrame*>(newPage))
            frame->Send(PLC_PAGE_INITDIALOG);
    }
    // A swap can start from a signal of the protocol list while that list sits on the outgoing
    // page. deleteLater keeps the page alive until control is back in the event loop. The host
    // itself is never deleted here.
    if (outgoing != this)
        outgoing->deleteLater();
}

int CPageDriverBase::OnReload(qint32 id)
{
    if (LoadDriver(id) != 0)
        return -1;
    if (m_model.command == CommandNew)
        DriverOnSetModified(1);
    ShowDriver(2);
    // Written last so that the model's texts stand, whatever setting up the two lists put into the
    // edit fields.
    m_name->setEditText(m_model.nameBuffer);
    m_group->setEditText(m_model.groupText);
    return 0;
}

bool CPageDriverBase::OnSetActive()
{
    RememberPage();
    DriverOnSetActive();
    return true;
}

bool CPageDriverBase::OnKillActive()
{
    return DriverDoDataExchange(true, IdName) != 0;
}

bool CPageDriverBase::OnApply()
{
    return OnUserApply() != 0;
}

int CPageDriverBase::OnUserApply()
{
    // A nested call returns 0 while an apply is running, and OnCancel is ignored for the same
    // time. Without a sheet interface the apply counts as successful.
    if (m_applying)
        return 0;
    m_applying = true;
    const int result = m_sheetInterface ? m_sheetInterface->OnSheetApply(1) : 1;
    if (result)
        SetModified(false);
    m_applying = false;
    return result;
}

void CPageDriverBase::OnCancel()
{
    if (m_applying || m_cancelled)
        return;
    // Makes sure that repeated cancels give back the protocol use only once.
    m_cancelled = true;
    m_model.GiveBackProtocolUse();
}

bool CPageDriverBase::eventFilter(QObject* watched, QEvent* event)
{
    // Only observes the focus change; the event still goes on to the combo box through the base
    // class.
    if (watched == m_protocol && event->type() == QEvent::FocusIn)
        DriverOnSetfocusProtocolType();
    return ObjectPage::eventFilter(watched, event);
}

bool CPageDriverBase::OnObjCheckChange(long, int)
{
    return m_pageInSheet && m_pageInSheet->IsModified();
}

// ---- the callbacks' handlers

int CPageDriverBase::DriverOnInitDialog(QWidget* name, QWidget* group, QWidget* protocol, QWidget* comment,
                                        QWidget* cycle)
{
    // With a plug-in page the arguments are its placeholders, which the shared controls replace.
    // From here on m_pageInSheet equals m_pageForProtocol, the condition the activation and focus
    // handlers test.
    if (m_pageForProtocol != this) {
        adopt(name, m_name);
        adopt(group, m_group);
        adopt(protocol, m_protocol);
        adopt(comment, m_comment);
        adopt(cycle, m_cycle);
        m_pageInSheet = m_pageForProtocol;
        m_model.pageInSheet = pluginPage();
    }
    if (m_name->fillState() == -2) {
        m_name->Init(m_doc, m_doc ? m_doc->nameList(TabDriver) : nullptr, m_model.nameBuffer, IdName,
                     m_model.IsNew() ? NameOptionsNew : NameOptionsExisting);
        // No id after Init means the buffer names no listed driver, so its text is entered as a
        // new name.
        if (m_name->GetID() == 0)
            m_name->NewName(m_model.nameBuffer, DriverRecordModel::NewDriverId);
    }
    m_protocolFilled = false;
    if (m_doc && m_doc->currentDevice() && m_doc->currentDevice()->GetDescInt816() == 0)
        m_cycle->setEnabled(false);
    return 1;
}

int CPageDriverBase::DriverDoDataExchange(bool save, int nameControlId)
{
    if (!save) {
        showFields();
        return 1;
    }
    CDataExchange dx(this, true);
    Q_UNUSED(nameControlId);
    takeFields();
    if (m_name->Validate(m_model.editedId, &dx) == 0) {
        m_name->setFocus();
        return 0;
    }
    m_model.nameBuffer = m_name->currentText();
    if (m_group->Validate(m_model.editedId, &dx) == 0) {
        m_group->setFocus();
        return 0;
    }
    m_model.groupText = m_group->currentText();
    // An untouched driver passes once its name and group are valid; protocol and cycle time are
    // not asked for.
    if (m_model.untouched)
        return 1;
    if (!m_protocolFilled)
        InitDriverProtocolType();
    // The refill restores the selection by text, so it can end up empty. ShowProtocol then tries
    // the model's protocol before the user is told that none is chosen.
    if (m_protocol->currentIndex() < 0) {
        ShowProtocol();
    }
    if (m_protocol->currentIndex() < 0) {
        DisplayUserMessage(TextNoProtocol, CaptionError);
        m_protocol->setFocus();
        return 0;
    }
    const int data = m_protocol->currentData().toInt();
    if (data == -1) {
        DisplayUserMessage(TextProtocolUnavailable, CaptionError);
        m_protocol->setFocus();
        return 0;
    }
    m_model.protocolInSheet = data;
    bool ok = false;
    const long cycle = m_cycle->text().trimmed().toLong(&ok);
    dx.PrepareEditCtrl(m_cycle);
    // Text that is not a number counts as 0, which lies below CycleMin, so "abc" and an empty
    // field fail the same check as "1", while "7" passes. The model keeps its old cycle time on
    // failure.
    g_DDV_MinMaxInt(&dx, ok ? cycle : 0, CycleMin, CycleMax);
    if (dx.failed())
        return 0;
    m_model.cycleTime = int(cycle);
    return 1;
}

int CPageDriverBase::DriverOnSetActive()
{
    ShowProtocol();
    // Only arms the refresh; DriverOnSetfocusName carries it out when the name field next gets the
    // focus.
    if (m_pageInSheet == m_pageForProtocol)
        m_firstActivation = true;
    if (m_model.command == CommandNew)
        DriverOnSetModified(1);
    return 1;
}

int CPageDriverBase::DriverPreTranslateMessage(QEvent* event, QWidget* target)
{
    if (!event || !target)
        return 0;
    const bool press = event->type() == QEvent::MouseButtonDblClick
                       || (event->type() == QEvent::MouseButtonPress
                           && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
    // The target may be the line edit inside the combo box, hence the ancestor test. Returning 1
    // reports the event as handled, so a right press or double click only moves the focus.
    if (press && (target == m_name || m_name->isAncestorOf(target))) {
        m_name->setFocus();
        return 1;
    }
    return 0;
}

int CPageDriverBase::DriverOnSetModified(int modified)
{
    if (m_filling)
        return 1;
    if (m_model.untouched) {
        m_model.Touch();
        if (m_name->currentText() == g_strNoneElement && !m_name->hasFocus()) {
            m_name->setCurrentIndex(-1);
            m_name->setEditText(QString());
        }
    }
    if (m_pageInSheet)
        m_pageInSheet->SetModified(modified != 0);
    return 1;
}

int CPageDriverBase::DriverOnSelendok(long id, int controlId)
{
    if (controlId == IdName) {
        // The entry for a new driver is reloaded as id 0. m_focusBackToName later makes
        // DriverOnSetfocusProtocolType return the focus to the name once.
        OnReload(id == DriverRecordModel::NewDriverId ? 0 : qint32(id));
        m_protocol->setFocus();
        m_focusBackToName = true;
    } else if (controlId == IdGroup) {
        DriverOnSetModified(1);
    }
    return 0;
}

int CPageDriverBase::DriverOnUserEditChange(int controlId)
{
    if (controlId == IdName) {
        const QString typed = m_name->currentText();
        m_model.nameBuffer = typed;
        // Names are matched exactly; the driver named is not loaded until picked.
        const bool blocked = m_name->blockSignals(true);
        const int found = m_name->findText(typed, Qt::MatchExactly);
        m_name->setCurrentIndex(found);
        // setCurrentIndex replaces the edit text, and -1 empties it, so the typed text is put
        // back. Typing "Pum" when only "Pump" is listed selects nothing and keeps "Pum". Signals
        // are blocked meanwhile so that these steps do not count as user input.
        m_name->setEditText(typed);
        m_name->blockSignals(blocked);
        m_name->NewName(typed, -1);
        m_name->setEditText(typed);
    }
    DriverOnSetModified(1);
    return 0;
}

int CPageDriverBase::DriverOnUserNewObj(int controlId)
{
    if (controlId != IdName)
        return 1;
    m_model.defaultName.clear();
    OnReload(0);
    if (m_name->count() > 0)
        m_name->setCurrentIndex(0);
    return 1;
}

int CPageDriverBase::DriverOnUserRenameObj()
{
    takeFields();
    if (m_model.ValidateChanges(m_name->currentText()) != 0)
        DriverOnSetModified(1);
    return 1;
}

int CPageDriverBase::DriverOnSetfocusName(int controlId)
{
    if (controlId != IdName)
        return 1;
    // Runs once per activation. Each run uses up one count of m_nameRefreshCounter: after a
    // protocol change with a count of 2, the next two runs keep the typed name and the third shows
    // the record's name again.
    if (m_firstActivation) {
        m_firstActivation = false;
        ShowDriver(1);
        ShowDriver(2);
        if (m_nameRefreshCounter > 0) {
            --m_nameRefreshCounter;
            if (m_model.nameBuffer == g_strNoneElement)
                m_name->setEditText(QString());
        } else {
            m_name->setEditText(m_model.nameBuffer);
        }
        if (m_model.IsNew() && m_name->lineEdit())
            m_name->lineEdit()->selectAll();
    }
    if (m_pageInSheet != m_pageForProtocol)
        return 1;
    // While a protocol change is pending the focus goes to the protocol list, whose focus handler
    // lowers this counter. Only at 0 does the name field scope move to the page in the sheet.
    if (m_protocolChangeCounter > 0) {
        if (!m_protocolFilled)
            InitDriverProtocolType();
        m_protocol->setFocus();
    } else {
        g_SetNameFieldScope(m_pageInSheet);
    }
    return 1;
}

void CPageDriverBase::DriverOnSetfocusProtocolType()
{
    if (m_focusBackToName) {
        // Cleared before the focus moves, so the redirect happens once and cannot send the focus
        // back and forth.
        m_focusBackToName = false;
        m_name->setFocus();
        return;
    }
    if (m_protocolChangeCounter > 0) {
        --m_protocolChangeCounter;
        // Opens the list again only if it was open when the protocol was chosen.
        if (m_dropDownCounter > 0) {
            --m_dropDownCounter;
            m_protocol->showPopup();
        }
    }
}

int CPageDriverBase::DriverOnDropdownProtocolType()
{
    return InitDriverProtocolType();
}

int CPageDriverBase::InitDriverProtocolType()
{
    // Clearing the list loses the selection, so it is found again by its text; if that text is no
    // longer listed, nothing is selected. Blocked signals keep the refill from looking like a new
    // choice.
    const QString remembered = m_protocol->currentText();
    const bool blocked = m_protocol->blockSignals(true);
    m_protocol->clear();
    int enabled = 0;
    for (const DriverRecordModel::ProtocolChoice& choice : m_model.ListProtocols(&enabled))
        m_protocol->addItem(choice.name, choice.type);
    m_protocol->setCurrentIndex(m_protocol->findText(remembered, Qt::MatchExactly));
    m_protocol->blockSignals(blocked);
    m_protocolFilled = true;
    return enabled;
}

int CPageDriverBase::DriverOnSelchangeProtocolType()
{
    const int index = m_protocol->currentIndex();
    const int newType = index >= 0 ? m_protocol->itemData(index).toInt() : m_model.protocolInSheet;
    if (newType == m_model.protocolInSheet)
        return 1;
    // Override cursors form a stack, so any return added below must restore the cursor first.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Comment and group go into the model before the swap, because later refreshes fill the
    // controls from the model.
    takeFields();
    m_model.SelectProtocol(newType);
    // A sheet with five pages gives 2, one with a single page gives 1, and no sheet also gives 1.
    int counter = m_sheet ? qMin(m_sheet->GetPageCount(), MaxPagesCounted) : 1;
    m_protocolChangeCounter = counter;
    if (m_protocol->view() && m_protocol->view()->isVisible())
        m_dropDownCounter = counter;
    SwapDriverPage(newType);
    if (newType != 0) {
        if (CPlcDriverDll* binding = m_model.binding()) {
            // The new protocol's defaults are put into the record before LoadDriver hands that
            // record to the plug-in page.
            binding->GetDriverDefaultAdjustment(&m_model.record, binding->GetPageIndex(newType), 0);
            sPlcDriverInit init;
            init.document = m_doc;
            init.rows = reinterpret_cast<int*>(m_model.fieldAttributes + 4);
            binding->LoadDriver(pluginPage(), &m_model.record, &init, m_model.editedId);
        }
        m_nameRefreshCounter = counter;
    }
    ShowProtocol();
    DriverOnSetModified(1);
    QGuiApplication::restoreOverrideCursor();
    return 1;
}

void CPageDriverBase::DriverOnSymbolUpdate()
{
    if (!m_doc)
        return;
    // Uses the id of the record in the model, not the typed name, since typing a name does not
    // load its driver.
    callService(exchangeServices().ImportDriverSymbols, "CSymbolImport", m_doc, int(m_model.record.CommonID));
}
