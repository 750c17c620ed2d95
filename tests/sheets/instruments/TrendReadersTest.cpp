// A trend stored by its sheet's object and read by the shared readers: the object copy,
// the shared deleter and the where-used search.
#include "CClipboardData.h"
#include "CDelete.h"
#include "CDrawTrend.h"
#include "CollectionPageModel.h"
#include "DocumentClipboard.h"
#include "DocumentObjectDelete.h"
#include "InstrumentFixture.h"
#include "TrendCurvePageModel.h"
#include "TrendMultiplex.h"
#include "WhereUsedLines.h"
#include "WhereUsedSearch.h"

namespace {

// Each test stores a trend through CDrawTrend and then lets a different reader work on the same
// project: CClipboardData copies it, CDelete removes it, and WhereUsedSearch looks for a variable
// in it. The readers go by the stored rows, so the store has to succeed first. The results are
// checked through the reader's output, row counts and use counters.
class TrendReadersTest : public InstrumentFixture {
protected:
    std::unique_ptr<CDrawTrend> newTrend(const QString& name)
    {
        doc->setCurrentObjectId(0);
        auto trend = std::make_unique<CDrawTrend>(doc.get());
        trend->m_rec.Name = name;
        return trend;
    }
    std::vector<svSCAL> scalesOf(qint32 owner)
    {
        std::vector<svSCAL> rows;
        svSCAL row;
        // The first Read selects the owner's rows; Read with -1 steps to the next one until a
        // non-zero result ends the loop.
        for (int rc = doc->recordset(TabScal)->Read(owner, &row); rc == 0; rc = doc->recordset(TabScal)->Read(-1, &row))
            rows.push_back(row);
        return rows;
    }
    QStringList whereUsed(int kind, qint32 id)
    {
        WhereUsedLines sink;
        WhereUsedProject project;
        project.db = doc->GetDatabase();
        WhereUsedCaptions captions;
        captions.LoadAll();
        // The search gets the database and not the trend object, so unsaved changes would not be
        // found.
        WhereUsedSearch search(project, captions, kind, id, QStringLiteral("Index"));
        search.RunSearch(&sink);
        return sink.lines;
    }
};

TEST_F(TrendReadersTest, ACopyWithAHiddenXAxisKeepsItsYScales)
{
    auto trend = newTrend(QStringLiteral("NoX"));
    trend->m_rec.Axis = 0x3;  // Y1 and Y2 shown, X hidden
    ASSERT_TRUE(trend->StoreToDatabase());
    const qint32 source = trend->trendId();
    // With X hidden, the trend row's X_ScalID is 0 although two Y rows exist. A reader that took
    // this 0 to mean no scales would lose them.
    ASSERT_EQ(scalesOf(source).size(), 2u);

    DocumentClipboard clip(*doc);
    // 19 is the type number for a trend, the same one the deleter gets below.
    CClipboardData data(source, 19, &clip, 'L', 0);
    ASSERT_TRUE(data.success());
    // The copy carries both Y scale rows, limits and all, for the paste to write.
    int scales = 0;
    for (const auto& element : data.elements())
        scales += element.code == 140;
    EXPECT_EQ(scales, 2);
}

TEST_F(TrendReadersTest, TheSharedDeleterReleasesATimeSliceVariable)
{
    const qint32 slice = addAnalog(QStringLiteral("Slice"));
    auto trend = newTrend(QStringLiteral("Sliced"));
    trend->m_rec.TimeSlice = QStringLiteral("A%1").arg(slice);
    trend->m_rec.TimeSliceType = 'A';
    ASSERT_TRUE(trend->StoreToDatabase());
    // The use must be there first, or the 0 after the delete would prove nothing.
    ASSERT_EQ(useCount(slice), 1);
    DocumentObjectDelete project(doc.get());
    {
        // The deleter works through project, which is declared outside this block and so outlives
        // it.
        CDelete deleter;
        deleter.Begin(&project, true, true, false);
        EXPECT_EQ(deleter.DeleteByType(19, trend->trendId(), false), 1);
    }
    EXPECT_EQ(rowsOf("VHMIB", "CommonID", trend->trendId()), 0);
    EXPECT_EQ(useCount(slice), 0);
}

TEST_F(TrendReadersTest, WhereUsedFindsTheIndexVariableOfAMultiplexCurve)
{
    struct Case {
        char type;
        int kind;
        qint32 id;
    };
    // The type letter and the search kind belong together: A goes with 23 and D with 22.
    for (const Case c : {Case{'A', 23, addAnalog(QStringLiteral("Selector"))}, Case{'D', 22, ids.pumpOn}}) {
        const QString name = QStringLiteral("Muxed_%1").arg(QChar(c.type));
        auto trend = newTrend(name);
        TrendCurvePageModel curves(*trend);
        curves.Load();
        curves.SetMultiplex(true);
        ASSERT_TRUE(curves.Add(0, QString()));
        // Add has passed the page's multiplex to the curve, so the model is fetched from the curve
        // item.
        CollectionPageModel& mux = trend->GetCurveArray().back()->multiplex().model();
        // The type is set before the variable, as the id is to be taken as one of that type.
        mux.ChangeIndexType(c.type);
        mux.SetIndexVariable(c.id);
        mux.AddElements({ids.curve});
        ASSERT_TRUE(mux.CheckData());
        ASSERT_TRUE(trend->StoreToDatabase()) << c.type;
        const QStringList lines = whereUsed(c.kind, c.id);
        // The name contains the type letter, so the filter keeps this round's trend apart from the
        // other one. Exactly one line means that the index variable is found and not reported
        // twice.
        EXPECT_EQ(lines.filter(name).size(), 1) << c.type << str(lines.join(u'\n'));
    }
}

}  // namespace
