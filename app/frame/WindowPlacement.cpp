/*
 * Converts window placements to and from ten comma-separated numbers, stores them in the settings
 * and applies them to widgets. Saving goes through toText and loading through fromText, so both
 * must keep the same field order. Applying sets the normal rectangle first, which for a visible
 * parent is fitted inside it, and then maximises if asked.
 */
#include "WindowPlacement.h"

#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>

QString WindowPlacement::toText() const
{
    // Right and bottom are exclusive, unlike QRect::right(): left 100 and width 800 store 900.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
        .arg(flags)
        .arg(showCmd)
        .arg(minPosition.x())
        .arg(minPosition.y())
        .arg(maxPosition.x())
        .arg(maxPosition.y())
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.left() + normal.width())
        .arg(normal.top() + normal.height());
}

bool WindowPlacement::fromText(const QString& text, WindowPlacement* placement)
{
    const QStringList parts = text.split(u',');
    // Parts beyond the tenth are ignored.
    if (parts.size() < 10)
        return false;
    long long v[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toLongLong(&ok);
        if (!ok)
            return false;
    }
    // Filled separately, so a failed parse leaves the caller's placement untouched.
    WindowPlacement p;
    p.flags = unsigned(v[0]);
    p.showCmd = unsigned(v[1]);
    p.minPosition = QPoint(int(v[2]), int(v[3]));
    p.maxPosition = QPoint(int(v[4]), int(v[5]));
    p.normal = QRect(QPoint(int(v[6]), int(v[7])), QSize(int(v[8] - v[6]), int(v[9] - v[7])));
    *placement = p;
    return true;
}

int LoadWindowPlacement(WindowPlacement* placement, const QString& key)
{
    const QString text = ProgramSettings::getString(SettingsKeys::Windows, key);
    if (text.isEmpty())
        return 0;
    // Malformed text gives 0 just like a missing key, so callers can keep their defaults in both
    // cases.
    return WindowPlacement::fromText(text, placement) ? 1 : 0;
}

void SaveWindowPlacement(const WindowPlacement& placement, const QString& key)
{
    // Works on a copy because the caller's placement must keep its minimised state.
    WindowPlacement stored = placement;
    if (stored.showCmd == WindowPlacement::ShowMinimized)
        stored.showCmd = WindowPlacement::ShowNormal;
    stored.minPosition = QPoint(-1, -1);
    ProgramSettings::writeString(SettingsKeys::Windows, key, stored.toText());
}

WindowPlacement placementOf(const QWidget* window)
{
    WindowPlacement p;
    if (window->isMaximized())
        p.showCmd = WindowPlacement::ShowMaximized;
    else if (window->isMinimized())
        p.showCmd = WindowPlacement::ShowMinimized;
    // Qt keeps normalGeometry only for top-level windows, so a child reports its current geometry.
    const QRect normal = window->isWindow() ? window->normalGeometry() : window->geometry();
    p.normal = normal.isValid() ? normal : window->geometry();
    return p;
}

QRect fitInside(const QRect& rect, const QRect& area)
{
    // The size is cut first because std::clamp needs its lower bound not above its upper. In an
    // area from 0 with width 1000, a rectangle at 900 with width 300 moves to 700.
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.left() + area.width() - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.top() + area.height() - fitted.height()));
    return fitted;
}

void setNormalRect(QWidget* window, const QRect& normal)
{
    // An empty rectangle, as in a default placement, leaves the window where it is.
    if (!normal.isValid() || normal.isEmpty())
        return;
    // A parent not shown yet has no laid-out size to go by.
    const QWidget* parent = window->isWindow() ? nullptr : window->parentWidget();
    const QRect area = parent && parent->isVisible() ? parent->rect() : QRect();
    window->setGeometry(area.isEmpty() ? normal : fitInside(normal, area));
}

void applyPlacement(QWidget* window, const WindowPlacement& placement)
{
    // The geometry has to come before maximising, so that restoring the window returns to this
    // rectangle. Flags, the stored positions and a minimised state are not applied.
    setNormalRect(window, placement.normal);
    if (placement.showCmd == WindowPlacement::ShowMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
