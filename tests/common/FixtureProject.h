#pragma once
// A project database built in code for the maintenance tests and benchmarks: a new
// project, record sets by table code bound as the document binds them (counting sets for
// the counted tables), tables created when rows are first written, objects numbered from
// one id counter.
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "MaintenanceDocument.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QString>

#include <map>
#include <memory>

class FixtureProject final : public MaintenanceDocument {
public:
    explicit FixtureProject(const QString& path) { NewProjekt(path, m_db); }
    // An existing project file, optionally read-only.
    FixtureProject(const QString& path, dao::Database::Access access)
    {
        dao::Error error;
        m_db = dao::Database::open(path, &error, access);
    }

    bool ok() const { return m_db != nullptr; }
    dao::Database& db() { return *m_db; }

    dao::Database* GetProjectDatabase() override { return m_db.get(); }
    CDaoUserRecordset* GetRecordsetForType(int code) override { return bound(code & 0xFF); }
    CDAOStructSet* GetStructSetForType(int code) override
    {
        return counted(code & 0xFF) ? static_cast<CDAOStructSet*>(bound(code & 0xFF)) : nullptr;
    }
    svCommon* GetProjectInfo() override { return &info; }

    // The set of a table code, bound and not opened; null for no table code.
    CDaoUserRecordset* bound(int code)
    {
        auto found = m_sets.find(code);
        if (found != m_sets.end())
            return found->second.get();
        const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
        if (!def)
            return nullptr;
        std::unique_ptr<CDaoUserRecordset> made;
        if (counted(code))
            made = std::make_unique<CDAOStructSet>(*def, m_db.get());
        else
            made = std::make_unique<CDaoUserRecordset>(*def, m_db.get());
        made->SetDisplayMode(0);
        return m_sets.emplace(code, std::move(made)).first->second.get();
    }
    // The set of a table code, open on its table (created when missing).
    CDaoUserRecordset* set(int code)
    {
        CDaoUserRecordset* s = bound(code);
        if (s && !s->IsOpen() && s->Open(QString(), 2) != 0)
            return nullptr;
        return s;
    }

    // A new object under the next id; its id.
    template <class Row>
    long addObject(int code, Row row)
    {
        row.CommonID = ++m_lastId;
        return set(code)->Write(0, &row) == 0 ? row.CommonID : -1;
    }
    // A text row (first field [ParentID]) under the next id.
    long addText(int code, qint16 useCount = 0)
    {
        svHEADLINE_TEXT row;
        row.ParentID = ++m_lastId;
        row.UseCount = useCount;
        row.Text_00 = QStringLiteral("text %1").arg(row.ParentID);
        return set(code)->Write(0, &row) == 0 ? row.ParentID : -1;
    }
    // A dependent row; for tables with their own [ID] the new id, else 0.
    template <class Row>
    long addChild(int code, Row row)
    {
        if (set(code)->Write(0, &row) != 0)
            return -1;
        if constexpr (requires { row.ID; })
            return row.ID;
        return 0;
    }
    // A fresh id for a group of dependent rows.
    long newId() { return ++m_lastId; }

    int useCount(int code, long id) { return GetStructSetForType(code)->GetCounter(id); }
    void setUseCount(int code, long id, int count)
    {
        CDAOStructSet* s = GetStructSetForType(code);
        s->MoveCounter(id, count - s->GetCounter(id));
    }

    static bool counted(int code)
    {
        switch (code) {
        case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'N': case 'P':
        case 'R': case 'S': case 'T': case 'U': case 'V': case 'X': case 'Z':
        case 'd': case 'e': case 'h': case 'o': case 'p': case 's': case 't':
            return true;
        default:
            return false;
        }
    }

    svCommon info;

private:
    std::unique_ptr<dao::Database> m_db;
    std::map<int, std::unique_ptr<CDaoUserRecordset>> m_sets;
    long m_lastId = 0;
};
