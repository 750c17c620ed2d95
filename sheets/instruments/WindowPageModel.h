#pragma once
// The window page without widgets: one VWINDOW row (the placement of one of the panel's
// fixed windows) as X, Y, width and height on the display, its alternative position,
// character set, colours and priority. Offered for VISU panels only, and only when the
// program settings or the branding allow it. CPageWindow and CSheetWindow show it.
#include "InstrumentTexts.h"
#include "ProjectSchema.h"

#include <QString>

class CVisuDoc;

// Which controls a window id shows.
struct WindowControls {
    bool colours = false;
    bool position = false;
    bool width = false;
    bool height = false;
};
WindowControls windowControlsFor(int windowId);

// What the page's controls hold when it exchanges data.
struct WindowInput {
    long x = 0, y = 0, width = 0, height = 0, altLeft = 0, altTop = 0, priority = 0;
};

class WindowPageModel {
public:
    static constexpr int IdName = 1725, IdComment = 1715, IdX = 1773, IdY = 1774, IdWidth = 1775, IdHeight = 1776,
                         IdAltLeft = 1777, IdAltTop = 1778, IdPriority = 1734, IdCharSet = 1781, IdDefault = 1780,
                         IdForeground = 1779, IdBackground = 1710, IdFrame = 1712, LabelForeground = 1783,
                         LabelBackground = 1711, LabelX = 2789, LabelY = 2790, LabelWidth = 2787, LabelHeight = 2788;
    static constexpr unsigned short NameFlags = 0x2500;

    // 0, or -1: no device, not allowed by the settings nor the branding, not a VISU panel.
    int Init(CVisuDoc* doc);
    // 0, or -1 for an id of 0 or less or a row that cannot be read (a missing row reads
    // the table's default row).
    int Read(qint32 windowId);
    // The checks of the typed values; the members take what passed.
    bool Exchange(const WindowInput& input, InstrumentFailure* failure);
    // Nothing is written when unmodified and id is the shown id (0); -1 on failure.
    int Store(qint32 windowId);
    // The device's default rectangle of the shown window; false without a device.
    bool ApplyDefault();

    CVisuDoc* document() const { return m_doc; }
    bool colourAllowed() const { return m_colourAllowed; }
    int displayWidth() const { return m_displayWidth; }
    int displayHeight() const { return m_displayHeight; }
    WindowControls controls() const { return windowControlsFor(shownId); }

    // The branding identifier the check uses (the branding library's by default).
    static void SetCompanyIdentifierForTest(int identifier);

    svWINDOW record;
    QString name;
    QString comment;
    int x = 0, y = 0, width = 0, height = 0, altLeft = 0, altTop = 0;
    int charSet = 0;
    int foreground = 0, background = 15, frame = 0;
    int priority = 0;
    qint32 shownId = -1;
    bool inOwnSheet = false;
    unsigned short nameFlags = NameFlags;
    bool modified = false;

private:
    void fillMembers();

    CVisuDoc* m_doc = nullptr;
    bool m_colourAllowed = true;
    int m_displayWidth = 0;
    int m_displayHeight = 0;
};
