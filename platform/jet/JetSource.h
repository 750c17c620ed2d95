#pragma once
// What the conversion reads of a Jet file: its objects, the typed columns of a table and
// its rows in stored order. The libmdb reader is one source; tests script another.
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace jet {

enum class ObjectKind { Table, SystemTable, Query, LinkedTable };

struct Object {
    QString name;
    ObjectKind kind = ObjectKind::Table;
};

struct Column {
    QString name;
    int type = 0;        // DAO type, which is the Jet type
    int size = 0;        // characters for Text, bytes otherwise
    int attributes = 0;  // DAO field attributes (fixed, variable, auto-increment)
};

// One value as the file holds it.
struct Value {
    enum class Kind { Null, Integer, Double, Date, Bytes, Text8, Text16 };
    Kind kind = Kind::Null;
    qint64 integer = 0;  // Boolean (0/-1), Byte, Integer, Long, Currency (scaled by 10000)
    double real = 0;     // Single, Double, Date (day number from 1899-12-30)
    QByteArray bytes;    // Binary and OLE whole; Text8: the 8-bit text of a Jet 3 file
    QString text;        // Text16: the Unicode text of a Jet 4 file

    static Value null() { return {}; }
    static Value ofInteger(qint64 v) { Value x; x.kind = Kind::Integer; x.integer = v; return x; }
    static Value ofDouble(double v) { Value x; x.kind = Kind::Double; x.real = v; return x; }
    static Value ofDate(double v) { Value x; x.kind = Kind::Date; x.real = v; return x; }
    static Value ofBytes(QByteArray v) { Value x; x.kind = Kind::Bytes; x.bytes = std::move(v); return x; }
    static Value ofText8(QByteArray v) { Value x; x.kind = Kind::Text8; x.bytes = std::move(v); return x; }
    static Value ofText16(QString v) { Value x; x.kind = Kind::Text16; x.text = std::move(v); return x; }
};

using RowSink = std::function<bool(const std::vector<Value>& row)>;

class JetSource {
public:
    virtual ~JetSource() = default;
    // Every object of the catalogue; false when the catalogue cannot be read.
    virtual bool objects(std::vector<Object>* out) = 0;
    virtual bool columns(const QString& table, std::vector<Column>* out) = 0;
    // Hands each row to sink in stored order; stops when sink returns false. The number of
    // rows read, or -1 on a read error (error() says which).
    virtual qint64 readRows(const QString& table, const RowSink& sink) = 0;
    // The row count the table's definition claims; -1 when unknown.
    virtual qint64 storedRowCount(const QString& table) = 0;
    virtual QString error() const = 0;
};

}  // namespace jet
