/*
 * Runs the dialog that chooses a project's target device, as a wizard for a new project, as a
 * choice of target on opening, or as the target's properties. Pages copy their controls into
 * models owned by the sheet when they are left, and the sheet reacts to two of those exits:
 * leaving the target page fixes the chosen model and, in the wizard, swaps the address and
 * language pages; leaving the driver page prepares the station. In the wizard, ApplyToDocument
 * stores the models in dependency order after the dialog has ended. The properties and open modes
 * store through the pages' own apply instead, and the open mode runs ApplyToDocument as well. The
 * models are members of the sheet, so its destructor removes the pages before they go.
 */
#include "CSheetTargetSystem.h"

#include "CCBObjektNameEdit.h"
#include "CCBObjektNameText.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CPageStationBase.h"
#include "CPageTargetPc.h"
#include "CSheetLnguDef.h"
#include "CPageProjektSummary.h"
#include "CSheetWindow.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "ModalDialogs.h"
#include "PanelFrontPicture.h"
#include "SheetPages.h"
#include "TargetSystemChoice.h"
#include "TransferServices.h"
#include "UserMessages.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int PictureWidth = 80, PictureHeight = 48;
const QColor MaskColour(240, 240, 240);
constexpr unsigned short GroupOptions = CCBObjektNameText::GroupFlags;
constexpr int TextPanel = 1, GraphicPanel = 2;
constexpr unsigned TextListEntries = 82912;
constexpr unsigned TextOption = 82913;
constexpr unsigned TextMachine = 82914;
constexpr unsigned TextGroup = 82915;
// Indexed by TargetConfigModel::Combo, like ComboIds, ButtonIds and Letters; a new combo needs its
// entry at the same place in each of them.
constexpr unsigned ComboTexts[TargetConfigModel::ComboCount] = {82916, 82917, 82918, 82919};

// The model's picture in an 80 x 48 cell, the mask colour transparent; the front drawn from
// the model's description when the library gives no picture.
QIcon entryPicture(const sTargetEntry& entry)
{
    QPixmap picture(PictureWidth, PictureHeight);
    // The cell starts in the mask colour, so whatever the picture does not cover turns transparent
    // below. A 160 x 48 file scales to 80 x 24, and the lower 24 rows vanish. Pixels of exactly
    // this grey inside the picture vanish too.
    picture.fill(MaskColour);
    QPixmap file;
    // A path that is set but cannot be loaded takes the drawn front as well, so an entry gets an
    // icon either way.
    if (!entry.picture.isEmpty() && file.load(entry.picture)) {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, file.scaled(PictureWidth, PictureHeight, Qt::KeepAspectRatio));
    } else {
        picture = QPixmap::fromImage(DrawPanelFront(entry, picture.size(), MaskColour));
    }
    picture.setMask(picture.createMaskFromColor(MaskColour));
    return QIcon(picture);
}

}  // namespace

// ---- target system page -------------------------------------------------------------

CPageTargetSystem::CPageTargetSystem(TargetSystemModel& model, CSheetTargetSystem* sheet)
    : ObjectPage(TemplateId, sheet), m_model(model), m_owner(sheet)
{
    setWindowTitle(loadText(targetsys::TextPageTarget));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    SetDlgCtrlID(m_list, IdList);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(PictureWidth, PictureHeight));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setWordWrap(true);
    m_hint = new QLabel(this);
    SetDlgCtrlID(m_hint, IdHint);
    m_hint->setWordWrap(true);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_hint);
    // List rows and m_model.entries share one index: the row number is passed to Select and stored
    // in m_model.selected, so the list must not be sorted or filtered on its own.
    for (const sTargetEntry& entry : m_model.entries) {
        auto* item = new QListWidgetItem(entryPicture(entry), entry.modelName, m_list);
        item->setToolTip(entry.description);
    }
    m_hint->setText(m_model.hint);
    if (m_list->count() > 0) {
        m_list->setCurrentRow(m_model.selected);
        m_list->scrollToItem(m_list->currentItem());
    }
    // Connected only after the list is filled and its row set; otherwise the preselection would
    // run onSelection and mark the page as changed.
    connect(m_list, &QListWidget::currentRowChanged, this, &CPageTargetSystem::onSelection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CPageTargetSystem::onDoubleClick);
    // The preselected item counts as chosen: in the wizard it becomes the device at once.
    if (m_list->count() > 0 && m_model.wizard()) {
        m_model.Select(m_model.selected);
        m_hint->setText(m_model.hint);
    }
    // The old pane text has to be read before the next statement overwrites it, because the
    // destructor puts it back after a cancelled wizard.
    m_paneBefore = MainPaneText(StatusPane);
    if (const sTargetEntry* entry = m_model.selectedEntry())
        SetMainPaneText(StatusPane, entry->modelName);
    SetModified(false);
}

// Runs from the sheet's destructor body, while m_owner and the model still exist. A finished
// wizard matches neither branch, so the pane keeps the name of the model just chosen.
CPageTargetSystem::~CPageTargetSystem()
{
    // A model only looked at leaves the pane to the model the project really has.
    const bool finished = m_owner && m_owner->result() == PropertySheet::WizardFinishResult;
    if (!m_model.wizard()) {
        CVisuDoc* doc = m_model.document();
        CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
        SetMainPaneText(StatusPane, device ? device->GetModelName() : m_paneBefore);
    } else if (!finished) {
        SetMainPaneText(StatusPane, m_paneBefore);
    }
}

void CPageTargetSystem::onSelection(int row)
{
    // The list reports -1 when it has no current item; the model keeps its last selection then.
    if (row < 0)
        return;
    m_model.Select(row);
    SetModified(true);
    m_hint->setText(m_model.hint);
    if (const sTargetEntry* entry = m_model.selectedEntry())
        SetMainPaneText(StatusPane, entry->modelName);
}

void CPageTargetSystem::onDoubleClick()
{
    if (m_list->currentRow() < 0 || !sheet())
        return;
    // The wizard moves on to the next page, which leaves this one through OnKillActive and its
    // validation; the other modes take the double click as OK.
    if (m_model.wizard())
        sheet()->WizardGoNext();
    else
        sheet()->accept();
}

bool CPageTargetSystem::OnSetActive()
{
    CVisuDoc* doc = m_model.document();
    if (doc && doc->projectInfo().IsFirstTime && sheet())
        sheet()->SetWizardButtons(PropertySheet::WizardBack | PropertySheet::WizardNext);
    return true;
}

bool CPageTargetSystem::OnKillActive()
{
    // Validate works on the selection in the model, so the row is copied first; an empty list
    // gives -1. Returning false keeps the user on this page.
    m_model.selected = m_list->currentRow();
    if (!m_model.Validate())
        return false;
    // Only after validation, since the sheet takes the chosen model name from selectedEntry.
    m_owner->OnDeviceChosen();
    return true;
}

bool CPageTargetSystem::OnApply()
{
    if (!m_model.selectedEntry())
        return false;
    // In the properties an untouched page must not apply the device again. In the other modes the
    // preselected model is itself a choice, so it is applied even if nobody clicked.
    if (IsModified() || m_model.mode != TargetSheetMode::Properties)
        m_model.ApplyDevice();
    SetModified(false);
    return true;
}

// ---- configuration page -------------------------------------------------------------

CPageTargetConfiguration::CPageTargetConfiguration(TargetConfigModel& model, CSheetTargetSystem* sheet)
    : ObjectPage(TemplateId, sheet), m_model(model), m_owner(sheet)
{
    setWindowTitle(loadText(targetsys::TextPageConfiguration));
    auto* grid = new QGridLayout(this);
    m_text = new QLineEdit(this);
    SetDlgCtrlID(m_text, IdMachineText);
    m_text->setMaxLength(TargetConfigModel::MachineTextLength);
    grid->addWidget(new QLabel(loadText(TextMachine), this), 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    CVisuDoc* doc = sheet->document();
    // The object letter of each combo, in Combo order: it selects what the combo lists and which
    // kind of object its "..." button opens.
    static constexpr char Letters[TargetConfigModel::ComboCount] = {'A', 'D', 'D', 'A'};
    for (int c = 0; c < TargetConfigModel::ComboCount; ++c) {
        m_combos[c] = new CCBObjektNameEdit(this);
        m_combos[c]->Init(doc, Letters[c], m_model.ids[c], TargetConfigModel::ComboIds[c], 0);
        m_buttons[c] = new QPushButton(QStringLiteral("..."), this);
        SetDlgCtrlID(m_buttons[c], TargetConfigModel::ButtonIds[c]);
        grid->addWidget(new QLabel(loadText(ComboTexts[c]), this), c + 1, 0);
        grid->addWidget(m_combos[c], c + 1, 1);
        grid->addWidget(m_buttons[c], c + 1, 2);
        connect(m_buttons[c], &QPushButton::clicked, this, [this, c, doc] {
            // The id is looked up from the text at the moment of the click, because the text may
            // have been retyped since ids was filled. A name without an id opens nothing.
            const qint32 id = m_model.IdOfName(TargetConfigModel::Combo(c), m_combos[c]->currentText());
            if (id > 0 && doc)
                doc->EditObject(int(Letters[c]), id, nullptr, 0, 20);
        });
        connect(m_combos[c], &QComboBox::editTextChanged, this, [this, c](const QString& text) {
            if (m_filling)
                return;
            SetModified(true);
            m_buttons[c]->setEnabled(m_combos[c]->isEnabled() && !text.trimmed().isEmpty());
        });
    }
    m_list = new QComboBox(this);
    SetDlgCtrlID(m_list, IdList);
    // One language text holds all entries separated by commas; empty parts are dropped, so "a,,b"
    // gives two entries and b has index 1.
    m_list->addItems(loadText(TextListEntries).split(u',', Qt::SkipEmptyParts));
    grid->addWidget(m_list, TargetConfigModel::ComboCount + 1, 1);
    m_option = new QCheckBox(loadText(TextOption), this);
    SetDlgCtrlID(m_option, IdOption);
    grid->addWidget(m_option, TargetConfigModel::ComboCount + 2, 1);
    grid->setRowStretch(TargetConfigModel::ComboCount + 3, 1);
    // textEdited fires for typing only, not for the setText in showModel, so machineTextEdited
    // really means that the user changed the text.
    connect(m_text, &QLineEdit::textEdited, this, [this] {
        m_model.machineTextEdited = true;
        SetModified(true);
    });
    // Unlike textEdited, toggled also fires when showModel calls setChecked, hence the m_filling
    // test.
    connect(m_option, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            SetModified(true);
    });
    connect(m_list, &QComboBox::activated, this, [this] { SetModified(true); });
    showModel();
}

void CPageTargetConfiguration::Lock()
{
    // Takes effect through showModel, which then holds the list at its first entry and disables
    // it. Needs the controls, so it can only follow the constructor.
    m_model.locked = true;
    showModel();
}

void CPageTargetConfiguration::showModel()
{
    // While this is set, the change handlers ignore signals caused by filling the controls, so
    // showing the model does not mark the page as modified.
    m_filling = true;
    m_text->setText(m_model.machineText);
    m_option->setChecked(m_model.option);
    m_option->setEnabled(m_model.optionEnabled);
    const bool fixed = m_model.firstTime() || m_model.locked;
    // Limits a stored index to the entries present: with three entries 5 becomes 2 and -1 becomes
    // 0. The inner qMax keeps the upper bound from falling below 0 when the list is empty.
    m_list->setCurrentIndex(fixed ? 0 : qBound(0, m_model.listIndex, qMax(0, m_list->count() - 1)));
    m_list->setEnabled(!fixed && m_model.ComboEnabled(TargetConfigModel::Extra));
    for (int c = 0; c < TargetConfigModel::ComboCount; ++c) {
        const bool on = m_model.ComboEnabled(TargetConfigModel::Combo(c));
        m_combos[c]->setEnabled(on);
        // Judged by the stored id here; while the user types, the editTextChanged handler judges
        // by whether the text is blank.
        m_buttons[c]->setEnabled(on && m_model.ids[c] != 0);
    }
    m_filling = false;
}

bool CPageTargetConfiguration::OnSetActive()
{
    // The model must learn the chosen device before showModel, which asks it what is enabled. The
    // name was set when the target page was left and is empty if that has not happened yet.
    m_model.OnActive(m_owner->chosenModel());
    if (m_model.firstTime() && sheet())
        sheet()->SetWizardButtons(PropertySheet::WizardBack | PropertySheet::WizardNext);
    showModel();
    return true;
}

bool CPageTargetConfiguration::OnKillActive()
{
    m_model.machineText = m_text->text().left(TargetConfigModel::MachineTextLength);
    m_model.option = m_option->isChecked();
    QString names[TargetConfigModel::ComboCount];
    for (int c = 0; c < TargetConfigModel::ComboCount; ++c)
        names[c] = m_combos[c]->currentText();
    // Exchange returns 0 when the input is accepted, else the id of the control to correct; that
    // control gets the focus and the page stays.
    const int focus = m_model.Exchange(names, m_list->currentIndex());
    if (focus == 0)
        return true;
    if (QWidget* control = GetDlgItem(this, focus))
        control->setFocus();
    return false;
}

bool CPageTargetConfiguration::OnApply()
{
    // In the wizard the sheet's apply stores the page.
    if (m_owner->wizard())
        return true;
    m_model.StoreTarget();
    SetModified(false);
    return true;
}

// ---- driver page --------------------------------------------------------------------

CPageTargetDriver::CPageTargetDriver(TargetDriverModel& model, CSheetTargetSystem* sheet)
    : ObjectPage(TemplateId, sheet), m_model(model), m_owner(sheet)
{
    setWindowTitle(loadText(targetsys::TextPageDriver));
    auto* grid = new QGridLayout(this);
    m_ports = new QListWidget(this);
    SetDlgCtrlID(m_ports, IdPorts);
    m_protocols = new QListWidget(this);
    SetDlgCtrlID(m_protocols, IdProtocols);
    m_name = new QLineEdit(this);
    SetDlgCtrlID(m_name, IdName);
    m_name->setMaxLength(31);
    m_group = new CCBObjektNameText(this);
    CVisuDoc* doc = sheet->document();
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m_model.group, IdGroup, GroupOptions);
    grid->addWidget(m_ports, 0, 0);
    grid->addWidget(m_protocols, 0, 1);
    auto* form = new QFormLayout;
    form->addRow(loadText(targetsys::TextPageDriver), m_name);
    form->addRow(loadText(TextGroup), m_group);
    grid->addLayout(form, 1, 0, 1, 2);
    // Choosing a port or protocol goes to the model first, then showName displays whatever driver
    // name the model holds afterwards. Row -1 comes from clearing the list and is ignored.
    connect(m_ports, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0)
            return;
        m_model.SelectPort(row);
        showName();
    });
    connect(m_protocols, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0)
            return;
        m_model.SelectProtocol(row);
        showName();
    });
    // Only typing reaches this handler, so a name set through showName does not count as edited by
    // the user.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.nameEdited = true;
        m_model.driverName = text;
    });
}

void CPageTargetDriver::showName()
{
    m_filling = true;
    m_name->setText(m_model.driverName);
    // Clears the flag rather than restoring it, so a caller that still needs the guard must not
    // call this in the middle of filling.
    m_filling = false;
}

bool CPageTargetDriver::OnSetActive()
{
    // The lists are rebuilt on every activation, since the user may have gone back and chosen
    // another device. Without the guard, setCurrentRow would call SelectPort and SelectProtocol
    // and could change the selection still being shown.
    m_filling = true;
    const bool offered = m_model.FillLists();
    m_ports->clear();
    for (const auto& item : m_model.ports)
        m_ports->addItem(item.text);
    m_ports->setCurrentRow(m_model.portSelected);
    m_protocols->clear();
    for (const auto& item : m_model.protocols)
        m_protocols->addItem(item.text);
    m_protocols->setCurrentRow(m_model.protocolSelected);
    m_filling = false;
    showName();
    // Without a protocol to offer the wizard cannot go on: after the message the whole sheet is
    // cancelled, not just this page.
    if (!offered) {
        DisplayUserMessage(targetsys::TextNoProtocol, CaptionError);
        if (sheet())
            sheet()->reject();
    }
    return true;
}

bool CPageTargetDriver::OnKillActive()
{
    m_model.portSelected = m_ports->currentRow();
    m_model.protocolSelected = m_protocols->currentRow();
    m_model.driverName = m_name->text();
    m_model.group = m_group->currentText().trimmed();
    // Works on the four values copied above and returns 0 or the id of the control to correct.
    const int focus = m_model.Exchange();
    if (focus != 0) {
        if (QWidget* control = GetDlgItem(this, focus))
            control->setFocus();
        return false;
    }
    // The station depends on the accepted protocol, so the sheet is told only after Exchange
    // succeeded.
    m_owner->OnProtocolChosen();
    return true;
}

// ---- the sheet ----------------------------------------------------------------------

CSheetTargetSystem::CSheetTargetSystem(const QString& caption, CVisuDoc* doc, TargetSheetMode mode, QWidget* parent)
    : ObjectSheet(caption, doc, parent), m_mode(mode)
{
    {
        // The inner block ends the wait cursor as soon as the models are read, before the pages
        // are built.
        WaitCursor wait;
        m_target.Init(doc, mode);
    }
    if (wizard()) {
        SetWizardMode();
        m_summary = new CPageProjektSummary(this);
        m_summary->Init(doc, 1);
        connect(m_summary, &CPageProjektSummary::wizardButtons, this, &PropertySheet::SetWizardButtons);
        AddPage(m_summary, loadText(targetsys::TextPageSummary));
    }
    m_targetPage = new CPageTargetSystem(m_target, this);
    AddPage(m_targetPage, m_targetPage->windowTitle());
    // m_chosenModel is still empty here; the page passes the real name to the model each time it
    // becomes active.
    m_config.Init(doc, m_chosenModel);
    m_configPage = new CPageTargetConfiguration(m_config, this);
    AddPage(m_configPage, m_configPage->windowTitle());
    if (mode == TargetSheetMode::Open)
        m_configPage->Lock();

    if (wizard()) {
        // Only the wizard has driver and station pages, and it returns below before the function
        // and window pages are made. The address and language pages join later, in OnDeviceChosen.
        m_driver.Setup(doc);
        m_driverPage = new CPageTargetDriver(m_driver, this);
        AddPage(m_driverPage, m_driverPage->windowTitle());
        m_station.Setup(doc, QString(), false);
        m_station.LoadStation(0);
        // Owned by a unique_ptr, unlike the other pages, because ApplyToDocument already destroys
        // it.
        m_stationPage = std::make_unique<CPageStationBase>(m_station, [] { return QString(); });
        AddPage(m_stationPage.get(), loadText(targetsys::TextStationCaption).trimmed());
        return;
    }
    SetApplyVisible(mode == TargetSheetMode::Properties);
    CDeviceDll* device = doc->currentDevice();
    // The open command leaves the functions out.
    if (mode == TargetSheetMode::Properties) {
        m_functions = makeFunctionPage();
        m_functions->SetDocument(doc);
        // The target's own events (initialisation) added to what the page holds; the
        // page cuts both words to the device's events when its window is made.
        m_functions->SetEventMask(m_functions->EventMaskLow() | targetsys::InitEvents, 0);
        m_functions->LoadObject(doc->projectInfo().Anker03ID);
        m_functionView = AddFunctionPage(*m_functions, device && device->HasFeature(targetsys::TargetObjectType));
    }
    // The window page exists only if both Init and Read succeed. m_windowPage stays null
    // otherwise, and ApplyToDocument then skips the window.
    if (m_window.Init(doc) == 0) {
        m_window.nameFlags = 9472;
        if (m_window.Read(4) == 0) {
            m_windowPage = new CPageWindow(m_window, this);
            // The page is window 4 of the target, stored whenever the sheet applies it.
            m_windowPage->applyThroughSheet = [this] {
                m_window.modified = true;
                // Store reports success as 0 while the page's callback reports it as 1, so the
                // result is turned round.
                return m_window.Store(4) == 0 ? 1 : 0;
            };
            AddPage(m_windowPage, loadText(targetsys::TextPageWindow));
        }
    }
}

CSheetTargetSystem::~CSheetTargetSystem()
{
    // Every page goes before the models it shows; the function page's window first.
    QList<PropertyPage*> pages = {m_functionView, m_windowPage, m_addressPage, m_summary, m_driverPage,
                                  m_configPage, m_targetPage};
    for (CPageLnguDef* page : m_languagePages)
        pages.append(page);
    // Pointers of pages that this mode never made are null. A language or address page may exist
    // without being in the sheet, so HasPage is asked before it is removed; it is deleted either
    // way.
    for (PropertyPage* page : pages) {
        if (!page)
            continue;
        if (HasPage(page))
            RemovePage(page);
        delete page;
    }
    if (m_stationPage && HasPage(m_stationPage.get()))
        RemovePage(m_stationPage.get());
    m_stationPage.reset();
    if (CVisuDoc* doc = document())
        doc->deviceList().ReleaseUnused();
}

int CSheetTargetSystem::OnDeviceChosen()
{
    // Set before the wizard test, because the configuration page asks for the name in the other
    // modes too.
    m_chosenModel = m_target.selectedEntry() ? m_target.selectedEntry()->modelName : QString();
    if (!wizard())
        return 1;
    // The target page can be left several times. The family's pages are taken out and added again,
    // so the sheet does not hold them twice or keep those of a family chosen earlier.
    if (m_languagePage && HasPage(m_languagePage))
        RemovePage(m_languagePage);
    if (m_addressPage && HasPage(m_addressPage))
        RemovePage(m_addressPage);
    // Only the pointers to the current language page and model are cleared; the objects stay in
    // m_languages and m_languagePages, so returning to a family finds its earlier input.
    // m_addressPage keeps its pointer for reuse, so HasPage, not the pointer, tells whether it
    // belongs to the chosen family.
    m_languagePage = nullptr;
    m_languageModel = nullptr;
    CDeviceDll* device = document()->currentDevice();
    const int family = device ? device->GetDeviceType() : 0;
    if (family == TextPanel || family == GraphicPanel) {
        m_addresses.Setup(document());
        if (!m_addressPage) {
            m_addressPage = new CPageTargetPc(m_addresses);
            // Evaluated when the address page asks, so it sees the driver and device chosen by
            // then.
            m_addressPage->sheetChoice = [this](int* protocol, int* kind, bool* ack) {
                *protocol = m_driver.protocolType();
                *kind = document()->currentObjectType();
                // Zeroed first, so ack is false when there is no current device.
                int32_t switches[19] = {};
                if (CDeviceDll* d = document()->currentDevice())
                    d->GetStationPcPages(switches);
                *ack = switches[1] != 0;
            };
        }
        AddPage(m_addressPage, loadText(targetsys::TextPageAddresses));
    }
    addLanguagePage(family == TextPanel      ? LanguageDefModel::Kind::TextPanel
                    : family == GraphicPanel ? LanguageDefModel::Kind::Graphic
                                             : LanguageDefModel::Kind::Generic);
    return 1;
}

void CSheetTargetSystem::addLanguagePage(LanguageDefModel::Kind kind)
{
    const int k = int(kind);
    // Model and page are made once per kind. If the table is full, the early return leaves the
    // model in place but m_languageLoaded false, so later calls stop at the test further down.
    if (!m_languages[k]) {
        m_languages[k] = std::make_unique<LanguageDefModel>(document(), kind, 1);
        LanguageDefModel& model = *m_languages[k];
        // A table of 32 languages takes no new one: the page stays out (not loaded).
        if (kind != LanguageDefModel::Kind::TextPanel && model.RowCount() - 1 >= langdef::MaxLanguages)
            return;
        if (kind == LanguageDefModel::Kind::TextPanel) {
            // The text panel's page edits the language set of language 1.
            model.ReadTextPanel();
        } else {
            qint32 first = 0;
            if (CDaoUserRecordset* set = document()->recordset(TabLnguDef)) {
                svLNGUDEFTAB row;
                set->Requery();
                // Read(-2) starts and Read(-3) goes on until a read fails or a row with a positive
                // CommonID turns up. With no such row, or no recordset, first stays 0.
                for (int rc = set->Read(-2, &row); rc == 0 && first == 0; rc = set->Read(-3, &row))
                    if (row.CommonID > 0)
                        first = row.CommonID;
            }
            model.Read(first);
        }
        m_languageLoaded[k] = true;
        m_languagePages[k] = new CPageLnguDef(model);
        m_languagePages[k]->ToControls();
        m_languagePages[k]->SetModified(model.modified);
    }
    if (!m_languageLoaded[k])
        return;
    m_languageModel = m_languages[k].get();
    m_languagePage = m_languagePages[k];
    AddPage(m_languagePage, loadText(targetsys::TextPageLanguage));
}

void CSheetTargetSystem::OnProtocolChosen()
{
    const int protocol = m_driver.protocolType();
    const bool ethernet = IsEthernetStationKind(document()->currentObjectType());
    // With protocol and connection kind unchanged, what the user entered for the station is kept.
    // m_stationProtocol starts at -1, so the first real protocol does load the station.
    if (protocol == m_stationProtocol && ethernet == m_station.ethernet)
        return;
    m_stationProtocol = protocol;
    // The driver has no id before it is stored, so 0 stands in; ApplyToDocument passes the real
    // one. Protocol and ethernet are set before the station is loaded and its number proposed.
    m_station.SetDriver(0, protocol);
    m_station.ethernet = ethernet;
    m_station.LoadStation(0);
    m_station.ProposeNumber();
}

int CSheetTargetSystem::ApplyToDocument()
{
    if (m_applied)
        return 0;
    // Set before the work, not after it: a second call returns 0 and stores nothing, even if the
    // first one failed.
    m_applied = true;
    CVisuDoc* doc = document();
    int result = m_target.ApplyDevice();
    if (wizard()) {
        // Null when the language page stayed out, so only the model of the family chosen last is
        // stored.
        if (m_languageModel) {
            if (m_languageModel->kind() == LanguageDefModel::Kind::TextPanel)
                m_languageModel->StoreTextPanel();
            else
                m_languageModel->Store();
        }
        m_config.StoreTarget();
        if (m_summary)
            m_summary->Store();
        // The callback lets the driver page's combo store the group name as part of storing the
        // driver.
        if (m_driver.StoreDriver(true, [this, doc] { return m_driverPage ? m_driverPage->groupCombo()->StoreName(doc) : 0; }) != 0)
            result = -1;
        // Read only after StoreDriver, since the station record needs the stored driver as its
        // parent.
        const qint32 driverId = m_driver.driver.CommonID;
        m_station.record.ParentID = driverId;
        m_station.SetDriver(driverId, m_driver.protocolType());
        // result also carries a failure of ApplyDevice or of the driver, so the station is stored
        // only if both went through.
        if (result == 0 && m_station.StoreStation(-1) == 0) {
            // The driver is stored a second time because its station count can be entered only
            // once the station exists.
            m_driver.driver.StationCount = 1;
            m_driver.driver.StationID = driverId;
            if (m_driver.StoreDriver(false) != 0)
                result = -1;
            // Exactly for text and graphic panels, whether their language page stayed or not.
            if (m_addressPage && HasPage(m_addressPage))
                // A protocol without address proposals stores no system arrays.
                if (m_addresses.supported
                    && m_addresses.StoreAddress(m_station.record, m_driver.driver.Name, driverId) != 0)
                    result = -1;
        } else {
            result = -1;
        }
        if (m_stationPage && HasPage(m_stationPage.get()))
            RemovePage(m_stationPage.get());
        m_stationPage.reset();
        doc->ReloadNameLists();
    } else if (m_windowPage) {
        m_window.modified = true;
        m_window.Store(4);
    }
    return result;
}

void CSheetTargetSystem::accept()
{
    // If applying fails, the sheet stays open and the functions are not stored.
    if (!ApplyNow())
        return;
    // The function page's apply (message 1029): the functions of the target object.
    if (m_functions && m_functions->IsModified()) {
        svCommon& info = document()->projectInfo();
        // Functions exist only in the properties mode. A failure here also keeps the sheet open,
        // though the pages have already been applied.
        if (m_functions->StoreFunctions(info.Anker03ID) != 0)
            return;
        // Storing can change which function comes first, so its id goes back into the project
        // info, in memory and, if the recordset is initialised, into its row.
        info.Anker03ID = m_functions->GetFirstFunctionId();
        if (CDaoUserRecordset* set = document()->GetProjectInfoSet(); set && set->IsInit())
            set->Write(-2, &info);
    }
    QDialog::accept();
}

int RunTargetSystemSheet(CVisuDoc* doc, TargetSheetMode mode)
{
    if (!doc)
        return 0;
    const unsigned caption = mode == TargetSheetMode::NewProject ? targetsys::TextNewProject : targetsys::TextCaption;
    CSheetTargetSystem sheet(loadText(caption), doc, mode);
    // Leaves before the dialog is shown when there is no model to choose; the caller gets the same
    // 0 as for a cancel.
    if (!sheet.HasEntries())
        return 0;
    const int answer = RunModal(sheet);
    if (mode == TargetSheetMode::NewProject) {
        if (answer != PropertySheet::WizardFinishResult)
            return 0;
        // Stores while the sheet and its models still exist, though the dialog has closed. Finish
        // counts as success only if everything ApplyToDocument checks was stored; otherwise the
        // answer is 0.
        return sheet.ApplyToDocument() == 0 ? WizardFinish : 0;
    }
    if (answer != QDialog::Accepted)
        return 0;
    if (mode == TargetSheetMode::Open)
        sheet.ApplyToDocument();
    return 1;
}

void installTargetSystemSheet()
{
    // The hook carries the mode as a plain int, so callers must pass a value of TargetSheetMode;
    // the cast does not check it.
    transferServices().RunTargetSystemSheet = [](CVisuDoc* doc, int mode) {
        return RunTargetSystemSheet(doc, TargetSheetMode(mode));
    };
}
