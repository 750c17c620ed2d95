// What a page holds: its pictures ("stagraf"), its shapes ("staline"), its dynamic fields
// ("field") and, per page, the fields it shows with their colours ("ddib"). Pictures and
// shapes are grouped per page row, fields come from the page area registry.
#include "ByteWriter.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CID2Pos.h"
#include "CVColorArray.h"
#include "Database.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "MapNames.h"
#include "PictureStore.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Bytes per row. The emitters below write at fixed offsets, so sizes and offsets must change
// together: the last byte of a field row is e[19], that of a ddib row e[20].
constexpr int StagrafSize = 6;
constexpr int StalineSize = 16;
constexpr int FieldSize = 20;
constexpr int DdibSize = 21;
constexpr int StagrafTable = 139;
constexpr int StalineTable = 140;
constexpr int FieldTable = 141;
constexpr int DdibTable = 144;
constexpr unsigned CaptionError = 51553;
constexpr unsigned CaptionWarning = 51554;
// Slots of the switchable check messages.
constexpr int CheckPicture = 3;      // 51583
constexpr int CheckOutside = 4;      // 51741
constexpr int CheckZeroSize = 5;     // 51743
constexpr int CheckTrendWidth = 6;   // 51611
constexpr int CheckKind2 = 7;        // 51733

// What the picture and shape emitters still need of a page once the page set has moved on.
struct PageRow {
    int32_t id;
    int32_t stagrafId;
    int32_t stalineId;
    QString name;
};

// The page rows in reading order, read before any group: the groups read other rows.
// Empty when the table holds fewer than two rows.
int readPages(CCodeGenerator& generator, EmitterState& state, std::vector<PageRow>& out)
{
    CDaoUserRecordset* pages = OwnSet(generator, state, 'P');
    if (!pages)
        return 0;
    pages->Requery();
    if (pages->GetRecordCount() < 2)
        return 0;
    svFTAST page;
    // Read(-2) starts the walk over the whole table and Read(-3) continues it. Rows with an id
    // below 1 are passed over, yet they count towards the minimum of two rows checked above.
    int rc = pages->Read(-2, &page);
    for (; rc == 0; rc = pages->Read(-3, &page))
        if (page.CommonID >= 1)
            out.push_back({page.CommonID, page.StagrafID, page.StalineID, page.Name});
    return rc < 0 ? rc : 0;
}

// The rows of one group ([ParentID]) in reading order.
template <class Row>
int readGroup(CDaoUserRecordset& set, int32_t group, std::vector<Row>& out)
{
    // Cleared first, so that a caller can reuse one vector for group after group. The normal end
    // comes back as 0, which leaves only read errors for the caller to handle.
    out.clear();
    Row row;
    int rc = set.Read(group, &row);
    for (; rc == 0; rc = set.Read(-1, &row))
        out.push_back(row);
    return rc < 0 ? rc : 0;
}

// The project's colour sets, transformed for the panel's palette.
class TargetColours {
public:
    // Fetches the colour array once and fits it to the panel's colour count, so that the look-ups
    // return colours ready to be written. If there is no array, both look-ups find nothing and the
    // callers keep their zero colours.
    explicit TargetColours(CCodeGenerator& generator) : m_set(generator.document()->projectDatabase())
    {
        m_array = m_set.GetColorArray();
        if (m_array)
            m_array->InitTarget(generator.targetColourCount(), 0);
    }
    const svColor* first(int32_t id) { return m_array && id > 0 ? m_array->FindForTarget(id) : nullptr; }
    // Continues the search that first() began, so call first() with the same id before it.
    const svColor* next(int32_t id) { return m_array && id > 0 ? m_array->FindNextForTarget(id) : nullptr; }

private:
    CDAOColorSet m_set;
    CVColorArray* m_array = nullptr;
};

// Shows a message and counts it as a warning. The callers ask checkMessage beforehand, so a
// message that is switched off is neither shown nor counted.
void warn(CCodeGenerator& generator, unsigned textId, unsigned caption, const FormatArg& a = {},
          const FormatArg& b = {})
{
    generator.messages().infoMessage(textId, caption, a, b);
    ++generator.warningCount();
}

QString pageName(CCodeGenerator& generator, EmitterState& state, int32_t key)
{
    // If the row cannot be read, the key itself stands in for the name, so a warning still tells
    // which page it means.
    svFTAST page;
    CDaoUserRecordset* pages = OwnSet(generator, state, 'P');
    return pages && pages->Read(key, &page) == 0 ? page.Name : QString::number(key);
}

// Whether a list's [Comment] begins with the list option byte; once per list and run.
bool listOption(CCodeGenerator& generator, EmitterState& state, int code, int32_t id)
{
    // The code is part of the key because a text list and a graphic list may have the same id.
    const auto key = std::make_pair(code, id);
    if (const auto known = state.listOptions.find(key); known != state.listOptions.end())
        return known->second;
    bool set = false;
    // An id below 1 is not looked up. It is remembered as false, just like a list whose read
    // fails.
    if (CDaoUserRecordset* lists = id > 0 ? OwnSet(generator, state, code) : nullptr) {
        if (code == 'T') {
            svTMIB row;
            set = lists->Read(id, &row) == 0 && row.Comment.startsWith(QChar(1));
        } else {
            svGMIB row;
            set = lists->Read(id, &row) == 0 && row.Comment.startsWith(QChar(1));
        }
    }
    state.listOptions.emplace(key, set);
    return set;
}

// The longest text of a text list in the download languages' code-page bytes; once per list.
int longestText(CCodeGenerator& generator, EmitterState& state, int32_t id)
{
    if (const auto known = state.longestListTexts.find(id); known != state.longestListTexts.end())
        return known->second;
    GeneratorDocument* document = generator.document();
    // Language number to its slot's code page, as the text tables write the texts.
    const std::array<int16_t, 4> languages = document->downloadLanguages();
    // Slots count only the valid language numbers: with 0, 7, 12, 0 language 7 has slot 0 and
    // language 12 has slot 1. A language that is not downloaded falls back to the panel's code
    // page.
    const auto codePageOf = [&](int language) {
        int slot = 0;
        for (const int16_t number : languages) {
            if (number < 1 || number > 32)
                continue;
            if (number == language)
                return generator.languageCodePage(slot);
            ++slot;
        }
        return document->panelCodePage();
    };
    // At least 1, even when the list yields no text at all.
    const int length = std::max(1, document->longestListText(id, codePageOf));
    state.longestListTexts.emplace(id, length);
    return length;
}

}  // namespace

// Works in two rounds: the first reads the rows of the groups and announces their picture names,
// the second stores the pictures and builds the table. Each group is mapped to its first row and
// closed by an end row, so three stored pictures take four rows and an empty group takes one.
int StoreVSTAGRAF(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSTAGRAF_Def, StagrafTable);
    table.progress("VSTAGRAF");
    if (const int result = table.open(mapname::PageGraphics))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSTAGRAF\n");
    std::vector<PageRow> pages;
    if (const int rc = readPages(generator, state, pages))
        return rc;
    // Without pages the alarm object's group is not written either.
    if (pages.empty())
        return 0;

    // Group ids with the object they belong to; the alarm object's group comes first.
    std::vector<std::pair<int32_t, int32_t>> groups;
    if (const int32_t alarm = generator.document()->projectInfo().alarmObjId; alarm >= 1)
        groups.emplace_back(alarm, alarm);
    for (const PageRow& page : pages)
        groups.emplace_back(page.stagrafId, page.id);

    // Every group's rows first, so that the picture files are read ahead while the rows
    // are stored; a group that cannot be read ends the run at its turn, as before.
    std::vector<std::vector<svSTAGRAF>> groupRows(groups.size());
    // Index of the group whose read failed. If no read fails it ends at groups.size(), and the
    // comparison in the second round does not match.
    size_t readable = 0;
    int readFailure = 0;
    QStringList names;
    for (; readable < groups.size(); ++readable) {
        const auto [group, owner] = groups[readable];
        if (group < 1)
            continue;
        state.currentElementId = owner;
        if ((readFailure = readGroup(table.set(), group, groupRows[readable])) != 0)
            break;
        for (const svSTAGRAF& row : groupRows[readable])
            names.append(row.Grafic);
    }
    // Also runs after a failed read, with the names of the groups before it, because those are
    // still stored below.
    PlanPictures(generator, state, names);

    CID2Pos& map = *table.map();
    ByteWriter entries;
    int count = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto [group, owner] = groups[g];
        if (group < 1)
            continue;
        state.currentElementId = owner;
        map.Store(group, count);
        if (g == readable)
            return readFailure;
        for (const svSTAGRAF& row : groupRows[g]) {
            // The corners may come in either order, hence the absolute values. The wanted size is
            // kept apart from width and height, which are compared with it after the call.
            const int wanted = std::abs(row.Right - row.Left);
            const int wantedHeight = std::abs(row.Top - row.Bottom);
            int width = wanted;
            int height = wantedHeight;
            const int index = StoreTablePicture(generator, state, row.Grafic, width, height, int(row.State));
            // A generator error ends the table here; a picture that merely does not fit only costs
            // its own row.
            if (generator.errorCode() < 0)
                return generator.errorCode();
            // A picture gets a row only if its size comes back unchanged. With Left 10 and Right
            // 74 the wanted width is 64; if 60 comes back, the row is left out and the picture is
            // reported.
            if (index >= 0 && width == wanted && height == wantedHeight) {
                entries.i16(row.Left);
                entries.i16(row.Top);
                entries.u16(uint16_t(index));
                ++count;
                continue;
            }
            if (const unsigned text = generator.checkMessage(CheckPicture)) {
                state.currentElementId = row.ParentID;
                warn(generator, text, CaptionError, row.Grafic);
            }
        }
        // End row: 0xFFFF where the left edge would stand, then zeros up to the row size.
        entries.u16(0xFFFF);
        entries.zeros(StagrafSize - 2);
        ++count;
    }
    if (count == 0)
        return 0;
    if (const int result = table.store("stagraf", entries.data().data(), StagrafSize, count, group::Other))
        return result;
    // This number includes the end rows.
    generator.header().setGroups("stagraf", count);
    return 0;
}

// Writes the shapes of each page's group and closes them with an end row. Shapes whose corners
// coincide are dropped and reported at most once per page. A group that has no shapes left gets
// neither a map entry nor an end row, unlike an empty picture group.
int StoreVSTALINE(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VSTALINE_Def, StalineTable);
    table.progress("VSTALINE");
    if (const int result = table.open(mapname::PageLines))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSTALINE\n");
    std::vector<PageRow> pages;
    if (const int rc = readPages(generator, state, pages))
        return rc;
    if (pages.empty())
        return 0;

    TargetColours colours(generator);
    CID2Pos& map = *table.map();
    std::vector<uint8_t> entries;
    int count = 0;
    std::vector<svSTALINE> rows;
    for (const PageRow& page : pages) {
        const int32_t group = page.stalineId;
        if (group < 1)
            continue;
        if (const int rc = readGroup(table.set(), group, rows))
            return rc;
        // Remembered because the map entry is made only once the group is known to have a row.
        const int first = count;
        bool zeroSize = false;
        for (const svSTALINE& row : rows) {
            // Both extents must be zero. A horizontal or vertical line has one extent of zero and
            // stays.
            if (row.Left == row.Right && row.Top == row.Bottom) {
                zeroSize = true;
                continue;
            }
            int16_t left = row.Left, top = row.Top, right = row.Right, bottom = row.Bottom;
            // Rectangles are drawn from their top left corner; lines and ellipses keep theirs.
            if (row.Type == 0 || row.Type == 1) {
                // Each axis is ordered on its own: corners (50,40) and (10,90) become (10,40) and
                // (50,90).
                if (left > right)
                    std::swap(left, right);
                if (top > bottom)
                    std::swap(top, bottom);
            }
            // Every byte set: a shape without its colour set gets colour 0.
            entries.resize(entries.size() + StalineSize, 0);
            // Taken after the resize, which may move the storage; the pointer is good for this row
            // only.
            uint8_t* e = &entries[size_t(count) * StalineSize];
            putU16(e + 0, uint16_t(left));
            putU16(e + 2, uint16_t(top));
            putU16(e + 4, uint16_t(right));
            putU16(e + 6, uint16_t(bottom));
            putU16(e + 8, uint16_t(row.LineType));
            e[10] = row.Type;
            e[11] = row.LineWidth;
            e[12] = row.FillPattern;
            // A shape uses just the first colour found for its set, whereas a ddib row takes up to
            // three.
            if (const svColor* colour = colours.first(row.ColorID)) {
                e[13] = colour->FgColor;
                e[14] = colour->BgColor;
            }
            ++count;
        }
        if (zeroSize) {
            if (const unsigned text = generator.checkMessage(CheckOutside)) {
                state.currentElementId = group;
                warn(generator, text, CaptionWarning, page.name);
            }
        }
        if (count == first)
            continue;
        map.Store(group, first);
        entries.resize(entries.size() + StalineSize, 0);
        // The end mark stands in the left coordinate; the resize has already zeroed the rest.
        putU16(&entries[size_t(count) * StalineSize], 0xFFFF);
        ++count;
    }
    if (count == 0)
        return 0;
    if (const int result = table.store("staline", entries.data(), StalineSize, count, group::Other))
        return result;
    generator.header().setGroups("staline", count);
    return 0;
}

// Writes a row for each field that lies on a registered page, so the page registry must be filled
// first. It leaves two things for StoreVDDIB: the map from field id to row number, with the
// field's direction as extra value, and the set of field ids in state.fieldKeys.
int StoreVFIELD(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VFIELD_Def, FieldTable);
    table.progress("VFIELD");
    // Emptied before the first possible return, so that keys of an earlier run cannot be taken for
    // current ones.
    state.fieldKeys.clear();
    if (const int result = table.open(mapname::Fields))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VFIELD\n");
    // No emitter numbers the pointer instruments: a field showing one names a missing object.
    if (!state.maps.map(mapname::Pointers))
        state.maps.bind(mapname::Pointers, OwnSet(generator, state, 'p'), 'p', &generator.errorCount(), 0);
    GeneratorDocument* document = generator.document();
    // Without a device, kind 2 fields count as not accepted.
    const bool kind2Accepted = generator.device() && generator.device()->AcceptsKind2Fields() != 0;
    int invisibleFields = -1;  // read at the first field outside its page

    CID2Pos& map = *table.map();
    std::vector<uint8_t> elements;
    // At most one element a row: grown once rather than copied on every doubling.
    elements.reserve(size_t(std::max(table.rowCount(), 0L)) * FieldSize);
    int count = 0;
    svFIELD row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        const int32_t key = row.ParentID;
        // Goes from field to page key and from there to the page's first area. If either step
        // finds nothing, the row is skipped without a warning and takes no number.
        const int32_t pageKey = key >= 1 ? state.pages.pageOfField(key) : 0;
        const PageArea* area = pageKey ? state.pages.page(pageKey) : nullptr;
        if (!area)
            continue;
        table.element(QString(), pageKey);

        const bool zeroSize = row.Left == row.Right && row.Top == row.Bottom;
        // The ordered corners are copies. The row keeps its own values for the zero size warning,
        // and the trend check below relies on right not being less than left.
        int16_t left = std::min(row.Left, row.Right), right = std::max(row.Left, row.Right);
        int16_t top = std::min(row.Top, row.Bottom), bottom = std::max(row.Top, row.Bottom);
        // Compared before the division into character cells, and only the top left corner counts:
        // on a page 320 wide a field from 300 to 400 passes, while one that starts at 320 is
        // outside.
        const bool outside = top >= area->height || left >= area->width;

        elements.resize(elements.size() + FieldSize, 0);
        uint8_t* e = &elements[size_t(count) * FieldSize];
        e[0] = row.Type;
        e[1] = row.MibType;
        uint16_t mibnr = 0xFFFF;
        switch (row.MibType) {
        case 'A': mibnr = table.position(mapname::Amib, row.MibID); break;
        case 'D': mibnr = table.position(mapname::Dmib, row.MibID); break;
        case 'S': mibnr = table.position(mapname::Smib, row.MibID); break;
        default: break;
        }
        // Starts as the field's type and can be overruled below. StoreVDDIB reads it back: 'I'
        // counts as an output, 'S' and 'W' as inputs, and a field with 0 is left off its page.
        uint8_t direction = row.Type;

        int kind = row.Display;
        // 7 and 15 form a pair, as do 8 and 16. The option byte of the list picks the member, not
        // the row: a field saved as 15 whose list lacks the option is written as 7.
        if (kind == 7 || kind == 15)
            kind = listOption(generator, state, 'T', row.SymLstID) ? 15 : 7;
        else if (kind == 8 || kind == 16)
            kind = listOption(generator, state, 'G', row.SymLstID) ? 16 : 8;
        // These two kinds are written without a variable, whatever position was found above.
        if (kind == 10 || kind == 11)
            mibnr = 0xFFFF;
        // Makes StoreVDDIB count the field as an output; the type byte in the row stays as it was
        // read.
        if (kind == 11)
            direction = 'I';
        // Pictures, bars, trends and touch fields are placed in pixels, the others in
        // character cells, except on print pages.
        const bool pixels = kind == 8 || kind == 9 || kind == 10 || kind == 11 || kind == 16 || area->state == 16 ||
                            area->state == 80;
        // A cell is 8 pixels, and the shift rounds down: 17 becomes 2 and 639 becomes 79.
        if (!pixels) {
            left = int16_t(left >> 3);
            top = int16_t(top >> 3);
            right = int16_t(right >> 3);
            bottom = int16_t(bottom >> 3);
        }
        putU16(e + 2, uint16_t(left));
        putU16(e + 4, uint16_t(top));
        putU16(e + 6, uint16_t(right));
        putU16(e + 8, uint16_t(bottom));
        putU16(e + 10, mibnr);
        // Written only after the switch below, since a text list can raise it.
        int16_t length = row.Length;
        putU16(e + 16, table.position(mapname::Pages, row.HelpID));
        e[18] = row.ChrSet;
        e[19] = uint8_t(kind);

        // Which map this position refers to depends on the kind. Kinds without a list keep 0xFFFF.
        uint16_t symind = 0xFFFF;
        bool kind2 = false;
        switch (kind) {
        case 7:
        case 15:
            symind = table.position(mapname::TextLists, row.SymLstID);
            // The length can grow but not shrink: 8 with a longest text of 12 becomes 12, with a
            // longest text of 5 it stays 8.
            if (row.SymLstID > 0)
                length = int16_t(std::max<int>(length, longestText(generator, state, row.SymLstID)));
            break;
        case 8:
        case 11:
        case 16: symind = table.position(mapname::GraphicLists, row.SymLstID); break;
        case 9: symind = table.position(mapname::BarGraphs, row.SymLstID); break;
        case 10: {
            symind = table.position(mapname::Trends, row.SymLstID);
            CID2Pos* trends = state.maps.map(mapname::Trends);
            // Get1 and Get2 belong to the entry looked up last, so they must follow the look-up of
            // this trend with no other search of the map in between.
            const long barWidth = symind != 0xFFFF && trends ? trends->Get1() : 0;
            const long values = symind != 0xFFFF && trends ? trends->Get2() : 0;
            const int width = right - left;
            // A bar width of 4 and 100 values need 400 pixels. In a field 320 wide that is too
            // much, and the warning gives 320 / 4 = 80 as the number that fits. Kind 10 is not
            // divided into cells, so the width is still in pixels.
            if (barWidth != 0 && values != 0 && barWidth * values > width) {
                if (const unsigned text = generator.checkMessage(CheckTrendWidth)) {
                    svHMIB trend;
                    CDaoUserRecordset* set = OwnSet(generator, state, 'H');
                    const QString name = set && set->Read(row.SymLstID, &trend) == 0 ? trend.Name : QString();
                    state.currentElementId = row.SymLstID;
                    warn(generator, text, CaptionWarning, name, qlonglong(width / barWidth));
                    // The message above was filed under the trend; the checks further down are
                    // about the page again.
                    state.currentElementId = pageKey;
                }
            }
            break;
        }
        case 12: symind = table.position(mapname::Pointers, row.SymLstID); break;
        // Only noted here; the warning also depends on what the device accepts.
        case 2: kind2 = row.Type != 'I'; break;
        default: break;
        }
        putU16(e + 12, uint16_t(length));
        putU16(e + 14, symind);

        if (table.log().isOpen()) {
            table.log().printf("\tField: %d; solist: %c; andike: %c; mibnr: %u; dstat: %d;\n", count, char(e[0]),
                               char(e[1]), unsigned(mibnr), kind);
            table.log().printf("\t\tleft: %d; top: %d; right: %d; bottom: %d; length: %d;\n", int(left), int(top),
                               int(right), int(bottom), int(length));
            table.log().printf("\t\thelptxt: %hd; chrset: %d; symind: %d;\n", short(readU16(e + 16)), int(e[18]),
                               int(symind));
        }

        // The page name costs a read, so it is fetched only for fields that may need it.
        if (kind2 || outside || zeroSize) {
            const QString name = pageName(generator, state, pageKey);
            if (kind2 && !kind2Accepted)
                if (const unsigned text = generator.checkMessage(CheckKind2))
                    warn(generator, text, CaptionWarning, name);
            // The setting, not the warning's switch, decides whether such a field is shown.
            if (outside) {
                if (const unsigned text = generator.checkMessage(CheckOutside))
                    warn(generator, text, CaptionWarning, name);
                // The setting is read once and then kept for the rest of the table. A value other
                // than 1 is also written back to the document as 0.
                if (invisibleFields < 0) {
                    invisibleFields = document->generateInvisibleFields();
                    if (invisibleFields != 1)
                        document->setGenerateInvisibleFields(0);
                }
                // The field keeps its row in this table, but StoreVDDIB passes over it because of
                // the direction 0.
                if (invisibleFields != 1)
                    direction = 0;
            }
            if (zeroSize) {
                if (const unsigned text = generator.checkMessage(CheckZeroSize))
                    warn(generator, text, CaptionWarning, name,
                         QStringLiteral("%1x%2").arg(int(row.Left)).arg(int(row.Top)));
                // Hidden regardless of the setting for invisible fields.
                direction = 0;
            }
        }
        // A key enters the set only if Store1 returns 0. The row is written and counted either
        // way, so count stays in step with the elements.
        if (map.Store1(key, count, direction) == 0)
            state.fieldKeys.insert(key);
        ++count;
    }
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    return table.store("field", elements.data(), FieldSize, count, group::Fields);
}

// Works out the size of the "field" table without building it: 150 fields on registered pages give
// 150 * 20 = 3000 bytes. The result 0 also covers the cases without a usable answer, such as a
// missing database or a failed statement.
qint64 CountFieldTableBytes(CCodeGenerator& generator, EmitterState& state)
{
    // The rows StoreVFIELD will walk (the whole table, a table of fewer than two rows
    // being left out), read in one statement: only their groups are needed.
    dao::Database* db = generator.document() ? generator.document()->projectDatabase() : nullptr;
    const int parent = VFIELD_Def.indexOf(u"ParentID");
    if (!db || parent < 0)
        return 0;
    dao::Error error;
    const auto st = db->privateStatement("SELECT " + dao::quoteIdentifier(VFIELD_Def.columnName(parent)) + " FROM " +
                                             dao::quoteIdentifier(VFIELD_Def.tableName()),
                                         &error);
    if (!st)
        return 0;
    qint64 rows = 0;
    qint64 onPages = 0;
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        ++rows;
        // Checked as a 64-bit number before the cast; otherwise 4294967297 would wrap to field 1.
        const qint64 key = st->columnInt(0);
        if (key >= 1 && key <= std::numeric_limits<int32_t>::max() && state.pages.pageOfField(int32_t(key)) != 0)
            ++onPages;
    }
    // Any end other than SQLITE_DONE means the walk was cut short and the count is too low. Up to
    // 65535 fields use the positions 0 to 65534, which leaves 0xFFFF free as the end mark in
    // "ddib".
    if (rc != SQLITE_DONE || rows < 2 || onPages > 0xFFFF)
        return 0;
    return onPages * FieldSize;
}

// Writes the fields each registered page shows, then an end row, and maps the page's ddib id to
// its first row and its numbers of inputs and outputs. It must run after StoreVFIELD, whose map
// and key set supply the position and direction of each field.
int StoreVDDIB(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VDDIB_Def, DdibTable);
    table.progress("VDDIB");
    if (const int result = table.open(mapname::PageFields))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VDDIB\n");
    CID2Pos& map = *table.map();
    CID2Pos* fields = state.maps.map(mapname::Fields);
    TargetColours colours(generator);
    // Every page's items in one walk, each group in reading order: a look-up per page
    // costs far more on big projects. Only the columns the table takes are held.
    struct Item {
        int32_t parentId, fieldId, multiplexId, darkId, conditionId, fktId, colorId;
        uint8_t fktState, keyPos;
    };
    // The unordered map does not affect the output: pages are taken in registry order, and this
    // map is only searched.
    std::unordered_map<int32_t, std::vector<Item>> groups;
    {
        svDDIB row;
        int rc = table.first(&row);
        for (; rc == 0; rc = table.next(&row))
            if (row.ParentID >= 1)
                groups[row.ParentID].push_back({row.ParentID, row.FieldID, row.MultiplexID, row.DarkID,
                                                row.ConditionID, row.FktID, row.ColorID, row.FktState, row.KeyPos});
        if (rc < 0)
            return rc;
    }
    // Used for a page without items, which then runs through the same steps as the others.
    const std::vector<Item> none;
    std::vector<uint8_t> entries;
    int count = 0;
    for (const auto& [pageKey, area] : state.pages.pages()) {
        if (area.ddibId < 1)
            continue;
        const int first = count;
        int inputs = 0;
        int outputs = 0;
        const auto group = groups.find(area.ddibId);
        for (const Item& row : group == groups.end() ? none : group->second) {
            state.currentElementId = row.parentId;
            // A field id missing from the key set is not searched for at all. It gives -1 and the
            // item is skipped.
            const int fieldPosition = fields && state.fieldKeys.count(row.fieldId) ? fields->Find(row.fieldId) : -1;
            if (fieldPosition < 0)
                continue;
            // Belongs to the Find just made, so no other search of this map may come between them.
            const long direction = fields->Get1();
            if (direction == 'I')
                ++outputs;
            else if (direction == 'S' || direction == 'W')
                ++inputs;
            else
                continue;
            // Done only after the direction is accepted, so a skipped field leaves no gap in the
            // rows.
            entries.resize(entries.size() + DdibSize, 0);
            uint8_t* e = &entries[size_t(count) * DdibSize];
            putU16(e + 0, uint16_t(fieldPosition));
            putU16(e + 2, table.position(mapname::Multiplex, row.multiplexId));
            putU16(e + 4, table.position(mapname::Conditions, row.darkId));
            putU16(e + 6, table.position(mapname::Conditions, row.conditionId));
            putU16(e + 8, table.position(mapname::Functions, row.fktId));
            e[10] = row.fktState;
            // Slots by [State]: normal, above the upper limit, below the lower limit.
            // At most three colour sets; the search stops at the first miss.
            const svColor* colour = colours.first(row.colorId);
            for (int n = 0; colour && n < 3; ++n) {
                // State 0 fills bytes 11, 14 and 17, state 1 bytes 12, 15 and 18, state 2 bytes
                // 13, 16 and 19. A higher state is not written but still uses up one of the three
                // tries.
                if (colour->State <= 2) {
                    e[11 + colour->State] = colour->FgColor;
                    e[14 + colour->State] = colour->BgColor;
                    e[17 + colour->State] = colour->Attrib;
                }
                colour = n < 2 ? colours.next(row.colorId) : nullptr;
            }
            e[20] = row.keyPos;
            if (table.log().isOpen()) {
                table.log().printf("\tDDIB: %hd; fieldind: %hd; muxind: %hd; darkind: %hd; extatt: %hd;\n",
                                   short(count), short(readU16(e)), short(readU16(e + 2)), short(readU16(e + 4)),
                                   short(readU16(e + 6)));
                table.log().printf("\t\tfunct: %hd; functstat: %u; keypos: %d;\n", short(readU16(e + 8)),
                                   unsigned(e[10]), int(e[20]));
                table.log().printf("\t\tNormal Color: %2d %2d %2d; Oplaus Color: %2d %2d %2d; Uplaus Color: %2d %2d "
                                   "%2d;\n",
                                   e[11], e[14], e[17], e[12], e[15], e[18], e[13], e[16], e[19]);
            }
            ++count;
        }
        if (table.log().isOpen())
            table.log().printf("\tDDIB ENDE: %d;\n\n", count);
        // Two pages showing 3 and 0 fields start at rows 0 and 4 and make 5 rows in all. The empty
        // page is mapped too, with both counts 0 and its first row being its end row.
        map.Store2(area.ddibId, first, inputs, outputs);
        entries.resize(entries.size() + DdibSize, 0);
        // The end mark takes the place of the field position.
        putU16(&entries[size_t(count) * DdibSize], 0xFFFF);
        ++count;
    }
    // Stays 0 only if no registered page has a ddib id, since each page that has one adds at least
    // its end row.
    if (count == 0)
        return 0;
    return table.store("ddib", entries.data(), DdibSize, count, group::Fields);
}
