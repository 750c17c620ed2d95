/*
 * Keeps an id and two tallies per row in three parallel vectors, with a hash from id to row index
 * for the increments. Init empties the rows and binds the table and the error counter. Storing,
 * incrementing and GetID move the current row, which Get1 and Get2 then read.
 */
#include "UseCountMap.h"

#include "CDaoUserRecordset.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "UserMessages.h"

namespace {

constexpr unsigned kTextMissing = 51613;  // reference to a missing object
constexpr unsigned kTextWhere = 51621;    // "table / element" of a missing reference
constexpr unsigned kCaption = 51554;

}  // namespace

void UseCountMap::Init(CDaoUserRecordset* set, quint8, int* errorCounter, int report)
{
    m_set = set;
    m_errorCounter = errorCounter;
    m_report = report;
    m_current = -1;
    m_ids.clear();
    m_value1.clear();
    m_value2.clear();
    m_lookup.clear();
}

void UseCountMap::Reserve(long n)
{
    if (n <= 0)
        return;
    m_ids.reserve(std::size_t(n));
    m_value1.reserve(std::size_t(n));
    m_value2.reserve(std::size_t(n));
    m_lookup.reserve(qsizetype(n));
}

int UseCountMap::Store2(long id, long value1, long value2)
{
    if (id <= 0)
        return -1;
    // Taken before the push, so it is the new row's index: 2 when two rows exist. The three
    // vectors must grow together.
    m_current = long(m_ids.size());
    m_ids.push_back(qint32(id));
    m_value1.push_back(value1);
    m_value2.push_back(value2);
    m_lookup.insert(qint32(id), m_current);
    return 0;
}

int UseCountMap::add(std::vector<qint64>& column, long id, long amount)
{
    // An empty reference (0 or less) is no use and no error.
    const auto it = id > 0 ? m_lookup.constFind(qint32(id)) : m_lookup.constEnd();
    if (it == m_lookup.constEnd()) {
        // No row is current after a miss, so Get1 and Get2 give 0 and not the tallies of the row
        // before.
        m_current = -1;
        if (id > 0)
            reportMissing(id);
        return -1;
    }
    m_current = *it;
    column[std::size_t(m_current)] += amount;
    return 0;
}

long UseCountMap::GetID(long index)
{
    if (index < 0 || index >= long(m_ids.size())) {
        m_current = -1;
        return -1;
    }
    m_current = index;
    return m_ids[std::size_t(index)];
}

void UseCountMap::reportMissing(long id)
{
    // The error is counted even when m_report is 0; that switch silences the message alone.
    if (m_errorCounter)
        ++*m_errorCounter;
    if (!m_report)
        return;
    const QString table = m_set ? m_set->GetTBName() : QString();
    const QString where =
        formatMessage(loadText(kTextWhere), {g_lpszCodeGeneratorTabelle, g_lpszCodeGeneratorElement});
    DisplayInfoMessage(kTextMissing, kCaption, where, QString::number(id), table);
}
