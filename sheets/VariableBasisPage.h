#pragma once
// What the basic pages of the variable sheets share: how the name and group combos are set
// up, the access-mode combo and option box, and how a command of the name combo turns the
// sheet to another object, a new one or a copy.
#include "CCBObjektName.h"
#include "CVisuDoc.h"
#include "SheetProtocol.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QObject;

// The name combo's flags: free typing for a new object, the picker's own for one opened
// from a picker.
unsigned short variableNameFlags(const CVisuDoc* doc, int command);

template <class Basic>
void initNameAndGroup(Basic& basic, DocTable table, CCBObjektName* name, CCBObjektName* group)
{
    CVisuDoc* doc = basic.document();
    name->Init(doc ? doc->nameList(table) : nullptr, basic.typedName, Basic::IdName,
               variableNameFlags(doc, basic.command));
    group->Init(doc ? doc->nameList(TabGroup) : nullptr, basic.group, Basic::IdGroup, 0x215);
}

// The model's access mode follows the combo, and a click on the option box marks the
// option changed; modified marks the page.
void connectModeAndOption(QObject* page, QComboBox* modeCombo, QCheckBox* option, int& mode, int& changeMask,
                          std::function<void()> modified);

// Loads the object chosen in the name combo; a sheet for a new object still stores a new one.
template <class Sheet>
void loadChosenObject(Sheet& sheet, long id)
{
    sheet.OnSheetLoad(qint32(id), SheetPageBit::All);
    if (sheet.basic().command == SheetCommand::New)
        sheet.basic().currentId = 0;
}

// The sheet turns to a new object named as typed, with every page reloaded.
template <class Sheet>
void turnIntoNew(Sheet& sheet, const QString& typedName)
{
    sheet.basic().TurnIntoNew(typedName);
    sheet.OnSheetLoad(0, SheetPageBit::All);
    sheet.basic().modified = true;
}

// The sheet turns to a copy of the object it shows.
template <class Sheet>
void turnIntoCopy(Sheet& sheet)
{
    sheet.basic().TurnIntoCopy();
    sheet.OnSheetLoad(0, 0);
}
