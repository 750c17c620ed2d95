#pragma once
// What a walk over a folder tree achieved; failures never stop the walk.
#include <QString>

#include <functional>

struct TreeResult {
    int done = 0;         // entries copied, created or removed
    int failed = 0;       // entries that could not be
    bool rootOk = false;  // copy: the destination folder exists; remove: the path is gone
    bool ok() const { return rootOk && failed == 0; }
};

// Told about every failed entry with its errno value.
using TreeFailure = std::function<void(const QString& path, int error)>;
