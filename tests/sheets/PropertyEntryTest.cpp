// The entry functions' command switch: which commands build a sheet, what they answer,
// and the cancelled flag.
#include "CVisuDoc.h"
#include "MissingService.h"
#include "ObjectServices.h"
#include "PropertyEntry.h"
#include "SheetProtocol.h"

#include <gtest/gtest.h>

namespace {

// A sheet run without a window: DoModal, ResultId and DeleteObject answer straight from the
// fields, so a test picks how the run ends by setting them before handing the run over. The
// defaults stand for OK (1) and a delete that succeeded (1).
struct EntryProbe : SheetRun {
    int modal = 1;
    qint32 result = 0;
    int deleted = 1;
    int* built = nullptr;
    int DoModal() override { return modal; }
    qint32 ResultId() const override { return result; }
    int DeleteObject() override { return deleted; }
};

}  // namespace

TEST(PropertyEntryDispatch, CommandsAndIds)
{
    CVisuDoc doc{QString()};
    int crossRef = 0;
    // The hook writes to a local by reference while the services are global, so it has to be taken
    // out again before this test returns.
    objectServices().ShowCrossReference = [&](CVisuDoc*, int code) { crossRef = code; };
    struct Case {
        qint32 id;
        int command;
        qint32 result;
        bool built;
    };
    // An id of -1 refuses even New, 0 lets New alone through, and 7 builds for the commands that
    // need an object. Clear and Cut expect 1, which is the answer of DeleteObject, where the other
    // built rows expect the 42 of ResultId.
    const Case cases[] = {
        {-1, SheetCommand::New, 0, false},        {-1, SheetCommand::Edit, 0, false},
        {-1, SheetCommand::WhereUsed, 0, false},  {0, SheetCommand::Properties, 0, false},
        {0, SheetCommand::Edit, 0, false},        {0, SheetCommand::CopyAs, 0, false},
        {0, SheetCommand::Clear, 0, false},       {0, SheetCommand::Cut, 0, false},
        {0, SheetCommand::Paste, 0, false},       {0, SheetCommand::New, 42, true},
        {0, SheetCommand::WhereUsed, 0, false},   {0, 12345, 0, false},
        {7, SheetCommand::New, 42, true},         {7, SheetCommand::Edit, 42, true},
        {7, SheetCommand::Properties, 42, true},  {7, SheetCommand::CopyAs, 42, true},
        {7, SheetCommand::Clear, 1, true},        {7, SheetCommand::Cut, 1, true},
        {7, SheetCommand::Paste, 0, false},       {7, SheetCommand::WhereUsed, 0, false},
        {7, 12345, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " command " << c.command);
        doc.setCurrentObjectId(c.id);
        doc.setCurrentCommand(c.command);
        // Set inside the factory, so a refused command must not even call it; a run built and then
        // thrown away would fail here.
        bool built = false;
        const qint32 result = RunPropertyEntry(&doc, {CrossRefCode::Analog, true}, [&] {
            built = true;
            auto run = std::make_unique<EntryProbe>();
            run->result = 42;
            return run;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(built, c.built);
    }
    // Read after the loop, so it shows that the cross-reference was asked for with the
    // descriptor's code, not which row asked.
    EXPECT_EQ(crossRef, CrossRefCode::Analog);
    EXPECT_TRUE(doc.listRefreshEnabled());
    objectServices() = ObjectServices();
}

TEST(PropertyEntryDispatch, CancelKeepsTheAppliedIdAndSetsTheFlag)
{
    CVisuDoc doc{QString()};
    doc.setCurrentObjectId(0);
    doc.setCurrentCommand(SheetCommand::New);
    struct Case {
        int modal;
        qint32 applied;
        qint32 result;
        int cancelled;
    };
    // OK, Cancel after Apply, Cancel without Apply, closed some other way, refused delete.
    const Case cases[] = {{1, 9, 9, 0}, {2, 9, 9, 1}, {2, 0, 0, 1}, {0, 9, 0, 0}};
    for (const Case& c : cases) {
        // 5 is neither expected value, so a run that leaves the flag alone is caught: OK has to
        // write 0 as well.
        doc.setLastSheetCancelled(5);
        // Starts as true so that a DoModal which is not called fails the check below.
        bool refreshWhileShown = true;
        const qint32 result = RunPropertyEntry(&doc, {CrossRefCode::Analog, true}, [&] {
            // Looks at the refresh switch from inside DoModal, the one moment when it must be off;
            // afterwards it must be on again however the run ended.
            struct Run : EntryProbe {
                CVisuDoc* d = nullptr;
                bool* seen = nullptr;
                int DoModal() override
                {
                    *seen = d->listRefreshEnabled();
                    return modal;
                }
            };
            auto run = std::make_unique<Run>();
            run->d = &doc;
            run->seen = &refreshWhileShown;
            run->modal = c.modal;
            run->result = c.applied;
            return run;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(doc.lastSheetCancelled(), c.cancelled);
        EXPECT_FALSE(refreshWhileShown);
        EXPECT_TRUE(doc.listRefreshEnabled());
    }
    doc.setCurrentObjectId(3);
    doc.setCurrentCommand(SheetCommand::Clear);
    // A refused delete answers 0, not the object's id 3.
    EXPECT_EQ(RunPropertyEntry(&doc, {}, [] {
                  auto run = std::make_unique<EntryProbe>();
                  run->deleted = 0;
                  return run;
              }),
              0);
}
