#pragma once
// The open project documents, owned here in the order they were opened; the shell adds and
// closes them (app/startup/DocumentHooks), the sheets only read the list.
#include <QList>

#include <memory>
#include <vector>

class CVisuDoc;
class QString;
namespace dao {
class Database;
}

std::vector<std::unique_ptr<CVisuDoc>>& ownedDocuments();
QList<CVisuDoc*> openDocuments();
// The database of the open document of that project file, else null: a second reader of
// the project (the program installs it as SecondProjectReader::openProjects()).
dao::Database* openProjectDatabase(const QString& path);
