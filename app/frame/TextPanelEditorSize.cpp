/*
 * Computes a text panel editor's size from page and zoom, and whether it exceeds a screen.
 */
#include "TextPanelEditorSize.h"

QSize TextPanelEditorSize(QSize page, int zoom)
{
    const int w = page.width();
    const int h = page.height();
    // At zoom 1 a 240 by 64 page gives 240 + 40 + 120 = 400 by 192 + 40 = 232.
    int width = w * (2 * zoom - 1) + (50 - 10 * zoom);
    if (zoom == 1)
        width += w / 2;
    const int height = h * (2 * zoom + 1) + (50 - 10 * zoom);
    return QSize(width, height);
}

bool TextPanelEditorMaximized(QSize editor, QSize screen)
{
    return editor.width() > screen.width() || editor.height() > screen.height();
}
