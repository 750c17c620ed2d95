#include "ProjectCopy.h"

#include "CVisuDoc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

std::unique_ptr<CVisuDoc> OpenProjectCopy(const QString& databasePath, QTemporaryDir& into, const QString& binDir)
{
    const QString name = QFileInfo(databasePath).fileName();
    const QString target = into.filePath(name);
    QFile::copy(databasePath, target);
    const QDir from(databasePath.chopped(4));
    const QString folder = into.filePath(name.chopped(4));
    QDir().mkpath(folder);
    for (const QString& file : from.entryList(QDir::Files))
        QFile::copy(from.filePath(file), folder + QLatin1Char('/') + file);
    auto doc = std::make_unique<CVisuDoc>(binDir);
    if (!doc->OpenDatabase(target))
        doc.reset();
    return doc;
}
