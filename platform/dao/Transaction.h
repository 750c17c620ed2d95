#pragma once
// Scope of one transaction: begun on construction, rolled back on destruction unless
// committed. Nested scopes become savepoints of the outer one.
//
//     dao::Transaction tx(db);
//     if (!tx.isActive()) return -1;
//     ... several writes ...
//     return tx.commit() ? 0 : -1;
#include "DaoError.h"

namespace dao {

class Database;

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not begin (error() tells why).
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();
    const Error& error() const { return m_error; }

private:
    Database& m_db;
    bool m_active = false;
    Error m_error;
};

}  // namespace dao
