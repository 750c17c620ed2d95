/*
 * Turns the words of the command line into SerialPanel options, one flag and its value at a time.
 * Options are written as they are parsed, so those before a faulty argument have already changed
 * when it returns false.
 */
#include "PtyArguments.h"

#include "PanelTypes.h"

#include <cstdio>
#include <cstdlib>

bool setPanelType(SerialPanel::Options* options, int type)
{
    const PanelTypeModel* model = panelModelOfType(type);
    if (!model)
        return false;
    // The three fields change together and after the lookup, so an unknown type leaves them as
    // they were.
    options->panelType = type;
    options->modelName = model->model;
    options->family = model->family;
    return true;
}

bool parsePtyArguments(const std::vector<std::string>& arguments, SerialPanel::Options* options, std::string* error)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--pty")
            continue;
        if (i + 1 >= arguments.size()) {
            *error = arg + " without a value";
            return false;
        }
        const std::string& value = arguments[++i];
        if (arg == "--folder") {
            options->folder = value;
        } else if (arg == "--station") {
            options->address = std::atoi(value.c_str());
        } else if (arg == "--type") {
            char* end = nullptr;
            // Base 0 reads "0x21" and "33" as the same type. The end pointer must then stand on
            // the closing zero, so "33x" is refused.
            const long type = std::strtol(value.c_str(), &end, 0);
            if (end == value.c_str() || *end != '\0' || !setPanelType(options, int(type))) {
                char known[16];
                *error = "no panel model of type " + value + "; known types:";
                for (const PanelTypeModel& model : panelTypeModels()) {
                    std::snprintf(known, sizeof known, " 0x%02x", model.type);
                    *error += known + (" " + model.model);
                }
                return false;
            }
        } else {
            *error = "unknown argument " + arg;
            return false;
        }
    }
    return true;
}
