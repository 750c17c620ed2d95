#pragma once
// The two browser views of a project as the document drives them. The views attach
// themselves to their document and are handed its database whenever it changes.
namespace dao {
class Database;
}
class CVisuDoc;

class ProjectListView {
public:
    virtual ~ProjectListView() = default;
    virtual void setDatabase(dao::Database* db) = 0;
    // Object type shown (0: the project information).
    virtual int objectType() const = 0;
    virtual bool loadsIncrementally() const = 0;
    // 1 or 2 while it loads incrementally.
    virtual int loadingMode() const = 0;
    virtual void setLoadPosition(int position) = 0;
    // Closes the list's records, opens (or recreates) its column-layout table and resets
    // its loading state.
    virtual void OpenListStructTable() = 0;
    virtual void FillObjectList(int objectType) = 0;
    virtual void LoadMoreItems() = 0;
    // activeIsBrowser: the active view of the active child frame is the tree or the list.
    virtual void ShowProjectInfo(bool activeIsBrowser) = 0;
    // Every list takes its built-in column layout again (command 33138).
    virtual void RebuildListStructTable() {}
    // The objects listed, in display order: how many, and the object id of each.
    virtual int itemCount() const { return 0; }
    virtual qint32 itemObjectId(int /*item*/) const { return 0; }
};

class ProjectTreeView {
public:
    virtual ~ProjectTreeView() = default;
    virtual void setDatabase(dao::Database* db) = 0;
    virtual void FillTree(CVisuDoc* document) = 0;
    // Selects the first item; its node type.
    virtual int SelectFirstItem() = 0;
    // The node type selected: the kind of object the list shows.
    virtual int currentNodeType() const { return 0; }
};
