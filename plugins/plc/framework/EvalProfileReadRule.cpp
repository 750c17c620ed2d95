/*
 * Reads an address text by following the numbered rules of a profile section. A rule may use up
 * the front of the text, set address fields through a statement, and name the rule that comes
 * next; the run ends when none is named, and the text must be used up by then. ReadRun works
 * directly on the caller's rest string, so after an exception the unread part still tells where
 * reading stopped. EvalProfileReadRule turns the exception's code into a message and returns 0 for
 * success or the position of the error, counted from 1.
 */
#include "ProfileExpression.h"
#include "ProfileNumbers.h"
#include "ProfileRuleRun.h"
#include "ProfileRules.h"
#include "ProfileTexts.h"

#include <limits>

namespace {

// Returns -1 for a character that is no digit of the base, such as '8' in base 8, which is how
// numberRule finds the end of a number.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    return v < base ? v : -1;
}

class ReadRun : public ProfileRuleRun {
public:
    ReadRun(const ProfileFile& profile, const QString& section, PcAddress& pc, ProfileRuleState& state,
            QString& rest)
        : ProfileRuleRun(profile, section, pc, state), m_rest(rest)
    {
    }

    // The start key is used as given, while later targets are numbers that get the prefix "Read":
    // target 12 continues at "Read12".
    void run(const QString& startKey)
    {
        QString key = startKey;
        for (;;) {
            const QString rule = readRule(key);
            QString next;
            // Taking the first character relies on readRule giving a rule that is not empty.
            switch (rule.front().unicode()) {
            case '(':
                next = numberRule(key, rule);
                break;
            case '<':
                next = literalRule(key, rule);
                break;
            case '?':
                next = comparisonRule(key, rule);
                break;
            case 'C':
                next = statementRule(rule);
                break;
            // The whole rule without its spaces, E included, is the name of an error text in the
            // language section.
            case 'E': {
                QString name = rule;
                name.remove(u' ');
                throw CErrException(4, name);
            }
            case 'I':
            case 'i':
                next = familyRule(key, rule);
                break;
            default:
                syntaxError(key, rule);
            }
            if (next.isEmpty())
                break;
            key = QStringLiteral("Read") + next;
        }
        if (!m_rest.isEmpty())
            throw CErrException(5, QString());
    }

private:
    // (min,max)base[low,high]statement,next,else
    QString numberRule(const QString& key, const QString& rule)
    {
        // With "(1,3)D[0,255]stmt,5,7" the text "12.3" assigns 12 and goes on at 5 with ".3" left,
        // while "300" is out of range and goes on at 7. The unchanged rule is kept for error
        // messages.
        QString r = rule;
        r.remove(u' ');
        const qsizetype comma = r.indexOf(u',');
        const qsizetype close = comma < 0 ? -1 : r.indexOf(u')', comma + 1);
        // A character must follow the parenthesis, since the base is read from there. A failed
        // search is handed on as -1, so one test covers both.
        if (close < 0 || close + 1 >= r.size())
            syntaxError(key, rule);
        const int minDigits = qint32(leadingInteger(QStringView(r).mid(1, comma - 1)));
        const int maxDigits = qint32(leadingInteger(QStringView(r).mid(comma + 1, close - comma - 1)));

        qsizetype open = close + 1;
        int base = 10;
        // One character names the base; a '[' right away means decimal.
        switch (r[open].unicode()) {
        case '[':
            break;
        case '1': case 'D': case 'd':
            ++open;
            break;
        case '8': case 'O': case 'o':
            base = 8;
            ++open;
            break;
        case 'F': case 'H': case 'f': case 'h':
            base = 16;
            ++open;
            break;
        default:
            throw CErrException(1, formatProfileText(profiletext::UnknownBase, {key + u'=' + rule}));
        }
        const qsizetype boundComma = open < r.size() && r[open] == u'[' ? r.indexOf(u',', open + 1) : -1;
        const qsizetype boundClose = boundComma < 0 ? -1 : r.indexOf(u']', boundComma + 1);
        const qsizetype statementEnd = boundClose < 0 ? -1 : r.indexOf(u',', boundClose + 1);
        if (statementEnd < 0)
            syntaxError(key, rule);
        const qsizetype nextEnd = r.indexOf(u',', statementEnd + 1);
        const QString nextTarget = r.mid(statementEnd + 1, nextEnd < 0 ? -1 : nextEnd - statementEnd - 1);
        // Without a third part, failure goes on at the same target as success, just without the
        // assignment.
        QString elseTarget = nextTarget;
        if (nextEnd >= 0) {
            const qsizetype elseEnd = r.indexOf(u',', nextEnd + 1);
            elseTarget = r.mid(nextEnd + 1, elseEnd < 0 ? -1 : elseEnd - nextEnd - 1);
        }

        // Bounds may be expressions and are compared unsigned, so a bound of -1 counts as
        // 4294967295. They are evaluated before input is used up, so an error in them is reported
        // at the start of the number.
        const quint32 low = quint32(evaluate(r.mid(open + 1, boundComma - open - 1)));
        const quint32 high = quint32(evaluate(r.mid(boundComma + 1, boundClose - boundComma - 1)));
        if (high < low)
            throw CErrException(2, key);

        // Digits beyond the maximum stay in the text for the next rule.
        qsizetype count = 0;
        while (count < maxDigits && count < m_rest.size() && digitValue(m_rest[count], base) >= 0)
            ++count;
        bool inRange = false;
        // With too few digits the text stays untouched for the else rule, but a number out of
        // range has already been removed. A minimum of 0 makes the number optional: no digits
        // count as 0, which passes if the lower bound is 0. The value is computed modulo 2^32, so
        // the digit limit should keep it below that.
        if (count >= minDigits) {
            quint32 x = 0;
            for (qsizetype i = 0; i < count; ++i)
                x = x * quint32(base) + quint32(digitValue(m_rest[i], base));
            m_rest.remove(0, count);
            inRange = x >= low && x <= high;
            if (inRange)
                assign(r.mid(boundClose + 1, statementEnd - boundClose - 1), x);
        }
        const QString& target = inRange ? nextTarget : elseTarget;
        // A target that does not begin with a digit names an error text and ends the run with it.
        if (!startsWithDigit(target))
            throw CErrException(4, target);
        return targetNumber(target);
    }

    void assign(const QString& text, quint32 x)
    {
        // The order matters: a named statement is resolved before it is checked, and "=#x" is
        // added before "#x" is replaced. For the number 12, "Base" becomes "Base=12" and
        // "Base=#x*2" becomes "Base=12*2".
        QString statement = resolveNamed(text);
        statement.remove(u' ');
        if (CountParenBalance(statement) != 0)
            throw CErrException(1, formatProfileText(profiletext::IllegalParentheses, {statement}));
        if (!statement.contains(u'='))
            statement += QStringLiteral("=#x");
        statement.replace(QStringLiteral("#x"), QString::number(x));
        EvalProfileStatement(statement, pc(), state());
    }

    // <text>next,else
    QString literalRule(const QString& key, const QString& rule)
    {
        // "<DB>3,9" turns "DB10" into "10" and goes on at 3, while "MW4" stays whole and goes on
        // at 9. Spaces are kept here, since they may belong to the literal, and case matters.
        // Without a comma both outcomes share one target, which makes the literal optional.
        const qsizetype close = rule.indexOf(u'>');
        if (close < 0)
            syntaxError(key, rule);
        const QStringView text = QStringView(rule).mid(1, close - 1);
        QString target = rule.mid(close + 1);
        if (m_rest.startsWith(text)) {
            m_rest.remove(0, text.size());
        } else {
            const qsizetype comma = target.indexOf(u',');
            if (comma >= 0)
                target = target.mid(comma + 1);
        }
        if (!startsWithDigit(target))
            throw CErrException(4, target);
        return targetNumber(target);
    }

    // Cname,next
    QString statementRule(const QString& rule)
    {
        // The C belongs to the name that is looked up. No text is used up, and a rule without a
        // comma ends the run after its statement.
        QString r = rule;
        r.remove(u' ');
        const qsizetype comma = r.indexOf(u',');
        const QString name = r.left(comma);
        const QString statement = profile().getString(section(), name);
        if (statement.isEmpty())
            throw CErrException(3, name);
        EvalProfileStatement(statement, pc(), state());
        return comma < 0 ? QString() : targetNumber(QStringView(r).mid(comma + 1));
    }

    // This class removes characters from the front alone, so the rest remains the tail of the
    // input; the error messages depend on that.
    QString& m_rest;
};

// 1-based; the last place where the rest starts that lies at least three characters behind
// the one before.
qsizetype errorPosition(const QString& input, const QString& rest)
{
    // A short rest can occur earlier in the input as well: in "1.1.1" with "1" left, the search
    // goes from index 0 to index 4 and returns 5.
    qsizetype p = input.indexOf(rest);
    if (p < 0)
        p = 0;
    for (qsizetype next = input.indexOf(rest, p + 3); next >= 0; next = input.indexOf(rest, p + 3))
        p = next;
    return p + 1;
}

// A missing entry gives a message with its name, so the user does not get an empty text.
QString languageText(const ProfileFile& profile, const QString& languageSection, const QString& name)
{
    const QString text = profile.getString(languageSection, name);
    return text.isEmpty() ? formatProfileText(profiletext::EntryNotFound, {name}) : text;
}

}  // namespace

int EvalProfileReadRule(const QString& startKey, const QString& input, const QString& section,
                        const QString& profilePath, PcAddress& pc, QString* messageOut,
                        const QString& languageSection, ProfileRuleState& state)
{
    const ProfileFile profile(profilePath);
    QString rest = input;
    try {
        ReadRun(profile, section, pc, state, rest).run(startKey);
        return 0;
    } catch (const CErrException& error) {
        // The position is taken from what the run left unread, before the message is built,
        // because the marker below uses it too.
        const qsizetype position = errorPosition(input, rest);
        QString message;
        switch (error.code()) {
        case 2:
            message = formatProfileText(profiletext::MinAboveMax, {error.message()});
            break;
        case 3:
            message = formatProfileText(profiletext::EntryNotFound, {error.message()});
            break;
        case 4:
            message = languageText(profile, languageSection, error.message());
            // With text left, the position lies inside the input and can be overwritten: "DB5X"
            // stopped at "X" shows the input and below it "DB5^".
            if (!rest.isEmpty()) {
                QString marked = input;
                marked[position - 1] = u'^';
                message += QStringLiteral("\n\n") + input + u'\n' + marked;
            }
            break;
        case 5:
            // The caret follows the part that was read, so it stands under the first surplus
            // character.
            message = profile.getString(languageSection, QStringLiteral("ExtraChar")) + u'\n' + input + u'\n'
                + input.left(input.size() - rest.size()) + u'^';
            break;
        case 6:
            message = formatProfileText(profiletext::IllegalTargetFormat, {section, error.message()});
            break;
        // Here the exception carries its finished message, as the syntax errors of code 1 raised
        // above do.
        default:
            message = error.message();
            break;
        }
        if (messageOut)
            *messageOut = message;
        // The position is at least 1, so an error cannot be taken for the 0 of success.
        return int(qMin<qsizetype>(position, std::numeric_limits<int>::max()));
    }
}
