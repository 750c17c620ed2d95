// A multiplexed display item keeps the multiplex's first element in its field's [MibID]
// only as the page's choice: the page editor counts no use of it there and the
// consistency update counts none. Copying and deleting its page must agree.
#include "DeleteFixture.h"

#include "CDrawObj.h"
#include "CObjectCopier.h"
#include "DemoPageObjects.h"
#include "DocumentClipboard.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "RecountUses.h"

#include <map>

namespace objdelete_test {
namespace {

class MultiplexedFieldUses : public DeleteFixture {
protected:
    // Every analog variable's stored counter.
    std::map<qint32, int> analogCounts()
    {
        std::map<qint32, int> counts;
        dao::Error error;
        dao::Statement* st = db().statement("SELECT [CommonID], [UseCount] FROM [VAMIB] WHERE [CommonID] > 0", &error);
        EXPECT_NE(st, nullptr);
        while (st && st->step() == SQLITE_ROW)
            counts[qint32(st->columnInt(0))] = int(st->columnInt(1));
        if (st)
            st->reset();
        return counts;
    }
    // The counters as the consistency update finds them; the stored ones are replaced.
    std::map<qint32, int> recounted()
    {
        EXPECT_EQ(RecountUses(doc.get()), 0);
        return analogCounts();
    }
};

TEST_F(MultiplexedFieldUses, CopyAndDeleteOfThePageMoveNoUseOfTheChoice)
{
    // The collection's first element, which the field sheet puts into [MibID].
    svCOLLECTION readings;
    ASSERT_EQ(set('N')->Read(ids.readings, &readings), 0);
    svMibList first;
    bool found = false;
    svMibList member;
    for (int rc = set(130)->Read(readings.MIBListID, &member); rc == 0; rc = set(130)->Read(-1, &member)) {
        if (!found || member.Index < first.Index)
            first = member;
        found = true;
    }
    ASSERT_TRUE(found);
    ASSERT_EQ(first.MibType, 'A');

    // A multiplex over the collection, indexed by the pressure, as the demo builder makes one.
    svMULTIPLEX multiplex;
    set(132)->Read(0, &multiplex);
    multiplex.ParentID = newId();
    multiplex.MibType = 'A';
    multiplex.MibID = ids.pressure;
    multiplex.State = 1;
    multiplex.MuxCount = 2;
    multiplex.MuxTabID = readings.CommonID;
    ASSERT_EQ(set(132)->Write(0, &multiplex), 0);
    {
        DocumentEditor editor(doc.get());
        DrawPage page(&editor);
        ASSERT_TRUE(page.Open(5, ids.detailsPage));
        PageField reading{ShapeActualValue, corners(200, 40, 200, 40), 'A', first.MibID, 0, 6, 15, 0};
        reading.multiplex = multiplex.ParentID;
        addPageField(editor, page, reading);
        ASSERT_EQ(page.StorePage(), 0);
    }
    const std::map<qint32, int> settled = recounted();

    svFTAST copy;
    ASSERT_EQ(set('P')->Read(ids.detailsPage, &copy), 0);
    copy.Name = QStringLiteral("Details copy");
    DocumentClipboard clip(*doc);
    CObjectCopier copier;
    copier.Init(&clip);
    const qint32 copyId = copier.CopyObject('P', &copy, 0);
    ASSERT_GT(copyId, 0);
    const std::map<qint32, int> copied = analogCounts();
    EXPECT_EQ(copied, recounted()) << "the copy";

    {
        CDelete deleter;
        deleter.Begin(project.get(), false, true, false);
        EXPECT_EQ(deleter.DeleteByTable('P', copyId, false), 1);
    }
    const std::map<qint32, int> deleted = analogCounts();
    EXPECT_EQ(deleted, recounted()) << "the delete";
    EXPECT_EQ(deleted, settled);
}

}  // namespace
}  // namespace objdelete_test
