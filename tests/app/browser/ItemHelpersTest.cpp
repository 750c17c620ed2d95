// The tree and list item helpers: tree references and images, cells, selecting one row,
// and the type-ahead and column comparison under their sheet names.
#include "ItemHelpers.h"
#include "TestApplication.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Copies the raw bytes of the value to the start of the key, the form in which a numeric column
// holds its cells.
FieldSortKey helperKey32(qint32 v)
{
    FieldSortKey k;
    std::memcpy(k.bytes, &v, 4);
    return k;
}

// Stores the bit pattern of the float, not a converted integer, so it only suits a column reset to
// SortSingle.
FieldSortKey helperKeyFloat(float v)
{
    FieldSortKey k;
    std::memcpy(k.bytes, &v, 4);
    return k;
}

// Builds a signed 32-bit column in the order given. Nothing is sorted here, so the caller must
// pass the values in the order the list shows them.
ColumnSortValues numbers(std::initializer_list<int> values)
{
    ColumnSortValues column;
    column.reset(SortSigned32, 0);
    for (int v : values)
        column.append(helperKey32(v), {});
    return column;
}

TEST(ItemHelpersTest, TypeAheadLandsOnTheFirstRowNotBelowTheTypedValue)
{
    // Ascending 5, 10, 20: "1" selects 5; "12", continuing from there, 20.
    const ColumnSortValues ascending = numbers({5, 10, 20});
    // 5 is the first value not below 1, so row 0 is chosen. The start row of -1 stands for no
    // selection.
    int row = ListCtrlTypeAheadSelect(ascending, false, QStringLiteral("1"), true, -1);
    EXPECT_EQ(row, 0);
    // Without a restart the search goes on from row 0: 5 and 10 are below 12, so it ends at row 2.
    EXPECT_EQ(ListCtrlTypeAheadSelect(ascending, false, QStringLiteral("12"), false, row), 2);

    // Descending 20, 10, 5 on restart: the search starts at the last row (5), stops on 20.
    const ColumnSortValues descending = numbers({20, 10, 5});
    // Coming from the bottom, 5 and 10 are below 12 and 20 is the first that is not. The restart
    // makes the passed row 1 irrelevant.
    EXPECT_EQ(ListCtrlTypeAheadSelect(descending, true, QStringLiteral("12"), true, 1), 0);

    // Text: the first row at or after "AB", without regard to case.
    ColumnSortValues texts;
    texts.reset(SortText, 0);
    for (const char* t : {"aa", "abc", "Abd", "b"})
        texts.append({}, QString::fromLatin1(t));
    // A text column needs finish() after its last append and before it is searched or compared.
    texts.finish();
    EXPECT_EQ(ListCtrlTypeAheadSelect(texts, false, QStringLiteral("AB"), true, -1), 1);
    // "abc" comes before "ABD", while "Abd" equals it once case is ignored, so row 2 is the first
    // match.
    EXPECT_EQ(ListCtrlTypeAheadSelect(texts, false, QStringLiteral("ABD"), true, -1), 2);

    // A column that is never ordered stays on the start row.
    ColumnSortValues never;
    never.reset(SortDouble, 0);
    for (int v : {1, 2, 3})
        never.append(helperKey32(v), {});
    EXPECT_EQ(ListCtrlTypeAheadSelect(never, false, QStringLiteral("3"), false, 1), 1);
}

TEST(ItemHelpersTest, ColumnComparisonFollowsTheOrderAndTreatsNaNAsEqual)
{
    ColumnSortValues floats;
    floats.reset(SortSingle, 0);
    for (float v : {1.5f, std::numeric_limits<float>::quiet_NaN(), 2.0f})
        floats.append(helperKeyFloat(v), {});
    EXPECT_LT(CompareListColumnItems(floats, 0, 2, false), 0);
    EXPECT_GT(CompareListColumnItems(floats, 0, 2, true), 0);
    // NaN counts as equal to 1.5 and to 2.0 although those two differ, so equality is not
    // transitive in a column holding NaN.
    EXPECT_EQ(CompareListColumnItems(floats, 0, 1, false), 0);
    EXPECT_EQ(CompareListColumnItems(floats, 1, 2, true), 0);
    EXPECT_EQ(CompareListColumnItems(floats, 2, 2, false), 0);
}

TEST(ItemHelpersTest, TreeReferencesInsertWithOrWithoutImage)
{
    // Qt widgets need an application object, so this comes before the first one is created.
    testApplication();
    QTreeWidget tree;
    // A reference with a tree but no item stands for the top level.
    const TreeItemRef top{nullptr, &tree};
    const TreeItemRef plain = TreeCtrlInsertItem(top, QStringLiteral("Plain"), -1);
    ASSERT_TRUE(plain.item);
    EXPECT_EQ(plain.tree, &tree);
    EXPECT_EQ(plain.item->text(0), QStringLiteral("Plain"));
    EXPECT_FALSE(plain.item->data(0, TreeImageRole).isValid());
    // No image was stored for -1, yet the getter answers 0, so 0 does not tell a missing image
    // from image 0.
    EXPECT_EQ(TreeCtrlGetItemImage(plain), 0);

    const TreeItemRef seven = TreeCtrlInsertItem(plain, QStringLiteral("Seven"), 7);
    EXPECT_EQ(seven.item->parent(), plain.item);
    EXPECT_EQ(TreeCtrlGetItemImage(seven), 7);
    // One image number fills both roles, so the item looks the same whether selected or not.
    EXPECT_EQ(seven.item->data(0, TreeSelectedImageRole).toInt(), 7);
    // Insert after an item, and last without one.
    const TreeItemRef last = TreeCtrlInsertItem(top, QStringLiteral("Last"), 2);
    const TreeItemRef between = TreeCtrlInsertItem(top, QStringLiteral("Between"), 3, plain.item);
    // Last was inserted before Between and moves from position 1 to 2, because Between goes
    // directly after Plain.
    EXPECT_EQ(tree.indexOfTopLevelItem(between.item), 1);
    EXPECT_EQ(tree.indexOfTopLevelItem(last.item), 2);

    // An empty reference has neither item nor tree; reading gives 0 and inserting gives an empty
    // reference back.
    EXPECT_EQ(TreeCtrlGetItemImage(TreeItemRef()), 0);
    EXPECT_FALSE(TreeCtrlInsertItem(TreeItemRef(), QStringLiteral("x"), 1).item);
}

TEST(ItemHelpersTest, AssigningATreeReferenceCopiesItemAndControl)
{
    testApplication();
    QTreeWidget tree;
    const TreeItemRef seven = TreeCtrlInsertItem({nullptr, &tree}, QStringLiteral("Seven"), 7);
    TreeItemRef copy;
    AssignTreeItemRef(copy, seven);
    EXPECT_EQ(copy.item, seven.item);
    EXPECT_EQ(copy.tree, &tree);
    // Assigning a reference to itself must leave both pointers as they were.
    AssignTreeItemRef(copy, copy);
    EXPECT_EQ(copy.item, seven.item);
    EXPECT_EQ(copy.tree, &tree);
    EXPECT_EQ(TreeCtrlGetItemImage(copy), 7);
}

TEST(ItemHelpersTest, ColumnZeroInsertsARowOtherColumnsSetTheCell)
{
    testApplication();
    // Starts without rows, so each row below comes from a call for column 0. The order grows from
    // B to A, B and then to A, B, C.
    QTableWidget list(0, 2);
    ListCtrlSetOrInsertItem(&list, 0, 0, QStringLiteral("B"), -1);
    ListCtrlSetOrInsertItem(&list, 0, 0, QStringLiteral("A"), 4);   // inserted before B
    ListCtrlSetOrInsertItem(&list, 9, 0, QStringLiteral("C"), -1);  // past the end: appended
    ListCtrlSetOrInsertItem(&list, 1, 1, QStringLiteral("b1"), -1);
    ListCtrlSetOrInsertItem(&list, 1, 1, QStringLiteral("b2"), 3);  // set again, the image too
    ListCtrlSetOrInsertItem(&list, 1, 1, QStringLiteral("b3"), -1); // the image stays
    // This call and the next two name a missing row, a missing column and no list at all. None of
    // them may add a row or a cell.
    ListCtrlSetOrInsertItem(&list, 5, 1, QStringLiteral("none"), -1);
    ListCtrlSetOrInsertItem(&list, 0, 2, QStringLiteral("none"), -1);
    ListCtrlSetOrInsertItem(nullptr, 0, 0, QStringLiteral("none"), -1);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.item(0, 0)->text(), QStringLiteral("A"));
    EXPECT_EQ(list.item(0, 0)->data(ListImageRole).toInt(), 4);
    EXPECT_EQ(list.item(1, 0)->text(), QStringLiteral("B"));
    // B moved down when A was inserted above it and must not have picked up A's image.
    EXPECT_FALSE(list.item(1, 0)->data(ListImageRole).isValid());
    EXPECT_EQ(list.item(2, 0)->text(), QStringLiteral("C"));
    EXPECT_EQ(list.item(1, 1)->text(), QStringLiteral("b3"));
    EXPECT_EQ(list.item(1, 1)->data(ListImageRole).toInt(), 3);
    // Inserting a row creates only the cell in column 0; the others stay null until they are set.
    EXPECT_FALSE(list.item(0, 1));
}

TEST(ItemHelpersTest, SelectingOneRow)
{
    testApplication();
    QTableWidget list(2, 2);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Everything is selected first, so the next call has to drop row 0 and not merely add row 1.
    list.selectAll();
    ListCtrlSelectItem(&list, 1);
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.currentIndex().row(), 1);
    ListCtrlSelectItem(&list, 2);   // outside: nothing changes
    ListCtrlSelectItem(&list, -1);
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_TRUE(list.selectionModel()->isRowSelected(1, {}));
}

}  // namespace
