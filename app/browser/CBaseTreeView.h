#pragma once
// The project tree of a browser window: the object kinds the project's panel model
// supports, grouped as messages, pages, screen objects, variables, connections, drivers
// and settings. Selecting a node makes the object list beside it show that kind; a
// node's commands (new, properties) open the editor of its kind, and the target-system
// node changes the project's panel model.
#include "CommandTarget.h"
#include "DocumentViews.h"

#include <QTreeWidget>

class CBaseListView;
class CVisuDoc;
class QMenu;

class CBaseTreeView : public QTreeWidget, public ProjectTreeView, public CommandTarget {
    Q_OBJECT
public:
    // Selection states: what a change of the current item means.
    enum SelectionState { Filling = 0, Normal = 1, AfterFill = 2, Explicit = 3 };
    static constexpr int NodeTypeRole = Qt::UserRole + 1;

    CBaseTreeView(CVisuDoc* document, QWidget* parent = nullptr);
    ~CBaseTreeView() override;

    CVisuDoc* document() const { return m_document; }

    // ProjectTreeView
    void setDatabase(dao::Database* db) override;
    void FillTree(CVisuDoc* document) override;
    // Every node named again from the language pack in use.
    void retranslateNodes();
    int SelectFirstItem() override;

    // Makes the item of a node type current without filling the object list again.
    void SelectNode(int nodeType);
    // The node's command (32898 new, 32937 edit, 34152 start number); the editor's result.
    int DoNodeAction(int command);
    // The stored-query commands: 32882 a new query, 32880 the query named label.
    static constexpr int CmdNewQuery = 32882;
    static constexpr int CmdEditQuery = 32880;
    int DoQueryCommand(int command, const QString& label);

    int currentNodeType() const override { return m_nNodeType; }
    int itemFlags() const { return m_nItemFlags; }
    SelectionState selectionState() const { return SelectionState(m_nSelectionState); }
    QTreeWidgetItem* itemOfNode(int nodeType) const;
    static int nodeTypeOf(const QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void addQueryEntries(QMenu& menu);
    void focusInEvent(QFocusEvent* event) override;

private:
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void takeItem(QTreeWidgetItem* item);
    void changeTarget();
    CBaseListView* listView() const;
    void registerCommands();

    CVisuDoc* m_document;
    dao::Database* m_db = nullptr;
    int m_nItemFlags = 0;
    int m_nNodeType = 0;
    int m_nSelectionState = Normal;
};
