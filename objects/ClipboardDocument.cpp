#include "ClipboardDocument.h"

#include "CDaoUserRecordset.h"
#include "ClipRowCache.h"
#include "DisposeAside.h"

#include <QDir>
#include <QFileInfo>

ClipboardDocument::ClipboardDocument() = default;
ClipboardDocument::~ClipboardDocument()
{
    // A large copy's kept rows take a while to free; the record sets stay on this thread.
    if (m_rowsRead)
        disposeAside(std::move(m_rowsRead));
}

CDaoUserRecordset* ClipboardDocument::tableSet(const TableDefinition& def)
{
    dao::Database* db = database();
    return db ? &m_sets.of(db, def) : nullptr;
}

void ClipboardDocument::keepRowsRead()
{
    if (!m_rowsRead)
        m_rowsRead = std::make_unique<ClipRowCache>();
}

QString SourceProjectString(const QString& databasePath, const QString& projectName)
{
    const QString folder = QDir::cleanPath(QFileInfo(databasePath).absolutePath());
    return folder.endsWith(u'/') ? folder + projectName : folder + u'/' + projectName;
}
