/*
 * Runs the wizard dialog around its four pages, or, when given the pending-install name, finishes
 * and reports an earlier installation without showing a dialog. OnNext() and OnBack() look up the
 * step for the active page and source, SetActivePage() lets the old and the new page refuse it,
 * and SetButtons() follows only after a successful change. The pages share the package path, the
 * source and the flags through the sheet. DoModal() is the entry point for both modes.
 */
#include "CSheetUpdate.h"

#include "ApplicationHooks.h"
#include "CHttpFetch.h"
#include "AppContext.h"
#include "CHelp.h"
#include "InstallFolder.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PendingInstall.h"
#include "ProgramGlobals.h"
#include "UpdatePages.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 82800;
constexpr unsigned TextBack = 82812;
constexpr unsigned TextNext = 82813;
constexpr unsigned TextFinish = 82814;
constexpr unsigned TextCancel = 82815;
constexpr unsigned TextHelp = 82816;
constexpr unsigned QuestionHangUp = 9161;

}  // namespace

CSheetUpdate::CSheetUpdate(const QString& packagePath, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(loadText(TextCaption));
    m_strPackage = packagePath;
    m_bPackageGiven = !packagePath.isEmpty();
    // Only the last path component decides the mode, so the pending-install name is recognised in
    // any folder.
    const QString last = QDir::fromNativeSeparators(packagePath).section(u'/', -1);
    if (last == QLatin1String(PendingInstallName)) {
        // Report mode creates no pages, buttons or temporary folder; their pointers stay null, and
        // only DoModal() is meant to follow.
        m_report = true;
        return;
    }

    m_temp = std::make_unique<CTempFolder>();
    m_page1 = new CPageUpdate1(this);
    m_page2 = new CPageUpdate2(this);
    m_page3 = new CPageUpdate3(this);
    m_page4 = new CPageUpdate4(this);
    m_stack = new QStackedWidget(this);
    // The order added here fixes the page numbers: activePage() is the stack index plus one.
    for (UpdatePage* page : {static_cast<UpdatePage*>(m_page1), static_cast<UpdatePage*>(m_page2),
                             static_cast<UpdatePage*>(m_page3), static_cast<UpdatePage*>(m_page4)})
        m_stack->addWidget(page);

    m_back = new QPushButton(loadText(TextBack), this);
    m_next = new QPushButton(loadText(TextNext), this);
    m_finish = new QPushButton(loadText(TextFinish), this);
    m_cancel = new QPushButton(loadText(TextCancel), this);
    m_help = new QPushButton(loadText(TextHelp), this);
    m_next->setDefault(true);
    connect(m_back, &QPushButton::clicked, this, &CSheetUpdate::OnBack);
    connect(m_next, &QPushButton::clicked, this, &CSheetUpdate::OnNext);
    connect(m_finish, &QPushButton::clicked, this, &CSheetUpdate::onFinish);
    connect(m_cancel, &QPushButton::clicked, this, &CSheetUpdate::reject);
    // The template ids are consecutive, so page 3 gives 14014 + 3 - 1 = 14016, the id of
    // CPageUpdate3.
    connect(m_help, &QPushButton::clicked, this, [this] { CHelp().OnHelpPage(CPageUpdate1::TemplateId + activePage() - 1); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_back, m_next, m_finish, m_cancel, m_help})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    // The current folder belongs to the whole process, so it is kept here and put back by the
    // destructor.
    m_savedDir = QDir::currentPath();
    if (!QFileInfo(g_sSaveOpenDir).isDir())
        g_SetSaveOpenDir(appContext().projectsFolder);
    m_strOpenDir = g_sSaveOpenDir;
    if (!m_strOpenDir.isEmpty() && !m_strOpenDir.endsWith(u'/'))
        m_strOpenDir += u'/';
    if (QFileInfo(m_strOpenDir).isDir())
        QDir::setCurrent(m_strOpenDir);

    m_stack->setCurrentWidget(m_page1);
    // Activated by hand, since the first page is shown without going through SetActivePage().
    m_page1->OnSetActive();
}

CSheetUpdate::~CSheetUpdate()
{
    // The constructor returned early in this mode, so there is no folder to restore and no
    // connection to ask about.
    if (m_report)
        return;
    if (!m_savedDir.isEmpty())
        QDir::setCurrent(m_savedDir);
    if (m_bDialed
        && DisplayUserMessage(QuestionHangUp, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion) == Answer::Yes
        && dialUpBinding().hangup)
        dialUpBinding().hangup(0);
}

int CSheetUpdate::DoModal()
{
    if (m_report) {
        const QString install = installationFolder();
        // The pending files are finished first, so that the report covers the outcome.
        finishPendingFiles(install);
        runInstallationReport(install);
        return QDialog::Accepted;
    }
    return RunModal(*this);
}

UpdatePage* CSheetUpdate::pageAt(int page) const
{
    switch (page) {
    case 1:
        return m_page1;
    case 2:
        return m_page2;
    case 3:
        return m_page3;
    case 4:
        return m_page4;
    default:
        return nullptr;
    }
}

int CSheetUpdate::activePage() const
{
    if (!m_stack)
        return 0;
    return m_stack->currentIndex() + 1;
}

bool CSheetUpdate::SetActivePage(int page)
{
    UpdatePage* target = pageAt(page);
    if (!target)
        return false;
    auto* current = static_cast<UpdatePage*>(m_stack->currentWidget());
    // Activating the page already shown skips its OnKillActive() but still runs OnSetActive().
    if (current != target && !current->OnKillActive())
        return false;
    // The old page is still the active one during this call, and it stays visible on a refusal,
    // although its OnKillActive() has already taken its data.
    if (!target->OnSetActive())
        return false;
    m_stack->setCurrentWidget(target);
    return true;
}

void CSheetUpdate::SetButtons(int code)
{
    m_back->setEnabled(code != UpdateWizard::NextOnly);
    // Next and Finish replace each other: BackFinish hides the one and shows the other, and the
    // visible one becomes the default button.
    m_next->setVisible(code != UpdateWizard::BackFinish);
    m_next->setEnabled(code != UpdateWizard::BackFinish);
    m_finish->setVisible(code == UpdateWizard::BackFinish);
    (code == UpdateWizard::BackFinish ? m_finish : m_next)->setDefault(true);
}

void CSheetUpdate::OnNext()
{
    const int state = UpdateWizard::navigationState(activePage(), m_nSource);
    if (state < 0)
        return;
    const UpdateWizard::Step step = UpdateWizard::navigation(state).next;
    // The flag is read after the page change because page 4 may clear it in OnSetActive(). The
    // other branch sets it again for the next step.
    if (SetActivePage(step.page) && m_bButtonsOnNext)
        SetButtons(step.buttons);
    else
        m_bButtonsOnNext = true;
}

void CSheetUpdate::OnBack()
{
    const int state = UpdateWizard::navigationState(activePage(), m_nSource);
    if (state < 0)
        return;
    const UpdateWizard::Step step = UpdateWizard::navigation(state).back;
    // A negative page means there is no step back from this state.
    if (step.page < 0)
        return;
    // Lets page 2 be left without a chosen package. It has to be lowered whether or not the change
    // succeeds, or later forward steps would skip that check too.
    m_bGoingBack = true;
    if (SetActivePage(step.page))
        SetButtons(step.buttons);
    m_bGoingBack = false;
}

void CSheetUpdate::onFinish()
{
    // The sheet closes only when the installation page agrees; a cancelled installation keeps it
    // open.
    if (activePage() == 4 && m_page4->OnWizardFinish())
        done(CmdFinish);
}

void CSheetUpdate::reject()
{
    // Escape stops a running search, not the wizard.
    if (m_page2 && m_page2->isRunning()) {
        // This only clears the page's flag; the search itself ends when its stop callback next
        // looks at it.
        m_page2->stopRunning();
        return;
    }
    QDialog::reject();
}

void CSheetUpdate::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Shift+Tab usually arrives as Key_Backtab, but a Key_Tab with the Shift modifier counts
        // as backwards too.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // The keys follow the buttons' state, so they cannot make a step that the buttons do not
        // offer.
        if (back && m_back->isEnabled())
            OnBack();
        else if (!back && m_next->isVisible() && m_next->isEnabled())
            OnNext();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void installUpdateWizard()
{
    applicationHooks().installPackage = [](const QString& package) {
        // The sheet lives only for this call, and the same hook serves the wizard and the report,
        // depending on the path.
        CSheetUpdate sheet(package, QApplication::activeWindow());
        sheet.DoModal();
    };
}
