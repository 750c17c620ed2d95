/*
 * Converts the clipboard options between their settings text and separate fields, checks the affix
 * for pasted names, and knows which page contents a device type offers. Read and Store work on the
 * shared program options; between them the page edits the model's copy, and only a model marked as
 * changed is written back.
 */
#include "ClipboardOptionsModel.h"

#include "LanguagePack.h"
#include "ProgramOptions.h"
#include "UserPrompts.h"

#include <QRegularExpression>

namespace clipopt {

namespace {

// Device types that do not offer an item.
enum : unsigned { Not1 = 1u << 1, Not2 = 1u << 2, Not3 = 1u << 3 };

// Bit t of refusedTypes set means that device type t does not offer the command.
struct ContentsBit {
    int command;
    unsigned refusedTypes;
};
// Bit n of P is the page content of the n-th command.
constexpr ContentsBit ContentsBits[16] = {
    {32816, 0},           {32817, 0},    {32818, 0},    {32815, 0},           {32915, 0},    {32819, Not2 | Not3},
    {33143, Not2},        {33148, Not1 | Not2},         {32820, Not3},        {32825, Not2 | Not3},
    {32914, Not3},        {51716, Not3}, {32771, 0},    {32772, 0},           {34159, 0},    {34160, 0}};

}  // namespace

// The place in the table is the bit number in P, so reordering entries would change the meaning of
// stored values.
int BitOfCommand(int command)
{
    for (int bit = 0; bit < 16; ++bit) {
        if (ContentsBits[bit].command == command)
            return bit;
    }
    return -1;
}

bool MenuItemEnabled(int command, int type)
{
    const int bit = BitOfCommand(command);
    if (bit < 0)
        return false;
    // Types outside 1 to 3 refuse nothing. Command 33148 has mask 2 | 4 = 6: type 2 tests 4 and is
    // refused, type 3 tests 8 and is offered.
    return type < 1 || type > 3 || !(ContentsBits[bit].refusedTypes & (1u << type));
}

}  // namespace clipopt

ClipboardOptions ParseClipboardOptions(const QString& text)
{
    ClipboardOptions options;
    // Read as far as the fields match, as the scanf form of the settings did.
    const QStringList parts = text.split(u';');
    int* fields[] = {&options.n, &options.o, &options.l};
    const QChar letters[] = {u'N', u'O', u'L', u'P'};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        const QString& part = parts[i];
        bool ok = false;
        const int value = part.mid(1).toInt(&ok);
        // Stops at the first mismatch and leaves the remaining defaults: "N1;O0;X2;P5" sets N and
        // O but neither L nor P.
        if (!part.startsWith(letters[i]) || !ok)
            break;
        if (i < 3)
            *fields[i] = value;
        else
            options.p = quint16(value);
    }
    return options;
}

QString FormatClipboardOptions(const ClipboardOptions& o)
{
    return QStringLiteral("N%1;O%2;L%3;P%4;").arg(o.n).arg(o.o).arg(o.l).arg(o.p);
}

QString ClipboardPreview(int n, const QString& affix)
{
    const QString example = QStringLiteral("Example");
    switch (n) {
    case 1: return affix + u'_' + example;
    case 2: return example + u'_' + affix;
    default: return example + QStringLiteral("_0");
    }
}

// Only 0 lets the store go on. After a yes, "5a" becomes "_5a" for N 1 and "a,b" becomes "a_b" for
// N 2; a no leaves the affix unchanged.
int CheckClipboardName(int n, QString& affix, UserPrompts& prompts)
{
    if (n < 0)
        return 4;
    if (affix.isEmpty())
        return 1;
    const auto ask = [&prompts] {
        return prompts.messageBox(QString(), loadText(clipopt::TextSpecialSigns),
                                  MessageBox::YesNo | MessageBox::IconQuestion) == Answer::Yes;
    };
    if (n == 1 && QStringLiteral("+-0123456789").contains(affix[0])) {
        if (!ask())
            return 2;
        affix.prepend(u'_');
    } else if (n == 2 && affix.contains(QRegularExpression(QStringLiteral("[,;']")))) {
        if (!ask())
            return 3;
        for (QChar& c : affix) {
            if (c == u',' || c == u';' || c == u'\'')
                c = u'_';
        }
    }
    return 0;
}

void ClipboardOptionsModel::Read()
{
    options = ParseClipboardOptions(programOptions().clipboardOptions);
    affix = programOptions().clipboardName;
    changed = false;
}

int ClipboardOptionsModel::Store()
{
    if (!changed)
        return 0;
    // The underscore put in front can make a 50-character affix 51 long, so it is cut again here.
    programOptions().clipboardName = affix.left(50);
    programOptions().clipboardOptions = FormatClipboardOptions(options);
    changed = false;
    return 0;
}
