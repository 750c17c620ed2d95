/*
 * Keeps a set of output tabs and writes coloured lines into them. m_views holds its entries in the
 * order of the AddView calls; writing and clearing use that index, titles and icons go by id, and
 * the tab bar has positions of its own. At most one entry is marked shown: ShowItem moves the
 * mark, for callers and, through OnTabSelChange, for the user's clicks. Text for an entry without
 * the mark colours its tab until that entry is shown.
 */
#include "CDockWin.h"

#include "COutputEdit.h"

#include <QTabBar>
#include <QTabWidget>

CDockWin::CDockWin(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("OutputTabs"));
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    setWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CDockWin::OnTabSelChange);
}

int CDockWin::AddView(int id, const QString& title)
{
    auto* view = new COutputEdit(m_tabs);
    // Named by its id: the title changes with the language.
    view->setObjectName(QStringLiteral("OutputView%1").arg(id));
    m_views.append({id, false, view, false});
    // Added first, so that the selection change of the first tab finds its entry.
    const QIcon icon = m_imageListSet ? m_images.value(id) : QIcon();
    // The first tab inserted becomes current by itself. With the signal blocked this does not
    // reach OnTabSelChange, so ShowItem below sets the first mark. An id beyond the last tab
    // appends.
    const QSignalBlocker block(m_tabs);
    m_tabs->insertTab(id, view, icon, title);
    if (m_views.size() == 1)
        ShowItem(id);
    return 1;
}

int CDockWin::SetViewTitle(int id, const QString& title)
{
    for (const Entry& e : m_views) {
        if (e.id == id) {
            m_tabs->setTabText(m_tabs->indexOf(e.view), title);
            return 1;
        }
    }
    return 0;
}

COutputEdit* CDockWin::view(int tab) const
{
    return tab >= 0 && tab < m_views.size() ? m_views[tab].view : nullptr;
}

bool CDockWin::isHighlighted(int tab) const
{
    return tab >= 0 && tab < m_views.size() && m_views[tab].highlighted;
}

// Goes by the page widget because tab position and entry index can differ: after AddView(1) and
// then AddView(0), tab 0 holds the view of id 0, which is entry 1. Position -1 has no widget and
// gives -1.
int CDockWin::entryOfTab(int tabIndex) const
{
    QWidget* page = m_tabs->widget(tabIndex);
    for (int i = 0; i < m_views.size(); ++i)
        if (m_views[i].view == page)
            return i;
    return -1;
}

void CDockWin::setHighlight(Entry& entry, bool on)
{
    if (entry.highlighted == on)
        return;
    entry.highlighted = on;
    const int index = m_tabs->indexOf(entry.view);
    // An invalid colour hands the tab text back to the tab bar's normal foreground.
    m_tabs->tabBar()->setTabTextColor(index, on ? palette().color(QPalette::Highlight) : QColor());
}

void CDockWin::ShowItem(int id)
{
    // The old mark is dropped before the id is looked up, so id must belong to an entry or none
    // stays marked.
    for (Entry& e : m_views) {
        if (e.shown) {
            e.shown = false;
            break;
        }
    }
    for (Entry& e : m_views) {
        if (e.id == id) {
            e.shown = true;
            setHighlight(e, false);
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentWidget(e.view);
            return;
        }
    }
}

void CDockWin::OnTabSelChange(int index)
{
    const int entry = entryOfTab(index);
    if (entry < 0)
        return;
    if (m_views[entry].shown)
        setHighlight(m_views[entry], false);
    else
        ShowItem(m_views[entry].id);
}

int CDockWin::AddMessage(int tab, const QString& text, QRgb colour, int underline, int bold, int italic,
                         int lineEnd, int toFront)
{
    if (tab < 0 || tab >= m_views.size())
        return 0;
    Entry& entry = m_views[tab];
    if (!entry.shown) {
        if (toFront)
            ShowItem(entry.id);
        else
            setHighlight(entry, true);
    }

    entry.view->append(text, colour, underline != 0, bold != 0, italic != 0, lineEnd != 0);
    return 1;
}

int CDockWin::ClearEdit(int tab)
{
    if (tab < 0 || tab >= m_views.size())
        return 0;
    m_views[tab].view->clear();
    return 1;
}

QList<QIcon> CDockWin::SetImageList(const QList<QIcon>& images)
{
    QList<QIcon> previous = m_images;
    m_images = images;
    m_imageListSet = true;
    // Views with an id past the end of the list get an empty icon, which removes the one they had.
    for (const Entry& e : m_views)
        m_tabs->setTabIcon(m_tabs->indexOf(e.view), m_images.value(e.id));
    return previous;
}
