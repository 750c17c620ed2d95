/*
 * Reads a Jet file through one libmdb handle and turns its catalogue, column definitions and rows
 * into the types of JetSource. objects() must run first: it fills the name table in which
 * columns(), readRows() and storedRowCount() look up their entry, and until then no table is
 * known. These three read the table definition anew on each call and free it on return. In
 * readRows(), libmdb walks the pages and notes where each value lies, and the bytes are then
 * decoded here. When columns() or readRows() fails, the reason is left in m_error.
 */
#include "MdbSource.h"

#include "DaoTypes.h"

#include <mdbtools.h>

#include <QFile>
#include <QHash>

#include <cstring>

namespace jet {

namespace {

// Builds the number from the highest byte down, so 34 12 gives 0x1234. Nothing extends the sign of
// a short value: FF FF read as two bytes is 65535, and the caller casts to qint16 to get -1.
qint64 readLe(const unsigned char* p, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return qint64(v);
}

// A value can start at any address within the row, so its bytes are copied; reading through a cast
// pointer would need alignment.
double readDouble(const unsigned char* p)
{
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

// Jet 4 stores Unicode as UTF-16, optionally compressed: after FF FE, a zero byte toggles
// between one byte per character and two.
QString jet4Text(const unsigned char* p, qint64 length)
{
    QString out;
    // After the mark the text starts in one-byte mode. FF FE 41 42 00 3A 04 00 43 reads as A, B,
    // then a switch to two bytes for U+043A, a switch back, and C.
    if (length >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bool compressed = true;
        qint64 i = 2;
        while (i < length) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out += QChar(char16_t(p[i++]));
            } else if (length - i >= 2) {
                out += QChar(char16_t(p[i] | (p[i + 1] << 8)));
                i += 2;
            } else {
                // One byte left over in two-byte mode makes no character, so the text ends before
                // it.
                break;
            }
        }
        return out;
    }
    out.reserve(length / 2);
    // Without the mark the text is plain low-byte-first pairs. An odd last byte is dropped: 5
    // bytes give 2 characters.
    for (qint64 i = 0; i + 1 < length; i += 2)
        out += QChar(char16_t(p[i] | (p[i + 1] << 8)));
    return out;
}

}  // namespace

// Owns the libmdb handle. The entries in tables are borrowed from the catalogue inside mdb, so
// they must not be used once it is closed or its catalogue is read again.
struct MdbSource::Handle {
    MdbHandle* mdb = nullptr;
    QHash<QString, MdbCatalogEntry*> tables;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

void MdbSource::prepareEnvironment() { qputenv("MDB_JET3_CHARSET", "ISO-8859-1"); }

std::unique_ptr<MdbSource> MdbSource::open(const QString& path, QString* error)
{
    // The Handle owns the file from here on, so the early returns below close it too.
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb) {
        *error = QStringLiteral("The Jet file cannot be opened.");
        return nullptr;
    }
    // The rest of the class knows just two layouts and treats whatever is not Jet 3 as Jet 4, so
    // other versions must be turned away here.
    if (handle->mdb->f->jet_version != MDB_VER_JET3 && handle->mdb->f->jet_version != MDB_VER_JET4) {
        *error = QStringLiteral("Only Jet 3 and Jet 4 files are read.");
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<MdbSource>(new MdbSource(std::move(handle)));
}

MdbSource::MdbSource(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

MdbSource::~MdbSource() = default;

bool MdbSource::isJet3() const { return m_handle->mdb->f->jet_version == MDB_VER_JET3; }

bool MdbSource::objects(std::vector<Object>* out)
{
    out->clear();
    // The table goes before the catalogue is read again, because libmdb frees the old entries then
    // and the pointers would dangle. After a failed read no table can be looked up.
    m_handle->tables.clear();
    if (!mdb_read_catalog(m_handle->mdb, MDB_ANY)) {
        m_error = QStringLiteral("The catalogue of the Jet file cannot be read.");
        return false;
    }
    GPtrArray* catalog = m_handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        Object o;
        // The name field is fixed; a NUL inside it would end it early, so look at all of it.
        const char* raw = entry->object_name;
        const qsizetype length = qsizetype(strnlen(raw, sizeof entry->object_name));
        o.name = QString::fromUtf8(raw, length);
        switch (entry->object_type) {
        case MDB_TABLE:
            // System tables go into the name table as well, so their columns and rows can be read
            // like those of other tables. Queries and linked tables are only listed.
            o.kind = mdb_is_system_table(entry) ? ObjectKind::SystemTable : ObjectKind::Table;
            m_handle->tables.insert(o.name, entry);
            break;
        case MDB_QUERY: o.kind = ObjectKind::Query; break;
        case MDB_LINKED_TABLE: o.kind = ObjectKind::LinkedTable; break;
        // Leaves the other object types out. The continue skips the push_back below; a break would
        // list them as tables, the default kind.
        default: continue;
        }
        out->push_back(o);
    }
    return true;
}

namespace {

// Frees the table definition on every way out of a method, including the error return in the
// middle of reading rows.
struct TableScope {
    MdbTableDef* table = nullptr;
    ~TableScope()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

// The caller owns the result and must free it. When the columns cannot be read, the half-read
// definition is freed here and null is returned.
MdbTableDef* readTable(MdbCatalogEntry* entry)
{
    MdbTableDef* table = mdb_read_table(entry);
    if (table && !mdb_read_columns(table)) {
        mdb_free_tabledef(table);
        return nullptr;
    }
    return table;
}

}  // namespace

bool MdbSource::columns(const QString& name, std::vector<Column>* out)
{
    out->clear();
    // An unknown name gives a null entry, which ends in the same error as an unreadable
    // definition. Names must match exactly, case included.
    MdbCatalogEntry* entry = m_handle->tables.value(name);
    TableScope scope{entry ? readTable(entry) : nullptr};
    if (!scope.table) {
        m_error = QStringLiteral("The definition of table %1 cannot be read.").arg(name);
        return false;
    }
    const bool jet4 = !isJet3();
    for (guint i = 0; i < scope.table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(scope.table->columns, i));
        Column c;
        c.name = QString::fromUtf8(col->name, qsizetype(strnlen(col->name, sizeof col->name)));
        c.type = col->col_type;
        c.size = col->col_size;
        // Jet 4 counts a text column in bytes, two per character, so 100 becomes 50. Jet 3 sizes
        // are characters already.
        if (c.type == dbText && jet4)
            c.size /= 2;
        // Long values have no set length in the definition, so their size is given as 0.
        if (c.type == dbMemo || c.type == dbLongBinary)
            c.size = 0;
        if (c.type == dbBoolean)
            c.size = 1;
        c.attributes = (col->is_fixed ? dbFixedField : dbVariableField) | (col->is_long_auto ? dbAutoIncrField : 0);
        out->push_back(c);
    }
    return true;
}

qint64 MdbSource::storedRowCount(const QString& name)
{
    MdbCatalogEntry* entry = m_handle->tables.value(name);
    // The row count stands in the definition itself, so the columns are not read. A failure gives
    // -1 and leaves m_error as it was.
    TableScope scope{entry ? mdb_read_table(entry) : nullptr};
    return scope.table ? qint64(scope.table->num_rows) : -1;
}

qint64 MdbSource::readRows(const QString& name, const RowSink& sink)
{
    MdbHandle* mdb = m_handle->mdb;
    MdbCatalogEntry* entry = m_handle->tables.value(name);
    TableScope scope{entry ? readTable(entry) : nullptr};
    if (!scope.table) {
        m_error = QStringLiteral("The definition of table %1 cannot be read.").arg(name);
        return -1;
    }
    MdbTableDef* table = scope.table;
    const bool jet4 = !isJet3();
    const guint count = table->num_cols;
    // Every column is bound, so that libmdb notes where each value starts; the values are
    // taken from the raw row, not from these buffers.
    const std::size_t bindSize = mdb->bind_size;
    std::vector<QByteArray> buffers(count, QByteArray(qsizetype(bindSize) + 16, '\0'));
    std::vector<int> lengths(count, 0);
    // The arrays share one block after construction; the non-const data() detaches each, so every
    // column gets memory of its own. libmdb keeps these pointers, so neither vector may be resized
    // while rows are fetched.
    for (guint i = 0; i < count; ++i)
        mdb_bind_column(table, int(i + 1), buffers[i].data(), &lengths[i]);
    QByteArray chunk(qsizetype(std::max<std::size_t>(bindSize, 65536)), '\0');

    // A long value (memo, OLE): the 12-byte header in the row leads to the pages.
    auto longValue = [&](MdbColumn* col, QByteArray* out) {
        out->clear();
        // A value too short for the header counts as empty, not as an error. The caller then makes
        // an empty text or byte value of it, not a null.
        if (col->cur_value_len < MDB_MEMO_OVERHEAD)
            return true;
        unsigned char header[MDB_MEMO_OVERHEAD];
        std::memcpy(header, mdb->pg_buf + col->cur_value_start, MDB_MEMO_OVERHEAD);
        const quint32 declared = quint32(readLe(header, 4));
        // The low 30 bits are the length, the top two are flags. 0x40000100 declares 256 bytes,
        // and the set flag means the first read must bring all of them.
        const quint32 total = declared & 0x3FFFFFFF;
        void* bound = col->bind_ptr;
        // libmdb copies each piece to the bound address, so the column points at chunk for the
        // time of the read. The old address has to be back before the next row is fetched.
        col->bind_ptr = chunk.data();
        std::size_t length = mdb_ole_read(mdb, col, header, std::size_t(chunk.size()));
        bool ok = true;
        // With no flag set the value goes on from page to page, until the declared length is
        // reached or libmdb has no more to give.
        while (length > 0) {
            out->append(chunk.constData(), qsizetype(length));
            if ((declared & 0xC0000000) != 0 || quint32(out->size()) >= total)
                break;
            length = mdb_ole_read_next(mdb, col, header);
        }
        col->bind_ptr = bound;
        if (quint32(out->size()) > total)
            out->truncate(qsizetype(total));
        // Surplus bytes were cut off above, but a shortfall is an error: 3000 bytes of a declared
        // 5000 make readRows() give up with -1.
        if (quint32(out->size()) != total)
            ok = false;
        return ok;
    };

    mdb_rewind_table(table);
    // One vector serves all rows, so a sink that wants to keep values must copy them.
    std::vector<Value> row(count);
    qint64 rows = 0;
    QByteArray longBytes;
    while (mdb_fetch_row(table)) {
        for (guint i = 0; i < count; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            const unsigned char* p = mdb->pg_buf + col->cur_value_start;
            const int len = col->cur_value_len;
            Value& v = row[i];
            // Clears what the previous row left, so that a column skipped below reads as null.
            v = Value();
            // A Boolean is the exception to raw bytes: it comes from the '0' or '1' that libmdb
            // prints into the bound buffer. It must be handled before the length test, and it
            // never reads as null.
            if (col->col_type == MDB_BOOL) {
                v = Value::ofInteger(buffers[i].at(0) == '1' ? -1 : 0);
                continue;
            }
            if (len == 0)
                continue;  // null (an empty text reads as null too)
            switch (col->col_type) {
            case MDB_BYTE: v = Value::ofInteger(p[0]); break;
            // The cast brings the sign back after readLe(); the four-byte case below does the
            // same. A Byte has no sign and stays 0 to 255.
            case MDB_INT: v = Value::ofInteger(qint16(readLe(p, 2))); break;
            case MDB_LONGINT: v = Value::ofInteger(qint32(readLe(p, 4))); break;
            // Stays scaled by 10000, so 12.50 is handed on as 125000 and nothing is lost to
            // rounding.
            case MDB_MONEY: v = Value::ofInteger(readLe(p, 8)); break;
            case MDB_FLOAT: {
                float f;
                std::memcpy(&f, p, sizeof f);
                v = Value::ofDouble(double(f));
                break;
            }
            case MDB_DOUBLE: v = Value::ofDouble(readDouble(p)); break;
            case MDB_DATETIME: v = Value::ofDate(readDouble(p)); break;
            case MDB_BINARY: v = Value::ofBytes(QByteArray(reinterpret_cast<const char*>(p), len)); break;
            case MDB_TEXT:
                // Jet 3 text is passed on as bytes, because its code page is not settled here; the
                // receiver decodes it.
                v = jet4 ? Value::ofText16(jet4Text(p, len))
                         : Value::ofText8(QByteArray(reinterpret_cast<const char*>(p), len));
                break;
            case MDB_MEMO:
            case MDB_OLE:
                // One broken long value ends the whole read. Rows already given to the sink are
                // not taken back, so the caller has to discard them on -1.
                if (!longValue(col, &longBytes)) {
                    m_error = QStringLiteral("A long value of table %1 cannot be read whole.").arg(name);
                    return -1;
                }
                if (col->col_type == MDB_OLE)
                    v = Value::ofBytes(longBytes);
                else
                    v = jet4 ? Value::ofText16(jet4Text(reinterpret_cast<const unsigned char*>(longBytes.constData()),
                                                        longBytes.size()))
                             : Value::ofText8(longBytes);
                break;
            default:
                // Numeric and replication ids: as libmdb prints them.
                if (char* text = mdb_col_to_string(mdb, mdb->pg_buf, col->cur_value_start, col->col_type, len)) {
                    v = Value::ofText16(QString::fromUtf8(text));
                    g_free(text);
                }
                break;
            }
        }
        // Counted before the sink is asked, so the row at which it stops is included: a sink that
        // refuses the first row gives 1.
        ++rows;
        if (!sink(row))
            break;
    }
    return rows;
}

}  // namespace jet
