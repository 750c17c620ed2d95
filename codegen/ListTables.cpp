// The list tables: text lists "tmib" with their entries "tmibtex", graphic lists "gmib"
// with their pictures "gmibpic", and bar graphs "bmib". Every table is built to the size
// it needs; TableEmitter::store refuses one the panel's 16-bit count cannot hold.
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "GeneratorMessages.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MapNames.h"
#include "PictureStore.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <algorithm>

namespace {

// Record sizes in bytes. They must match what the functions below write, for instance three 16-bit
// values for tmib, and three bytes plus two 16-bit values for bmib.
constexpr int TmibSize = 6;
constexpr int TmibtexSize = 6;
constexpr int GmibSize = 12;
constexpr int GmibpicSize = 6;
constexpr int BmibSize = 7;
constexpr int TextListEntriesCode = 142;
constexpr int GraphicListEntriesCode = 143;
constexpr unsigned CaptionWarning = 51554;

// Rows of an entry table whose [ParentID] is owner, in reading order; 0 or the read error.
template <class Row>
int readEntries(CDaoUserRecordset& set, int32_t owner, std::vector<Row>& rows)
{
    rows.clear();
    Row row;
    // Read is started with the owner's id and continued with -1. A positive answer ends the rows
    // normally, a negative one is an error.
    int rc = set.Read(owner, &row);
    for (; rc == 0; rc = set.Read(-1, &row))
        rows.push_back(row);
    return rc < 0 ? rc : 0;
}

// The list objects of the generator's own set, in reading order; 0 or the read error.
template <class Row>
int readObjects(CDaoUserRecordset& set, std::vector<Row>& rows)
{
    rows.clear();
    Row row;
    // Here -2 starts the read and -3 continues it, with the same meaning of the answers.
    int rc = set.Read(-2, &row);
    for (; rc == 0; rc = set.Read(-3, &row))
        rows.push_back(row);
    return rc < 0 ? rc : 0;
}

// The patterns repeat runs of one, two and four set bits; any other notation gives 16 set bits.
uint16_t fillPattern(int notation)
{
    switch (notation) {
    case 1: return 0xAAAA;
    case 2: return 0xCCCC;
    case 3: return 0xF0F0;
    default: return 0xFFFF;
    }
}

}  // namespace

// Lets a handler in the state replace the picture store. Otherwise the sizes pass through 16-bit
// copies, as StorePictures works on that width, and are written back so that the caller sees a
// change. StoreVGMIB records the answer as the list's picture and sorts out the negative ones.
int StoreTablePicture(CCodeGenerator& generator, EmitterState& state, const QString& name, int& width, int& height,
                     int pictureState)
{
    if (state.storePicture)
        return state.storePicture(generator, name, width, height, pictureState);
    int16_t w = int16_t(width);
    int16_t h = int16_t(height);
    const int answer = StorePictures(generator, state, name, w, h, uint32_t(pictureState));
    width = w;
    height = h;
    return answer;
}

// Works in two passes: the first gives each list with a valid id a record and a position in the
// map, the second reads the entries and completes the list records with them.
int StoreVTMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VTMIBTAB_Def, TextListEntriesCode);
    table.progress("VTMIB");
    CDaoUserRecordset* lists = OwnSet(generator, state, 'T');
    // Bound even without entries: references to the lists are then reported.
    CID2Pos& map = state.maps.bind(mapname::TextLists, lists, 'T', &generator.errorCount(), 0);
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VTMIB\n");
    // Fewer than two records end the work with 1, where StoreVGMIB answers 0.
    if (!lists || lists->GetRecordCount() < 2)
        return 1;
    std::vector<svTMIB> objects;
    if (const int rc = readObjects(*lists, objects))
        return rc;

    std::vector<uint8_t> elements;
    std::vector<int32_t> indexIds;
    map.SetDefaultSize(int(std::min<size_t>(objects.size(), CID2Pos::kMaxEntries)));
    // Text lists are generated whether used or not.
    for (const svTMIB& row : objects) {
        // Skipped rows take no position, so the list at position k has its record at k * TmibSize.
        if (row.CommonID < 1)
            continue;
        state.currentElementId = row.CommonID;
        const int position = int(indexIds.size());
        ByteWriter e;
        // Numbers are stored from 0, so list number 1 becomes 0. The two 0xFFFF after it mean no
        // entries and no text until the second pass replaces them.
        e.u16(uint16_t(row.Number - 1));
        e.u16(0xFFFF);
        e.u16(0xFFFF);
        elements.insert(elements.end(), e.data().begin(), e.data().end());
        indexIds.push_back(row.IndexID);
        if (table.log().isOpen())
            table.log().printf("\tTMIB: %3d '%s';\n", position, row.Name.toLocal8Bit().constData());
        map.Store(row.CommonID, position);
    }

    g_lpszCodeGeneratorElement.clear();
    std::vector<uint8_t> entries;
    int j = 0;
    std::vector<svTMIBTAB> rows;
    for (size_t k = 0; k < indexIds.size(); ++k) {
        // A list without a valid IndexID keeps 0xFFFF in both fields.
        if (indexIds[k] < 1)
            continue;
        // The pointer stays valid because elements does not grow in this pass.
        uint8_t* e = &elements[k * TmibSize];
        // Index of the list's first entry in the table common to all lists: if the first list has
        // 3 entries, the second starts at 3. It is written even when no entries follow.
        putU16(e + 2, uint16_t(j));
        if (const int rc = readEntries(table.set(), indexIds[k], rows))
            return rc;
        // Entries go out by rising lower bound; rows with equal bounds keep their reading order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const svTMIBTAB& a, const svTMIBTAB& b) { return a.First < b.First; });
        for (const svTMIBTAB& row : rows) {
            const uint16_t text = table.position(mapname::TmibTexts, row.IndexID);
            // A row with bit 0 set makes no range entry: its text goes to bytes 4 and 5 of the
            // list record and j does not count it. Of several such rows the last in sorted order
            // stays.
            if (row.State & 1) {
                putU16(e + 4, text);
                continue;
            }
            ByteWriter entry;
            entry.i16(row.First);
            entry.i16(row.Last);
            entry.u16(text);
            entries.insert(entries.end(), entry.data().begin(), entry.data().end());
            ++j;
        }
    }

    const int count = int(indexIds.size());
    if (count == 0)
        return 0;
    // A nonzero result here ends the work, so the entries are not stored without their lists.
    if (const int result = table.store("tmib", elements.data(), TmibSize, count, group::Other))
        return result;
    generator.header().setGroups("tmib", count);
    if (j == 0)
        return 0;
    return table.store("tmibtex", entries.data(), TmibtexSize, j, group::Other);
}

// One pass builds list records and entries together, storing the pictures on the way because their
// sizes can decide the size in the list record. Unused lists get neither a record nor a map
// position, so positions count just the generated ones.
int StoreVGMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VGMIBTAB_Def, GraphicListEntriesCode);
    table.progress("VGMIB");
    CDaoUserRecordset* lists = OwnSet(generator, state, 'G');
    CID2Pos& map = state.maps.bind(mapname::GraphicLists, lists, 'G', &generator.errorCount(), 0);
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VGMIB\n");
    if (!lists || lists->GetRecordCount() < 2)
        return 0;
    std::vector<svGMIB> objects;
    if (const int rc = readObjects(*lists, objects))
        return rc;
    map.SetDefaultSize(int(std::min<size_t>(objects.size(), CID2Pos::kMaxEntries)));

    std::vector<uint8_t> elements;
    std::vector<uint8_t> entries;
    int position = 0;
    int entryCount = 0;
    std::vector<svGMIBTAB> rows;
    for (const svGMIB& list : objects) {
        if (list.CommonID < 1)
            continue;
        state.currentElementId = list.CommonID;
        if (list.UseCount < 1) {
            if (table.log().isOpen())
                table.log().printf("UseCount < 1; VGMIB; ID: %ld\n", long(list.CommonID));
            continue;
        }
        table.element(list.Name, list.CommonID);
        uint8_t e[GmibSize] = {};
        putU16(e + 0, uint16_t(list.Number - 1));
        putU16(e + 2, 0xFFFF);
        putU16(e + 8, 0xFFFF);
        int listWidth = list.XSize;
        int listHeight = list.YSize;
        bool sizeDiffers = false;
        if (list.IndexID >= 1) {
            // Taken before the rows are read: the list's entries begin at this index of gmibpic.
            putU16(e + 2, uint16_t(entryCount));
            if (const int rc = readEntries(table.set(), list.IndexID, rows))
                return rc;
            // Unlike those of text lists, the rows are not sorted and keep their reading order.
            for (size_t i = 0; i < rows.size(); ++i) {
                const svGMIBTAB& row = rows[i];
                // In a list with State 0x80 the row's own State serves as both bounds: a row with
                // State 4 covers 4 to 4.
                const bool byState = list.State == 0x80;
                const int16_t first = byState ? int16_t(row.State) : row.First;
                const int16_t last = byState ? int16_t(row.State) : row.Last;
                // Pictures of a sizable list are requested in the list's size; otherwise -1 goes
                // in and the size is taken from what comes back.
                int width = list.IsSizable ? list.XSize : -1;
                int height = list.IsSizable ? list.YSize : -1;
                const int picture = StoreTablePicture(generator, state, row.Grafic, width, height, 0);
                // The generator's own error code goes ahead of the picture's answer.
                if (generator.errorCode() < 0)
                    return generator.errorCode();
                if (picture < -1)
                    return picture;
                // An answer of -1 is just a warning: the row is still recorded, with 0xFFFF as its
                // picture.
                if (picture < 0) {
                    ++generator.warningCount();
                } else {
                    // The first row's picture sets the list's size and later ones are compared
                    // with it. If that picture failed, the list's own XSize and YSize remain the
                    // measure.
                    if (i == 0 && (width != listWidth || height != listHeight)) {
                        listWidth = width;
                        listHeight = height;
                    }
                    generator.fieldCheck().AddPictureEntry(list.CommonID, row.Grafic, width, height);
                    if (width != listWidth || height != listHeight)
                        sizeDiffers = true;
                }
                // As with text lists, a row with bit 0 set goes into the list record, here at byte
                // 8, and makes no entry.
                if (row.State & 1) {
                    putU16(e + 8, uint16_t(picture));
                    continue;
                }
                ByteWriter entry;
                entry.i16(first);
                entry.i16(last);
                entry.i16(int16_t(picture));
                entries.insert(entries.end(), entry.data().begin(), entry.data().end());
                ++entryCount;
            }
        }
        // Written after the rows because the first picture may have changed the size. Bytes 10 and
        // 11 stay zero.
        putU16(e + 4, uint16_t(int16_t(listWidth)));
        putU16(e + 6, uint16_t(int16_t(listHeight)));
        elements.insert(elements.end(), e, e + GmibSize);
        if (table.log().isOpen())
            table.log().printf("\tGMIB: %3d '%s';\n", position, list.Name.toLocal8Bit().constData());
        map.Store(list.CommonID, position);
        ++position;
        // One message per list, however many of its pictures differ; a setting of 0 suppresses
        // both the message and its warning count.
        if (sizeDiffers && generator.checkMessage(1) != 0) {
            generator.messages().infoMessage(generator.checkMessage(1), CaptionWarning, list.Name);
            ++generator.warningCount();
        }
    }

    if (position == 0)
        return 0;
    if (const int result = table.store("gmib", elements.data(), GmibSize, position, group::GraphicLists))
        return result;
    generator.header().setGroups("gmib", position);
    if (entryCount == 0)
        return 0;
    return table.store("gmibpic", entries.data(), GmibpicSize, entryCount, group::GraphicLists);
}

// Bar graphs have no entry table, so each used row becomes one record directly as it is read.
int StoreVBMIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VBMIB_Def, 'B');
    table.progress("VBMIB");
    if (const int result = table.open(mapname::BarGraphs))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VBMIB\n");
    std::vector<uint8_t> elements;
    int position = 0;
    svBMIB row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        if (row.UseCount < 1) {
            if (table.log().isOpen())
                table.log().printf("UseCount < 1; VBMIB; ID: %ld\n", long(row.CommonID));
            continue;
        }
        table.element(row.Name, row.CommonID);
        ByteWriter e;
        // Bytes 0 to 2 hold frame colour, direction and axis, 3 and 4 the scale's position, 5 and
        // 6 the fill pattern.
        e.u8(row.FrameColor);
        e.u8(row.Direction);
        e.u8(row.Axis);
        const uint16_t scale = table.position(mapname::Scales, row.ScalID);
        const uint16_t pattern = fillPattern(row.Notation);
        e.u16(scale);
        e.u16(pattern);
        elements.insert(elements.end(), e.data().begin(), e.data().end());
        if (table.log().isOpen()) {
            table.log().printf("\tBMIB: %hd; framecol: %hd; direction: %hd; axis: %hd;", short(position),
                               short(int8_t(row.FrameColor)), short(int8_t(row.Direction)), short(int8_t(row.Axis)));
            table.log().printf(" scalind: %hd; fillpattern: %X;\n", short(scale), unsigned(pattern));
            table.log().printf("\tBMIB: %3d '%s';\n", position, row.Name.toLocal8Bit().constData());
        }
        // The position is that of the record just appended; skipped rows do not enter the map.
        table.map()->Store(row.CommonID, position);
        ++position;
    }
    // A read error is returned before anything is stored, so a partly read table is not written.
    if (rc < 0)
        return rc;
    if (position == 0)
        return 0;
    if (const int result = table.store("bmib", elements.data(), BmibSize, position, group::Other))
        return result;
    generator.header().setGroups("bmib", position);
    return 0;
}
