/*
 * Supplies the multiplex object of a trend curve, either from the installed maker or as a plain
 * model over its own rows. Read, Store and IsModified go through model(), so they work alike for
 * both.
 */
#include "TrendMultiplex.h"

#include "CollectionPageModel.h"
#include "MibListRows.h"

namespace {

class ModelMultiplex final : public TrendMultiplex {
public:
    explicit ModelMultiplex(CVisuDoc* doc) : m_model(m_rows)
    {
        m_rows.Init(doc);
        m_model.Init(doc, false, 'C');
    }
    CollectionPageModel& model() override { return m_model; }

private:
    // Has to stay declared before m_model, whose constructor receives it.
    MibListRows m_rows;
    CollectionPageModel m_model;
};

TrendMultiplexMaker& maker()
{
    static TrendMultiplexMaker installed;
    return installed;
}

}  // namespace

int TrendMultiplex::Read(qint32 id) { return model().Read(id); }

int TrendMultiplex::Store(qint32 id) { return model().Store(id); }

bool TrendMultiplex::IsModified() { return model().changed; }

std::unique_ptr<TrendMultiplex> MakeTrendMultiplex(CVisuDoc* doc)
{
    if (maker())
        return maker()(doc);
    return std::make_unique<ModelMultiplex>(doc);
}

std::unique_ptr<TrendMultiplex> MakeModelTrendMultiplex(CVisuDoc* doc) { return std::make_unique<ModelMultiplex>(doc); }

void SetTrendMultiplexMaker(TrendMultiplexMaker m) { maker() = std::move(m); }
