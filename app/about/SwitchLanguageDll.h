#pragma once
// Changing the language pack while the program runs.
#include <QString>

class QWidget;

// Loads fileName from the program's pack folder and makes it the pack in use; windows
// retranslate through LanguageEvents. A given dialog gets its caption and OK/Cancel
// texts from the new pack. 1 on success, 0 when the pack cannot be loaded (nothing
// changes then).
int SwitchLanguageDll(QWidget* dialog, const QString& fileName);
