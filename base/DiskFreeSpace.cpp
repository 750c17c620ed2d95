/*
 * Maps a failed query to 0, so a full file system and an error look alike to the caller.
 */
#include "DiskFreeSpace.h"

#include "DiskSpace.h"
#include "PathJoin.h"

std::uint64_t g_GetDiskSpace(const QString& path)
{
    return availableDiskSpace(toSlashes(path)).value_or(0);
}
