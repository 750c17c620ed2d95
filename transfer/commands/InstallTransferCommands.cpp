/*
 * Points the transfer services' project download entry at RunProjectDownload.
 */
#include "InstallTransferCommands.h"

#include "ProjectDownload.h"
#include "TransferServices.h"

void installTransferCommands() { transferServices().RunProjectDownload = [](CVisuDoc* doc) { RunProjectDownload(doc); }; }
