#pragma once
// The download command of a project document (32897): generates first where needed,
// asking where that is unclear, prepares the driver files of a panel PC and hands over
// to the transfer side's RunProjectDownload. And the history upload (33149).
#include <functional>

class CVisuDoc;

void OnDownload(CVisuDoc& document);
// 0 when the driver files of a panel PC are ready, -1 on failure (the user was told).
int PrepareDriverFiles(CVisuDoc& document);
void OnUploadHistory(CVisuDoc& document);

// The steps of the download command that tests replace: the generate command and the
// Alt key that offers "Skip generating?".

struct DownloadCommandSteps {
    // OnGenerateCode when empty.
    std::function<int(CVisuDoc&)> generate;
    // The keyboard's Alt state when empty.
    std::function<bool()> altHeld;
};

DownloadCommandSteps& downloadCommandSteps();
