#include "Transaction.h"

#include "Database.h"

namespace dao {

Transaction::Transaction(Database& db) : m_db(db) { m_active = m_db.begin(&m_error); }

Transaction::~Transaction() { rollback(); }

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_db.commit(&m_error);
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.rollback(&m_error);
}

}  // namespace dao
