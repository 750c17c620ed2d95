#pragma once
// Copies a folder tree into another folder, creating the destination with its missing
// parents and overwriting files of the same name.
#include "TreeResult.h"

struct CopyTreeOptions {
    // Skip sub-folders whose names begin with '.' (version-control folders); files are
    // copied whatever their names.
    bool skipDotFolders = false;
    // Copy the files of the source folder only, none of its sub-folders.
    bool filesOnly = false;
};

// Symbolic links are followed; a dangling link, a link back into the tree being copied
// and a file the destination cannot take each count as one failed entry. A failed
// sub-folder counts once; what it holds is not visited.
TreeResult copyTree(const QString& source, const QString& destination, const CopyTreeOptions& options = {},
                    const TreeFailure& onFailure = {});
