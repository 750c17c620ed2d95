#pragma once
// The download step of the document's download command: the download settings sheet over
// the open project and, on OK, the download thread with the filled block.
#include <memory>

class CVisuDoc;
class DownloadSettingsModel;
class TransferLinkDevice;

// The sheet's model as the open project feeds it: its device, Project.ini, port drivers,
// station limits and the generated / downloaded / just loaded markers.
struct ProjectDownloadSettings {
    std::unique_ptr<TransferLinkDevice> device;
    std::unique_ptr<DownloadSettingsModel> model;
    int sortFlag = 0;
    bool passwordFileExists = false;
};
ProjectDownloadSettings makeProjectDownloadSettings(CVisuDoc& document);

// The version of the panel's driver image the project was generated with (24 bits).
int projectSystemVersion(const CVisuDoc& document);

void RunProjectDownload(CVisuDoc* document);
