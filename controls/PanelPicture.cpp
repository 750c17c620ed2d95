/*
 * Works out sizes, rectangles and key codes for the panel front and keeps no state between calls.
 * A picture is shrunk in steps of a quarter until it fits the screen, then grown in small steps
 * while there is room, and the resulting scale places the key rectangles. Key codes are translated
 * between four blocks of sixteen.
 */
#include "PanelPicture.h"

#include <algorithm>

namespace {
// One step of 1 %, at least one pixel: small pictures would never grow otherwise.
int grow(int value) { return std::max(value + 1, int(value * 1.01)); }

struct KeyGroup {
    int first;
    int modifier;
};
constexpr KeyGroup groups[] = {{0xC0, 0}, {0xB0, 0x40}, {0x90, 0x80}, {0xA0, 0xC0}};
}  // namespace

PanelPictureSize ScalePanelPicture(QSize picture, QSize screen)
{
    const int W = screen.width(), H = screen.height();
    int right = picture.width(), bottom = picture.height();
    auto width = [](int r) { return r - 1; };
    // The checks against 1 end the loop on a screen too small for any size.
    while ((width(right) >= W - 10 || width(bottom) >= H + 10) && right > 1 && bottom > 1) {
        right = right * 3 / 4;
        bottom = bottom * 3 / 4;
    }
    int acceptedRight = right, acceptedBottom = bottom;
    int candRight = grow(right), candBottom = grow(bottom);
    if (width(candRight) < W - 10) {
        while (width(candBottom) < H + 10) {
            acceptedRight = candRight;
            acceptedBottom = candBottom;
            candRight = grow(candRight);
            candBottom = grow(candBottom);
            if (width(candRight) >= W - 10)
                break;
        }
    }
    PanelPictureSize size;
    size.rect = QRect(QPoint(1, 1), QPoint(acceptedRight * 3 / 4, acceptedBottom * 3 / 4));
    // bottom() returns the corner given above, so an accepted bottom of 400 gives 300 here and a
    // height of 299.
    const int height = size.rect.bottom() - size.rect.top();
    size.scale = picture.height() > 1 ? float(height) / float(picture.height() - 1) : 1.0f;
    return size;
}

QRect ScaleKeyRect(const QRect& r, float scale)
{
    auto s = [scale](int v) { return int(float(v + 5) * scale); };
    return QRect(QPoint(s(r.left()), s(r.top())), QPoint(s(r.right()), s(r.bottom())));
}

// With several modifiers held, Shift wins over Ctrl and Ctrl over Alt.
int KeyModifierOf(bool shift, bool ctrl, bool alt) { return shift ? 0x40 : ctrl ? 0x80 : alt ? 0xC0 : 0; }

int WantedKeyCode(int code, int modifier, int keyExt, bool aloneOnly)
{
    if (modifier == keyExt)
        return -1;
    for (const KeyGroup& group : groups) {
        if (code < group.first || code > group.first + 15)
            continue;
        if (aloneOnly && group.first != 0xC0)
            return -1;
        // The offset within the block is kept: 0xC3 with Shift (0x40) has base 3 and becomes 0xB3,
        // with Ctrl (0x80) 0x93.
        const int base = code - group.first;
        for (const KeyGroup& wanted : groups)
            if (wanted.modifier == modifier)
                return base + wanted.first;
    }
    return -1;
}

