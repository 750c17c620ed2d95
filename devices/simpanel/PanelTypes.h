#pragma once
// Which of our panel models a type byte names (byte 5 of the identification answer, the
// model's hardware id in its device library), and the family it answers the model
// question as: a simulated panel of one type answers both questions alike.
#include <string>
#include <vector>

struct PanelTypeModel {
    int type = 0;
    std::string model;  // the answer to "1880"
    int family = 0;     // 1 text panel, 2 graphic panel, 3 VISU panel, 4 panel PC
};

// The first model of that type; null for a type no model of ours has.
const PanelTypeModel* panelModelOfType(int type);
const std::vector<PanelTypeModel>& panelTypeModels();
