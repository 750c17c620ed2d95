/*
 * Cuts, parses and builds number texts by plain string work, so no value passes through a double
 * unless ParseConstant() is asked for one.
 */
#include "AmibValues.h"

#include <QLocale>

QString CutToDecimals(const QString& text, int decimals)
{
    const QString trimmed = text.trimmed();
    const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
    if (point < 0)
        return trimmed;
    // An exponent keeps the text as typed: cutting it would change the value's size.
    if (trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return trimmed;
    if (decimals <= 0)
        return trimmed.left(point);
    // left() stops at the end of the text, so "1.5" with 3 places stays "1.5".
    return trimmed.left(point + 1 + decimals);
}

bool ParseConstant(const QString& text, double* value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // On failure *value keeps its old content; a null value just tests the text.
    if (ok && value)
        *value = v;
    return ok;
}

QString LimitText(char type, const QString& constant, qint32 id)
{
    switch (type) {
    case 'K':
        return QStringLiteral("K") + constant;
    case 'A':
        return QStringLiteral("A") + QString::number(id);
    default:
        return QString();
    }
}
