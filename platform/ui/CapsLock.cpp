/*
 * Keeps one process-wide flag for the lock, starting as off, and corrects it from key presses.
 * TrackCapsLock hangs a filter on the application object, which passes presses arriving at a
 * window to NoteKeyForCapsLock and consumes none of them.
 */
#include "CapsLock.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <atomic>

namespace {

std::atomic<bool> capsOn{false};

class CapsLockFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A press passes the filter once at its window and again at every widget it is
        // offered to; the window sees each press exactly once.
        if (event->type() == QEvent::KeyPress && watched->isWindowType())
            NoteKeyForCapsLock(*static_cast<QKeyEvent*>(event));
        return false;
    }
};

}  // namespace

void TrackCapsLock()
{
    static bool installed = false;
    // Returning before the flag is set lets a call made without an application object be repeated
    // later.
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new CapsLockFilter(QCoreApplication::instance()));
}

bool IsCapsLockOn() { return capsOn.load(); }

void NoteKeyForCapsLock(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_CapsLock) {
        if (!key.isAutoRepeat())
            capsOn = !capsOn.load();
        return;
    }
    const QString text = key.text();
    // Digits, control keys and letters of caseless scripts prove nothing, so they leave the state
    // alone.
    if (text.size() != 1 || !text.front().isLetter() || text.front().isUpper() == text.front().isLower())
        return;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    // Shift inverts the lock: "a" typed with Shift gives false != true, so on; "A" with Shift
    // gives off.
    capsOn = text.front().isUpper() != shift;
}

bool IsContextMenuF10(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F10 && ((key.modifiers() & Qt::ShiftModifier) || IsCapsLockOn());
}
