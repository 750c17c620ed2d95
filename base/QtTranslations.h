#pragma once
// Qt's own texts (standard buttons, file and print dialogs) in the language of the pack in
// use, from the distribution's Qt translations (qtbase_<language>.qm).
#include <QString>

// Installs the translation of language ("de", "fr", ...) and removes the one before;
// empty or "en" leaves Qt's own English. Does nothing outside the application's thread
// or before the application object exists. False when no translation file was found.
bool useQtTranslations(const QString& language);

// The language whose translation is installed; empty when none.
QString qtTranslationsLanguage();

// Where the Qt translations are looked for; the library's own folder unless set (tests).
void setQtTranslationsFolder(const QString& folder);
