#pragma once
// The panel's page menu as a tree, one modeless window per document: the positions of a
// menu in the list beside it, the headline texts of the selected path below. The context
// menu puts pages into free positions, creates submenus, opens, edits and picks the start
// page; Delete takes a page out of the menu or deletes a submenu.
#include "MenuTreeModel.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgMenuTree : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 359;
    static constexpr int TreeId = 1376;
    static constexpr int ListId = 1378;
    // Item data: the model index, and the image (0 root, 1 submenu, 2 empty, 3 page, 4 start page).
    static constexpr int IndexRole = Qt::UserRole + 1;
    static constexpr int ImageRole = Qt::UserRole + 2;
    enum Command { PutPage = 32972, NewSubmenu = 32973, Properties = 32974, StartPage = 32977, OpenPage = 32978 };

    CDlgMenuTree(QWidget* parent, CVisuDoc* doc);
    ~CDlgMenuTree() override;

    // The open window of a document, or null.
    static CDlgMenuTree* of(CVisuDoc* doc);
    // Shows the document's window, creating it when there is none.
    static CDlgMenuTree* Show(CVisuDoc* doc, QWidget* parent);
    // Closes the windows of a document that goes away.
    static void CloseFor(CVisuDoc* doc);

    MenuTreeModel& model() { return m_model; }
    QTreeWidget* tree() const { return m_tree; }
    QListWidget* list() const { return m_list; }
    QLineEdit* pathText() const { return m_text; }
    QTreeWidgetItem* treeItem(int index) const { return m_treeItems.value(index); }

    // The context menu of the item the focused control shows; null on the root or none.
    QMenu* BuildContextMenu(int index);
    // Runs a context-menu command on the focused control's item.
    void OnCommand(int command);
    // Delete on the focused control's item, asking first.
    void OnDeleteKey();
    // The item the focused control works on (-1 none).
    int focusedItem() const;

public slots:
    void accept() override { hide(); }
    void reject() override { hide(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Rebuild();
    void FillList();
    void ShowInfo(int index);
    void OnDoubleClick(int index);
    void OpenThePage(int index);
    void select(int index);
    QIcon iconOf(int index) const;
    int imageOf(int index) const;
    void contextMenuAt(QWidget* control, const QPoint& global);

    CVisuDoc* m_doc;
    MenuTreeModel m_model;
    QTreeWidget* m_tree = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_picture = nullptr;
    QLineEdit* m_text = nullptr;
    QHash<int, QTreeWidgetItem*> m_treeItems;
    QWidget* m_focusControl = nullptr;
};

// The menu tree for the browser's menu node.
void ShowMenuTree(CVisuDoc* doc);
