// The curve sheet's model on the demo project: delete refused, the trigger options, the
// buffer range, moved variable uses, unchanged applies, failed writes and templates.
#include "CSheetCurve.h"
#include "CurveSheetModel.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"

namespace {

// Exercises CurveSheetModel directly, with no dialog on top. A test opens a model with openCurve,
// sets modified by hand as a user's edit would, hands the control values to Exchange, stores them
// with OnSheetApply and reads the row back through curveOf.
class CurveSheetTest : public InstrumentFixture {
protected:
    // The command and the object id are put into the document before Init, so that the model finds
    // them there. A new curve reads row 0, which holds the defaults. A failed read is reported,
    // but the model is still returned.
    std::unique_ptr<CurveSheetModel> openCurve(int command, qint32 id)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        auto model = std::make_unique<CurveSheetModel>();
        model->Init(doc.get(), nullptr);
        EXPECT_EQ(model->Read(command == SheetCommand::New ? 0 : id), 0);
        return model;
    }
    svCURVE curveOf(qint32 id)
    {
        svCURVE row;
        EXPECT_EQ(doc->recordset(TabCurve)->Read(id, &row), 0);
        return row;
    }
    // The defaults make a curve of one variable with a permitted buffer size, so a test names just
    // the value it is about.
    static CurveInput input(qint32 first, qint32 second = 0, long buffer = 100)
    {
        CurveInput in;
        in.firstText = QStringLiteral("x");
        in.firstId = first;
        in.secondId = second;
        in.bufferSize = buffer;
        return in;
    }
};

TEST_F(CurveSheetTest, DeleteAnswersMinusOneAndKeepsTheCurve)
{
    doc->setCurrentCommand(SheetCommand::Clear);
    doc->setCurrentObjectId(ids.curve);
    EXPECT_EQ(OnPropertyCurve(doc.get(), nullptr), -1);
    EXPECT_EQ(curveOf(ids.curve).Name, QStringLiteral("BoilerTrend"));
}

// TriggerMode 1 is the second variable's bit alone; with triggered recording chosen as well the
// stored value is 3, as the view test expects.
TEST_F(CurveSheetTest, WithoutTriggeredRecordingTheSecondVariableBitStays)
{
    auto curve = openCurve(SheetCommand::Properties, ids.curve);
    EXPECT_FALSE(curve->triggeredRecording());
    EXPECT_TRUE(curve->secondOn);
    curve->modified = true;
    InstrumentFailure failure;
    ASSERT_TRUE(curve->Exchange(input(ids.temperature, ids.pressure), &failure));
    ASSERT_EQ(curve->OnSheetApply(0), 1);
    EXPECT_EQ(curveOf(ids.curve).TriggerMode, 1);

    // The option follows the device, so the same curve is opened in a new model once the VISU
    // panel is current.
    useFixtureDevice(VisuModel);
    EXPECT_TRUE(openCurve(SheetCommand::Properties, ids.curve)->triggeredRecording());
}

TEST_F(CurveSheetTest, BufferSizeOutsideOneTo32767IsRefused)
{
    auto curve = openCurve(SheetCommand::Properties, ids.curve);
    InstrumentFailure failure;
    // One size below the range and one above it; the failure names the control and the upper bound
    // in both cases.
    for (long size : {0L, 40000L}) {
        EXPECT_FALSE(curve->Exchange(input(ids.temperature, 0, size), &failure)) << size;
        EXPECT_EQ(failure.control, CurveSheetModel::IdBuffer);
        EXPECT_EQ(failure.maximum, 32767);
    }
    EXPECT_TRUE(curve->Exchange(input(ids.temperature, 0, 32767), &failure));
    // The text is still "x" here: a name typed without a variable id behind it is refused like an
    // empty one.
    EXPECT_FALSE(curve->Exchange(input(0, 0, 10), &failure));
    EXPECT_EQ(failure.message, InstrumentText::NameRequired);
}

TEST_F(CurveSheetTest, ChangedFirstVariableMovesOneUseOnce)
{
    const qint32 a = addAnalog(QStringLiteral("CurveA"));
    const qint32 b = addAnalog(QStringLiteral("CurveB"));
    auto curve = openCurve(SheetCommand::New, 0);
    InstrumentFailure failure;
    curve->modified = true;
    ASSERT_TRUE(curve->Exchange(input(a), &failure));
    ASSERT_EQ(curve->OnSheetApply(0), 1);
    const qint32 id = curve->ResultId();
    ASSERT_GT(id, 0);
    ASSERT_EQ(useCount(a), 1);

    // The first pass moves the use from a to b (1, 0 becomes 0, 1). The second applies b over b
    // and has to leave 1; counting up on every apply would give 2.
    for (int apply = 0; apply < 2; ++apply) {
        curve->modified = true;
        ASSERT_TRUE(curve->Exchange(input(b), &failure));
        ASSERT_EQ(curve->OnSheetApply(0), 1);
    }
    EXPECT_EQ(useCount(a), 0);
    EXPECT_EQ(useCount(b), 1);
    EXPECT_EQ(curveOf(id).MibID1, b);
}

TEST_F(CurveSheetTest, ApplyUnchangedWritesNothingAndAFailedWriteKeepsTheEdits)
{
    auto curve = openCurve(SheetCommand::Properties, ids.curve);
    // With the table refusing writes, an apply that returns 1 shows that an unmodified sheet did
    // not try to store the row.
    refuseWrites("VCURVE");
    EXPECT_EQ(curve->OnSheetApply(0), 1);

    const int temperatureUses = useCount(ids.temperature), pressureUses = useCount(ids.pressure);
    InstrumentFailure failure;
    curve->modified = true;
    curve->comment = QStringLiteral("edited");
    // Pressure becomes the first variable and the second is dropped, so a successful apply touches
    // the counts of both variables.
    ASSERT_TRUE(curve->Exchange(input(ids.pressure, 0), &failure));
    // A refused write answers 0 and has to leave both the counts and the model's edits as they
    // were, because the same model is applied again below without another Exchange.
    EXPECT_EQ(curve->OnSheetApply(0), 0);
    EXPECT_TRUE(curve->modified);
    EXPECT_EQ(curve->comment, QStringLiteral("edited"));
    EXPECT_EQ(useCount(ids.temperature), temperatureUses);
    EXPECT_EQ(useCount(ids.pressure), pressureUses);

    allowWrites("VCURVE");
    EXPECT_EQ(curve->OnSheetApply(0), 1);
    EXPECT_EQ(curveOf(ids.curve).Comment, QStringLiteral("edited"));
    EXPECT_EQ(useCount(ids.temperature), temperatureUses - 1);
    // Pressure gives up its use as second variable and gains one as first: -1 + 1 leaves the count
    // unchanged.
    EXPECT_EQ(useCount(ids.pressure), pressureUses);
}

TEST_F(CurveSheetTest, TemplatePickedForANewCurveStoresUnderANewId)
{
    // Row 0 is kept for comparison at the end: the new curve also has edit id 0 until it is
    // stored, and must not be written over the defaults.
    svCURVE defaults;
    ASSERT_EQ(doc->recordset(TabCurve)->Read(0, &defaults), 0);
    const svCURVE picked = curveOf(ids.curve);
    const int temperatureUses = useCount(ids.temperature);
    auto curve = openCurve(SheetCommand::Properties, ids.curve);
    curve->TurnIntoNew();
    ASSERT_EQ(curve->EditId(), 0);
    const QString newName = curve->typedName;
    // The name combo picks the existing curve while the new one is shown.
    ASSERT_EQ(curve->OnSheetLoad(ids.curve, ids.curve), 0);
    EXPECT_EQ(curve->EditId(), 0);
    EXPECT_EQ(curve->shownId, 0);
    EXPECT_EQ(curve->record.MibID1, picked.MibID1);
    // Picking a template takes over its variables but not its name.
    EXPECT_EQ(curve->typedName, newName);
    curve->modified = true;
    InstrumentFailure failure;
    ASSERT_TRUE(curve->Exchange(input(curve->record.MibID1, curve->record.MibID2, 50), &failure));
    ASSERT_EQ(curve->OnSheetApply(0), 1);
    const qint32 id = curve->ResultId();
    EXPECT_GT(id, 0);
    EXPECT_NE(id, ids.curve);
    EXPECT_EQ(curveOf(id).Name, newName);
    // The new row starts without users of its own, whatever the picked curve's count is.
    EXPECT_EQ(curveOf(id).UseCount, 0);
    EXPECT_EQ(curveOf(ids.curve).Name, picked.Name);
    EXPECT_EQ(curveOf(ids.curve).BufferSize, picked.BufferSize);
    svCURVE after;
    ASSERT_EQ(doc->recordset(TabCurve)->Read(0, &after), 0);
    EXPECT_EQ(after.Name, defaults.Name);
    // The copy reads the same first variable as the picked curve, which adds one use.
    EXPECT_EQ(useCount(ids.temperature), temperatureUses + 1);
}

}  // namespace
