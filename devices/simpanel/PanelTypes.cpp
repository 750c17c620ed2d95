#include "PanelTypes.h"

const std::vector<PanelTypeModel>& panelTypeModels()
{
    // As the device libraries describe their models; a test holds the two together.
    static const std::vector<PanelTypeModel> models = {
        {0x21, "QP-21", 1}, {0x31, "QP-31", 1}, {0x41, "QP-41", 1},  {0x51, "QP-51", 2},
        {0x53, "QP-53", 2}, {0x23, "QP-23", 2}, {0x5a, "QP-ZNS", 2}, {0x62, "WJX-2", 2},
        {0x14, "QP-60", 3}, {0x15, "RV-3", 3},  {0x28, "rv-14", 4},
    };
    return models;
}

const PanelTypeModel* panelModelOfType(int type)
{
    for (const PanelTypeModel& model : panelTypeModels())
        if (model.type == type)
            return &model;
    return nullptr;
}
