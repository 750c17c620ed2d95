// The record set over one project table: construction, binding, and opening, creating and
// checking its table.
#include "CDaoUserRecordset.h"
#include "CDaoUserRecordsetShared.h"

#include "Database.h"
#include "DisplayDaoException.h"
#include "Transaction.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

using namespace recordset_detail;

namespace {

// The table's columns by name, case-blind: a set opens over a table of 60 columns in one
// pass instead of comparing every field with every column.
QHash<QString, const dao::ColumnInfo*> columnsByName(const std::vector<dao::ColumnInfo>& columns)
{
    QHash<QString, const dao::ColumnInfo*> byName;
    byName.reserve(qsizetype(columns.size()));
    // The map points into the caller's vector, which must stay alive and unchanged while the map
    // is used.
    for (const dao::ColumnInfo& c : columns)
        byName.insert(c.name.toCaseFolded(), &c);
    return byName;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and binding

CDaoUserRecordset::CDaoUserRecordset(dao::Database* db) : CDaoUserRecordset(db, SlotWidth::Four) {}

CDaoUserRecordset::CDaoUserRecordset(dao::Database* db, SlotWidth width) : m_db(db), m_width(width)
{
    // The lifetime token expires when the database closes; dbUsable relies on it instead of
    // touching a pointer that may dangle.
    if (db)
        m_dbAlive = db->lifetime();
}

CDaoUserRecordset::CDaoUserRecordset(const TableDefinition& definition, dao::Database* db)
    : CDaoUserRecordset(db)
{
    Init(definition, nullptr);
}

CDaoUserRecordset::~CDaoUserRecordset()
{
    if (m_def)
        Exit();
}

void CDaoUserRecordset::SetModifiedHandler(std::function<void()> handler) { modifiedHandler() = std::move(handler); }

void CDaoUserRecordset::SetNameUniquifier(NameUniquifier uniquifier) { nameUniquifier() = std::move(uniquifier); }

// Binds the set to a definition, which is kept by pointer and must outlive the binding. The state
// starts at -1, table not yet checked, so the next OpenTest creates or checks the table before
// opening it. Passing no database keeps the present one.
void CDaoUserRecordset::Init(const TableDefinition& definition, dao::Database* db)
{
    if (m_def)
        Exit();
    m_nextId = 0;
    m_keyIndex = -1;
    m_keyRank = 0;
    m_autoIndex = -1;
    m_state = -1;
    m_displayMode = 1;
    m_fieldMode = false;
    m_fieldModeIndex = -1;
    // A new database may sit where a closed one was: the lifetime tells them apart.
    if (db && (db != m_db || m_dbAlive.expired())) {
        m_db = db;
        m_dbAlive = db->lifetime();
        m_ownDb.reset();
    }

    m_def = &definition;
    m_tableName = definition.tableName();
    m_defaultSql = u'[' + m_tableName + u']';
    m_fieldCount = definition.fieldCount();
    m_recordSize = definition.recordSize();
    m_values.assign(std::size_t(m_fieldCount), Slot());
    m_saved.assign(std::size_t(m_fieldCount), Slot());
    m_idField = m_parentField = m_commonField = m_stateField = m_nameField = -1;
    m_supported.assign(std::size_t(m_fieldCount), 0);
    for (int i = 0; i < m_fieldCount; ++i) {
        const sVFieldDef& f = definition.field(i);
        m_supported[std::size_t(i)] = supports(f.type);
        const QByteArray name(f.name);
        // The key field is chosen by rank, not by position: with [CommonID] first and [ParentID]
        // after it, rank 1 is replaced by rank 2, and an [ID] anywhere wins with 3. A definition
        // with none of them leaves the key index at -1.
        int rank = 0;
        if (name == "[ID]") {
            rank = 3;
            m_idField = i;
        } else if (name == "[ParentID]") {
            rank = 2;
            m_parentField = i;
        } else if (name == "[CommonID]") {
            rank = 1;
            m_commonField = i;
        } else if (name == "[State]") {
            m_stateField = i;
        } else if (name == "[Name]") {
            m_nameField = i;
        }
        if (rank > m_keyRank) {
            m_keyRank = rank;
            m_keyIndex = i;
        }
        if (f.type == dbLong && (f.attributes & dbAutoIncrField))
            m_autoIndex = i;
    }
    m_quotedTable = dao::quoteIdentifier(m_tableName);
    resetCaches();
    // An invalid definition is bound all the same and merely logged here; CreateTable and
    // TestTable refuse it later.
    if (!definition.isValid())
        qWarning("Record set: %s", qPrintable(definition.problem()));
}

// Unbinds the definition but leaves the state and the database as they are. Until Init binds a
// definition again, opening fails with -1.
void CDaoUserRecordset::Exit()
{
    m_values.clear();
    m_saved.clear();
    m_def = nullptr;
    resetCaches();
}

// Forgets whatever was derived from the database or the bound table: statements, search results,
// the row list and the position. It must run before the database or the definition changes,
// because the statements and the counter belong to the old database and field indexes to the old
// definition.
void CDaoUserRecordset::resetCaches()
{
    m_insert = m_update = m_existsId = nullptr;
    m_insertBound = BoundRow();
    m_updateBound = BoundRow();
    m_finds.clear();
    m_equalFinds.clear();
    m_fieldStatements.clear();
    m_cursor.reset();
    m_cursorRowid = -1;
    m_bound.clear();
    m_columnList.clear();
    m_keySearch = Search();
    m_findSearch = Search();
    m_textFindWhere = TextFindWhere();
    m_findFieldName = QString();
    m_findFieldIndex = -1;
    m_missingKey = MissingKey();
    m_foundKey = FoundKey();
    m_keys.clear();
    m_pos = -1;
    m_keysetLoaded = false;
    m_counter = nullptr;
    m_idCeiling = kNoCeiling;
    m_keyCeiling = KeyCeiling();
}

QString CDaoUserRecordset::GetDefaultSQL() const { return m_defaultSql; }

QString CDaoUserRecordset::GetDefaultDBName()
{
    QString base = loadText(kTextDefaultProject);
    if (base.isEmpty())
        base = QStringLiteral("Project");
    // Takes the first free number: with Project1.mdb and Project2.mdb present the name is
    // Project3.mdb. The name has no folder, so the check looks in the current directory. The
    // choice is also kept as the set's path.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n) + QStringLiteral(".mdb");
        if (!QFileInfo::exists(name)) {
            m_dbPath = name;
            return name;
        }
    }
}

// To be called before m_db is used. On a closed database it also takes an open set back to state
// 0, so a later OpenTest tries to open again instead of working with dead statements.
bool CDaoUserRecordset::dbUsable()
{
    if (!m_db || m_dbAlive.expired()) {
        // The database closed under the set: forget everything that pointed into it.
        if (m_db) {
            m_db = nullptr;
            resetCaches();
            if (m_state == 1)
                m_state = 0;
        }
        return false;
    }
    return true;
}

void CDaoUserRecordset::ShowException(const dao::Error& error)
{
    // Bit 0 of the display mode switches the message on; Init sets it. The error itself is kept by
    // failDb whether or not it is shown.
    if (m_displayMode & 1)
        DisplayDaoException(error);
}

// Records the error before showing it and returns -1, so that callers can report and leave in one
// statement.
int CDaoUserRecordset::failDb(const dao::Error& error)
{
    m_lastError = error;
    ShowException(error);
    return -1;
}

int CDaoUserRecordset::failDbRc(int rc) { return failDb(m_db->engineError(rc)); }

int CDaoUserRecordset::failReadOnly()
{
    // Said like every other database error: a write that silently does nothing looks done.
    failDb(dao::Error::engine(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)), m_db->path()));
    // A code of its own, so callers can tell a read-only database from other failures, which give
    // -1.
    return -3;
}

void CDaoUserRecordset::markModified()
{
    if (modifiedHandler())
        modifiedHandler()();
}

// ---------------------------------------------------------------------------------------
// Opening, creating and checking

int CDaoUserRecordset::CreateDB(const QString& path)
{
    m_dbPath = path.isEmpty() ? GetDefaultDBName() : path;
    dao::Error error;
    auto db = dao::Database::create(m_dbPath, &error);
    if (!db)
        return failDb(error);
    // The caches go first, since they point into the database that the next assignment may close.
    resetCaches();
    m_ownDb = std::move(db);
    m_db = m_ownDb.get();
    m_dbAlive = m_db->lifetime();
    if (m_state == 1)
        m_state = 0;
    return 0;
}

// Binds, creates or checks the table, then opens it without a second check. A type clash found by
// TestTable comes back as 4 and the set stays closed.
int CDaoUserRecordset::Open(const TableDefinition& definition, dao::Database* db)
{
    if (m_state == 1)
        return -1;
    Init(definition, db);
    if (const int rc = TestCreateTable())
        return rc;
    return Open(QString(), 0);
}

// The path counts only when the set has no usable database; otherwise the present one is kept.
// Mode 0 opens without a check, 1 checks the table first, 2 creates it when needed, and 3 opens it
// as it is, leaving out fields the table lacks. Any other mode fails.
int CDaoUserRecordset::Open(const QString& path, int mode)
{
    if (!m_def || m_state == 1)
        return -1;
    if (!dbUsable() && !path.isEmpty()) {
        // A database that cannot be opened here is not reported; the caller decides.
        dao::Error error;
        auto db = dao::Database::open(path, &error);
        if (!db) {
            m_lastError = error;
            return -1;
        }
        m_ownDb = std::move(db);
        m_db = m_ownDb.get();
        m_dbAlive = m_db->lifetime();
        m_dbPath = path;
    }
    // Set before prepareOpen, which decides by it whether the table's real columns are looked up.
    m_readAsIs = mode == 3;
    switch (mode) {
    case 0:
    case 3:
        break;
    case 1:
        if (const int rc = TestTable())
            return rc;
        break;
    case 2:
        if (const int rc = TestCreateTable())
            return rc;
        break;
    default:
        return -1;
    }
    if (!prepareOpen())
        return -1;
    m_state = 1;
    return 0;
}

// Brings the set to the open state from wherever it is: -1 means the table is unchecked, 0 checked
// but closed, 1 open. A fresh set therefore passes through TestCreateTable, which leaves state 0,
// and then through Open. When the database has closed under an open set, this call fails and
// leaves state 0.
int CDaoUserRecordset::OpenTest()
{
    if (m_state < 0) {
        if (const int rc = TestCreateTable())
            return rc;
    }
    if (m_state < 1)
        return Open(QString(), 0);
    if (!dbUsable())
        return -1;
    return 0;
}

// Exit drops the definition as well, so a closed set needs Init, or the Open that takes a
// definition, before it can be used again.
void CDaoUserRecordset::Close()
{
    Exit();
    m_state = 0;
}

int CDaoUserRecordset::TestCreateTable()
{
    const int fields = FindTable();
    // FindTable also gives -1 without a definition or a usable database; CreateTable tests both
    // again and fails then.
    return fields <= 0 ? CreateTable() : TestTable();
}

int CDaoUserRecordset::FindTable()
{
    if (!m_def || !dbUsable())
        return -1;
    std::vector<dao::ColumnInfo> columns;
    dao::Error error;
    if (!m_db->columns(m_tableName, &columns, &error))
        return -1;
    return int(columns.size());
}

// Turns a field's default text into the expression stored with the column. Auto-increment fields
// and fields without a default text get none.
QString CDaoUserRecordset::daoDefaultExpression(int index) const
{
    const sVFieldDef& f = m_def->field(index);
    const std::optional<QString>& text = m_def->defaultText(index);
    if ((f.attributes & dbAutoIncrField) || !text)
        return QString();
    // Inner quotes are doubled, so a"b becomes "a""b".
    const auto quoted = [&] {
        QString inner = *text;
        inner.replace(u'"', QStringLiteral("\"\""));
        return u'"' + inner + u'"';
    };
    QString result;
    if (f.type == dbText || f.type == dbMemo || f.type == dbLongBinary || f.type < 1 || f.type > 7 ||
        f.type == dbCurrency) {
        result = quoted();
    } else if (f.type == dbByte && !text->isEmpty()) {
        const QChar c0 = text->at(0);
        const bool digit = c0.isDigit();
        const bool signedDigit = (c0 == u'-' || c0 == u'+') && text->size() > 1 && text->at(1).isDigit();
        // A byte default may be given as a number or as a character: 5 and -3 stay as written,
        // while A becomes its code 65. The code passes through a signed byte, so characters from
        // 128 up give negative numbers.
        result = digit || signedDigit ? *text : QString::number(qint8(c0.unicode() & 0xFF));
    } else {
        result = *text;
    }
    return result.isEmpty() ? *text : result;
}

dao::ColumnDef CDaoUserRecordset::columnDef(int index, bool withDefault) const
{
    const sVFieldDef& f = m_def->field(index);
    dao::ColumnDef column;
    column.name = m_def->columnName(index);
    column.type = f.type;
    column.size = f.size;
    column.attributes = f.attributes;
    if (withDefault)
        column.defaultValue = daoDefaultExpression(index);
    return column;
}

// Creates the table with its key indexes and default row in one transaction, committed after the
// last step, so a failure on the way leaves before the commit. Success sets state 0: the table
// exists but is not open.
int CDaoUserRecordset::CreateTable()
{
    if (!m_def || !m_def->isValid() || !dbUsable())
        return -1;
    std::vector<dao::ColumnDef> columns;
    for (int i = 0; i < m_def->fieldCount(); ++i)
        columns.push_back(columnDef(i, true));

    dao::Transaction tx(*m_db);
    if (!tx.isActive())
        return failDb(tx.error());
    dao::Error error;
    if (!m_db->createTable(m_tableName, columns, &error))
        return failDb(error);
    for (int field : {m_idField, m_parentField, m_commonField})
        if (field >= 0 && !m_db->createIndex(m_tableName, m_def->columnName(field), &error))
            return failDb(error);
    // The default row: every field at its database default, an auto-increment id at 0.
    const QByteArray insert =
        m_autoIndex >= 0 ? "INSERT INTO " + m_quotedTable + " (" +
                               dao::quoteIdentifier(m_def->columnName(m_autoIndex)) + ") VALUES (0)"
                         : "INSERT INTO " + m_quotedTable + " DEFAULT VALUES";
    if (!m_db->execute(insert, &error))
        return failDb(error);
    if (!tx.commit())
        return failDb(tx.error());
    // The default row was inserted by plain SQL, so the table's counter is told of it here;
    // refreshKeyset compares that counter to see whether a row list is out of date.
    m_db->noteChanged(m_db->counter(m_tableName), true);
    m_state = 0;
    return 0;
}

// Compares the definition with the real table, adds missing columns and returns 0, 4 for a type
// clash or -1 for a failure. A clashing column is reported but not altered, and missing ones are
// still added beside it. The state moves from -1 to 0 only on result 0, so after a clash the next
// OpenTest checks again.
int CDaoUserRecordset::TestTable()
{
    if (!m_def || !m_def->isValid() || !dbUsable())
        return -1;
    std::vector<dao::ColumnInfo> columns;
    dao::Error error;
    if (!m_db->columns(m_tableName, &columns, &error)) {
        if (error)
            failDb(error);
        return -1;
    }
    bool clash = false;
    bool failed = false;
    std::vector<int> missing;
    const auto byName = columnsByName(columns);
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const QString& name = m_def->columnName(i);
        const dao::ColumnInfo* column = byName.value(name.toCaseFolded());
        if (!column) {
            DisplayInfoMessage(kTextFieldAdded, CaptionWarning, m_tableName, name, QString());
            missing.push_back(i);
        } else if (!column->dao.valid || column->dao.type != m_def->field(i).type) {
            DisplayInfoMessage(kTextFieldTypeClash, CaptionError, m_tableName, name, QString());
            clash = true;
        }
    }
    if (!missing.empty()) {
        // All missing fields or none: a half-extended table helps nobody.
        dao::Transaction tx(*m_db);
        failed = !tx.isActive();
        for (int i : missing) {
            if (failed)
                break;
            failed = !m_db->addColumn(m_tableName, columnDef(i, true), &error);
        }
        if (!failed)
            failed = !tx.commit();
        if (failed) {
            // An error from adding a column is kept; without one, the transaction itself failed to
            // start or to commit and its error is taken.
            if (!error)
                error = tx.error();
            m_lastError = error;
            if (ShowsFieldCreationErrors())
                ShowException(error);
        }
    }
    if (!failed && !m_db->isReadOnly()) {
        // Older files may lack the key indexes; they only speed things up, so a failure is no error.
        for (int field : {m_idField, m_parentField, m_commonField})
            if (field >= 0)
                m_db->createIndex(m_tableName, m_def->columnName(field), nullptr);
    }
    // A failure outranks a clash: when both happen, the caller sees -1.
    const int result = failed ? -1 : clash ? 4 : 0;
    if (result == 0 && m_state < 0)
        m_state = 0;
    return result;
}

int CDaoUserRecordset::CreateField(const sVFieldDef& field, bool index)
{
    if (!m_def || !dbUsable())
        return -1;
    int own = -1;
    // The field is recognised by address, not by name. A field of the bound definition gets the
    // default expression that CreateTable would use; a copy of it is treated as foreign below.
    for (int i = 0; i < m_def->fieldCount(); ++i)
        if (&m_def->field(i) == &field)
            own = i;
    dao::ColumnDef column;
    if (own >= 0) {
        column = columnDef(own, true);
    } else {
        column.name = dao::stripBrackets(QString::fromUtf8(field.name)).toString();
        column.type = field.type;
        column.size = field.size;
        column.attributes = field.attributes;
        column.defaultValue = field.defaultText && !(field.attributes & dbAutoIncrField)
                                ? QString::fromUtf8(field.defaultText)
                                : QString();
        // Text defaults are stored as quoted expressions, so a text field without a default gets
        // the empty text "".
        if (column.type == dbText || column.type == dbMemo)
            column.defaultValue = u'"' + column.defaultValue + u'"';
    }
    dao::Error error;
    dao::Transaction tx(*m_db);
    // The chain stops at the first step that fails, so the commit is reached only when the column
    // and the requested index both exist.
    bool ok = tx.isActive() && m_db->addColumn(m_tableName, column, &error) &&
              (!index || m_db->createIndex(m_tableName, column.name, &error)) && tx.commit();
    if (!ok) {
        m_lastError = error ? error : tx.error();
        if (ShowsFieldCreationErrors())
            ShowException(m_lastError);
        return -1;
    }
    return 0;
}

// Unlike CreateField it passes on no default and makes no index, and its errors go through failDb
// even for sets that keep field-creation errors quiet.
int CDaoUserRecordset::AppendField(const sVFieldDef& field)
{
    if (!m_def || !dbUsable())
        return -1;
    dao::ColumnDef column;
    column.name = dao::stripBrackets(QString::fromUtf8(field.name)).toString();
    column.type = field.type;
    column.size = field.size;
    column.attributes = field.attributes;
    dao::Error error;
    if (!m_db->addColumn(m_tableName, column, &error))
        return failDb(error);
    return 0;
}

// The statement stays with the database; the set holds a plain pointer, which resetCaches drops
// without freeing.
dao::Statement* CDaoUserRecordset::statement(const QByteArray& sql)
{
    dao::Error error;
    dao::Statement* st = m_db->statement(sql, &error);
    if (!st)
        failDb(error);
    return st;
}

dao::FieldResolver CDaoUserRecordset::resolver() const
{
    // The definition pointer is captured instead of the set, so the resolver remains usable as
    // long as the definition lives.
    const TableDefinition* def = m_def;
    return [def](QStringView name) -> std::optional<dao::FieldRef> {
        const int i = def->indexOf(name);
        if (i < 0)
            return std::nullopt;
        return dao::FieldRef{dao::quoteIdentifier(def->columnName(i)), dao::isTextType(def->field(i).type)};
    };
}

// Builds all that an open set works with, in a fixed order: the bound columns, the filter, the
// statements, the row list and finally the current row. Later steps use the results of earlier
// ones. A false return leaves the state to the caller.
bool CDaoUserRecordset::prepareOpen()
{
    if (!dbUsable()) {
        m_lastError = dao::Error::make(dao::ErrorKind::Engine, QString(), QStringLiteral("No database is open."));
        return false;
    }
    m_insert = m_update = m_existsId = nullptr;
    m_insertBound = BoundRow();
    m_updateBound = BoundRow();
    m_keyCeiling = KeyCeiling();
    m_finds.clear();
    // Sized by the whole definition, not by m_fieldCount, so a field index beyond a reduced field
    // count still has its entry.
    m_equalFinds.assign(std::size_t(m_def->fieldCount()), FindStatements());
    m_fieldStatements.assign(std::size_t(m_def->fieldCount()), FieldStatements());
    m_cursor.reset();
    m_cursorRowid = -1;
    m_bound.clear();
    std::vector<dao::ColumnInfo> present;
    QHash<QString, const dao::ColumnInfo*> presentByName;
    if (m_readAsIs) {
        dao::Error error;
        if (!m_db->columns(m_tableName, &present, &error)) {
            m_lastError = error;
            return false;
        }
        presentByName = columnsByName(present);
        // Fields the table lacks keep their default in every row read.
        SetDefaultValue();
    }
    for (int i = 0; i < m_fieldCount; ++i) {
        if (!supports(m_def->field(i).type))
            continue;
        // A statement naming a column the table lacks would not compile, so such fields are left
        // out of the SQL.
        if (m_readAsIs && !presentByName.contains(m_def->columnName(i).toCaseFolded()))
            continue;
        // Maps statement columns back to fields. With fields 0, 1 and 2, of which 1 has an
        // unsupported type, the list is {0, 2}: entry 1 stands for field 2.
        m_bound.push_back(i);
    }

    QByteArray columns;
    QByteArray placeholders;
    QByteArray assignments;
    // The three lists run in the order of m_bound, so the same k serves as column, placeholder and
    // assignment. The update takes the rowid as one more parameter after them.
    for (std::size_t k = 0; k < m_bound.size(); ++k) {
        const QByteArray quoted = dao::quoteIdentifier(m_def->columnName(m_bound[k]));
        if (k) {
            columns += ", ";
            placeholders += ", ";
            assignments += ", ";
        }
        columns += quoted;
        placeholders += '?';
        assignments += quoted + " = ?";
    }
    m_columnList = columns;

    // Must come after the find lists were sized, because a changed filter empties them at their
    // present size, and before refreshKeyset, which selects by the filter.
    if (!applyFilter())
        return false;

    // SQL has no insert with an empty column list, hence the DEFAULT VALUES form. An update
    // without columns makes no sense either, so a null m_update is an error only when columns are
    // bound.
    m_insert = statement(m_bound.empty() ? "INSERT INTO " + m_quotedTable + " DEFAULT VALUES"
                                         : "INSERT INTO " + m_quotedTable + " (" + columns + ") VALUES (" +
                                               placeholders + ")");
    m_update = m_bound.empty() ? nullptr
                               : statement("UPDATE " + m_quotedTable + " SET " + assignments + " WHERE rowid = ?");
    if (!m_insert || (!m_update && !m_bound.empty()))
        return false;
    {
        // The lower bound together with the order lets one binding serve a row and, by stepping
        // on, the rows after it. Column 0 is the rowid, so bound field k arrives in column k + 1.
        const QByteArray sql = "SELECT rowid" + (columns.isEmpty() ? QByteArray() : ", " + columns) + " FROM " +
                               m_quotedTable + " WHERE rowid >= ? ORDER BY rowid";
        // The set's own statement: closing the database ends it even while the set lives on.
        dao::Error error;
        m_cursor = m_db->privateStatement(sql, &error);
        if (!m_cursor) {
            failDb(error);
            return false;
        }
    }
    if (m_idField >= 0) {
        m_existsId = statement("SELECT 1 FROM " + m_quotedTable + " WHERE " +
                               dao::quoteIdentifier(m_def->columnName(m_idField)) + " = ? LIMIT 1");
        if (!m_existsId)
            return false;
    }
    m_counter = m_db->counter(m_tableName);
    // Forces a read: the row list may stem from another filter while the row counter has not
    // moved.
    m_keysetLoaded = false;
    if (!refreshKeyset())
        return false;
    // As after MoveLast: the last row is current.
    m_pos = -1;
    // An empty list is no failure: the set opens with no current row.
    if (!m_keys.empty() && moveTo(qsizetype(m_keys.size()) - 1) < 0)
        return false;
    return true;
}

// Reads the rowids that pass the filter, in ascending order, unless the table's row set is
// unchanged since the last read. The current row is followed by its rowid, not by its position.
bool CDaoUserRecordset::refreshKeyset()
{
    if (m_keysetLoaded && m_counter->rowSet == m_seenRowSet)
        return true;
    // A filter on an indexed field finds its rows by the index: they are put in rowid order
    // here, which costs less than the engine's sorter.
    QByteArray sql = "SELECT rowid FROM " + m_quotedTable;
    if (!m_baseWhere.isEmpty())
        sql += " WHERE " + m_baseWhere;
    else
        sql += " ORDER BY rowid";
    dao::Statement* st = statement(sql);
    if (!st)
        return false;
    // Taken before the list is cleared; -1 when no row is current.
    const qint64 current = m_pos >= 0 && m_pos < qsizetype(m_keys.size()) ? m_keys[std::size_t(m_pos)] : -1;
    dao::StatementScope scope(st);
    int p = 1;
    for (const QVariant& v : m_baseValues)
        st->bindValue(p++, v);
    m_keys.clear();
    int rc;
    while ((rc = st->step()) == SQLITE_ROW)
        m_keys.push_back(st->columnInt(0));
    // The list may be incomplete after an error, so it is marked as not loaded and the next call
    // reads it again.
    if (rc != SQLITE_DONE) {
        m_keysetLoaded = false;
        failDbRc(rc);
        return false;
    }
    if (!std::is_sorted(m_keys.begin(), m_keys.end()))
        std::sort(m_keys.begin(), m_keys.end());
    m_keysetLoaded = true;
    m_seenRowSet = m_counter->rowSet;
    // With rows {1, 4, 7} and 4 current, removing row 1 moves the position from 1 to 0; removing
    // row 4 instead leaves no current row.
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), current);
    m_pos = it != m_keys.end() && *it == current ? qsizetype(it - m_keys.begin()) : -1;
    return true;
}

// Makes the pending filter the one in force. When it names an unknown field, the old filter stays
// and m_filterChanged is not cleared, so a later Requery tries again.
bool CDaoUserRecordset::applyFilter()
{
    QString unknown;
    QList<QVariant> baseValues;
    QByteArray where;
    if (!m_pendingFilter.toSql(resolver(), &where, &baseValues, &unknown)) {
        failDb(dao::Error::engine(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(unknown), m_db->path()));
        return false;
    }
    // Only the SQL text counts here: a filter that differs merely in its values keeps the
    // statements, since values are bound at each use.
    if (where != m_baseWhere) {
        // Every find carries the filter: their statements are built anew.
        m_finds.clear();
        m_equalFinds.assign(m_equalFinds.size(), FindStatements());
        m_fieldStatements.assign(m_fieldStatements.size(), FieldStatements());
    }
    m_baseWhere = where;
    m_baseValues.clear();
    // Dropped even when the text is the same, because other filter values can change which keys
    // are found.
    m_missingKey = MissingKey();
    m_foundKey = FoundKey();
    for (const QVariant& v : baseValues)
        m_baseValues.append(v);
    m_filterChanged = false;
    return true;
}

void CDaoUserRecordset::Requery()
{
    if (m_state != 1 || !dbUsable())
        return;
    if (m_filterChanged && !applyFilter())
        return;
    // A new filter does not touch the table's row counter, so refreshKeyset would otherwise keep
    // the old list.
    m_keysetLoaded = false;
    refreshKeyset();
    m_pos = -1;
    if (!m_keys.empty())
        moveTo(qsizetype(m_keys.size()) - 1);
}

// Counting makes the last row current, so a caller loses its position. The count covers the rows
// that pass the filter. Opening happens on demand, except in sets that count only when open.
long CDaoUserRecordset::GetRecordCount()
{
    if (CountsOnlyWhenOpen() && m_state != 1)
        return 0;
    if (OpenTest() != 0)
        return 0;
    if (m_keys.empty())
        return 0;
    moveTo(qsizetype(m_keys.size()) - 1);
    return long(m_keys.size());
}

// Nothing is searched or checked yet: the filter takes effect at the next Requery or opening, and
// an unknown field name is reported there.
void CDaoUserRecordset::SetFilter(const dao::Filter& filter)
{
    m_pendingFilter = filter;
    m_filterChanged = true;
}

void CDaoUserRecordset::SetFieldCount(int count)
{
    const int all = m_def ? m_def->fieldCount() : 0;
    // A negative or too large count means all fields: with 12 fields, -1 and 20 both give 12,
    // while 5 gives the first five.
    const int n = count < 0 || count > all ? all : count;
    if (n == m_fieldCount)
        return;
    m_fieldCount = n;
    m_foundKey = FoundKey();
    if (m_state == 1 && dbUsable()) {
        // Keep the keyset and position; only the exchanged columns change.
        const std::vector<qint64> keys = m_keys;
        const qsizetype pos = m_pos;
        // prepareOpen reads the rows anew and goes to the last one. Restoring the old counter
        // value along with the old list lets refreshKeyset still notice rows changed in between.
        const quint64 seen = m_seenRowSet;
        if (!prepareOpen()) {
            // The statements may be half built, so the set counts as closed and the next OpenTest
            // opens it again.
            m_state = 0;
            return;
        }
        m_keys = keys;
        m_pos = pos;
        m_seenRowSet = seen;
    }
}
