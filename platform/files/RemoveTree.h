#pragma once
// Deletes a file or a whole folder tree. Symbolic links are removed, never followed.
#include "TreeResult.h"

// rootOk tells whether the path is gone afterwards (also when it never existed).
// A folder left behind only because something inside it failed is not counted again.
TreeResult removeTree(const QString& path, const TreeFailure& onFailure = {});
