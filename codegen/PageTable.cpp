// The page table "ftast": pages numbered at the very start of the run (error page first,
// then by menu key, then the pages without one), each page's display area registered for
// the field emitters, and the elements written near the end of the run.
#include "ByteWriter.h"
#include "CDAOColorSet.h"
#include "CDeviceDll.h"
#include "CID2Pos.h"
#include "CVColorArray.h"
#include "Database.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace {

// Bytes per page element. StoreVFTAST writes its fields at fixed offsets up to byte 29; bytes 4, 5
// and 28 get no value there and stay zero from the buffer's fill.
constexpr int FtastSize = 30;
// Positions are stored in 16 bits and 0xFFFF stands for "no position", so 65535 pages, at
// positions 0 to 65534, are the most that can be referred to.
constexpr int MaxElements = 0xFFFF;
constexpr unsigned TextNoPages = 51727;
constexpr unsigned TextNoErrorPage = 5656;
constexpr unsigned TextTableTooLarge = 53731;
constexpr unsigned CaptionError = 51553;
constexpr unsigned CaptionWarning = 51554;
constexpr int KeyboardPageKind = 5;
constexpr int FieldTable = 144;
constexpr int FieldPositionTable = 141;
constexpr int GraphicListTable = 'G';

// The built-in keyboard pages, left out on panels that bring their own.
bool isKeyboardPage(const QString& name)
{
    // The first three characters are skipped, so a prefix of any three before "Tastatur" matches,
    // with upper and lower case told apart. The other two names must match as a whole, in any
    // case.
    return name.mid(3).startsWith(QLatin1String("Tastatur")) ||
           name.compare(QLatin1String("Hex Taschenrechner"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Tascherrechner"), Qt::CaseInsensitive) == 0;
}

// The window a page of [State] 1 opens in, by bits 4 to 7 of its [Flags]; 0 for none.
int popupWindow(int32_t flags)
{
    // The mask comes after the shift, so higher bits and the sign of the flags play no part: 0x120
    // gives 2 and so window 11.
    switch ((flags >> 4) & 0xF) {
    case 0: return 9;
    case 1: return 12;
    case 2:
    case 3: return 11;
    case 4: return 13;
    case 5: return 10;
    default: return 0;
    }
}

// Decides for one numbering pass which pages are registered and how large each is. The print
// records and window sizes live as long as the object, while the field groups are kept in the
// emitter state for later passes.
class PageAreas {
public:
    PageAreas(CCodeGenerator& generator, EmitterState& state) : m_generator(generator), m_state(state)
    {
        // Read(-2) starts the walk and Read(-3) steps on. The records are collected up front
        // because printArea searches them again for each print page.
        if (CDaoUserRecordset* prints = OwnSet(generator, state, 'Z')) {
            svPRINTRECORD row;
            for (int rc = prints->Read(-2, &row); rc == 0; rc = prints->Read(-3, &row))
                if (row.CommonID >= 1)
                    m_printRecords.push_back(row);
        }
        // The empty map is put in place before the reading, so a failed read also counts as done:
        // later passes find an empty map and register the pages without fields.
        if (!state.kept.fieldGroups)
            readFieldGroups(state.kept.fieldGroups.emplace());
    }

    // RegisterPageArea: the page's entry and its fields, when its kind is registered.
    void registerPage(const svFTAST& page)
    {
        QSize size(0, 0);
        bool registered = false;
        const bool used = page.UseCount > 0;
        // The kinds 64, 80 and 96 are 0, 16 and 32 with bit 0x40 added. With that bit a page
        // counts only when it is used; kind 32 needs a use even without it.
        switch (page.State) {
        case 0:
            registered = true;
            size = window(1);
            break;
        case 64:
            registered = used;
            size = window(1);
            break;
        case 1:
            registered = true;
            // A page whose flags name no window is still registered, with a size of 0 by 0.
            size = window(popupWindow(page.Flags));
            break;
        case 16:
            // A print page without the use bit is registered whenever a print record names it,
            // whatever its use count.
            registered = printArea(page, &size);
            break;
        case 80:
            registered = used && printArea(page, &size);
            break;
        case 32:
        case 96:
            registered = used;
            size = window(5);
            break;
        default:
            registered = used;
            break;
        }
        if (!registered)
            return;
        m_state.pages.add(page.CommonID, PageArea{page.DDIBID, size.width(), size.height(), page.State});
        // The area is already entered at this point, so a page without a field group is known to
        // the emitters but has no fields.
        if (page.DDIBID < 1)
            return;
        const auto& fieldGroups = *m_state.kept.fieldGroups;
        const auto group = fieldGroups.find(page.DDIBID);
        if (group == fieldGroups.end())
            return;
        // Each field is entered with the page it stands on. Pages that share a field group each
        // add the same fields under their own number.
        for (const int32_t field : group->second)
            m_state.pages.addField(field, page.CommonID);
    }

private:
    // The field groups in one walk of the two columns, in reading order: a look-up per
    // page, or whole rows, cost far more on big projects.
    void readFieldGroups(std::unordered_map<int32_t, std::vector<int32_t>>& groups)
    {
        GeneratorDocument* document = m_generator.document();
        dao::Database* db = document ? document->projectDatabase() : nullptr;
        const TableDefinition& items = VDDIB_Def;
        const int parent = items.indexOf(u"ParentID");
        const int field = items.indexOf(u"FieldID");
        if (!db || parent < 0 || field < 0)
            return;
        dao::Error error;
        // Ordering by rowid keeps the fields of a group in table order, and the vectors filled
        // below pass that order on to registerPage.
        const auto st = db->privateStatement("SELECT " + dao::quoteIdentifier(items.columnName(parent)) + ", " +
                                                 dao::quoteIdentifier(items.columnName(field)) + " FROM " +
                                                 dao::quoteIdentifier(items.tableName()) + " ORDER BY rowid",
                                             &error);
        if (!st)
            return;
        while (st->step() == SQLITE_ROW) {
            // Groups below 1 are dropped, matching registerPage, which never looks one up.
            const auto group = int32_t(st->columnInt(0));
            if (group >= 1)
                groups[group].push_back(int32_t(st->columnInt(1)));
        }
    }

    QSize window(int number)
    {
        if (number <= 0)
            return QSize(0, 0);
        // The cache also holds a window that could not be read, as 0 by 0, so its record is tried
        // only once per pass.
        const auto known = m_windows.find(number);
        if (known != m_windows.end())
            return known->second;
        QSize size(0, 0);
        svWINDOW row;
        // The size is the difference of the edges: Left 10 and Right 330 give a width of 320.
        if (CDaoUserRecordset* windows = OwnSet(m_generator, m_state, 'W'); windows && windows->Read(number, &row) == 0)
            size = QSize(row.Right - row.Left, row.Bottom - row.Top);
        m_windows.emplace(number, size);
        return size;
    }

    bool printArea(const svFTAST& page, QSize* size) const
    {
        for (const svPRINTRECORD& print : m_printRecords) {
            // A page may be head, table or foot of a print record, and the first record that names
            // it decides the width.
            if (print.HeadPageID == page.CommonID || print.TabPageID == page.CommonID ||
                print.FeetPageID == page.CommonID) {
                *size = QSize(print.Columns, page.Lines);
                return true;
            }
        }
        return false;
    }

    CCodeGenerator& m_generator;
    EmitterState& m_state;
    std::vector<svPRINTRECORD> m_printRecords;
    std::map<int, QSize> m_windows;
};

// The graphic-list fields of a page for the overlap check, read through the generator's
// own record sets.
class PageFieldReader final : public PageFieldSource {
public:
    PageFieldReader(CCodeGenerator& generator, EmitterState& state) : m_generator(generator), m_state(state) {}

    // Returns 0 when the page was handled, even if nothing was found, and otherwise the code of
    // the failed read. Fields are appended to out, which is not cleared here.
    int graphicListFields(int32_t pageId, std::vector<PageGraphicField>& out) override
    {
        CDaoUserRecordset* pages = OwnSet(m_generator, m_state, 'P');
        if (!pages)
            return 1;
        svFTAST page;
        if (const int rc = pages->Read(pageId, &page))
            return rc;
        if (page.DDIBID <= 0)
            return 0;
        CDaoUserRecordset* items = OwnSet(m_generator, m_state, FieldTable);
        CDaoUserRecordset* fields = OwnSet(m_generator, m_state, FieldPositionTable);
        CDaoUserRecordset* lists = OwnSet(m_generator, m_state, GraphicListTable);
        if (!items || !fields || !lists)
            return 0;
        // The items first: reading a field or a list must not lose the walk.
        std::vector<int32_t> fieldIds;
        svDDIB item;
        // The first read goes to the start of the page's field group and Read(-1) moves on within
        // it. A positive code ends the walk normally, a negative one is an error.
        int rc = items->Read(page.DDIBID, &item);
        for (; rc == 0; rc = items->Read(-1, &item))
            fieldIds.push_back(item.FieldID);
        if (rc < 0)
            return rc;
        for (const int32_t fieldId : fieldIds) {
            svFIELD field;
            rc = fields->Read(fieldId, &field);
            if (rc < 0)
                return rc;
            // A field that is missing is passed over like one of another display kind; only a
            // negative code stops the check.
            if (rc != 0 || field.Display != 11)
                continue;
            svGMIB list;
            rc = lists->Read(field.SymLstID, &list);
            if (rc < 0)
                return rc;
            if (rc != 0)
                continue;
            out.push_back({page.Name, fieldId, field.SymLstID, list.Name, field.Left, field.Top});
        }
        return 0;
    }

private:
    CCodeGenerator& m_generator;
    EmitterState& m_state;
};

}  // namespace

// Has to run before StoreVFTAST and the field emitters: it fills the page map, from which keys
// become positions, and the page areas. Returns nonzero only when the table cannot be opened or
// read; a missing error page is reported but still gives 0.
int NumberVFTAST(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VFTAST_Def, 'P');
    // Areas of an earlier pass must go, or pages would be registered on top of them.
    state.pages.clear();
    if (const int result = table.open(mapname::Pages)) {
        generator.messages().infoMessage(TextNoPages, CaptionError);
        table.countError();
        return result;
    }
    CID2Pos& map = *table.map();
    map.SetSortMode(4);
    map.SetWarnMode(4);
    bool errorPageSeen = false;
    const int32_t errorPage = generator.document()->projectInfo().errorPageId;
    // Without a device the keyboard pages are left out, as they are when the device answers 0.
    const bool keepKeyboards = generator.device() && generator.device()->GetKindFeatureG(KeyboardPageKind) != 0;

    PageAreas areas(generator, state);
    if (!state.kept.pageRows) {
        std::vector<svFTAST> read;
        // A negative row count is raised to 0 first, since as a size_t it would ask for an
        // enormous buffer.
        read.reserve(size_t(std::max(table.rowCount(), 0L)));
        svFTAST page;
        int rc = table.first(&page);
        for (; rc == 0; rc = table.next(&page))
            read.push_back(page);
        // Leaving before the rows are kept means a broken read never passes for the full page list
        // in a later pass.
        if (rc < 0)
            return rc;
        state.kept.pageRows = std::move(read);
    }
    for (const svFTAST& page : *state.kept.pageRows) {
        if (!keepKeyboards && isKeyboardPage(page.Name))
            continue;
        // Such pages get no position at all. An unused page without bit 0x40 does get one, even if
        // registerPage then refuses it an area.
        if (page.CommonID < 1 || ((page.State & 0x40) && page.UseCount == 0))
            continue;
        state.currentElementId = page.CommonID;
        const bool isErrorPage = page.CommonID == errorPage;
        // Set only after the two filters above, so an error page that was filtered out is reported
        // as missing.
        errorPageSeen = errorPageSeen || isErrorPage;
        // The error page gets key 1 with flag 0, a pair no other page can have: a page with menu
        // key 1 is stored as 1 and 1, a page without one as 0 and 0.
        const long menuKey = isErrorPage ? 1 : page.MenuKey;
        const long hasMenuKey = isErrorPage ? 0 : (page.MenuKey != 0 ? 1 : 0);
        map.SpecialStore(page.CommonID, 0, menuKey, hasMenuKey, 0, 0, 0x7FFFFFFF);
        // Also a refused page: its fields still belong to it.
        areas.registerPage(page);
    }
    // Positions are given only once all pages are stored, as the order depends on the whole set.
    map.AssignPosition();
    // Only a pass outside bank mode can run out of room before its last table.
    if (!generator.bankMode())
        state.fieldTableBytes = CountFieldTableBytes(generator, state);
    if (!errorPageSeen) {
        // Only panels of type 3 and 4 let the user choose an error page; on text and graphic
        // panels the missing page is reported but must not keep every new project from the panel.
        const int deviceType = generator.device() ? generator.device()->GetDeviceType() : 0;
        if (deviceType == 1 || deviceType == 2) {
            generator.messages().infoMessage(TextNoErrorPage, CaptionWarning);
            ++generator.warningCount();
        } else {
            // This branch also takes a run without a device, where the type is 0.
            generator.messages().infoMessage(TextNoErrorPage, CaptionError);
            table.countError();
        }
    }
    return 0;
}

// Writes one element per page in map order, so that an element's index is the position other
// tables refer to. Without a page map, or with no element made, no table is stored and the result
// is 0.
int StoreVFTAST(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VFTAST_Def, 'P');
    table.progress("VFTAST ");
    if (const int result = table.open())
        return result;
    CID2Pos* map = state.maps.map(mapname::Pages);
    if (!map)
        return 0;
    const int count = map->GetRecordCount();
    if (count > MaxElements) {
        generator.messages().infoMessage(TextTableTooLarge, CaptionError, QStringLiteral("ftast"), count);
        table.countError();
        return 0;
    }

    const GeneratorProjectInfo info = generator.document()->projectInfo();
    CDAOColorSet colours(generator.document()->projectDatabase());
    CVColorArray* colourArray = colours.GetColorArray();
    if (colourArray)
        colourArray->InitTarget(generator.targetColourCount(), 0);
    PageFieldReader fieldReader(generator, state);
    const bool checkFields = generator.fieldCheck().pictureEntryCount() > 0;

    // Three pages take 90 bytes. Each element starts at n times 30 and is filled in place.
    std::vector<uint8_t> elements(size_t(count) * FtastSize, 0);
    int made = 0;
    svFTAST page;
    for (int n = 0; n < count; ++n) {
        const long key = map->GetID(n);
        if (table.set().Read(key, &page) != 0)
            break;
        table.element(page.Name, page.CommonID);
        // The header takes the page's position n, not its project number.
        if (page.CommonID == info.startPageId)
            generator.header().setWord(RunHeader::StartPage, uint16_t(n));
        // Each further page of this kind overwrites the word, so the one with the highest position
        // remains.
        if (page.State == 1)
            generator.header().setWord(RunHeader::LastNumberedPage, uint16_t(n));

        uint8_t* e = &elements[size_t(n) * FtastSize];
        putU16(e + 0, table.position(mapname::Softkeys, page.SoftKeyID));
        putU16(e + 2, uint16_t(page.MenuKey));
        // Help page and background page are looked up in the page map itself, which is why all
        // pages must be numbered before the first element is written.
        putU16(e + 6, table.position(mapname::Pages, page.HelpID));
        uint8_t inputs = 0;
        uint8_t outputs = 0;
        putU16(e + 8, table.position(mapname::PageFields, page.DDIBID));
        // Get1 and Get2 take no key, so they have to follow the look-up of the field group
        // directly. Without a position both counts stay 0.
        if (CID2Pos* fields = state.maps.map(mapname::PageFields); fields && readU16(e + 8) != 0xFFFF) {
            inputs = uint8_t(fields->Get1());
            outputs = uint8_t(fields->Get2());
        }
        putU16(e + 10, table.position(mapname::PageTexts, page.StapagID));
        putU16(e + 12, table.position(mapname::PageGraphics, page.StagrafID));
        putU16(e + 14, table.position(mapname::PageLines, page.StalineID));
        putU16(e + 16, table.position(mapname::Conditions, page.DarkID));
        putU16(e + 18, table.position(mapname::Pages, page.BPageID));
        putU16(e + 20, table.position(mapname::Functions, page.FktID));
        e[22] = page.FktState;
        e[23] = inputs;
        e[24] = outputs;
        e[25] = page.State;
        putU16(e + 26, uint16_t(page.Flags));
        const svColor* colour = colourArray && page.ColorID > 0 ? colourArray->FindForTarget(page.ColorID) : nullptr;
        // A page without a colour set, or with one that is not found, gets background 0.
        e[29] = colour ? colour->BgColor : 0;
        ++made;

        if (table.log().isOpen()) {
            // The log reads the values back from the element, so it shows what goes into the table
            // rather than the project's keys.
            table.log().printf("\tVFTAST: Name: %s; fkeys: %hu; helptxt: %hd; bpageind: %hd;\n",
                               PanelName(page.Name, generator.document()->panelCodePage()).constData(),
                               (unsigned short)readU16(e + 2), (short)readU16(e + 6), (short)readU16(e + 18));
            table.log().printf("\t\tddib: %hu; sollanz: %hu; istanz: %hu; stapag: %hu; stagraf: %hu; staline: %hu;\n",
                               (unsigned short)readU16(e + 8), (unsigned short)e[23], (unsigned short)e[24],
                               (unsigned short)readU16(e + 10), (unsigned short)readU16(e + 12),
                               (unsigned short)readU16(e + 14));
            table.log().printf("\t\tdarkind: %hu; funct: %hu; functstat: %hu; softkind: %hu; flags: %hu; bgcol: %d;\n",
                               (unsigned short)readU16(e + 16), (unsigned short)readU16(e + 20), (unsigned short)e[22],
                               (unsigned short)readU16(e + 0), (unsigned short)readU16(e + 26), int(e[29]));
        }

        // Without a picture of a graphic list nothing can overlap.
        if (checkFields && (page.State == 0 || page.State == 32)) {
            const int overlaps =
                generator.fieldCheck().CheckPageFieldOverlap(fieldReader, page.CommonID, page.BPageID);
            // A negative result is an error and ends the pass before the table is stored;
            // otherwise it is the number of overlaps, each counted as a warning.
            if (overlaps < 0)
                return overlaps;
            generator.warningCount() += overlaps;
        }
    }
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VFTAST 2\n");
    if (made == 0)
        return 0;
    // Passes the number made, not the map's count, so that elements left empty by a failed read
    // are not written.
    return table.store("ftast", elements.data(), FtastSize, made, group::Other);
}
