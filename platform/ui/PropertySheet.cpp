/*
 * Runs a tabbed dialog whose pages can refuse to be left, and turns the same dialog into a wizard
 * on request. The page list, the tab bar and the stacked widget keep the same order, so one index
 * addresses a page in all three, and the active page is read back from the stack. A tab click,
 * Back or Next goes through SetActivePage, which asks the leaving page, then the entering one,
 * before showPage moves the display. While the code changes the tabs itself, m_switching keeps the
 * resulting signal from starting another switch.
 */
#include "PropertySheet.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {}

PropertyPage::~PropertyPage()
{
    // Null once the page was removed or the sheet's destructor has run, so takePage is called only
    // on a sheet that still lists this page.
    if (m_sheet)
        m_sheet->takePage(this);
}

void PropertyPage::SetModified(bool modified)
{
    m_modified = modified;
    if (m_sheet)
        m_sheet->UpdateApplyButton();
}

PropertySheet::PropertySheet(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_stack = new QStackedWidget(this);
    m_buttons = new QDialogButtonBox(this);
    m_ok = m_buttons->addButton(QDialogButtonBox::Ok);
    m_buttons->addButton(QDialogButtonBox::Cancel);
    m_apply = m_buttons->addButton(QDialogButtonBox::Apply);
    m_apply->setEnabled(false);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &PropertySheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &PropertySheet::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyNow(); });
    // A tab the user picks goes through SetActivePage, which runs the leaving page's exchange.
    connect(m_tabs, &QTabBar::currentChanged, this, &PropertySheet::onTabClicked);
}

PropertySheet::~PropertySheet()
{
    // The pages still held go with the dialog's children, after this sheet's lists.
    for (PropertyPage* page : std::as_const(m_pages))
        page->m_sheet = nullptr;
}

void PropertySheet::AddPage(PropertyPage* page, const QString& title)
{
    if (!page || m_pages.contains(page))
        return;
    page->m_sheet = this;
    m_pages.append(page);
    m_stack->addWidget(page);
    // The first tab added makes the tab bar emit currentChanged, which would otherwise start
    // SetActivePage from inside AddPage.
    m_switching = true;
    m_tabs->addTab(title);
    m_switching = false;
    // The first page is displayed without OnSetActive; showEvent makes that call when the sheet
    // first opens.
    if (m_pages.size() == 1)
        showPage(0);
    UpdateApplyButton();
    OnPageChanged();
}

void PropertySheet::RemovePage(PropertyPage* page)
{
    if (!m_pages.contains(page))
        return;
    takePage(page);
    // Removing a widget from the stack leaves its parent unchanged. Clearing the parent keeps the
    // page from being deleted with the sheet.
    page->setParent(nullptr);
    page->hide();
}

void PropertySheet::takePage(PropertyPage* page)
{
    const int index = int(m_pages.indexOf(page));
    if (index < 0)
        return;
    const bool wasActive = index == GetActiveIndex();
    m_switching = true;
    m_pages.removeAt(index);
    m_tabs->removeTab(index);
    m_stack->removeWidget(page);
    page->m_sheet = nullptr;
    m_switching = false;
    // Shows the page that moved into the gap, or the new last one: of three pages, removing active
    // index 1 shows index 1 again, and removing active index 2 gives qMin(2, 1) = 1. Neither
    // OnKillActive nor OnSetActive runs here.
    if (wasActive && !m_pages.isEmpty())
        showPage(qMin(index, int(m_pages.size()) - 1));
    UpdateApplyButton();
    OnPageChanged();
}

bool PropertySheet::ReplacePage(PropertyPage* old, PropertyPage* page, const QString& title)
{
    const int index = int(m_pages.indexOf(old));
    if (index < 0 || !page || m_pages.contains(page))
        return false;
    const bool wasActive = index == GetActiveIndex();
    const bool updates = updatesEnabled();
    // One repaint after the swap, never a frame with the tab empty.
    setUpdatesEnabled(false);
    m_switching = true;
    page->m_sheet = this;
    m_pages[index] = page;
    // An active page's replacement goes in and becomes current before old is removed, so the stack
    // does not pick another page itself.
    m_stack->insertWidget(index, page);
    if (wasActive) {
        page->m_shown = true;
        m_stack->setCurrentWidget(page);
    }
    m_stack->removeWidget(old);
    old->setParent(nullptr);
    old->hide();
    old->m_sheet = nullptr;
    m_tabs->setTabText(index, title);
    m_switching = false;
    setUpdatesEnabled(updates);
    if (wasActive)
        page->OnSetActive();
    UpdateApplyButton();
    OnPageChanged();
    return true;
}

PropertyPage* PropertySheet::GetActivePage() const
{
    return qobject_cast<PropertyPage*>(m_stack->currentWidget());
}

int PropertySheet::GetActiveIndex() const
{
    return int(m_pages.indexOf(GetActivePage()));
}

bool PropertySheet::SetActivePage(PropertyPage* page)
{
    const int index = int(m_pages.indexOf(page));
    return index >= 0 && SetActivePage(index);
}

bool PropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return false;
    if (index == GetActiveIndex())
        return true;
    if (PropertyPage* leaving = GetActivePage(); leaving && !leaving->OnKillActive()) {
        // After a click the tab bar has already moved; showing the active page again moves it
        // back.
        showPage(GetActiveIndex());
        return false;
    }
    // Set before OnSetActive so that the entering page can override it with SetWizardButtons.
    // Index 0 offers Next only (2), later pages Back and Next (1 | 2 = 3).
    if (m_wizard)
        m_wizardButtons = (index > 0 ? WizardBack : 0) | WizardNext;
    if (!m_pages[index]->OnSetActive()) {
        showPage(GetActiveIndex());
        return false;
    }
    showPage(index);
    return true;
}

// Displays a page without asking any page for consent; callers do that. Setting m_shown is what
// makes ApplyNow include the page.
void PropertySheet::showPage(int index)
{
    if (index < 0)
        return;
    PropertyPage* page = m_pages[index];
    page->m_shown = true;
    m_stack->setCurrentWidget(page);
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_switching = false;
    updateWizardButtons();
}

void PropertySheet::onTabClicked(int index)
{
    if (index >= 0 && !m_switching)
        SetActivePage(index);
}

void PropertySheet::SetApplyVisible(bool visible)
{
    m_apply->setVisible(visible);
}

bool PropertySheet::IsApplyVisible() const
{
    // isHidden reads the button's own state; isVisible would also be false whenever the sheet
    // itself is not on screen.
    return !m_apply->isHidden();
}

void PropertySheet::UpdateApplyButton()
{
    bool any = false;
    for (PropertyPage* page : m_pages)
        any = any || page->IsModified();
    m_apply->setEnabled(any);
}

bool PropertySheet::ApplyNow()
{
    if (PropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return false;
    // The loop runs over a copy because OnApply may add or remove pages.
    const QList<PropertyPage*> pages = m_pages;
    for (PropertyPage* page : pages) {
        if (page->WasShown() && !page->OnApply())
            return false;
    }
    // No modified flag is cleared here; Apply turns grey only if the pages cleared theirs.
    UpdateApplyButton();
    return true;
}

void PropertySheet::showEvent(QShowEvent* event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_wizard)
            m_wizardButtons = WizardNext;
        if (PropertyPage* page = GetActivePage())
            page->OnSetActive();
        updateWizardButtons();
    }
    QDialog::showEvent(event);
}

void PropertySheet::accept()
{
    if (ApplyNow())
        QDialog::accept();
}

// Cancel, Escape and the window's close button all end up here. Each page gets OnCancel, shown or
// not, and none can stop the close.
void PropertySheet::reject()
{
    const QList<PropertyPage*> pages = m_pages;
    for (PropertyPage* page : pages)
        page->OnCancel();
    QDialog::reject();
}

void PropertySheet::SetWizardMode()
{
    if (m_wizard)
        return;
    m_wizard = true;
    m_tabs->hide();
    // Qt's own wizard words, in the translation the language pack installed.
    m_back = m_buttons->addButton(QCoreApplication::translate("QWizard", "< &Back"), QDialogButtonBox::ActionRole);
    m_next = m_buttons->addButton(QCoreApplication::translate("QWizard", "&Next >"), QDialogButtonBox::ActionRole);
    m_finish = m_buttons->addButton(QCoreApplication::translate("QWizard", "&Finish"), QDialogButtonBox::ActionRole);
    // The button box lays its buttons out again on every addition: hide after.
    m_ok->setDefault(false);
    m_ok->setAutoDefault(false);
    m_ok->hide();
    m_apply->hide();
    connect(m_back, &QPushButton::clicked, this, [this] { WizardGoBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { WizardGoNext(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { WizardDoFinish(); });
    m_wizardButtons = WizardNext;
    updateWizardButtons();
}

void PropertySheet::SetWizardButtons(int buttons)
{
    m_wizardButtons = buttons;
    updateWizardButtons();
}

void PropertySheet::updateWizardButtons()
{
    if (!m_wizard)
        return;
    const int index = GetActiveIndex();
    // With three pages and mask 3 (Back | Next), index 1 enables Back and Next, while index 2
    // enables Back and Finish. With no pages the index is -1 and so is size - 1, so last holds and
    // Finish is enabled.
    const bool last = index == int(m_pages.size()) - 1;
    m_back->setEnabled((m_wizardButtons & WizardBack) && index > 0);
    m_next->setEnabled((m_wizardButtons & WizardNext) && !last);
    m_finish->setEnabled((m_wizardButtons & WizardFinish) || last);
    (last ? m_finish : m_next)->setDefault(true);
}

bool PropertySheet::WizardGoNext()
{
    const int index = GetActiveIndex();
    return index + 1 < m_pages.size() && SetActivePage(index + 1);
}

bool PropertySheet::WizardGoBack()
{
    const int index = GetActiveIndex();
    return index > 0 && SetActivePage(index - 1);
}

bool PropertySheet::WizardDoFinish()
{
    PropertyPage* active = GetActivePage();
    // The exchange comes first, and a refusal there skips OnWizardFinish. No page's OnApply runs
    // on this way out, and accept is bypassed.
    if (active && (!active->OnKillActive() || !active->OnWizardFinish()))
        return false;
    done(WizardFinishResult);
    return true;
}
