/*
 * Turns a list cell's format code and value into display text. text() picks a table and field from
 * bits 0x0F00, and the table lookups meet in find(), which queries an unknown key once and caches
 * the result. Each combination of table and fields has a cache of its own, stamped with the
 * table's journal state. dropChanged() has to be called for table changes to show, because find()
 * does not compare stamps itself.
 */
#include "ReferenceTexts.h"

#include "Database.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"

namespace {

constexpr unsigned kTypeNames = 51400;  // 51400 + type for types 0 to 12

}  // namespace

ReferenceTexts::ReferenceTexts(dao::Database* db) : m_db(db) {}

void ReferenceTexts::setDatabase(dao::Database* db)
{
    m_db = db;
    clear();
}

void ReferenceTexts::setLanguageIndex(int index)
{
    index = qBound(0, index, 31);
    if (index == m_language)
        return;
    m_language = index;
    clear();
}

void ReferenceTexts::clear() { m_caches.clear(); }

bool ReferenceTexts::isReference(quint16 format)
{
    const quint16 group = format & 0x0F00;
    return group != 0 && group != 0x800 && group != 0x900;
}

ReferenceTexts::Cache& ReferenceTexts::cache(const TableDefinition& table, const QByteArray& id)
{
    auto it = m_caches.find(id);
    if (it == m_caches.end()) {
        it = m_caches.insert(id, Cache());
        it->table = table.tableName();
        // The stamp is taken before the first row is read, so a later change to the table makes it
        // differ. The returned reference holds only until m_caches gains or loses an entry.
        it->stamp = m_db ? m_db->rowJournal(table.tableName()).stamp() : 0;
    }
    return *it;
}

bool ReferenceTexts::dropChanged()
{
    if (!m_db)
        return false;
    bool dropped = false;
    for (auto it = m_caches.begin(); it != m_caches.end();) {
        if (m_db->rowJournal(it->table).stamp() != it->stamp) {
            // erase() already gives the next entry, so only the other branch advances. One changed
            // row discards the whole cache, not just its own text.
            it = m_caches.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    return dropped;
}

QString ReferenceTexts::lookup(const TableDefinition& table, const char* keyField, qint64 key,
                               const char* resultField)
{
    return find(table, keyField, key, nullptr, 0, resultField);
}

QString ReferenceTexts::lookupFlagged(const TableDefinition& table, const char* keyField, qint64 key,
                                      const char* flagField, qint64 mask, const char* resultField)
{
    return find(table, keyField, key, flagField, mask, resultField);
}

QString ReferenceTexts::find(const TableDefinition& table, const char* keyField, qint64 key, const char* flagField,
                             qint64 mask, const char* resultField)
{
    if (!m_db)
        return QString();
    QByteArray id = table.tableName().toUtf8() + '.' + keyField + '.' + resultField;
    // Flag field and mask are part of the id, so a flagged lookup does not share results with a
    // plain one: with mask 4 the id ends in "&4".
    if (flagField)
        id += '.' + QByteArray(flagField) + '&' + QByteArray::number(mask);
    Cache& c = cache(table, id);
    const auto hit = c.texts.constFind(key);
    if (hit != c.texts.constEnd())
        return *hit;
    const int keyIndex = table.indexOf(QString::fromLatin1(keyField));
    const int resultIndex = table.indexOf(QString::fromLatin1(resultField));
    const int flagIndex = flagField ? table.indexOf(QString::fromLatin1(flagField)) : -1;
    QString text;
    if (keyIndex >= 0 && resultIndex >= 0 && (!flagField || flagIndex >= 0)) {
        // Names cannot be bound as parameters and are quoted into the statement; key and mask are
        // bound as 1 and 2. ORDER BY rowid makes the choice among several matching rows definite.
        QByteArray sql = "SELECT " + dao::quoteIdentifier(table.columnName(resultIndex)) + " FROM " +
                         dao::quoteIdentifier(table.tableName()) + " WHERE " +
                         dao::quoteIdentifier(table.columnName(keyIndex)) + " = ?";
        if (flagField)
            sql += " AND (" + dao::quoteIdentifier(table.columnName(flagIndex)) + " & ?) <> 0";
        sql += " ORDER BY rowid LIMIT 1";
        if (dao::Statement* st = m_db->statement(sql, nullptr)) {
            dao::StatementScope scope(st);
            st->bindInt(1, key);
            if (flagField)
                st->bindInt(2, mask);
            if (st->step() == SQLITE_ROW)
                text = st->columnText(0);
        }
    }
    // Empty results are stored too, whether the row, a field or the statement was missing, so the
    // same key is not queried again while this cache lives.
    c.texts.insert(key, text);
    return text;
}

QString ReferenceTexts::languageText(const TableDefinition& table, qint64 id)
{
    // Language index 4 gives [Text_04]. The local array must live through the lookup, which gets a
    // pointer into it.
    const QByteArray field = "[Text_" + QByteArray::number(m_language).rightJustified(2, '0') + ']';
    return lookup(table, "[ParentID]", id, field.constData());
}

QString ReferenceTexts::limitText(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    // "A17" looks up id 17 in VAMIB_Def, "K 5" gives "5", and " 100" gives "100". The letters A, D
    // and S give empty text when the number is zero, negative or unreadable.
    const QChar kind = stored.at(0);
    const QString rest = stored.mid(1).trimmed();
    bool ok = false;
    const qint64 key = rest.toLongLong(&ok);
    switch (kind.unicode()) {
    case 'A': return ok && key > 0 ? lookup(VAMIB_Def, "[CommonID]", key, "[Name]") : QString();
    case 'D': return ok && key > 0 ? lookup(VDMIB_Def, "[CommonID]", key, "[Name]") : QString();
    case 'S': return ok && key > 0 ? lookup(VSMIB_Def, "[CommonID]", key, "[Name]") : QString();
    case 'K': return rest;
    default:
        // A blank or control character in front is no kind letter: the text follows it.
        return kind.unicode() <= u' ' ? stored.mid(1) : QString();
    }
}

QString ReferenceTexts::text(quint16 format, const FieldValue& value)
{
    const quint16 group = format & 0x0F00;
    if (group == 0x300)
        return limitText(value.text);
    const qint32 v = value.number();
    // Code 0x700 is exempt because type 0 has a name: 0 loads text 51400, while 13 is shown as
    // "13".
    if (v < 1 && group != 0x700)
        return QString();
    switch (group) {
    case 0x100: return lookup(VPC_Def, "[CommonID]", v, "[PcInfo]");
    case 0x200: return lookup(VAMIB_Def, "[CommonID]", v, "[Name]");
    case 0x400: return lookup(VFUNCT_Def, "[ParentID]", v, "[Description]");
    case 0x500: return lookup(VPORT_Def, "[CommonID]", v, "[Name]");
    case 0x600: return lookup(VFTAST_Def, "[CommonID]", v, "[Name]");
    case 0x700: return v >= 0 && v <= 12 ? loadText(kTypeNames + unsigned(v)) : QString::number(v);
    case 0xA00: return languageText(VTMIB_TEXT_Def, v);
    case 0xB00: return languageText(VDMIB_TEXT_Def, v);
    case 0xC00: return languageText(VSYSTEMMSG_TEXT_Def, v);
    case 0xD00: return languageText(VSTATUSMSG_TEXT_Def, v);
    case 0xE00: return languageText(VERRORMSG_TEXT_Def, v);
    case 0xF00: return languageText(VHEADLINE_TEXT_Def, v);
    default: return QString();
    }
}
