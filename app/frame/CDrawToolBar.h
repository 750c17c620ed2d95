#pragma once
// The drawing-tool bar: select, zoom and colour pick, then the object kinds the panel
// model allows on the active page, then the colour bar's switch. Rebuilt whenever a
// page editor becomes active.
#include "CViewToolBar.h"

class CDrawToolBar : public CViewToolBar {
    Q_OBJECT
public:
    using CViewToolBar::CViewToolBar;

    // Rebuilds the buttons from the page's tool commands (0 a separator); commands
    // without a button of their own take no place.
    void Setup(const QList<int>& list);
    // The command list Setup makes of a page's tool commands.
    static QList<int> ButtonCommands(const QList<int>& list);
};
