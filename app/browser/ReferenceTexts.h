#pragma once
// The texts of list cells that refer to other objects (format codes with bits 0x0F00):
// a PLC connection, a variable, a function, a port, a page, a type name or a text of the
// current language. Looked-up texts are kept until the table they came from changes, so
// ten thousand variables on one connection read that connection once.
#include "ListTableReader.h"

#include <QHash>
#include <QString>

class TableDefinition;
namespace dao {
class Database;
}

class ReferenceTexts {
public:
    explicit ReferenceTexts(dao::Database* db = nullptr);

    void setDatabase(dao::Database* db);
    // Index of the current language (its number less one), 0 to 31.
    void setLanguageIndex(int index);
    int languageIndex() const { return m_language; }

    // True for the codes whose cells show a looked-up text.
    static bool isReference(quint16 format);
    // The text of a reference code for a field value; empty for a value below 1.
    QString text(quint16 format, const FieldValue& value);
    // Forgets what came from tables changed since; true when anything was forgotten.
    bool dropChanged();
    void clear();

    // One field of the first row (in table order) whose key field holds key; empty when
    // there is none. Cached like the reference texts.
    QString lookup(const TableDefinition& table, const char* keyField, qint64 key, const char* resultField);
    // The same, of the first row whose flagField has a bit of mask set.
    QString lookupFlagged(const TableDefinition& table, const char* keyField, qint64 key, const char* flagField,
                          qint64 mask, const char* resultField);

private:
    struct Cache {
        QString table;
        quint64 stamp = 0;
        QHash<qint64, QString> texts;
    };
    Cache& cache(const TableDefinition& table, const QByteArray& id);
    // flagField null: no flag test.
    QString find(const TableDefinition& table, const char* keyField, qint64 key, const char* flagField, qint64 mask,
                 const char* resultField);
    QString languageText(const TableDefinition& table, qint64 id);
    QString limitText(const QString& stored);

    dao::Database* m_db = nullptr;
    int m_language = 0;
    QHash<QByteArray, Cache> m_caches;
};
