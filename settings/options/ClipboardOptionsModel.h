#pragma once
// The clipboard page of the project options: how pasted objects are named (option N with
// the name affix), O and L of the paste options and the page contents a copied page takes
// along (mask P). It edits the application's values in memory; they are written at exit.
#include <QString>

class UserPrompts;

namespace clipopt {
inline constexpr unsigned TextSpecialSigns = 82105;

struct MenuItem {
    int command;
    unsigned text;
};
// Menu 462, the page contents a copied page takes along: one item per bit of P, in bit
// order, since an item is marked by the bit of its position.
inline constexpr unsigned PageContentsMenuId = 462;
inline constexpr MenuItem PageContentsMenu[16] = {
    {32816, 82150}, {32817, 82151}, {32818, 82152}, {32815, 82153}, {32915, 82154}, {32819, 82155},
    {33143, 82156}, {33148, 82157}, {32820, 82158}, {32825, 82159}, {32914, 82160}, {51716, 82161},
    {32771, 82162}, {32772, 82163}, {34159, 82164}, {34160, 82165}};
// The bit of P a command toggles; -1 for another command.
int BitOfCommand(int command);
// Whether the item of the command is offered for the target device type.
bool MenuItemEnabled(int command, int deviceType);
}  // namespace clipopt

struct ClipboardOptions {
    int n = 0;
    int o = 1;
    int l = 0;
    quint16 p = 0;
};

// "N%d;O%d;L%d;P%d;"; fields that do not read keep their defaults.
ClipboardOptions ParseClipboardOptions(const QString& text);
QString FormatClipboardOptions(const ClipboardOptions& options);
// The name "Example" gets under option N.
QString ClipboardPreview(int n, const QString& affix);

// The name check on the affix: 0 good (perhaps after a correction), 1 empty, 2 or 3 a
// correction declined (N 1 and N 2), 4 no N chosen (n < 0).
int CheckClipboardName(int n, QString& affix, UserPrompts& prompts);

class ClipboardOptionsModel {
public:
    // The application's values.
    void Read();
    // Into the application's values when changed. 0.
    int Store();

    ClipboardOptions options;
    QString affix;
    bool changed = false;
};
