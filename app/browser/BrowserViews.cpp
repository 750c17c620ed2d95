/*
 * Connects the browser views to the rest of the program: dialogs go into the browser service
 * table, and the child view factory gets two creators. Each creator builds the project view for a
 * CVisuDoc and otherwise a plain, empty Qt widget, so a frame gets a widget either way.
 */
#include "BrowserServices.h"
#include "CDlgMenuTree.h"
#include "CDlgPanelKeys.h"
#include "BrowserViews.h"

#include "CBaseListView.h"
#include "CBaseTreeView.h"
#include "CVisuDoc.h"
#include "ChildViewFactory.h"

#include <QListWidget>
#include <QTreeWidget>

void installBrowserViews()
{
    browserServices().ShowMenuTree = ShowMenuTree;
    browserServices().ShowPanelKeys = ShowPanelKeys;
    browserServices().CloseDocumentDialogs = [](CVisuDoc* doc) { CDlgMenuTree::CloseFor(doc); };
    ChildViewFactory& factory = childViewFactory();
    factory.treeView = [](FrameDocument* document, QWidget* parent) -> QWidget* {
        if (auto* doc = dynamic_cast<CVisuDoc*>(document)) {
            auto* tree = new CBaseTreeView(doc, parent);
            tree->FillTree(doc);
            return tree;
        }
        return new QTreeWidget(parent);
    };
    factory.listView = [](FrameDocument* document, QWidget* parent) -> QWidget* {
        if (auto* doc = dynamic_cast<CVisuDoc*>(document)) {
            // Needs a tree that is already registered with the document; without one the list
            // stays unfilled until something selects a node.
            auto* list = new CBaseListView(doc, parent);
            // The tree came first and had no list to tell what to show.
            if (auto* tree = dynamic_cast<CBaseTreeView*>(doc->treeView()))
                tree->SelectFirstItem();
            return list;
        }
        return new QListWidget(parent);
    };
}
