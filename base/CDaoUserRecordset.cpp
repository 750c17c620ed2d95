#include "CDaoUserRecordset.h"

#include "CaseBlindCollation.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "LanguagePack.h"
#include "Statement.h"
#include "TableNameIndex.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kTextUnknownFieldType = 51236;  // g_strErrRecDataTyp
constexpr unsigned kTextRecordMismatch = 51237;    // g_strErrRecDataLen
constexpr unsigned kTextFieldAdded = 32793;
constexpr unsigned kTextFieldTypeClash = 32794;
constexpr unsigned kTextDefault = 51229;         // g_strDefault
constexpr unsigned kTextDefaultProject = 51241;  // g_strDefProjekt

std::function<void()>& modifiedHandler()
{
    static std::function<void()> handler;
    return handler;
}

CDaoUserRecordset::NameUniquifier& nameUniquifier()
{
    static CDaoUserRecordset::NameUniquifier uniquifier;
    return uniquifier;
}

void recordMessage(unsigned textId)
{
    userPrompts().messageBox(applicationTitle(), loadText(textId), MessageBox::Ok);
}

// Reads a leading signed decimal number as atoi does; false when there is none.
bool readInteger(QStringView text, qint64* value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 v = 0;
    const qsizetype digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && v < (qint64(1) << 40))
        v = v * 10 + (text[i++].unicode() - u'0');
    if (i == digits)
        return false;
    *value = negative ? -v : v;
    return true;
}

double readReal(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

// Cut to n characters, never between the halves of a surrogate pair.
void cutText(QString& text, int n)
{
    if (n <= 0 || text.size() <= n)
        return;
    qsizetype keep = n;
    if (text[keep - 1].isHighSurrogate())
        --keep;
    text.truncate(keep);
}

QString fixedToString(const void* p, int n)
{
    QVarLengthArray<char16_t, 64> chars(n);
    std::memcpy(chars.data(), p, std::size_t(n) * sizeof(char16_t));
    int len = 0;
    while (len < n && chars[len] != 0)
        ++len;
    return QString(reinterpret_cast<const QChar*>(chars.constData()), len);
}

void stringToFixed(void* p, int n, QString text)
{
    cutText(text, n);
    QVarLengthArray<char16_t, 64> chars(n);
    std::fill(chars.begin(), chars.end(), char16_t(0));
    std::memcpy(chars.data(), text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    std::memcpy(p, chars.constData(), std::size_t(n) * sizeof(char16_t));
}

template <class T>
T load(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void store(void* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and binding

CDaoUserRecordset::CDaoUserRecordset(dao::Database* db) : CDaoUserRecordset(db, SlotWidth::Four) {}

CDaoUserRecordset::CDaoUserRecordset(dao::Database* db, SlotWidth width) : m_db(db), m_width(width)
{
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
    m_textBuffers.assign(std::size_t(m_fieldCount), QByteArray());
    for (int i = 0; i < m_fieldCount; ++i) {
        const sVFieldDef& f = definition.field(i);
        m_supported[std::size_t(i)] = supports(f.type);
        const QByteArray name(f.name);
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
    if (!definition.isValid())
        qWarning("Record set: %s", qPrintable(definition.problem()));
}

void CDaoUserRecordset::Exit()
{
    m_values.clear();
    m_saved.clear();
    m_def = nullptr;
    resetCaches();
}

void CDaoUserRecordset::resetCaches()
{
    m_insert = m_update = m_existsId = nullptr;
    m_finds.clear();
    m_equalFinds.clear();
    m_cursor.reset();
    m_cursorRowid = -1;
    m_bound.clear();
    m_columnList.clear();
    m_keySearch = Search();
    m_findSearch = Search();
    m_missingKey = MissingKey();
    m_keys.clear();
    m_pos = -1;
    m_keysetLoaded = false;
    m_counter = nullptr;
    m_idCeiling = kNoCeiling;
}

QString CDaoUserRecordset::GetDefaultSQL() const { return m_defaultSql; }

QString CDaoUserRecordset::GetDefaultDBName()
{
    QString base = loadText(kTextDefaultProject);
    if (base.isEmpty())
        base = QStringLiteral("Project");
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n) + QStringLiteral(".mdb");
        if (!QFileInfo::exists(name)) {
            m_dbPath = name;
            return name;
        }
    }
}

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
    if (m_displayMode & 1)
        DisplayDaoException(error);
}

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
    resetCaches();
    m_ownDb = std::move(db);
    m_db = m_ownDb.get();
    m_dbAlive = m_db->lifetime();
    if (m_state == 1)
        m_state = 0;
    return 0;
}

int CDaoUserRecordset::Open(const TableDefinition& definition, dao::Database* db)
{
    if (m_state == 1)
        return -1;
    Init(definition, db);
    if (const int rc = TestCreateTable())
        return rc;
    return Open(QString(), 0);
}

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

void CDaoUserRecordset::Close()
{
    Exit();
    m_state = 0;
}

int CDaoUserRecordset::TestCreateTable()
{
    const int fields = FindTable();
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

QString CDaoUserRecordset::daoDefaultExpression(int index) const
{
    const sVFieldDef& f = m_def->field(index);
    const std::optional<QString>& text = m_def->defaultText(index);
    if ((f.attributes & dbAutoIncrField) || !text)
        return QString();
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
    m_db->noteChanged(m_db->counter(m_tableName), true);
    m_state = 0;
    return 0;
}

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
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const QString& name = m_def->columnName(i);
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const dao::ColumnInfo& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (column == columns.end()) {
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
        if (column.type == dbText || column.type == dbMemo)
            column.defaultValue = u'"' + column.defaultValue + u'"';
    }
    dao::Error error;
    dao::Transaction tx(*m_db);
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
    const TableDefinition* def = m_def;
    return [def](QStringView name) -> std::optional<dao::FieldRef> {
        const int i = def->indexOf(name);
        if (i < 0)
            return std::nullopt;
        return dao::FieldRef{dao::quoteIdentifier(def->columnName(i)), dao::isTextType(def->field(i).type)};
    };
}

bool CDaoUserRecordset::prepareOpen()
{
    if (!dbUsable()) {
        m_lastError = dao::Error::make(dao::ErrorKind::Engine, QString(), QStringLiteral("No database is open."));
        return false;
    }
    m_insert = m_update = m_existsId = nullptr;
    m_finds.clear();
    m_equalFinds.assign(std::size_t(m_def->fieldCount()), FindStatements());
    m_cursor.reset();
    m_cursorRowid = -1;
    m_bound.clear();
    std::vector<dao::ColumnInfo> present;
    if (m_readAsIs) {
        dao::Error error;
        if (!m_db->columns(m_tableName, &present, &error)) {
            m_lastError = error;
            return false;
        }
        // Fields the table lacks keep their default in every row read.
        SetDefaultValue();
    }
    for (int i = 0; i < m_fieldCount; ++i) {
        if (!supports(m_def->field(i).type))
            continue;
        if (m_readAsIs && std::none_of(present.begin(), present.end(), [&](const dao::ColumnInfo& c) {
                return c.name.compare(m_def->columnName(i), Qt::CaseInsensitive) == 0;
            }))
            continue;
        m_bound.push_back(i);
    }

    QByteArray columns;
    QByteArray placeholders;
    QByteArray assignments;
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

    if (!applyFilter())
        return false;

    m_insert = statement(m_bound.empty() ? "INSERT INTO " + m_quotedTable + " DEFAULT VALUES"
                                         : "INSERT INTO " + m_quotedTable + " (" + columns + ") VALUES (" +
                                               placeholders + ")");
    m_update = m_bound.empty() ? nullptr
                               : statement("UPDATE " + m_quotedTable + " SET " + assignments + " WHERE rowid = ?");
    if (!m_insert || (!m_update && !m_bound.empty()))
        return false;
    {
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
    m_keysetLoaded = false;
    if (!refreshKeyset())
        return false;
    // As after MoveLast: the last row is current.
    m_pos = -1;
    if (!m_keys.empty() && moveTo(qsizetype(m_keys.size()) - 1) < 0)
        return false;
    return true;
}

bool CDaoUserRecordset::refreshKeyset()
{
    if (m_keysetLoaded && m_counter->rowSet == m_seenRowSet)
        return true;
    QByteArray sql = "SELECT rowid FROM " + m_quotedTable;
    if (!m_baseWhere.isEmpty())
        sql += " WHERE " + m_baseWhere;
    sql += " ORDER BY rowid";
    dao::Statement* st = statement(sql);
    if (!st)
        return false;
    const qint64 current = m_pos >= 0 && m_pos < qsizetype(m_keys.size()) ? m_keys[std::size_t(m_pos)] : -1;
    dao::StatementScope scope(st);
    int p = 1;
    for (const QVariant& v : m_baseValues)
        st->bindValue(p++, v);
    m_keys.clear();
    int rc;
    while ((rc = st->step()) == SQLITE_ROW)
        m_keys.push_back(st->columnInt(0));
    if (rc != SQLITE_DONE) {
        m_keysetLoaded = false;
        failDbRc(rc);
        return false;
    }
    m_keysetLoaded = true;
    m_seenRowSet = m_counter->rowSet;
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), current);
    m_pos = it != m_keys.end() && *it == current ? qsizetype(it - m_keys.begin()) : -1;
    return true;
}

bool CDaoUserRecordset::applyFilter()
{
    QString unknown;
    QList<QVariant> baseValues;
    QByteArray where;
    if (!m_pendingFilter.toSql(resolver(), &where, &baseValues, &unknown)) {
        failDb(dao::Error::engine(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(unknown), m_db->path()));
        return false;
    }
    if (where != m_baseWhere) {
        // Every find carries the filter: their statements are built anew.
        m_finds.clear();
        m_equalFinds.assign(m_equalFinds.size(), FindStatements());
    }
    m_baseWhere = where;
    m_baseValues.clear();
    m_missingKey = MissingKey();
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
    m_keysetLoaded = false;
    refreshKeyset();
    m_pos = -1;
    if (!m_keys.empty())
        moveTo(qsizetype(m_keys.size()) - 1);
}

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

void CDaoUserRecordset::SetFilter(const dao::Filter& filter)
{
    m_pendingFilter = filter;
    m_filterChanged = true;
}

void CDaoUserRecordset::SetFieldCount(int count)
{
    const int all = m_def ? m_def->fieldCount() : 0;
    const int n = count < 0 || count > all ? all : count;
    if (n == m_fieldCount)
        return;
    m_fieldCount = n;
    if (m_state == 1 && dbUsable()) {
        // Keep the keyset and position; only the exchanged columns change.
        const std::vector<qint64> keys = m_keys;
        const qsizetype pos = m_pos;
        const quint64 seen = m_seenRowSet;
        if (!prepareOpen()) {
            m_state = 0;
            return;
        }
        m_keys = keys;
        m_pos = pos;
        m_seenRowSet = seen;
    }
}

// ---------------------------------------------------------------------------------------
// Rows and positions

void CDaoUserRecordset::loadRow(dao::Statement* st, int firstColumn)
{
    int column = firstColumn;
    for (int f : m_bound) {
        Slot& s = m_values[std::size_t(f)];
        switch (m_def->field(f).type) {
        case dbBoolean:
            s.n.i = st->columnInt(column) != 0 ? 1 : 0;
            break;
        case dbByte:
            s.n.i = quint8(st->columnInt(column));
            break;
        case dbInteger:
            s.n.i = qint16(st->columnInt(column));
            break;
        case dbLong:
            s.n.i = qint32(st->columnInt(column));
            break;
        case dbSingle:
            s.n.f = float(st->columnDouble(column));
            break;
        case dbDouble:
            s.n.d = st->columnDouble(column);
            break;
        case dbText:
        case dbMemo:
            s.text = st->columnText(column);
            break;
        case dbLongBinary:
            s.bytes = st->columnBlob(column);
            break;
        default:
            break;
        }
        ++column;
    }
}

void CDaoUserRecordset::bindText(dao::Statement* st, int parameter, int field, const QString& text)
{
    // Encoded into a buffer that stays with the set, so a write allocates nothing.
    QByteArray& buffer = m_textBuffers[std::size_t(field)];
    buffer.resize(text.size() * 3);
    char* end = m_encoder.appendToBuffer(buffer.data(), text);
    sqlite3_bind_text(st->handle(), parameter, buffer.constData(), int(end - buffer.constData()), SQLITE_STATIC);
}

void CDaoUserRecordset::bindRow(dao::Statement* st, int firstParameter)
{
    int p = firstParameter;
    for (int f : m_bound) {
        Slot& s = m_values[std::size_t(f)];
        const sVFieldDef& def = m_def->field(f);
        switch (def.type) {
        case dbBoolean:
            st->bindInt(p, s.n.i != 0 ? 1 : 0);
            break;
        case dbByte:
            st->bindInt(p, quint8(s.n.i));
            break;
        case dbInteger:
            st->bindInt(p, qint16(s.n.i));
            break;
        case dbLong:
            st->bindInt(p, s.n.i);
            break;
        case dbSingle:
            st->bindDouble(p, double(s.n.f));
            break;
        case dbDouble:
            st->bindDouble(p, s.n.d);
            break;
        case dbText:
            cutText(s.text, def.size);
            bindText(st, p, f, s.text);
            break;
        case dbMemo:
            bindText(st, p, f, s.text);
            break;
        case dbLongBinary:
            st->bindBlobNoCopy(p, s.bytes);
            break;
        default:
            st->bindNull(p);
            break;
        }
        ++p;
    }
}

qsizetype CDaoUserRecordset::placeKey(qint64 rowid)
{
    if (m_keys.empty() || rowid > m_keys.back()) {
        m_keys.push_back(rowid);
        return qsizetype(m_keys.size()) - 1;
    }
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), rowid);
    const qsizetype index = qsizetype(it - m_keys.begin());
    if (it == m_keys.end() || *it != rowid) {
        m_keys.insert(it, rowid);
        if (index <= m_pos)
            ++m_pos;
    }
    return index;
}

void CDaoUserRecordset::eraseKeys(const std::vector<qint64>& rowids)
{
    for (qint64 rowid : rowids) {
        const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), rowid);
        if (it == m_keys.end() || *it != rowid)
            continue;
        const qsizetype index = qsizetype(it - m_keys.begin());
        m_keys.erase(it);
        // A removed current row leaves the position before it, so "next" goes on after it.
        if (index <= m_pos)
            --m_pos;
    }
}

void CDaoUserRecordset::noteWrite(bool rowSetChanged)
{
    const bool inStep = m_keysetLoaded && m_counter && m_seenRowSet == m_counter->rowSet;
    m_db->noteChanged(m_counter ? m_counter : m_db->counter(m_tableName), rowSetChanged);
    if (inStep)
        m_seenRowSet = m_counter->rowSet;
}

int CDaoUserRecordset::moveTo(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_keys.size()))
        return 1;
    // The next row of a walk comes from the running cursor; any other move starts it anew.
    const bool sequential = m_cursorRowid >= 0 && m_pos >= 0 && index == m_pos + 1 &&
                            m_keys[std::size_t(m_pos)] == m_cursorRowid && sqlite3_stmt_busy(m_cursor->handle());
    int engineCode = 0;
    int rc = stepCursor(index, !sequential, &engineCode);
    // A cursor ended by a rollback or a schema change elsewhere: once more from the start.
    if (rc == 2 && sequential)
        rc = stepCursor(index, true, &engineCode);
    return rc == 2 ? failDbRc(engineCode) : rc;
}

// 0 row loaded, 1 no row at or after index, 2 an engine error (code in *engineCode).
int CDaoUserRecordset::stepCursor(qsizetype index, bool restart, int* engineCode)
{
    dao::Statement* st = m_cursor.get();
    if (restart) {
        st->reset();
        st->bindInt(1, m_keys[std::size_t(index)]);
    }
    m_cursorRowid = -1;
    for (;;) {
        const int rc = st->step();
        if (rc == SQLITE_DONE) {
            // No rows from here on: the rest of the keyset was removed elsewhere.
            m_keys.erase(m_keys.begin() + index, m_keys.end());
            m_pos = std::min<qsizetype>(m_pos, qsizetype(m_keys.size()) - 1);
            return 1;
        }
        if (rc != SQLITE_ROW) {
            st->reset();
            *engineCode = rc;
            return 2;
        }
        const qint64 rowid = st->columnInt(0);
        while (index < qsizetype(m_keys.size()) && m_keys[std::size_t(index)] < rowid) {
            // Removed by someone else since the keyset was read: skip it.
            m_keys.erase(m_keys.begin() + index);
            if (index <= m_pos)
                --m_pos;
        }
        if (index >= qsizetype(m_keys.size())) {
            st->reset();
            return 1;
        }
        if (m_keys[std::size_t(index)] == rowid) {
            loadRow(st, 1);
            m_pos = index;
            m_cursorRowid = rowid;
            return 0;
        }
        // A row added elsewhere after the keyset was read: not part of this walk.
    }
}

CDaoUserRecordset::FindStatements CDaoUserRecordset::findStatements(const QByteArray& where)
{
    const auto cached = m_finds.constFind(where);
    if (cached != m_finds.constEnd())
        return *cached;
    QByteArray conditions;
    if (!m_baseWhere.isEmpty())
        conditions = '(' + m_baseWhere + ')';
    if (!where.isEmpty())
        conditions += (conditions.isEmpty() ? "(" : " AND (") + where + ')';
    const QByteArray head =
        "SELECT rowid" + (m_columnList.isEmpty() ? QByteArray() : ", " + m_columnList) + " FROM " + m_quotedTable;
    const QByteArray tail = " ORDER BY rowid LIMIT 1";
    FindStatements fs;
    fs.first = statement(head + (conditions.isEmpty() ? QByteArray() : " WHERE " + conditions) + tail);
    fs.next = statement(head + " WHERE " + (conditions.isEmpty() ? QByteArray() : conditions + " AND ") +
                        "rowid > ?" + tail);
    if (fs.first && fs.next)
        m_finds.insert(where, fs);
    return fs;
}

int CDaoUserRecordset::findRow(Search& search, bool next)
{
    FindStatements fs;
    if (search.equalField >= 0) {
        FindStatements& cached = m_equalFinds[std::size_t(search.equalField)];
        if (!cached.first)
            cached = findStatements(search.where);
        fs = cached;
    } else {
        fs = findStatements(search.where);
    }
    dao::Statement* st = next ? fs.next : fs.first;
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    int p = 1;
    for (const QVariant& v : m_baseValues)
        st->bindValue(p++, v);
    for (const QVariant& v : search.values)
        st->bindValue(p++, v);
    if (next)
        st->bindInt(p, m_pos >= 0 && m_pos < qsizetype(m_keys.size()) ? m_keys[std::size_t(m_pos)] : LLONG_MIN);
    const int rc = st->step();
    if (rc == SQLITE_DONE)
        return 1;
    if (rc != SQLITE_ROW)
        return failDbRc(rc);
    const qint64 rowid = st->columnInt(0);
    loadRow(st, 1);
    m_pos = placeKey(rowid);
    return 0;
}

int CDaoUserRecordset::setKeySearch(int field, qint64 value)
{
    if (m_keySearch.equalField != field) {
        m_keySearch.where = dao::quoteIdentifier(m_def->columnName(field)) + " = ?";
        m_keySearch.equalField = field;
    }
    m_keySearch.values.resize(1);
    m_keySearch.values[0] = QVariant(value);
    m_keySearch.active = true;
    return 0;
}

int CDaoUserRecordset::insertRow(qint64* rowid)
{
    dao::Statement* st = m_insert;
    dao::StatementScope scope(st);
    bindRow(st, 1);
    const int rc = st->step();
    if (rc != SQLITE_DONE)
        return failDbRc(rc);
    *rowid = sqlite3_last_insert_rowid(m_db->handle());
    return 0;
}

int CDaoUserRecordset::updateRow(qint64 rowid)
{
    if (!m_update)
        return 0;
    dao::Statement* st = m_update;
    dao::StatementScope scope(st);
    bindRow(st, 1);
    st->bindInt(int(m_bound.size()) + 1, rowid);
    const int rc = st->step();
    if (rc != SQLITE_DONE)
        return failDbRc(rc);
    if (sqlite3_changes(m_db->handle()) == 0)
        return failDb(dao::Error::make(dao::ErrorKind::NoCurrentRow, m_db->path()));
    return 0;
}

int CDaoUserRecordset::rowExistsWithId(qint32 id)
{
    dao::StatementScope scope(m_existsId);
    m_existsId->bindInt(1, id);
    const int rc = m_existsId->step();
    if (rc == SQLITE_ROW)
        return 1;
    if (rc == SQLITE_DONE)
        return 0;
    return failDbRc(rc);
}

int CDaoUserRecordset::GetAutoIDElement()
{
    if (!refreshKeyset())
        return -1;
    if (m_nextId == 0) {
        if (m_keys.empty()) {
            m_nextId = 1;
        } else if (m_keyRank == 3) {
            dao::Statement* st = statement("SELECT " + dao::quoteIdentifier(m_def->columnName(m_idField)) +
                                           " FROM " + m_quotedTable + " WHERE rowid = ?");
            if (!st)
                return -1;
            dao::StatementScope scope(st);
            st->bindInt(1, m_keys.back());
            const int rc = st->step();
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                return failDbRc(rc);
            m_nextId = (rc == SQLITE_ROW ? qint32(st->columnInt(0)) : 0) + 1;
        } else {
            m_nextId = qint32(m_keys.size());
        }
    } else {
        ++m_nextId;
    }
    if (m_existsId) {
        // Above the highest id nothing can be taken; below it every candidate is looked up.
        if (!idCeilingValid()) {
            dao::Statement* st = statement("SELECT max(" + dao::quoteIdentifier(m_def->columnName(m_idField)) +
                                           ") FROM " + m_quotedTable);
            if (!st)
                return -1;
            dao::StatementScope scope(st);
            const int rc = st->step();
            if (rc != SQLITE_ROW)
                return failDbRc(rc);
            m_idCeiling = st->isNull(0) ? LLONG_MIN : st->columnInt(0);
            m_idCeilingChanges = m_counter->changes;
        }
        while (m_nextId <= m_idCeiling) {
            const int rc = rowExistsWithId(m_nextId);
            if (rc < 0)
                return -1;
            if (rc == 0)
                break;
            ++m_nextId;
        }
    }
    return 0;
}

bool CDaoUserRecordset::idCeilingValid() const
{
    return m_idCeiling != kNoCeiling && m_counter && m_idCeilingChanges == m_counter->changes;
}

void CDaoUserRecordset::noteInsert(qint64 rowid)
{
    const bool ceilingInStep = idCeilingValid();
    const quint64 before = m_counter ? m_counter->changes : 0;
    placeKey(rowid);
    noteWrite(true);
    if (tracksNames()) {
        const bool owned = m_values[std::size_t(ownerField())].n.i > 0;
        TableNameIndex::followWrite(m_db, m_tableName, m_counter, before,
                                    owned ? &m_values[std::size_t(m_nameField)].text : nullptr);
    }
    // Our own new row only raises the highest id; any other write makes it unknown again.
    if (ceilingInStep && m_autoIndex >= 0) {
        m_idCeiling = std::max<qint64>(m_idCeiling, m_values[std::size_t(m_autoIndex)].n.i);
        m_idCeilingChanges = m_counter->changes;
    }
}

bool CDaoUserRecordset::tracksNames() const
{
    return m_counter && m_nameField >= 0 && ownerField() >= 0
           && std::find(m_bound.begin(), m_bound.end(), m_nameField) != m_bound.end();
}

int CDaoUserRecordset::keyField() const
{
    return m_idField >= 0 ? m_idField : m_commonField >= 0 ? m_commonField : m_parentField;
}

int CDaoUserRecordset::ownerField() const { return m_parentField >= 0 ? m_parentField : m_commonField; }

// ---------------------------------------------------------------------------------------
// Row operations

int CDaoUserRecordset::Add(RecordRef record)
{
    leaveFieldMode();
    if (OpenTest() != 0)
        return -1;
    if (m_db->isReadOnly())
        return failReadOnly();
    if (!record && PutData() != 0)
        return -2;
    if (m_autoIndex >= 0 && GetAutoIDElement() != 0)
        return -1;
    m_adding = true;
    const int copied = record ? GetData(record) : GetData();
    m_adding = false;
    if (copied != 0)
        return -2;
    qint64 rowid = 0;
    if (insertRow(&rowid) != 0)
        return -1;
    noteInsert(rowid);
    return 0;
}

int CDaoUserRecordset::Write(long key, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    if (key > 0 || key == -1) {
        const int field = keyField();
        if (field < 0)
            return -4;
        setKeySearch(field, key == -1 ? 0 : key);
    }
    leaveFieldMode();
    if (!record && PutData() != 0)
        return -2;
    if (m_db->isReadOnly())
        return failReadOnly();

    bool adding = false;
    qint64 editRow = 0;
    if (key > 0 && m_counter && m_missingKey.field == m_keySearch.equalField && m_missingKey.key == key
        && m_missingKey.changes == m_counter->changes) {
        adding = true;
    } else if (key > 0 || key == -1) {
        const int rc = findRow(m_keySearch, false);
        if (rc < 0)
            return -1;
        adding = rc == 1;
    } else if (key == 0) {
        adding = true;
    } else if (key == -2) {
        const int rc = moveTo(0);
        if (rc < 0)
            return -1;
        if (rc == 1)
            return failDb(dao::Error::make(dao::ErrorKind::NoCurrentRow, m_db->path()));
    } else if (key == -3) {
        adding = !(m_pos >= 0 && m_pos + 1 < qsizetype(m_keys.size()));
    } else {
        return -4;
    }
    if (!adding)
        editRow = m_keys[std::size_t(m_pos)];
    else if (m_autoIndex >= 0 ? GetAutoIDElement() != 0 : !refreshKeyset())
        return -1;
    // A row found by its key was just read into the slots: its name and owner as they were,
    // so that an edit that keeps them leaves the table's name index current.
    const bool readBack = !adding && (key > 0 || key == -1) && tracksNames();
    const QString oldName = readBack ? m_values[std::size_t(m_nameField)].text : QString();
    const bool wasOwned = readBack && m_values[std::size_t(ownerField())].n.i > 0;

    m_adding = adding;
    const int copied = record ? GetData(record) : GetData();
    m_adding = false;
    if (copied != 0)
        return -2;
    if (adding) {
        qint64 rowid = 0;
        if (insertRow(&rowid) != 0)
            return -1;
        noteInsert(rowid);
    } else {
        const quint64 before = m_counter ? m_counter->changes : 0;
        if (updateRow(editRow) != 0)
            return -1;
        noteWrite(false);
        if (readBack && wasOwned == (m_values[std::size_t(ownerField())].n.i > 0)
            && (!wasOwned || oldName == m_values[std::size_t(m_nameField)].text))
            TableNameIndex::followWrite(m_db, m_tableName, m_counter, before, nullptr);
    }
    markModified();
    return 0;
}

int CDaoUserRecordset::Read(long key, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    if (key >= 0) {
        if (owner < 0 && key != 0)
            return -4;
        if (owner >= 0)
            setKeySearch(owner, key);
    }
    leaveFieldMode();
    int rc;
    if (key >= 0) {
        rc = owner >= 0 ? findRow(m_keySearch, false) : moveTo(0);
        if (rc == 1 && owner >= 0 && key > 0 && m_counter)
            m_missingKey = {owner, key, m_counter->changes};
    } else if (key == -1) {
        rc = m_keySearch.active ? findRow(m_keySearch, true) : 1;
    } else if (key == -2) {
        rc = moveTo(0);
    } else if (key == -3) {
        rc = m_pos + 1 >= qsizetype(m_keys.size()) ? 1 : moveTo(m_pos + 1);
    } else {
        rc = 1;
    }
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::PeekNumber(long key, int field, qint32* value)
{
    if (OpenTest() != 0)
        return -1;
    const int owner = m_commonField >= 0 ? m_commonField : m_parentField;
    if (owner < 0 || key < 0 || field < 0 || field >= m_fieldCount
        || std::find(m_bound.begin(), m_bound.end(), field) == m_bound.end())
        return -4;
    const int type = m_def->field(field).type;
    if (type != dbBoolean && type != dbByte && type != dbInteger && type != dbLong)
        return -4;
    // The conditions and order of findRow(), one column instead of the row.
    QByteArray conditions = dao::quoteIdentifier(m_def->columnName(owner)) + " = ?";
    if (!m_baseWhere.isEmpty())
        conditions = '(' + m_baseWhere + ") AND (" + conditions + ')';
    dao::Statement* st = statement("SELECT " + dao::quoteIdentifier(m_def->columnName(field)) + " FROM " +
                                   m_quotedTable + " WHERE " + conditions + " ORDER BY rowid LIMIT 1");
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    int p = 1;
    for (const QVariant& v : m_baseValues)
        st->bindValue(p++, v);
    st->bindInt(p, key);
    const int rc = st->step();
    if (rc == SQLITE_DONE)
        return 1;
    if (rc != SQLITE_ROW)
        return failDbRc(rc);
    // As loadRow() converts it.
    const qint64 stored = st->columnInt(0);
    switch (type) {
    case dbBoolean: *value = stored != 0 ? 1 : 0; break;
    case dbByte: *value = quint8(stored); break;
    case dbInteger: *value = qint16(stored); break;
    default: *value = qint32(stored); break;
    }
    return 0;
}

int CDaoUserRecordset::Read_ID(long id, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    if (id <= 0 || m_idField < 0)
        return -4;
    setKeySearch(m_idField, id);
    leaveFieldMode();
    const int rc = findRow(m_keySearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Read_State(long owner, int state, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    if (owner <= 0 || m_idField < 0 || m_parentField < 0 || m_stateField < 0)
        return -4;
    m_keySearch.where = dao::quoteIdentifier(m_def->columnName(m_parentField)) + " = ? AND " +
                        dao::quoteIdentifier(m_def->columnName(m_stateField)) + " = ?";
    m_keySearch.equalField = -1;
    m_keySearch.values.clear();
    m_keySearch.values.append(QVariant(qint64(owner)));
    m_keySearch.values.append(QVariant(qint64(state)));
    m_keySearch.active = true;
    leaveFieldMode();
    const int rc = findRow(m_keySearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Del(long owner, long id, bool hard)
{
    if (owner == 0 || id < 0)
        return -5;
    if (OpenTest() != 0)
        return -1;
    if (m_db->isReadOnly())
        return failReadOnly();
    const int ownerF = ownerField();
    if (ownerF < 0 || (id > 0 && m_idField < 0))
        return -4;
    const int keyF = id > 0 ? m_idField : ownerF;
    const qint64 keyValue = id > 0 ? id : owner;
    leaveFieldMode();
    if (!refreshKeyset())
        return -1;
    setKeySearch(keyF, keyValue);

    const QByteArray keyColumn = dao::quoteIdentifier(m_def->columnName(keyF));
    const QByteArray ownerColumn = dao::quoteIdentifier(m_def->columnName(ownerF));
    dao::Transaction tx(*m_db);
    if (!tx.isActive())
        return failDb(tx.error());
    std::vector<qint64> removed;
    if (hard) {
        dao::Statement* st =
            statement("DELETE FROM " + m_quotedTable + " WHERE " + keyColumn + " = ? RETURNING rowid");
        if (!st)
            return -1;
        dao::StatementScope scope(st);
        st->bindInt(1, keyValue);
        int rc;
        while ((rc = st->step()) == SQLITE_ROW)
            removed.push_back(st->columnInt(0));
        if (rc != SQLITE_DONE)
            return failDbRc(rc);
        // Nothing changed: ended, not rolled back. A rollback would make every cache of
        // the database read again (and, in a transaction that changed the schema, the
        // engine its schema), which a paste of many objects pays once per object.
        if (removed.empty()) {
            tx.commit();
            return 1;
        }
    } else {
        // Every matching row must belong to this owner before any of them changes.
        dao::Statement* check =
            statement("SELECT " + ownerColumn + " FROM " + m_quotedTable + " WHERE " + keyColumn + " = ?");
        if (!check)
            return -1;
        int found = 0;
        bool foreign = false;
        {
            dao::StatementScope scope(check);
            check->bindInt(1, keyValue);
            int rc;
            while ((rc = check->step()) == SQLITE_ROW) {
                ++found;
                foreign = foreign || check->columnInt(0) != owner;
            }
            if (rc != SQLITE_DONE)
                return failDbRc(rc);
        }
        if (found == 0) {
            tx.commit();
            return 1;
        }
        if (foreign)
            return -5;
        dao::Statement* detach =
            statement("UPDATE " + m_quotedTable + " SET " + ownerColumn + " = ? WHERE " + keyColumn + " = ?");
        if (!detach)
            return -1;
        dao::StatementScope scope(detach);
        detach->bindInt(1, -qint64(owner));
        detach->bindInt(2, keyValue);
        const int rc = detach->step();
        if (rc != SQLITE_DONE)
            return failDbRc(rc);
    }
    if (!tx.commit())
        return failDb(tx.error());
    if (hard) {
        eraseKeys(removed);
        noteWrite(true);
    } else {
        noteWrite(false);
    }
    markModified();
    return 0;
}

int CDaoUserRecordset::Find(const QString& field, const QString& text, RecordRef record, bool owned)
{
    if (OpenTest() != 0)
        return -1;
    Search search;
    if (owned) {
        const int ownerF = ownerField();
        if (ownerF < 0)
            return -4;
        search.where = dao::quoteIdentifier(m_def->columnName(ownerF)) + " > 0 AND ";
    }
    const int f = m_def->indexOf(field);
    if (f < 0)
        return -4;
    search.where += dao::quoteIdentifier(m_def->columnName(f)) + " = ?";
    if (dao::isTextType(m_def->field(f).type))
        search.where += QByteArray(" COLLATE ") + dao::kCaseBlindCollation;
    search.values.append(QVariant(text));
    search.active = true;
    m_findSearch = search;
    leaveFieldMode();
    const int rc = findRow(m_findSearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Find(const QString& field, long value, RecordRef record, bool owned)
{
    if (OpenTest() != 0)
        return -1;
    Search search;
    if (owned) {
        const int ownerF = ownerField();
        if (ownerF < 0)
            return -4;
        search.where = dao::quoteIdentifier(m_def->columnName(ownerF)) + " > 0 AND ";
    }
    const int f = m_def->indexOf(field);
    if (f < 0)
        return -4;
    search.where += dao::quoteIdentifier(m_def->columnName(f)) + " = ?";
    search.values.append(QVariant(qint64(value)));
    search.active = true;
    m_findSearch = search;
    leaveFieldMode();
    const int rc = findRow(m_findSearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::Find(const dao::Filter& filter, RecordRef record)
{
    if (OpenTest() != 0)
        return -1;
    Search search;
    QList<QVariant> values;
    if (!filter.toSql(resolver(), &search.where, &values))
        return -4;
    for (const QVariant& v : values)
        search.values.append(v);
    search.active = true;
    m_findSearch = search;
    leaveFieldMode();
    const int rc = findRow(m_findSearch, false);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

int CDaoUserRecordset::FindNext(RecordRef record)
{
    if (m_state != 1 || !dbUsable())
        return -1;
    if (!m_findSearch.active)
        return 1;
    leaveFieldMode();
    const int rc = findRow(m_findSearch, true);
    if (rc != 0)
        return rc;
    if (record && PutData(record) != 0)
        return -2;
    return 0;
}

bool CDaoUserRecordset::FindNext(const dao::Filter& filter)
{
    if (m_state != 1 || !dbUsable())
        return false;
    Search search;
    QList<QVariant> values;
    if (!filter.toSql(resolver(), &search.where, &values))
        return false;
    for (const QVariant& v : values)
        search.values.append(v);
    return findRow(search, true) == 0;
}

long CDaoUserRecordset::GetCommonID() const
{
    if (m_values.empty())
        return 0;
    return m_values.front().n.i;
}

qint32 CDaoUserRecordset::CurrentNumber(int field) const
{
    if (field < 0 || field >= int(m_values.size()))
        return 0;
    return m_values[std::size_t(field)].n.i;
}

void CDaoUserRecordset::SetCurrentNumber(int field, qint32 value)
{
    if (field < 0 || field >= int(m_values.size()) || !m_def)
        return;
    switch (m_def->field(field).type) {
    case dbByte:
        value = quint8(value);
        break;
    case dbInteger:
        value = qint16(value);
        break;
    default:
        break;
    }
    m_values[std::size_t(field)].n.i = value;
}

// ---------------------------------------------------------------------------------------
// Field mode

void CDaoUserRecordset::SetFieldMode()
{
    if (!m_fieldMode) {
        m_fieldMode = true;
        m_fieldModeValue.clear();
    }
}

QVariant* CDaoUserRecordset::SetFieldMode(const QString& field)
{
    SetFieldMode();
    m_fieldModeIndex = m_def ? m_def->indexOf(field) : -1;
    return &m_fieldModeValue;
}

void CDaoUserRecordset::SetRecordMode() { m_fieldMode = false; }

int CDaoUserRecordset::GetFieldValue()
{
    if (!m_fieldMode || m_fieldModeIndex < 0 || m_state != 1 || !dbUsable() || m_pos < 0 ||
        m_pos >= qsizetype(m_keys.size()))
        return -1;
    dao::Statement* st = statement("SELECT " + dao::quoteIdentifier(m_def->columnName(m_fieldModeIndex)) + " FROM " +
                                   m_quotedTable + " WHERE rowid = ?");
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    st->bindInt(1, m_keys[std::size_t(m_pos)]);
    const int rc = st->step();
    if (rc == SQLITE_DONE)
        return -1;
    if (rc != SQLITE_ROW)
        return failDbRc(rc);
    switch (m_def->field(m_fieldModeIndex).type) {
    case dbBoolean:
    case dbLong:
        m_fieldModeValue = QVariant(qint32(st->columnInt(0)));
        break;
    case dbByte:
        m_fieldModeValue = QVariant::fromValue(quint8(st->columnInt(0)));
        break;
    case dbInteger:
        m_fieldModeValue = QVariant::fromValue(qint16(st->columnInt(0)));
        break;
    case dbSingle:
        m_fieldModeValue = QVariant(float(st->columnDouble(0)));
        break;
    case dbDouble:
        m_fieldModeValue = QVariant(st->columnDouble(0));
        break;
    case dbText:
    case dbMemo:
        m_fieldModeValue = QVariant(st->columnText(0));
        break;
    case dbLongBinary:
        m_fieldModeValue = QVariant(st->columnBlob(0));
        break;
    default:
        m_fieldModeValue = st->columnValue(0);
        break;
    }
    return 0;
}

int CDaoUserRecordset::SetFieldValue()
{
    if (!m_fieldMode || m_fieldModeIndex < 0 || m_state != 1 || !dbUsable() || m_pos < 0 ||
        m_pos >= qsizetype(m_keys.size()))
        return -1;
    dao::Statement* st = statement("UPDATE " + m_quotedTable + " SET " +
                                   dao::quoteIdentifier(m_def->columnName(m_fieldModeIndex)) +
                                   " = ? WHERE rowid = ?");
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    QVariant value = m_fieldModeValue;
    const sVFieldDef& f = m_def->field(m_fieldModeIndex);
    if (f.type == dbText && f.size > 0 && value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        cutText(text, f.size);
        value = text;
    }
    st->bindValue(1, value);
    st->bindInt(2, m_keys[std::size_t(m_pos)]);
    const int rc = st->step();
    if (rc != SQLITE_DONE)
        return failDbRc(rc);
    noteWrite(false);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Default names

QString CDaoUserRecordset::GetDefName(const QString& base)
{
    QString work = loadText(kTextDefault);
    if (OpenTest() != 0)
        return QString();
    if (!base.isNull()) {
        work = base;
    } else if (m_nameField >= 0) {
        // The default row is the first row of the table.
        dao::Statement* st = statement("SELECT " + dao::quoteIdentifier(m_def->columnName(m_nameField)) + " FROM " +
                                       m_quotedTable + " ORDER BY rowid LIMIT 1");
        if (!st)
            return QString();
        dao::StatementScope scope(st);
        const int rc = st->step();
        if (rc == SQLITE_ROW && sqlite3_column_type(st->handle(), 0) == SQLITE_TEXT)
            work = st->columnText(0);
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            failDbRc(rc);
            return QString();
        }
    }
    if (nameUniquifier())
        nameUniquifier()(*this, work);
    return work;
}

QString CDaoUserRecordset::GetDefName(quint16 textId, const QString& start)
{
    if (OpenTest() != 0)
        return start;
    QString work = textId == 0xFFFF ? start : loadText(textId);
    if (nameUniquifier())
        nameUniquifier()(*this, work);
    return work;
}

// ---------------------------------------------------------------------------------------
// Copies between records and value slots

bool CDaoUserRecordset::supports(int type) const
{
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbSingle:
    case dbText:
    case dbLongBinary:
    case dbMemo:
        return true;
    case dbDouble:
        return m_width == SlotWidth::Eight;
    default:
        return false;
    }
}

bool CDaoUserRecordset::checkRecord(RecordRef record)
{
    if (!m_def || !record.type() || *record.type() != m_def->recordType()) {
        recordMessage(kTextRecordMismatch);
        return false;
    }
    return true;
}

int CDaoUserRecordset::copyRecordToSlots(const void* record, std::vector<Slot>& target, bool adding, bool autoRule)
{
    void* rec = const_cast<void*>(record);
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const sVFieldDef& f = m_def->field(i);
        if (!m_supported[std::size_t(i)]) {
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
        Slot& s = target[std::size_t(i)];
        void* p = f.address(rec);
        if (autoRule && i == m_autoIndex) {
            // A new row takes the next free id and tells the caller; an edited row keeps its id.
            if (adding) {
                s.n.i = m_nextId;
                store<qint32>(p, m_nextId);
            }
            continue;
        }
        switch (f.member) {
        case MemberKind::Int32:
            s.n.i = load<qint32>(p);
            break;
        case MemberKind::Bool:
            s.n.i = load<bool>(p) ? 1 : 0;
            break;
        case MemberKind::UInt8:
            s.n.i = load<quint8>(p);
            break;
        case MemberKind::Int16:
            s.n.i = load<qint16>(p);
            break;
        case MemberKind::Float:
            s.n.f = load<float>(p);
            break;
        case MemberKind::Double:
            s.n.d = load<double>(p);
            break;
        case MemberKind::String:
            s.text = *static_cast<const QString*>(p);
            if (f.type == dbText)
                cutText(s.text, f.size);
            break;
        case MemberKind::FixedString:
            s.text = fixedToString(p, f.size);
            break;
        case MemberKind::Bytes:
            s.bytes = *static_cast<const QByteArray*>(p);
            break;
        case MemberKind::None:
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
    }
    return 0;
}

bool CDaoUserRecordset::allFieldsSupported()
{
    for (int i = 0; m_def && i < m_def->fieldCount(); ++i)
        if (!supports(m_def->field(i).type)) {
            recordMessage(kTextUnknownFieldType);
            return false;
        }
    return true;
}

void CDaoUserRecordset::copySlots(const std::vector<Slot>& from, std::vector<Slot>& to, bool adding)
{
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (int(i) == m_autoIndex && &to == &m_values) {
            if (adding)
                to[i].n.i = m_nextId;
            continue;
        }
        to[i].n = from[i].n;
        to[i].text = from[i].text;
        to[i].bytes = from[i].bytes;
    }
}

int CDaoUserRecordset::GetData(RecordRef record)
{
    if (!record)
        return GetData();
    if (!checkRecord(record))
        return -1;
    return copyRecordToSlots(record.get(), m_values, m_adding, true);
}

int CDaoUserRecordset::GetData()
{
    if (!allFieldsSupported())
        return -1;
    copySlots(m_saved, m_values, m_adding);
    return 0;
}

int CDaoUserRecordset::PutData(RecordRef record)
{
    if (!record)
        return PutData();
    if (!checkRecord(record))
        return -1;
    void* rec = record.get();
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const sVFieldDef& f = m_def->field(i);
        if (!m_supported[std::size_t(i)]) {
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
        const Slot& s = m_values[std::size_t(i)];
        void* p = f.address(rec);
        switch (f.member) {
        case MemberKind::Int32:
            store<qint32>(p, s.n.i);
            break;
        case MemberKind::Bool:
            store<bool>(p, s.n.i != 0);
            break;
        case MemberKind::UInt8:
            store<quint8>(p, quint8(s.n.i));
            break;
        case MemberKind::Int16:
            store<qint16>(p, qint16(s.n.i));
            break;
        case MemberKind::Float:
            store<float>(p, s.n.f);
            break;
        case MemberKind::Double:
            store<double>(p, s.n.d);
            break;
        case MemberKind::String: {
            QString& target = *static_cast<QString*>(p);
            target = s.text;
            if (f.type == dbText)
                cutText(target, f.size);
            break;
        }
        case MemberKind::FixedString:
            stringToFixed(p, f.size, s.text);
            break;
        case MemberKind::Bytes:
            *static_cast<QByteArray*>(p) = s.bytes;
            break;
        case MemberKind::None:
            recordMessage(kTextUnknownFieldType);
            return -1;
        }
    }
    return 0;
}

int CDaoUserRecordset::PutData()
{
    if (!allFieldsSupported())
        return -1;
    copySlots(m_values, m_saved, false);
    return 0;
}

int CDaoUserRecordset::SaveData(RecordRef record)
{
    if (!record)
        return PutData();
    if (!checkRecord(record))
        return -1;
    return copyRecordToSlots(record.get(), m_saved, false, false);
}

void CDaoUserRecordset::SetDefaultValue()
{
    if (!m_def)
        return;
    for (int i = 0; i < m_def->fieldCount(); ++i) {
        const sVFieldDef& f = m_def->field(i);
        const std::optional<QString>& text = m_def->defaultText(i);
        Slot& s = m_values[std::size_t(i)];
        const bool given = text && !text->isEmpty();
        qint64 number = 0;
        switch (f.type) {
        case dbBoolean:
        case dbInteger:
        case dbLong:
            s.n.i = given && readInteger(*text, &number) ? qint32(number) : 0;
            if (f.type == dbInteger)
                s.n.i = qint16(s.n.i);
            break;
        case dbByte:
            if (!given)
                s.n.i = 0;
            else if (text->at(0) > u'9')
                s.n.i = quint8(text->at(0).unicode());
            else if (readInteger(*text, &number))
                s.n.i = quint8(number);
            else
                s.n.i = quint8(text->at(0).unicode());  // as the database default: the character's code
            break;
        case dbSingle:
            s.n.f = given ? float(readReal(*text)) : 0.0f;
            break;
        case dbDouble:
            if (m_width == SlotWidth::Eight)
                s.n.d = given ? readReal(*text) : 0.0;
            break;
        case dbText:
        case dbMemo:
            s.text = given ? *text : QString();
            break;
        case dbLongBinary:
            s.bytes.clear();
            break;
        default:
            break;
        }
    }
}
