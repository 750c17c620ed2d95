#pragma once
// The PLC-variable page of the TCP plug-ins: the framework's page with its address fields
// at fixed places and no profile. A PLC connection of its own must be a station's array
// (kind 16 or 32); every other kind goes through the station's array.
#include "CPagePLC___Tabula.h"

class CPagePLC___Netrun : public CPagePLC___Tabula {
public:
    // fieldsShown: the device lets the address fields be edited on an own PLC connection.
    CPagePLC___Netrun(QWidget* hostPage, int pageMode, int captionId, int protocolType, bool fieldsShown,
                      bool cycleTimeEditable);

    int Check() override;
    int CheckFields() override;
    void OnArrayChoice(int choice) override;
};

class CPagePLC___Servane : public CPagePLC___Netrun {
public:
    using CPagePLC___Netrun::CPagePLC___Netrun;
};
