#pragma once
// Free space for the caller on the file system that holds a path (there are no drive
// letters here: any path on the wanted file system will do).
#include <QString>

#include <cstdint>

// Bytes available to the caller; 0 on failure.
std::uint64_t g_GetDiskSpace(const QString& path);
