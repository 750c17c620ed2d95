// The function buffer: loading, saving and deleting a function with its entries, and the
// use counts of the objects its parameter texts name.
#include "CFunctionBuffer.h"
#include "FunctionParameterText.h"
#include "MaintenanceFixture.h"

namespace {

// Function rows stored through function() leave the use counters alone, so a test sets the counts
// that its rows stand for by hand, through object().
class FunctionBufferTest : public MaintenanceFixture {
protected:
    // In these tests the row with index 0 is the function itself and higher indexes are its
    // entries.
    long function(long owner, qint16 index, const QString& parameters, qint16 fktId = 0)
    {
        svFUNCT f;
        f.ParentID = qint32(owner);
        f.Index = index;
        f.FktParameter = parameters;
        f.FktID = fktId;
        return project->addChild(131, f);
    }
    // The function rows of an owner, by [Index].
    QMap<int, QString> stored(long owner)
    {
        // Read with the owner starts the walk, and Read with -1 steps on until the result is not
        // 0. Rows with an equal Index replace each other in the map, so its size is the number of
        // distinct indexes.
        QMap<int, QString> rows;
        svFUNCT f;
        for (int rc = project->set(131)->Read(owner, &f); rc == 0; rc = project->set(131)->Read(-1, &f))
            rows.insert(f.Index, f.FktParameter);
        return rows;
    }
};

TEST(FunctionParameterText, ItemsAndNumbers)
{
    struct Case {
        const char* text;
        bool withUnended;
        const char* expected;  // kind:id per item, "-" for an empty item
    };
    // A semicolon ends an item, and the tail after the last one is reported only when withUnended
    // is true: "A5;T7" gives T7 in the first case but not in the second. An empty text has no
    // item, while a lone ";" has one empty item. A letter without a number gets id 0, as does a
    // number beyond the 32-bit range such as 99999999999.
    const Case cases[] = {
        {"A5;T7", true, "A5 T7"},
        {"A5;T7", false, "A5"},
        {"A12;;D7;", false, "A12 - D7"},
        {"A12", false, ""},
        {"K300;S 4;X;p-3;", true, "K300 S4 X0 p-3"},
        {"", true, ""},
        {";", true, "-"},
        {"A99999999999;", true, "A0"},
    };
    for (const Case& c : cases) {
        QStringList seen;
        ForEachParameterItem(QString::fromUtf8(c.text), c.withUnended, [&](const FunctionParameterItem& item) {
            seen << (item.kind.isNull() ? QStringLiteral("-") : QString(item.kind) + QString::number(item.id));
        });
        EXPECT_EQ(str(seen.join(u' ')), c.expected) << c.text;
    }
}

// An owner without rows is no error: Load returns 0 but leaves Function() null, so a caller has to
// test the pointer or call CreateEmpty before using it. The empty function keeps ID 0 until a save
// stores it.
TEST_F(FunctionBufferTest, ObjectWithoutFunction)
{
    CFunctionBuffer buffer(project.get());
    EXPECT_EQ(buffer.Load(project->newId()), 0);
    EXPECT_EQ(buffer.Function(), nullptr);
    EXPECT_TRUE(buffer.Entries().empty());
    EXPECT_EQ(buffer.Load(0), 0);
    buffer.CreateEmpty();
    ASSERT_NE(buffer.Function(), nullptr);
    EXPECT_EQ(buffer.Function()->State, 64);
    EXPECT_EQ(buffer.Function()->ID, 0);
    EXPECT_TRUE(buffer.Function()->FktParameter.isEmpty());
}

// Load notes a release of 1 for each object the text names, and Save sets the uses of the current
// text against it. Unchanged text therefore nets to -1 + 1 = 0 for both objects.
TEST_F(FunctionBufferTest, UnchangedSaveMovesNothingAndAnEditMovesOneUse)
{
    const long a5 = object('A', 1);
    const long a6 = object('A', 1);
    const long t7 = object('T', 1);
    const long page = project->newId();
    function(page, 0, QStringLiteral("  A%1;T%2").arg(a5).arg(t7));

    CFunctionBuffer buffer(project.get());
    ASSERT_EQ(buffer.Load(page), 0);
    ASSERT_NE(buffer.Function(), nullptr);
    EXPECT_EQ(buffer.FirstParameterNumber(), a5);
    // The two blanks in front of the stored text are gone after the load.
    EXPECT_EQ(buffer.Function()->FktParameter, QStringLiteral("A%1;T%2").arg(a5).arg(t7));
    ASSERT_EQ(buffer.PendingChanges().size(), 2u);
    EXPECT_EQ(buffer.PendingChanges().front().delta, -1);

    EXPECT_EQ(buffer.Save(page), 0);
    EXPECT_EQ(count('A', a5), 1);
    EXPECT_EQ(count('T', t7), 1);
    // A second save of the same state moves nothing either.
    EXPECT_EQ(buffer.Save(page), 0);
    EXPECT_EQ(count('A', a5), 1);
    EXPECT_EQ(count('T', t7), 1);

    // Exchanging a5 for a6 gives a5 1 - 1 = 0 and a6 1 + 1 = 2. The text still names t7, so its
    // release and its use cancel out.
    buffer.Function()->FktParameter = QStringLiteral("A%1;T%2").arg(a6).arg(t7);
    EXPECT_EQ(buffer.Save(page), 0);
    EXPECT_EQ(count('A', a5), 0);
    EXPECT_EQ(count('A', a6), 2);
    EXPECT_EQ(count('T', t7), 1);
    EXPECT_EQ(stored(page).value(0), QStringLiteral("A%1;T%2").arg(a6).arg(t7));
}

TEST_F(FunctionBufferTest, ItemsCountAsTheRecountCountsThem)
{
    const long a = object('A', 0), b = object('B', 0), p = object('P', 0), t = object('T', 0);
    const long page = project->newId();
    CFunctionBuffer buffer(project.get());
    buffer.CreateEmpty();
    // Constants, ids 0 and kinds without a counter move nothing; a page, a bar graph and a
    // text list named as a list (L) are counted as the recount counts them.
    buffer.Function()->FktParameter = QStringLiteral("K%1;A0;Q%1;B%2;P%3;L%4;A%1").arg(a).arg(b).arg(p).arg(t);
    EXPECT_EQ(buffer.Save(page), 0);
    // The item that names a closes the text without a semicolon and still counts. Q carries the
    // same id, but its kind has no counter, so the result is 1 and not 2.
    EXPECT_EQ(count('A', a), 1);
    EXPECT_EQ(count('B', b), 1);
    EXPECT_EQ(count('P', p), 1);
    EXPECT_EQ(count('T', t), 1);
    // Saving a function made by CreateEmpty inserts a row, and the buffer's function then carries
    // the ID of that row.
    EXPECT_GT(buffer.Function()->ID, 0);
    EXPECT_EQ(stored(page).size(), 1);
}

// Load orders the entries by Index, and of the two rows with Index 2 the one stored first stays
// first. A row with FktID 8452 is left out only at the end of that order: Index 5 is last and
// goes, while the second Index 2 is followed by Index 3 and stays.
TEST_F(FunctionBufferTest, EntriesInIndexOrderAndTheSkippedTrailingEntry)
{
    const long page = project->newId();
    function(page, 0, QStringLiteral("K1;"));
    function(page, 2, QStringLiteral("two"));
    function(page, 1, QStringLiteral("one"));
    function(page, 5, QStringLiteral("skipped"), 8452);
    function(page, 3, QStringLiteral("three"));
    function(page, 2, QStringLiteral("also two"), 8452);  // not trailing: taken
    CFunctionBuffer buffer(project.get());
    ASSERT_EQ(buffer.Load(page), 0);
    QStringList order;
    for (const auto& e : buffer.Entries())
        order << e->FktParameter;
    EXPECT_EQ(str(order.join(u',')), "one,two,also two,three");
}

// References are released one by one, not once per object: d4 is named twice in one text, so its
// counter goes from 3 to 3 - 2 = 1. The entry's text is released along with that of the function,
// which takes s from 1 to 0.
TEST_F(FunctionBufferTest, DeleteReleasesEveryReference)
{
    const long d4 = object('D', 3);
    const long s = object('S', 1);
    const long page = project->newId();
    function(page, 0, QStringLiteral("D%1;D%1;").arg(d4));
    function(page, 1, QStringLiteral("S%1").arg(s));
    CFunctionBuffer buffer(project.get());
    ASSERT_EQ(buffer.Load(page), 0);
    EXPECT_EQ(buffer.Delete(page), 0);
    EXPECT_EQ(count('D', d4), 1);
    EXPECT_EQ(count('S', s), 0);
    EXPECT_TRUE(stored(page).isEmpty());
    // The function object outlives its row, and a negative ID shows that it is no longer stored.
    EXPECT_LT(buffer.Function()->ID, 0);
}

// The delete mark and the removal only take effect in Save, which deletes the rows of the function
// and of the removed entry and releases a and c. The entry inserted afterwards is not touched by
// the mark: it is written and takes t from 0 to 1.
TEST_F(FunctionBufferTest, DeleteMarkAndRemovedEntries)
{
    const long a = object('A', 1);
    const long c = object('C', 1);
    const long t = object('T', 0);
    const long page = project->newId();
    function(page, 0, QStringLiteral("A%1").arg(a));
    function(page, 1, QStringLiteral("C%1;").arg(c));
    CFunctionBuffer buffer(project.get());
    ASSERT_EQ(buffer.Load(page), 0);
    buffer.SetDeleteMark(true);
    buffer.RemoveEntry(0);
    auto added = std::make_unique<svFUNCT>();
    added->Index = 1;
    added->FktParameter = QStringLiteral("T%1;").arg(t);
    buffer.InsertEntry(std::move(added));
    EXPECT_EQ(buffer.Save(page), 0);
    EXPECT_EQ(count('A', a), 0);
    EXPECT_EQ(count('C', c), 0);
    EXPECT_EQ(count('T', t), 1);
    const auto rows = stored(page);
    // The new entry has the Index of the removed one, so the text has to be compared as well to
    // tell which of the two rows is left.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(1), QStringLiteral("T%1;").arg(t));
    EXPECT_LT(buffer.Function()->ID, 0);
    EXPECT_LT(buffer.RemovedEntries().front()->ID, 0);
}

// Clear turns the loaded function into a copy. The original keeps its rows and its uses, so the
// releases noted by Load must not apply, and each counter goes to 1 + 1 = 2.
TEST_F(FunctionBufferTest, ACopyCountsEveryReferenceAnew)
{
    const long a = object('A', 1);
    const long d = object('D', 1);
    const long page = project->newId();
    const long copy = project->newId();
    function(page, 0, QStringLiteral("A%1;").arg(a));
    function(page, 1, QStringLiteral("D%1;").arg(d));
    CFunctionBuffer buffer(project.get());
    ASSERT_EQ(buffer.Load(page), 0);
    buffer.Clear();
    EXPECT_EQ(buffer.IsCleared(), 1);
    EXPECT_EQ(buffer.Save(copy), 0);
    EXPECT_EQ(buffer.IsCleared(), 0);
    EXPECT_EQ(count('A', a), 2);
    EXPECT_EQ(count('D', d), 2);
    EXPECT_EQ(stored(page).size(), 2);
    EXPECT_EQ(stored(copy).size(), 2);
}

// Reload must drop the releases noted for the first owner. If they were kept, saving the second
// function would take a from 1 to 0 although the first still names it.
TEST_F(FunctionBufferTest, ReloadForgetsWhatWasLoadedBefore)
{
    const long a = object('A', 1);
    const long t = object('T', 1);
    const long first = project->newId();
    const long second = project->newId();
    function(first, 0, QStringLiteral("A%1;").arg(a));
    function(second, 0, QStringLiteral("T%1;").arg(t));
    CFunctionBuffer buffer(project.get());
    ASSERT_EQ(buffer.Load(first), 0);
    EXPECT_EQ(buffer.Reload(second, false), 0);
    EXPECT_EQ(buffer.Function()->FktParameter, QStringLiteral("T%1;").arg(t));
    EXPECT_EQ(buffer.Save(second), 0);
    EXPECT_EQ(count('A', a), 1);
    EXPECT_EQ(count('T', t), 1);
}

// Reload is given only the owner to load next, so the copy is saved under the owner named in the
// ParentID of its first entry.
TEST_F(FunctionBufferTest, ReloadSavesACopyFirst)
{
    const long a = object('A', 0);
    const long page = project->newId();
    const long copy = project->newId();
    function(page, 0, QStringLiteral("K1;"));
    function(page, 1, QStringLiteral("A%1;").arg(a));
    CFunctionBuffer buffer(project.get());
    ASSERT_EQ(buffer.Load(page), 0);
    buffer.Clear();
    buffer.Entries().front()->ParentID = qint32(copy);  // the editor names the new owner
    EXPECT_EQ(buffer.Reload(page, true), 0);
    EXPECT_EQ(stored(copy).size(), 2);
    // The counter started at 0 although the page already names a, so this one use comes from the
    // copy alone.
    EXPECT_EQ(count('A', a), 1);
    EXPECT_EQ(buffer.Entries().size(), 1u);
}

}  // namespace
