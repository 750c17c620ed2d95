#pragma once
// F1 and the what's-this click inside a dialog become one help request for the control
// concerned: its dialog control id (the standard OK, Cancel, Help and Apply buttons
// count as 1, 2, 9 and 12321), 0 when the request concerns no control.
#include <QPoint>

#include <functional>

class QWidget;

using ContextHelpHandler = std::function<unsigned long(int controlId, const QPoint& globalPos)>;

// Routes the dialog's help requests to handler (null: CHelp::OnHelp). Lives as long as
// the dialog.
void InstallContextHelp(QWidget* dialog, ContextHelpHandler handler = {});
// The control id a help request on widget inside dialog is for.
int HelpControlId(const QWidget* dialog, const QWidget* widget);
