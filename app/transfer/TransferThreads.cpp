/*
 * Holds the process-wide transfer blocks, zeroed at start, and the thread entry table, created on
 * first use.
 */
#include "TransferThreads.h"

sDownloadParams g_DownloadParams{};
sUploadParams g_UploadParams{};

TransferThreads& transferThreads()
{
    static TransferThreads threads;
    return threads;
}
