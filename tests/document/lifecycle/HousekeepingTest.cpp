// The document's upkeep: the exported document name, bar graphs drawn as pointer
// instruments, and what a PLC driver needs in a project.
#include "LifecycleFixture.h"

#include "CDAOColorSet.h"
#include "Database.h"
#include "Statement.h"
#include "FrameDocument.h"
#include "ProgramSettings.h"
#include "WindowPlacement.h"

namespace {

// Exercises upkeep on freshly made projects and reads the outcome back from the recordsets: the
// document name given out, the repair of bar graph fields and the records a driver needs. A last
// test stores and loads window placements without opening a project. Answers to prompts are queued
// before the call that asks. OtherDocument is a frame document that is no project, so its path
// must not be handed out.
class OtherDocument final : public FrameDocument {
public:
    QString GetPathName() const override { return QStringLiteral("/elsewhere/Other.mdb"); }
};

TEST_F(LifecycleFixture, TheExportedDocumentNameIsTheActiveProjectsDatabase)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    QString name = QStringLiteral("unchanged");
    appContext().activeDocument = doc.get();
    EXPECT_EQ(g_GetDocumentName(&name), doc.get());
    EXPECT_EQ(name, plant);

    OtherDocument other;
    appContext().activeDocument = &other;
    // Set again so that the check below can tell an untouched name from one written by the call.
    name = QStringLiteral("unchanged");
    EXPECT_EQ(g_GetDocumentName(&name), nullptr);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    // Covers the case of no active document, and also drops the bare pointer before other and doc
    // are destroyed.
    appContext().activeDocument = nullptr;
    EXPECT_EQ(g_GetDocumentName(&name), nullptr);
}

TEST_F(LifecycleFixture, BarGraphsDrawnWithThePointerFunctionBecomePointerInstruments)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    struct Made {
        qint32 bar;
        qint32 display;
    };
    // A bar graph shown by a field whose display has these function rows, in order.
    const auto barWithFunction = [&](const QString& name, std::initializer_list<qint16> functionIds) {
        svBMIB bar;
        bar.CommonID = doc->GetNewMasterID();
        bar.Name = name;
        bar.Direction = 2;
        bar.ScalID = 5;
        EXPECT_EQ(doc->GetRecordsetForType('B')->Write(bar.CommonID, &bar), 0);
        // The rows hang together by ids: the function rows name the display's FktID as parent, the
        // field names the display's ID as parent, and its SymLstID points to the bar graph.
        svDDIB display;
        display.ParentID = 1;
        display.ID = doc->GetNewMasterID();
        display.FktID = doc->GetNewMasterID();
        EXPECT_EQ(doc->recordset(TabDdib)->Write(0, &display), 0);
        for (const qint16 functionId : functionIds) {
            svFUNCT function;
            function.ParentID = display.FktID;
            function.FktID = functionId;
            function.FktParameter = QStringLiteral("A42;K0;K100;");
            EXPECT_EQ(doc->recordset(TabFunct)->Write(0, &function), 0);
        }
        svFIELD field;
        field.ParentID = display.ID;
        field.SymLstID = bar.CommonID;
        field.Display = 3;
        EXPECT_EQ(doc->recordset(TabField)->Write(0, &field), 0);
        return Made{bar.CommonID, display.ID};
    };
    // 8457 is the function that marks a bar graph as a pointer instrument; 100 stands for a
    // function that does not.
    const Made pointer = barWithFunction(QStringLiteral("Needle"), {8457});
    const Made plain = barWithFunction(QStringLiteral("Bar"), {100});
    // Only the display's first function decides.
    const Made later = barWithFunction(QStringLiteral("Later"), {100, 8457});

    doc->RepairBarGraphFields();
    svPMIB made;
    // The instrument is found under the bar graph's own id. Name, direction and scale come from
    // the bar graph, the parameter from the function row, and the field's Display goes from 3 to
    // 12.
    ASSERT_EQ(doc->GetRecordsetForType('p')->Read(pointer.bar, &made), 0);
    EXPECT_EQ(made.Name, QStringLiteral("Needle"));
    EXPECT_EQ(made.Direction, 2);
    EXPECT_EQ(made.ScalID, 5);
    EXPECT_EQ(made.FktParameter, QStringLiteral("A42;K0;K100;"));
    svFIELD field;
    ASSERT_EQ(doc->recordset(TabField)->Read(pointer.display, &field), 0);
    EXPECT_EQ(field.Display, 12);

    EXPECT_NE(doc->GetRecordsetForType('p')->Read(plain.bar, &made), 0);
    ASSERT_EQ(doc->recordset(TabField)->Read(plain.display, &field), 0);
    EXPECT_EQ(field.Display, 3);
    // Here 8457 is only the second function, so no instrument may appear.
    EXPECT_NE(doc->GetRecordsetForType('p')->Read(later.bar, &made), 0);

    // Opening runs it: a second pass finds nothing more to do.
    prompts.answer(Answer::Yes);  // save the repairs
    doc->CloseProject();
    doc.reset();
    auto again = open(plant);
    // Still one instrument, the one made from Needle: the reopened project has kept it and gained
    // no other.
    EXPECT_EQ(allRows<svPMIB>(again->GetRecordsetForType('p'), [](const svPMIB& r) { return r.CommonID; }).size(), 1);
    // The test at the open goes from the bar graphs to their fields by the fields' own
    // index, which any SQLite tool reads (no collation of ours).
    dao::Error error;
    auto schema = again->GetDatabase()->privateStatement(
        "SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'VFIELD' AND sql LIKE '%SymLstID%'", &error);
    ASSERT_TRUE(schema);
    // At least one index on SymLstID has to exist; the first one found is the one examined.
    ASSERT_EQ(schema->step(), SQLITE_ROW);
    EXPECT_FALSE(schema->columnText(0).contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
}

TEST_F(LifecycleFixture, ADriverGetsItsSystemMessageOnceAndTheTemplatePagesWhenWanted)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    auto doc = open(plant);
    // Notes the device and the mode of each import instead of running one, so the list also counts
    // the imports.
    QStringList imports;
    lifecycleShell().importTemplate = [&](CVisuDoc* document, int mode) {
        imports << QStringLiteral("%1 %2").arg(document->projectInfo().TargetDevice.trimmed()).arg(mode);
    };
    prompts.answer(Answer::Yes);
    doc->CheckDriverPrerequisites();
    const auto messages =
        allRows<svSYSTEMMSG>(doc->recordset(TabSystemMsg), [](const svSYSTEMMSG& r) { return r.CommonID; });
    ASSERT_EQ(messages.size(), 1);
    const svSYSTEMMSG& message = messages[0];
    EXPECT_EQ(message.ErrorNumber, 82);
    EXPECT_EQ(message.Prio, 15);
    // The text shares the id of its message, which is why it can be read by CommonID below.
    EXPECT_EQ(message.TextID, message.CommonID);
    EXPECT_TRUE(message.Name.endsWith(QStringLiteral("_82")));
    // The suffix _82 is the error number and takes three of the 31 characters, leaving at most 28
    // for what stands before it.
    EXPECT_LE(message.Name.size(), 31);
    svSYSTEMMSG_TEXT text;
    ASSERT_EQ(doc->recordset(TabSystemMsgText)->Read(message.CommonID, &text), 0);
    EXPECT_EQ(text.text(0), loadText(5705));
    EXPECT_EQ(text.UseCount, 1);
    svColor colour;
    ASSERT_EQ(doc->GetColorSet()->Read(message.ColorID, &colour), 0);
    EXPECT_EQ(colour.FgColor, 15);
    EXPECT_EQ(imports, QStringList{QStringLiteral("QP-60 10")});

    // Clearing drops the earlier prompts, so the count below is that of the second run alone. The
    // question comes again, but the message is already there and is not added twice, and No leaves
    // the imports at the one from the first run.
    prompts.clear();
    prompts.answer(Answer::No);
    doc->CheckDriverPrerequisites();
    const auto again =
        allRows<svSYSTEMMSG>(doc->recordset(TabSystemMsg), [](const svSYSTEMMSG& r) { return r.CommonID; });
    EXPECT_EQ(again.size(), 1);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(imports.size(), 1);
}

TEST_F(LifecycleFixture, WindowPlacementsAreKeptAsNormalWindowsWithoutTheirMinimisedPosition)
{
    WindowPlacement minimised;
    minimised.flags = WindowPlacement::RestoreToMaximized;
    minimised.showCmd = WindowPlacement::ShowMinimized;
    minimised.minPosition = QPoint(-32000, -32000);
    minimised.maxPosition = QPoint(-4, -4);
    // Given by its two corners, both inside the rectangle: 409 - 10 + 1 is 400 wide and 319 - 20 +
    // 1 is 300 high.
    minimised.normal = QRect(QPoint(10, 20), QPoint(409, 319));
    SaveWindowPlacement(minimised, QStringLiteral("DrawView"));
    WindowPlacement read;
    ASSERT_EQ(LoadWindowPlacement(&read, QStringLiteral("DrawView")), 1);
    // Only the show command and the minimised position are replaced; the flags, the maximised
    // position and the normal rectangle come back as saved, so a window closed while minimised
    // does not reopen that way.
    EXPECT_EQ(read.showCmd, WindowPlacement::ShowNormal);
    EXPECT_EQ(read.minPosition, QPoint(-1, -1));
    EXPECT_EQ(read.maxPosition, QPoint(-4, -4));
    EXPECT_EQ(read.flags, WindowPlacement::RestoreToMaximized);
    EXPECT_EQ(read.normal, minimised.normal);

    // Nothing stored, or fewer than ten numbers: no placement.
    EXPECT_EQ(LoadWindowPlacement(&read, QStringLiteral("ListView")), 0);
    // A full entry needs ten numbers: flags, show command, two for each of the two positions and
    // four for the rectangle. Four numbers are refused as a whole, not filled up.
    ProgramSettings::writeString(QStringLiteral("Windows"), QStringLiteral("TreeView"), QStringLiteral("0,1,2,3"));
    EXPECT_EQ(LoadWindowPlacement(&read, QStringLiteral("TreeView")), 0);
}

}  // namespace
