#pragma once
// The dialogs a dynamic field opens, filled in by the program at start-up (the property
// sheets and the page choice live above the editor): each takes the field and answers 1
// for OK, 0 for Cancel. An entry left empty accepts the field as it stands. Tests put
// doubles here and put the previous registry back.
#include <QtGlobal>

#include <functional>
#include <memory>

class CDrawDynField;
class CDrawRect;
class QPainter;
class QRect;

// What the field's sheets keep with it between sheets (the collection page, the hide
// conditions, the function buffer) and write with it: the field's store calls StoreOwned
// inside its transaction; non-zero fails the store.
class FieldSheetState {
public:
    virtual ~FieldSheetState() = default;
    virtual int StoreOwned(CDrawDynField& field) = 0;
    // The field's store has committed its transaction (which may sit inside the page's).
    virtual void StoreCommitted() {}
};

struct FieldSheets {
    // Every kind except touch fields and digital state texts.
    std::function<int(CDrawDynField&)> runFieldSheet;
    std::function<int(CDrawDynField&)> runTouchSheet;
    // Digital state texts: the digital variable's own properties.
    std::function<int(CDrawDynField&)> runDigitalSheet;
    // Stores the multiplex the properties edited under the field's [ID]; the new
    // [MultiplexID], negative on failure.
    std::function<qint32(CDrawDynField&, qint32 ddibId)> storeCollection;
    // The help page chosen (the page use counts move with it); the current one when cancelled.
    std::function<qint32(CDrawDynField&, qint32 currentPage)> chooseHelpPage;
    // A trend field's trend, made and read once when the field loads or its properties
    // change (the trend lives above the editor); null when there is nothing to show.
    std::function<std::unique_ptr<CDrawRect>(CDrawDynField&, qint32 trendId)> makeTrend;
    // Draws the preview of a trend that makeTrend made; nothing is read while painting.
    std::function<void(CDrawRect& trend, QPainter&, const QRect&)> drawTrendPreview;
};

FieldSheets& fieldSheets();
