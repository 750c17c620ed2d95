#pragma once
// What the pages of the list sheets share: their texts and the group combo.
#include <QString>

class CVisuDoc;
class QComboBox;

namespace ListText {
inline constexpr unsigned General = 81610, Entries = 81611, Name = 81612, Group = 81613, Comment = 81614,
                          Number = 81615, Option = 81616, Option0 = 81617, Option1 = 81618, Text = 81619,
                          Reference = 81620, EditLanguage = 81621, ReferenceLanguage = 81622, First = 81623,
                          Last = 81624, Pictures = 81625, Folder = 81626, Sizable = 81627, SizeFormat = 81628,
                          Font = 81629, Characters = 81630, Add = 81631, Remove = 81632, CharacterHeader = 81633,
                          CharTable = 81635, NewEntry = 51536;
}

// The project's groups with the current one typed in.
void fillGroupCombo(QComboBox* combo, CVisuDoc* doc, const QString& current);
