/*
 * Supplies the steps a rule run is made of: fetching a rule by key, resolving and evaluating
 * operands, and picking the number of the next rule. The object stores references, so the profile,
 * section string, address and state must outlive it. Rule errors leave as CErrException, which the
 * code driving the run has to catch.
 */
#include "ProfileRuleRun.h"

#include "ProfileExpression.h"
#include "ProfileNumbers.h"
#include "ProfileRules.h"
#include "ProfileTexts.h"

QString ProfileRuleRun::readRule(const QString& key)
{
    // The count is never reset, so each run needs its own object. Failed reads count too; read
    // 10001 throws.
    if (++m_rulesRun > MaxRulesPerRun)
        throw CErrException(1, formatProfileText(profiletext::RuleLimit, {MaxRulesPerRun, key}));
    const QString rule = m_profile.getString(m_section, key);
    if (rule.isEmpty())
        throw CErrException(3, key);
    return rule;
}

QString ProfileRuleRun::resolveNamed(const QString& text) const
{
    // Only a capital "C" marks a key, and the value found is not resolved a second time even if it
    // begins with "C".
    if (!text.startsWith(u'C'))
        return text;
    const QString value = m_profile.getString(m_section, text);
    if (value.isEmpty())
        throw CErrException(3, text);
    return value;
}

qint32 ProfileRuleRun::evaluate(const QString& operandOrStatement)
{
    return EvalProfileStatement(resolveNamed(operandOrStatement), m_pc, m_state);
}

// Example: for "X[4][7],10,20,30" with operands that evaluate to 4 and 7, the left one is smaller,
// so the third target, "30", is returned. A greater left operand gives "10", equal ones "20".
QString ProfileRuleRun::comparisonRule(const QString& key, const QString& rule)
{
    QString r = rule;
    r.remove(u' ');
    if (r.size() < 2 || r[1] != u'[')
        syntaxError(key, rule);
    const qsizetype close1 = r.indexOf(u']', 2);
    const qsizetype open2 = close1 < 0 ? -1 : r.indexOf(u'[', close1 + 1);
    const qsizetype close2 = open2 < 0 ? -1 : r.indexOf(u']', open2 + 1);
    const qsizetype comma1 = close2 < 0 ? -1 : r.indexOf(u',', close2 + 1);
    const qsizetype comma2 = comma1 < 0 ? -1 : r.indexOf(u',', comma1 + 1);
    const qsizetype comma3 = comma2 < 0 ? -1 : r.indexOf(u',', comma2 + 1);
    // Each position is -1 once an earlier one was not found, so this one test covers every missing
    // bracket or comma.
    if (comma3 < 0)
        syntaxError(key, rule);
    // The comparison is unsigned: an operand of -1 counts as 4294967295 and so is greater than 5.
    const quint32 a = quint32(evaluate(r.mid(2, close1 - 2)));
    const quint32 b = quint32(evaluate(r.mid(open2 + 1, close2 - open2 - 1)));
    if (a > b)
        return targetNumber(QStringView(r).mid(comma1 + 1, comma2 - comma1 - 1));
    if (a == b)
        return targetNumber(QStringView(r).mid(comma2 + 1, comma3 - comma2 - 1));
    return targetNumber(QStringView(r).mid(comma3 + 1));
}

QString ProfileRuleRun::familyRule(const QString& key, const QString& rule) const
{
    const qsizetype comma1 = rule.indexOf(u',');
    const qsizetype comma2 = comma1 < 0 ? -1 : rule.indexOf(u',', comma1 + 1);
    if (comma2 < 0)
        throw CErrException(6, key + u'=' + rule);
    // The order must match the numbers of deviceFamily, 1 to 4. "IsVisu,12,15" gives "12" while
    // the family is 3, else "15".
    static const char16_t* const families[] = {u"IsText", u"IsGraphic", u"IsVisu", u"IsIPC"};
    const QStringView predicate = QStringView(rule).left(comma1);
    int family = 0;
    for (int i = 0; i < 4; ++i)
        if (predicate.compare(QStringView(families[i]), Qt::CaseInsensitive) == 0)
            family = i + 1;
    // An unknown predicate leaves family at 0 and takes the second target, as does a state without
    // a device family.
    if (family != 0 && family == m_state.deviceFamily)
        return targetNumber(QStringView(rule).mid(comma1 + 1, comma2 - comma1 - 1));
    return targetNumber(QStringView(rule).mid(comma2 + 1));
}

void ProfileRuleRun::syntaxError(const QString& key, const QString& rule)
{
    throw CErrException(1, formatProfileText(profiletext::SyntaxError, {key + u'=' + rule}));
}

QString ProfileRuleRun::targetNumber(QStringView target)
{
    qsizetype end = 0;
    while (end < target.size() && isAsciiDigit(target[end]))
        ++end;
    qsizetype start = 0;
    while (start < end && target[start] == u'0')
        ++start;
    // "012x" gives "12" and "000" gives "", so no target can lead back to rule 0.
    return target.mid(start, end - start).toString();
}

bool ProfileRuleRun::startsWithDigit(QStringView text)
{
    return !text.isEmpty() && isAsciiDigit(text.front());
}
