#pragma once
// The selection list a group export starts from: the group itself (X, index 1), then its
// members with indexes 2, 3, … — what the delete issue's member collection gives.
#include "ProjectSchema.h"
#include "TypedStructArrays.h"

#include <utility>
#include <vector>

inline int FillGroupSelection(long groupId, const std::vector<std::pair<int, qint32>>& groupMembers,
                              CMibListArray* members)
{
    members->SetSize(0, -1);
    svMibList self;
    self.Index = 1;
    self.MibID = qint32(groupId);
    self.MibType = 'X';
    members->Store(&self);
    qint16 index = 2;
    for (const auto& [code, id] : groupMembers) {
        svMibList m;
        m.Index = index++;
        m.MibID = id;
        m.MibType = quint8(code);
        members->Store(&m);
    }
    return 0;
}
