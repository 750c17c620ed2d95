/*
 * Builds project rows in memory for the tests to add to their document. Each function returns its
 * row by value, sets the fields it is given and leaves the others as the row's constructor made
 * them. Variables and pages get UseCount 1 by default, since unused rows can be left out of the
 * tables.
 */
#pragma once
// Rows for the table emitter tests, with the fields the tests vary.
#include "ProjectSchema.h"

#include <QString>

namespace tablerows {

inline svDMIB digital(int32_t id, const QString& name, qint16 uses = 1, int32_t fkt = 0, quint8 start = 0)
{
    svDMIB row;
    row.CommonID = id;
    row.Name = name;
    row.UseCount = uses;
    row.FktID = fkt;
    row.DefVal = start;
    return row;
}

inline svAMIB analog(int32_t id, const QString& name, quint8 type = 3, quint8 decimals = 0)
{
    svAMIB row;
    row.CommonID = id;
    row.Name = name;
    row.UseCount = 1;
    row.Type = type;
    row.DecimalSet = decimals;
    row.DefVal = QStringLiteral("0");
    return row;
}

inline svSMIB text(int32_t id, const QString& name, quint8 length, const QString& start)
{
    svSMIB row;
    row.CommonID = id;
    row.Name = name;
    row.UseCount = 1;
    row.Length = length;
    row.DefStr = start;
    return row;
}

inline svFTAST page(int32_t id, const QString& name, qint16 menuKey = 0, quint8 state = 0)
{
    svFTAST row;
    row.CommonID = id;
    row.Name = name;
    row.MenuKey = menuKey;
    row.State = state;
    row.UseCount = 1;
    return row;
}

// Here the group goes into ParentID and FktID is the function's number, whereas in digital() FktID
// refers to a group.
inline svFUNCT call(int32_t group, qint16 index, const QString& parameters = {}, qint16 number = 1)
{
    svFUNCT row;
    row.ParentID = group;
    row.Index = index;
    row.FktParameter = parameters;
    row.FktID = number;
    return row;
}

}  // namespace tablerows
