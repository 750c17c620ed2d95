// The trend sheet's page models on the demo project: curve page, axis pages, data page
// and the sheet's name check, apply, switch and copy-as.
#include "CDrawTrend.h"
#include "CollectionPageModel.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"
#include "TrendAxisPageModel.h"
#include "TrendCurvePageModel.h"
#include "TrendDataPageModel.h"
#include "TrendSheetModel.h"
#include "TrendTexts.h"

namespace {

// The page models work on an open CDrawTrend in memory: Load fills a page from the trend, the
// setters and Exchange check input and carry it into the trend's records, and the sheet model's
// Apply stores the result. A refused input returns false and in most tests is also recognised by
// the prompt it leaves in the fixture. The pages hold a reference to the trend, so they must not
// be used once that object is replaced. The tests look at the trend's records first and go to the
// database after a store.
class TrendPagesTest : public InstrumentFixture {
protected:
    static constexpr int MonoModel = 7;
    std::unique_ptr<CDrawTrend> openTrend(qint32 id)
    {
        // The command tells the document whether a trend is being edited or created; a successful
        // Apply later turns New into Properties.
        doc->setCurrentCommand(id ? SheetCommand::Properties : SheetCommand::New);
        doc->setCurrentObjectId(id);
        return std::make_unique<CDrawTrend>(doc.get());
    }
    bool lastPromptHas(unsigned text)
    {
        // The part before the first placeholder, cut to 20 characters, is compared, since the
        // prompt shows the filled-in text. A text that began with '%' would leave an empty string,
        // which every prompt contains.
        const QString wanted = loadText(text).section(QLatin1Char('%'), 0, 0).left(20);
        return !prompts.prompts().isEmpty() && prompts.prompts().back().text.contains(wanted);
    }
};

TEST_F(TrendPagesTest, CurvePageAddsKindsAndRemoves)
{
    auto trend = openTrend(0);
    TrendCurvePageModel page(*trend);
    page.Load();
    EXPECT_EQ(page.lines().size(), 1);
    page.SetKind(2);
    ASSERT_TRUE(page.Add(ids.curve, "BoilerTrend"));
    const svHCURVE& bar = trend->GetCurveArray().back()->GetCurveRecord();
    EXPECT_EQ(bar.BarWidth, 10);
    // Bit 0 of the attribute marks a bar and the high byte holds its fill, here 0.
    EXPECT_EQ(bar.Attribute, 1);
    EXPECT_EQ(bar.Attribute >> 8, 0);

    // A plain curve needs a picked curve.
    EXPECT_FALSE(page.Select(0, 0, QString()) && page.Add(0, QString()));
    ASSERT_TRUE(page.Select(1, ids.curve, "BoilerTrend"));
    // Turning the bar back into a line must clear the width and the low three attribute bits, or
    // the old kind would linger in the record.
    page.SetKind(1);
    EXPECT_EQ(page.current().BarWidth, 0);
    EXPECT_EQ(page.current().Attribute & 7, 0);

    ASSERT_TRUE(page.Select(0, ids.curve, "BoilerTrend"));
    ASSERT_TRUE(page.Add(ids.curve, "Second"));
    ASSERT_TRUE(page.Add(ids.curve, "Third"));
    ASSERT_EQ(page.lines().size(), 4);
    // The argument is a line, not a curve index: 1 removes the first curve, and the remaining
    // curves are numbered from 0 again.
    page.Remove(1);
    EXPECT_EQ(page.lines(), QStringList({loadText(TrendText::NewCurve), "0. Second", "1. Third"}));
    EXPECT_EQ(page.selection(), 0);
    EXPECT_TRUE(page.scratchCurrent());
    // The removed curve is kept in the list even though this trend was not stored yet.
    EXPECT_EQ(trend->removedCurves().size(), 1u);
}

TEST_F(TrendPagesTest, CurvePageBarWidthMultiplexAndNoCurve)
{
    auto trend = openTrend(0);
    TrendCurvePageModel page(*trend);
    page.Load();
    EXPECT_FALSE(page.Exchange(0, QString()));
    EXPECT_TRUE(lastPromptHas(TrendText::NoCurve));

    page.SetKind(2);
    // The valid range is 1 to 255, so 0 and 256 lie just outside it and x is no number.
    for (const char* text : {"0", "256", "x"}) {
        prompts.clear();
        EXPECT_FALSE(page.SetBarWidth(text)) << text;
        EXPECT_TRUE(lastPromptHas(TrendText::BarWidthRange)) << text;
    }
    EXPECT_TRUE(page.SetBarWidth("255"));
    EXPECT_EQ(page.current().BarWidth, 255);

    EXPECT_EQ(page.extraPage(), nullptr);
    page.SetMultiplex(true);
    TrendMultiplex* own = page.extraPage();
    ASSERT_NE(own, nullptr);
    // With multiplex on, no picked curve is needed, so id 0 is accepted here.
    ASSERT_TRUE(page.Add(0, QString()));
    EXPECT_EQ(trend->GetCurveArray().back()->name, loadText(TrendText::Multiplex));
    // Comparing addresses shows that the page hands its multiplex object to the new curve instead
    // of copying it.
    EXPECT_EQ(&trend->GetCurveArray().back()->multiplex(), own);
    page.SetMultiplex(false);
    EXPECT_EQ(page.extraPage(), nullptr);
    EXPECT_TRUE(page.Exchange(0, QString()));
}

TEST_F(TrendPagesTest, XAxisOnOffModesAndLimits)
{
    auto trend = openTrend(ids.trend);
    TrendAxisPageModel x(*trend, TrendAxisPageModel::X);
    x.Load();
    x.SetShown(false);
    x.SetShown(true);
    // 0xE4 covers bits 2, 5, 6 and 7. Switching X off and on again must leave 0x84: bit 2 shows
    // the axis, and of the upper three just bit 7 is set.
    EXPECT_EQ(trend->m_rec.Axis & 0xE4, 0x84);

    x.upper.constant = 100;
    x.lower.constant = 100;
    // Equal limits of 100 would be refused in mode 7, but modes 5 and 6 don't use the page's
    // limits: Exchange succeeds and the stored 60 stays.
    for (int mode : {5, 6}) {
        x.SetMode(mode);
        ASSERT_TRUE(x.Exchange(nullptr)) << mode;
        EXPECT_EQ(trend->GetAxis1()->m_rec.ScalOpl, "60") << mode;
    }
    x.SetMode(7);
    prompts.clear();
    EXPECT_FALSE(x.Exchange(nullptr));
    EXPECT_TRUE(lastPromptHas(TrendText::LowerNotBelowUpper));
    // A variable's value isn't known here, so a lower constant of 5000 passes against it.
    x.upper.source = 'A';
    x.upper.variable = ids.temperature;
    x.lower.constant = 5000;
    EXPECT_TRUE(x.Exchange(nullptr));

    x.SetShown(false);
    ASSERT_TRUE(x.Exchange(nullptr));
    ASSERT_TRUE(trend->StoreToDatabase());
    svHMIB row;
    ASSERT_EQ(doc->recordset(TabHmib)->Read(ids.trend, &row), 0);
    EXPECT_EQ(row.X_ScalID, 0);
    EXPECT_EQ(rowsOf("VSCAL", "ParentID", ids.trend), 2);
}

TEST_F(TrendPagesTest, YAxisReferenceLineColourAndScaleSupport)
{
    auto trend = openTrend(ids.trend);
    TrendAxisPageModel y1(*trend, TrendAxisPageModel::Y1);
    y1.Load();
    EXPECT_TRUE(y1.shown);
    EXPECT_TRUE(y1.reference);
    y1.SetShown(false);
    // Hiding Y1 clears its bit 0 together with bit 3, which belongs to its reference line.
    EXPECT_EQ(trend->m_rec.Axis & 0x9, 0);
    EXPECT_FALSE(y1.reference);

    useFixtureDevice(MonoModel);
    // The assignment destroys the trend that y1 refers to, so a new Y1 model is made below.
    trend = openTrend(ids.trend);
    TrendAxisPageModel y2(*trend, TrendAxisPageModel::Y2);
    y2.Load();
    EXPECT_FALSE(y2.colourAllowed());
    EXPECT_FALSE(y2.shown);
    const quint8 colour = trend->GetAxis3()->m_rec.ScalColor;
    y2.SetColour(colour + 1);
    EXPECT_EQ(trend->GetAxis3()->m_rec.ScalColor, colour);
    TrendAxisPageModel y1Mono(*trend, TrendAxisPageModel::Y1);
    y1Mono.Load();
    ASSERT_TRUE(y1Mono.Exchange(nullptr));
    ASSERT_TRUE(y2.Exchange(nullptr));
    // 0x1B joins bits 0 and 3 of Y1 with bits 1 and 4 of Y2. After the exchange on this device
    // neither axis remains shown.
    EXPECT_EQ(trend->m_rec.Axis & 0x1B, 0);
}

TEST_F(TrendPagesTest, TimeSliceUnits)
{
    struct Case {
        const char* stored;
        long shown;
        int unit;
    };
    // Show picks the largest unit that divides the stored number evenly. The units are worth 1,
    // 10, 600 and 36000: 600 becomes 1 of unit 2, 15 stays 15 of unit 0, 20 becomes 2 of unit 1,
    // and 0 divides by the largest, unit 3.
    for (const Case& c : {Case{"K600", 1, 2}, Case{"K15", 15, 0}, Case{"K20", 2, 1}, Case{"K0", 0, 3}}) {
        svHMIB row;
        row.TimeSlice = c.stored;
        row.TimeSliceType = 'K';
        const TrendTimeSlice t = TrendData::Show(row);
        EXPECT_EQ(t.constant, c.shown) << c.stored;
        EXPECT_EQ(t.unit, c.unit) << c.stored;
    }
    svHMIB row;
    TrendTimeSlice t;
    t.constant = 2;
    t.unit = 3;
    ASSERT_TRUE(TrendData::Exchange(t, &row));
    // Two of unit 3 are 2 * 36000 = 72000.
    EXPECT_EQ(row.TimeSlice, "K72000");
    EXPECT_EQ(row.TimeSliceType, 'K');
    t.noTimeSlice = true;
    t.constant = 5;
    ASSERT_TRUE(TrendData::Exchange(t, &row));
    // With no time slice the constant 5 is ignored: bit 1 of the attribute is set and the earlier
    // value stays in the row.
    EXPECT_EQ(row.TimeSlice, "K72000");
    EXPECT_EQ(row.Attribute & 2, 2);
    t.noTimeSlice = false;
    t.variable = true;
    EXPECT_FALSE(TrendData::Exchange(t, &row));
    t.valueNumber = 40000;
    EXPECT_FALSE(TrendData::Exchange(t, &row));
}

TEST_F(TrendPagesTest, NewNamesApplySwitchAndCopy)
{
    auto trend = openTrend(0);
    TrendSheetModel sheet(*trend);
    TrendSheetModel::General g = TrendSheetModel::Show(*trend);
    g.name = "BoilerHistory";
    EXPECT_FALSE(sheet.Exchange(g));
    EXPECT_TRUE(lastPromptHas(TrendText::NameUsed));
    // Apostrophes delimit SQL strings, so this name has to get through the name check and the
    // store unharmed.
    g.name = "Boiler's 'history'";
    ASSERT_TRUE(sheet.Exchange(g));
    EXPECT_EQ(sheet.Apply(), 0);  // no curve yet
    svHCURVE curve;
    curve.CurveID = ids.curve;
    trend->GetCurveArray().push_back(std::make_unique<CTrendCurveItem>(trend.get(), doc.get(), curve, "c", 1));
    ASSERT_EQ(sheet.Apply(), 1);
    const qint32 id = trend->trendId();
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
    // A second Apply must update the row of the first, which the unchanged id and the single VHMIB
    // row confirm.
    ASSERT_EQ(sheet.Apply(), 1);
    EXPECT_EQ(trend->trendId(), id);
    EXPECT_EQ(rowsOf("VHMIB", "CommonID", id), 1);

    // Switching after an edit: No discards, Yes stores first.
    trend->m_rec.Comment = "edited";
    // The answer is set beforehand because Switch asks during the call.
    prompts.answer(Answer::No);
    sheet.Switch(ids.trend, true);
    EXPECT_TRUE(lastPromptHas(TrendText::AskStoreFirst)) << (prompts.prompts().isEmpty() ? std::string() : prompts.prompts().back().text.toStdString());
    EXPECT_EQ(trend->trendId(), ids.trend);
    svHMIB stored;
    ASSERT_EQ(doc->recordset(TabHmib)->Read(id, &stored), 0);
    EXPECT_NE(stored.Comment, QStringLiteral("edited"));
    trend->m_rec.Comment = "kept";
    prompts.answer(Answer::Yes);
    sheet.Switch(id, true);
    ASSERT_EQ(doc->recordset(TabHmib)->Read(ids.trend, &stored), 0);
    EXPECT_EQ(stored.Comment, QStringLiteral("kept"));

    // Copy-as stores a new trend and leaves the source.
    sheet.CopyAs();
    // CopyAs only prepares the object: the id is 0 until Apply inserts the new trend.
    EXPECT_EQ(trend->trendId(), 0);
    EXPECT_NE(trend->m_rec.Name, stored.Name);
    ASSERT_EQ(sheet.Apply(), 1);
    EXPECT_NE(trend->trendId(), id);
    EXPECT_EQ(rowsOf("VHCURVE", "ParentID", trend->trendId()), 1);
    EXPECT_EQ(rowsOf("VHCURVE", "ParentID", id), 1);
}

// Copy-as of a trend with a multiplex curve: the source's list, multiplex and counts stay
// as they were; the copy counts its index variable and its list (or its collection).
TEST_F(TrendPagesTest, CopyAsOfAMultiplexCurveLeavesTheSourceAndCountsTheCopy)
{
    auto uses = [&](char type, qint32 id) { return doc->GetStructSetForType(type)->GetCounter(id); };
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named collection" : "unnamed list");
        auto trend = openTrend(0);
        TrendSheetModel sheet(*trend);
        TrendSheetModel::General g = TrendSheetModel::Show(*trend);
        g.name = named ? "Named multiplex" : "Unnamed multiplex";
        ASSERT_TRUE(sheet.Exchange(g));
        TrendCurvePageModel page(*trend);
        page.Load();
        page.SetMultiplex(true);
        ASSERT_NE(page.extraPage(), nullptr);
        CollectionPageModel& mux = page.extraPage()->model();
        // Index, elements and name are set while the page still holds the multiplex; Add then
        // passes it to the curve with these settings.
        mux.SetIndexVariable(ids.temperature);
        mux.AddElements({ids.curve});
        if (named)
            mux.SetName(QStringLiteral("BoilerCurves"));
        ASSERT_TRUE(page.Add(0, QString()));
        ASSERT_EQ(sheet.Apply(), 1);
        // The row gets its ID from the store, so it is read after Apply.
        const qint32 sourceRow = trend->GetCurveArray().back()->GetCurveRecord().ID;
        CollectionPageModel& stored = trend->GetCurveArray().back()->multiplex().model();
        const qint32 collection = stored.collectionId();
        EXPECT_EQ(collection != 0, named);
        // A named collection owns its list under an id of its own, while an unnamed list hangs on
        // the curve row.
        const qint32 list = named ? qint32(stored.elements().parentId()) : sourceRow;
        // The source's uses are already counted at this point, so a later difference comes from
        // the copy alone.
        const int index = uses('A', ids.temperature), curve = uses('C', ids.curve);
        const int collectionUses = named ? uses('N', collection) : 0;

        sheet.CopyAs();
        ASSERT_EQ(sheet.Apply(), 1);
        const qint32 copyRow = trend->GetCurveArray().back()->GetCurveRecord().ID;
        EXPECT_NE(copyRow, sourceRow);
        EXPECT_EQ(rowsOf("VMIBLIST", "ParentID", list), 1) << "the source's list stays";
        EXPECT_EQ(rowsOf("VMULTIPLEX", "ParentID", sourceRow), 1);
        EXPECT_EQ(rowsOf("VMULTIPLEX", "ParentID", copyRow), 1);
        EXPECT_EQ(uses('A', ids.temperature), index + 1);
        if (named) {
            EXPECT_EQ(uses('N', collection), collectionUses + 1);
            // The copy refers to the same collection and adds no list, so the curve gains no use.
            // An unnamed list is duplicated and its curve counted once more.
            EXPECT_EQ(uses('C', ids.curve), curve) << "the collection's list holds it once";
        } else {
            EXPECT_EQ(rowsOf("VMIBLIST", "ParentID", copyRow), 1);
            EXPECT_EQ(uses('C', ids.curve), curve + 1);
        }
    }
}

}  // namespace
