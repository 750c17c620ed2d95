#pragma once
// Free space of the file system holding a path.
#include <QString>

#include <cstdint>
#include <optional>

// Bytes an unprivileged caller may still write there; nothing when the path cannot be asked.
std::optional<std::uint64_t> availableDiskSpace(const QString& path);
