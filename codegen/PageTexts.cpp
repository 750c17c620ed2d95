// The static texts of the pages ("PageTexte"), one table per download language: an offset
// per page of the page list, then each page's text records and a zero byte. The first
// language's pass reads the rows every language takes its texts from, makes the page list
// and numbers the text groups for the page table.
#include "ByteWriter.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CID2Pos.h"
#include "CVColorArray.h"
#include "CodePage.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "GlobalStrings.h"
#include "LanguageFonts.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <QHash>

namespace {

constexpr unsigned CaptionError = 51553;
constexpr unsigned CaptionWarning = 51554;
constexpr unsigned TextPageTextsTooLarge = 83801;
constexpr int MaxTableSize = 0xFFFF;

// On these page kinds text positions already count characters; on others they are pixels in cells
// of eight.
bool characterPage(int kind) { return kind == 16 || kind == 80; }

}  // namespace

// Appends one text record to out and returns its length. It returns -1 when the colour set is not
// found, with out and last unchanged, because the record is built apart and added only at the end.
int StorePageTextRecord(CCodeGenerator& generator, std::vector<uint8_t>& out, const svSTAPAG& row, int pageKind,
                        const QByteArray& text, CVColorArray* colours, PageTextLast& last)
{
    ByteWriter record;
    // Without a device the short form for up to 16 colours is used.
    const bool fewColours = !generator.device() || generator.device()->GetColorCount() <= 16;
    if (fewColours) {
        record.u8(27);
        if (row.ColorID > 0) {
            const svColor* colour = colours ? colours->FindForTarget(row.ColorID) : nullptr;
            if (!colour)
                return -1;
            // Attribute, colours and font are written only when they differ from the page's
            // previous record, so the rows of a page must be passed in order with the same last.
            if (colour->Attrib != last.attribute) {
                if (colour->Attrib & 0x40)
                    record.u8(5);
                last.attribute = colour->Attrib;
            }
            if (colour->BgColor != last.background) {
                // The low four bits choose the colour and the upper half of the byte tells what it
                // sets: background 4 gives 0x44, foreground 7 gives 0x37, and font 2 gives 0x52.
                record.u8(uint8_t(0x40 + (colour->BgColor & 0x0F)));
                last.background = colour->BgColor;
            }
            if (colour->FgColor != last.foreground) {
                record.u8(uint8_t(0x30 + (colour->FgColor & 0x0F)));
                last.foreground = colour->FgColor;
            }
        }
        if (row.ChrSet != last.font) {
            record.u8(uint8_t(0x50 + (row.ChrSet & 0x0F)));
            last.font = row.ChrSet;
        }
        // Shifting by 3 divides by eight, so a Top of 24 pixels is cell 3 and is written as 34.
        const int line = characterPage(pageKind) ? row.Top : row.Top >> 3;
        const int column = characterPage(pageKind) ? row.Left : row.Left >> 3;
        record.u8(16);
        record.u8(uint8_t(line + 31));
        record.u8(uint8_t(column + 31));
        record.u8(255);
    } else {
        // The colour table's default row stands for a text without a colour set.
        const svColor* colour = colours ? colours->FindForTarget(row.ColorID) : nullptr;
        if (!colour)
            return -1;
        // This form repeats font and colours in each record and does not use last. Its head takes
        // 8 bytes, so a text of 5 bytes makes a record of 13.
        record.u8(28);
        record.u8(uint8_t(row.ChrSet & 0x0F));
        record.u8(colour->FgColor);
        record.u8(colour->BgColor);
        record.i16(row.Left);
        record.i16(row.Top);
    }
    // The text carries no end mark of its own; StorePageTexts adds the zero byte after the page's
    // last record.
    record.bytes(text.constData(), size_t(text.size()));
    out.insert(out.end(), record.data().begin(), record.data().end());
    return int(record.data().size());
}

// The slot selects code page, fonts and index record, while languageIndex selects which text group
// of a page is taken. Rows, page list and map are shared through the state by the passes for all
// languages.
int StorePageTexts(CCodeGenerator& generator, EmitterState& state, int slot, int languageIndex)
{
    TableEmitter table(generator, state, VSTAPAG_Def, 138);
    table.progress("VSTAPAG_TAB");
    if (const int result = table.open())
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VSTAPAG_TAB\n");

    if (!state.pageTextRows) {
        EmitterState::PageTextRows read;
        // Unlike 0, which means an empty page table, -1 keeps the map from being bound below.
        read.pageRows = -1;  // no page table: no page list either
        if (CDaoUserRecordset* pages = OwnSet(generator, state, 'P')) {
            read.pageRows = int(pages->GetRecordCount());
            svFTAST page;
            for (int rc = pages->Read(-2, &page); rc == 0; rc = pages->Read(-3, &page)) {
                if (page.CommonID < 1 || page.StapagID < 1)
                    continue;
                read.pageNames.insert(page.StapagID, page.Name);
                read.pageList.push_back({page.StapagID, page.ColorID, page.State});
            }
        }
        svSTAPAG row;
        for (int rc = table.first(&row); rc == 0; rc = table.next(&row))
            if (row.ParentID > 0)
                read.groups[row.ParentID].push_back(row);
        if (CDaoUserRecordset* ids = OwnSet(generator, state, 'i')) {
            svIDTAB idRow;
            // Only the first row for a parent is kept; later ones with the same parent are
            // ignored.
            for (int rc = ids->Read(-2, &idRow); rc == 0; rc = ids->Read(-3, &idRow))
                if (idRow.ParentID > 0 && !read.idRows.contains(idRow.ParentID))
                    read.idRows.insert(idRow.ParentID, idRow);
        }
        state.pageTextRows = std::move(read);
    }
    // The page list and its map, once a pass: made of the rows read or kept.
    if (!state.maps.map(mapname::PageTexts) && state.pageTextRows->pageRows >= 0) {
        CID2Pos& map = state.maps.bind(mapname::PageTexts, &table.set(), 138, &generator.errorCount(),
                                       state.pageTextRows->pageRows);
        state.pageList = state.pageTextRows->pageList;
        // The index stored with a text group is also its place in the offset list, and the page
        // table later looks the group up in this map.
        for (size_t i = 0; i < state.pageList.size(); ++i)
            map.Store(state.pageList[i].stapagId, long(i));
    }
    const QHash<int32_t, QString>& pageNames = state.pageTextRows->pageNames;
    const QHash<int32_t, std::vector<svSTAPAG>>& groups = state.pageTextRows->groups;
    const QHash<int32_t, svIDTAB>& idRows = state.pageTextRows->idRows;

    GeneratorDocument* document = generator.document();
    CDAOColorSet colourSet(document ? document->projectDatabase() : nullptr);
    CVColorArray* colours = colourSet.GetColorArray();
    if (colours)
        colours->InitTarget(generator.targetColourCount(), 0);
    const int codePage = generator.languageCodePage(slot);

    const size_t count = state.pageList.size();
    // The offsets come first, two bytes per page, so with 3 pages the first text starts at byte 6.
    // A page skipped below keeps 0xFFFF.
    std::vector<uint8_t> bytes(count * 2, 0xFF);
    for (size_t i = 0; i < count; ++i) {
        const EmitterState::PageListEntry& page = state.pageList[i];
        table.element(pageNames.value(page.stapagId), page.stapagId);
        const auto idRow = idRows.constFind(page.stapagId);
        if (idRow == idRows.constEnd())
            continue;
        // A page that was not registered during numbering has no area and gets no texts.
        const PageArea* area = state.pages.page(page.stapagId);
        if (!area)
            continue;
        const int32_t group = idRow->id(languageIndex);
        if (group == 0)
            continue;

        // Starts afresh for each page, so no record relies on colours or font set by the page
        // before.
        PageTextLast last;
        if (colours) {
            const svColor* pageColour = page.colorId > 0 ? colours->FindForTarget(page.colorId) : nullptr;
            // The page's background, or 15 without one, has to be set before the rows look up
            // their colours.
            colours->InitTarget(0, short(pageColour ? pageColour->BgColor : 15));
        }
        const size_t start = bytes.size();
        bool outside = false;
        // An empty list to refer to lets the loop run without copying the rows. A page with no
        // rows still gets an offset and its zero byte.
        static const std::vector<svSTAPAG> noRows;
        const auto rows = groups.constFind(group);
        for (const svSTAPAG& row : rows != groups.constEnd() ? *rows : noRows) {
            // Only the upper left corner counts: at a width of 320 a text at 319 is kept and one
            // at 320 is left out.
            if (row.Top >= area->height || row.Left >= area->width) {
                outside = true;
                continue;
            }
            const QByteArray text = codepage::encode(row.Text, codePage);
            if (StorePageTextRecord(generator, bytes, row, page.state, text, colours, last) < 0) {
                // Without its colour set the row is left out; the page's other rows stay.
                if (table.log().isOpen()) {
                    table.log().printf("\tVSTAPAG: VCOLOR not found: ParentID: %d; ID: %d; ColorID: %d; Text: %s; "
                                       "ChrSet: %c;\n",
                                       int(row.ParentID), int(row.ID), int(row.ColorID), text.constData(),
                                       char(row.ChrSet));
                    table.log().printf("\t\tLeft: %d; Top: %d; Right: %d; Bottom: %d; State: %d;\n", int(row.Left),
                                       int(row.Top), int(row.Right), int(row.Bottom), int(row.State));
                }
                continue;
            }
            // Each slot has four fonts, so slot 1 with font 2 is number 6. Only texts really
            // written are added, not those skipped above.
            if (row.ChrSet <= 3)
                AddTextToFont(state.fonts->fontSlots.font(slot * 4 + row.ChrSet), text);
        }
        // The address is taken anew here because appending the records may have moved the buffer.
        putU16(&bytes[i * 2], uint16_t(start));
        bytes.push_back(0);
        // Past this point the table is too large in any case, so the remaining pages are not built
        // and the size check below reports it.
        if (start > size_t(MaxTableSize))
            break;
        // One warning per page, however many texts lie outside, and none when the check has no
        // message number.
        if (outside && generator.checkMessage(9) != 0) {
            generator.messages().infoMessage(generator.checkMessage(9), CaptionWarning, pageNames.value(page.stapagId));
            ++generator.warningCount();
        }
    }
    if (bytes.empty())
        return 0;
    // Offsets and size are 16 bits wide: a larger table would point the panel elsewhere.
    if (bytes.size() > size_t(MaxTableSize)) {
        generator.messages().infoMessage(TextPageTextsTooLarge, CaptionError, languageIndex + 1,
                                         qulonglong(bytes.size()));
        table.countError();
        // The error is counted but 0 is returned, so the run goes on; the language's index record
        // is left as it was.
        return 0;
    }
    if (const int result = table.store("PageTexte", bytes.data(), 1, int(bytes.size()), group::Texts))
        return result;
    TextIndexRecord& record = generator.pageTextIndex()[size_t(slot)];
    record.fill(0);
    // Address and bank are read right after the store, while they still belong to this table.
    const uint32_t address = generator.GetTableAddress();
    const uint16_t bank = uint16_t(int16_t(generator.lastBank()));
    putU32(&record[0], address);
    putU16(&record[4], bank);
    putU16(&record[6], uint16_t(count));
    putU16(&record[8], uint16_t(bytes.size()));
    // Size, address and bank are each entered twice; bytes 12 and 13 keep the zero from the fill.
    putU16(&record[10], uint16_t(bytes.size()));
    putU32(&record[14], address);
    putU16(&record[18], bank);
    return 0;
}
