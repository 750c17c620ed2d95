#pragma once
// One prepared SQLite statement. Values are always bound, never written into the SQL
// text. Statements live in the database's cache; whoever steps one resets it before
// handing control back (StatementScope), so that sets sharing it never see each other.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace dao {

class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Statement() { sqlite3_finalize(m_stmt); }
    // Ends the statement before its owner lets it go (its database is closing).
    void finalize()
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return m_stmt; }
    int parameterCount() const { return sqlite3_bind_parameter_count(m_stmt); }

    // Who bound the parameters last, for a writer that binds row after row and leaves the
    // parameters whose values did not change: it claims the statement after binding, and
    // any bind through this class gives the claim up.
    const void* boundBy() const { return m_boundBy; }
    void claimBindings(const void* owner) { m_boundBy = owner; }

    // Parameters count from 1.
    void bindInt(int index, qint64 value)
    {
        m_boundBy = nullptr;
        sqlite3_bind_int64(m_stmt, index, value);
    }
    void bindDouble(int index, double value)
    {
        m_boundBy = nullptr;
        sqlite3_bind_double(m_stmt, index, value);
    }
    void bindNull(int index)
    {
        m_boundBy = nullptr;
        sqlite3_bind_null(m_stmt, index);
    }
    // Copies the text; safe for temporaries.
    void bindText(int index, QStringView text);
    // Binds without copying: the string must stay alive and unchanged until the step.
    void bindTextNoCopy(int index, const QString& text)
    {
        m_boundBy = nullptr;
        sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
    }
    void bindBlobNoCopy(int index, const QByteArray& bytes)
    {
        m_boundBy = nullptr;
        sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    // Int types, bool, double, float, QString, QByteArray; anything else binds NULL.
    void bindValue(int index, const QVariant& value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_stmt); }
    void reset() { sqlite3_reset(m_stmt); }

    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    qint64 columnInt(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double columnDouble(int column) const { return sqlite3_column_double(m_stmt, column); }
    QString columnText(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    QByteArray columnBlob(int column) const
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return data ? QByteArray(data, sqlite3_column_bytes(m_stmt, column)) : QByteArray();
    }
    QVariant columnValue(int column) const;

private:
    sqlite3_stmt* m_stmt;
    const void* m_boundBy = nullptr;
};

// Resets the statement when the scope ends, whatever path leaves it.
class StatementScope {
public:
    explicit StatementScope(Statement* stmt) : m_stmt(stmt) {}
    ~StatementScope()
    {
        if (m_stmt)
            m_stmt->reset();
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    Statement* m_stmt;
};

}  // namespace dao
