#pragma once
// The record sets of one where-used search: opened on the project database for reading
// only (never checked or created, so a missing table reads as empty), kept for the
// search's life and handed out one user at a time; a nested use of a busy table gets a
// set of its own.
#include "CDaoUserRecordset.h"
#include "WhereUsedSearch.h"

#include "Filter.h"

#include <QHash>

#include <memory>
#include <unordered_map>
#include <vector>

class WhereUsedSearch::SetPool {
public:
    explicit SetPool(dao::Database* db) : m_db(db) {}

    // A set lent for one use; returns itself to the pool when it goes.
    class Lease {
    public:
        Lease(SetPool* pool, const TableDefinition* def, std::unique_ptr<CDaoUserRecordset> set)
            : m_pool(pool), m_def(def), m_set(std::move(set))
        {
        }
        Lease(Lease&&) = default;
        ~Lease()
        {
            if (m_set)
                m_pool->m_free[m_def].push_back(std::move(m_set));
        }
        CDaoUserRecordset* get() const { return m_set.get(); }
        CDaoUserRecordset* operator->() const { return m_set.get(); }

    private:
        SetPool* m_pool;
        const TableDefinition* m_def;
        std::unique_ptr<CDaoUserRecordset> m_set;
    };

    // A set on the table (null set when the table is not in the database).
    Lease acquire(const TableDefinition& def)
    {
        std::unique_ptr<CDaoUserRecordset> set;
        if (auto it = m_free.find(&def); it != m_free.end() && !it->second.empty()) {
            set = std::move(it->second.back());
            it->second.pop_back();
        } else if (exists(def)) {
            set = std::make_unique<CDaoUserRecordset>(def, m_db);
            if (set->Open(QString(), 0) != 0)
                set.reset();
        }
        return Lease(this, &def, std::move(set));
    }

    // Every row of the table that passes the filter, in table order: fn(row) each.
    template <class Row, class Fn>
    void query(const TableDefinition& def, const dao::Filter& filter, Fn fn)
    {
        Lease set = acquire(def);
        if (!set.get())
            return;
        set->SetFilter(filter);
        set->Requery();
        if (set->GetRecordCount() <= 0)
            return;
        Row row;
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
            fn(row);
    }
    template <class Row>
    std::vector<Row> rows(const TableDefinition& def, const dao::Filter& filter)
    {
        std::vector<Row> out;
        query<Row>(def, filter, [&](const Row& row) { out.push_back(row); });
        return out;
    }
    // The first row whose owner ([CommonID], else [ParentID]) is key; 0 found.
    template <class Row>
    int read(const TableDefinition& def, long key, Row* row)
    {
        auto it = m_keyed.find(&def);
        if (it == m_keyed.end()) {
            std::unique_ptr<CDaoUserRecordset> set;
            if (exists(def)) {
                set = std::make_unique<CDaoUserRecordset>(def, m_db);
                if (set->Open(QString(), 0) != 0)
                    set.reset();
            }
            it = m_keyed.insert(&def, std::shared_ptr<CDaoUserRecordset>(std::move(set)));
        }
        return it.value() ? it.value()->Read(key, row) : 1;
    }

private:
    bool exists(const TableDefinition& def)
    {
        auto it = m_exists.find(&def);
        if (it == m_exists.end()) {
            CDaoUserRecordset probe(def, m_db);
            it = m_exists.insert(&def, probe.FindTable() > 0);
        }
        return it.value();
    }

    dao::Database* m_db;
    QHash<const TableDefinition*, bool> m_exists;
    std::unordered_map<const TableDefinition*, std::vector<std::unique_ptr<CDaoUserRecordset>>> m_free;
    QHash<const TableDefinition*, std::shared_ptr<CDaoUserRecordset>> m_keyed;
};
