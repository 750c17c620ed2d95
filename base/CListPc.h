#pragma once
// The PLC connections of one connection type, for the PLC-connection page: position 0
// empty, then every connection of that type. Filled once; Find works as on any name list.
#include "CNameList.h"

class CListPc : public CNameList {
public:
    // Only a list not yet initialised takes the arguments.
    void Init(dao::Database* db, int connectionType);
    int GetList() override;
    void OnUpdate() override {}

    int GetConnectionType() const { return m_type; }

private:
    int m_type = 0;
};
