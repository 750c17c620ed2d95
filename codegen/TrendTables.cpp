// The trend tables "hmib" and "hcurve" and the curve table "curve". The trend curves take
// two steps: the first, early in the run, numbers each used trend's curves so that the
// trends can refer to their first entry; the second, once curves and multiplex entries
// have positions, writes the entries. Both read the same rows in the same order.
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CID2Pos.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "GlobalStrings.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <algorithm>
#include <limits>

namespace {

// Turns the project's trends, their curves and the plain curves into fixed-size entries and hands
// them to TableEmitter. Position maps in EmitterState link the steps: StoreVHCURVE1 leaves the
// first entry and widest bar of each curve key in the trend curve map, where StoreVHMIB looks them
// up, and StoreVCURVE records the positions that StoreVHCURVE2 writes into its entries. So
// StoreVHCURVE1 has to run before StoreVHMIB, and StoreVCURVE before StoreVHCURVE2. A nonzero
// result ends a step early and goes back to the caller, while a table without used rows ends with
// 0 and stores nothing.
constexpr int TrendSize = 18;
// These sizes are the sums of the fields written per entry, so adding or removing a ByteWriter
// call means changing them too. A trend curve has 2+2+1+2+2 bytes and then four single bytes, 13
// in all.
constexpr int TrendCurveSize = 13;
constexpr int CurveSize = 11;
constexpr int TrendCurveCode = 145;
constexpr int CurveUsedTwiceSlot = 2;
constexpr unsigned TextCurveBuffers = 51620;
constexpr unsigned CaptionError = 51553;
constexpr unsigned CaptionWarning = 51554;

// The [CurveID]s of the used trends in reading order. 0 with the ids; 1 when the trends
// table is missing or holds only its default row; negative on a read error.
int usedTrendCurves(CCodeGenerator& generator, EmitterState& state, std::vector<int32_t>* curveIds)
{
    curveIds->clear();
    CDaoUserRecordset* trends = OwnSet(generator, state, 'H');
    if (!trends)
        return 1;
    trends->Requery();
    if (trends->GetRecordCount() < 2)
        return 1;
    svHMIB trend;
    // -2 starts the reading and -3 continues it. A positive result is the normal end and becomes 0
    // below; a negative one is passed on as the error.
    int rc = trends->Read(-2, &trend);
    for (; rc == 0; rc = trends->Read(-3, &trend)) {
        if (trend.CommonID < 1 || trend.UseCount < 1)
            continue;
        state.currentElementId = trend.CommonID;
        // Nothing is filtered here beyond unused trends: a key shared by two trends is kept twice,
        // and one below 1 is left for forTrendCurves to skip. Both curve steps use this list, so a
        // filter in just one of them would shift every later entry.
        curveIds->push_back(trend.CurveID);
    }
    return rc < 0 ? rc : 0;
}

// Every curve row of the used trends: fn(curveId, row) per row, in trend order.
template <class Fn>
int forTrendCurves(TableEmitter& table, const std::vector<int32_t>& curveIds, Fn fn)
{
    for (const int32_t curveId : curveIds) {
        if (curveId < 1)
            continue;
        // The call with a null row announces a trend before its curves, which lets fn close the
        // one before. It comes even when the key turns out to have no rows.
        fn(curveId, nullptr);
        svHCURVE row;
        int rc = table.set().Read(curveId, &row);
        for (; rc == 0; rc = table.set().Read(-1, &row))
            fn(curveId, &row);
        // A positive result ends the rows of this key and the walk goes on with the next trend; a
        // negative one stops the whole walk.
        if (rc < 0)
            return rc;
    }
    return 0;
}

int codePage(CCodeGenerator& generator)
{
    return generator.document() ? generator.document()->panelCodePage() : 1252;
}

// A scale of a trend axis: the scale map's entry of the owner with that sub-index.
uint16_t scalePosition(EmitterState& state, int32_t owner, int sub)
{
    CID2Pos* scales = state.maps.map(mapname::Scales);
    // Without a scale map, or with an owner key below 1, the -1 becomes 0xFFFF in the 16-bit
    // field.
    return uint16_t(scales && owner > 0 ? scales->Find(owner, sub) : -1);
}

}  // namespace

int StoreVHCURVE1(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VHCURVE_Def, TrendCurveCode);
    table.progress("VHCURVE1");
    if (const int result = table.open(mapname::TrendCurves))
        return result;
    std::vector<int32_t> curveIds;
    // A result of 1, for no trends at all, also leaves here, before anything is entered in the
    // map.
    if (const int result = usedTrendCurves(generator, state, &curveIds))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VHCURVE1\n");

    // Counts the curve entries of all trends so far. With two trends of 3 and 2 curves, the first
    // is stored with first entry 0, the second with 3, and running ends at 5.
    long running = 0;
    long first = 0;
    int widest = 0;
    int32_t current = 0;
    // Enters the trend just completed in the map. Before the first announcement current is still 0
    // and nothing is stored.
    auto finish = [&] {
        if (current > 0)
            table.map()->Store1(current, first, widest);
    };
    const int rc = forTrendCurves(table, curveIds, [&](int32_t curveId, const svHCURVE* row) {
        if (!row) {
            finish();
            current = curveId;
            first = running;
            widest = 0;
            return;
        }
        ++running;
        // The width is compared as a signed byte, so a value of 0x80 or more counts as negative
        // and cannot raise widest above its starting 0.
        widest = std::max(widest, int(int8_t(row->BarWidth)));
    });
    if (rc < 0)
        return rc;
    // The last trend has no successor whose announcement would close it.
    finish();
    return 0;
}

int StoreVHCURVE2(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VHCURVE_Def, TrendCurveCode);
    table.progress("VHCURVE2");
    if (const int result = table.open())
        return result;
    std::vector<int32_t> curveIds;
    if (const int result = usedTrendCurves(generator, state, &curveIds))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VHCURVE\n");
    table.element(QString(), 0);

    ByteWriter entries;
    int count = 0;
    const int rc = forTrendCurves(table, curveIds, [&](int32_t, const svHCURVE* row) {
        // Announcements add no entry. The rows lie one after another without gaps, which is what
        // makes the first positions counted by StoreVHCURVE1 valid.
        if (!row)
            return;
        // Both keys are turned into positions here, so the curve and multiplex maps must be filled
        // by now.
        entries.u16(table.position(mapname::Curves, row->CurveID));
        entries.u16(table.position(mapname::Multiplex, row->MultiplexID));
        entries.u8(row->BarWidth);
        entries.i16(row->Attribute);
        entries.i16(row->LineType);
        entries.u8(row->LimitState);
        entries.u8(row->Color);
        entries.u8(row->AlarmColorOpl);
        entries.u8(row->AlarmColorUpl);
        ++count;
    });
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    if (const int result = table.store("hcurve", entries.data().data(), TrendCurveSize, count, group::Other))
        return result;
    generator.header().setGroups("hcurve", count);
    return 0;
}

int StoreVHMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VHMIB_Def, 'H');
    table.progress("VHMIB");
    if (const int result = table.open(mapname::Trends))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VHMIB\n");
    CID2Pos* curves = state.maps.map(mapname::TrendCurves);

    ByteWriter elements;
    int count = 0;
    svHMIB row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        state.currentElementId = row.CommonID;
        if (row.UseCount < 1) {
            if (table.log().isOpen())
                table.log().printf("UseCount < 1; VHMIB; ID: %ld\n", long(row.CommonID));
            continue;
        }
        table.element(row.Name, row.CommonID);
        elements.i16(row.Axis);
        // One owner key can have several scales; the sub-index tells the axes apart: 1 for X, 2
        // for the first Y axis and 3 for the second.
        elements.u16(scalePosition(state, row.X_ScalID, 1));
        elements.u16(scalePosition(state, row.Y1_ScalID, 2));
        elements.u16(scalePosition(state, row.Y2_ScalID, 3));
        elements.i16(row.Attribute);
        elements.i16(row.ValueNumber);
        // One look-up gives the first entry and, from the same map entry, the widest bar.
        const int first = state.maps.find(mapname::TrendCurves, row.CurveID);
        // Get1 takes no key and answers for the entry found last, so no other look-up in the trend
        // curve map may come between. A trend without an entry gets width 0.
        const long widest = first >= 0 && curves ? curves->Get1() : 0;
        elements.u16(uint16_t(first));
        elements.u8(uint8_t(row.NrHcurve));
        elements.u8(row.TimeSliceType);
        // The first character of the text is skipped and the rest read as a number. For type 'A'
        // that number is the key of an analog object and its position is written; for other types
        // the number itself is. The clamp keeps the conversion from double to an integer in range.
        const double number = LeadingNumber(QStringView(row.TimeSlice).mid(1));
        const long slice = long(std::clamp(number, double(std::numeric_limits<int32_t>::min()),
                                           double(std::numeric_limits<int32_t>::max())));
        elements.i16(int16_t(row.TimeSliceType == 'A' ? table.position(mapname::Amib, slice) : slice));
        if (table.log().isOpen())
            table.log().printf("\tHMIB: %3d '%s';\n", count, PanelName(row.Name, codePage(generator)).constData());
        // The map keeps the widest bar and the value number beside the position, for look-ups by
        // trend key. Skipped rows take no position, so count matches the entry's place in the
        // table.
        table.map()->Store2(row.CommonID, count, widest, row.ValueNumber);
        ++count;
    }
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    if (const int result = table.store("hmib", elements.data().data(), TrendSize, count, group::Other))
        return result;
    generator.header().setGroups("hmib", count);
    return 0;
}

int StoreVCURVE(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VCURVE_Def, 'C');
    table.progress("VCURVE");
    if (const int result = table.open(mapname::Curves))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VCURVE\n");
    // -1 stands for no device and turns off the limit check after the loop.
    const long largest = generator.device() ? generator.device()->GetMaxCurveBuffer() : -1;

    ByteWriter elements;
    int count = 0;
    long total = 0;
    svCURVE row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        state.currentElementId = row.CommonID;
        if (row.UseCount < 1) {
            if (table.log().isOpen())
                table.log().printf("UseCount < 1; VCURVE; ID: %ld\n", long(row.CommonID));
            continue;
        }
        // The slot holds the message number and is also the switch: 0 turns the warning off. The
        // curve is stored either way.
        if (row.UseCount > 1 && generator.checkMessage(CurveUsedTwiceSlot) != 0) {
            generator.messages().infoMessage(generator.checkMessage(CurveUsedTwiceSlot), CaptionWarning, row.Name);
            ++generator.warningCount();
        }
        table.element(row.Name, row.CommonID);
        elements.u8(row.TriggerMode);
        elements.u16(table.position(mapname::Amib, row.MibID1));
        elements.u16(table.position(mapname::Amib, row.MibID2));
        elements.i16(row.BufferSize);
        elements.u16(table.position(mapname::ProcessVariables, row.PV1ID));
        elements.i16(row.BitNumber1);
        // Two sums run side by side: total, in the unit of BufferSize, is checked against the
        // device limit, while the run's own total grows by four times each size.
        total += row.BufferSize;
        generator.curveBufferTotal() += 4 * row.BufferSize;
        if (table.log().isOpen())
            table.log().printf("\tCurve: %3d '%s';\n", count, PanelName(row.Name, codePage(generator)).constData());
        table.map()->Store(row.CommonID, count);
        ++count;
    }
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    // Without a panel model there is no limit to hold the buffers against.
    if (largest >= 0 && largest < total) {
        // Buffers of 600 and 500 against a limit of 1000 give 1100 and are reported; exactly 1000
        // passes. The error is counted, but the table is still stored below.
        generator.messages().infoMessage(TextCurveBuffers, CaptionError, total, largest);
        table.countError();
    }
    if (const int result = table.store("curve", elements.data().data(), CurveSize, count, group::Other))
        return result;
    generator.header().setGroups("curve", count);
    return 0;
}
