// The function tables "funct" (one element per call of every used function group) and
// "functpara" (the calls' parameter blocks). The rows of each group are first put into
// [Index] order in the project database, so the panel gets a group's calls in that order.
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "Database.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "GlobalStrings.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"
#include "Transaction.h"

#include <QHash>

#include <array>
#include <bitset>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

constexpr int FunctSize = 12;
constexpr int FunctionTableCode = 131;
constexpr int IndexFlags = 160;
constexpr long MaxTableValue = 0xFFFF;
constexpr unsigned TextTableTooLarge = 53731;
constexpr unsigned CaptionError = 51553;

// The rows of one group in reading order; 0, or the read error.
int readGroup(CDaoUserRecordset& set, int32_t group, std::vector<svFUNCT>& rows)
{
    rows.clear();
    svFUNCT row;
    int rc = set.Read(group, &row);
    for (; rc == 0; rc = set.Read(-1, &row))
        rows.push_back(row);
    return rc < 0 ? rc : 0;
}

// Every group's rows in one walk, each group in reading order: a look-up per group costs
// far more on big projects.
int readGroups(TableEmitter& table, std::unordered_map<int32_t, std::vector<svFUNCT>>& groups)
{
    svFUNCT row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row))
        groups[row.ParentID].push_back(row);
    return rc < 0 ? rc : 0;
}

// The sorting step of one group: rewrites its rows so that their [ID]s, in reading order,
// carry the calls in ascending [Index], and leaves rows as the group now reads. A group
// whose indexes repeat, or lie outside the flags or beyond the table, is left as it is.
int sortGroup(TableEmitter& table, int32_t group, long tableRows, std::vector<svFUNCT>& rows)
{
    std::bitset<IndexFlags> flags;
    std::array<std::optional<svFUNCT>, IndexFlags> byIndex;
    bool unsorted = false;
    bool hasZero = false;
    int previous = std::numeric_limits<int>::min();
    for (const svFUNCT& row : rows) {
        const int index = row.Index;
        if (index < 0 || index >= IndexFlags || index >= tableRows || flags.test(size_t(index)))
            return 0;
        hasZero = hasZero || index == 0;
        if (index <= previous)
            unsorted = true;
        previous = index;
        byIndex[size_t(index)] = row;
        flags.set(size_t(index));
    }
    if (!unsorted)
        return 0;
    // Each row keeps its place and [ID]: only the calls move, so the rewritten group reads
    // as the copies in [Index] order, without reading it again.
    std::vector<svFUNCT> sorted;
    sorted.reserve(rows.size());
    int counted = hasZero ? 0 : 1;
    for (int index = 0; index < IndexFlags; ++index) {
        if (!byIndex[size_t(index)])
            continue;
        svFUNCT copy = std::move(*byIndex[size_t(index)]);
        copy.ID = rows[sorted.size()].ID;
        if (const int rc = table.set().Write(copy.ID, &copy))
            return rc;
        if (table.log().isOpen())
            table.log().printf("\tSORTFKT ParentID: %4d; ID %4d; Index %2d;\n", int(group), int(copy.ID), counted);
        ++counted;
        sorted.push_back(std::move(copy));
    }
    rows = std::move(sorted);
    return 0;
}

class FunctionTables {
public:
    FunctionTables(TableEmitter& table, bool compressed) : m_table(table), m_compressed(compressed) {}

    // False once a table went past what its 16-bit fields hold (reported, one error).
    bool addGroup(int32_t group, const std::vector<svFUNCT>& rows)
    {
        if (m_full)
            return false;
        m_table.map()->Store(group, long(m_count));
        const int first = m_count;
        for (size_t i = 0; i < rows.size(); ++i) {
            const svFUNCT& row = rows[i];
            if (!addCall(row, int(i)))
                return false;
        }
        if (m_compressed) {
            if (m_count > first) {
                uint8_t* last = &m_funct[size_t(m_count - 1) * FunctSize];
                putU32(last + 8, readU32(last + 8) | 0x80000000u);
            }
        } else {
            if (!room(m_count + 1, m_para.size()))
                return false;
            ByteWriter end;
            end.u16(0xFFFF);
            end.zeros(FunctSize - 2);
            m_funct.insert(m_funct.end(), end.data().begin(), end.data().end());
            ++m_count;
        }
        return true;
    }

    const std::vector<uint8_t>& funct() const { return m_funct; }
    const std::vector<uint8_t>& para() const { return m_para; }
    int count() const { return m_count; }
    bool full() const { return m_full; }

private:
    bool addCall(const svFUNCT& row, int number)
    {
        QString text = row.FktParameter;
        uint16_t offset = uint16_t(m_para.size());
        bool encode = true;
        if (m_compressed) {
            qsizetype blanks = 0;
            while (blanks < text.size() && text[blanks] == u' ')
                ++blanks;
            text = text.mid(blanks);
            const auto known = m_blocks.constFind(text);
            if (known != m_blocks.constEnd()) {
                offset = *known;
                encode = false;
            }
        }
        if (!room(m_count + 1, m_para.size()))
            return false;
        ByteWriter e;
        e.u16(uint16_t(row.FktID));
        e.u16(offset);
        e.u32(uint32_t(row.State));
        e.u32(uint32_t(row.State1));
        m_funct.insert(m_funct.end(), e.data().begin(), e.data().end());
        const int position = m_count++;
        GenerationLog& log = m_table.log();
        if (m_compressed) {
            if (encode) {
                m_blocks.insert(text, offset);
                if (!encodeParameters(text))
                    return false;
            }
            if (log.isOpen())
                log.printf("\tFUNCT: %4d; funcnum: %4d; funcparam: %2d; status: %08lXh; status1: %08lXh;\n", position,
                           int(uint16_t(row.FktID)), int(offset), (unsigned long)uint32_t(row.State),
                           (unsigned long)uint32_t(row.State1));
        } else {
            if (log.isOpen())
                log.printf("\tFUNCT: %4d - %2d; funcnum: %4d; funcparam: %2d; status: %08lXh; status1: %08lXh;\n",
                           position, number, int(uint16_t(row.FktID)), int(offset), (unsigned long)uint32_t(row.State),
                           (unsigned long)uint32_t(row.State1));
            if (!encodeParameters(text))
                return false;
        }
        return true;
    }

    // The items of a parameter text, each ended by ';'; the rest after the last ';' and
    // empty items add nothing.
    bool encodeParameters(const QString& text)
    {
        ByteWriter block;
        qsizetype start = 0;
        for (qsizetype end = text.indexOf(u';'); end >= 0; start = end + 1, end = text.indexOf(u';', start)) {
            const QStringView item = QStringView(text).mid(start, end - start);
            if (item.isEmpty())
                continue;
            encodeItem(item, block);
        }
        m_para.insert(m_para.end(), block.data().begin(), block.data().end());
        return room(m_count, m_para.size());
    }

    void encodeItem(QStringView item, ByteWriter& out)
    {
        const char type = char(item.front().unicode() < 128 ? item.front().unicode() : '?');
        const double value = LeadingNumber(item.mid(1));
        const long key = long(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                                         double(std::numeric_limits<int32_t>::max())));
        const char* map = nullptr;
        switch (type) {
        case 'A': map = mapname::Amib; break;
        case 'D': map = mapname::Dmib; break;
        case 'S': map = mapname::Smib; break;
        case 'L':
        case 'T': map = mapname::TextLists; break;
        case 'G': map = mapname::GraphicLists; break;
        case 'B': map = mapname::BarGraphs; break;
        case 'p': map = mapname::Pointers; break;
        case 'C': map = mapname::Curves; break;
        case 'H': map = mapname::Trends; break;
        case 'P': map = mapname::Pages; break;
        default: break;
        }
        unsigned traced = 0;
        if (map) {
            const uint16_t position = m_table.position(map, key);
            out.u16(position);
            traced = position;
        } else if (type == 'K' || type == 'f') {
            const float f = float(value);
            uint32_t bits = 0;
            std::memcpy(&bits, &f, 4);
            out.u32(bits);
        } else if (type == 'l') {
            out.i32(int32_t(key));
        } else if (type == 'i' || type == 's' || type == 'w') {
            out.u16(uint16_t(key));
        } else {
            out.u16(0);
        }
        if (m_table.log().isOpen())
            m_table.log().printf("\t\tParameter Type: %c; Value: %f; ID: %u;\n", type, value, traced);
    }

    // The element count and the parameter bytes must stay within 16 bits.
    bool room(int elements, size_t paraBytes)
    {
        if (elements <= MaxTableValue && paraBytes <= size_t(MaxTableValue))
            return true;
        if (!m_full) {
            m_full = true;
            m_table.generator().messages().infoMessage(TextTableTooLarge, CaptionError,
                                                      QString::fromLatin1(elements > MaxTableValue ? "funct" : "functpara"),
                                                      MaxTableValue);
            m_table.countError();
        }
        return false;
    }

    TableEmitter& m_table;
    bool m_compressed;
    std::vector<uint8_t> m_funct;
    std::vector<uint8_t> m_para;
    int m_count = 0;
    bool m_full = false;
    QHash<QString, uint16_t> m_blocks;
};

}  // namespace

int NumberFunctionGroups(CCodeGenerator& generator, EmitterState& state)
{
    if (state.maps.map(mapname::Functions))
        return 0;
    CDaoUserRecordset* set = OwnSet(generator, state, FunctionTableCode);
    CID2Pos& map = state.maps.bind(mapname::Functions, set, FunctionTableCode, &generator.errorCount(), 0);
    if (!set)
        return 0;
    // The positions StoreVFUNCT gives: a group's calls, and its end element when uncompressed.
    const long endElement = generator.compressFunCon() != 0 ? 0 : 1;
    long position = 0;
    std::vector<svFUNCT> rows;
    for (const int32_t group : generator.document()->usedFunctionGroups()) {
        if (const int rc = readGroup(*set, group, rows))
            return rc;
        map.Store(group, position);
        position += long(rows.size()) + endElement;
    }
    return 0;
}

int StoreVFUNCT(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VFUNCT_Def, FunctionTableCode);
    table.progress("VFUNCT");
    // No emitter numbers pointer instruments: their references are reported as missing.
    if (!state.maps.map(mapname::Pointers))
        state.maps.bind(mapname::Pointers, OwnSet(generator, state, 'p'), 'p', &generator.errorCount(), 0);
    if (const int result = table.open(mapname::Functions))
        return result;
    const QList<int32_t> groups = generator.document()->usedFunctionGroups();
    std::unordered_map<int32_t, std::vector<svFUNCT>> rows;
    if (const int rc = readGroups(table, rows))
        return rc;

    // Sorting, all groups in one transaction.
    {
        dao::Database* db = generator.document()->projectDatabase();
        dao::Transaction transaction(*db);
        for (const int32_t group : groups) {
            if (const int rc = sortGroup(table, group, table.rowCount(), rows[group]))
                return rc < 0 ? rc : -1;
        }
        if (transaction.isActive() && !transaction.commit())
            return -1;
    }

    g_lpszCodeGeneratorElement.clear();
    FunctionTables tables(table, generator.compressFunCon() != 0);
    for (const int32_t group : groups) {
        if (!tables.addGroup(group, rows[group]))
            break;
    }
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VFUNCT\n");
    if (tables.full() || tables.count() == 0)
        return 0;
    if (const int result = table.store("funct", tables.funct().data(), FunctSize, tables.count(), group::Functions))
        return result;
    if (tables.para().empty())
        return 0;
    return table.store("functpara", tables.para().data(), 1, int(tables.para().size()), group::Functions);
}
