// The bar graph and pointer instrument sheet's models on the demo project: the pointer
// symbol, the limit checks and locks, the layout, and what Apply and Copy write.
#include "BmibSheetModel.h"
#include "CUpdateDatabase.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"

namespace {

// Takes the bar graph and pointer sheet through opening, editing, checking and applying, and reads
// the stored rows back. A test opens a sheet with openBmib() and changes its base model or its
// scale model. Scale edits need two steps: Exchange() checks the limits and puts them into the
// scale row as text, then OnSheetApply() writes what is marked as modified. An instrument and its
// scale are separate rows tied by the instrument's number, and variables used as limits carry a
// use counter, so several tests follow all of these together.
class BmibSheetTest : public InstrumentFixture {
protected:
    std::unique_ptr<BmibSheetModel> openBmib(bool pointer, int command, qint32 id)
    {
        // The sheet is handed only the document, so the variant, the command and the object number
        // must be set there before it is constructed.
        doc->setPointerVariant(pointer ? 1 : 0);
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        return std::make_unique<BmibSheetModel>(doc.get(), nullptr);
    }
    // Reads by the number of the owning instrument, not by the scale row's own ID. A failing read
    // marks the test as failed and returns the row as it was constructed.
    svSCAL scaleOf(qint32 owner)
    {
        svSCAL row;
        EXPECT_EQ(doc->recordset(TabScal)->Read(owner, &row), 0);
        return row;
    }
    svBMIB barOf(qint32 id)
    {
        svBMIB row;
        EXPECT_EQ(doc->recordset(TabBmib)->Read(id, &row), 0);
        return row;
    }
    svPMIB pointerOf(qint32 id)
    {
        svPMIB row;
        EXPECT_EQ(doc->recordset(TabPmib)->Read(id, &row), 0);
        return row;
    }
    // Call this before opening the sheet, which reads the text. The ASSERT only leaves this
    // helper; the calling test goes on.
    void setPointerSymbolText(const QString& text)
    {
        svPMIB row = pointerOf(ids.gauge);
        row.FktParameter = text;
        ASSERT_EQ(doc->recordset(TabPmib)->Write(ids.gauge, &row), 0);
    }
};

TEST_F(BmibSheetTest, EmptyPointerSymbolShowsDefaultsAndStoresThem)
{
    setPointerSymbolText(QString());
    auto sheet = openBmib(true, SheetCommand::Properties, ids.gauge);
    EXPECT_EQ(sheet->base().symbol.font, 0);
    EXPECT_EQ(sheet->base().symbol.code, 60);
    // Set by hand because nothing was edited: without the flag Apply would succeed without
    // writing, and the text would stay empty.
    sheet->base().modified = true;
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    // Font and code are each stored as K, the number and a semicolon, so 0 and 60 become K0;K60;
    EXPECT_EQ(pointerOf(ids.gauge).FktParameter, QStringLiteral("K0;K60;"));
}

TEST_F(BmibSheetTest, PointerSymbolWithoutSemicolonCannotBeRead)
{
    setPointerSymbolText(QStringLiteral("K1"));
    auto sheet = openBmib(true, SheetCommand::Properties, ids.gauge);
    // The constructor gives no result, so the record is read once more to see the -1.
    EXPECT_EQ(sheet->base().Read(ids.gauge), -1);
}

TEST_F(BmibSheetTest, TypedSymbolOutOfRangeIsPreviewedClampedButRefused)
{
    auto sheet = openBmib(true, SheetCommand::Properties, ids.gauge);
    BmibBaseModel& base = sheet->base();
    // Both values are too large: the preview cuts font 5 to 2 and code 300 to 255, while the check
    // looks at the typed values. The font is checked first, so the code is reported only once the
    // font is in range.
    base.symbol = {5, 300};
    EXPECT_EQ(base.previewSymbol().font, 2);
    EXPECT_EQ(base.previewSymbol().code, 255);
    InstrumentFailure failure;
    EXPECT_FALSE(base.CheckSymbol(&failure));
    EXPECT_EQ(failure.control, BmibBaseModel::IdFont);
    base.symbol.font = 2;
    EXPECT_FALSE(base.CheckSymbol(&failure));
    EXPECT_EQ(failure.control, BmibBaseModel::IdCode);
    EXPECT_EQ(failure.maximum, 255);
}

TEST_F(BmibSheetTest, CrossedConstantLimitsAreRefusedOnlyBetweenConstants)
{
    const qint32 top = addAnalog(QStringLiteral("Top"));
    auto sheet = openBmib(false, SheetCommand::Properties, ids.level);
    BmibScaleModel& scale = sheet->scale();
    scale.ApplyDisplayRules();
    const svSCAL before = scaleOf(ids.level);
    // Both sources are 0, meaning constants, and the upper limit 0 lies below the lower limit 100,
    // so the limits are crossed.
    scale.upper = {0, 0, 0, 0};
    scale.lower = {0, 100, 0, 0};
    InstrumentFailure failure;
    EXPECT_FALSE(scale.Exchange(&failure));
    EXPECT_EQ(failure.message, InstrumentText::CrossedLimits);
    EXPECT_EQ(failure.control, BmibScaleModel::IdUpperConstant);
    EXPECT_EQ(scaleOf(ids.level).ScalOpl, before.ScalOpl);

    // The demo's panel is of the graphic family: a variable upper limit locks the lower at 0.
    scale.SetUpperSource(1);
    scale.upper.variable = top;
    EXPECT_TRUE(scale.lowerSourceLocked());
    EXPECT_TRUE(scale.lowerConstantLocked());
    EXPECT_EQ(scale.lower.constant, 0);
    // Written straight into the member, past the lock. Exchange() accepts it, because the value of
    // a variable upper limit is not known here and there is nothing to compare.
    scale.lower.constant = 100;
    EXPECT_TRUE(scale.Exchange(&failure));
    EXPECT_EQ(scale.row.ScalOpl, QStringLiteral("A%1").arg(top));
}

TEST_F(BmibSheetTest, GraphicFamilyModelNamesLockTheUpperLimit)
{
    struct Case {
        int model;
        bool locked;
    } const cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}};
    for (const Case& c : cases) {
        // The device has to be chosen before the sheet is opened, so each case builds a sheet of
        // its own.
        useFixtureDevice(c.model);
        auto sheet = openBmib(false, SheetCommand::Properties, ids.level);
        BmibScaleModel& scale = sheet->scale();
        // Forced to a variable so that the rules have something to undo: for models 0 and 1 the
        // source falls back to 0, for the others it stays 1.
        scale.upper.source = 1;
        scale.ApplyDisplayRules();
        EXPECT_EQ(scale.upperSourceLocked(), c.locked) << c.model;
        EXPECT_EQ(scale.upper.source, c.locked ? 0 : 1) << c.model;
        EXPECT_EQ(scale.middleLocked(), c.locked) << c.model;
        EXPECT_EQ(scale.lower.source, 0) << c.model;
    }
    // The VISU panel is no graphic panel: nothing is locked.
    useFixtureDevice(VisuModel);
    auto sheet = openBmib(false, SheetCommand::Properties, ids.level);
    sheet->scale().ApplyDisplayRules();
    EXPECT_FALSE(sheet->scale().lowerSourceLocked());
    // These two calls decide by the model name alone, without a device or a sheet.
    EXPECT_FALSE(ModelLocksUpperLimit(QStringLiteral("QP-21")));
    EXPECT_TRUE(ModelLocksUpperLimit(QStringLiteral("Rv-14a")));
}

TEST_F(BmibSheetTest, VerticalToHorizontalRefillsThePositionBoxAndClearsTheAxisBit)
{
    auto sheet = openBmib(false, SheetCommand::Properties, ids.level);
    BmibScaleModel& scale = sheet->scale();
    scale.ApplyDisplayRules();
    ASSERT_TRUE(scale.vertical());
    // Bit 1 of the layout tells vertical from horizontal. Layouts 2 and 3 both have it, and 0 does
    // not, so only the last call reports that the position box needs refilling and sets the
    // position back to 0.
    EXPECT_FALSE(scale.ApplyLayout(2));   // unchanged
    EXPECT_FALSE(scale.ApplyLayout(3));   // same vertical bit: no refill
    EXPECT_TRUE(scale.ApplyLayout(0));
    EXPECT_EQ(scale.position, 0);
    EXPECT_EQ(sheet->base().record.Axis & 3, 0);
    EXPECT_EQ(sheet->base().record.Direction & 1, 0);
    InstrumentFailure failure;
    ASSERT_TRUE(scale.Exchange(&failure));
    // Exchange() writes to the record as well and must not bring the cleared bit back.
    EXPECT_EQ(sheet->base().record.Axis & 2, 0);
}

TEST_F(BmibSheetTest, ApplyWithNothingModifiedWritesNothing)
{
    auto sheet = openBmib(false, SheetCommand::Properties, ids.level);
    // With both tables refusing writes, a result of 1 shows that no write was tried. Once the flag
    // is set, the same call gives 0.
    refuseWrites("VBMIB");
    refuseWrites("VSCAL");
    EXPECT_EQ(sheet->OnSheetApply(0), 1);
    sheet->base().modified = true;
    EXPECT_EQ(sheet->OnSheetApply(0), 0);
    // The flag outlives a failed apply, so the edit is still pending and can be applied again.
    EXPECT_TRUE(sheet->base().modified);
}

TEST_F(BmibSheetTest, CopyGetsNewIdUnusedAndItsOwnScaleRow)
{
    const qint32 top = addAnalog(QStringLiteral("Top"));
    {
        // The source refers to a variable, so the copy counts it once more.
        svSCAL row = scaleOf(ids.level);
        row.ScalOpl = QStringLiteral("A%1").arg(top);
        row.ScalOplType = 'A';
        // Written by the row's own ID, although scaleOf() found it by its owner.
        ASSERT_EQ(doc->recordset(TabScal)->Write(row.ID, &row), 0);
        // The row was changed behind the sheet's back, so its use of the variable must be counted
        // by hand. The counter starts the copy at 1 and has to end at 2.
        static_cast<CDAOStructSet*>(doc->recordset(TabAmib))->IncCounter(top);
        svBMIB bar = barOf(ids.level);
        // Any number but 0 would do: it shows that the copy starts from 0 instead of inheriting
        // the counter.
        bar.UseCount = 3;
        ASSERT_EQ(doc->recordset(TabBmib)->Write(ids.level, &bar), 0);
    }
    const svSCAL source = scaleOf(ids.level);
    auto sheet = openBmib(false, SheetCommand::Properties, ids.level);
    sheet->TurnIntoCopy();
    ASSERT_EQ(sheet->StoreAll(), 0);
    const qint32 copy = sheet->ResultId();
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, ids.level);
    const svBMIB row = barOf(copy);
    EXPECT_EQ(row.UseCount, 0);
    // ScalID holds the instrument's own number, the same one the scale row carries as ParentID,
    // and not the ID of the scale row.
    EXPECT_EQ(row.ScalID, copy);
    EXPECT_NE(row.Name, barOf(ids.level).Name);
    const svSCAL scale = scaleOf(copy);
    EXPECT_EQ(scale.ParentID, copy);
    EXPECT_NE(scale.ID, source.ID);
    EXPECT_EQ(scale.ScalOpl, source.ScalOpl);
    const svSCAL after = scaleOf(ids.level);
    EXPECT_EQ(after.ID, source.ID);
    EXPECT_EQ(after.ScalOpl, source.ScalOpl);
    EXPECT_EQ(useCount(top), 2);
    // The source still owns exactly one scale row, so the copy neither took it over nor left a
    // second one behind.
    EXPECT_EQ(rowsOf("VSCAL", "ParentID", ids.level), 1);
}

TEST_F(BmibSheetTest, VariableLimitTurnedConstantReleasesTheVariable)
{
    const qint32 top = addAnalog(QStringLiteral("Top"));
    auto sheet = openBmib(false, SheetCommand::Properties, ids.level);
    BmibScaleModel& scale = sheet->scale();
    scale.ApplyDisplayRules();
    InstrumentFailure failure;
    scale.SetUpperSource(1);
    scale.upper.variable = top;
    // Must come before the apply, since it turns the chosen variable into the text of the scale
    // row.
    ASSERT_TRUE(scale.Exchange(&failure));
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(useCount(top), 1);
    // A second apply of the same limit counts nothing more.
    scale.modified = true;
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    EXPECT_EQ(useCount(top), 1);

    scale.SetUpperSource(0);
    scale.upper.constant = 500;
    ASSERT_TRUE(scale.Exchange(&failure));
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    // Replacing the variable by K500 gives back its one use, so the counter goes from 1 to 0.
    EXPECT_EQ(useCount(top), 0);
    EXPECT_EQ(scaleOf(ids.level).ScalOpl, QStringLiteral("K500"));
}

// A limit read from a variable is one use of it whether a page shows the instrument or
// not: the sheet counts it at the store, the consistency update finds the same.
TEST_F(BmibSheetTest, ScaleLimitVariablesCountOnceWhetherTheInstrumentIsShownOrNot)
{
    useFixtureDevice(VisuModel);  // no graphic panel: both limits may be variables
    const qint32 top = addAnalog(QStringLiteral("Top")), bottom = addAnalog(QStringLiteral("Bottom"));
    // Each call opens a sheet of its own, makes both limits variable and applies, which adds one
    // use to top and one to bottom.
    const auto store = [&](bool pointer, int command, qint32 id) {
        auto sheet = openBmib(pointer, command, id);
        BmibScaleModel& scale = sheet->scale();
        scale.ApplyDisplayRules();
        scale.SetUpperSource(1);
        scale.upper.variable = top;
        scale.SetLowerSource(1);
        scale.lower.variable = bottom;
        InstrumentFailure failure;
        EXPECT_TRUE(scale.Exchange(&failure));
        sheet->base().modified = true;
        EXPECT_EQ(sheet->OnSheetApply(0), 1);
    };
    store(false, SheetCommand::Properties, ids.level);  // on the start page
    store(false, SheetCommand::New, 0);                 // on no page
    store(true, SheetCommand::New, 0);
    // Three instruments with one use each give 3. This must hold before the update runs, or the
    // comparison after it would say nothing about the sheet's own counting.
    ASSERT_EQ(useCount(top), 3);
    ASSERT_EQ(useCount(bottom), 3);
    CUpdateDatabase update;
    update.SetReportSwitch(1);
    ASSERT_EQ(update.Run(doc.get()), 0);
    // No errors and unchanged counters together show that the update's count agrees with the
    // sheet's.
    EXPECT_EQ(update.ErrorCount(), 0);
    EXPECT_EQ(useCount(top), 3);
    EXPECT_EQ(useCount(bottom), 3);
}

TEST_F(BmibSheetTest, NewPointerStoresUnderANewIdWithItsScale)
{
    auto sheet = openBmib(true, SheetCommand::New, 0);
    // Only the first eight characters, the length of Pointer_, are compared, because the rest of
    // the proposed name is not fixed here.
    EXPECT_EQ(sheet->base().typedName.left(8), QStringLiteral("Pointer_"));
    sheet->base().modified = true;
    sheet->base().symbol = {1, 65};
    ASSERT_EQ(sheet->OnSheetApply(0), 1);
    const qint32 id = sheet->ResultId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(pointerOf(id).FktParameter, QStringLiteral("K1;K65;"));
    EXPECT_EQ(pointerOf(id).ScalID, id);
    EXPECT_EQ(scaleOf(id).ParentID, id);
    // Storing turns the command from New to Properties, so the document now treats the pointer as
    // an existing object.
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
}

}  // namespace
