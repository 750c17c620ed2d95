/*
 * Connects this folder's commands to the tables of callbacks through which the rest of the program
 * reaches them, so it has to run before one of those entries is used.
 */
#include "InstallTransferCommands.h"

#include "CDownloadThread.h"
#include "CDriverFileDlg.h"
#include "CProjectTransfer.h"
#include "MainFrameHooks.h"
#include "ProjectDownload.h"
#include "SerialDownloadHost.h"
#include "SimulatedPanelPort.h"
#include "TransferServices.h"
#include "TransferSession.h"
#include "TransferThreads.h"
#include "UploadedProjectStore.h"

void installTransferCommands()
{
    transferServices().RunProjectDownload = [](CVisuDoc* doc) { RunProjectDownload(doc); };
    // The block is read when the entry is called, so it carries the values filled in just before
    // the start.
    transferThreads().StartDownloadThread = [](CVisuDoc* doc) { CDownloadThread::Start(doc, g_DownloadParams); };
    mainFrameHooks().storeUploadedProject = OnStoreUploadedProject;
    mainFrameHooks().storeUploadedArchive = OnStoreUploadedArchive;
    installUploadCommands();
    registerSimulatedPanelPort();
    registerTransferFailureText();
    installSerialDownload();
    transferServices().ChooseDriverFile = &CDriverFileDlg::Choose;
}
