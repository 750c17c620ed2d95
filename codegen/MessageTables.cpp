// The message tables "errormsg", "statusmsg" and "systemmsg". Error and status messages
// are raised by a bit of a process variable: each step checks that no two of its messages
// share a bit of one PLC address, and takes its special objects, colours and group base
// from the table's default record.
#include "ByteWriter.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CID2Pos.h"
#include "CVColorArray.h"
#include "GeneratorDocument.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr int MessageSize = 22;
constexpr int SystemMessageSize = 16;
constexpr int ElementListTable = 129;
constexpr unsigned CaptionError = 51553;
constexpr int SpecialObjects = 6;
// The colour bytes follow the six special-object words in the header.
constexpr int ColourOffset = 2 * SpecialObjects;


struct MessageKind {
    const TableDefinition& definition;
    int code;
    const char* name;
    const char* table;
    const char* textMap;
    int headerBase;
    bool leavesOut;  // refused error messages are left out; status messages stay
};

const MessageKind ErrorMessages{VERRORMSG_Def,        'E', "VERRORMSG", "errormsg", "VERRORMSG_TEXT",
                                RunHeader::ErrorMessageSpecials, true};
const MessageKind StatusMessages{VSTATUSMSG_Def,        'F', "VSTATUSMSG", "statusmsg", "VSTATUSMSG_TEXT",
                                 RunHeader::StatusMessageSpecials, false};

// The colour array of the project, prepared for the panel's palette; null without one.
CVColorArray* targetColours(CCodeGenerator& generator, CDAOColorSet& set)
{
    CVColorArray* colours = set.GetColorArray();
    if (colours)
        colours->InitTarget(generator.targetColourCount(), 0);
    return colours;
}

struct MessageSettings {
    std::array<uint8_t, 3> foreground{9, 10, 12};
    uint8_t background = 15;
    uint16_t groupBase = 0;
};

// The settings of the default record; the special objects and colours go to the header.
MessageSettings readSettings(TableEmitter& table, const MessageKind& kind, const svERRORMSG& defaults)
{
    CCodeGenerator& generator = table.generator();
    RunHeader& header = generator.header();
    MessageSettings settings;
    // The options page keeps the special objects as element rows under the default record's
    // [TextID]. Their reads must not disturb the table's own walk: they go through the own set.
    if (CDaoUserRecordset* lists = OwnSet(generator, table.state(), ElementListTable); lists && defaults.TextID > 0) {
        svElementList entry;
        for (int rc = lists->Read(defaults.TextID, &entry); rc == 0; rc = lists->Read(-1, &entry)) {
            const char* map = nullptr;
            switch (entry.Index) {
            case 1:
            case 2:
            case 3: map = kind.textMap; break;
            case 4: map = mapname::PrintRecords; break;
            case 5:
            case 6: map = mapname::Dmib; break;
            default: continue;
            }
            header.setWord(kind.headerBase + 2 * (entry.Index - 1), table.position(map, entry.TargetID));
        }
    }
    CDAOColorSet colourSet(generator.document()->projectDatabase());
    if (CVColorArray* colours = targetColours(generator, colourSet); colours && defaults.ColorID > 0) {
        for (const svColor* c = colours->FindForTarget(defaults.ColorID); c;
             c = colours->FindNextForTarget(defaults.ColorID)) {
            if (c->State < 1 || c->State > 3)
                continue;
            settings.foreground[size_t(c->State - 1)] = c->FgColor;
            settings.background = c->BgColor;
        }
    }
    const int at = kind.headerBase + ColourOffset;
    header.setWord(at, uint16_t(settings.foreground[0] | settings.foreground[1] << 8));
    header.setWord(at + 2, uint16_t(settings.foreground[2] | settings.background << 8));
    settings.groupBase = uint16_t(defaults.ErrorGroup);
    return settings;
}

void clearSpecialObjects(RunHeader& header, const MessageKind& kind)
{
    for (int i = 0; i < SpecialObjects; ++i)
        header.setWord(kind.headerBase + 2 * i, 0xFFFF);
}

// The bit check of one step: no two messages on the same bit of one PLC address.
class BitCheck {
public:
    BitCheck(CCodeGenerator& generator, EmitterState& state) : m_pcs(OwnSet(generator, state, 'U'))
    {
        m_map.Init(m_pcs, 'U', &generator.errorCount(), 0, 1);
        m_map.SetSortMode(3);
        m_map.SetWarnMode(3);
        m_map.SetIDS_Caption(CaptionError);
    }

    // True when the message's process variable was read and its bit taken; a refusal is
    // reported by the map and counted as one error.
    bool enter(const svERRORMSG& message, int position)
    {
        svPC pc;
        if (!m_pcs || m_pcs->Read(message.PVID, &pc) != 0)
            return false;
        const std::pair<int32_t, int32_t> connection{pc.DriverID, pc.StationID};
        auto known = std::find(m_connections.begin(), m_connections.end(), connection);
        if (known == m_connections.end())
            known = m_connections.insert(m_connections.end(), connection);
        const long number = long(known - m_connections.begin());
        const bool offset = message.BitOffset > 0;
        const long bit = offset ? long(pc.Adr_Bit) + message.BitOffset : long(pc.Adr_Bit);
        const long bound = offset ? long(pc.Length) : long(pc.Adr_Bit) + 1;
        // The bit is the first value, so that the map's bound applies to it; the two keys
        // are (offset, bit) and (connection, base).
        return m_map.SpecialStore(message.PVID, std::min(position, 0xFFFF), bit, pc.Adr_Offs, pc.Adr_Base, number,
                                  bound) == 0;
    }

private:
    CDaoUserRecordset* m_pcs;
    CID2Pos m_map;
    std::vector<std::pair<int32_t, int32_t>> m_connections;
};

int storeMessages(CCodeGenerator& generator, EmitterState& state, const MessageKind& kind)
{
    TableEmitter table(generator, state, kind.definition, kind.code);
    table.progress(kind.name);
    RunHeader& header = generator.header();
    BitCheck check(generator, state);
    if (kind.leavesOut)
        clearSpecialObjects(header, kind);
    if (const int result = table.open(kind.leavesOut ? kind.name : nullptr))
        return result;
    std::vector<uint8_t> elements(size_t(table.rowCount()) * MessageSize, 0);
    svERRORMSG row;
    if (table.set().Read(0, &row) != 0)
        return -1;
    if (!kind.leavesOut)
        clearSpecialObjects(header, kind);
    const MessageSettings settings = readSettings(table, kind, row);

    int made = 0;
    bool lastLeftOut = false;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        // More rows than counted at the opening (someone wrote meanwhile): no room.
        if (made >= table.rowCount())
            break;
        table.element(row.Name, row.CommonID);
        uint8_t* e = &elements[size_t(made) * MessageSize];
        putU16(e + 0, table.position(mapname::ProcessVariables, row.PVID));
        putU16(e + 2, uint16_t(row.BitOffset));
        bool leftOut = lastLeftOut;
        if (row.PVID >= 1) {
            leftOut = !check.enter(row, made);
            lastLeftOut = leftOut;
        }
        if (kind.leavesOut && leftOut) {
            std::fill(e, e + MessageSize, 0);
            continue;
        }
        putU16(e + 4, table.position(kind.textMap, row.TextID));
        putU16(e + 6, uint16_t(row.ErrorNumber));
        putU16(e + 8, table.position(mapname::MibLists, row.DDIBID));
        putU16(e + 10, table.position(mapname::Functions, row.FktID));
        e[12] = row.FktState;
        putU16(e + 14, uint16_t(settings.groupBase + (uint16_t(row.ErrorGroup) & 0x1FFF)));
        e[16] = settings.foreground[0];
        e[17] = settings.background;
        putU16(e + 18, table.position(mapname::Pages, row.HelpID));
        e[20] = row.Prio;
        if (table.map())
            table.map()->Store(row.CommonID, made);
        ++made;
    }
    if (rc < 0)
        return rc;
    if (table.log().isOpen())
        table.log().printf("Codegenerator Store %s\n", kind.name);
    if (made == 0)
        return 0;
    if (const int result = table.store(kind.table, elements.data(), MessageSize, made, group::Messages))
        return result;
    header.setGroups(kind.table, made);
    return 0;
}

}  // namespace

int StoreVERRORMSG(CCodeGenerator& generator, EmitterState& state)
{
    return storeMessages(generator, state, ErrorMessages);
}

int StoreVSTATUSMSG(CCodeGenerator& generator, EmitterState& state)
{
    return storeMessages(generator, state, StatusMessages);
}

int StoreVSYSTEMMSG(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSYSTEMMSG_Def, 'I');
    table.progress("VSYSTEMMSG");
    if (const int result = table.open())
        return result;
    std::vector<uint8_t> elements(size_t(table.rowCount()) * SystemMessageSize, 0);
    CDAOColorSet colourSet(generator.document()->projectDatabase());
    CVColorArray* colours = targetColours(generator, colourSet);
    int made = 0;
    svSYSTEMMSG row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        if (made >= table.rowCount())
            break;
        table.element(row.Name, row.CommonID);
        uint8_t* e = &elements[size_t(made) * SystemMessageSize];
        putU16(e + 0, table.position("VSYSTEMMSG_TEXT", row.TextID));
        putU16(e + 2, uint16_t(row.ErrorNumber));
        putU16(e + 4, table.position(mapname::PageFields, row.DDIBID));
        putU16(e + 6, table.position(mapname::Functions, row.FktID));
        e[8] = row.FktState;
        e[9] = uint8_t(row.ErrorGroup);
        if (const svColor* c = colours && row.ColorID > 0 ? colours->FindForTarget(row.ColorID) : nullptr) {
            e[10] = c->FgColor;
            e[11] = c->BgColor;
        }
        putU16(e + 12, table.position(mapname::Pages, row.HelpID));
        e[14] = row.Prio;
        ++made;
    }
    if (rc < 0)
        return rc;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSYSTEMMSG\n");
    if (made == 0)
        return 0;
    if (const int result = table.store("systemmsg", elements.data(), SystemMessageSize, made, group::Messages))
        return result;
    generator.header().setGroups("systemmsg", made);
    return 0;
}
