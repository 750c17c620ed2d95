#pragma once
// The clipboard page of the project options: how pasted objects are named (option N with
// the name affix), O and L of the paste options and the page contents a copied page takes
// along (mask P). It edits the application's values in memory; they are written at exit.
#include <QString>

class UserPrompts;

namespace clipopt {
inline constexpr unsigned TextSpecialSigns = 82105;
// The commands of the P menu, by bit.
inline constexpr int MenuCommands[16] = {32816, 32817, 32818, 32815, 32915, 32819, 33143, 33148,
                                         32820, 32825, 32914, 51716, 32771, 32772, 34159, 34160};
// The bit a menu command toggles; -1 for another command.
int BitOfCommand(int command);
// Whether the item of that bit is offered for the target device type.
bool MenuItemEnabled(int bit, int deviceType);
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
