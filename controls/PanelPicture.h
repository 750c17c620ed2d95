#pragma once
// The panel front's geometry: the size the panel picture is shown at on a screen, where a
// key sits on it, and which key code a double click with Shift, Ctrl or Alt stands for.
#include <QRect>
#include <QSize>

struct PanelPictureSize {
    QRect rect;          // (1, 1, right, bottom) as shown
    float scale = 1.0f;  // final height / (picture height - 1)
};

// The grow-and-shrink loop against a screen of W x H pixels.
PanelPictureSize ScalePanelPicture(QSize picture, QSize screen);
// A key's rectangle on the dialog: each edge (value + 5) times the scale, truncated.
QRect ScaleKeyRect(const QRect& keyRect, float scale);

// Modifier bits of [KeyExt]: 0 alone, 0x40 Shift, 0x80 Ctrl, 0xC0 Alt.
int KeyModifierOf(bool shift, bool ctrl, bool alt);
// The code whose row a double click opens, or -1 to keep the key's own row.
int WantedKeyCode(int code, int modifier, int keyExt, bool aloneOnly);
