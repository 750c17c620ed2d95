// The project document behind the object clipboard.
#include "BusyCommands.h"
#include "CClipRecordCodec.h"
#include "CClipboardData.h"
#include "CDark.h"
#include "CDrawDynField.h"
#include "ClipboardOptionsModel.h"
#include "ClipboardFormats.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "DocumentClipboard.h"
#include "DemoPageObjects.h"
#include "DocumentFixture.h"
#include "DrawPage.h"
#include "DocumentEditor.h"
#include "EditorView.h"
#include "FrameFixtures.h"
#include "PumpPendingMessages.h"

#include <QFileInfo>
#include <QTimer>

namespace {

class DocumentClipboardTest : public DocumentFixture {};

TEST_F(DocumentClipboardTest, NamesTheProjectByItsAbsoluteFolder)
{
    auto doc = openDemo();
    DocumentClipboard clip(*doc);
    EXPECT_EQ(SourceProjectString(clip), QFileInfo(demoPath()).absolutePath() + QStringLiteral("/Demo"));
    EXPECT_EQ(clip.projectFolder(), doc->GetProjectFolder());
    EXPECT_EQ(clip.deviceFamily(), doc->deviceFamily());

    CClipRecordCodec codec;
    // RecordExists gives back the id when the record is there under the given kind, and 0
    // otherwise; the same id asked for with another kind, 6 instead of 5, is not found.
    EXPECT_EQ(codec.RecordExists(5, ids.startPage, clip), ids.startPage);
    EXPECT_EQ(codec.RecordExists(6, ids.startPage, clip), 0);
    EXPECT_EQ(codec.RecordExists(23, ids.temperature, clip), ids.temperature);
    EXPECT_EQ(codec.RecordExists(22, ids.temperature, clip), 0);
}

TEST_F(DocumentClipboardTest, TheDeviceOffersTheKindsItsProjectTreeShows)
{
    // The demo's graphic panel holds graphic lists, trends, curves and collections.
    auto doc = openDemo();
    DocumentClipboard clip(*doc);
    // The kinds below are those of a graphic panel, so the test stops here if the demo has another
    // family.
    ASSERT_EQ(clip.deviceFamily(), 2);
    for (int kind : {15, 19, 24, 26})
        EXPECT_TRUE(clip.deviceOffersKind(kind)) << kind;
    EXPECT_FALSE(clip.deviceOffersKind(28)) << "no recipes node on a graphic panel";
}

TEST_F(DocumentClipboardTest, ConditionsCountThroughTheDocumentsUseCounters)
{
    auto doc = openDemo();
    DocumentClipboard clip(*doc);
    // Reads the record again on each call, so the count is the one in the project data and not a
    // copy held by the test.
    auto useCount = [&](qint32 id) {
        svAMIB a;
        doc->GetRecordsetForType('A')->Read(id, &a);
        return a.UseCount;
    };
    const int before = useCount(ids.temperature);
    CDark dark(clip);
    svCondition c;
    c.MibID = ids.temperature;
    c.MibType = 'A';
    // Operands are text, a kind letter followed by a value or an id: K5 is the constant 5, and A
    // with a number names a variable. The variable being tested is given as a plain id in MibID.
    c.Mib1 = QStringLiteral("K5");
    c.MibType1 = 'K';
    c.Mib2 = QStringLiteral("A%1").arg(ids.pressure);
    c.MibType2 = 'A';
    dark.records().push_back(c);
    // The condition was pushed straight into the records, so the change is reported by hand before
    // Save.
    dark.setChanged();
    ASSERT_EQ(dark.Save(), 0);
    // Save gives the group its id, which is all the second CDark needs to load the condition
    // again.
    EXPECT_GT(dark.groupId(), 0);
    EXPECT_EQ(useCount(ids.temperature), before + 1);

    CDark again(clip);
    ASSERT_EQ(again.Load(dark.groupId()), 0);
    EXPECT_EQ(again.records().size(), 1u);
}

TEST_F(DocumentClipboardTest, DemoObjectsAreCollected)
{
    auto doc = openDemo();
    DocumentClipboard clip(*doc);
    struct Case {
        qint32 id;
        int kind;
    };
    for (const Case c : {Case{ids.startPage, 5}, Case{ids.temperature, 23}, Case{ids.pumpOn, 22},
                         Case{ids.modes, 13}, Case{ids.overheat, 2}, Case{ids.batchName, 25}}) {
        CClipboardData data(c.id, qint16(c.kind), &clip, 'L', 0);
        EXPECT_TRUE(data.success()) << c.kind;
        // An empty list must stop the test before front() is called. The copied object itself has
        // to come first, under the kind asked for.
        ASSERT_FALSE(data.elements().empty()) << c.kind;
        EXPECT_EQ(data.elements().front().code, c.kind) << c.kind;
        EXPECT_EQ(data.sourceProject(), SourceProjectString(clip));
    }
}

// The demo's recipe was stored through the recipe sheet, which made the system pages its
// recipe pages are built on: copying a recipe page takes its system page along, and no
// reference of either is reported broken.
TEST_F(DocumentClipboardTest, ARecipePageCopiesWithItsSystemPageAndNoBrokenReference)
{
    auto doc = openDemo();
    svRECTEMP own;
    // The chain runs from the recipe to Page_0 and from there through BPageID to the system page;
    // each read needs the id found by the one before.
    ASSERT_EQ(doc->recordset(TabRecTemp)->Read(ids.recipe, &own), 0);
    svFTAST page, system;
    ASSERT_EQ(doc->recordset(TabFtast)->Read(own.Page_0, &page), 0);
    ASSERT_EQ(doc->recordset(TabFtast)->Read(page.BPageID, &system), 0);
    DocumentClipboard clip(*doc);
    CClipRecordCodec codec;
    // A colour set named by the page is there to be read.
    if (system.ColorID != 0) {
        EXPECT_EQ(codec.RecordExists(121, system.ColorID, clip), system.ColorID);
    }

    // Drops earlier messages, so the counts further down cover this copy alone.
    output.lines.clear();
    CClipboardData data(page.CommonID, 5, &clip, 'L', 0);
    ASSERT_TRUE(data.success());
    bool systemPage = false;
    for (const sClipElement& e : data.elements())
        systemPage |= e.code == 6;
    EXPECT_TRUE(systemPage);
    // Builds the very line each error would give for the system page and expects it nowhere in the
    // output. The line must not be empty, as an empty text would prove nothing.
    for (const int error : {-2, -7, -12, -14, -15}) {
        QString line;
        codec.FormatReferenceError(line, system.Name, error);
        ASSERT_FALSE(line.isEmpty()) << error;
        EXPECT_EQ(linesWith(line), 0) << error << " " << line.toStdString();
    }
}

// A page copied with only some contents takes the value fields of the tools the options'
// menu names: bit n of the mask is the page editor's tool of menu item n.
TEST_F(DocumentClipboardTest, APageCopyTakesTheValueFieldsOfTheToolsItsOptionsName)
{
    auto doc = openDemo();
    svFTAST page;
    doc->recordset(TabFtast)->Read(0, &page);
    page.Name = QStringLiteral("Tools");
    // One new id serves as the page's own id and as the owner of its display items.
    page.CommonID = page.DDIBID = doc->GetNewMasterID();
    ASSERT_EQ(doc->recordset(TabFtast)->Write(page.CommonID, &page), 0);
    struct Tool {
        int command;
        int kind;
    };
    const Tool tools[] = {{32816, ShapeSetValue}, {32817, ShapeActualValue}, {32818, ShapeSetActualValue}};
    {
        // The block ends the editor's life before the copy, which then works from the stored page.
        DocumentEditor editor(doc.get());
        DrawPage draw(&editor);
        draw.Open(5, page.CommonID);
        int top = 40;
        for (const Tool& tool : tools) {
            addPageField(editor, draw, PageField{tool.kind, corners(16, top, 16, top), 'A', ids.temperature, 0, 6, 15, 0});
            top += 20;
        }
        ASSERT_EQ(draw.StorePage(), 0);
    }
    DocumentClipboard clip(*doc);
    for (const Tool& tool : tools) {
        ClipCopySettings settings;
        settings.options.l = 2;
        // Sets a single bit: if BitOfCommand gives 1, the mask is 1 << 1 = 2. The copy must then
        // hold the field of that one tool out of the three on the page.
        settings.options.p = 1 << clipopt::BitOfCommand(tool.command);
        CClipboardData data(page.CommonID, 5, &clip, 'L', 0, settings);
        ASSERT_TRUE(data.success()) << tool.command;
        QList<int> kinds;
        for (const sClipElement& e : data.elements()) {
            svFIELD field;
            if (e.code == 118 && data.DecodeRecord(e.origin, &field, e) == 0)
                kinds.append(CDrawDynField::KindOf(field.Display, field.Type));
        }
        // Comparing the whole list also catches a missing field, a second one or one of another
        // tool's kind.
        EXPECT_EQ(kinds, QList<int>{tool.kind}) << tool.command;
    }
}

TEST_F(DocumentClipboardTest, CloseAndSecondPasteAreRefusedWhileAnOperationPumps)
{
    testApp();
    auto doc = openDemo();
    DocumentClipboard clip(*doc);
    CommandTarget list;
    int pastes = 0;
    int copies = 0;
    list.onCommand(Cmd::EditPaste, [&] { ++pastes; });
    list.onCommand(Cmd::EditCopy, [&] { ++copies; });
    CommandRegistry registry;
    registry.setRoute([&] { return QList<CommandTarget*>{&list, doc.get()}; });
    InstallBusyRefusal(registry, [&] { return doc.get(); });

    // Each flag starts as the opposite of what is expected, so the test fails if the timer's
    // function is never run.
    bool closeRan = true;
    bool pasteRan = true;
    bool copyRan = false;
    bool pasteEnabled = true;
    {
        DocumentOperation operation(clip, 0, 1);
        ASSERT_TRUE(operation.started());
        // Only queued here; it runs when step() handles pending events, while the operation is
        // still open, just as a user's command could come in halfway through.
        QTimer::singleShot(0, [&] {
            closeRan = registry.execute(Cmd::FileClose);
            pasteRan = registry.execute(Cmd::EditPaste);
            copyRan = registry.execute(Cmd::EditCopy);
            pasteEnabled = registry.state(Cmd::EditPaste).enabled;
        });
        operation.step();
        // Closing the window goes to the document directly.
        EXPECT_EQ(doc->CloseProject(), 0);
    }
    EXPECT_FALSE(closeRan);
    EXPECT_FALSE(pasteRan);
    EXPECT_FALSE(pasteEnabled);
    EXPECT_TRUE(copyRan);
    EXPECT_EQ(pastes, 0);
    EXPECT_TRUE(doc->IsProjectLoaded());

    // Once the operation is over, both run again.
    EXPECT_FALSE(doc->isBusy());
    EXPECT_TRUE(registry.execute(Cmd::EditPaste));
    EXPECT_EQ(pastes, 1);
    EXPECT_TRUE(registry.state(Cmd::FileClose).enabled);
}

TEST(DocumentClipboardFormats, PageEditorCopiesTravelAsDrawSample)
{
    EXPECT_EQ(QString::fromLatin1(PageObjectsMimeType), g_cfDrawSample);
    // Qt's wrapper on Windows for a native clipboard format: the text in value is the name the
    // format is registered under.
    EXPECT_EQ(g_cfVisu, QStringLiteral("application/x-qt-windows-mime;value=\"Visu\""));
    EXPECT_EQ(g_cfDrawSample, QStringLiteral("application/x-qt-windows-mime;value=\"MFC Draw Sample\""));
}

}  // namespace
