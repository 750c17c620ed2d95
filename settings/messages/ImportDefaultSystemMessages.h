#pragma once
// Fills one language of the system messages from the defaults the target's device
// library supplies ("number,text,priority,colour" per message), creating the messages
// that are missing. Runs without a window; asks before it overwrites a text (51640).
#include <QString>
#include <QStringList>

class CVisuDoc;

// language 1..32; key: the device library's name of the language.
void ImportDefaultSystemMessages(CVisuDoc* doc, int language, const QString& key);
// The same on a given default list (what the device library answered).
void ImportSystemMessageTexts(CVisuDoc* doc, int language, const QStringList& defaults);
