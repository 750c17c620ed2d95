/*
 * Lets the user edit a project's languages, clipboard habits and message settings in one sheet.
 * Each page holds a model: Show or ShowModel carries it into the controls, TakeControls carries
 * the controls back. The clipboard page reads its model in its constructor, while the other pages
 * wait for the sheet's Init, which therefore has to succeed before the sheet runs. An apply on the
 * language or clipboard page goes to the sheet's Store, which stores all pages in a fixed order
 * and stops at the first failure.
 */
#include "CSheetOptionen.h"

#include "CDeviceDll.h"
#include "CPageOptionMeld.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SettingsServices.h"
#include "SheetViewHelpers.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextLanguageTab = 82130, TextClipboardTab = 82131, TextErrorTab = 51641, TextStatusTab = 51642;
constexpr unsigned TextCurrent = 82132, TextReference = 82133, TextSlot = 82134;
constexpr unsigned TextAffix = 82135, TextPreview = 82136, TextNaming = 82137;
constexpr unsigned TextN[3] = {82138, 82139, 82140};
constexpr unsigned TextPasteGroup = 82141, TextO[2] = {82142, 82143};
constexpr unsigned TextPageGroup = 82144, TextL[3] = {82145, 82146, 82147}, TextContents = 82148;

// FillLanguageCombo's target over a combo box.
class ComboTarget final : public ComboBoxTarget {
public:
    explicit ComboTarget(QComboBox* box) : m_box(box) {}
    void ResetContent() override { m_box->clear(); }
    // The value travels as item data, which is what the language page reads back through
    // currentData; the answer is the index of the item just appended.
    int AddString(const QString& text, qint32 data) override
    {
        m_box->addItem(text, data);
        return m_box->count() - 1;
    }
    void SetCurSel(int index) override { m_box->setCurrentIndex(index); }

private:
    QComboBox* m_box;
};

// 0 stands for no document or no device, and MenuItemEnabled refuses no known command for that
// type.
int deviceType(CVisuDoc* doc) { return doc && doc->currentDevice() ? doc->currentDevice()->GetDeviceType() : 0; }

// The static_cast is valid only for a widget that is a PropertyPage, so callers pass a page. Null
// when the page sits in another kind of sheet.
CSheetOptionen* sheetOf(QWidget* page) { return qobject_cast<CSheetOptionen*>(static_cast<PropertyPage*>(page)->sheet()); }

}  // namespace

// ---- Language page

CPageLanguOption::CPageLanguOption(CVisuDoc* doc, QWidget* parent) : ObjectPage(TemplateId, parent), m_doc(doc)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(sheetLabel(this, TextCurrent), 0, 0);
    grid->addWidget(withId(new QComboBox(this), IdCurrent), 0, 1);
    grid->addWidget(sheetLabel(this, TextReference), 1, 0);
    grid->addWidget(withId(new QComboBox(this), IdReference), 1, 1);
    for (int s = 0; s < 4; ++s) {
        auto* label = new QLabel(loadText(TextSlot).arg(s + 1), this);
        // The fourth slot's label has id 0 in the table, meaning that it gets none.
        if (IdSlotLabels[s])
            withId(label, IdSlotLabels[s]);
        grid->addWidget(label, 2 + s, 0);
        auto* box = withId(new QComboBox(this), IdSlots[s]);
        box->installEventFilter(this);
        grid->addWidget(box, 2 + s, 1);
    }
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    for (int id : {IdCurrent, IdReference, IdSlots[0], IdSlots[1], IdSlots[2], IdSlots[3]}) {
        // activated comes only from a choice by the user, so filling the combos does not mark the
        // page. State is raised only from 0; another value stays as it is.
        connect(combo(id), &QComboBox::activated, this, [this] {
            if (m_showing)
                return;
            if (m_model.state == 0)
                m_model.state = 1;
            SetModified(true);
        });
    }
    m_model.Init(doc);
}

QComboBox* CPageLanguOption::combo(int id) const
{
    return qobject_cast<QComboBox*>(GetDlgItem(const_cast<CPageLanguOption*>(this), id));
}

// Does nothing without a document. The three ex values are languages to leave out of the list;
// callers pass 0 where there is none to exclude.
void CPageLanguOption::fill(int id, qint16 value, bool none, qint32 ex1, qint32 ex2, qint32 ex3)
{
    if (!m_doc)
        return;
    ComboTarget target(combo(id));
    m_doc->FillLanguageCombo(target, value, none ? 1 : 0, ex1, ex2, ex3);
}

void CPageLanguOption::Show()
{
    m_showing = true;
    const auto& s = m_model.slotLanguages;
    fill(IdCurrent, m_model.current, false, 0, 0, 0);
    fill(IdReference, m_model.reference, true, 0, 0, 0);
    // Each slot is filled with its own value selected and the other three excluded. With slots 5,
    // 7, 0, 0 the first combo gets value 5 and excludes 7, the second gets 7 and excludes 5.
    fill(IdSlots[0], s[0], true, s[1], s[2], s[3]);
    fill(IdSlots[1], s[1], true, s[0], s[2], s[3]);
    fill(IdSlots[2], s[2], true, s[0], s[1], s[3]);
    fill(IdSlots[3], s[3], true, s[0], s[1], s[2]);
    // Without a device the count is 0; the model's helper turns the count into the ids of the
    // controls to disable.
    const int count = m_doc && m_doc->currentDevice() ? m_doc->currentDevice()->GetDescInt724() : 0;
    for (int id : DisabledSlotControls(count)) {
        if (QWidget* w = GetDlgItem(this, id))
            w->setEnabled(false);
    }
    m_showing = false;
}

void CPageLanguOption::RefillSlots()
{
    // All four values have to be in the model before the first fill, because each fill replaces a
    // combo's items and needs the other slots' current choices.
    for (int s = 0; s < 4; ++s)
        m_model.slotLanguages[std::size_t(s)] = qint16(combo(IdSlots[s])->currentData().toInt());
    m_showing = true;
    const auto& s = m_model.slotLanguages;
    fill(IdSlots[0], s[0], true, s[1], s[2], s[3]);
    fill(IdSlots[1], s[1], true, s[0], s[2], s[3]);
    fill(IdSlots[2], s[2], true, s[0], s[1], s[3]);
    fill(IdSlots[3], s[3], true, s[0], s[1], s[2]);
    m_showing = false;
}

bool CPageLanguOption::eventFilter(QObject* watched, QEvent* event)
{
    // Only the slot combos have this filter installed. Refilling waits until one loses the focus,
    // so the lists do not change while the user is still choosing; the event itself goes on to the
    // base class.
    if (event->type() == QEvent::FocusOut) {
        for (int id : IdSlots) {
            if (watched == combo(id))
                RefillSlots();
        }
    }
    return ObjectPage::eventFilter(watched, event);
}

void CPageLanguOption::TakeControls()
{
    m_model.current = qint16(combo(IdCurrent)->currentData().toInt());
    m_model.reference = qint16(combo(IdReference)->currentData().toInt());
    for (int s = 0; s < 4; ++s)
        m_model.slotLanguages[std::size_t(s)] = qint16(combo(IdSlots[s])->currentData().toInt());
}

// Takes the choices into the model when the page is left, but writes nothing to the document; that
// waits for the sheet's Store.
bool CPageLanguOption::OnKillActive()
{
    TakeControls();
    return true;
}

bool CPageLanguOption::OnSetActive()
{
    RememberPage();
    return true;
}

bool CPageLanguOption::OnApply()
{
    CSheetOptionen* sheet = sheetOf(this);
    return !sheet || sheet->Store();
}

// ---- Clipboard page

CPageClipboardOptions::CPageClipboardOptions(CVisuDoc* doc, QWidget* parent) : ObjectPage(TemplateId, parent), m_doc(doc)
{
    auto* layout = new QVBoxLayout(this);
    // The N, O and L buttons each get a group box of their own, since radio buttons with the same
    // parent exclude one another.
    auto* naming = new QGroupBox(loadText(TextNaming), this);
    auto* namingGrid = new QGridLayout(naming);
    namingGrid->addWidget(sheetLabel(naming, TextAffix), 0, 0);
    auto* affix = withId(new QLineEdit(naming), IdAffix);
    affix->setMaxLength(50);
    namingGrid->addWidget(affix, 0, 1);
    for (int k = 0; k < 3; ++k)
        namingGrid->addWidget(withId(new QRadioButton(loadText(TextN[k]), naming), IdN[k]), 1 + k, 0, 1, 2);
    namingGrid->addWidget(sheetLabel(naming, TextPreview), 4, 0);
    auto* preview = withId(new QLineEdit(naming), IdPreview);
    preview->setReadOnly(true);
    namingGrid->addWidget(preview, 4, 1);
    layout->addWidget(naming);

    auto* paste = new QGroupBox(loadText(TextPasteGroup), this);
    auto* pasteLayout = new QVBoxLayout(paste);
    for (int k = 0; k < 2; ++k)
        pasteLayout->addWidget(withId(new QRadioButton(loadText(TextO[k]), paste), IdO[k]));
    layout->addWidget(paste);

    auto* page = new QGroupBox(loadText(TextPageGroup), this);
    auto* pageGrid = new QGridLayout(page);
    for (int k = 0; k < 3; ++k)
        pageGrid->addWidget(withId(new QRadioButton(loadText(TextL[k]), page), IdL[k]), k, 0);
    pageGrid->addWidget(withId(new QPushButton(loadText(TextContents), page), IdMenu), 2, 1);
    layout->addWidget(page);
    layout->addStretch(1);

    for (int k = 0; k < 3; ++k) {
        // The check may ask the user and rewrite the affix, so the controls are taken before it
        // and shown again after it. Its result is not needed here: a refusal leaves the affix
        // unchanged, and CheckAndStore asks again.
        connect(button(IdN[k]), &QAbstractButton::clicked, this, [this] {
            TakeControls();
            QString affixText = m_model.affix;
            CheckClipboardName(chosenN(), affixText, userPrompts());
            m_model.affix = affixText;
            ShowModel();
            setChanged();
        });
        // The contents menu belongs to the third L choice only; ShowModel applies the same rule.
        connect(button(IdL[k]), &QAbstractButton::clicked, this, [this, k] {
            button(IdMenu)->setEnabled(k == 2);
            setChanged();
        });
    }
    for (int id : IdO)
        connect(button(id), &QAbstractButton::clicked, this, [this] { setChanged(); });
    connect(affix, &QLineEdit::textEdited, this, [this] { setChanged(); });
    connect(button(IdMenu), &QAbstractButton::clicked, this, [this] { OnMenuButton(); });
    m_model.Read();
    ShowModel();
}

QAbstractButton* CPageClipboardOptions::button(int id) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(const_cast<CPageClipboardOptions*>(this), id));
}

QLineEdit* CPageClipboardOptions::edit(int id) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(const_cast<CPageClipboardOptions*>(this), id));
}

void CPageClipboardOptions::setChanged()
{
    if (m_showing)
        return;
    m_model.changed = true;
    SetModified(true);
}

int CPageClipboardOptions::chosenN() const
{
    for (int k = 0; k < 3; ++k) {
        if (button(IdN[k])->isChecked())
            return k;
    }
    return -1;
}

// A value outside its range checks no button, so chosenN can answer -1 afterwards. The preview is
// built from the model, not from the line edit.
void CPageClipboardOptions::ShowModel()
{
    m_showing = true;
    const ClipboardOptions& o = m_model.options;
    if (o.n >= 0 && o.n < 3)
        button(IdN[o.n])->setChecked(true);
    if (o.o >= 0 && o.o < 2)
        button(IdO[o.o])->setChecked(true);
    if (o.l >= 0 && o.l < 3)
        button(IdL[o.l])->setChecked(true);
    button(IdMenu)->setEnabled(button(IdL[2])->isChecked());
    edit(IdAffix)->setText(m_model.affix);
    edit(IdPreview)->setText(ClipboardPreview(o.n, m_model.affix));
    m_showing = false;
}

// Without a chosen button N becomes 0, while O and L keep their former values. P is not touched,
// as OnMenuCommand changes it directly in the model.
void CPageClipboardOptions::TakeControls()
{
    ClipboardOptions& o = m_model.options;
    o.n = qMax(0, chosenN());
    for (int k = 0; k < 2; ++k) {
        if (button(IdO[k])->isChecked())
            o.o = k;
    }
    for (int k = 0; k < 3; ++k) {
        if (button(IdL[k])->isChecked())
            o.l = k;
    }
    m_model.affix = edit(IdAffix)->text();
}

std::unique_ptr<QMenu> CPageClipboardOptions::BuildMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const int type = deviceType(m_doc);
    int position = 0;
    for (const clipopt::MenuItem& entry : clipopt::PageContentsMenu) {
        QAction* item = menu->addAction(loadText(entry.text));
        item->setData(entry.command);
        item->setCheckable(true);
        // Marks go by menu position, but OnMenuCommand toggles by BitOfCommand, so the menu's
        // order has to match the bit table. With P = 5 the first and third items are checked.
        item->setChecked((m_model.options.p >> position) & 1);
        item->setEnabled(clipopt::MenuItemEnabled(entry.command, type));
        ++position;
    }
    return menu;
}

int CPageClipboardOptions::OnMenuButton()
{
    if (!m_doc || !m_doc->currentDevice())
        return 0;
    std::unique_ptr<QMenu> menu = BuildMenu();
    // At the cursor, right-aligned: the menu ends where the cursor is.
    QPoint at = QCursor::pos();
    // With the cursor at x = 500 and a menu 180 wide, the menu opens at 320.
    at.rx() -= menu->sizeHint().width();
    const QAction* chosen = pageContentsMenuTracker() ? pageContentsMenuTracker()(*menu, at) : menu->exec(at);
    // The action belongs to the menu, so its command is read while the menu still exists. A closed
    // menu gives 0, which BitOfCommand does not find, and nothing changes.
    const int command = chosen ? chosen->data().toInt() : 0;
    OnMenuCommand(command);
    return command;
}

void CPageClipboardOptions::OnMenuCommand(int command)
{
    const int bit = clipopt::BitOfCommand(command);
    if (bit < 0)
        return;
    // Flips a single bit: command 32818 is bit 2, so P goes from 0 to 4, and back to 0 when it is
    // chosen again.
    m_model.options.p = quint16(m_model.options.p ^ (1u << bit));
    setChanged();
}

bool CPageClipboardOptions::CheckAndStore()
{
    // An untouched page passes without the name check, so stored values that would fail it do not
    // block the other pages.
    if (!m_model.changed)
        return true;
    TakeControls();
    QString affix = m_model.affix;
    // chosenN is passed instead of the model's N, because TakeControls has already turned "none
    // chosen" into 0.
    if (CheckClipboardName(chosenN(), affix, userPrompts()) != 0)
        return false;
    m_model.affix = affix;
    ShowModel();
    return m_model.Store() == 0;
}

// Inside the project options sheet this stores all pages, and the sheet calls CheckAndStore in
// turn; in another sheet the page stores only itself.
bool CPageClipboardOptions::OnApply()
{
    CSheetOptionen* sheet = sheetOf(this);
    return sheet ? sheet->Store() : CheckAndStore();
}

// One tracker for the whole program, handed out by reference so that it can be replaced; while it
// is empty, OnMenuButton runs the menu itself.
PageContentsMenuTracker& pageContentsMenuTracker()
{
    static PageContentsMenuTracker tracker;
    return tracker;
}

// ---- Sheet

CSheetOptionen::CSheetOptionen(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(TextCaption), doc, parent), m_language(new CPageLanguOption(doc, this)),
      m_clipboard(new CPageClipboardOptions(doc, this)), m_errorPage(new CPageOptionMeld(doc, 1, this)),
      m_statusPage(new CPageOptionMeld(doc, 0, this))
{
    AddPage(m_language, loadText(TextLanguageTab));
    AddPage(m_clipboard, loadText(TextClipboardTab));
    // The message pages are created in any case, since Init and Store use both. One that is not
    // added has to be hidden, or it would appear as a plain child widget when the sheet is shown.
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    if (device && device->GetDescInt728() != 0)
        AddPage(m_errorPage, loadText(TextErrorTab));
    else
        m_errorPage->hide();
    if (device && device->GetDescInt756() != 0)
        AddPage(m_statusPage, loadText(TextStatusTab));
    else
        m_statusPage->hide();
}

int CSheetOptionen::Init()
{
    if (!document() || m_language->model().Read() != 0)
        return -1;
    // All models are read before any page is shown, so a failed read leaves the controls unfilled.
    if (m_errorPage->model().Read() != 0 || m_statusPage->model().Read() != 0)
        return -1;
    m_language->Show();
    m_errorPage->Show();
    m_statusPage->Show();
    return 0;
}

bool CSheetOptionen::Store()
{
    // Comes first because it can ask the user and refuse; at that point no other page has stored
    // anything.
    if (!m_clipboard->CheckAndStore())
        return false;
    // A page never shown keeps the values its model read.
    if (m_language->WasShown())
        m_language->TakeControls();
    if (m_language->model().Store() != 0)
        return false;
    for (CPageOptionMeld* page : {m_errorPage, m_statusPage}) {
        // Controls are taken only from a changed page, but both models are stored, including that
        // of a page the device keeps out of the sheet.
        if (page->model().changed && !page->TakeControls())
            return false;
        if (page->model().Store() != 0)
            return false;
        page->SetModified(false);
    }
    m_language->SetModified(false);
    m_clipboard->SetModified(false);
    UpdateApplyButton();
    return true;
}

bool ShowProjectOptions(CVisuDoc* doc)
{
    if (!doc)
        return false;
    CSheetOptionen sheet(doc, QApplication::activeWindow());
    // A failed Init answers false without opening the sheet, the same answer as a cancel.
    if (sheet.Init() != 0)
        return false;
    return RunModal(sheet) == QDialog::Accepted;
}

void installProjectOptions()
{
    settingsServices().ShowProjectOptions = ShowProjectOptions;
}
