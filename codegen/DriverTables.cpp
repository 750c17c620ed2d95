// The communication tables: the drivers in use numbered by a first pass, "linepar" (one
// element per driver line, with the lines' protocol codes in the area trailer), "pv" (the
// PLC connections in use) and "stationpar" (the stations of every driver line).
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CID2Pos.h"
#include "DriverLines.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "MapNames.h"
#include "PlcHostExports.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <QHash>

#include <cmath>

namespace {

constexpr int DriverTableCode = 'V';
constexpr int PortTableCode = 'O';
constexpr int ConnectionTableCode = 'U';
constexpr int StationTableCode = 146;
constexpr int MaxDrivers = 4;
// Must equal the bytes lineElement writes: 5 for station, count and cycle, 12 for the next three
// values, 24 for the serial parameters, then 2 + 8 + 2, in all 53.
constexpr int LineparSize = 53;
// Fourteen 16-bit values, as StoreVPC writes them: 14 * 2 = 28.
constexpr int PvSize = 28;
// Four 16-bit values and 18 connections of 2 + 4 bytes each: 8 + 108 = 116. Adding or dropping a
// connection in StoreVSTATION changes this size.
constexpr int StationparSize = 116;
// A connection of this type addresses bits: its length is given in bits.
constexpr int BitStringType = 16;

constexpr unsigned TooManyDrivers = 84300;
constexpr unsigned NoDriverInUse = 7445;
constexpr unsigned CaptionWarning = 51554;
constexpr int ErrorLine = 2;
// The panel accepts barcode readers beside any line.
constexpr int BarcodeCode = 80;
constexpr int DriverFileKindQuestion = -15;

// The number as a 32-bit value, fraction dropped; numbers beyond 32 bits keep their low
// bits, as the panel reads an address packed into an unsigned value.
uint32_t truncatedNumber(double value)
{
    if (std::isnan(value))
        return 0;
    // The clamp comes first because converting a double outside the 64-bit range is undefined. The
    // narrowing then wraps: -1 becomes 0xFFFFFFFF and 4294967297 becomes 1.
    return uint32_t(int64_t(std::clamp(value, -9.0e18, 9.0e18)));
}

struct Parameter {
    uint32_t value = 0;
    bool variable = false;
};

// A driver parameter: kind letter and number. 'K' the number, 'A' the position of the
// analog variable of that id, any other kind 0.
Parameter parameter(TableEmitter& table, const QString& text)
{
    if (text.isEmpty())
        return {};
    // The number starts after the kind letter: "K9600" gives the value 9600, while "A12" gives the
    // position of analog variable 12 and sets the variable mark.
    const double number = LeadingNumber(QStringView(text).mid(1));
    if (text[0] == u'K')
        return {truncatedNumber(number), false};
    if (text[0] == u'A')
        return {table.position(mapname::Amib, long(int32_t(truncatedNumber(number)))), true};
    return {};
}

// A hook, when set, answers in place of the plug-in function; both take the same arguments, and
// the answer comes back through data.
int askPlugin(CCodeGenerator& generator, int protocolType, int question, void* data)
{
    if (generator.hooks().plcAnswer)
        return generator.hooks().plcAnswer(protocolType, question, data);
    return g_GetPlcAnswer(protocolType, question, data);
}

// Appends one "linepar" element. The order and width of the writes are the stored layout, so a
// change here must go together with LineparSize. The positions come from the station and analog
// variable maps, which must be filled before this runs.
void lineElement(TableEmitter& table, const svDRIVER& driver, int portType, int protocolType, ByteWriter& e)
{
    CDeviceDll* device = table.generator().device();
    e.u16(table.position(mapname::Stations, driver.StationID));
    e.u8(uint8_t(driver.StationCount));
    e.u16(uint16_t(driver.CycleTime));
    e.u32(0);
    e.u32(0);
    e.u32(uint16_t(device ? device->MapKindCode(portType) : 0));
    // Parameters 2 to 7 each have their bit in the variable flags.
    const QString* serial[] = {&driver.Baudrate, &driver.Databits, &driver.Stopbits,
                               &driver.Parity,   &driver.Retry,    &driver.Timeout};
    // The loop index plus 2 is the bit: a variable baud rate sets bit 2 (0x04), a variable timeout
    // bit 7 (0x80).
    uint16_t flags = 0;
    for (int i = 0; i < 6; ++i) {
        const Parameter p = parameter(table, *serial[i]);
        e.u32(p.value);
        if (p.variable)
            flags |= uint16_t(1u << (i + 2));
    }
    e.u16(flags);
    // For the two station numbers only the value is stored; no flag tells whether it is a position
    // or a plain number.
    e.u32(parameter(table, driver.StationNo).value);
    e.u32(parameter(table, driver.MaxStationNo).value);
    e.u16(uint16_t(protocolType));
}

struct StationAddress {
    int16_t stationNo;
    int16_t lineNo;
    int16_t linkNo;
};

// The station numbers of every station by [ID]; negative when the table cannot be read.
int readStations(CCodeGenerator& generator, EmitterState& state, QHash<int32_t, StationAddress>& stations)
{
    CDaoUserRecordset* set = OwnSet(generator, state, StationTableCode);
    // Without a record set the hash stays empty and the result is 0, so StoreVPC then finds no
    // station and stores no connection.
    if (!set)
        return 0;
    svSTATION row;
    int rc = set->Read(-2, &row);
    // Read gives 0 for a row, a negative value for an error and a positive one at the end. Asking
    // with -2 starts the walk and -3 goes on; only an error reaches the caller.
    for (; rc == 0; rc = set->Read(-3, &row))
        stations.insert(row.ID, {row.StationNo, row.LineNo, row.LinkNo});
    return rc < 0 ? rc : 0;
}

}  // namespace

// First driver pass: walks the ports and gives each driver in use the next free number, which is
// its index in state.drivers. The later steps here read that list instead of the ports, so this
// one must run before them.
int StoreVDRIVER1(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VDRIVER_Def, DriverTableCode);
    // Emptied before the table is opened, so a failed open leaves no drivers of an earlier pass
    // behind.
    state.drivers.clear();
    if (const int result = table.open(mapname::Drivers))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VDRIVER1\n");
    CDaoUserRecordset* ports = OwnSet(generator, state, PortTableCode);
    if (ports) {
        svPORT port;
        int rc = ports->Read(-2, &port);
        for (; rc == 0; rc = ports->Read(-3, &port)) {
            if (port.CommonID < 1 || port.DriverID < 1)
                continue;
            svDRIVER driver;
            const int read = table.set().Read(port.DriverID, &driver);
            if (read < 0)
                return read;
            // A port whose driver is not found or not in use takes no number, so the numbers stay
            // without gaps.
            if (read != 0 || driver.UseCount < 1)
                continue;
            // A driver on two ports is still one line.
            const bool taken = std::any_of(state.drivers.begin(), state.drivers.end(),
                                           [&](const EmitterState::DriverTaken& d) { return d.id == driver.CommonID; });
            if (taken)
                continue;
            // Tested after the check for a second port, so a driver already taken is not reported
            // as one too many. The walk goes on, and each port with a further driver is reported
            // and counted.
            if (int(state.drivers.size()) >= MaxDrivers) {
                generator.messages().infoMessage(TooManyDrivers, CaptionWarning, driver.Name, MaxDrivers);
                table.countError();
                continue;
            }
            // The size of the list before the push is the new driver's number, so the map entry
            // must be stored first.
            table.map()->Store2(driver.CommonID, long(state.drivers.size()), port.PortType, driver.StationID);
            state.drivers.push_back({driver.CommonID, driver.StationID, port.PortType});
        }
        if (rc < 0)
            return rc;
    }
    // Counted as an error, yet the result is 0: the caller sees it in the error count, not in the
    // return value.
    if (state.drivers.empty()) {
        generator.messages().textLine(NoDriverInUse, ErrorLine);
        table.countError();
    }
    return 0;
}

// Fills the station map that lineElement looks up, so it must run after StoreVDRIVER1 and before
// StoreVDRIVER2. The result of the open is held back until the map is filled.
int StoreDriverPositions(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSTATION_Def, StationTableCode);
    const int result = table.open(mapname::Stations);
    // The map numbers station lists, not station rows: it is filled even when the table
    // holds no station, so that the lines name their lists.
    if (CID2Pos* map = table.map()) {
        // Counts lists, not drivers: with the list ids 40, 0 and 55, list 40 gets 0 and list 55
        // gets 1.
        long number = 0;
        for (const EmitterState::DriverTaken& driver : state.drivers)
            if (driver.stationListId > 0)
                map->Store(driver.stationListId, number++);
    }
    return result;
}

// Second driver pass: reads the taken drivers again in number order, places their codes in the
// trailer and stores one "linepar" element for each.
int StoreVDRIVER2(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VDRIVER_Def, DriverTableCode);
    table.progress("VDRIVER");
    GeneratorDocument* document = generator.document();
    // Made before the table is opened, so the line bytes of the trailer and the driver line copy
    // are cleared even when the open ends the step early.
    DriverLineCodes codes(document->areaTrailer());
    document->setDriverLineCopy(0);
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VDRIVER2\n");

    ByteWriter elements;
    int count = 0;
    for (const EmitterState::DriverTaken& taken : state.drivers) {
        svDRIVER driver;
        const int rc = table.set().Read(taken.id, &driver);
        if (rc < 0)
            return rc;
        // Stops rather than skips: leaving out one driver would move the later elements away from
        // their driver numbers.
        if (rc != 0)
            break;
        table.element(driver.Name, driver.CommonID);
        const int type = EffectiveProtocolType(uint16_t(driver.ProtocolType), driver.Comment);
        // The last digit of the type is dropped and the low byte kept: 1190 gives 119, one of the
        // special codes, and 2600 gives 260 & 0xFF = 4.
        const int code = (type / 10) & 0xFF;
        const DriverLineCodes::Placed placed = codes.add(count, code);
        if (placed.ordinary) {
            int32_t answer = 0;
            // The return value is not used. The answer starts at 0, and any other value written
            // there by the plug-in holds back the warning below.
            askPlugin(generator, code * 10, DriverFileKindQuestion, &answer);
            document->setDriverLineCopy(codes.entry(0));
            // Two neighbouring lines with different protocols, such as 12 followed by 14. The
            // first slot can never count as mixed, because its previous code is its own. Codes
            // below 10 and the codes 100 and 200 are left out as well.
            const bool mixed = code != BarcodeCode && code != placed.previous && code >= 10 && placed.previous >= 10
                               && code % 100 != 0;
            // The entry of checkMessage is both switch and message number: 0 turns the warning
            // off. The driver is stored in either case.
            if (mixed && answer == 0 && generator.checkMessage(8) != 0) {
                generator.messages().infoMessage(generator.checkMessage(8), CaptionWarning, driver.Name);
                ++generator.warningCount();
            }
        }
        // Drivers with a special code get their element too; only their trailer entry is moved.
        // The element carries the full type, not the code cut to a byte.
        lineElement(table, driver, taken.portType, type, elements);
        ++count;
    }
    if (count == 0)
        return 0;
    if (const int result = table.store("linepar", elements.data().data(), LineparSize, count, group::Process))
        return result;
    generator.header().setGroups("linepar", count);
    return 0;
}

// Stores the connections in use and records the position of each in the map that StoreVSTATION
// looks up, so it must run before that step. The driver numbers come from state.drivers.
int StoreVPC(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VPC_Def, ConnectionTableCode);
    table.progress("VPC");
    if (const int result = table.open(mapname::ProcessVariables))
        return result;
    GenerationLog& log = table.log();
    if (log.isOpen())
        log.write("Codegenerator Store VPC\n");
    QHash<int32_t, StationAddress> stations;
    if (const int rc = readStations(generator, state, stations))
        return rc;

    ByteWriter elements;
    int count = 0;
    svPC row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        table.element(row.Name, row.CommonID);
        if (row.UseCount < 1) {
            if (log.isOpen())
                log.printf("UseCount < 1; VPC; ID: %ld\n", long(row.CommonID));
            continue;
        }
        const auto station = stations.constFind(row.StationID);
        // A connection whose station is unknown is left out without a log line and gets no
        // position.
        if (station == stations.constEnd())
            continue;
        // Stays 0xFFFF when DriverID is 0 or fits no taken driver; the log prints it as -1. The
        // match is made against the driver's station list id, not its own id, and the first fit
        // wins.
        uint16_t driverNumber = 0xFFFF;
        for (size_t i = 0; row.DriverID != 0 && i < state.drivers.size(); ++i) {
            if (state.drivers[i].stationListId == row.DriverID) {
                driverNumber = uint16_t(i);
                break;
            }
        }
        const bool bits = row.PcType == BitStringType;
        // For bit strings the bit count takes the place of the address extension and the length is
        // rounded up to whole bytes: 12 bits give extension 12 and length (12 + 7) / 8 = 2.
        const uint16_t extension = bits ? uint16_t(row.Length) : uint16_t(row.Adr_Ext1);
        const uint16_t length = bits ? uint16_t((row.Length + 7) / 8) : uint16_t(row.Length);
        ByteWriter e;
        e.u16(driverNumber);
        e.u16(uint16_t(row.PcType));
        e.u16(uint16_t(row.CycleTime));
        e.u16(uint16_t(station->stationNo));
        e.u16(uint16_t(station->lineNo));
        e.u16(uint16_t(station->linkNo));
        e.u16(uint16_t(row.Adr_Type));
        e.u16(uint16_t(row.Adr_Base));
        e.u16(uint16_t(row.Adr_Offs));
        e.u16(extension);
        e.u16(uint16_t(row.Adr_Frmt));
        e.u16(uint16_t(row.Adr_Bit));
        e.u16(uint16_t(row.Adr_Trig_Bit));
        e.u16(length);
        elements.bytes(e.data().data(), e.size());
        // The position is the index among the stored elements, taken before the count rises; rows
        // skipped above do not shift it.
        table.map()->Store(row.CommonID, count);
        ++count;
        if (log.isOpen()) {
            log.printf("\tVPC: %d; ComIndex: %d; PcType: %d; CycleTime: %d; StationNo: %d; LineNo: %d; LinkNo:  %d;\n",
                       int(row.CommonID), int(int16_t(driverNumber)), int(row.PcType), int(int16_t(row.CycleTime)),
                       int(station->stationNo), int(station->lineNo), int(station->linkNo));
            log.printf("\t\t Length: %d; AdrTyp: %d; AdrBase: %d; AdrOffs: %d; AdrExt: %d; AdrFrmt: %d; AdrBit: %d;\n",
                       int(int16_t(length)), int(int16_t(row.Adr_Type)), int(int16_t(row.Adr_Base)),
                       int(int16_t(row.Adr_Offs)), int(int16_t(extension)), int(int16_t(row.Adr_Frmt)),
                       int(int16_t(row.Adr_Bit)));
        }
    }
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    if (const int result = table.store("pv", elements.data().data(), PvSize, count, group::Process))
        return result;
    generator.header().setGroups("pv", count);
    return 0;
}

// Writes the stations driver by driver, in the order of state.drivers, so it needs the first
// driver pass as well as the connection map of StoreVPC.
int StoreVSTATION(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSTATION_Def, StationTableCode);
    table.progress("VSTATION ");
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSTATION 2\n");

    ByteWriter elements;
    int count = 0;
    for (const EmitterState::DriverTaken& driver : state.drivers) {
        if (driver.stationListId <= 0)
            continue;
        svSTATION row;
        int rc = table.set().Read(driver.stationListId, &row);
        // The first read names the list and -1 asks for its next row. A positive result ends only
        // this driver's list; a negative one ends the step.
        for (; rc == 0; rc = table.set().Read(-1, &row)) {
            if (row.ParentID < 1)
                continue;
            table.element(row.Name, row.ID);
            elements.i16(row.DataMaster);
            elements.i16(row.StationNo);
            elements.i16(row.LineNo);
            elements.i16(row.LinkNo);
            // FuncKeyBitArrayPCID has no slot.
            const int32_t connections[] = {
                row.SndMaPCID,          row.MailPCID,           row.BlockBitPCID,         row.ReadyBitPCID,
                row.DemandBitArrayPCID, row.DemandBitAckArrayPCID, row.FaultBitArrayPCID, row.AckBitArrayPCID,
                row.OperationBitArrayPCID, row.CurveBitArrayPCID, row.CurveBitAckArrayPCID, row.TrigBitArrayPCID,
                row.TrigBitAckArrayPCID, row.KeyboardArrayPCID, row.LedBitArrayPCID,   row.SlaveBitArrayPCID,
                row.SlaveRegArrayPCID,  row.MsgRegArrayPCID,
            };
            // The order of the array is the order of the slots in the element. Each slot is a
            // 16-bit position followed by four zero bytes.
            for (const int32_t id : connections) {
                elements.u16(table.position(mapname::ProcessVariables, id));
                elements.zeros(4);
            }
            ++count;
        }
        if (rc < 0)
            return rc;
    }
    if (count == 0)
        return 0;
    if (const int result = table.store("stationpar", elements.data().data(), StationparSize, count, group::Process))
        return result;
    generator.header().setGroups("stationpar", count);
    return 0;
}
