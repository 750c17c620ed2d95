#pragma once
// File-type lists are stored as "Description|*.a;*.b|...||"; Qt's dialogs take
// "Description (*.a *.b);;...".
#include <QString>

QString QtFilterFromList(const QString& list);
