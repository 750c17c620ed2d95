#include "ClipboardDocument.h"

#include "CDaoUserRecordset.h"

#include <QDir>
#include <QFileInfo>

ClipboardDocument::ClipboardDocument() = default;
ClipboardDocument::~ClipboardDocument() = default;

CDaoUserRecordset* ClipboardDocument::tableSet(const TableDefinition& def)
{
    dao::Database* db = database();
    if (!db)
        return nullptr;
    if (db != m_setsDatabase) {
        m_sets.clear();
        m_setsDatabase = db;
    }
    std::unique_ptr<CDaoUserRecordset>& set = m_sets[&def];
    if (!set) {
        set = std::make_unique<CDaoUserRecordset>(def, db);
        set->SetDisplayMode(0);
    }
    return set.get();
}

QString SourceProjectString(const QString& databasePath, const QString& projectName)
{
    const QString folder = QDir::cleanPath(QFileInfo(databasePath).absolutePath());
    return folder.endsWith(u'/') ? folder + projectName : folder + u'/' + projectName;
}
