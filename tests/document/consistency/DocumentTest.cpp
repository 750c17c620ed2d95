// The use counters, the function buffer and the consistency update on a project document.
#include "AppContext.h"
#include "CDAOStructSet.h"
#include "CFunctionBuffer.h"
#include "CUpdateDatabase.h"
#include "CUpdateUseCount.h"
#include "CVisuDoc.h"
#include "DemoDocumentFixture.h"
#include "DemoProject.h"
#include "GlobalStrings.h"
#include "UseCountChanges.h"

namespace {

class DocumentMaintenanceTest : public DemoDocumentFixture {
protected:
    DocumentMaintenanceTest() : DemoDocumentFixture(BuildDemoProject) {}
    int stored(int code, long id) { return doc->GetStructSetForType(code)->GetCounter(id); }
};

TEST_F(DocumentMaintenanceTest, BuffersAndTheUpdateWorkOnTheDocument)
{
    // The update brings the demo to counts that a second run leaves alone.
    CUpdateDatabase update;
    update.SetReportSwitch(0);
    EXPECT_EQ(update.Run(doc.get()), 0);
    writes = 0;
    EXPECT_EQ(update.Run(doc.get()), 0);
    EXPECT_EQ(writes, 0);
    const int temperature = stored('A', ids.temperature);
    ASSERT_GE(temperature, 0);

    CUpdateUseCount uses(doc.get());
    EXPECT_EQ(uses.AddUse('A', ids.temperature), 0);
    EXPECT_EQ(stored('A', ids.temperature), temperature + 1);
    EXPECT_EQ(uses.Rollback(), 0);
    EXPECT_EQ(stored('A', ids.temperature), temperature);

    // The start page's function naming the variable once more is one use more.
    svFTAST page;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.startPage, &page), 0);
    ASSERT_EQ(page.State, 0);
    ASSERT_GT(page.FktID, 0);
    CFunctionBuffer function(doc.get());
    ASSERT_EQ(function.Load(page.FktID), 0);
    function.CreateEmpty();
    function.Function()->FktParameter += QStringLiteral("A%1;").arg(ids.temperature);
    EXPECT_EQ(function.Save(page.FktID), 0);
    EXPECT_EQ(stored('A', ids.temperature), temperature + 1);

    // The recount sees the use through the page, a root, that names the function.
    EXPECT_EQ(ChangeUseCount(doc.get(), ids.temperature, 'A', -(temperature + 1)), 0);
    EXPECT_EQ(update.Run(doc.get()), 0);
    EXPECT_EQ(stored('A', ids.temperature), temperature + 1);
}

}  // namespace
