// The current-object protocol around the property editors of the kinds.
#include "DocumentFixture.h"
#include "OpenPageView.h"

#include "CDAOStructSet.h"
#include "CommandIds.h"
#include "MissingService.h"
#include "ProgramGlobals.h"
#include "QStringPrint.h"
#include "TransferServices.h"

namespace {

// What an entry saw of the document when it was called.
struct Seen {
    QString entry;
    int command = 0;
    qint32 object = 0;
    qint16 type = 0;
    int withoutDrawObject = 0;
    int depth = 0;
    QString name;
    // Kept apart from name, because a null pointer and an empty string both leave name empty.
    bool hadName = false;
    // The numeric arguments of the entry, in the order they were passed.
    QList<int> values;
};

// Replaces the property entries with recorders, so that EditObject() can be followed without
// showing a sheet. Each recorder ends in note(), which stores the document's state at that moment
// in seen and returns result. SetUp() gives the document a known command and object type;
// expectRestored() checks that both are back once EditObject() has returned. Commands meant for
// the main window are collected in windowCommands instead.
class EditObjectTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Held by reference, so the assignments below change the table itself and not a copy.
        PropertyEntries& e = propertyEntries();
        // These three helpers build recorders for the common signatures: with a name, with the
        // document alone, and with one number. They keep only the pointer to the entry's text,
        // which is fine for string literals.
        auto named = [this](const char* entry) {
            return [this, entry](CVisuDoc* d, const QString* name) { return note(d, entry, name, {}); };
        };
        auto plain = [this](const char* entry) {
            return [this, entry](CVisuDoc* d) { return note(d, entry, nullptr, {}); };
        };
        auto value = [this](const char* entry) {
            return [this, entry](CVisuDoc* d, int v) { return note(d, entry, nullptr, {v}); };
        };
        e.OnPropertyAMIB = named("AMIB");
        e.OnPropertyBMIB = named("BMIB");
        e.OnPropertyCurve = named("Curve");
        e.OnPropertyDMIB = named("DMIB");
        e.OnPropertyGMIB = named("GMIB");
        e.OnPropertyHMIB = named("HMIB");
        e.OnPropertyTMIB = named("TMIB");
        e.OnPropertySMIB = [this](CVisuDoc* d, const QString* name, qint16 extra) {
            return note(d, "SMIB", name, {extra});
        };
        e.OnPropertyCollection = plain("Collection");
        e.OnPropertyStoermeld = plain("Stoermeld");
        e.OnPropertySystemMSG = plain("SystemMSG");
        e.OnPropertyRecipe = plain("Recipe");
        e.OnPropertyPrint = plain("Print");
        e.OnPropertyFtast = value("Ftast");
        e.OnPropertyLanguage = value("Language");
        e.OnPropertyDriver = value("Driver");
        e.OnPropertyPC = [this](CVisuDoc* d, int a, int b) { return note(d, "PC", nullptr, {a, b}); };
        e.OnPropertyStation = [this](CVisuDoc* d, int a, int b, int c) {
            return note(d, "Station", nullptr, {a, b, c});
        };
        e.ShowChoiceDialog = plain("Choice");
        documentShell().sendMainWindowCommand = [this](int command) { windowCommands << command; };
        doc = openDemo();
        // 1234 and 7 serve as marks: a call that forgets to put back the command or the object
        // type leaves another value behind.
        doc->setCurrentCommand(1234);
        doc->setCurrentObjectType(7);
    }
    void TearDown() override
    {
        // The document is released while the base fixture is still set up.
        doc.reset();
        // The download command takes the project's password-dialog flag into the global; left
        // set, it made a later archive test wait on the new-password dialog.
        g_bDisplayPasswordDlg = 0;
        DocumentFixture::TearDown();
    }
    int note(CVisuDoc* d, const char* entry, const QString* name, QList<int> values)
    {
        Seen s;
        s.entry = QString::fromLatin1(entry);
        s.command = d->currentCommand();
        s.object = d->currentObjectId();
        s.type = d->currentObjectType();
        s.withoutDrawObject = d->sheetWithoutDrawObject();
        s.depth = d->sheetDepth();
        s.hadName = name != nullptr;
        s.name = name ? *name : QString();
        s.values = std::move(values);
        // Stored before the nested hook runs, so an outer call comes before the calls made inside
        // it.
        seen.append(s);
        if (nested)
            nested(d);
        return result;
    }
    // The current object id is left out on purpose, as it stays on the edited object.
    void expectRestored()
    {
        EXPECT_EQ(doc->currentCommand(), 1234);
        EXPECT_EQ(doc->currentObjectType(), 7);
        EXPECT_EQ(doc->sheetWithoutDrawObject(), 0);
        EXPECT_EQ(doc->sheetDepth(), 0);
    }

    std::unique_ptr<CVisuDoc> doc;
    QList<Seen> seen;
    QList<int> windowCommands;
    // Called from within an entry, to act as an open sheet would.
    std::function<void(CVisuDoc*)> nested;
    // An unusual value, so that a return of 77 from EditObject() shows it passed on the result of
    // the entry.
    int result = 77;
};

TEST_F(EditObjectTest, TheCommandFollowsIdAndArgumentAndIsRestored)
{
    const QString name = QStringLiteral("Flow");
    // With command 0 the document chooses itself: id 0 gives New and id 17 gives Edit. A command
    // given by the caller is kept, even Properties with id 0.
    struct Case {
        qint32 id;
        const QString* name;
        int command;
        int expected;
    };
    const Case cases[] = {
        {0, &name, 0, DocCommand::New},
        {17, nullptr, 0, DocCommand::Edit},
        {17, nullptr, DocCommand::CopyAsNew, DocCommand::CopyAsNew},
        {0, nullptr, DocCommand::Properties, DocCommand::Properties},
    };
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(doc->EditObject('A', c.id, c.name, c.command), 77);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].entry, QStringLiteral("AMIB"));
        EXPECT_EQ(seen[0].command, c.expected);
        EXPECT_EQ(seen[0].object, c.id);
        // The sheets count their depth themselves once shown; the call alone does not.
        EXPECT_EQ(seen[0].depth, 0);
        EXPECT_EQ(seen[0].hadName, c.name != nullptr);
        expectRestored();
        // The current object stays on the edited one.
        EXPECT_EQ(doc->currentObjectId(), c.id);
    }
    // An empty name counts as none.
    const QString empty;
    doc->EditObject('T', 3, &empty);
    EXPECT_FALSE(seen.last().hadName);
}

TEST_F(EditObjectTest, EachKindReachesItsEntryWithItsArguments)
{
    // The 'L' row still expects 1, so the number passed to the language entry is not the current
    // language.
    doc->setCurrentLanguage(3);
    const QString name = QStringLiteral("Obj");
    // Some codes share an entry: 'B' and 'p' both reach BMIB, while 'E' and 'F' both reach
    // Stoermeld and are told apart by object type 2 or 3. The extra argument -9 may turn up only
    // in the 'S' row.
    struct Case {
        int code;
        const char* entry;
        qint16 type;       // current object type during the call (7: unchanged)
        int withoutDraw;
        QList<int> values;
    };
    const Case cases[] = {
        {'A', "AMIB", 7, 0, {}},         {'B', "BMIB", 7, 1, {}},        {'p', "BMIB", 7, 1, {}},
        {'C', "Curve", 7, 0, {}},        {'D', "DMIB", 7, 0, {}},        {'E', "Stoermeld", 2, 0, {}},
        {'F', "Stoermeld", 3, 0, {}},    {'H', "HMIB", 7, 1, {}},        {'I', "SystemMSG", 7, 0, {}},
        {'L', "Language", 7, 0, {1}},    {'N', "Collection", 7, 0, {}},  {'P', "Ftast", 7, 0, {2}},
        {'R', "Recipe", 7, 0, {}},       {'S', "SMIB", 7, 0, {-9}},      {'T', "TMIB", 7, 0, {}},
        {'U', "PC", 7, 0, {0, 1}},       {'V', "Driver", 29, 0, {0}},    {'X', "Choice", 7, 0, {}},
        {'Z', "Print", 7, 0, {}},        {146, "Station", 7, 0, {0, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        seen.clear();
        // New objects: pages then go to their sheet, not to an editor window.
        EXPECT_EQ(doc->EditObject(c.code, 0, &name, 0, -9), 77);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].entry, QString::fromLatin1(c.entry));
        EXPECT_EQ(seen[0].type, c.type);
        EXPECT_EQ(seen[0].withoutDrawObject, c.withoutDraw);
        EXPECT_EQ(seen[0].values, c.values);
        // Matters most for 'E', 'F' and 'V', which change the object type during the call and must
        // return it to 7.
        expectRestored();
    }
    // Windows, function keys and unknown codes open nothing.
    seen.clear();
    // The casts give the list one element type; mixed char and int values would not deduce.
    for (int code : {int('M'), int('W'), int('K'), 0, 133})
        EXPECT_EQ(doc->EditObject(code, 5, &name), 0);
    EXPECT_TRUE(seen.isEmpty());
    expectRestored();
}

TEST_F(EditObjectTest, GraphicListsOfTheMarkedVariantGetTheirObjectType)
{
    svGMIB gmib;
    // A fresh id from the document's own counter, so the new list does not overwrite an object of
    // the demo project.
    gmib.CommonID = doc->GetNewMasterID();
    gmib.Name = QStringLiteral("Icons");
    gmib.State = 0x80;
    ASSERT_EQ(doc->GetRecordsetForType('G')->Write(gmib.CommonID, &gmib), 0);
    svGMIB plain = gmib;
    plain.CommonID = doc->GetNewMasterID();
    plain.Name = QStringLiteral("Lamps");
    // 0x7F has every lower bit set and only 0x80 missing, so the test shows that this one bit
    // decides, not just any value other than zero.
    plain.State = 0x7F;
    ASSERT_EQ(doc->GetRecordsetForType('G')->Write(plain.CommonID, &plain), 0);

    const QString name = QStringLiteral("ignored");
    doc->EditObject('G', gmib.CommonID, &name);
    doc->EditObject('G', plain.CommonID, nullptr);
    // Id 0 names no stored list whose state could be looked at, so the type stays at 7.
    doc->EditObject('G', 0, nullptr);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].type, 16);
    // The name given along with an existing list does not reach the entry.
    EXPECT_FALSE(seen[0].hadName);
    EXPECT_EQ(seen[1].type, 7);
    EXPECT_EQ(seen[2].type, 7);
    EXPECT_EQ(doc->newGraphicListSize(), QSize(24, 24));
    expectRestored();
}

TEST_F(EditObjectTest, NestedEditorsRestoreEachCallersState)
{
    nested = [this](CVisuDoc* d) {
        // Cleared first, or the inner EditObject() would run this hook again without end. The
        // assignment also destroys the lambda, so the code after it uses only the parameter d and
        // nothing captured.
        nested = nullptr;
        // A sheet opens a referenced object from one of its combo boxes.
        d->setCurrentObjectType(42);
        d->EditObject('E', 9, nullptr);
        EXPECT_EQ(d->currentCommand(), DocCommand::Edit);
        // The inner call ran with type 2 for 'E' and must return to 42, the value its caller had
        // set, not to the 7 from SetUp().
        EXPECT_EQ(d->currentObjectType(), 42);
        EXPECT_EQ(d->sheetDepth(), 0);
    };
    doc->EditObject('A', 3, nullptr);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].entry, QStringLiteral("Stoermeld"));
    EXPECT_EQ(seen[1].depth, 0);
    EXPECT_EQ(seen[1].object, 9);
    expectRestored();
}

TEST_F(EditObjectTest, EditingAPageOpensTheEditorChosenByItsState)
{
    // States are matched as whole values: 0 and 1 share a command, and 96 has its own although it
    // is 32 + 64. 200 and 2 match none and open nothing.
    struct Case {
        quint8 state;
        int command;  // 0: nothing opened
    };
    const Case cases[] = {{0, 33013}, {1, 33013}, {32, 33016}, {64, 33014}, {96, 33017}, {200, 0}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        svFTAST page;
        // The whole record is read and written back with one field changed, so the rest of the
        // page stays as it was.
        ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.startPage, &page), 0);
        page.State = c.state;
        ASSERT_EQ(doc->GetRecordsetForType('P')->Write(ids.startPage, &page), 0);
        windowCommands.clear();
        seen.clear();
        // The result is 0 even when an editor opens, because that goes through a window command
        // and not through an entry that would return 77.
        EXPECT_EQ(doc->EditObject('P', ids.startPage, nullptr, DocCommand::Edit), 0);
        EXPECT_EQ(windowCommands, c.command ? QList<int>{c.command} : QList<int>{});
        EXPECT_TRUE(seen.isEmpty());
        EXPECT_EQ(doc->currentObjectId(), ids.startPage);
        expectRestored();
    }
    // A page shown already comes to the front; a missing page opens nothing.
    svFTAST page;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.startPage, &page), 0);
    // The last round of the loop left state 2, which opens nothing anyway. With state 0 a window
    // command would be due, so its absence below shows that the open view was used.
    page.State = 0;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Write(ids.startPage, &page), 0);
    OpenPageView shown(doc.get(), ids.startPage);
    windowCommands.clear();
    doc->EditObject('P', ids.startPage, nullptr);
    EXPECT_TRUE(windowCommands.isEmpty());
    doc->EditObject('P', 99999, nullptr);
    EXPECT_TRUE(windowCommands.isEmpty());
}

TEST_F(EditObjectTest, AnEntryNotThereYetOpensNothingAndSaysSo)
{
    // Default entries hold no functions, which takes away the recorders set in SetUp().
    propertyEntries() = PropertyEntries();
    EXPECT_EQ(doc->EditObject('A', ids.temperature, nullptr), 0);
    EXPECT_EQ(doc->EditObject(146, 0, nullptr), 0);
    EXPECT_EQ(linesWith(QStringLiteral("Analog variables is not available in this version yet.")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("PLC connections is not available in this version yet.")), 1);
    // The message must not show the internal name of an entry.
    EXPECT_EQ(linesWith(QStringLiteral("OnProperty")), 0);
    expectRestored();
}

// A part not built yet is named as the user asked for it, and once per command.
TEST_F(EditObjectTest, MissingPartsAreNamedInTheUsersWordsOncePerCommand)
{
    propertyEntries() = PropertyEntries();
    transferServices().RunProjectDownload = nullptr;
    // Emptied because the checks below compare the complete output and not just matching lines.
    output.lines.clear();

    CommandTarget menu;
    menu.onCommand(77001, [this] {
        // Three equal requests within one command may give only one line; the request for 'D' adds
        // a second with its own wording.
        for (int i = 0; i < 3; ++i)
            doc->EditObject('A', ids.temperature, nullptr);
        doc->EditObject('D', 0, nullptr);
    });
    ASSERT_TRUE(menu.runCommand(77001));
    EXPECT_EQ(output.lines, QStringList({"Analog variables is not available in this version yet.",
                                         "Digital variables is not available in this version yet."}));
    ASSERT_TRUE(menu.runCommand(77001));  // the next command says it again
    // The output was not cleared in between, so this counts one line from each of the two
    // commands.
    EXPECT_EQ(linesWith(QStringLiteral("Analog variables")), 2);

    // Download is always there and says that it cannot do its work yet.
    output.lines.clear();
    doc->setGenerationState(1);
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(doc->hasHandler(Cmd::Download));
    ASSERT_TRUE(doc->runCommand(Cmd::Download));
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines[0].endsWith("is not available in this version yet.")) << str(output.lines[0]);

    // The subject the caller names wins; a name nobody knows stands for itself.
    output.lines.clear();
    {
        // The subject holds as long as this object lives. After the closing brace the same entry
        // is reported as "Messages" again.
        const MissingServiceSubject subject(QStringLiteral("Status messages"));
        reportMissingService("OnPropertyStoermeld");
    }
    reportMissingService("OnPropertyStoermeld");
    reportMissingService("SomethingElse");
    EXPECT_EQ(output.lines, QStringList({"Status messages is not available in this version yet.",
                                         "Messages is not available in this version yet.",
                                         "SomethingElse is not available in this version yet."}));
}

}  // namespace
