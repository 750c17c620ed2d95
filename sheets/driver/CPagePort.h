#pragma once
// The port page of the driver sheet: it shows no field of its own; the port record it
// holds (DriverPortModel) is stored when the sheet applies.
#include "DriverSheetModel.h"
#include "ObjectSheet.h"

class CPagePort final : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 222;
    CPagePort(DriverPortModel& port, QWidget* parent = nullptr);
    DriverPortModel& port() { return m_port; }

private:
    DriverPortModel& m_port;
};
