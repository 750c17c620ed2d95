#pragma once
// What the page-editor form of the clipboard payload reads of one draw object: the
// object's attributes as the page editor keeps them. The page editor fills one per
// selected object; tests fill it by hand.
#include "SchemaPages.h"

#include <QString>

#include <array>

// Shape codes of the draw objects.
namespace DrawShape {
inline constexpr int Rectangle = 0;
inline constexpr int RoundRectangle = 1;
inline constexpr int Ellipse = 2;
inline constexpr int Line = 3;
inline constexpr int Text = 4;
inline constexpr int Bitmap = 9;
inline constexpr int DynamicField = 16;
}  // namespace DrawShape

// Dynamic fields: shapes 5-8, 10-12 and 16-19.
inline bool IsDynamicFieldShape(int shape)
{
    return (shape >= 5 && shape <= 8) || (shape >= 10 && shape <= 12) || (shape >= 16 && shape <= 19);
}
// Shapes whose payload carries a field text (empty for a text object).
inline bool HasClipFieldText(int shape) { return shape == DrawShape::Text || IsDynamicFieldShape(shape); }

struct ClipDrawObject {
    int shape = 0;
    qint32 sourcePageId = 0;  // set by the copy: the page the object is copied from
    qint32 recordId = 0;      // its VSTALINE, VSTAPAG, VSTAGRAF or VDDIB row
    qint32 parentId = 0;
    qint32 flags = 0;
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    QString typeText;  // as the status bar shows it
    qint32 colorId = 0;
    bool penOn = false;
    bool brushOn = false;
    quint8 fillColorIndex = 0;
    quint8 lineColorIndex = 0;
    qint32 brushStyle = 0;
    qint32 brushHatch = 0;
    qint32 brushColor = 0;
    qint32 penWidthX = 0;
    qint32 penWidthY = 0;
    qint32 penStyle = 0;
    qint32 penColor = 0;
    quint8 charSet = 0;
    // Dynamic fields: [Length] of the field's VFIELD row, the default function index
    // (0-3, 4 for none) and the text the field shows.
    qint32 fieldLength = 0;
    qint32 defFunctionIndex = 4;
    QString text;

    // The rows the object was loaded from: a shape's line row and colour row, a
    // picture's row, a dynamic field's two rows and its colours of states 0 to 2.
    svSTALINE line;
    svColor color;
    svSTAGRAF picture;
    svDDIB ddib;
    svFIELD field;
    std::array<svColor, 3> fieldColors{};
};
