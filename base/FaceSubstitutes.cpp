/*
 * Keeps one lookup for the whole program and asks it only for non-empty face names.
 */
#include "FaceSubstitutes.h"

namespace {

FaceSubstituteLookup& installed()
{
    // Built on the first call, so it exists however early that comes.
    static FaceSubstituteLookup lookup;
    return lookup;
}

}  // namespace

void g_SetFaceSubstitutes(FaceSubstituteLookup lookup) { installed() = std::move(lookup); }

FaceSubstitute g_FaceSubstitute(const QString& face)
{
    return installed() && !face.isEmpty() ? installed()(face) : FaceSubstitute{};
}
