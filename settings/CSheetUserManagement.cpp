/*
 * Joins three pages into one sheet and lets them share data: the password page asks for its rules
 * and level names through callbacks. LoadLevels has to fill the pages before the sheet is shown,
 * and StorePages is the common apply of all three. ShowUserManagement runs the whole cycle for a
 * document.
 */
#include "CSheetUserManagement.h"

#include "BrowserServices.h"
#include "CPageLevel.h"
#include "CPagePassword.h"
#include "CPageUserManagement.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "UserLevels.h"

#include <QApplication>
#include <QTimer>

namespace {

constexpr unsigned PageTitles[3] = {80200, 80201, 80202};

}  // namespace

CSheetUserManagement::CSheetUserManagement(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(TextCaption), doc, parent),
      m_user(new CPageUserManagement(this)),
      m_password(new CPagePassword(this)),
      m_level(new CPageLevel(this))
{
    AddPage(m_user, loadText(PageTitles[0]));
    AddPage(m_password, loadText(PageTitles[1]));
    AddPage(m_level, loadText(PageTitles[2]));
    // Every page gets the same handler, so Apply on one page stores all three.
    const auto apply = [this] { return StorePages(); };
    m_user->applyHandler = apply;
    m_password->applyHandler = apply;
    m_level->applyHandler = apply;
    // Callbacks rather than copies: the password page gets the values as they stand at the moment
    // it asks.
    m_password->model().setRules([this] { return passwordRules(); });
    m_password->model().setLevelNames([this](int level) { return m_level->currentName(level); });
    connect(m_level, &CPageLevel::namesChanged, m_password, &CPagePassword::refreshLevels);
    // Opened on a user of the list: the password page shows it in edit mode.
    connect(m_user, &CPageUserManagement::firstActivation, this, [this] {
        // The delay lets the running activation finish before the page changes. With the sheet as
        // context, the timer call is dropped if the sheet is destroyed first.
        if (document() && document()->currentListRow() >= 0)
            QTimer::singleShot(50, this, [this] { SetActivePage(m_password); });
    });
}

PasswordRules CSheetUserManagement::passwordRules() const
{
    // Reads the model, not the controls, so a typed minimum length counts once the first page's
    // OnKillActive has taken it over.
    const UserManagementModel& m = m_user->model();
    return {m.extendedMode(), m.number(UserManagementModel::MinimumLength), m.charClass()};
}

int CSheetUserManagement::LoadLevels(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    // The texts must be loaded first, since both following Init calls use them. The level page
    // receives a pointer to this member, so the list has to stay in place as long as that page
    // uses it.
    m_levelTexts = LoadLevelTexts(doc->GetProjectFolder());
    if (m_user->model().ReadParameterTypes(doc) != 0 || m_password->Init(doc, m_levelTexts) != 0 ||
        m_level->Init(doc->GetProjectFolder(), &m_levelTexts) != 0)
        return -1;
    if (m_user->model().Read() != 0)
        return -1;
    m_user->ShowValues();
    return 0;
}

bool CSheetUserManagement::StorePages()
{
    // Nothing is rolled back: if the passwords fail, the first page's parameters remain stored and
    // its mark stays cleared.
    if (m_user->model().Store() != 0)
        return false;
    m_user->SetModified(false);
    if (m_password->CommitPending() != 0)
        return false;
    if (m_level->Store() != 0)
        return false;
    m_level->SetModified(false);
    UpdateApplyButton();
    return true;
}

void ShowUserManagement(CVisuDoc* doc)
{
    if (!doc)
        return;
    {
        CSheetUserManagement sheet(doc, QApplication::activeWindow());
        sheet.LoadLevels(doc);
        RunModal(sheet);
    }
    // Done after the inner block has destroyed the sheet. Without the reset, the next opening
    // would jump to the password page again.
    doc->setCurrentListRow(-1);
    doc->RefreshListView();
}

void installUserManagement()
{
    browserServices().ShowUserManagement = ShowUserManagement;
    installPasswordFileAccess();
}
