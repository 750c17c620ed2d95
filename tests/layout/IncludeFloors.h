#pragma once
// Reads the floors of the source tree from the top README's layout section and finds every
// include that names a header on a higher floor.
#include <QHash>
#include <QString>
#include <QStringList>

namespace layout {

// Every file under root's top-level folders but the build folders, relative to root.
QStringList treeFiles(const QString& root);

// Top-level folder → its floor (0 the ground); empty when the README names no floors.
QHash<QString, int> readFloors(const QString& readmeText);

struct UpwardInclude {
    QString file;    // the including file, relative to the tree
    int line = 0;
    QString header;  // the header it resolves to, relative to the tree
};

struct IncludeScan {
    QList<UpwardInclude> upward;
    QStringList foldersOffFloor;  // top-level folders with sources that no floor names
};

// files: every source and header of the tree, relative to root, with '/' separators.
// The composition root (app/main.cpp) may reach every floor; tests may too.
IncludeScan scanIncludes(const QString& root, const QStringList& files, const QHash<QString, int>& floors);

}  // namespace layout
