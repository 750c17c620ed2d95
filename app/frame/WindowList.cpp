/*
 * Rebuilds the window entries at the end of a menu and words project window titles. Entries carry
 * a dynamic property, by which the next fill finds and removes them while leaving the menu's other
 * actions alone. Choosing an entry goes back to the MDI area to activate its window.
 */
#include "WindowList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

const char* const WindowListEntry = "windowListEntry";

}  // namespace

void FillWindowList(QMenu* menu, QMdiArea* area)
{
    if (!menu || !area)
        return;
    // actions() returns the list by value, so removing entries does not disturb the loop.
    for (QAction* action : menu->actions()) {
        if (action->property(WindowListEntry).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    menu->addSeparator()->setProperty(WindowListEntry, true);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows.at(i);
        QString title = window->windowTitle();
        // A single & would become a mnemonic: "R&D" must go in as "R&&D" to show unchanged.
        title.replace(u'&', QStringLiteral("&&"));
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        QAction* action = menu->addAction(number + u' ' + title);
        action->setProperty(WindowListEntry, true);
        action->setCheckable(true);
        action->setChecked(window == area->activeSubWindow());
        // The window may be closed while its entry still exists; the QPointer is then null and the
        // click does nothing.
        QObject::connect(action, &QAction::triggered, area, [area, target = QPointer<QMdiSubWindow>(window)] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            area->setActiveSubWindow(target);
        });
    }
}

QString ProjectWindowTitle(const QString& path, const QStringList& openPaths)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    int sameName = 0;
    for (const QString& other : openPaths)
        sameName += QFileInfo(other).fileName().compare(name, Qt::CaseInsensitive) == 0;
    // The count includes the project itself when openPaths lists it, so only 2 or more means a
    // clash.
    if (sameName < 2)
        return name;
    return name + QStringLiteral(" - ") + QDir::toNativeSeparators(file.absolutePath());
}
