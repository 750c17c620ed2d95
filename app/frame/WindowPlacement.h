#pragma once
// Window placements kept in the settings file, section "Windows", one key per window
// kind ("MainFrame", "DrawView", ...), as ten numbers: flags, show state, minimised
// position x and y, maximised position x and y, normal rectangle left, top, right, bottom.
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

struct WindowPlacement {
    static constexpr unsigned RestoreToMaximized = 2;  // flags
    static constexpr unsigned ShowNormal = 1;          // show states
    static constexpr unsigned ShowMinimized = 2;
    static constexpr unsigned ShowMaximized = 3;

    unsigned flags = 0;
    unsigned showCmd = ShowNormal;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normal;  // right and bottom exclusive, as stored

    QString toText() const;
    // False when text does not hold all ten numbers.
    static bool fromText(const QString& text, WindowPlacement* placement);
};

// 1 when a placement is stored under key, else 0.
int LoadWindowPlacement(WindowPlacement* placement, const QString& key);
// A minimised window is stored as normal, and the minimised position always as -1, -1.
void SaveWindowPlacement(const WindowPlacement& placement, const QString& key);

// The placement of a top-level or MDI child window as it is now.
WindowPlacement placementOf(const QWidget* window);
// Puts the window where the placement says (normal rectangle, then the show state).
void applyPlacement(QWidget* window, const WindowPlacement& placement);
// Sets the window's normal rectangle; a child window (a project or editor window in the
// main window) is moved, and shrunk where it must, to lie wholly inside its parent's
// free area, so that no part of it comes back under the docked windows.
void setNormalRect(QWidget* window, const QRect& normal);
// The rectangle moved, and shrunk where it must, to lie wholly inside area.
QRect fitInside(const QRect& rect, const QRect& area);
