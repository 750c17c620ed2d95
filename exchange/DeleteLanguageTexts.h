#pragma once
// Removing the texts of one language: the language's text field of every row of the six
// text tables is emptied, and the page texts of that language are detached (their group
// ids negated) with the language's index field cleared. One transaction: all or nothing.
class LanguageTextDocument;

// 0 removed; -1 nothing changed: a language outside 1 to 32, the current language (said
// in a box with ask, else as a red output line), no such language definition, the user
// said No, or a database error part-way (everything rolled back and reported).
int DeleteLanguageTexts(LanguageTextDocument* doc, int language, bool ask);
