#pragma once
// Caps Lock as the keyboard last showed it. Qt reports no lock state, so the state is
// followed from the key presses the application sees: the lock key toggles it and every
// letter typed corrects it (an upper-case letter without Shift means it is on).
class QKeyEvent;

// Starts following the keyboard (once per process; needs the application object).
void TrackCapsLock();
bool IsCapsLockOn();
// Feeds one key press to the tracker (the application's filter does this for every press).
void NoteKeyForCapsLock(const QKeyEvent& key);
// F10 with Shift held or Caps Lock on: the context-menu key of lists and name fields.
bool IsContextMenuF10(const QKeyEvent& key);
