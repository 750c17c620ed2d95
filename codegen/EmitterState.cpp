/*
 * Builds the emitters' run state and empties it between runs. A restart pass keeps what was read
 * from the project, while positions, drivers and field counts go every time; the storePicture
 * function is never touched.
 */
#include "EmitterState.h"

#include "CDaoUserRecordset.h"
#include "LanguageFonts.h"
#include "PictureStore.h"

EmitterState::EmitterState() : fonts(std::make_unique<LanguageFontState>()) {}
// Defined here, where the types held by unique_ptr are complete, as deleting them requires.
EmitterState::~EmitterState() = default;

void EmitterState::reset(bool restartPass)
{
    // Maps first: they name objects through the sets.
    maps.clear();
    sets.clear();
    pages.clear();
    dmib = {};
    amib = {};
    smib = {};
    durwert.clear();
    aurwert.clear();
    amibUpperKeys.clear();
    amibLowerKeys.clear();
    currentElementId = 0;
    tableOpened = false;
    fonts->fontSlots.clear();
    fonts->resolver.reset();
    pageList.clear();
    if (!restartPass) {
        fonts->drawnImages.clear();
        kept = {};
        pageTextRows.reset();
        textListFonts.reset();
    }
    if (pictures)
        pictures->reset(restartPass);
    longestListTexts.clear();
    listOptions.clear();
    fieldKeys.clear();
    fieldTableBytes = 0;
    drivers.clear();
}
