#pragma once
// The upload commands: from a text or graphic panel (after detecting the panel family on
// the serial line), from a VISU target, one item of a VISU target for a page that waits
// for it, and the history files of a VISU target.
#include "device_api.h"

#include <QString>

#include <functional>
#include <memory>

class CDeviceDllList;
class CUploadThread;
class CVisuDoc;

class CProjectTransfer {
public:
    // 1 text panel (34182), 2 graphic panel (34137), 3 VISU target (34181).
    int m_nExpectedFamily = 0;
    QString m_strProjectName;
    CUploadThread* m_pUploadThread = nullptr;

    void UploadPanel();
    void UploadVisu();
    // The page that asked waits as g_pUploadReceiver; its handler gets the folder.
    void UploadVisuProject(CVisuDoc* document, const QString& projectName);
    void UploadHistory(CVisuDoc* document);

private:
    void uploadVisu(bool history, CVisuDoc* document);
    // Each upload fills a block of its own from nothing, so that no flag, model text or
    // name of an earlier (or cancelled) upload steers it; the process-wide block takes a
    // copy just before the thread starts.
    sUploadParams m_block{};
    QString m_strModelName;
};

// What the commands ask the user and the line: the sheet and the family detection; tests
// replace them. Empty members fall back to the upload settings sheet and the serial line.
struct ProjectTransferSteps {
    // QDialog::Accepted when confirmed; fills the block's sheet fields.
    std::function<int(CDeviceDllList& devices, sUploadParams* block)> runUploadSheet;
    std::function<int(const sUploadParams& block)> detectPanelType;
    // Where the device libraries lie (the program folder when empty).
    QString deviceFolder;
};
ProjectTransferSteps& projectTransferSteps();

// The main window's upload commands and the document's entries.
void installUploadCommands();
