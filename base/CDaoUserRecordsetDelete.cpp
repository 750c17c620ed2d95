// The record set's deletes.
#include "CDaoUserRecordset.h"
#include "CDaoUserRecordsetShared.h"

#include "CaseBlindFinds.h"
#include "Database.h"
#include "Transaction.h"

using namespace recordset_detail;

// ---------------------------------------------------------------------------------------
// Deleting rows

int CDaoUserRecordset::Del(long owner, long id, bool hard)
{
    if (owner == 0 || id < 0)
        return -5;
    if (OpenTest() != 0)
        return -1;
    if (m_db->isReadOnly())
        return failReadOnly();
    const int ownerF = ownerField();
    if (ownerF < 0 || (id > 0 && m_idField < 0))
        return -4;
    const int keyF = id > 0 ? m_idField : ownerF;
    const qint64 keyValue = id > 0 ? id : owner;
    leaveFieldMode();
    if (!refreshKeyset())
        return -1;
    setKeySearch(keyF, keyValue);

    const auto keyColumn = [&] { return dao::quoteIdentifier(m_def->columnName(keyF)); };
    const auto ownerColumn = [&] { return dao::quoteIdentifier(m_def->columnName(ownerF)); };
    // Rows found by their owner belong to it: the mark is one statement, which the engine
    // applies whole or not at all, with no check and no savepoint around it. A delete of
    // many objects marks a row or more for each of them, so its statements are kept.
    if (!hard && keyF == ownerF) {
        FieldStatements* cache = fieldStatements(keyF);
        const auto kept = [&](dao::Statement* FieldStatements::*slot, const auto& sql) -> dao::Statement* {
            if (cache && cache->*slot)
                return cache->*slot;
            dao::Statement* st = statement(sql());
            if (cache)
                cache->*slot = st;
            return st;
        };
        // An update that changes the column it finds the rows by first collects them in a
        // temporary table; the usual single row is found first and marked by its rowid.
        qint64 rows[2] = {0, 0};
        int found = 0;
        {
            dao::Statement* find = kept(&FieldStatements::findRows, [&] {
                return "SELECT rowid FROM " + m_quotedTable + " WHERE " + keyColumn() + " = ? LIMIT 2";
            });
            if (!find)
                return -1;
            dao::StatementScope scope(find);
            find->bindInt(1, keyValue);
            int rc;
            while ((rc = find->step()) == SQLITE_ROW)
                rows[found++] = find->columnInt(0);
            if (rc != SQLITE_DONE)
                return failDbRc(rc);
        }
        if (found == 0)
            return 1;
        dao::Statement* detach =
            found == 1 ? setByRowidStatement(ownerF)
                       : kept(&FieldStatements::setByKey, [&] {
                             return "UPDATE " + m_quotedTable + " SET " + ownerColumn() + " = ? WHERE " + keyColumn() +
                                    " = ?";
                         });
        if (!detach)
            return -1;
        dao::StatementScope scope(detach);
        detach->bindInt(1, -qint64(owner));
        detach->bindInt(2, found == 1 ? rows[0] : keyValue);
        const int rc = detach->step();
        if (rc != SQLITE_DONE)
            return failDbRc(rc);
        if (sqlite3_changes(m_db->handle()) == 0)
            return 1;
        const quint64 before = m_counter ? m_counter->changes : 0;
        noteWrite(false);
        if (CaseBlindFinds* finds = CaseBlindFinds::on(m_db))
            finds->followDelete(*this, before);
        markModified();
        return 0;
    }
    dao::Transaction tx(*m_db);
    if (!tx.isActive())
        return failDb(tx.error());
    std::vector<qint64> removed;
    if (hard) {
        dao::Statement* st =
            statement("DELETE FROM " + m_quotedTable + " WHERE " + keyColumn() + " = ? RETURNING rowid");
        if (!st)
            return -1;
        dao::StatementScope scope(st);
        st->bindInt(1, keyValue);
        int rc;
        while ((rc = st->step()) == SQLITE_ROW)
            removed.push_back(st->columnInt(0));
        if (rc != SQLITE_DONE)
            return failDbRc(rc);
        // Nothing changed: ended, not rolled back. A rollback would make every cache of
        // the database read again (and, in a transaction that changed the schema, the
        // engine its schema), which a paste of many objects pays once per object.
        if (removed.empty()) {
            tx.commit();
            return 1;
        }
    } else {
        // Every matching row must belong to this owner before any of them changes.
        dao::Statement* check =
            statement("SELECT " + ownerColumn() + " FROM " + m_quotedTable + " WHERE " + keyColumn() + " = ?");
        if (!check)
            return -1;
        int found = 0;
        bool foreign = false;
        {
            dao::StatementScope scope(check);
            check->bindInt(1, keyValue);
            int rc;
            while ((rc = check->step()) == SQLITE_ROW) {
                ++found;
                foreign = foreign || check->columnInt(0) != owner;
            }
            if (rc != SQLITE_DONE)
                return failDbRc(rc);
        }
        if (found == 0) {
            tx.commit();
            return 1;
        }
        if (foreign)
            return -5;
        dao::Statement* detach =
            statement("UPDATE " + m_quotedTable + " SET " + ownerColumn() + " = ? WHERE " + keyColumn() + " = ?");
        if (!detach)
            return -1;
        dao::StatementScope scope(detach);
        detach->bindInt(1, -qint64(owner));
        detach->bindInt(2, keyValue);
        const int rc = detach->step();
        if (rc != SQLITE_DONE)
            return failDbRc(rc);
    }
    if (!tx.commit())
        return failDb(tx.error());
    const quint64 before = m_counter ? m_counter->changes : 0;
    if (hard) {
        eraseKeys(removed);
        noteWrite(true);
    } else {
        noteWrite(false);
    }
    if (CaseBlindFinds* finds = CaseBlindFinds::on(m_db))
        finds->followDelete(*this, before);
    markModified();
    return 0;
}
