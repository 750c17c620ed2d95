#pragma once
// The command line of `simpanel --pty`: [--folder DIR] [--station N] [--type N].
// --type takes the panel's type byte (decimal, or 0x… hexadecimal) and makes the panel
// that model throughout: its identification and its answer to the model question.
#include "SerialPanel.h"

#include <string>
#include <vector>

// The arguments after the program's name ("--pty" among them is skipped). False with the
// reason when an argument is unknown, lacks its value or names no model of ours.
bool parsePtyArguments(const std::vector<std::string>& arguments, SerialPanel::Options* options,
                       std::string* error);
// A panel of that type: false for a type no model of ours has.
bool setPanelType(SerialPanel::Options* options, int type);
