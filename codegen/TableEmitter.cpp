/*
 * Gives the table-building steps one way to reach a project table and hand over the finished
 * result. An emitter opens the record set that the shared state keeps under its table code, walks
 * the rows and passes the collected elements to the generator, which places them in memory. Record
 * sets and position maps belong to the state and are only borrowed here, so a later step with the
 * same code gets the same set. The free functions open a second table beside a step's own and turn
 * project text into panel bytes or numbers.
 */
#include "TableEmitter.h"

#include "CDBCSCharSet.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "CodePage.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "TableCodes.h"
#include "TableDefinition.h"

#include <algorithm>
#include <charconv>

namespace {
constexpr unsigned ProgressText = 51644;
constexpr unsigned TableTooLarge = 53731;
constexpr unsigned CaptionError = 51553;
// Element positions and counts are 16-bit words on the panel.
constexpr int MaxElements = 0xFFFF;
}

TableEmitter::TableEmitter(CCodeGenerator& generator, EmitterState& state, const TableDefinition& definition,
                           int tableCode)
    : m_generator(generator), m_state(state), m_definition(definition), m_code(tableCode)
{
}

int TableEmitter::open(const char* mapName)
{
    // Cleared first, so that a report made before the first element is named does not blame the
    // last element of the table before.
    m_state.currentElementId = 0;
    g_lpszCodeGeneratorElement.clear();
    m_rows = 0;
    m_map = nullptr;
    if (m_state.tableOpened && log().isOpen())
        log().printf("\tTestOpen: Name: %s; Type: %d; Elemente: %d; SSize: %d;\n",
                     m_definition.tableName().toLatin1().constData(), 0, m_definition.fieldCount(),
                     m_definition.recordSize());
    GeneratorDocument* document = m_generator.document();
    dao::Database* db = document ? document->projectDatabase() : nullptr;
    if (db) {
        std::unique_ptr<CDaoUserRecordset>& own = m_state.sets[m_code];
        if (!own)
            own = std::make_unique<CDaoUserRecordset>(m_definition, db);
        m_set = own.get();
    }
    // Bound even for a missing table: references to its rows are then reported.
    if (mapName)
        m_map = &m_state.maps.bind(mapName, m_set, m_code, &m_generator.errorCount(), 0);
    // Without a document or a project database there is no set, and the answer is the same as for
    // a missing table.
    if (!m_set)
        return 1;
    if (m_set->FindTable() < 0)
        return 1;
    // Walked afresh by every step: other steps may have moved it, or the run rewritten rows.
    if (m_set->IsOpen())
        m_set->Requery();
    else if (m_set->Open(QString(), 0) != 0)
        return -1;
    m_state.tableOpened = true;
    g_lpszCodeGeneratorTabelle = m_definition.tableName();
    m_rows = m_set->GetRecordCount();
    if (m_rows < 0)
        return -1;
    // The minimum is taken while the count is still a long, so the cast to int cannot cut it.
    if (m_map)
        m_map->SetDefaultSize(int(std::min<long>(m_rows, CID2Pos::kMaxEntries)));
    // An empty table is answered like one with only its default row: 0 or 1 rows give 2, and 0
    // needs at least 2 rows.
    return m_rows < 2 ? 2 : 0;
}

// Without a set both reads answer 1, so a loop over the rows ends before its first pass.
int TableEmitter::first(RecordRef row) { return m_set ? m_set->Read(-2, row) : 1; }

int TableEmitter::next(RecordRef row) { return m_set ? m_set->Read(-3, row) : 1; }

void TableEmitter::element(const QString& name, long key)
{
    g_lpszCodeGeneratorElement = name;
    m_state.currentElementId = int32_t(key);
}

uint16_t TableEmitter::position(const char* table, long id) { return m_state.maps.word(table, id); }

int TableEmitter::store(const char* table, const void* data, int elementSize, int count, uint32_t group)
{
    g_lpszCodeGeneratorTabelle = QString::fromLatin1(table);
    // A wrapped count would make the panel read a different table; refuse it instead.
    if (count > MaxElements) {
        // StoreTable writes the count to the header as 16 bits, where 65,537 would become 1. The 0
        // returned below lets the run go on and find further errors.
        m_generator.messages().infoMessage(TableTooLarge, CaptionError, QString::fromLatin1(table), MaxElements);
        countError();
        return 0;
    }
    return m_generator.StoreTable(table, data, elementSize, count, group);
}

void TableEmitter::progress(const char* name)
{
    m_generator.messages().line(loadText(ProgressText) + QString::fromLatin1(name), 0);
}

// A set that is already open is returned as it stands, without the requery that open() does and at
// whatever row it was left, so callers begin with Read(-2). It is the same object an emitter of
// this code walks: reading it in the middle of that walk moves the walk too.
CDaoUserRecordset* OwnSet(CCodeGenerator& generator, EmitterState& state, int tableCode)
{
    GeneratorDocument* document = generator.document();
    dao::Database* db = document ? document->projectDatabase() : nullptr;
    const TableDefinition* definition = TableDefinitionOfCode(tableCode);
    if (!db || !definition)
        return nullptr;
    std::unique_ptr<CDaoUserRecordset>& own = state.sets[tableCode];
    if (!own)
        own = std::make_unique<CDaoUserRecordset>(*definition, db);
    if (own->IsOpen())
        return own.get();
    if (own->FindTable() < 0 || own->Open(QString(), 0) != 0)
        return nullptr;
    return own.get();
}

QByteArray PanelName(const QString& name, int codePage, int size)
{
    const QByteArray bytes = codepage::encode(name, codePage);
    if (bytes.size() <= size)
        return bytes;
    if (!codepage::isDoubleByte(codePage))
        return bytes.left(size);
    // The end advances by whole characters only. With size 32, a double-byte character starting at
    // byte 31 would end at 33, so the name is cut to 31 bytes.
    CDbcsCursor cursor(bytes);
    int end = 0;
    for (cursor.GetFirst(); cursor.width() > 0 && cursor.position() + cursor.width() <= size; cursor.GetNext())
        end = cursor.position() + cursor.width();
    return bytes.left(end);
}

double LeadingNumber(QStringView text)
{
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r'))
        ++first;
    // from_chars takes no leading plus, so the sign is read by hand and applied at the end: "
    // -12.5 mm" gives 12.5 here and returns -12.5.
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // No second sign after the first one.
    if (first < last && (*first == '+' || *first == '-'))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}
