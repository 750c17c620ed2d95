/*
 * Chooses the name combo's flags for the variable sheets and lets the mode combo and option box
 * write straight into the model.
 */
#include "VariableBasisPage.h"

#include "TypedCombos.h"

#include <QCheckBox>
#include <QComboBox>

unsigned short variableNameFlags(const CVisuDoc* doc, int command)
{
    if (command == SheetCommand::New)
        return 0x130;
    if (doc && doc->openedFromPicker())
        return 0x2500;
    return 0x100;
}

void connectModeAndOption(QObject* page, QComboBox* modeCombo, QCheckBox* option, int& mode, int& changeMask,
                          std::function<void()> modified)
{
    // mode is captured by reference, as changeMask is below, so both must outlive these
    // connections. Choosing the current mode again marks nothing.
    QObject::connect(modeCombo, &QComboBox::activated, page, [modeCombo, &mode, modified] {
        const int chosen = GetSelectedItemData(modeCombo);
        if (chosen != mode) {
            mode = chosen;
            modified();
        }
    });
    QObject::connect(option, &QCheckBox::clicked, page, [&changeMask, modified] {
        changeMask = 0x1001;
        modified();
    });
}
