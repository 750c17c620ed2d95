#pragma once
// The help index "HtmlFind.ids": for every help context number defined in the help
// map files ("*.hm") of the program folder, the compiled help file that holds it.
// Context help reads it to find the file of a number.
#include <QString>

// Rebuilds the index at indexPath from the ".hm" files of mapFolder when their count
// changed or one is newer than the index. True when it was rewritten. A file error ends
// the rebuild quietly.
bool UpdateHelpIndex(const QString& mapFolder, const QString& indexPath);
