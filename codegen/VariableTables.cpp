// The variable tables: "dmib", "amib" and "smib" with their start values "durwert",
// "aurwert" and "SMIB_Texte". A preparing step numbers the used rows early in the run;
// the storing step, after every other table, adds names and positions of later tables.
#include "ByteWriter.h"
#include "CID2Pos.h"
#include "CodePage.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Builds the fixed-size elements of the three variable tables in two passes over the same rows.
// The Prepare functions zero the buffers in EmitterState, fill in what can be known early and
// enter each object's position in its map; the Store functions complete those same buffers in
// place with name, process variable and function, then store them with the start values. Both
// passes must accept the same rows in the same order, since an element is found by its position
// alone. The prepared flag, set at the very end of a successful Prepare, decides whether the Store
// function writes anything.
constexpr int DmibSize = 46;
constexpr int AmibSize = 58;
constexpr int SmibSize = 45;
constexpr int SmibTextsMax = 0xFFFF;
constexpr int MaxElements = 0xFFFF;
constexpr int StringSpaceMax = 0xFFFF;
constexpr unsigned TableTooLarge = 53731;
constexpr unsigned TextEmptyString = 51742;
constexpr unsigned TextStringTextsFull = 53730;
constexpr unsigned CaptionError = 51553;

// A row becomes an element when something uses it or it starts a function.
template <class Row>
bool isUsed(const Row& row)
{
    // Both passes go through this test, so a change here moves the positions in both alike.
    return row.UseCount > 0 || row.FktID > 0;
}

// Digital objects have no limits; these overloads let eachPreparedRow build a PreparedRow from
// either row type.
uint8_t rowUpperType(const svDMIB&) { return 0; }
uint8_t rowLowerType(const svDMIB&) { return 0; }
uint8_t rowUpperType(const svAMIB& row) { return row.OplType; }
uint8_t rowLowerType(const svAMIB& row) { return row.UplType; }

// One row of a walk over a table's elements: false once fn ends the walk.
template <class Row, class Fn>
bool walkRow(TableEmitter& table, const char* tableName, const Row& row, int& position, Fn& fn)
{
    if (row.CommonID < 1)
        return true;
    if (!isUsed(row)) {
        if (table.log().isOpen())
            table.log().printf("UseCount < 1; %s; ID: %ld\n", tableName, long(row.CommonID));
        return true;
    }
    // A nonzero result from fn stops the walk. The position moves on just for accepted rows, so
    // elements are numbered without gaps.
    if (fn(row, position) != 0)
        return false;
    ++position;
    return true;
}

// The rows of a table that become elements, in reading order; fn(row, position).
// Unused rows are traced with their key. 0 when the walk ended, else the read error.
template <class Row, class Fn>
int forUsedRows(TableEmitter& table, const char* tableName, Fn fn)
{
    Row row;
    int position = 0;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row))
        if (!walkRow(table, tableName, row, position, fn))
            return 0;
    return rc < 0 ? rc : 0;
}

// The same walk for a preparing step over every row of its table: those kept from the
// pass thrown away for the restart, else read now and kept for it.
template <class Row, class Fn>
int forUsedKeptRows(TableEmitter& table, const char* tableName, std::optional<std::vector<Row>>& kept, Fn fn)
{
    // Unused rows are kept as well, because walkRow traces them again when the pass is repeated.
    if (!kept) {
        std::vector<Row> read;
        read.reserve(size_t(std::max(table.rowCount(), 0L)));
        Row row;
        int rc = table.first(&row);
        for (; rc == 0; rc = table.next(&row))
            read.push_back(row);
        if (rc < 0)
            return rc;
        // Set after the whole table was read without error, so a failed read leaves nothing half
        // filled and the next call reads again.
        kept = std::move(read);
    }
    int position = 0;
    for (const Row& row : *kept)
        if (!walkRow(table, tableName, row, position, fn))
            break;
    return 0;
}

// The storing step's walk over the elements: the rows the preparing step kept, or, while
// Codeinfo.txt is written, the table read again so that its unused rows are traced too.
template <class Row, class Fn>
int eachPreparedRow(TableEmitter& table, const char* tableName, const PreparedTable& prepared, Fn fn)
{
    // Reading again gives the same positions as the kept rows, because walkRow applies the same
    // test in both passes.
    if (table.log().isOpen())
        return forUsedRows<Row>(table, tableName, [&](const Row& row, int position) {
            return fn(PreparedRow{row.Name, row.CommonID, row.PVID, row.FktID, rowUpperType(row), rowLowerType(row)},
                      position);
        });
    for (size_t position = 0; position < prepared.rows.size(); ++position)
        if (fn(prepared.rows[position], int(position)) != 0)
            break;
    return 0;
}

int codePage(CCodeGenerator& generator)
{
    return generator.document() ? generator.document()->panelCodePage() : 1252;
}

// The common head of the three elements at their storing step: name, process variable,
// multiplex and function.
void fillStoredHead(TableEmitter& table, uint8_t* e, const QString& name, int32_t pvId, int32_t fktId,
                    QByteArray* panelName)
{
    *panelName = PanelName(name, codePage(table.generator()));
    // The name field is the 32 bytes from 3 to 34, padded with zeros. PanelName must not return
    // more than that: byte 35 already holds the mode set by the preparing step.
    std::memset(e + 3, 0, 32);
    std::memcpy(e + 3, panelName->constData(), size_t(panelName->size()));
    putU16(e + 36, table.position(mapname::ProcessVariables, pvId));
    // No multiplex entry is looked up for these elements; the field is filled with 0xFFFF, which
    // the trace shows as -1.
    putU16(e + 38, 0xFFFF);
    putU16(e + 0, table.position(mapname::Functions, fktId));
}

void traceElement(TableEmitter& table, const char* kind, int position, const QByteArray& name, const uint8_t* e)
{
    if (!table.log().isOpen())
        return;
    table.log().printf("\t%s: %3d '%s'; pvind: %d; muxind: %d; funct: %d; functstat: %hu; mode: %hd;", kind, position,
                       name.constData(), int(readU16(e + 36)), int(int16_t(readU16(e + 38))), int(readU16(e + 0)),
                       (unsigned short)e[2], (short)e[35]);
}

// A double made a 32-bit integer without the undefined behaviour of an out-of-range cast.
int64_t clampedTruncation(double value, double low, double high)
{
    // A NaN would pass through std::clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // The 64-bit result has room for the signed and the unsigned 32-bit range, both of which
    // scaledValue asks for.
    return int64_t(std::clamp(value, low, high));
}

// The start value or a limit as the analog object's type stores it; false for a type that
// stores nothing.
bool scaledValue(double value, int type, int decimals, uint32_t* out)
{
    const double factor = std::pow(10.0, decimals);
    switch (type) {
    case 1:
    case 2:
    case 11:
    case 12: {
        // These types keep the bit pattern of a float, and the decimals do not shift the value.
        const float f = float(value);
        std::memcpy(out, &f, 4);
        return true;
    }
    case 3: {
        if (value == 0.0) {
            *out = 0;
            return true;
        }
        // Rounds half away from zero, since the conversion cuts off the fraction. With one decimal
        // 1.25 becomes 12.5, then 13.0 and is stored as 13; -1.25 is stored as -13.
        const double scaled = value * factor + (value > 0 ? 0.5 : -0.5);
        *out = uint32_t(int32_t(clampedTruncation(scaled, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max())));
        return true;
    }
    case 4: {
        // The upper bound is that of an unsigned number, so values up to 4294967295 fit. With two
        // decimals 2.5 becomes 250.5 and is stored as 250.
        const double scaled = value * factor + 0.5;
        *out = uint32_t(clampedTruncation(scaled, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<uint32_t>::max()));
        return true;
    }
    default:
        // The output is left untouched here, which is why callers set it to 0 beforehand.
        return false;
    }
}

char typeLetter(int type)
{
    // Types 1 and 2 have letters of their own although scaledValue stores them as floats like 11
    // and 12, which share one.
    switch (type) {
    case 1: return 'I';
    case 2: return 'J';
    case 3: return 'L';
    case 4: return 'M';
    case 11:
    case 12: return 'F';
    default: return 0;
    }
}

// One limit of an analog object: its value and whether it is another object ('A', whose
// key is kept for the storing step). Sets the given bit and the "given" bit.
uint32_t limitValue(const svAMIB& row, uint8_t source, const QString& text, int* state, int objectBit, int givenBit,
                    int32_t* referredKey)
{
    uint32_t value = 0;
    *referredKey = 0;
    // The first character of the text is skipped; which kind of limit it is comes from source.
    const QStringView number = QStringView(text).mid(1);
    switch (source) {
    case 'K':
        // A constant is scaled with the object's own type and decimals, so it can be compared with
        // the object's stored value.
        scaledValue(LeadingNumber(number), row.Type, row.DecimalSet, &value);
        break;
    case 'A':
        *state |= objectBit;
        // A key is a whole number whatever the object's type, hence type 3 without decimals: 17
        // becomes 17.5 and is cut to 17. The returned key is a placeholder in the element until
        // StoreVAMIB puts the position there.
        scaledValue(LeadingNumber(number), 3, 0, &value);
        *referredKey = int32_t(value);
        break;
    default:
        // Any other source means no limit: value and key are 0 and no bit is set.
        return 0;
    }
    *state |= givenBit;
    return value;
}

template <class Row>
int openPrepared(TableEmitter& table, PreparedTable& prepared, const char* mapName, int elementSize)
{
    // Dropping the old state before opening means that a failed open cannot leave elements of an
    // earlier pass behind.
    prepared = {};
    if (const int result = table.open(mapName))
        return result;
    // Sized for every row, used or not, and zeroed, so bytes that no step writes go out as 0.
    prepared.elements.assign(size_t(table.rowCount()) * size_t(elementSize), 0);
    return 0;
}

}  // namespace

int PrepareVDMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VDMIB_Def, 'D');
    state.durwert.clear();
    if (const int result = openPrepared<svDMIB>(table, state.dmib, mapname::Dmib, DmibSize))
        return result;
    // One bit per object in 16-bit words, with room for every row of the table.
    std::vector<uint16_t> bits(size_t(table.rowCount() / 16 + 1), 0);
    CID2Pos* map = table.map();
    const int rc = forUsedKeptRows(table, "VDMIB", state.kept.dmibRows, [&](const svDMIB& row, int position) {
        // The buffers were sized from the row count; a kept list longer than that must not write
        // past them.
        if (position >= table.rowCount())
            return 1;
        uint8_t* e = &state.dmib.elements[size_t(position) * DmibSize];
        e[2] = row.FktState;
        e[35] = row.Mode;
        putU16(e + 40, uint16_t(row.VarState));
        // The two texts are resolved already in this step, so the map of the digital texts must be
        // filled before it.
        putU16(e + 42, table.position(mapname::DmibTexts, row.Text_0ID));
        putU16(e + 44, table.position(mapname::DmibTexts, row.Text_1ID));
        if (row.DefVal != 0)
            bits[size_t(position / 16)] |= uint16_t(0x8000u >> (position % 16));
        map->Store(row.CommonID, position);
        state.dmib.rows.push_back({row.Name, row.CommonID, row.PVID, row.FktID});
        state.dmib.count = position + 1;
        return 0;
    });
    if (rc < 0)
        return rc;
    // count / 8 + 2 bytes: the words the bits need, and a little more.
    const size_t length = size_t(state.dmib.count / 8 + 2);
    // Each word goes out low byte first, while its highest bit belongs to the lowest position.
    // Position 0 sets 0x8000 and so lands in byte 1 as 0x80; position 8 sets 0x0080 and lands in
    // byte 0 as 0x80.
    state.durwert.assign(length, 0);
    // The bytes past the last word of bits stay 0.
    for (size_t i = 0; i < length && i / 2 < bits.size(); ++i)
        state.durwert[i] = uint8_t(i % 2 == 0 ? bits[i / 2] : bits[i / 2] >> 8);
    // Not reached after a read error, so StoreVDMIB then stores nothing.
    state.dmib.prepared = true;
    return 0;
}

int PrepareVAMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VAMIB_Def, 'A');
    state.aurwert.clear();
    state.amibUpperKeys.clear();
    state.amibLowerKeys.clear();
    if (const int result = openPrepared<svAMIB>(table, state.amib, mapname::Amib, AmibSize))
        return result;
    const size_t rows = size_t(table.rowCount());
    // These three lists run parallel to the elements and share their positions.
    state.aurwert.assign(rows, 0);
    state.amibUpperKeys.assign(rows, 0);
    state.amibLowerKeys.assign(rows, 0);
    CID2Pos* map = table.map();
    const int rc = forUsedKeptRows(table, "VAMIB", state.kept.amibRows, [&](const svAMIB& row, int position) {
        if (position >= table.rowCount())
            return 1;
        uint8_t* e = &state.amib.elements[size_t(position) * AmibSize];
        e[2] = row.FktState;
        e[35] = row.Mode;
        e[43] = row.DecimalSet;
        e[56] = uint8_t(typeLetter(row.Type));
        // The low four bits are cleared because limitValue sets them anew: 0x1 and 0x2 for an
        // upper or lower limit that is another object, 0x4 and 0x8 for a limit that is given. A
        // state of 0x13 with a constant upper limit and an object as lower limit becomes 0x10 +
        // 0x4 + 0x2 + 0x8 = 0x1E. The word is written after both calls for that reason.
        int bits = uint16_t(row.VarState) & ~0xF;
        putU32(e + 44, limitValue(row, row.OplType, row.Oplaus, &bits, 0x1, 0x4, &state.amibUpperKeys[size_t(position)]));
        putU32(e + 48, limitValue(row, row.UplType, row.Uplaus, &bits, 0x2, 0x8, &state.amibLowerKeys[size_t(position)]));
        putU16(e + 40, uint16_t(bits));
        uint32_t start = 0;
        scaledValue(LeadingNumber(row.DefVal), row.Type, row.DecimalSet, &start);
        putU32(e + 52, start);
        // The start value is kept twice: inside the element and in the list that becomes
        // "aurwert".
        state.aurwert[size_t(position)] = start;
        // A limit may refer to an object further down the table, whose position is not known yet
        // at this point. That is why the keys are saved and resolved in StoreVAMIB.
        map->Store(row.CommonID, position);
        state.amib.rows.push_back({row.Name, row.CommonID, row.PVID, row.FktID, row.OplType, row.UplType});
        state.amib.count = position + 1;
        return 0;
    });
    if (rc < 0)
        return rc;
    state.amib.prepared = true;
    return 0;
}

int PrepareVSMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSMIB_Def, 'S');
    if (const int result = openPrepared<svSMIB>(table, state.smib, mapname::Smib, SmibSize))
        return result;
    CID2Pos* map = table.map();
    int total = 0;
    const int rc = forUsedKeptRows(table, "VSMIB", state.kept.smibRows, [&](const svSMIB& row, int position) {
        if (position >= table.rowCount())
            return 1;
        uint8_t* e = &state.smib.elements[size_t(position) * SmibSize];
        e[2] = row.FktState;
        e[35] = row.Mode;
        putU16(e + 40, uint16_t(row.VarState));
        e[44] = row.Length;
        // The place of a string is the sum of the lengths before it: lengths 10, 20 and 5 give
        // places 0, 10 and 30 and a total of 35.
        putU16(e + 42, uint16_t(total));
        total += row.Length;
        // An object of length 0 is reported and counted as an error, yet it keeps its element and
        // position, so the objects after it are numbered as usual.
        if (row.Length == 0) {
            table.element(row.Name, row.CommonID);
            generator.messages().infoMessage(TextEmptyString, CaptionError, row.Name);
            table.countError();
        }
        // Unlike the other two Prepare functions this one saves no PreparedRow, since StoreVSMIB
        // reads the table again.
        map->Store(row.CommonID, position);
        state.smib.count = position + 1;
        return 0;
    });
    if (rc < 0)
        return rc;
    // The panel keeps each string's place and the strings' total in 16 bits: past that it
    // would write over other strings, so the table is refused instead of wrapped.
    if (total > StringSpaceMax) {
        // Returning 0 with prepared still unset lets the run go on: the error is counted and
        // StoreVSMIB stores nothing.
        generator.messages().infoMessage(TableTooLarge, CaptionError, QStringLiteral("smib"), StringSpaceMax);
        table.countError();
        return 0;
    }
    generator.header().setWord(RunHeader::StringObjectsLength, uint16_t(total));
    state.smib.prepared = true;
    return 0;
}

int StoreVDMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VDMIB_Def, 'D');
    table.progress("VDMIB");
    if (const int result = table.open())
        return result;
    if (!state.dmib.prepared)
        return 0;
    const auto fill = [&](const PreparedRow& row, int position) {
        // Rows beyond the prepared count have no element, so the walk ends there.
        if (position >= state.dmib.count)
            return 1;
        uint8_t* e = &state.dmib.elements[size_t(position) * DmibSize];
        table.element(row.name, row.commonId);
        QByteArray name;
        fillStoredHead(table, e, row.name, row.pvId, row.fktId, &name);
        traceElement(table, "DMIB", position, name, e);
        if (table.log().isOpen())
            table.log().write("\n");
        return 0;
    };
    const int rc = eachPreparedRow<svDMIB>(table, "VDMIB", state.dmib, fill);
    if (rc < 0)
        return rc;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VDMIB 2\n");
    const int count = state.dmib.count;
    if (count == 0)
        return 0;
    if (const int result = table.store("dmib", state.dmib.elements.data(), DmibSize, count, group::Variables))
        return result;
    generator.header().setGroups("dmib", count);
    // The start bits are stored as single bytes, so the number passed to store is a byte count.
    // With 20 digital objects that is 20 / 8 + 2 = 4 bytes, while the header word set afterwards
    // is 20.
    if (const int result = table.store("durwert", state.durwert.data(), 1, int(state.durwert.size()),
                                       group::VariableValues))
        return result;
    // The panel counts the start bits by object.
    generator.header().setWord(348 + 2 * RunHeader::slotOf("durwert"), uint16_t(count));
    return 0;
}

int StoreVAMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VAMIB_Def, 'A');
    table.progress("VAMIB ");
    if (const int result = table.open())
        return result;
    if (!state.amib.prepared)
        return 0;
    const auto fill = [&](const PreparedRow& row, int position) {
        if (position >= state.amib.count)
            return 1;
        uint8_t* e = &state.amib.elements[size_t(position) * AmibSize];
        table.element(row.name, row.commonId);
        QByteArray name;
        fillStoredHead(table, e, row.name, row.pvId, row.fktId, &name);
        // Replaces the key left by limitValue with the position of the object it names. By now the
        // whole table has been numbered, so references to later objects resolve as well.
        if (row.upperType == 'A')
            putU32(e + 44, uint32_t(state.maps.find(mapname::Amib, state.amibUpperKeys[size_t(position)])));
        if (row.lowerType == 'A')
            putU32(e + 48, uint32_t(state.maps.find(mapname::Amib, state.amibLowerKeys[size_t(position)])));
        traceElement(table, "AMIB", position, name, e);
        if (table.log().isOpen())
            table.log().write("\n");
        return 0;
    };
    const int rc = eachPreparedRow<svAMIB>(table, "VAMIB", state.amib, fill);
    if (rc < 0)
        return rc;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VAMIB 2\n");
    const int count = state.amib.count;
    if (count == 0)
        return 0;
    if (const int result = table.store("amib", state.amib.elements.data(), AmibSize, count, group::Variables))
        return result;
    generator.header().setGroups("amib", count);
    ByteWriter values;
    // Runs to count and not to the size of the list, which has a place for every row, including
    // unused ones.
    for (int i = 0; i < count; ++i)
        values.u32(state.aurwert[size_t(i)]);
    return table.store("aurwert", values.data().data(), 4, count, group::VariableValues);
}

int StoreVSMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSMIB_Def, 'S');
    table.progress("VSMIB ");
    if (const int result = table.open())
        return result;
    if (!state.smib.prepared)
        return 0;
    const int count = state.smib.count;
    // Offsets first, then the texts; built to its real size and refused past 16 bits.
    std::vector<uint8_t> texts(size_t(count) * 2, 0);
    bool textsFit = true;
    QString lastName;
    const int cp = codePage(generator);
    // Reads the table instead of the prepared rows because the start text is not part of a
    // PreparedRow.
    const int rc = forUsedRows<svSMIB>(table, "VSMIB", [&](const svSMIB& row, int position) {
        if (position >= count)
            return 1;
        uint8_t* e = &state.smib.elements[size_t(position) * SmibSize];
        table.element(row.Name, row.CommonID);
        QByteArray name;
        fillStoredHead(table, e, row.Name, row.PVID, row.FktID, &name);
        // Once a text did not fit, the block will not be stored and the remaining texts are
        // skipped, but the loop goes on because each element still needs its head.
        if (textsFit) {
            // Marks an object without a start text. It cannot be mistaken for an offset, as the
            // size limit keeps real offsets below 0xFFFF.
            uint16_t offset = 0xFFFF;
            if (!row.DefStr.isEmpty()) {
                const QByteArray text = codepage::encode(row.DefStr, cp);
                if (texts.size() + size_t(text.size()) + 1 > size_t(SmibTextsMax)) {
                    generator.messages().infoMessage(TextStringTextsFull, CaptionError, row.Name);
                    table.countError();
                    textsFit = false;
                } else {
                    // Offsets count from the start of the block, including the offset list. With 3
                    // objects the first text lies at 6; if it has two bytes, its closing 0 makes
                    // the next one start at 9.
                    offset = uint16_t(texts.size());
                    texts.insert(texts.end(), text.begin(), text.end());
                    texts.push_back(0);
                }
            }
            // The address is taken after the insert, which may have moved the vector's memory.
            putU16(&texts[size_t(position) * 2], offset);
        }
        lastName = row.Name;
        traceElement(table, "SMIB", position, name, e);
        if (table.log().isOpen())
            table.log().printf(" index: %d; length: %d\n", int(readU16(e + 42)), int(e[44]));
        return 0;
    });
    if (rc < 0)
        return rc;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSMIB 2\n");
    if (count == 0)
        return 0;
    // Reached with 32768 or more objects that all lack a start text: the list alone then takes at
    // least 65536 bytes, and no single text has triggered the check in the loop.
    if (textsFit && texts.size() > size_t(SmibTextsMax)) {
        // Only the offsets, and already too many of them.
        generator.messages().infoMessage(TextStringTextsFull, CaptionError, lastName);
        table.countError();
        textsFit = false;
    }
    if (const int result = table.store("smib", state.smib.elements.data(), SmibSize, count, group::Variables))
        return result;
    generator.header().setGroups("smib", count);
    // The elements are stored even when their texts are refused; that error was counted above.
    if (!textsFit)
        return 0;
    if (const int result = table.store("SMIB_Texte", texts.data(), 1, int(texts.size()), group::Texts))
        return result;
    // Filled in after the texts were stored, so refused texts or a failed store leave the record
    // as it was. The size covers the offset list as well as the texts.
    TextIndexRecord& index = generator.smibTextIndex();
    index.fill(0);
    putU32(&index[0], generator.GetTableAddress());
    putU16(&index[4], uint16_t(int16_t(generator.lastBank())));
    putU16(&index[6], uint16_t(count));
    putU16(&index[8], uint16_t(texts.size()));
    putU16(&index[10], uint16_t(texts.size()));
    return 0;
}

qint64 PreparedVariableBytes(const EmitterState& state, char type)
{
    // A table of more elements than a 16-bit count is refused, not stored.
    auto table = [](qint64 count, int elementSize) { return count <= MaxElements ? count * elementSize : 0; };
    // The letters are the ones the emitters of the three tables are opened with. The sizes can be
    // asked for after the Prepare functions, before anything is stored; a table that is not
    // prepared counts as 0.
    switch (type) {
    case 'D':
        if (!state.dmib.prepared || state.dmib.count == 0)
            return 0;
        // For 20 digital objects this gives 20 * 46 + 4 = 924 bytes.
        return table(state.dmib.count, DmibSize) + table(qint64(state.durwert.size()), 1);
    case 'A':
        if (!state.amib.prepared || state.amib.count == 0)
            return 0;
        // Each analog object takes 58 bytes plus 4 for its entry in "aurwert", so 20 of them need
        // 1240.
        return table(state.amib.count, AmibSize) + table(state.amib.count, 4);
    case 'S':
        // Its texts may be refused: only the elements.
        return state.smib.prepared ? table(state.smib.count, SmibSize) : 0;
    default:
        return 0;
    }
}
