/*
 * Translates between DAO column descriptions and SQLite's SQL text. One name table serves both
 * directions, so a type written by declaredType() comes back from parseDeclaredType() with the
 * same number and size. The other functions quote names and default values for the statements
 * built from them.
 */
#include "DaoTypes.h"

#include <QRegularExpression>

namespace dao {

namespace {

struct TypeName {
    int type;
    const char* name;
};

constexpr TypeName kTypeNames[] = {
    {dbBoolean, "BIT"},       {dbByte, "TINYINT"},     {dbInteger, "SMALLINT"}, {dbLong, "INTEGER"},
    {dbCurrency, "CURRENCY"}, {dbSingle, "REAL"},      {dbDouble, "FLOAT"},     {dbDate, "DATETIME"},
    {dbBinary, "BINARY"},     {dbText, "TEXT"},        {dbLongBinary, "LONGBINARY"},
    {dbMemo, "LONGTEXT"},
};

// Doubles single quotes, so it's becomes 'it''s'. Going byte by byte works because no multi-byte
// UTF-8 character contains the quote's byte.
QByteArray stringLiteral(QStringView text)
{
    QByteArray out = "'";
    for (char c : text.toUtf8()) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

}  // namespace

QString declaredType(int type, int size)
{
    for (const TypeName& t : kTypeNames)
        if (t.type == type)
            return QStringLiteral("%1(%2)").arg(QLatin1String(t.name)).arg(size);
    return QStringLiteral("DAO%1(%2)").arg(type).arg(size);
}

DeclaredType parseDeclaredType(QStringView text)
{
    DeclaredType result;
    QString compact = text.toString().remove(u' ').toUpper();
    const qsizetype open = compact.indexOf(u'(');
    // No bracket gives -1 and a missing name 0; both are refused.
    if (open <= 0 || !compact.endsWith(u')'))
        return result;
    bool sizeOk = false;
    // For TEXT(31) the bracket is at 4 and the length is 8, so 2 characters from position 5 are
    // read: 31.
    const int size = QStringView(compact).mid(open + 1, compact.size() - open - 2).toInt(&sizeOk);
    if (!sizeOk)
        return result;
    const QStringView name = QStringView(compact).left(open);
    int type = 0;
    for (const TypeName& t : kTypeNames)
        if (name == QLatin1String(t.name))
            type = t.type;
    // Types without a name come back by number: DAO15(8) gives type 15 and size 8.
    if (type == 0 && name.startsWith(u"DAO")) {
        bool ok = false;
        type = name.mid(3).toInt(&ok);
        if (!ok)
            type = 0;
    }
    if (type == 0)
        return result;
    result.type = type;
    result.size = size;
    result.valid = true;
    return result;
}

QByteArray quoteIdentifier(QStringView name)
{
    QByteArray out = "\"";
    for (char c : name.toUtf8()) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

QByteArray defaultLiteral(const QString& daoDefault)
{
    if (daoDefault.isEmpty())
        return {};
    // Inner quotes are doubled in the DAO text: "a""b" is unwrapped to a"b and becomes the literal
    // 'a"b'.
    if (daoDefault.size() >= 2 && daoDefault.startsWith(u'"') && daoDefault.endsWith(u'"')) {
        QString inner = daoDefault.mid(1, daoDefault.size() - 2);
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return stringLiteral(inner);
    }
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    const QString trimmed = daoDefault.trimmed();
    if (number.match(trimmed).hasMatch())
        return trimmed.toLatin1();
    return stringLiteral(daoDefault);
}

}  // namespace dao
