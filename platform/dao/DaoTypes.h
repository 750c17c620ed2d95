#pragma once
// DAO field types and attributes as table definitions name them, and how a column keeps
// them in SQLite: the declared type carries DAO type and size ("TEXT(31)", "SMALLINT(2)"),
// so that an existing table can be checked against its definition. The names are chosen
// so that SQLite gives each column the right affinity.
#include <QString>
#include <QStringView>
#include <QtGlobal>

enum DaoFieldType : qint16 {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

enum DaoFieldAttribute : qint32 {
    dbFixedField = 0x1,
    dbVariableField = 0x2,
    dbAutoIncrField = 0x10,
};

namespace dao {

// "TEXT(31)" for (dbText, 31); type numbers without a name give "DAO<n>(size)".
QString declaredType(int type, int size);

struct DeclaredType {
    int type = 0;
    int size = 0;
    bool valid = false;
};
// Reads back what declaredType wrote (case-blind, blanks allowed); anything else is invalid.
DeclaredType parseDeclaredType(QStringView text);

inline bool isTextType(int type) { return type == dbText || type == dbMemo; }

// An identifier for SQL text: the name in double quotes, inner quotes doubled.
QByteArray quoteIdentifier(QStringView name);

// The SQL literal of a DAO default value expression: a text in double quotes becomes a
// string literal, a number stays a number, anything else is taken as a string. Null in,
// null out (no default).
QByteArray defaultLiteral(const QString& daoDefault);

}  // namespace dao
