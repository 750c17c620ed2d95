/*
 * Installs the hook that runs the transparent colour dialog; after OK the colour bar, if one
 * exists, refreshes its palette button to match.
 */
#include "ColourControls.h"

#include "ApplicationHooks.h"
#include "CColor16Bar.h"
#include "CDlgTransparentColor.h"
#include "CVisuApp.h"
#include "CMainFrame.h"
#include "ModalRunner.h"

void installColourControls()
{
    applicationHooks().transparentColor = [] {
        CVisuApp* app = CVisuApp::instance();
        CDlgTransparentColor dialog(app ? app->mainFrame() : nullptr);
        if (runModal(dialog) == QDialog::Accepted) {
            if (CColor16Bar* bar = CColor16Bar::instance())
                bar->updatePaletteButton();
        }
    };
}
