#pragma once
// A reference holder that nothing in the program creates: a text, three table record sets
// and an optional database of its own, all closed when it goes.
#include "CDaoUserRecordset.h"
#include "Database.h"

#include <QString>

#include <memory>

class CMCReference {
public:
    explicit CMCReference(std::unique_ptr<dao::Database> database = nullptr)
        : m_database(std::move(database)), m_first(m_database.get()), m_second(m_database.get()),
          m_third(m_database.get())
    {
    }
    ~CMCReference()
    {
        for (CDaoUserRecordset* set : {&m_first, &m_second, &m_third}) {
            if (set->IsOpen())
                set->Close();
        }
    }
    CMCReference(const CMCReference&) = delete;
    CMCReference& operator=(const CMCReference&) = delete;

    QString m_strText;

private:
    // Declared first: the sets go before the database they were opened on.
    std::unique_ptr<dao::Database> m_database;
    CDaoUserRecordset m_first;
    CDaoUserRecordset m_second;
    CDaoUserRecordset m_third;
};
