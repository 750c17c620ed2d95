/*
 * Reads the preview of a project from one row of its SQLite database and keeps the reader that the
 * whole program uses. The built-in reader answers until setProjectInfoReader installs another, and
 * passing nullptr brings it back.
 */
#include "ProjectInfoReader.h"

#include "Database.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace {

// Opened read-only and immutable: SQLite takes no lock, writes nothing (no journal,
// no recovery) and so never waits on a project another program holds open.
class DatabasePreview final : public ProjectInfoReader {
public:
    bool ReadProjectInfo(const QString& databasePath, ProjectPreview* info) override
    {
        const QFileInfo file(databasePath);
        if (!file.isFile())
            return false;
        // The URL encoding keeps characters such as '?' in a file name from ending the path:
        // "a?b.mdb" becomes "a%3Fb.mdb".
        const QByteArray uri = QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded() + "?mode=ro&immutable=1";
        dao::tuneEngine();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it must be closed
            // too; closing a null handle does nothing.
            sqlite3_close(db);
            return false;
        }
        bool found = false;
        sqlite3_stmt* query = nullptr;
        // A missing table or column fails in prepare and an empty table in step; both return false
        // and leave info untouched.
        if (sqlite3_prepare_v2(db,
                               "SELECT [Comment], [Author], [Custumer], [Version], [Project], [Date] "
                               "FROM [VCOMMON] LIMIT 1",
                               -1, &query, nullptr)
                == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW) {
            auto text = [query](int column) {
                const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
                // A NULL column becomes an empty string. The text is fetched before its length, so
                // the byte count belongs to the UTF-8 form.
                return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(query, column)) : QString();
            };
            ProjectPreview p;
            p.comment = text(0);
            p.author = text(1);
            p.customer = text(2);
            p.version = text(3);
            p.project = text(4);
            p.date = text(5);
            if (info)
                *info = p;
            found = true;
        }
        // The statement must go first: sqlite3_close refuses to close a database with an open
        // statement.
        sqlite3_finalize(query);
        sqlite3_close(db);
        return found;
    }
};

DatabasePreview g_databasePreview;
// Not owned: whoever installs a reader must keep it alive while it is set.
ProjectInfoReader* g_reader = nullptr;

}  // namespace

ProjectInfoReader& projectInfoReader() { return g_reader ? *g_reader : g_databasePreview; }

void setProjectInfoReader(ProjectInfoReader* reader) { g_reader = reader; }
