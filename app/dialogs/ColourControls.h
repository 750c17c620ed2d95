#pragma once
// Connects the colour controls to the application: the palette-button setting dialog of
// the Extras menu.
void installColourControls();
