#pragma once
// Dialog control ids: the numbers by which dialogs, data exchange and context help
// address a control, kept on the widget itself.
class QWidget;

void SetDlgCtrlID(QWidget* control, int id);
// 0 when the widget carries no id.
int GetDlgCtrlID(const QWidget* control);
// The first descendant of parent (parent itself included) with the id; null when none.
QWidget* GetDlgItem(QWidget* parent, int id);
