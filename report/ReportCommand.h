#pragma once
// The project report command: consistency update and save, the settings sheet, the
// writer, the result message, and the report file removed when it is unfinished.
#include "ReportDocument.h"

#include <functional>

class ReportSettings;

// Shows the settings sheet on the settings; true on OK.
using ReportSheetRunner = std::function<bool(ReportSettings& settings)>;

// The writer's result, or 1 when the command stopped before the writer ran.
int OnProjectReport(ReportDocument& document, const ReportSheetRunner& runSheet);
