#pragma once
// Reading all rows of one owner key before they are removed.
#include "CDaoUserRecordset.h"

#include <QString>

#include <vector>

namespace objects {

// The rows of set under owner, in order; false on a read error.
template <class Row>
bool rowsOf(CDaoUserRecordset* set, long owner, std::vector<Row>& rows)
{
    rows.clear();
    if (!set)
        return false;
    Row row;
    int rc = set->Read(owner, &row);
    while (rc == 0) {
        rows.push_back(row);
        rc = set->Read(-1, &row);
    }
    return rc == 1;
}

// The number written after the type letter of a reference text ("A123" -> 123).
inline long referencedId(const QString& text)
{
    bool ok = false;
    const long id = text.mid(1).trimmed().toLong(&ok);
    return ok ? id : 0;
}

}  // namespace objects
