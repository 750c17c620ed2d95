#pragma once
// The transfer threads with their progress windows. The download thread starts from the
// process-wide download block (g_DownloadParams) filled just before; until the threads
// are built the entry is empty and the download says so in the output window.
#include "device_api.h"

#include <functional>

class CVisuDoc;

struct TransferThreads {
    std::function<void(CVisuDoc*)> StartDownloadThread;
};

TransferThreads& transferThreads();

// The download block the download command fills just before it starts the download thread.
extern sDownloadParams g_DownloadParams;
// The upload block the upload commands fill just before they start an upload thread.
extern sUploadParams g_UploadParams;
