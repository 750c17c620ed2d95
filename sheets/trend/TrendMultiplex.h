#pragma once
// The multiplex of a multiplex trend curve: the collection page (element type 'C') the
// curve item keeps for its life. The core works on the page's model; the sheet's window
// layer installs a maker that gives the item a page it can show as the extra tab.
#include <QtGlobal>

#include <functional>
#include <memory>

class CVisuDoc;
class CollectionPageModel;
class PropertyPage;

class TrendMultiplex {
public:
    virtual ~TrendMultiplex() = default;
    virtual CollectionPageModel& model() = 0;
    // The page to show as the sheet's extra tab; null without a window layer.
    virtual PropertyPage* page() { return nullptr; }
    // 0 or -1.
    int Read(qint32 id);
    int Store(qint32 id);
    bool IsModified();
};

using TrendMultiplexMaker = std::function<std::unique_ptr<TrendMultiplex>(CVisuDoc*)>;
// A new multiplex page of the document, read with nothing yet.
std::unique_ptr<TrendMultiplex> MakeTrendMultiplex(CVisuDoc* doc);
// The page model alone, whatever maker is installed: for a trend that is only drawn.
std::unique_ptr<TrendMultiplex> MakeModelTrendMultiplex(CVisuDoc* doc);
// The window layer's maker; an empty one goes back to the page model alone.
void SetTrendMultiplexMaker(TrendMultiplexMaker maker);
