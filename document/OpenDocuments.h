#pragma once
// The open project documents, owned here in the order they were opened; the shell adds and
// closes them (app/startup/DocumentHooks), the sheets only read the list.
#include <QList>

#include <memory>
#include <vector>

class CVisuDoc;

std::vector<std::unique_ptr<CVisuDoc>>& ownedDocuments();
QList<CVisuDoc*> openDocuments();
