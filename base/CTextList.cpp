/*
 * Lists the rows of a text table in one language, as ids and texts at matching positions in m_ids
 * and m_texts, of which the first m_count are valid. Init records the table, database and
 * language; GetList opens the record set on first need and has OnUpdate read the rows. Add writes
 * through the record set and reads the list again. m_state is -1 when prepared and 0 when open,
 * and m_refresh is 1 while a read runs.
 */
#include "CTextList.h"

#include "CDAOStructSet.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "ProjectSchema.h"
#include "Statement.h"

#include <QHash>

namespace {

constexpr int kLanguages = 32;
constexpr int kShownWidth = 40;

}  // namespace

CTextList::CTextList() = default;
CTextList::~CTextList() = default;

// Keeps the address of definition and the db pointer, so both must outlive their use here. A new
// language sends the state back to -1, and the next GetList opens the table again.
int CTextList::Init(const TableDefinition& definition, dao::Database* db, short language)
{
    if (m_state == -2 || language != m_language) {
        m_def = &definition;
        m_db = db;
        m_language = language;
        m_state = -1;
    }
    return 0;
}

// Can be called before each access: an open list returns at once, and a failed open leaves the
// state at -1, so a later call tries again.
int CTextList::GetList()
{
    if (m_state == 0)
        return 0;
    if (m_state != -1 || !m_def || !m_db)
        return -1;
    m_set = std::make_unique<CDAOStructSet>(*m_def, m_db);
    m_set->SetDisplayMode(3);
    if (m_set->OpenTest() != 0) {
        m_set.reset();
        return -1;
    }
    m_state = 0;
    m_refresh = -1;
    OnUpdate();
    return 0;
}

QString CTextList::languageName(int language)
{
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, m_db);
    languages.SetDisplayMode(0);
    svLNGUDEFTAB row;
    return languages.Read(language, &row) == 0 ? row.Name : QString();
}

void CTextList::OnUpdate()
{
    if (m_refresh == -2 || m_refresh == 1 || !m_set)
        return;
    // The language columns [Text_00] .. [Text_31]; a table without one lists empty texts.
    std::vector<int> columns(kLanguages, -1);
    QByteArray select = "SELECT " + dao::quoteIdentifier(m_def->columnName(0));
    int selected = 0;
    for (int k = 0; k < kLanguages; ++k) {
        const int f = m_def->indexOf(QStringLiteral("[Text_%1]").arg(k, 2, 10, QChar(u'0')));
        if (f < 0)
            continue;
        select += ", " + dao::quoteIdentifier(m_def->columnName(f));
        // The id is result column 0, so texts count from 1. If [Text_01] is missing, [Text_00]
        // gets 1, [Text_02] gets 2 and the gap keeps -1.
        columns[std::size_t(k)] = ++selected;
    }
    select += " FROM " + dao::quoteIdentifier(m_def->tableName()) + " ORDER BY rowid";
    dao::Error error;
    dao::Statement* st = m_db->statement(select, &error);
    if (!st) {
        DisplayDaoException(error);
        m_count = 0;
        return;
    }
    m_refresh = 1;
    // Languages count from 1 but columns from 0; a number outside 1 to 32 makes each row take its
    // first text that is not empty.
    const int wanted = m_language >= 1 && m_language <= kLanguages ? m_language - 1 : -1;
    // Rows whose text comes from another language: position and that language. Their names
    // are read after the scan, which another statement on the database would reset.
    std::vector<std::pair<int, int>> borrowed;
    int row = 0;
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        // The arrays grow in steps of 20 and are not shrunk, so entries from m_count on are
        // leftovers.
        if (row >= int(m_ids.size())) {
            m_ids.resize(std::size_t(row) + 20, 0);
            m_texts.resize(std::size_t(row) + 20);
        }
        const qint32 key = qint32(st->columnInt(0));
        QString text;
        if (key > 0) {
            auto textOf = [&](int k) {
                return columns[std::size_t(k)] > 0 ? st->columnText(columns[std::size_t(k)]) : QString();
            };
            text = wanted >= 0 ? textOf(wanted) : QString();
            for (int k = 0; text.isEmpty() && k < kLanguages; ++k) {
                text = textOf(k);
                if (!text.isEmpty())
                    borrowed.emplace_back(row, k + 1);
            }
        }
        m_ids[std::size_t(row)] = key > 0 ? key : 0;
        m_texts[std::size_t(row)] = text;
        ++row;
    }
    st->reset();
    m_count = row;
    // An error in mid-scan empties the list, so no partial one is shown.
    if (rc != SQLITE_DONE) {
        DisplayDaoException(m_db->engineError(rc));
        m_count = 0;
    } else {
        QHash<int, QString> names;
        for (const auto& [position, language] : borrowed) {
            auto name = names.constFind(language);
            if (name == names.constEnd())
                name = names.insert(language, languageName(language));
            QString& text = m_texts[std::size_t(position)];
            // Cuts or pads the text to 40 characters so that the marks line up: "Start" gets 35
            // blanks before its "[@" mark.
            text = text.leftJustified(kShownWidth, u' ', true) + QStringLiteral("[@") + *name + QStringLiteral("]");
        }
    }
    m_refresh = 0;
}

int CTextList::Add(RecordRef record)
{
    if (GetList() != 0)
        return -1;
    if (m_set->Add(record) != 0)
        return -1;
    OnUpdate();
    return 0;
}

int CTextList::Find(const QString& name, RecordRef record)
{
    if (GetList() != 0)
        return -1;
    return m_set->Find(QStringLiteral("[Name]"), name, record, true);
}

// Fails until GetList has opened the record set; unlike Add and Find it does not open it itself.
int CTextList::IncCounter(long id) { return m_set && m_set->MoveCounter(id, 1) >= 0 ? 0 : -1; }

int CTextList::DecCounter(long id) { return m_set && m_set->MoveCounter(id, -1) >= 0 ? 0 : -1; }
