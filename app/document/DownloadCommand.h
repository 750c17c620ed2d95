#pragma once
// The steps of the download command that tests replace: the generate command and the
// Alt key that offers "Skip generating?".
#include <functional>

class CVisuDoc;

struct DownloadCommandSteps {
    // OnGenerateCode when empty.
    std::function<int(CVisuDoc&)> generate;
    // The keyboard's Alt state when empty.
    std::function<bool()> altHeld;
};

DownloadCommandSteps& downloadCommandSteps();
