#pragma once
// The face drawn on screen for a face name that a project stores but this system does not
// install ("IBM437" is drawn in "DejaVu Sans Mono", in code page 437). The program installs
// its font substitution table at start-up; until then no face has a substitute.
#include <QString>

#include <functional>

struct FaceSubstitute {
    QString family;    // empty: none
    int codePage = 0;  // 0: the code page the face's character set gives
};

using FaceSubstituteLookup = std::function<FaceSubstitute(const QString& face)>;

// Installs the table's lookup; an empty one removes it.
void g_SetFaceSubstitutes(FaceSubstituteLookup lookup);
// The substitute of a face, an empty family when the table names none.
FaceSubstitute g_FaceSubstitute(const QString& face);
