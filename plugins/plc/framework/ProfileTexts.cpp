/*
 * Supplies the profile engine's messages by id. The installed source is asked first, and the
 * built-in English text steps in when there is no source or it returns an empty string.
 */
#include "ProfileTexts.h"

namespace {

// A plain pointer without a lock: set it before other threads ask for texts.
ProfileTextSource g_source = nullptr;

}  // namespace

void setProfileTextSource(ProfileTextSource source)
{
    g_source = source;
}

QString builtInProfileText(unsigned id)
{
    using namespace profiletext;
    switch (id) {
    case SyntaxError:
        return QStringLiteral("Syntax Error: %s");
    case EntryNotFound:
        return QStringLiteral("%s-entry not found");
    case MinAboveMax:
        return QStringLiteral("%s: min > max!");
    case UnknownBase:
        return QStringLiteral("%s\noctal/decimal/hexadecimal?");
    case IllegalParentheses:
        return QStringLiteral("%s: Illegal parentheses");
    case IllegalTargetFormat:
        return QStringLiteral("Illegal format in target ceck:\n\n[%s]\n%s");
    case RuleLimit:
        return QStringLiteral("The address rules stopped after %d steps at the key %s: "
                              "they lead back to themselves.");
    case StationNoTitle:
        return QStringLiteral("Station number:");
    default:
        // An unknown id yields an empty text, not an error.
        return QString();
    }
}

QString profileText(unsigned id)
{
    if (g_source) {
        const QString text = g_source(id);
        if (!text.isEmpty())
            return text;
    }
    return builtInProfileText(id);
}

// The arguments follow the order of the placeholders: RuleLimit has %d and then %s, so readRule
// passes the count before the key.
QString formatProfileText(unsigned id, std::initializer_list<FormatArg> args)
{
    return formatMessage(profileText(id), args);
}
