// The tables of owned rows: variable lists "miblist", softkey bars "softk" and scales
// "scale", each only for the owners the consistency update found referenced, and the
// print records "drupro" (numbered early, written late). Built to the size they need.
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "GeneratorDocument.h"
#include "GlobalStrings.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Bytes per output row. Each size must equal what the ByteWriter calls of its table add up to,
// because store gets a row size and a count, not a byte length. A scale row is 1 + 1 + 4 + 4 + 1 +
// 1 = 12.
constexpr int MiblistSize = 4;
constexpr int SoftkSize = 8;
constexpr int ScaleSize = 12;
constexpr int DruproSize = 39;
// Each code serves twice, to open the table and to look up its referenced owners.
constexpr int MibListCode = 130;
constexpr int ScaleCode = 135;
constexpr int SoftkeyCode = 136;
constexpr int SoftkeyPictureSize = 32;

// The referenced owners of a table code in the update's order: an id of 0 or below ends
// the list, an owner nobody refers to is left out.
std::vector<int32_t> referencedOwners(CCodeGenerator& generator, int tableCode)
{
    std::vector<int32_t> owners;
    // Ids 5 (used), 7 (uses 0), 9 (used), 0, 12 give 5 and 9; 12 lies behind the end mark.
    for (const OwnerMapEntry& entry : generator.document()->ownerMap(tableCode)) {
        if (entry.id <= 0)
            break;
        if (entry.uses != 0)
            owners.push_back(entry.id);
    }
    return owners;
}

template <class Row>
int readOwned(CDaoUserRecordset& set, int32_t owner, std::vector<Row>& rows)
{
    // Read(owner) fetches the first row and Read(-1) each further one. A positive code is the
    // normal end, also for an owner without rows, and is returned as 0; a negative one goes back
    // to the caller as the error.
    rows.clear();
    Row row;
    int rc = set.Read(owner, &row);
    for (; rc == 0; rc = set.Read(-1, &row))
        rows.push_back(row);
    return rc < 0 ? rc : 0;
}

uint16_t listEntry(TableEmitter& table, const svMibList& row)
{
    // Four kinds are written as a position in their own map, while K carries the number itself,
    // cut to its low 16 bits: 70000 becomes 4464. An unknown kind gives 0xFFFF, the value the
    // list's end row also begins with.
    switch (row.MibType) {
    case 'A': return table.position(mapname::Amib, row.MibID);
    case 'D': return table.position(mapname::Dmib, row.MibID);
    case 'S': return table.position(mapname::Smib, row.MibID);
    case 'C': return table.position(mapname::Curves, row.MibID);
    case 'K': return uint16_t(uint32_t(row.MibID));
    default: return 0xFFFF;
    }
}

uint8_t keyCode(qint16 index)
{
    // One of the top three bits selects an offset that is added to the low bits: 0x2005 gives
    // 0x85, 0x4005 gives 0x45 and 0x8005 gives 0xC5. With none or several of them set, nothing is
    // added.
    const unsigned value = uint16_t(index);
    uint8_t code = uint8_t(value & 0x2F);
    switch (value & 0xE000) {
    case 0x2000: code += 0x80; break;
    case 0x4000: code += 0x40; break;
    case 0x8000: code += 0xC0; break;
    default: break;
    }
    return code;
}

// A scale limit from its kind and its text (the kind letter and a number).
uint32_t scaleLimit(TableEmitter& table, uint8_t kind, const QString& text, int decimals)
{
    // A row without a kind gets all ones, and its text is not parsed.
    if (kind == 0 || kind == ' ')
        return 0xFFFFFFFFu;
    // The first character is the kind letter, so "K12.5" leaves "12.5" to be parsed.
    const double number = LeadingNumber(QStringView(text).mid(1));
    switch (kind) {
    case 'A':
        return table.position(mapname::Amib, long(std::clamp(number, 0.0, double(std::numeric_limits<int32_t>::max()))));
    case 'K': {
        // With decimals the limit is written as the bit pattern of a 32-bit float, so 1.5 becomes
        // 0x3FC00000. memcpy is used because reading a float through an integer pointer is
        // undefined.
        if (decimals != 0) {
            const float f = float(number);
            uint32_t bits = 0;
            std::memcpy(&bits, &f, 4);
            return bits;
        }
        // Fraction dropped; out of range clamps rather than being undefined.
        if (std::isnan(number))
            return 0;
        // 12.9 becomes 12 and 5e9 becomes 2147483647. NaN has to be caught before this, since
        // clamping does not turn it into a number that can be cast.
        const double whole = std::clamp(std::trunc(number), double(std::numeric_limits<int32_t>::min()),
                                        double(std::numeric_limits<int32_t>::max()));
        return uint32_t(int32_t(whole));
    }
    default:
        return 0;
    }
}

// A print record takes part when it is a real object, used or not to be left out unused.
bool takesPart(const svPRINTRECORD& row) { return row.CommonID >= 1 && (row.UseCount >= 1 || (row.State & 1) == 0); }

// [Lines] of a page; 0 when it is not found.
uint16_t pageLines(CCodeGenerator& generator, EmitterState& state, int32_t pageId)
{
    CDaoUserRecordset* pages = OwnSet(generator, state, 'P');
    svFTAST page;
    // A successful read is not enough: the row must also carry the id that was asked for.
    if (!pages || pageId < 1 || pages->Read(pageId, &page) != 0 || page.CommonID != pageId)
        return 0;
    return uint16_t(page.Lines);
}

}  // namespace

// Writes one run of rows per referenced list, closed by an end row, and maps the list id to its
// first row and its row count. Lists of 3 and 2 rows start at 0 and 4 and make 7 rows in all.
int StoreVMIBLIST(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VMIBLIST_Def, MibListCode);
    table.progress("VMIBLIST");
    if (const int result = table.open(mapname::MibLists))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VMIBLIST\n");
    std::vector<uint8_t> elements;
    int count = 0;
    std::vector<svMibList> rows;
    for (const int32_t list : referencedOwners(generator, MibListCode)) {
        if (const int rc = readOwned(table.set(), list, rows))
            return rc;
        // Rows with the same Index keep their reading order, which a plain sort would leave open.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const svMibList& a, const svMibList& b) { return a.Index < b.Index; });
        // Must come before the rows are added, while count is still the index of the list's first
        // row.
        table.map()->Store1(list, count, long(rows.size()));
        for (const svMibList& row : rows) {
            ByteWriter e;
            e.u16(listEntry(table, row));
            e.u8(row.MibType);
            e.u8(row.State);
            elements.insert(elements.end(), e.data().begin(), e.data().end());
            ++count;
        }
        // The end row counts like any other, so the start of the next list allows for it. A list
        // without rows consists of this row alone.
        const uint8_t end[MiblistSize] = {0xFF, 0xFF, 0, 0};
        elements.insert(elements.end(), end, end + MiblistSize);
        ++count;
        if (table.log().isOpen() && !rows.empty()) {
            const svMibList& last = rows.back();
            table.log().printf("\tVMIBLIST: ParentID: %d; Index: %d; MibID: %d; MibType: %c;\n", int(last.ParentID),
                               int(last.Index), int(last.MibID), char(last.MibType));
        }
    }
    if (count == 0)
        return 0;
    return table.store("miblist", elements.data(), MiblistSize, count, group::Lists);
}

// Writes the keys of each referenced bar in reading order, followed by an end row. Pictures are
// stored on the way, so a failure there leaves before the table itself is handed to store.
int StoreVSOFTKEY(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSOFTKEY_Def, SoftkeyCode);
    table.progress("VSOFTKEY");
    if (const int result = table.open(mapname::Softkeys))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSOFTKEY\n");
    std::vector<uint8_t> elements;
    int count = 0;
    std::vector<svSOFTKEY> rows;
    for (const int32_t bar : referencedOwners(generator, SoftkeyCode)) {
        table.map()->Store(bar, count);
        if (const int rc = readOwned(table.set(), bar, rows))
            return rc;
        for (const svSOFTKEY& row : rows) {
            table.element(QString(), row.ParentID);
            uint16_t picture = 0xFFFF;
            if (!row.Grafic.isEmpty()) {
                // Set afresh for each key, so that a size changed by one call does not carry over
                // to the next.
                int width = SoftkeyPictureSize;
                int height = SoftkeyPictureSize;
                const int answer = StoreTablePicture(generator, state, row.Grafic, width, height, 0);
                // A generator error ends the run whatever the answer says.
                if (generator.errorCode() < 0)
                    return generator.errorCode();
                // An answer of -1 is let through: the cast below turns it into 0xFFFF, the value
                // of a key without a picture.
                if (answer < -1)
                    return answer;
                picture = uint16_t(answer);
            }
            ByteWriter e;
            e.u16(picture);
            e.u16(table.position(mapname::Functions, row.FktID));
            e.u8(0);
            e.u8(row.KeyPos);
            e.u8(keyCode(row.Index));
            e.u8(0);
            elements.insert(elements.end(), e.data().begin(), e.data().end());
            ++count;
        }
        // The end mark sits in byte 6, where a key row has its key code. keyCode cannot produce
        // 0xFF, as its largest result is 0x2F + 0xC0 = 0xEF.
        const uint8_t end[SoftkSize] = {0, 0, 0, 0, 0, 0, 0xFF, 0};
        elements.insert(elements.end(), end, end + SoftkSize);
        ++count;
    }
    if (count == 0)
        return 0;
    return table.store("softk", elements.data(), SoftkSize, count, group::Other);
}

// Scales get no end rows. Each row has its own map entry instead, stored under the owner's id
// together with ScalID, and an owner without rows adds nothing.
int StoreVSCAL(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSCAL_Def, ScaleCode);
    table.progress("VSCAL");
    if (const int result = table.open(mapname::Scales))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSCAL\n");
    std::vector<uint8_t> elements;
    int count = 0;
    std::vector<svSCAL> rows;
    for (const int32_t owner : referencedOwners(generator, ScaleCode)) {
        if (const int rc = readOwned(table.set(), owner, rows))
            return rc;
        for (const svSCAL& row : rows) {
            ByteWriter e;
            e.u8(row.ScalOplType);
            e.u8(row.ScalUplType);
            // DecimalSet applies to both limits: 0 writes K limits as integers, anything else as
            // floats.
            e.u32(scaleLimit(table, row.ScalOplType, row.ScalOpl, row.DecimalSet));
            e.u32(scaleLimit(table, row.ScalUplType, row.ScalUpl, row.DecimalSet));
            e.u8(row.DecimalSet);
            e.u8(row.ScalColor);
            elements.insert(elements.end(), e.data().begin(), e.data().end());
            table.map()->Store(row.ParentID, count, row.ScalID);
            ++count;
        }
    }
    if (count == 0)
        return 0;
    return table.store("scale", elements.data(), ScaleSize, count, group::Other);
}

// First pass: only numbers the records that take part and writes no table. StoreVPRINTRECORD2 must
// walk them in the same order with the same filter, or the numbers given out here point at the
// wrong rows.
int StoreVPRINTRECORD1(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VPRINTRECORD_Def, 'Z');
    table.progress("VPRINTRECORD 1");
    if (const int result = table.open(mapname::PrintRecords))
        return result;
    int number = 0;
    svPRINTRECORD row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (!takesPart(row))
            continue;
        g_lpszCodeGeneratorElement = row.Name;
        table.map()->Store(row.CommonID, number++);
    }
    // Otherwise the last record's name would stay in the global after this pass.
    g_lpszCodeGeneratorElement.clear();
    return rc < 0 ? rc : 0;
}

// Second pass: writes the rows behind the numbers of StoreVPRINTRECORD1. The maps of the pages and
// variables a record refers to have to be filled by now, as their positions go into the row.
int StoreVPRINTRECORD2(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VPRINTRECORD_Def, 'Z');
    table.progress("VPRINTRECORD 2");
    // The map stays as the first pass numbered it.
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VPRINTRECORD 2\n");
    std::vector<uint8_t> elements;
    int number = 0;
    svPRINTRECORD row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (!takesPart(row))
            continue;
        table.element(row.Name, row.CommonID);
        ByteWriter e;
        e.u16(table.position(mapname::Pages, row.HeadPageID));
        e.u16(table.position(mapname::Pages, row.TabPageID));
        e.u16(table.position(mapname::Pages, row.FeetPageID));
        e.i16(row.Columns);
        e.i16(row.Lines);
        // Line counts are read from the page rows themselves, with a separate read for each of the
        // three pages.
        e.u16(pageLines(generator, state, row.HeadPageID));
        e.u16(pageLines(generator, state, row.TabPageID));
        e.u16(pageLines(generator, state, row.FeetPageID));
        e.u16(0xFFFF);
        e.u16(table.position(mapname::Amib, row.PagenumMibID));
        e.i16(row.Border);
        // The order in this list is the order of the six positions in the row.
        for (const int32_t digital :
             {row.ProtoOnID, row.ProtoTrgID, row.ProtoDatID, row.ProtoPrID, row.ProtoDruckID, row.ProtoDiskID})
            e.u16(table.position(mapname::Dmib, digital));
        e.u16(table.position(mapname::Smib, row.FileNameID));
        // Bit 0x10 of State decides what CycleTime holds: the id of a variable, written as its
        // position, or the plain value, cut to 16 bits.
        e.u16((row.State & 0x10) ? table.position(mapname::Amib, row.CycleTime) : uint16_t(uint32_t(row.CycleTime)));
        e.u8(row.State);
        elements.insert(elements.end(), e.data().begin(), e.data().end());
        if (table.log().isOpen())
            table.log().printf("\tPrintRecord: %3d '%s';\n", number, row.Name.toLocal8Bit().constData());
        ++number;
    }
    // Rows collected before a read error are dropped with it.
    if (rc < 0)
        return rc;
    if (number == 0)
        return 0;
    return table.store("drupro", elements.data(), DruproSize, number, group::Other);
}
