#pragma once
// Small helpers the variable pages share: controls with their dialog ids, labels from
// numbered texts, showing and enabling by id, and the character table pasting into an
// edit field.
#include "ControlIds.h"

#include <QString>

class CVisuDoc;
class QLabel;
class QLineEdit;
class QWidget;

template <class W>
W* withId(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}

QLabel* sheetLabel(QWidget* parent, unsigned text, int id = 0);
void showItem(QWidget* page, int id, bool shown);
void enableItem(QWidget* page, int id, bool enabled);
// The character table from character 32; on OK its characters replace the selection
// of the edit (or go to the caret). True when something was pasted.
bool pasteFromCharTable(CVisuDoc* doc, QWidget* parent, QLineEdit* edit);
// The panel font of the document's current language (its [Font1]) for a text field that
// shows panel texts; the field keeps its font when the language has none.
void applyLanguageFont(CVisuDoc* doc, QWidget* field);
