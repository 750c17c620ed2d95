/*
 * Shows where an object of the project is used, in a modeless tool window with at most one
 * registered dialog per document. Create replaces an older dialog, reads the object's name and
 * stored use count and opens the window; a short timer then starts the first search, and the
 * button repeats it. After each run the result is compared with the stored count, which can lead
 * to a recount or to removing the recipe structure. The link between document and dialog is kept
 * on both sides, and forget() undoes both together.
 */
#include "CCrossRefDlg.h"

#include "UserMessages.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CMainFrame.h"
#include "CVisuApp.h"
#include "CVisuDoc.h"
#include "CommandRegistry.h"
#include "DocumentShell.h"
#include "LanguagePack.h"
#include "MaintenanceServices.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "ProgramGlobals.h"
#include "UserPrompts.h"
#include "WaitCursor.h"
#include "WhereUsedObject.h"
#include "WhereUsedTexts.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ProjectOptionsCommand = 32883;
constexpr int RecipeFilesCommand = 33006;

// The open dialog of each document (the document itself keeps it only to close it).
QHash<const CVisuDoc*, CCrossRefDlg*>& openDialogs()
{
    static QHash<const CVisuDoc*, CCrossRefDlg*> dialogs;
    return dialogs;
}

QMainWindow* mainWindow()
{
    CVisuApp* app = CVisuApp::instance();
    return app ? app->mainFrame() : nullptr;
}

// Along the top edge of the status bar, else inside the main window's frame.
QRect initialPlacement()
{
    QMainWindow* frame = mainWindow();
    if (!frame)
        return QRect();
    QStatusBar* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    // The rectangle has no height on purpose: its bottom is the bar's top edge, so that a dialog
    // aligned to its lower right corner ends just above the bar.
    if (bar && bar->isVisible())
        return QRect(bar->mapToGlobal(QPoint(0, 0)), QSize(bar->width(), 0));
    const QRect outer = frame->frameGeometry();
    const QRect inner = frame->geometry();
    // The side borders are taken as equally wide: 808 outside and 800 inside give 4, and the
    // rectangle then ends where the client area does.
    const int frameWidth = (outer.width() - inner.width()) / 2;
    const int frameHeight = outer.bottom() - inner.bottom();
    return QRect(outer.topLeft(), QSize(outer.width() - frameWidth, outer.height() - frameHeight));
}

QString withoutAmpersands(QString text) { return text.remove(u'&'); }

WhereUsedProject projectOf(CVisuDoc* doc)
{
    WhereUsedProject project;
    project.db = doc->GetDatabase();
    project.info = doc->projectInfo();
    project.language = doc->currentLanguage();
    if (const CDeviceDll* device = doc->currentDevice()) {
        const int type = device->GetDeviceType();
        project.errorPageShown = device->GetDescInt728() != 0 && type != 1 && type != 2;
    }
    // The project-options command as the main window's menu names it.
    if (QAction* action = theCommandRegistry().find(ProjectOptionsCommand)) {
        // An action may belong to toolbars as well as menus; the first menu found gives the title.
        // Without one both texts keep their defaults.
        for (QObject* owner : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                project.optionsMenuTitle = withoutAmpersands(menu->title());
                project.optionsCommandText = withoutAmpersands(action->text());
                break;
            }
        }
    }
    return project;
}

int ask(unsigned textId, unsigned extra)
{
    const QString caption = applicationTitle();
    return userPrompts().messageBox(caption, loadText(textId), MessageBox::YesNo | MessageBox::IconQuestion | extra);
}

}  // namespace

// Returns null without a document or when the object cannot be read. The main window is the
// parent, but the dialog normally goes earlier, through OnCancel.
CCrossRefDlg* CCrossRefDlg::Create(CVisuDoc* doc, int kind)
{
    if (!doc)
        return nullptr;
    QRect placement = initialPlacement();
    // A newer dialog takes the older one's place, even when it then cannot open.
    if (CCrossRefDlg* previous = openDialogs().value(doc)) {
        // Taken before the old dialog closes, so that the new one opens at the same spot.
        placement = previous->geometry();
        previous->OnCancel();
    }
    const qint32 id = doc->currentObjectId();
    QString name;
    qint16 useCount = 0;
    if (!ReadWhereUsedObject(doc->GetDatabase(), kind, id, &name, &useCount))
        return nullptr;
    auto* dialog = new CCrossRefDlg(doc, kind, id, name, useCount, mainWindow());
    // Registered before the window opens, so that OfDocument and the document know the dialog by
    // the time its first search runs.
    doc->setWhereUsedWindow(dialog);
    openDialogs().insert(doc, dialog);
    dialog->OnInitDialog(placement);
    return dialog;
}

CCrossRefDlg::CCrossRefDlg(CVisuDoc* doc, int kind, qint32 id, const QString& name, qint16 useCount, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_doc(doc), m_kind(kind), m_id(id), m_name(name), m_useCount(useCount)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setModal(false);
    m_captions.LoadAll();
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(1);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without stretching, the column can grow wider than the window and long lines can be scrolled
    // to.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status = new QLabel(this);
    m_searchButton = new QPushButton(loadText(WhereUsedText::SearchButton), this);
    auto* close = new QPushButton(loadText(WhereUsedText::CloseButton), this);
    connect(m_searchButton, &QPushButton::clicked, this, &CCrossRefDlg::RunSearch);
    connect(close, &QPushButton::clicked, this, &CCrossRefDlg::OnCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_searchButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(520, 260);
    // The first search waits for the event loop, which gives the window a chance to appear before
    // a long run.
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CCrossRefDlg::RunSearch);
}

CCrossRefDlg::~CCrossRefDlg()
{
    // After OnCancel the document pointer is already null, so this late destructor leaves the
    // entry of a successor alone.
    if (m_doc)
        forget();
}

CCrossRefDlg* CCrossRefDlg::OfDocument(const CVisuDoc* doc) { return openDialogs().value(doc); }

void CCrossRefDlg::forget()
{
    // Only the dialog that is registered may clear the link; another one just lets go of its
    // document.
    if (openDialogs().value(m_doc) == this) {
        openDialogs().remove(m_doc);
        m_doc->setWhereUsedWindow(nullptr);
    }
    m_doc = nullptr;
}

void CCrossRefDlg::OnInitDialog(const QRect& placement)
{
    // A rectangle of height 0 is not valid to Qt, so the width is tested too; otherwise the place
    // above the status bar would be ignored.
    if (placement.isValid() || placement.width() > 0) {
        // The lower right corner sits at the placement's lower right corner.
        QRect target = placement;
        // A bar at x 0, y 700 and 1000 wide puts a dialog of 520 by 260 at 480, 440. A placement
        // of the same height, as from a replaced dialog of that size, is used unchanged, width
        // included.
        if (placement.height() != height()) {
            const int right = placement.x() + placement.width();
            const int bottom = placement.y() + placement.height();
            target = QRect(right - width(), bottom - height(), width(), height());
        }
        setGeometry(target);
    }
    const QString title = loadText(WhereUsedText::DialogTitle) + m_name;
    setWindowTitle(title);
    m_list->setHeaderLabels({title});
    m_list->setColumnWidth(0, m_list->width() * 95 / 100);
    show();
    m_timer.start();
}

void CCrossRefDlg::ClearResults()
{
    m_list->clear();
}

int CCrossRefDlg::AddResult(const QString& line)
{
    auto* item = new QTreeWidgetItem(m_list, {line});
    const int index = m_list->indexOfTopLevelItem(item);
    // The constructor has already added the item to the list, which owns it; the index only
    // confirms that.
    if (index < 0)
        return -1;
    m_list->scrollToItem(item);
    // Wide enough for the longest line and the header.
    m_list->resizeColumnToContents(0);
    m_list->viewport()->update(m_list->visualItemRect(item));
    return index;
}

bool CCrossRefDlg::AddLine(const QString& line) { return AddResult(line) >= 0; }

void CCrossRefDlg::ShowStatus(const QString& text) { m_status->setText(text); }

// Runs from the timer, from the button and again after a recipe structure was removed. The project
// data is collected anew each time, so a changed language or device counts from the next run on.
void CCrossRefDlg::RunSearch()
{
    if (!m_doc || !m_doc->GetDatabase())
        return;
    WaitCursor wait;
    // A click within the first 100 ms would otherwise be followed by a second run from the timer.
    m_timer.stop();
    ClearResults();
    // Kept in a member because AskAfterRun still needs its result count and recipe flag.
    m_search = std::make_unique<WhereUsedSearch>(projectOf(m_doc), m_captions, m_kind, m_id, m_name);
    const int results = m_search->RunSearch(this);
    m_status->setText(formatMessage(loadText(WhereUsedText::RunDone), {m_name, QString::number(results)}));
    AskAfterRun();
}

void CCrossRefDlg::AskAfterRun()
{
    if (!m_search || !m_doc)
        return;
    const int results = m_search->resultCount();
    // The search leaves some uses out by design (messages' "{#...}" texts, trends in
    // several phases): a count is only ever recounted, never simply cleared.
    if (results == 0 && m_useCount != 0 && !m_recounted) {
        if (ask(WhereUsedText::AskRecount, 0) == Answer::Yes) {
            // Set only on Yes, so that a No brings the question back on the next run, while a
            // recount happens once per dialog.
            m_recounted = true;
            callService(maintenanceServices().RunUpdateDatabase, "CUpdateDatabase", 0, m_doc);
            QString name;
            qint16 count = 0;
            // The document is tested again because closing the dialog in the meantime sets it to
            // null.
            if (m_doc && ReadWhereUsedObject(m_doc->GetDatabase(), m_kind, m_id, &name, &count))
                m_useCount = count;
        }
    }
    // OnCancel drops the search, so it is tested again after the first question. The second
    // button, No, is preselected because Yes deletes data.
    if (m_search && m_search->recipeStructure() && m_search->resultCount() == 1) {
        if (ask(WhereUsedText::AskRemoveRecipe, MessageBox::DefaultButton2) == Answer::Yes) {
            RemoveRecipeStructure();
            RunSearch();
        }
    }
}

// Removes the list's entries, then the reference to it, first in the open document and then in the
// stored row, so that both agree before the command and the database update run.
void CCrossRefDlg::RemoveRecipeStructure()
{
    svCommon& info = m_doc->projectInfo();
    const qint32 list = info.Anker02ID;
    if (list > 0) {
        if (CDaoUserRecordset* entries = m_doc->recordset(TabMibList))
            entries->Del(list, 0, false);
    }
    info.Anker02ID = 0;
    if (CDaoUserRecordset* set = m_doc->GetProjectInfoSet()) {
        // The stored row is read afresh and changed in one field, so other unsaved changes in the
        // document's copy are not written along with it.
        svCommon row;
        if (set->Read(-2, &row) == 0) {
            row.Anker02ID = 0;
            set->Write(-2, &row);
        }
        set->Requery();
    }
    if (documentShell().sendMainWindowCommand)
        documentShell().sendMainWindowCommand(RecipeFilesCommand);
    callService(maintenanceServices().RunUpdateDatabase, "CUpdateDatabase", 0, m_doc);
}

// Stops the timer first, so that no search starts on a closing dialog. Deletion waits for the
// event loop, because the call may come from the dialog's own button, whose click is still being
// handled.
void CCrossRefDlg::OnCancel()
{
    m_timer.stop();
    m_search.reset();
    if (m_doc)
        forget();
    hide();
    deleteLater();
}

void installWhereUsedServices()
{
    // The result of Create is dropped: when the object cannot be read, no window opens and the
    // caller is not told.
    objectServices().ShowCrossReference = [](CVisuDoc* doc, int kind) { CCrossRefDlg::Create(doc, kind); };
}
