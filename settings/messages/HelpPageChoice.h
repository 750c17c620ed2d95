#pragma once
// The page choice moves a help page's use before the message row is written; a row that
// could not be written gives it back.
#include <QtGlobal>

class CVisuDoc;

void giveBackHelpPageChoice(CVisuDoc* document, qint32 previous, qint32 chosen);
