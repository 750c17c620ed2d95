/*
 * Overrides the calls of both views with empty bodies and constant answers, so that code driving
 * them needs no database behind it.
 */
#pragma once
// Project tree and list views that load nothing and answer what a test sets.
#include "DocumentViews.h"

class TreeViewDouble : public ProjectTreeView {
public:
    void setDatabase(dao::Database*) override {}
    void FillTree(CVisuDoc*) override {}
    int SelectFirstItem() override { return 0; }
    int currentNodeType() const override { return node; }
    // Handed out unchanged by currentNodeType(), so a test sets it before the code under test asks
    // for the node type.
    int node = 0;
};

class ListViewDouble : public ProjectListView {
public:
    void setDatabase(dao::Database*) override {}
    int objectType() const override { return 5; }
    bool loadsIncrementally() const override { return false; }
    int loadingMode() const override { return 0; }
    void setLoadPosition(int) override {}
    void OpenListStructTable() override {}
    void FillObjectList(int) override {}
    void LoadMoreItems() override {}
    void ShowProjectInfo(bool) override {}
};
