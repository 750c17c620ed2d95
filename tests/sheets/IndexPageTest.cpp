// The index page's records and counts.
#include "SheetFixture.h"

namespace {

class IndexPageTest : public SheetFixture {};

}  // namespace

TEST_F(IndexPageTest, UnchangedPageStoresNothingAndChangedOneCountsItsVariables)
{
    const qint32 owner = addAnalog(QStringLiteral("Indexed"));
    const qint32 pointer = addAnalog(QStringLiteral("Pointer"));
    const qint32 offset = addAnalog(QStringLiteral("Offset"));
    IndexPageModel page;
    page.Init(doc.get());
    ASSERT_EQ(page.Read(0), 0);
    const long rows = countRows("VMULTIPLEX");
    EXPECT_EQ(page.Store(owner), 0);
    EXPECT_EQ(countRows("VMULTIPLEX"), rows);
    EXPECT_EQ(page.recordId, 0);

    page.enabled = true;
    page.TakeIndexVariable(QStringLiteral("Pointer"), pointer);
    ASSERT_TRUE(page.TakeOffset(QStringLiteral("Offset"), offset));
    page.count = -32768;
    page.step = 32767;
    page.MarkChanged();
    ASSERT_EQ(page.Store(owner), 0);
    EXPECT_EQ(useCount(pointer), 1);
    EXPECT_EQ(useCount(offset), 1);

    IndexPageModel again;
    again.Init(doc.get());
    ASSERT_EQ(again.Read(owner), 0);
    EXPECT_TRUE(again.enabled);
    EXPECT_EQ(again.variableId, pointer);
    EXPECT_EQ(again.offsetType, 'A');
    EXPECT_EQ(again.count, -32768);
    EXPECT_EQ(again.step, 32767);
    // A constant offset gives the analog one back.
    ASSERT_TRUE(again.TakeOffset(QStringLiteral("70000"), 0));
    EXPECT_EQ(quint32(again.offsetId), 70000u);
    again.MarkChanged();
    ASSERT_EQ(again.Store(owner), 0);
    EXPECT_EQ(useCount(offset), 0);
    ASSERT_EQ(again.Delete(), 0);
    EXPECT_EQ(useCount(pointer), 0);
    EXPECT_EQ(countRows("VMULTIPLEX"), rows);
}

TEST_F(IndexPageTest, OffsetConstantsAreUnsigned32Bit)
{
    IndexPageModel page;
    page.Init(doc.get());
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {Case{"70000", true}, Case{"4294967295", true}, Case{"4294967296", false},
                          Case{"-1", false}, Case{"", true}}) {
        EXPECT_EQ(page.TakeOffset(QString::fromLatin1(c.text), 0), c.ok) << c.text;
    }
}
