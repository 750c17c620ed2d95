#pragma once
// The window inside which object-name fields see key-downs, double-clicks and right
// presses before their targets do. Property pages and pickers set it while they are
// shown and clear it (null) when they end.
class QEvent;
class QObject;
class QWidget;

void g_SetNameFieldScope(QWidget* scope);
QWidget* g_GetNameFieldScope();

// The application's message filter: hands such an event inside the scope to the
// object-name field it is for (the target or the target's parent); true when the field
// consumed it.
bool FilterNameFieldMessage(QObject* watched, QEvent* event);
