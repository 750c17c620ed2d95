/*
 * Decides whether a text may serve as an object name or, where allowed, as a numeric constant. The
 * first character of the trimmed text chooses the branch: a digit, sign or point leads to the
 * constant, anything else to the search for forbidden characters.
 */
#include "ObjectNameRules.h"

#include <QLocale>
#include <QRegularExpression>

double ReadConstant(const QString& text)
{
    QString s = text.trimmed();
    s.replace(u'D', u'E').replace(u'd', u'e');
    // Only the start is anchored, so 1.5D3mm, turned into 1.5E3mm, reads as 1500.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(s);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(match.captured(0), &ok);
    return ok ? value : 0;
}

NameRuleResult CheckNameRules(const QString& name, bool allowEmpty, bool allowValue)
{
    NameRuleResult r;
    r.name = name.trimmed();
    if (r.name.isEmpty()) {
        r.id = 0;
        r.message = allowEmpty ? 0 : TextNameEmpty;
        return r;
    }
    if (QStringView(u".+-0123456789").contains(r.name.front())) {
        if (!allowValue) {
            r.message = TextNameStartsLikeValue;
            return r;
        }
        // Only the characters and the number of points are tested: 12x fails on the x, 1.2.3 on
        // its second point.
        const QStringView rest = QStringView(r.name).mid(1);
        bool digitsOnly = true;
        for (QChar c : rest)
            if (!QStringView(u".0123456789EeDd+-").contains(c))
                digitsOnly = false;
        if (!digitsOnly || r.name.count(u'.') > 1) {
            r.message = TextNameBadCharacter;
            return r;
        }
        r.id = -2;
        r.value = ReadConstant(r.name);
        return r;
    }
    for (QChar c : r.name)
        if (c == u',' || c == u';' || c == u'\'' || c.unicode() < 0x20) {
            r.message = TextNameBadCharacter;
            return r;
        }
    return r;
}
