// The whole demo as the build makes it: consistent, so that the first consistency update,
// delete and where-used agree with what it stores, and keeping the rules its sheets keep.
#include "AppContext.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "DemoDocumentFixture.h"
#include "DemoGeneration.h"
#include "DemoProject.h"
#include "DocumentGenerator.h"
#include "GlobalStrings.h"
#include "LanguageDefModel.h"
#include "PanelKeys.h"
#include "ProjectSchema.h"
#include "SheetProtocol.h"
#include "TableEmitters.h"
#include "WhereUsedLines.h"
#include "WhereUsedSearch.h"

#include <QSet>

namespace {

class WholeDemoTest : public DemoDocumentFixture {
protected:
    WholeDemoTest() : DemoDocumentFixture(BuildWholeDemoProject) {}
    std::vector<svLNGUDEFTAB> languages()
    {
        std::vector<svLNGUDEFTAB> rows;
        CDaoUserRecordset* set = doc->recordset(TabLnguDef);
        set->Requery();
        svLNGUDEFTAB row;
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
            if (row.CommonID > 0)
                rows.push_back(row);
        return rows;
    }
};

TEST_F(WholeDemoTest, TheConsistencyUpdateFindsNothingToCorrect)
{
    CUpdateDatabase update;
    update.SetReportSwitch(1);
    output.lines.clear();
    writes = 0;
    EXPECT_EQ(update.Run(doc.get()), 0);
    EXPECT_EQ(update.ErrorCount(), 0) << str(output.lines.join(u'\n'));
    EXPECT_EQ(writes, 0);
}

// The program adds the panel's popup windows to a project that lacks them; the demo has
// them, so that opening it changes nothing and closing it asks nothing.
TEST_F(WholeDemoTest, HoldsEveryPopupWindowTheProgramAdds)
{
    auto windowIds = [&] {
        QSet<qint32> found;
        CDaoUserRecordset* set = doc->recordset(TabWindow);
        set->Requery();
        svWINDOW row;
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
            found.insert(row.CommonID);
        return found;
    };
    const QSet<qint32> before = windowIds();
    ASSERT_TRUE(doc->currentDevice());
    DocumentGenerator generatorDocument(*doc);
    AddPopupWindows(generatorDocument, *doc->currentDevice());
    EXPECT_EQ(windowIds(), before);
    EXPECT_TRUE(before.contains(10));
}

TEST_F(WholeDemoTest, NamedCollectionsHangTheirElementsOnTheirOwnId)
{
    CDaoUserRecordset* set = doc->recordset(TabCollection);
    set->Requery();
    svCOLLECTION row;
    int named = 0;
    for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
        if (row.CommonID <= 0)
            continue;
        ++named;
        EXPECT_EQ(row.MIBListID, row.CommonID) << str(row.Name);
    }
    EXPECT_GT(named, 0);
}

// A graphic panel shares fonts 1 to 3 and their cells in every language: storing the first
// language with only its comment changed asks nothing and changes no other language.
TEST_F(WholeDemoTest, LanguagesShareTheirFontsAndAStoreOfOneChangesNoOther)
{
    ASSERT_EQ(doc->deviceFamily(), 2);
    const std::vector<svLNGUDEFTAB> before = languages();
    ASSERT_EQ(before.size(), 3u);
    for (const svLNGUDEFTAB& row : before) {
        SCOPED_TRACE(str(row.Name));
        EXPECT_EQ(row.Font1, before[0].Font1);
        EXPECT_EQ(row.Font2, before[0].Font2);
        EXPECT_EQ(row.Font3, before[0].Font3);
        EXPECT_EQ(QList<qint16>({row.Width1, row.Height1, row.Width2, row.Height2, row.Width3, row.Height3}),
                  QList<qint16>({before[0].Width1, before[0].Height1, before[0].Width2, before[0].Height2,
                                 before[0].Width3, before[0].Height3}));
    }

    doc->setCurrentCommand(SheetCommand::Properties);
    LanguageDefModel model(doc.get(), LanguageDefModel::Kind::Graphic);
    ASSERT_EQ(model.Read(1), 0);
    model.row.Comment = QStringLiteral("Edited");
    model.modified = true;
    prompts.clear();
    ASSERT_EQ(model.Store(), 1);
    ASSERT_EQ(LanguageDefModel::CopyGraphicFonts(doc.get(), 1), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    const std::vector<svLNGUDEFTAB> after = languages();
    ASSERT_EQ(after.size(), before.size());
    // The edited language keeps everything but its comment, its current-language mark too.
    svLNGUDEFTAB edited = after[0];
    ASSERT_EQ(edited.CommonID, 1);
    EXPECT_EQ(edited.Comment, QStringLiteral("Edited"));
    edited.Comment = before[0].Comment;
    EXPECT_EQ(edited.State, before[0].State);
    EXPECT_EQ(QList<QString>({edited.Name, edited.Font1, edited.Font2, edited.Font3, edited.Font4}),
              QList<QString>({before[0].Name, before[0].Font1, before[0].Font2, before[0].Font3, before[0].Font4}));
    EXPECT_EQ(edited.PromID, before[0].PromID);
    for (std::size_t i = 1; i < after.size(); ++i) {
        SCOPED_TRACE(str(after[i].Name));
        EXPECT_EQ(after[i].Font1, before[i].Font1);
        EXPECT_EQ(after[i].Font4, before[i].Font4);
        EXPECT_EQ(after[i].Width1, before[i].Width1);
        EXPECT_EQ(after[i].Height1, before[i].Height1);
    }
}

// Every row of the panel-key table sits on a key of the panel, which the Panel keys window
// shows it on, and the demo's key opens the details page.
TEST_F(WholeDemoTest, PanelKeyRowsSitOnKeysOfThePanel)
{
    PanelKeys keys(doc.get());
    keys.LoadKeys(1.0f);
    ASSERT_FALSE(keys.items().empty());
    CDaoUserRecordset* set = doc->recordset(TabFastKey);
    set->Requery();
    svFASTKEY row;
    int rows = 0;
    for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
        if (row.CommonID <= 0)
            continue;
        ++rows;
        EXPECT_GE(keys.itemOfRow(row.CommonID), 0) << str(row.Name) << " key code " << int(row.Key);
        svFUNCT call;
        ASSERT_EQ(doc->recordset(TabFunct)->Read(row.FktID, &call), 0) << str(row.Name);
        EXPECT_EQ(call.FktFile, QStringLiteral("ChangePage.fct"));
        EXPECT_EQ(call.FktParameter, QStringLiteral("P%1;").arg(ids.detailsPage));
        EXPECT_FALSE(row.FuncDesc.isEmpty());
    }
    EXPECT_EQ(rows, 1);
}

// The pages built on the frame keep their fields below its title bar, which ends at 28,
// each element under an id of its own, as the page editor tells them apart (elements
// written without one were all drawn at the page's corner, over the title).
TEST_F(WholeDemoTest, FieldsOfFramedPagesLieBelowTheTitleBar)
{
    for (const qint32 pageId : {ids.startPage, ids.detailsPage}) {
        svFTAST page;
        ASSERT_EQ(doc->recordset(TabFtast)->Read(pageId, &page), 0);
        ASSERT_EQ(page.BPageID, ids.basePage);
        CDaoUserRecordset* elements = doc->recordset(TabDdib);
        std::vector<svDDIB> rows;
        svDDIB element;
        for (int rc = elements->Read(page.DDIBID, &element); rc == 0; rc = elements->Read(-1, &element))
            rows.push_back(element);
        ASSERT_FALSE(rows.empty()) << str(page.Name);
        QSet<qint32> elementIds;
        for (const svDDIB& row : rows) {
            EXPECT_GT(row.ID, 0) << str(page.Name);
            EXPECT_FALSE(elementIds.contains(row.ID)) << str(page.Name) << " element " << row.ID;
            elementIds.insert(row.ID);
            svFIELD field;
            ASSERT_EQ(doc->recordset(TabField)->Read(row.FieldID, &field), 0) << str(page.Name);
            EXPECT_GT(field.Top, 28) << str(page.Name) << " field " << row.FieldID;
            EXPECT_GE(field.Bottom, field.Top) << str(page.Name) << " field " << row.FieldID;
        }
    }
}

// On a consistent project the delete check and where-used agree: every use the stored
// count holds is a line of where-used (a curve's second variable and a page field's
// multiplex index included).
TEST_F(WholeDemoTest, WhereUsedListsEveryUseTheDeleteCheckCounts)
{
    WhereUsedProject project;
    project.db = doc->GetDatabase();
    project.info = doc->projectInfo();
    WhereUsedCaptions captions;
    captions.LoadAll();
    const struct {
        int kind;
        int code;
        qint32 id;
    } objects[] = {{23, 'A', ids.temperature}, {23, 'A', ids.pressure}, {22, 'D', ids.pumpOn}, {13, 'T', ids.modes}};
    for (const auto& o : objects) {
        WhereUsedSearch search(project, captions, o.kind, o.id, QStringLiteral("Object"));
        WhereUsedLines lines;
        search.RunSearch(&lines);
        const int stored = doc->GetStructSetForType(o.code)->GetCounter(o.id);
        EXPECT_GT(stored, 0) << o.id;
        EXPECT_EQ(int(lines.lines.size()), stored) << o.id << "\n" << str(lines.lines.join(u'\n'));
    }
}

}  // namespace
