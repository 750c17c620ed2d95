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

FieldSortKey helperKey32(qint32 v)
{
    FieldSortKey k;
    std::memcpy(k.bytes, &v, 4);
    return k;
}

FieldSortKey helperKeyFloat(float v)
{
    FieldSortKey k;
    std::memcpy(k.bytes, &v, 4);
    return k;
}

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
    int row = ListCtrlTypeAheadSelect(ascending, false, QStringLiteral("1"), true, -1);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(ListCtrlTypeAheadSelect(ascending, false, QStringLiteral("12"), false, row), 2);

    // Descending 20, 10, 5 on restart: the search starts at the last row (5), stops on 20.
    const ColumnSortValues descending = numbers({20, 10, 5});
    EXPECT_EQ(ListCtrlTypeAheadSelect(descending, true, QStringLiteral("12"), true, 1), 0);

    // Text: the first row at or after "AB", without regard to case.
    ColumnSortValues texts;
    texts.reset(SortText, 0);
    for (const char* t : {"aa", "abc", "Abd", "b"})
        texts.append({}, QString::fromLatin1(t));
    texts.finish();
    EXPECT_EQ(ListCtrlTypeAheadSelect(texts, false, QStringLiteral("AB"), true, -1), 1);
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
    EXPECT_EQ(CompareListColumnItems(floats, 0, 1, false), 0);
    EXPECT_EQ(CompareListColumnItems(floats, 1, 2, true), 0);
    EXPECT_EQ(CompareListColumnItems(floats, 2, 2, false), 0);
}

TEST(ItemHelpersTest, TreeReferencesInsertWithOrWithoutImage)
{
    testApplication();
    QTreeWidget tree;
    const TreeItemRef top{nullptr, &tree};
    const TreeItemRef plain = TreeCtrlInsertItem(top, QStringLiteral("Plain"), -1);
    ASSERT_TRUE(plain.item);
    EXPECT_EQ(plain.tree, &tree);
    EXPECT_EQ(plain.item->text(0), QStringLiteral("Plain"));
    EXPECT_FALSE(plain.item->data(0, TreeImageRole).isValid());
    EXPECT_EQ(TreeCtrlGetItemImage(plain), 0);

    const TreeItemRef seven = TreeCtrlInsertItem(plain, QStringLiteral("Seven"), 7);
    EXPECT_EQ(seven.item->parent(), plain.item);
    EXPECT_EQ(TreeCtrlGetItemImage(seven), 7);
    EXPECT_EQ(seven.item->data(0, TreeSelectedImageRole).toInt(), 7);
    // Insert after an item, and last without one.
    const TreeItemRef last = TreeCtrlInsertItem(top, QStringLiteral("Last"), 2);
    const TreeItemRef between = TreeCtrlInsertItem(top, QStringLiteral("Between"), 3, plain.item);
    EXPECT_EQ(tree.indexOfTopLevelItem(between.item), 1);
    EXPECT_EQ(tree.indexOfTopLevelItem(last.item), 2);

    EXPECT_EQ(TreeCtrlGetItemImage(TreeItemRef()), 0);
    EXPECT_FALSE(TreeCtrlInsertItem(TreeItemRef(), QStringLiteral("x"), 1).item);
}

TEST(ItemHelpersTest, SelectingOneRow)
{
    testApplication();
    QTableWidget list(2, 2);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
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
