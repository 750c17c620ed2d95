#pragma once
// The one way every part of the program reads and writes a table: a table definition
// bound to a table of a database, with row operations on the definition's record struct.
//
//     CDaoUserRecordset set(VCOLOR_Def, db);      // the table is checked or created on first use
//     svColor color;
//     if (set.Read_ID(id, &color) == 0) { ... }   // 0 done, 1 not found, negative: failure
//     color.FgColor = 4;
//     set.Write(color.ID, &color);                // edit by key; a key not found adds the row
//     set.Write(0, &color);                       // a new row; color.ID receives the new id
//     for (int rc = set.Read(-2, &color); rc == 0; rc = set.Read(-3, &color)) { ... }  // all rows
//     for (int rc = set.Read(owner, &row); rc == 0; rc = set.Read(-1, &row)) { ... }   // one owner
//     set.Find("[Name]", name, &color, true);     // case-blind, never the default row
//     set.Del(owner, 0, false);                   // detach the owner's rows (owner id negated)
//
// Result codes: 0 done; 1 no row found or end of the set; -1 not open or database
// error; -2 the record does not match the definition or a field type is not supported;
// -3 the table cannot be written; -4 a needed field is missing or the key is out of
// range; -5 Del with bad arguments or a row of another owner.
//
// A record argument of null means the set's current values. Walking (-2, -3) follows
// the row order of the last Requery (insertion order); finds and key reads always see
// the table as it is. Values reach the database only as bound parameters.
#include "RecordRef.h"
#include "TableDefinition.h"

#include "DaoError.h"
#include "Filter.h"

#include <QHash>
#include <QString>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <QVariant>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace dao {
class Database;
struct ColumnDef;
class Statement;
struct TableCounter;
}  // namespace dao

class CDaoUserRecordset {
public:
    explicit CDaoUserRecordset(dao::Database* db = nullptr);
    CDaoUserRecordset(const TableDefinition& definition, dao::Database* db);
    virtual ~CDaoUserRecordset();
    CDaoUserRecordset(const CDaoUserRecordset&) = delete;
    CDaoUserRecordset& operator=(const CDaoUserRecordset&) = delete;

    // Binding. Init binds a definition (state -1); a non-null db replaces the set's database.
    void Init(const TableDefinition& definition, dao::Database* db = nullptr);
    void Exit();
    bool IsInit() const { return m_def != nullptr; }
    // -2 no definition, -1 table not yet checked, 0 checked and not open, 1 open.
    int GetStatus() const { return m_state; }
    QString GetTBName() const { return m_tableName; }
    // Bit 0: database errors are shown in a message box (default); clear: they are silent.
    void SetDisplayMode(quint16 mode) { m_displayMode = mode; }
    quint16 GetDisplayMode() const { return m_displayMode; }
    const TableDefinition* GetDefinition() const { return m_def; }
    dao::Database* GetDatabase() const { return m_db; }
    bool IsOpen() const { return m_state == 1; }

    virtual QString GetDefaultSQL() const;
    // First "<default project name>n.mdb" that does not exist; also becomes the database path.
    virtual QString GetDefaultDBName();

    // Opening and the table.
    int Open(const TableDefinition& definition, dao::Database* db);
    // mode 0 open only, 1 check the table first, 2 check or create it first, 3 read the
    // table as it is (another project's: its fields missing here read as their defaults;
    // the set is for reading only). A path opens that database when the set has none.
    int Open(const QString& path = QString(), int mode = 0);
    int OpenTest();
    virtual void Close();
    int CreateDB(const QString& path);
    int TestCreateTable();
    // Number of columns of the table, -1 when it does not exist.
    int FindTable();
    // 0 matches (missing fields were added), 4 a field has another type, -1 failure.
    int TestTable();
    int CreateTable();
    // Adds a field to the existing table, with its default and optionally an index.
    int CreateField(const sVFieldDef& field, bool index);
    // Adds a field with name, type and size only.
    int AppendField(const sVFieldDef& field);

    // Row operations.
    virtual int Add(RecordRef record = nullptr);
    // owner > 0; id > 0 one row by [ID], id 0 all rows of the owner; hard removes the rows,
    // otherwise their owner field is negated. One transaction: all or nothing.
    virtual int Del(long owner, long id, bool hard);
    virtual int Read_ID(long id, RecordRef record = nullptr);
    virtual int Read_State(long owner, int state, RecordRef record = nullptr);
    // key >= 0 first row of that owner ([CommonID], else [ParentID]); -1 next row of the
    // last key; -2 first row; -3 next row.
    virtual int Read(long key, RecordRef record = nullptr);
    // Read(key) of a row whose values the caller knows (stands: the row as it is in the
    // table, as the caller wrote it): only the row's place is looked up, and a Write of
    // that key then edits it without looking again. 0, 1 no such row, negative failure.
    int ReadKnown(long key, RecordRef stands);
    // key > 0 or -1 (the default row): edit the row with that key, add it when missing;
    // 0 add a new row; -2 edit the first row; -3 edit the current row, or add after the last.
    virtual int Write(long key, RecordRef record = nullptr);

    // The number in one field of the row Read(key) finds, without reading that row into
    // the set (its current row and values stay as they are): 0 with *value, 1 no such
    // row, -1 failed, -4 the set has no owner field or the field is no bound number.
    int PeekNumber(long key, int field, qint32* value);
    // Moves that number by change, kept within 0..top, with one update of that column
    // alone: 0 with *was and *moved, 1 no such row, -1 failed, -4 not possible here (a
    // set keyed by [ID], key <= 0, no bound number field).
    int MoveNumber(long key, int field, qint64 change, qint64 top, qint64* was, qint64* moved);
    // PeekNumber and MoveNumber of many keys (each > 0), their rows looked up by one
    // statement: per key found, was and (moves, made in order) moved. 0 done, -1 failed
    // (the moves made before stay), -3 read-only, -4 not possible here (as those say).
    struct NumberMove {
        long key = 0;
        qint64 change = 0;
        bool found = false;
        qint64 was = 0;
        qint64 moved = 0;
    };
    int PeekNumbers(int field, std::vector<NumberMove>& keys);
    int MoveNumbers(int field, std::vector<NumberMove>& moves, qint64 top);

    // First row whose field equals the value (text compared case-blind). owned: only rows
    // with an owner above 0, so never the default row or detached rows.
    int Find(const QString& field, const QString& text, RecordRef record, bool owned);
    int Find(const QString& field, long value, RecordRef record, bool owned);
    // First row matching a filter; FindNext(record) continues it.
    int Find(const dao::Filter& filter, RecordRef record = nullptr);
    int FindNext(RecordRef record);
    // Moves to the next row matching the filter; true when one was found.
    bool FindNext(const dao::Filter& filter);

    int GetDefault(RecordRef record) { return Read(0, record); }
    int SetDefault(RecordRef record) { return Write(-1, record); }

    long GetRecordCount();
    virtual void Requery();
    // Restricts the set's rows from the next Open or Requery on.
    void SetFilter(const dao::Filter& filter);
    // The current value of the first field.
    long GetCommonID() const;

    // Field mode: one named field of the current row through a variant.
    void SetFieldMode();
    QVariant* SetFieldMode(const QString& field);
    void SetRecordMode();
    bool IsFieldMode() const { return m_fieldMode; }
    // 0, or -1 without a current row, an unknown field or a database error.
    int GetFieldValue();
    int SetFieldValue();

    // Fields exchanged per row: the first n of the definition (name lists read only the
    // first two while scanning); -1 restores all.
    void SetFieldCount(int count);
    int GetFieldCount() const { return m_fieldCount; }

    // A free default name for a new object of this table: from the base text, or from the
    // default row's [Name] when base is null, made unique by the installed uniquifier.
    QString GetDefName(const QString& base = QString());
    // From the language text textId, or from start when textId is 0xFFFF.
    QString GetDefName(quint16 textId, const QString& start);

    // The program marks its active document modified after every successful Write or Del.
    static void SetModifiedHandler(std::function<void()> handler);
    // Name lists install the rule that makes names unique within a table.
    using NameUniquifier = std::function<void(CDaoUserRecordset& set, QString& name)>;
    static void SetNameUniquifier(NameUniquifier uniquifier);

    // The last database error, also after a silent one.
    const dao::Error& LastError() const { return m_lastError; }

protected:
    // Slot width of the double set: its slots also hold Double fields.
    enum class SlotWidth { Four, Eight };
    CDaoUserRecordset(dao::Database* db, SlotWidth width);

    void ShowException(const dao::Error& error);
    // A field-creation error of the double set is dropped without a message.
    virtual bool ShowsFieldCreationErrors() const { return true; }
    // The double set counts no rows while it is not open.
    virtual bool CountsOnlyWhenOpen() const { return false; }

    // Copies between a record, the current values and the saved values; 0 or -1.
    // GetData: record (or the saved values) -> current values; PutData: current values ->
    // record (or the saved values); SaveData: record -> saved values.
    int GetData(RecordRef record);
    int GetData();
    int PutData(RecordRef record);
    int PutData();
    int SaveData(RecordRef record);
    // Current values <- the definition's default texts.
    void SetDefaultValue();
    // One number field (Boolean, Byte, Integer, Long) of the current values, for derived
    // sets that move a single field of the row just read and write it back.
    qint32 CurrentNumber(int field) const;
    void SetCurrentNumber(int field, qint32 value);

private:
    friend class CaseBlindFinds;  // follows the writes, reads the rows it lists

    // One value: numbers in the union (Byte and Integer widened into i), text and bytes
    // in their own members.
    union Number {
        qint32 i;
        float f;
        double d;
    };
    struct Slot {
        Number n{.d = 0};
        QString text;
        QByteArray bytes;
    };
    using Values = QVarLengthArray<QVariant, 4>;
    // A find: the SQL condition (with "?" per value) and its values.
    struct Search {
        QByteArray where;
        Values values;
        bool active = false;
        int equalField = -1;  // "<field> = ?" searches reuse their statements per field
    };
    struct FindStatements {
        dao::Statement* first = nullptr;
        dao::Statement* next = nullptr;
    };

    bool checkRecord(RecordRef record);
    bool supports(int type) const;
    int copyRecordToSlots(const void* record, std::vector<Slot>& target, bool adding, bool autoRule);
    // False (with the unknown-type message) when a field's type cannot be copied.
    bool allFieldsSupported();
    void copySlots(const std::vector<Slot>& from, std::vector<Slot>& to, bool adding);

    // Database work.
    bool dbUsable();
    bool prepareOpen();
    bool refreshKeyset();
    bool applyFilter();
    void loadRow(dao::Statement* st, int firstColumn);
    // The values a write statement's parameters hold, per bound field: the next row binds
    // only what changed. A text is bound from its UTF-8 kept here, a blob from the copy.
    struct BoundValue {
        qint64 number = 0;  // as bound; a real's bits
        QString text;
        QByteArray utf8;
        QByteArray bytes;
    };
    struct BoundRow {
        std::vector<BoundValue> values;
        bool valid = false;
    };
    void bindRow(dao::Statement* st, int firstParameter, BoundRow& row);
    void bindText(sqlite3_stmt* st, int parameter, BoundValue& bound, const QString& text);
    int findRow(Search& search, bool next);
    int moveTo(qsizetype index);
    int stepCursor(qsizetype index, bool restart, int* engineCode);
    int insertRow(qint64* rowid);
    int updateRow(qint64 rowid);
    qsizetype placeKey(qint64 rowid);
    void eraseKeys(const std::vector<qint64>& rowids);
    void noteWrite(bool rowSetChanged);
    int GetAutoIDElement();
    int rowExistsWithId(qint32 id);
    bool idCeilingValid() const;
    void noteInsert(qint64 rowid);
    // The key ceiling: a key above it is in no row of the table.
    bool keyAboveCeiling(int field, qint64 key) const;
    bool keyCeilingInStep() const;
    void readKeyCeiling(int field);
    // After a write of this set that was all that changed the table since the ceiling was
    // in step: the row it wrote from the current values may raise it.
    void followKeyCeiling(bool wasInStep, bool rowWritten = true);
    int setKeySearch(int field, qint64 value);
    int keyField() const;
    // Writes through this set can keep the table's name index current: the table has a
    // counter, an owner and a name field that the set writes.
    bool tracksNames() const;
    int ownerField() const;
    QString daoDefaultExpression(int field) const;
    dao::ColumnDef columnDef(int field, bool withDefault) const;
    dao::Statement* statement(const QByteArray& sql);
    // The first row of the owner key, as findRow() orders it, with only the field (after
    // the rowid when withRowid): bound and ready to step.
    dao::Statement* firstOwnedRow(int field, bool withRowid, int owner, long key);
    // That row stepped to: its first column, and its second when asked. 0, 1 no such row,
    // negative a failure (said).
    int stepFirstOwnedRow(int field, bool withRowid, int owner, long key, qint64* first, qint64* second = nullptr);
    // The first row of each key as stepFirstOwnedRow() finds it: found and was set, the
    // rowid into rowids (0 for none). 0, -4 a key <= 0, negative a failure (said).
    int firstOwnedRows(int field, std::vector<NumberMove>& keys, std::vector<qint64>* rowids);
    // A stored whole number as loadRow() converts it into a field of the type.
    static qint64 numberAsLoaded(int type, qint64 raw);
    // What a write of numbers that are not keys leaves to follow: the change counter, the
    // key ceiling, the case-blind finds, the name index and the modified flag.
    void followNumberWrite();
    // The single-column statements of one field (null outside an open set): built on first
    // use, as a delete of many objects runs them once or more per object.
    struct FieldStatements {
        dao::Statement* peek = nullptr;        // the field of the owner's first row
        dao::Statement* peekRow = nullptr;     // that row's rowid and the field
        dao::Statement* setByRowid = nullptr;  // the field of one row by its rowid
        dao::Statement* findRows = nullptr;    // up to two rowids whose field holds a key
        dao::Statement* setByKey = nullptr;    // the owner field of the rows that hold a key
    };
    FieldStatements* fieldStatements(int field);
    // "UPDATE ... SET field = ? WHERE rowid = ?", kept with the field's statements.
    dao::Statement* setByRowidStatement(int field);
    FindStatements findStatements(const QByteArray& where);
    dao::FieldResolver resolver() const;
    void markModified();
    int failDb(const dao::Error& error);
    int failDbRc(int rc);
    int failReadOnly();
    void leaveFieldMode() { SetRecordMode(); }
    void resetCaches();
    bool hasField(int index) const { return index >= 0; }

    const TableDefinition* m_def = nullptr;
    dao::Database* m_db = nullptr;
    std::unique_ptr<dao::Database> m_ownDb;
    std::weak_ptr<const int> m_dbAlive;
    SlotWidth m_width = SlotWidth::Four;

    QString m_tableName;
    QString m_defaultSql;
    QString m_dbPath;
    std::vector<Slot> m_values;
    std::vector<Slot> m_saved;
    std::vector<char> m_supported;  // per field: a type this set copies
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    int m_fieldCount = 0;
    int m_recordSize = 0;
    int m_keyIndex = -1;
    int m_keyRank = 0;
    int m_autoIndex = -1;
    qint32 m_nextId = 0;
    int m_state = -2;
    quint16 m_displayMode = 1;
    bool m_adding = false;
    bool m_fieldMode = false;
    bool m_readAsIs = false;  // Open mode 3
    int m_fieldModeIndex = -1;
    QVariant m_fieldModeValue;
    dao::Error m_lastError;

    int m_idField = -1;
    int m_parentField = -1;
    int m_commonField = -1;
    int m_stateField = -1;
    int m_nameField = -1;

    // Row ids in insertion order, as of the last Requery, plus rows this set added.
    std::vector<qint64> m_keys;
    qsizetype m_pos = -1;
    dao::TableCounter* m_counter = nullptr;
    quint64 m_seenRowSet = 0;
    bool m_keysetLoaded = false;

    Search m_keySearch;
    Search m_findSearch;
    // The condition of the last find of a text, kept: an import finds by the same column
    // for every row.
    struct TextFindWhere {
        int field = -1;
        bool owned = false;
        QByteArray where;
        QByteArray probe;  // the same, limited to one rowid
    };
    TextFindWhere m_textFindWhere;
    // The field name of the last find of a text and its index in the definition.
    QString m_findFieldName;
    int m_findFieldIndex = -1;
    // The key a read by key last found missing, while the table has not changed since:
    // a write of that key adds its row without looking again.
    struct MissingKey {
        int field = -1;
        qint64 key = 0;
        quint64 changes = 0;
    } m_missingKey;
    // The row a read by key last found, while the table has not changed and the slots
    // still hold that row: a write of that key edits it without looking again.
    struct FoundKey {
        int field = -1;
        qint64 key = 0;
        qint64 rowid = 0;
        quint64 changes = 0;
    } m_foundKey;
    dao::Filter m_pendingFilter;
    bool m_filterChanged = false;
    QByteArray m_baseWhere;
    Values m_baseValues;

    std::vector<int> m_bound;  // fields exchanged per row, in order
    QByteArray m_quotedTable;
    QByteArray m_columnList;
    dao::Statement* m_insert = nullptr;
    dao::Statement* m_update = nullptr;
    BoundRow m_insertBound;
    BoundRow m_updateBound;
    dao::Statement* m_existsId = nullptr;
    QHash<QByteArray, FindStatements> m_finds;
    std::vector<FindStatements> m_equalFinds;
    std::vector<FieldStatements> m_fieldStatements;
    // The set's own statement for walking rows in order: stepping it is far cheaper than
    // looking every row up by its id.
    std::shared_ptr<dao::Statement> m_cursor;
    qint64 m_cursorRowid = -1;
    // The highest [ID] of the table while no other write happened since it was read.
    static constexpr qint64 kNoCeiling = std::numeric_limits<qint64>::max();
    qint64 m_idCeiling = kNoCeiling;
    quint64 m_idCeilingChanges = 0;
    // The highest value of Write's key field while only this set's writes (which it
    // follows) touched the table since it was read: a Write of a key above it adds its row
    // without looking for it (an import or a paste writes fresh ids that way).
    struct KeyCeiling {
        int field = -1;
        qint64 value = 0;
        quint64 changes = 0;
    } m_keyCeiling;
};
