/*
 * Turns a PLC address into text by walking the Write rules of one profile section.
 * EvalProfileWriteRule opens the profile and starts a WriteRun, which begins at Write0; a rule may
 * append text and yields the number of the next rule, and an empty number ends the chain. A suffix
 * with bit and format name may follow. Errors travel as CErrException up to EvalProfileWriteRule,
 * which turns them into a return code and a message for the sink.
 */
#include "FormatList.h"
#include "ProfileNumbers.h"
#include "ProfileRuleRun.h"
#include "ProfileRules.h"
#include "ProfileTexts.h"

namespace {

// Longest field a number rule writes; a larger width in a profile is cut to it.
constexpr int MaxFieldWidth = 255;

// One walk over one section. The output is held by reference, so text appended before an exception
// outlives this object.
class WriteRun : public ProfileRuleRun {
public:
    WriteRun(const ProfileFile& profile, const QString& section, PcAddress& pc, ProfileRuleState& state,
             QString& out)
        : ProfileRuleRun(profile, section, pc, state), m_out(out)
    {
    }

    void run()
    {
        QString key = QStringLiteral("Write0");
        for (;;) {
            const QString rule = readRule(key);
            QString next;
            // The first character selects the kind of rule. front() requires a non-empty rule, so
            // readRule has to deliver one.
            switch (rule.front().unicode()) {
            case '<':
                next = literalRule(key, rule);
                break;
            case '[':
                next = numberRule(key, rule);
                break;
            case '?':
                next = comparisonRule(key, rule);
                break;
            case 'I':
            case 'i':
                next = familyRule(key, rule);
                break;
            default:
                syntaxError(key, rule);
            }
            if (next.isEmpty())
                break;
            key = QStringLiteral("Write") + next;
        }
        // The state can suppress the suffix; this is tested after the chain, so the value left by
        // the last rule decides.
        if (!state().suffixSwitch)
            appendSuffix();
    }

private:
    // <text>,next
    QString literalRule(const QString& key, const QString& rule)
    {
        // The comma is searched behind the ">", so the text itself may hold commas: "<DB,>,3"
        // writes "DB," and passes "3" on as the target.
        const qsizetype close = rule.indexOf(u'>');
        const qsizetype comma = close < 0 ? -1 : rule.indexOf(u',', close + 1);
        if (comma < 0)
            syntaxError(key, rule);
        m_out += QStringView(rule).mid(1, close - 1);
        return targetNumber(QStringView(rule).mid(comma + 1));
    }

    // [expression],format,width,next
    QString numberRule(const QString& key, const QString& rule)
    {
        // Counting commas starts behind the "]". Once one search fails the later ones give -1 as
        // well, so the single test of comma3 covers the whole form.
        const qsizetype close = rule.indexOf(u']');
        const qsizetype comma1 = close < 0 ? -1 : rule.indexOf(u',', close + 1);
        const qsizetype comma2 = comma1 < 0 ? -1 : rule.indexOf(u',', comma1 + 1);
        const qsizetype comma3 = comma2 < 0 ? -1 : rule.indexOf(u',', comma2 + 1);
        if (comma3 < 0)
            syntaxError(key, rule);
        QString expression = rule.mid(1, close - 1);
        expression.remove(u' ');
        const qint32 value = evaluate(expression);

        const QStringView format = QStringView(rule).mid(comma1 + 1, comma2 - comma1 - 1);
        QString sign;
        QString digits;
        // Only the first character of the format counts, and an empty format means decimal. Upper
        // or lower case of F and H decides the case of the hexadecimal digits.
        switch (format.isEmpty() ? u'1' : format.front().unicode()) {
        case '1': case 'D': case 'd':
            // As "%0*d": the sign comes first and counts towards the width.
            if (value < 0)
                sign = QStringLiteral("-");
            // Negating in 64 bits keeps -2147483648 exact, where a 32-bit negation would overflow.
            digits = QString::number(value < 0 ? -qint64(value) : qint64(value));
            break;
        case '8': case 'O': case 'o':
            digits = QString::number(quint32(value), 8);
            break;
        case 'F': case 'H':
            // The cast shows the 32-bit pattern without a sign, so -1 becomes FFFFFFFF.
            digits = QString::number(quint32(value), 16).toUpper();
            break;
        case 'f': case 'h':
            digits = QString::number(quint32(value), 16);
            break;
        default:
            throw CErrException(1, formatProfileText(profiletext::UnknownBase, {key + u'=' + rule}));
        }
        const qint32 width = qint32(leadingInteger(QStringView(rule).mid(comma2 + 1, comma3 - comma2 - 1)));
        // Value -5 with width 4 leaves a pad of 2 and writes "-005". A number longer than its
        // width gives a negative pad, taken as 0 below, so digits are not cut off.
        const qsizetype pad = qBound(0, width, MaxFieldWidth) - sign.size() - digits.size();
        m_out += sign + QString(qMax<qsizetype>(pad, 0), u'0') + digits;
        return targetNumber(QStringView(rule).mid(comma3 + 1));
    }

    void appendSuffix()
    {
        if (!profile().getString(section(), QStringLiteral("ShowBit")).isEmpty())
            m_out += QStringLiteral("; Bit ") + QString::number(pc().Adr_Bit);
        const QString formats = profile().getString(section(), QStringLiteral("Frmt"));
        // The separator is written even when nameAt has no name for the format number.
        if (!formats.isEmpty())
            m_out += QStringLiteral("; ") + FormatList(formats).nameAt(pc().Adr_Frmt);
    }

    QString& m_out;
};

}  // namespace

int EvalProfileWriteRule(PcAddress& pc, QString* textOut, const QString& profilePath, const QString& section,
                         const ProfileMessageSink& sink, ProfileRuleState& state)
{
    const ProfileFile profile(profilePath);
    // Declared outside the try block so that the text written before a failure is still there for
    // textOut.
    QString out;
    int code = 0;
    try {
        WriteRun(profile, section, pc, state, out).run();
    } catch (const CErrException& error) {
        code = error.code();
        QString message;
        if (code == 6) {
            message = formatProfileText(profiletext::IllegalTargetFormat, {section, error.message()});
        } else {
            // Other codes put the section name on a line of its own; codes 1 and 3 add detail, and
            // any further code leaves just that line.
            message = u'[' + section + QStringLiteral("]\n");
            if (code == 1)
                message += error.message();
            else if (code == 3)
                message += formatProfileText(profiletext::EntryNotFound, {error.message()});
        }
        if (sink)
            sink(RuleErrorMessageId, RuleErrorCaptionId, 0, message, QString(), QString());
    }
    // Filled on failure too, so callers must look at the return code to tell a partial text from a
    // finished one.
    if (textOut)
        *textOut = out;
    return code;
}
