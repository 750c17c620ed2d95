/*
 * One process-wide list holds the documents, and the two lookups walk it afresh on each call, so
 * they see additions and removals at once.
 */
#include "OpenDocuments.h"

#include "CVisuDoc.h"

#include <QDir>
#include <QFileInfo>

std::vector<std::unique_ptr<CVisuDoc>>& ownedDocuments()
{
    static std::vector<std::unique_ptr<CVisuDoc>> list;
    return list;
}

QList<CVisuDoc*> openDocuments()
{
    QList<CVisuDoc*> list;
    for (const auto& document : ownedDocuments())
        list.append(document.get());
    return list;
}

dao::Database* openProjectDatabase(const QString& path)
{
    // The source of a paste names its project as that program spelled it.
    const QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const auto& document : ownedDocuments()) {
        // A document without a database is passed over even when its path matches, and the search
        // goes on to the next.
        if (document->GetDatabase()
            && QDir::cleanPath(QFileInfo(document->GetPathName()).absoluteFilePath()).compare(wanted, Qt::CaseInsensitive) == 0)
            return document->GetDatabase();
    }
    return nullptr;
}
