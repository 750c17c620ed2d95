/*
 * Holds the shared download parameters and the single TransferThreads object, created on first
 * use.
 */
#include "TransferThreads.h"

sDownloadParams g_DownloadParams{};

TransferThreads& transferThreads()
{
    static TransferThreads threads;
    return threads;
}
