#pragma once
// Dialogs that the project tree opens and other parts of the program provide. Until one
// is installed, its node does nothing visible and says so in the output window.
#include <QString>
#include <QStringList>

#include <functional>

class CVisuDoc;

struct BrowserServices {
    // The user-management sheet (node 54).
    std::function<void(CVisuDoc*)> ShowUserManagement;
    // The panel-keys dialog (node 55).
    std::function<void(CVisuDoc*)> ShowPanelKeys;
    // The group dialog (node 57); its result.
    std::function<int(CVisuDoc*)> OnPropertyGroup;
    // The page-menu-tree dialog (node 7), modeless.
    std::function<void(CVisuDoc*)> ShowMenuTree;
    // The stored queries of the project database (the root's menu): a new one, a new
    // text for one, and their names.
    std::function<int(CVisuDoc*)> NewStoredQuery;
    std::function<int(CVisuDoc*, const QString& name)> EditStoredQuery;
    std::function<QStringList(CVisuDoc*)> StoredQueryNames;
    // Closes the modeless dialogs of a document that goes away.
    std::function<void(CVisuDoc*)> CloseDocumentDialogs;
};

BrowserServices& browserServices();
