// The small tables of conditions ("extattribute"), multiplexed references ("multiplex"),
// fast keys ("keytab") and the panel's fixed windows ("windowdef"). Every table is built
// in a buffer of its own, as large as its elements need.
#include "ByteWriter.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "CVColorArray.h"
#include "CDeviceDll.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Turns four kinds of database rows into the packed tables the panel reads. Each Store function
// opens its source through a TableEmitter, builds all elements in memory and hands them over in
// one store call; with no elements it returns 0 and stores nothing. Ids in the rows become
// positions through the run's maps, so a table that is referred to must have filled its map
// earlier. Conditions and multiplex elements fill maps of their own in turn. The element sizes
// below must equal the bytes written for each element, since the count is all that is passed
// besides them.
constexpr int ConditionSize = 18;
constexpr int MultiplexSize = 6;
constexpr int KeySize = 18;
constexpr int WindowSize = 28;
constexpr int WindowCount = 14;
constexpr int ConditionCode = 133;
constexpr int MultiplexCode = 132;
constexpr uint8_t LastOfGroup = 0x80;
constexpr unsigned TextMissing = 51613;
constexpr unsigned TextWhere = 51621;
constexpr unsigned TextListMissing = 41890;
constexpr unsigned CaptionError = 51553;
constexpr unsigned CaptionWarning = 51554;

// The value an operand of a condition stores in its 4-byte slot.
uint32_t operandValue(TableEmitter& table, uint8_t kind, double value)
{
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. A value of 3000000000 becomes 2147483647.
    const long key = long(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                                     double(std::numeric_limits<int32_t>::max())));
    switch (kind) {
    case 'A':
        return table.position(mapname::Amib, key);
    case 'D':
        return table.position(mapname::Dmib, key);
    // A constant is kept as the bit pattern of a 32-bit float, so 1.0 is stored as 0x3F800000.
    case 'K': {
        const float f = float(value);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        return bits;
    }
    default:
        return 0;
    }
}

// The number after the source letter of a constant-or-variable text.
double operandNumber(const QString& text) { return LeadingNumber(QStringView(text).mid(1)); }

// Fills one 18-byte element: three operand kinds, the condition, the operands in bytes 4 to 13,
// three colour bytes and the state. The caller may change byte 3 afterwards to mark the end of a
// group.
void fillCondition(TableEmitter& table, CVColorArray* colours, const svCondition& row, uint8_t* e)
{
    e[0] = row.MibType;
    e[1] = row.MibType1;
    e[2] = row.MibType2;
    e[3] = row.Condition;
    // In this order: operand 1 covers the upper half of operand 0.
    putU32(e + 4, operandValue(table, row.MibType, double(row.MibID)));
    putU32(e + 6, operandValue(table, row.MibType1, operandNumber(row.Mib1.toString())));
    putU32(e + 10, operandValue(table, row.MibType2, operandNumber(row.Mib2.toString())));
    // Without a colour set, a colour id above 0 or a match, the three colour bytes stay 0.
    const svColor* colour = colours && row.ColorID > 0 ? colours->FindForTarget(row.ColorID) : nullptr;
    e[14] = colour ? colour->Attrib : 0;
    e[15] = colour ? colour->FgColor : 0;
    e[16] = colour ? colour->BgColor : 0;
    e[17] = row.State;
}

// The fixed names of the windows 1 to 14, six characters each.
const char* const WindowNames[WindowCount] = {"displc", "time  ", "sysmsg", "errmsg", "help  ", "alarm ", "menue ",
                                              "hcopy ", "popwin", "dialog", "popwin", "popwin", "popwin", "stamsg"};

}  // namespace

// Works in two passes: the first collects the groups in the order in which their first rows
// appear, the second reads the rows group by group. This way the conditions of a group lie next to
// each other, and one position is enough to find them.
int StoreVCONDITION(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VCONDITION_Def, ConditionCode);
    table.progress("VCONDITION");
    if (const int result = table.open(mapname::Conditions))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VCONDITION\n");
    table.element(QString(), 0);

    std::vector<int32_t> groups;
    {
        QSet<int32_t> seen;
        svCondition row;
        int rc = table.first(&row);
        for (; rc == 0; rc = table.next(&row))
            if (row.ParentID >= 1 && !seen.contains(row.ParentID)) {
                seen.insert(row.ParentID);
                groups.push_back(row.ParentID);
            }
        // A negative code is an error and ends the step; a positive one just means that there are
        // no more rows.
        if (rc < 0)
            return rc;
    }

    GeneratorDocument* document = generator.document();
    CDAOColorSet colourSet(document ? document->projectDatabase() : nullptr);
    CVColorArray* colours = colourSet.GetColorArray();
    // The colours must be fitted to the panel's palette before fillCondition looks any of them up.
    if (colours)
        colours->InitTarget(generator.targetColourCount(), 0);

    const bool compressed = generator.compressFunCon() != 0;
    std::vector<uint8_t> entries;
    // Room for each row and one closing element per group: 5 rows in 2 groups need at most 7 * 18
    // = 126 bytes.
    entries.reserve(size_t(table.rowCount() + long(groups.size())) * ConditionSize);
    for (const int32_t group : groups) {
        const int first = int(entries.size() / ConditionSize);
        // The map gets the index of the group's first element. Groups of 3 and 2 rows start at 0
        // and 3 when compressed, and at 0 and 4 when each has a closing element.
        table.map()->Store(group, first);
        svCondition row;
        int rc = table.set().Read(group, &row);
        for (; rc == 0; rc = table.set().Read(-1, &row)) {
            // Growing the vector may move it, so the element's address is taken after the resize
            // and not kept for the next row.
            entries.resize(entries.size() + ConditionSize, 0);
            fillCondition(table, colours, row, &entries[entries.size() - ConditionSize]);
        }
        if (rc < 0)
            return rc;
        if (compressed) {
            // A group that gave no rows is left unmarked, as the last element would then belong to
            // the group before it.
            if (int(entries.size() / ConditionSize) > first)
                entries[entries.size() - ConditionSize + 3] |= LastOfGroup;
        } else {
            // Uncompressed groups end with an element of their own, all zero but for 0xFF in the
            // condition byte.
            entries.resize(entries.size() + ConditionSize, 0);
            entries[entries.size() - ConditionSize + 3] = 0xFF;
        }
    }
    if (entries.empty())
        return 0;
    return table.store("extattribute", entries.data(), ConditionSize, int(entries.size() / ConditionSize),
                       group::Fields);
}

// Goes by the document's owner map instead of the table's rows, so a reference that nothing uses
// takes no element. The first entry with an id of 0 or less ends the map.
int StoreVMULTIPLEX(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VMULTIPLEX_Def, MultiplexCode);
    table.progress("VMULTIPLEX");
    if (const int result = table.open(mapname::Multiplex))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VMULTIPLEX\n");

    GeneratorDocument* document = generator.document();
    CDaoUserRecordset collections(VCOLLECTION_Def, document->projectDatabase());
    const bool haveCollections = collections.FindTable() >= 0 && collections.Open(QString(), 0) == 0;
    const QString tableName = g_lpszCodeGeneratorTabelle;

    ByteWriter entries;
    int count = 0;
    for (const OwnerMapEntry& entry : document->ownerMap(MultiplexCode)) {
        if (entry.id <= 0)
            break;
        if (entry.uses == 0)
            continue;
        svMULTIPLEX row;
        const int rc = table.set().Read(entry.id, &row);
        if (rc < 0)
            return rc;
        // An owner without a row is passed over silently; it gets no element and no place in the
        // map.
        if (rc != 0 || row.ParentID < 1)
            continue;
        table.element(QString::number(row.ParentID), row.ParentID);

        uint16_t index = 0xFFFF;
        if (row.MibType == 'A')
            index = table.position(mapname::Amib, row.MibID);
        else if (row.MibType == 'D')
            index = table.position(mapname::Dmib, row.MibID);

        long list = row.MuxTabID;
        // With state 1 the number names a collection, which in turn names the list; otherwise it
        // is the list's id itself. A collection that cannot be read gives a warning, and the
        // lookup goes on with list 0.
        if (row.State == 1) {
            svCOLLECTION collection;
            if (haveCollections && row.MuxTabID > 0 && collections.Read(row.MuxTabID, &collection) == 0) {
                list = collection.MIBListID;
            } else {
                const QString where =
                    formatMessage(loadText(TextWhere), {tableName, QString::number(row.ParentID)});
                generator.messages().infoMessage(TextMissing, CaptionWarning, where, QString::number(row.MuxTabID),
                                                 collections.GetTBName());
                ++generator.warningCount();
                list = 0;
            }
        }
        const int listPosition = state.maps.find(mapname::MibLists, list);
        CID2Pos* lists = state.maps.map(mapname::MibLists);
        // Get1 takes no id and answers for the entry found just before, so no other lookup in this
        // map may come between.
        const long objects = listPosition >= 0 && lists ? lists->Get1() : 0;
        // Without the list table in the run (its map unbound) the lists have no positions to miss.
        if (listPosition < 0 && lists) {
            generator.messages().infoMessage(TextListMissing, CaptionError, QString::number(row.ParentID));
            table.countError();
        }
        // One byte, one byte and two words make the six bytes of MultiplexSize. A list that was
        // not found goes in as 0xFFFF.
        entries.u8(uint8_t(objects));
        entries.u8(row.MibType);
        entries.u16(index);
        entries.u16(uint16_t(listPosition));
        // The position counts written elements, not owners, so skipped owners leave no gap.
        table.map()->Store(row.ParentID, count);
        ++count;
    }
    if (count == 0)
        return 0;
    return table.store("multiplex", entries.data().data(), MultiplexSize, count, group::Other);
}

// Writes one 18-byte element per valid row: four bytes for the function, four for each of the
// three variables and two for the key. The table is opened without a map.
int StoreVFASTKEY(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VFASTKEY_Def, 'M');
    table.progress("VFASTKEY");
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VFASTKEY\n");
    ByteWriter entries;
    int count = 0;
    svFASTKEY row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        table.element(row.Name, row.CommonID);
        const uint16_t funct = table.position(mapname::Functions, row.FktID);
        entries.u16(funct);
        entries.u8(row.FktState);
        entries.u8(row.KeyFkt);
        // Each variable takes four bytes, its position and then the word 0xFFFF.
        for (const int32_t pv : {row.FKeyID, row.LedID, row.LedID2}) {
            entries.u16(table.position(mapname::ProcessVariables, pv));
            entries.u16(0xFFFF);
        }
        entries.u8(row.KeyPos);
        entries.u8(row.Key);
        if (table.log().isOpen())
            table.log().printf("\tKey: %2d; funct: %3d; keyfunct: %2d; key: %3d;\n", count, int(funct),
                               int(row.KeyFkt), int(row.Key));
        ++count;
    }
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    return table.store("keytab", entries.data().data(), KeySize, count, group::Other);
}

// Places the windows by key instead of by row order, so the panel can find window n as element n -
// 1. Address, bank and count go into the header after a successful store.
int StoreVWINDOW(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VWINDOW_Def, 'W');
    table.progress("VWINDOW");
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VWINDOW\n");
    // Every slot up to the highest key, those without a row all zero.
    std::vector<uint8_t> elements(size_t(WindowCount) * WindowSize, 0);
    int count = 0;
    svWINDOW row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        // The key is also the index into the names and the buffer, so keys outside 1 to 14 must be
        // left out here.
        if (row.CommonID < 1 || row.CommonID > WindowCount)
            continue;
        state.currentElementId = row.CommonID;
        ByteWriter e;
        for (const qint16 v : {row.Left, row.Top, row.Right, row.Bottom, row.AltLeft, row.AltTop, row.Style})
            e.i16(v);
        e.u8(uint8_t(row.CommonID));
        e.u8(row.ChrSet);
        e.u8(row.FgColor);
        e.u8(row.BgColor);
        e.u8(row.FrameColor);
        e.u8(row.Prio);
        // Seven bytes are the six characters and their closing zero; with the zero after them the
        // element comes to 14 + 6 + 7 + 1 = 28 bytes. A shorter name in the list would be read
        // past its end.
        e.bytes(WindowNames[row.CommonID - 1], 7);
        e.u8(0);
        // Key 3 goes to byte 56. A second row with the same key replaces the first.
        std::memcpy(&elements[size_t(row.CommonID - 1) * WindowSize], e.data().data(), WindowSize);
        // The count is the highest key, not the number of rows: windows 1 and 5 alone make five
        // elements, with 2 to 4 all zero.
        count = std::max(count, int(row.CommonID));
    }
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    if (const int result = table.store("windowdef", elements.data(), WindowSize, count, group::Other))
        return result;
    // The window table has header fields of its own, outside the table slots.
    RunHeader& header = generator.header();
    // Address and bank describe the table stored last, so they are read before anything else is
    // stored.
    header.setLong(RunHeader::WindowDefAddress, generator.GetTableAddress());
    header.setWord(RunHeader::WindowDefBank, uint16_t(generator.lastBank()));
    header.setWord(RunHeader::WindowDefCount, uint16_t(count));
    return 0;
}
