#pragma once
// The colour rows of a project (VCOLOR) sorted by their group ([ParentID]); a group is
// the set of rows sharing one [ParentID]. It also hands out a group's colours as the
// target panel gets them: on panels of 16 colours or fewer the background 0xFE becomes
// the replacement background given to InitTarget.
//
//     colors.InitTarget(16, 7);
//     for (svColor* c = colors.FindForTarget(group); c; c = colors.FindNextForTarget(group)) ...
#include "SchemaPages.h"
#include "TypedStructArrays.h"

#include <cstddef>

class CVColorArray : public TypedStructArray<svColor, offsetof(svColor, ParentID), 4> {
public:
    // As Find and FindNext, but a copy transformed for the target, valid until the next
    // look-up.
    svColor* FindForTarget(long group);
    svColor* FindNextForTarget(long group);
    // colourCount 0 keeps the current count; above 255 counts as 16.
    void InitTarget(short colourCount, short replacementBackground);

    short GetTargetColorCount() const { return m_targetColors; }
    short GetReplacementBackground() const { return m_replacement; }

private:
    svColor* forTarget(svColor* row);
    void TargetColorTransform(svColor& row) const;

    svColor m_target;
    short m_targetColors = -1;
    short m_replacement = 0;
};

// Index 0 .. 15 of the nearest of the first 16 palette colours (c_color256). colour holds
// red in bits 16 to 23, green in 8 to 15, blue in 0 to 7, as a bitmap pixel does; an exact
// match wins at once, equal distances go to the lower index.
int GetColor16ColorNearestIndex(int colour);
// The same for the palette colour with that index.
int GetColor16IndexNearestIndex(int paletteIndex);
