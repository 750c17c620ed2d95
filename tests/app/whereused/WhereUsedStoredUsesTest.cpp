// Where-used over uses stored by the program's own writers: every use the recount counts
// is a line, for the elements of a field's unnamed multiplex list and for both digital
// variables of the message options.
#include "DocumentFixture.h"
#include "WhereUsedLines.h"

#include "CDAOStructSet.h"
#include "CDrawDynField.h"
#include "CUpdateDatabase.h"
#include "CollectionPageModel.h"
#include "DemoPageObjects.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "MessageDisplayOptions.h"
#include "MibListRows.h"
#include "SheetProtocol.h"
#include "TestApplication.h"
#include "WhereUsedSearch.h"

namespace {

class WhereUsedStoredUses : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
    }
    void TearDown() override
    {
        doc.reset();
        DocumentFixture::TearDown();
    }
    QStringList whereUsed(int kind, qint32 id)
    {
        const WhereUsedProject project = whereUsedProjectOf(doc->GetDatabase(), doc->projectInfo());
        WhereUsedCaptions captions;
        captions.LoadAll();
        WhereUsedSearch search(project, captions, kind, id, QStringLiteral("Object"));
        WhereUsedLines lines;
        search.RunSearch(&lines);
        return lines.lines;
    }
    // The count after a recount, which every line of where-used stands for.
    int recounted(int code, qint32 id)
    {
        EXPECT_EQ(CUpdateDatabase().Run(doc.get()), 0);
        return doc->GetStructSetForType(code)->GetCounter(id);
    }

    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(WhereUsedStoredUses, AnElementOfAFieldsUnnamedListIsAUse)
{
    // The field sheet's collection page stores the unnamed list under a new owner, which
    // the field on the details page names as its multiplex.
    const qint32 owner = doc->GetNewMasterID();
    {
        MibListRows rows;
        CollectionPageModel page(rows);
        ASSERT_EQ(page.Init(doc.get(), false, 'A'), 0);
        ASSERT_EQ(page.Read(owner), 0);
        page.AddElements({ids.temperature});
        page.SetIndexVariable(ids.pressure);
        ASSERT_TRUE(page.CheckData());
        ASSERT_EQ(page.Store(owner), 0);
    }
    {
        DocumentEditor editor(doc.get());
        DrawPage page(&editor);
        page.Open(5, ids.detailsPage);
        PageField field{ShapeActualValue, corners(200, 40, 200, 40), 'A', 0, 0, 6, 15, 0};
        field.multiplex = owner;
        addPageField(editor, page, field);
        ASSERT_EQ(page.StorePage(), 0);
    }
    const QStringList lines = whereUsed(CrossRefCode::Analog, ids.temperature);
    EXPECT_EQ(lines.filter(QStringLiteral("Entry 1 of Page \"Details\"")).size(), 1) << str(lines.join(u'\n'));
    EXPECT_EQ(int(lines.size()), recounted('A', ids.temperature)) << str(lines.join(u'\n'));
}

TEST_F(WhereUsedStoredUses, BothDigitalVariablesOfTheMessageOptionsAreUses)
{
    for (int errors : {1, 0}) {
        MessageDisplayOptions options;
        ASSERT_EQ(options.Init(doc.get(), errors), 0);
        ASSERT_EQ(options.Read(), 0);
        options.ReplaceUse('D', options.digitals[0], ids.pumpOn);
        options.ReplaceUse('D', options.digitals[1], ids.mixerOn);
        options.digitals = {ids.pumpOn, ids.mixerOn};
        options.changed = true;
        ASSERT_EQ(options.Store(), 0);
    }
    for (const qint32 id : {ids.pumpOn, ids.mixerOn}) {
        const QStringList lines = whereUsed(CrossRefCode::Digital, id);
        EXPECT_EQ(lines.filter(QStringLiteral("Options")).size(), 2) << id << "\n" << str(lines.join(u'\n'));
        EXPECT_EQ(int(lines.size()), recounted('D', id)) << str(lines.join(u'\n'));
    }
}

}  // namespace
