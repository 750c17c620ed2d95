#pragma once
// The objects the demo builder puts on its pages and print layouts, made the way the page
// editor makes them.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <memory>

class CDrawRect;
class DocumentEditor;
class DrawPage;
class DrawPrintRecord;

// A rectangle by its corners, both inclusive as the page editor stores them.
QRect corners(int left, int top, int right, int bottom);
// A shape: code, corners, line and fill colour index, fill choice (0 solid, 1 none,
// 2-7 hatches), line width.
std::unique_ptr<CDrawRect> pageShape(int code, QRect at, int line, int fill, int fillChoice, int width = 1);
void addPageText(DrawPage& page, const QString& text, QPoint at, int charSet, int color, int background);
// A picture of the project's picture folder at its own size.
void addPagePicture(DrawPage& page, const QString& file, QRect at);

// A dynamic field; a reading sizes itself to its length.
struct PageField {
    int kind;
    QRect at;
    char type;  // the variable's letter
    qint32 variable;
    qint32 list = 0;  // the text, graphic, bar or semigraphic object shown
    int length = 0;
    int fill = 15;
    int line = 0;
    int display = -1;  // the display code, else the one the kind gives
    qint32 multiplex = 0;  // a stored multiplex that picks the variable shown
    const char* comment = nullptr;  // the page element's comment
};
void addPageField(DocumentEditor& editor, DrawPage& page, const PageField& field);

// An analog reading of six characters in a section of a print layout.
void addLayoutReading(DocumentEditor& editor, DrawPrintRecord& record, QPoint at, qint32 variable, qint32 section,
                      int display = -1);
