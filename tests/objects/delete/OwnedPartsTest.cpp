// What a delete takes with an object stored by the program's own writers (the recipe sheet,
// the page editor): the parts it owns go, and every use count ends as the consistency
// update counts it.
#include "DeleteFixture.h"

#include "CDark.h"
#include "CDrawDynField.h"
#include "CSheetFtast.h"
#include "CUpdateDatabase.h"
#include "DemoPageObjects.h"
#include "DocumentClipboard.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "FieldSheets.h"
#include "FunctionPageModel.h"
#include "PageChoiceAnswer.h"
#include "ProgramFunctionPage.h"
#include "PageFtastSheetModel.h"
#include "SheetPages.h"
#include "SheetProtocol.h"

#include <functional>
#include <utility>

namespace objdelete_test {
namespace {

// The function files are found in the program folder.
struct ProgramFolder {
    QString saved = std::exchange(appContext().programFolder, QStringLiteral(VISTREL_BIN_DIR));
    ~ProgramFolder() { appContext().programFolder = saved; }
};

class OwnedPartsTest : public DeleteFixture {
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        // The builder's own counts settled, so that what follows is the delete's.
        corrections();
        ASSERT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
    }
    // The consistency update's corrections.
    int corrections()
    {
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        EXPECT_GE(update.Run(doc.get()), 0);
        return update.ErrorCount();
    }
    svRECTEMP recipePages(qint32 recipe)
    {
        svRECTEMP row;
        EXPECT_EQ(doc->recordset(TabRecTemp)->Read(recipe, &row), 0) << recipe;
        return row;
    }
    int deletePage(qint32 id)
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, false, false);
        return deleter.DeleteByTable('P', id, false);
    }
    // A new page as the page editor stores it, with one reading of the temperature;
    // edit changes the reading before the store.
    qint32 pageWithReading(const QString& name, const std::function<void(CDrawDynField&)>& edit)
    {
        svFTAST row;
        row.Name = name;
        const qint32 id = add('P', row);
        DocumentEditor editor(doc.get());
        DrawPage page(&editor);
        EXPECT_TRUE(page.Open(5, id));
        addPageField(editor, page, {ShapeActualValue, corners(40, 40, 88, 55), 'A', ids.temperature, 0, 6});
        auto* field = page.objects().isEmpty() ? nullptr : dynamic_cast<CDrawDynField*>(page.objects().last());
        EXPECT_NE(field, nullptr);
        if (field)
            edit(*field);
        EXPECT_EQ(page.StorePage(), 0);
        return id;
    }
    // A hide condition group saved for one more object naming it, as a field's or a page's
    // hide conditions are (the save counts that naming's uses, new group or shared).
    qint32 hideWhilePumpOff()
    {
        DocumentClipboard clipboard(*doc);
        CDark dark(clipboard);
        svCondition hide;
        hide.MibType = 'D';
        hide.MibID = ids.pumpOn;
        hide.Mib1 = QStringLiteral("A%1").arg(ids.pressure);
        hide.MibType1 = 'A';
        hide.Mib2 = QStringLiteral("K");
        hide.MibType2 = 'K';
        hide.Condition = 1;
        dark.records().push_back(hide);
        dark.setChanged();
        EXPECT_EQ(dark.Save(), 0);
        return dark.groupId();
    }
    // A new page as the page sheet stores one: 6 a base page, 8 a help page, 9 a help base
    // page, 5 a page; base is the base page chosen on it.
    qint32 newPage(int type, const QString& name, qint32 base = 0)
    {
        doc->setCurrentCommand(SheetCommand::New);
        doc->setCurrentObjectId(0);
        doc->setCurrentObjectType(qint16(type));
        qint32 id = 0;
        {
            PageFtastSheetModel sheet;
            EXPECT_EQ(sheet.Init(doc.get(), 0), 0);
            sheet.page().Fill();
            sheet.page().name = name;
            sheet.page().basePageId = base;
            EXPECT_EQ(sheet.StoreAll(), 0) << str(name);
            id = sheet.storedId();
        }
        doc->setCurrentCommand(0);
        doc->setCurrentObjectType(0);
        return id;
    }
    // A field's function as its sheet's function page stores it: a key press calls the
    // function of file with the parameters given. The group's id.
    qint32 onKeyPress(const char* file, const std::function<bool(FunctionPageModel&)>& parameters)
    {
        constexpr quint32 OnKeyPressed = 0x40;
        FunctionPageModel page(doc.get());
        page.SetEventMask(OnKeyPressed, 0);
        if (page.LoadObject(0) != 0)
            return 0;
        page.InitWindow();
        int offered = -1;
        for (int i = 0; i < page.offered().size(); ++i)
            if (page.offered().at(i).fileName.compare(QLatin1String(file), Qt::CaseInsensitive) == 0)
                offered = i;
        if (offered < 0 || page.AddFunction(offered) < 0 || !parameters(page) || !page.CheckParameters(true))
            return 0;
        page.SetEvents(OnKeyPressed, 0);
        return page.StoreFunctions(0) == 0 ? page.GetFirstFunctionId() : 0;
    }
    // A key press copies 2 into the variable.
    qint32 copyOnKeyPress(qint32 variable)
    {
        return onKeyPress("CopyValue.fct", [&](FunctionPageModel& page) {
            page.SetParameterObject(0, variable, page.objectName('A', variable));
            return page.TakeConstant(1, QStringLiteral("2"));
        });
    }
    // A key press shows the page.
    qint32 showOnKeyPress(qint32 pageId)
    {
        return onKeyPress("ChangePage.fct", [&](FunctionPageModel& page) {
            page.SetParameterObject(0, pageId, page.objectName('P', pageId));
            return true;
        });
    }
    // The help page of a page chosen by the list's help command (kind: the page's sheet kind).
    void chooseHelpPage(qint32 owner, int kind, const QString& help)
    {
        PageChoiceAnswer answer(help);
        doc->setCurrentCommand(32781);
        doc->setCurrentObjectId(owner);
        doc->setCurrentObjectType(qint16(kind));
        OnPropertyFtast(doc.get(), 0);
        doc->setCurrentCommand(0);
        doc->setCurrentObjectType(0);
    }
    // Fields added to a stored page in the page editor, then the page stored.
    void editPage(int kind, qint32 id, const std::function<void(DocumentEditor&, DrawPage&)>& edit)
    {
        DocumentEditor editor(doc.get());
        DrawPage page(&editor);
        ASSERT_TRUE(page.Open(kind, id));
        edit(editor, page);
        ASSERT_EQ(page.StorePage(), 0);
    }
    // An input field of the pressure whose help page is chosen through the field's help command.
    void addInputWithHelp(DocumentEditor& editor, DrawPage& page, const QString& help)
    {
        addPageField(editor, page, {ShapeSetValue, corners(40, 80, 88, 95), 'A', ids.pressure, 0, 6});
        auto* input = dynamic_cast<CDrawDynField*>(page.objects().last());
        ASSERT_NE(input, nullptr);
        PageChoiceAnswer answer(help);
        const FieldSheets saved = fieldSheets();
        fieldSheets().chooseHelpPage = [this](CDrawDynField&, qint32 current) {
            return qint32(ChoosePageAndCount(current, doc.get()));
        };
        const int chosen = input->EditHelpPage();
        fieldSheets() = saved;
        ASSERT_EQ(chosen, 1);
    }
    // A reading of the temperature; with a function group, the reading's function.
    void addReading(DocumentEditor& editor, DrawPage& page, qint32 function = 0)
    {
        addPageField(editor, page, {ShapeActualValue, corners(40, 40, 88, 55), 'A', ids.temperature, 0, 6});
        auto* reading = dynamic_cast<CDrawDynField*>(page.objects().last());
        ASSERT_NE(reading, nullptr);
        reading->m_recDdib.FktID = function;
    }
    // The generator's view after a run of the update without its report.
    struct Download {
        QList<qint32> functions;
        QList<QPair<qint32, qint64>> softKeys;
    };
    Download download()
    {
        CUpdateDatabase update;
        update.SetReportSwitch(0);
        EXPECT_EQ(update.Run(doc.get()), 0);
        return {update.UsedFunctionGroups(), update.UseMapEntries(136)};
    }
};

TEST_F(OwnedPartsTest, ARecipeTakesItsOwnPagesAndLeavesTheSystemPages)
{
    const svRECTEMP own = recipePages(ids.recipe), system = recipePages(1);
    const qint32 pages[] = {own.Page_0, own.Page_1, own.Page_2, own.Page_3};
    const qint32 bases[] = {system.Page_0, system.Page_1, system.Page_2, system.Page_3};
    std::vector<int> baseUses;
    for (const qint32 base : bases)
        baseUses.push_back(useCount('P', base));
    // A recipe page open in an editor is not taken: it stays as an ordinary page.
    openPages.push_back(std::make_unique<OpenPageView>(doc.get(), own.Page_2));
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, false, false);
        ASSERT_EQ(deleter.DeleteByTable('R', ids.recipe, false), 1) << str(output.lines.join(u'\n'));
    }
    EXPECT_EQ(rows("VRECTEMP", "CommonID", ids.recipe), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool open = pages[i] == own.Page_2;
        EXPECT_EQ(rows("VFTAST", "CommonID", pages[i]), open ? 1 : 0);
        // The system pages stay, less the use of each recipe page that went.
        EXPECT_EQ(rows("VFTAST", "CommonID", bases[i]), 1);
        EXPECT_EQ(useCount('P', bases[i]), baseUses[i] - (open ? 0 : 1));
    }
    EXPECT_EQ(useCount('P', own.Page_2), 0) << "the recipe pages record's use went with it";
    EXPECT_EQ(recipePages(1).Page_0, system.Page_0);
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
}

// The operands of a display item's colour conditions and of its hide conditions are uses
// once for each page or item naming their group; the rows stay for Tidy up.
TEST_F(OwnedPartsTest, APagesConditionGroupsGiveBackTheirOperandsOncePerNaming)
{
    const qint32 hide = hideWhilePumpOff();
    ASSERT_GT(hide, 0);
    const auto colouredAndHidden = [&](CDrawDynField& field) {
        svCondition above;
        above.MibType = 'A';
        above.MibID = ids.temperature;
        above.Mib1 = QStringLiteral("A%1").arg(ids.pressure);
        above.MibType1 = 'A';
        above.Mib2 = QStringLiteral("D%1").arg(ids.mixerOn);
        above.MibType2 = 'D';
        above.Condition = 5;
        field.m_aCondition.push_back(above);
        field.m_aConditionColor.push_back(svColor{});
        field.m_recDdib.DarkID = hide;
    };
    const qint32 first = pageWithReading(QStringLiteral("Conditions"), colouredAndHidden);
    EXPECT_EQ(corrections(), 0) << "as stored\n" << str(output.lines.join(u'\n'));
    // A second page naming the same hide group: the save finds it and counts the naming.
    const qint32 second = pageWithReading(QStringLiteral("Shares the hide group"),
                                          [&](CDrawDynField& field) { field.m_recDdib.DarkID = hideWhilePumpOff(); });
    ASSERT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
    const int temperature = useCount('A', ids.temperature), pressure = useCount('A', ids.pressure),
              mixer = useCount('D', ids.mixerOn), pump = useCount('D', ids.pumpOn);

    ASSERT_EQ(deletePage(first), 1);
    EXPECT_EQ(useCount('A', ids.temperature), temperature - 2) << "the reading and the tested variable";
    EXPECT_EQ(useCount('A', ids.pressure), pressure - 2) << "an operand of both groups";
    EXPECT_EQ(useCount('D', ids.mixerOn), mixer - 1);
    EXPECT_EQ(useCount('D', ids.pumpOn), pump - 1) << "the hide group is still named once";
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));

    ASSERT_EQ(deletePage(second), 1);
    EXPECT_EQ(useCount('A', ids.pressure), pressure - 3);
    EXPECT_EQ(useCount('D', ids.pumpOn), pump - 2);
    EXPECT_GT(rows("VCONDITION", "ParentID", hide), 0) << "kept for Tidy up";
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
}

// A base page or help page that nothing names holds what its writers counted when they
// stored it (its fields' variables, their colour and hide conditions' operands, their
// functions' objects, an input field's help page, its own help page) for as long as it
// exists: the recount keeps those counts, and the page's delete gives them back.
TEST_F(OwnedPartsTest, APageNobodyNamesKeepsTheUsesItsWritersCountedUntilItGoes)
{
    const struct {
        int type;  // the sheet's and the editor's kind
        const char* name;
    } kinds[] = {{6, "Unnamed base"}, {8, "Unnamed help"}};
    const ProgramFolder programFolder;
    const qint32 help = newPage(8, QStringLiteral("Help from a base page"));
    ASSERT_GT(help, 0);
    ASSERT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto uses = [&] {
            return std::vector<int>{useCount('A', ids.temperature), useCount('A', ids.pressure),
                                    useCount('D', ids.mixerOn), useCount('D', ids.pumpOn), useCount('P', help)};
        };
        const std::vector<int> before = uses();
        const qint32 id = newPage(kind.type, QString::fromLatin1(kind.name));
        ASSERT_GT(id, 0);
        qint32 function = 0;
        {
            DocumentEditor editor(doc.get());
            DrawPage page(&editor);
            ASSERT_TRUE(page.Open(kind.type, id));
            addPageField(editor, page, {ShapeActualValue, corners(40, 40, 88, 55), 'A', ids.temperature, 0, 6});
            auto* reading = dynamic_cast<CDrawDynField*>(page.objects().last());
            ASSERT_NE(reading, nullptr);
            svCondition above;
            above.MibType = 'A';
            above.MibID = ids.temperature;
            above.Mib1 = QStringLiteral("A%1").arg(ids.pressure);
            above.MibType1 = 'A';
            above.Mib2 = QStringLiteral("D%1").arg(ids.mixerOn);
            above.MibType2 = 'D';
            above.Condition = 5;
            reading->m_aCondition.push_back(above);
            reading->m_aConditionColor.push_back(svColor{});
            reading->m_recDdib.DarkID = hideWhilePumpOff();
            function = reading->m_recDdib.FktID = copyOnKeyPress(ids.pressure);
            ASSERT_GT(function, 0);
            if (kind.type == 6) {
                // An input field whose help page nothing else names.
                addPageField(editor, page, {ShapeSetValue, corners(40, 80, 88, 95), 'A', ids.pressure, 0, 6});
                auto* input = dynamic_cast<CDrawDynField*>(page.objects().last());
                ASSERT_NE(input, nullptr);
                PageChoiceAnswer answer(QStringLiteral("Help from a base page"));
                const FieldSheets saved = fieldSheets();
                fieldSheets().chooseHelpPage = [this](CDrawDynField&, qint32 current) {
                    return qint32(ChoosePageAndCount(current, doc.get()));
                };
                const int chosen = input->EditHelpPage();
                fieldSheets() = saved;
                ASSERT_EQ(chosen, 1);
            }
            ASSERT_EQ(page.StorePage(), 0);
        }
        const bool base = kind.type == 6;
        if (base) {
            // The base page's own help page, chosen by the list's help command.
            PageChoiceAnswer answer(QStringLiteral("Help from a base page"));
            doc->setCurrentCommand(32781);
            doc->setCurrentObjectId(id);
            doc->setCurrentObjectType(6);
            EXPECT_EQ(OnPropertyFtast(doc.get(), 0), help);
            doc->setCurrentCommand(0);
            doc->setCurrentObjectType(0);
        }
        const std::vector<int> stored = uses();
        const std::vector<int> counted = {before[0] + 2, before[1] + (base ? 4 : 3), before[2] + 1, before[3] + 1,
                                          before[4] + (base ? 2 : 0)};
        EXPECT_EQ(stored, counted) << "temperature, pressure, mixer, pump, help page";
        EXPECT_EQ(useCount('P', id), 0) << "nothing names the page";
        EXPECT_EQ(corrections(), 0) << "as its writers stored it\n" << str(output.lines.join(u'\n'));
        EXPECT_EQ(uses(), stored);
        {
            // The page is not downloaded, and nor is its function.
            CUpdateDatabase update;
            update.SetReportSwitch(0);
            ASSERT_EQ(update.Run(doc.get()), 0);
            EXPECT_FALSE(update.UsedFunctionGroups().contains(function));
        }

        ASSERT_EQ(deletePage(id), 1);
        EXPECT_EQ(uses(), before);
        EXPECT_EQ(corrections(), 0) << "deleted\n" << str(output.lines.join(u'\n'));
    }
}

// A help base page is one use of each help page on it, whether that help page is used or
// not, as the page sheet counts the base page it stores and the page delete gives it back.
TEST_F(OwnedPartsTest, AHelpBasePageIsOneUseOfEachHelpPageOnIt)
{
    const qint32 base = newPage(9, QStringLiteral("Help frame"));
    const qint32 used = newPage(8, QStringLiteral("Called help"), base);
    const qint32 unused = newPage(8, QStringLiteral("Uncalled help"), base);
    ASSERT_GT(base, 0);
    ASSERT_GT(used, 0);
    ASSERT_GT(unused, 0);
    {
        // The start page's help command.
        PageChoiceAnswer answer(QStringLiteral("Called help"));
        doc->setCurrentCommand(32781);
        doc->setCurrentObjectId(ids.startPage);
        doc->setCurrentObjectType(5);
        EXPECT_EQ(OnPropertyFtast(doc.get(), 0), used);
        doc->setCurrentCommand(0);
        doc->setCurrentObjectType(0);
    }
    EXPECT_EQ(useCount('P', used), 1);
    EXPECT_EQ(useCount('P', base), 2);
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));

    ASSERT_EQ(deletePage(unused), 1);
    EXPECT_EQ(useCount('P', base), 1);
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
}

// A help page's own help page and its input fields' help pages are uses as any page's are,
// whether the help page is called or not, as the help commands count them and the delete
// gives them back; a help page only another help page calls is walked as one in use.
TEST_F(OwnedPartsTest, AHelpPageCountsTheHelpPagesItNamesWhetherCalledOrNot)
{
    for (const bool called : {true, false}) {
        SCOPED_TRACE(called ? "called" : "nobody calls it");
        const QString tag = QString::fromLatin1(called ? " 1" : " 2");
        const int temperature = useCount('A', ids.temperature), pressure = useCount('A', ids.pressure);
        // Made first, so that they come before the page that names them.
        const qint32 further = newPage(8, "Further help" + tag);
        const qint32 fieldHelp = newPage(8, "Field help" + tag);
        const qint32 help = newPage(8, "Help" + tag);
        ASSERT_GT(further, 0);
        ASSERT_GT(fieldHelp, 0);
        ASSERT_GT(help, 0);
        editPage(8, further, [&](DocumentEditor& editor, DrawPage& page) { addReading(editor, page); });
        editPage(8, help,
                 [&](DocumentEditor& editor, DrawPage& page) { addInputWithHelp(editor, page, "Field help" + tag); });
        chooseHelpPage(help, 8, "Further help" + tag);
        qint32 caller = 0;
        if (called) {
            caller = pageWithReading("Calls the help" + tag, [](CDrawDynField&) {});
            chooseHelpPage(caller, 5, "Help" + tag);
            EXPECT_EQ(useCount('P', help), 1);
        }
        EXPECT_EQ(useCount('P', further), 1);
        EXPECT_EQ(useCount('P', fieldHelp), 1);
        EXPECT_EQ(useCount('A', ids.temperature), temperature + (called ? 2 : 1));
        EXPECT_EQ(corrections(), 0) << "as the help commands counted\n" << str(output.lines.join(u'\n'));
        EXPECT_EQ(useCount('P', further), 1);

        if (called) {
            ASSERT_EQ(deletePage(caller), 1);
            EXPECT_EQ(useCount('P', help), 0);
            EXPECT_EQ(corrections(), 0) << "its caller deleted\n" << str(output.lines.join(u'\n'));
        }
        ASSERT_EQ(deletePage(help), 1);
        EXPECT_EQ(useCount('P', further), 0);
        EXPECT_EQ(useCount('P', fieldHelp), 0);
        EXPECT_EQ(useCount('A', ids.pressure), pressure);
        EXPECT_EQ(corrections(), 0) << "deleted\n" << str(output.lines.join(u'\n'));
        EXPECT_EQ(useCount('A', ids.temperature), temperature + 1) << "the further help page's reading";
    }
}

// A function group or soft keys on a base page, help page or help base page (only an
// imported or pasted row holds them: their sheets offer neither) count while the page
// exists, as the page delete gives them back. Every help page is downloaded, so its own are
// the generator's; an unused base page's function and a help base page's are not.
TEST_F(OwnedPartsTest, FunctionsAndSoftKeysOfEveryPageKindCountWhileThePageExists)
{
    const ProgramFolder programFolder;
    const struct {
        int type;
        const char* name;
        bool functionDownloaded;
        bool keysDownloaded;  // an unused base page's soft keys always were
        qint16 state = -1;    // a print record's section page and its base: as its store sets it
    } kinds[] = {{6, "Base with a function", false, true},
                 {8, "Help with a function", true, true},
                 {9, "Help base with a function", false, false},
                 {6, "Print section with a function", false, false, 16},
                 {6, "Print section base with a function", false, false, 80}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const int temperature = useCount('A', ids.temperature), pressure = useCount('A', ids.pressure);
        const qint32 id = newPage(kind.type, QString::fromLatin1(kind.name));
        ASSERT_GT(id, 0);
        const qint32 own = copyOnKeyPress(ids.pressure);
        const qint32 keyFunction = copyOnKeyPress(ids.temperature);
        ASSERT_GT(own, 0);
        ASSERT_GT(keyFunction, 0);
        // As an import writes the page: its function group and a soft key calling another.
        svFTAST page;
        ASSERT_EQ(set('P')->Read(id, &page), 0);
        page.FktID = own;
        page.SoftKeyID = id;
        if (kind.state >= 0)
            page.State = kind.state;
        ASSERT_EQ(set('P')->Write(id, &page), 0);
        svSOFTKEY key;
        key.ParentID = id;
        key.FktID = keyFunction;
        ASSERT_EQ(set(136)->Write(0, &key), 0);
        corrections();  // the import's recount

        EXPECT_EQ(useCount('A', ids.pressure), pressure + 1);
        EXPECT_EQ(useCount('A', ids.temperature), temperature + 1);
        EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
        const Download counted = download();
        EXPECT_EQ(counted.functions.contains(own), kind.functionDownloaded);
        EXPECT_EQ(counted.functions.contains(keyFunction), kind.keysDownloaded);
        EXPECT_EQ(counted.softKeys.contains(QPair<qint32, qint64>(id, 1)), kind.keysDownloaded);

        ASSERT_EQ(deletePage(id), 1);
        EXPECT_EQ(useCount('A', ids.pressure), pressure);
        EXPECT_EQ(useCount('A', ids.temperature), temperature);
        EXPECT_EQ(corrections(), 0) << "deleted\n" << str(output.lines.join(u'\n'));
    }
}

// A base page or help page that only a display item's function shows is in use from that
// function on: what it holds is counted once, and its fields' functions are the generator's
// as those of any page in use are.
TEST_F(OwnedPartsTest, APageOnlyAFieldsFunctionShowsIsCountedOnceAndDownloaded)
{
    const ProgramFolder programFolder;
    const struct {
        int type;
        const char* name;
    } kinds[] = {{6, "Base shown by a key"}, {8, "Help shown by a key"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const int temperature = useCount('A', ids.temperature), pressure = useCount('A', ids.pressure);
        const qint32 shown = newPage(kind.type, QString::fromLatin1(kind.name));
        ASSERT_GT(shown, 0);
        const qint32 function = copyOnKeyPress(ids.pressure);
        ASSERT_GT(function, 0);
        editPage(kind.type, shown, [&](DocumentEditor& editor, DrawPage& page) { addReading(editor, page, function); });
        EXPECT_FALSE(download().functions.contains(function)) << "nothing shows the page yet";

        const qint32 caller = pageWithReading(QStringLiteral("Shows ") + QString::fromLatin1(kind.name),
                                              [&](CDrawDynField& field) { field.m_recDdib.FktID = showOnKeyPress(shown); });
        // The function page's store counts the page its function shows, as the recount does.
        EXPECT_EQ(useCount('P', shown), 1);
        EXPECT_EQ(useCount('A', ids.temperature), temperature + 2);
        EXPECT_EQ(useCount('A', ids.pressure), pressure + 1);
        EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
        EXPECT_TRUE(download().functions.contains(function)) << "downloaded with the page";

        ASSERT_EQ(deletePage(caller), 1);
        EXPECT_EQ(useCount('P', shown), 0);
        EXPECT_EQ(corrections(), 0) << "its caller deleted\n" << str(output.lines.join(u'\n'));
        EXPECT_FALSE(download().functions.contains(function));
        ASSERT_EQ(deletePage(shown), 1);
        EXPECT_EQ(useCount('A', ids.temperature), temperature);
        EXPECT_EQ(useCount('A', ids.pressure), pressure);
        EXPECT_EQ(corrections(), 0) << "deleted\n" << str(output.lines.join(u'\n'));
    }
}

// A help page that a page's own function shows and that page's help command calls as well
// is walked once, and its help base page counted once, as their writers count them.
TEST_F(OwnedPartsTest, AHelpPageThatAPageShowsAndCallsIsCountedOnce)
{
    const ProgramFolder programFolder;
    const ProgramFunctionPage realFunctionPage;
    const qint32 frame = newPage(9, QStringLiteral("Frame of a shown help"));
    const qint32 help = newPage(8, QStringLiteral("Shown and called help"), frame);
    ASSERT_GT(frame, 0);
    ASSERT_GT(help, 0);
    editPage(8, help, [&](DocumentEditor& editor, DrawPage& page) { addReading(editor, page); });
    ASSERT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
    const qint32 caller = pageWithReading(QStringLiteral("Shows and calls the help"), [](CDrawDynField&) {});
    const int temperature = useCount('A', ids.temperature), frameUses = useCount('P', frame);
    {
        // The page shows it on refresh, through its sheet's function page.
        constexpr quint32 OnPageRefresh = 1u << 12;
        doc->setCurrentCommand(SheetCommand::Properties);
        doc->setCurrentObjectId(caller);
        doc->setCurrentObjectType(5);
        PageFtastSheetModel sheet;
        ASSERT_EQ(sheet.Init(doc.get(), 0), 0);
        sheet.page().Fill();
        ASSERT_TRUE(sheet.hasFunctionPage());
        auto* functions = dynamic_cast<FunctionPageModel*>(sheet.functions());
        ASSERT_NE(functions, nullptr);
        functions->InitWindow();
        int offered = -1;
        for (int i = 0; i < functions->offered().size(); ++i)
            if (functions->offered().at(i).fileName.compare(QLatin1String("ChangePage.fct"), Qt::CaseInsensitive) == 0)
                offered = i;
        ASSERT_GE(offered, 0);
        ASSERT_GE(functions->AddFunction(offered), 0);
        functions->SetParameterObject(0, help, functions->objectName('P', help));
        ASSERT_TRUE(functions->CheckParameters(true));
        functions->SetEvents(OnPageRefresh, 0);
        sheet.functionsModified = [] { return true; };
        ASSERT_EQ(sheet.StoreAll(), 0);
        doc->setCurrentCommand(0);
        doc->setCurrentObjectType(0);
    }
    chooseHelpPage(caller, 5, QStringLiteral("Shown and called help"));
    EXPECT_EQ(useCount('P', help), 2) << "shown and called";
    EXPECT_EQ(useCount('P', frame), frameUses);
    EXPECT_EQ(useCount('A', ids.temperature), temperature) << "the help page's reading, once";
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
}

}  // namespace
}  // namespace objdelete_test
