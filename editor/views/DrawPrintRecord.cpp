/*
 * Loads, edits, stores and paints a print record: a sheet of character cells divided into head,
 * table and feet, each with its own page row. SetupEditor or AttachDocument sets kind, tool list
 * and cell size, which LoadPrintRecord needs to filter rows and turn cells into pixels. An object
 * belongs to the section whose page id is its parent id; one without a match is loose and counts
 * as part of the current section. StorePage settles loose objects, then writes the three sections,
 * dividing pixels back into cells. A base record can supply paper, head and feet sizes and
 * background objects, which are kept in a separate list.
 */
#include "DrawPrintRecord.h"

#include "CCharSet.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawBitmap.h"
#include "CDrawDynField.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "ColorTable.h"
#include "Database.h"
#include "EditorDocument.h"
#include "PageTools.h"
#include "ProgramGlobals.h"
#include "Transaction.h"

#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

// Second index of m_skipped, whose first index is the section.
constexpr int KindShapes = 0, KindPictures = 1, KindFields = 2;

// Keeps right and bottom exactly as given, where QRect's width and height constructor would place
// them one less. cornersOf(0, 0, 8, 16) has right 8 and so a width of 9, which is why the painting
// code uses right minus left as the width.
QRect cornersOf(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

// Palette values keep red in the low byte.
QColor rgbOf(std::uint32_t v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

}  // namespace

DrawPrintRecord::DrawPrintRecord(EditorDocument* document, CDaoUserRecordset* printRecords)
    : DrawPage(document), m_pRecords(printRecords)
{
    m_nKind = 10;
    m_nZoom = std::clamp(g_ZoomFaktor, 1, 8);
}

DrawPrintRecord::~DrawPrintRecord() = default;

unsigned DrawPrintRecord::kindTextId() const { return m_nKind == 11 ? 51887 : 51886; }

// Prepares the page for editing and has to run before LoadPrintRecord, which uses the tool list
// and cell size set here. Any type other than 11 becomes kind 10.
void DrawPrintRecord::SetupEditor(int objectType)
{
    m_nKind = objectType == 11 ? 11 : 10;
    m_bInteractive = true;
    BuildToolList();
    // Without a usable character set the cell size stays as it was, so a zero width or height
    // never reaches the geometry.
    if (const CCharSet* set = charSet(0); set && set->cellWidth() > 0 && set->cellHeight() > 0) {
        m_nCharWidth = set->cellWidth();
        m_nLineHeight = set->cellHeight();
    }
    // Bit 0 of the setting is snapping, bit 1 the visible grid: a value of 2 shows the grid
    // without snapping to it.
    m_bSnap = (g_nDruproGrid & 1) != 0;
    m_bGridShown = (g_nDruproGrid & 2) != 0;
    // Both steps are one character cell, because positions are stored in whole cells and anything
    // finer would be lost in the division on storing.
    m_graphicStep = m_textStep = QSize(m_nCharWidth, m_nLineHeight);
    g_DruproGrid = m_graphicStep;
    // Set directly, since SelectSection refuses a section without lines and the line counts are
    // only known after loading.
    m_nCurrentSection = Table;
}

// Loads a record for display only: zoom 1, no grid, no current section, so nothing is shaded or
// hatched as inactive. The size is filled in even when loading fails, so the result has to be
// checked before it is used.
int DrawPrintRecord::AttachDocument(qint32 printRecordId, QSize* size, bool facePrefix)
{
    m_nZoom = 1;
    m_bInteractive = false;
    m_prefixedSets = {};
    m_bPrefixedSets = facePrefix && m_doc;
    // The page gets character sets of its own with the same cells but "i_" before the font name;
    // charSet hands these out from here on, and the document's sets stay unchanged.
    if (m_bPrefixedSets) {
        for (int i = 0; i < 3; ++i) {
            const CCharSet* own = m_doc->charSet(i);
            if (!own)
                continue;
            auto set = std::make_unique<CCharSet>();
            set->CreateCharSetFont(QStringLiteral("i_") + own->fontName(), own->cellWidth(), own->cellHeight());
            m_prefixedSets[std::size_t(i)] = std::move(set);
        }
    }
    CDaoUserRecordset* records = m_pRecords;
    svPRINTRECORD record;
    // The kind is needed before the tool list is built, and the tool list before loading, because
    // LoadSectionObjects leaves out kinds of object that have no tool.
    if (records && printRecordId > 0 && records->Read(printRecordId, &record) == 0)
        m_nKind = (record.State & 1) ? 11 : 10;
    BuildToolList();
    if (const CCharSet* set = charSet(0); set && set->cellWidth() > 0 && set->cellHeight() > 0) {
        m_nCharWidth = set->cellWidth();
        m_nLineHeight = set->cellHeight();
    }
    m_graphicStep = m_textStep = QSize(m_nCharWidth, m_nLineHeight);
    m_nCurrentSection = NoSection;
    m_bGridShown = false;
    const int rc = LoadPrintRecord(printRecordId);
    // One more than the page in each direction, because the frame's right and bottom lines lie at
    // the page width and height themselves: 80 columns of 8 pixels give 641.
    if (size)
        *size = QSize(m_nPageWidth + 1, m_nPageHeight + 1);
    return rc;
}

// --- loading

int DrawPrintRecord::LoadPrintRecord(qint32 printRecordId)
{
    // Gives 0, or -1 when the record, one of its three section pages or a base record it names
    // cannot be read. Own objects are appended to m_objects, so a repeated load needs ClearObjects
    // first.
    CDaoUserRecordset* records = m_pRecords;
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(EditorTable::Ftast) : nullptr;
    if (!records || !pages || printRecordId <= 0 || records->Read(printRecordId, &m_recPrint) != 0
        || m_recPrint.CommonID != printRecordId)
        return -1;
    m_nPageId = printRecordId;
    // Texts are read and stored in the language the editor opened with.
    m_nLanguage = std::clamp(m_doc->languageIndex(), 0, 31);
    // All three sections must exist, and in this order, since the position is used as the section
    // number.
    const qint32 ids[] = {m_recPrint.HeadPageID, m_recPrint.TabPageID, m_recPrint.FeetPageID};
    for (int i = 0; i < 3; ++i) {
        svFTAST& page = m_sectionPages[std::size_t(i)];
        page = svFTAST();
        if (ids[i] <= 0 || pages->Read(ids[i], &page) != 0 || page.CommonID != ids[i])
            return -1;
    }
    svColor colour;
    if (m_doc->colorSet() && m_doc->colorSet()->Read(0, &colour) == 0) {
        m_nFgColor = colour.FgColor;
        m_nBgColor = colour.BgColor;
    }
    m_pageColor = rgbOf(c_color256[m_nBgColor]);

    m_recBase = svPRINTRECORD();
    m_basePages = {};
    m_baseObjects.clear();
    // Kind 11 never takes a base record, even if its row names one.
    const qint32 baseId = m_nKind == 11 ? 0 : m_recPrint.BPageID;
    if (baseId > 0) {
        if (records->Read(baseId, &m_recBase) != 0 || m_recBase.CommonID != baseId) {
            m_recBase = svPRINTRECORD();
            return -1;
        }
        const qint32 baseIds[] = {m_recBase.HeadPageID, m_recBase.TabPageID, m_recBase.FeetPageID};
        for (int i = 0; i < 3; ++i) {
            svFTAST& page = m_basePages[std::size_t(i)];
            if (baseIds[i] <= 0 || pages->Read(baseIds[i], &page) != 0 || page.CommonID != baseIds[i]) {
                m_recBase = svPRINTRECORD();
                return -1;
            }
        }
        // The base record's paper and head and feet are those of this one too.
        m_recPrint.Columns = m_recBase.Columns;
        m_recPrint.Lines = m_recBase.Lines;
        m_recPrint.Border = m_recBase.Border;
        m_sectionPages[Head].Lines = m_basePages[Head].Lines;
        m_sectionPages[Feet].Lines = m_basePages[Feet].Lines;
    }
    // Has to follow the copying of the base record's sizes and precede the loading of objects,
    // whose vertical offsets come from it.
    computeGeometry();
    // On the first load there is no earlier layout, so the present one stands in for it and
    // KeepInSection works out a shift of zero.
    if (m_nPrevHeadHeight == 0 && m_nPrevFeetTop == 0) {
        m_nPrevHeadHeight = m_nHeadHeight;
        m_nPrevFeetTop = m_nFeetTop;
    }
    // Base sections with zero lines are passed over. StorePage writes zero lines for a table
    // without objects, so an empty base table costs no reads.
    if (m_recBase.CommonID > 0) {
        if (m_basePages[Head].Lines != 0)
            LoadSectionObjects(m_basePages[Head], 0, true);
        if (m_basePages[Table].Lines != 0)
            LoadSectionObjects(m_basePages[Table], m_nHeadHeight, true);
        if (m_basePages[Feet].Lines != 0)
            LoadSectionObjects(m_basePages[Feet], m_nFeetTop, true);
    }
    m_skipped = {};
    LoadSectionObjects(m_sectionPages[Head], 0, false);
    LoadSectionObjects(m_sectionPages[Table], m_nHeadHeight, false);
    LoadSectionObjects(m_sectionPages[Feet], m_nFeetTop, false);
    m_recPage = m_sectionPages[std::size_t(m_nCurrentSection == NoSection ? Head : m_nCurrentSection)];
    // Runs once everything is loaded, while the previous head height and feet top still describe
    // the earlier layout; they are brought up to date just below.
    for (const auto& object : m_objects)
        KeepInSection(object.get());
    m_nPrevHeadHeight = m_nHeadHeight;
    m_nPrevFeetTop = m_nFeetTop;
    return 0;
}

// The table gets whatever lines head and feet leave over. With 60 lines of 16 pixels, a head of 5
// and feet of 3, the table has 52 lines, the head ends at 80, the feet start at 912 and the page
// ends at 960. The border lies inside the page width and is not added to it.
void DrawPrintRecord::computeGeometry()
{
    m_nTotalLines = m_recPrint.Lines;
    m_nHeadLines = m_sectionPages[Head].Lines;
    m_nFeetLines = m_sectionPages[Feet].Lines;
    m_nTableLines = m_nTotalLines - m_nHeadLines - m_nFeetLines;
    m_nHeadHeight = m_nHeadLines * m_nLineHeight;
    m_nFeetTop = (m_nTotalLines - m_nFeetLines) * m_nLineHeight;
    m_nPageHeight = m_nTotalLines * m_nLineHeight;
    m_nPageWidth = m_recPrint.Columns * m_nCharWidth;
    m_nBorderWidth = m_recPrint.Border * m_nCharWidth;
    m_pageSize = QSize(m_nPageWidth, m_nPageHeight);
}

// Looks up the text key of the page's language and, where asked, hands back the whole key row, so
// that storing can change one language and keep the others. A missing or mismatched row counts as
// an empty one.
qint32 DrawPrintRecord::sectionTextKey(const svFTAST& page, svIDTAB* row) const
{
    svIDTAB keys;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(EditorTable::IdTab) : nullptr;
    if (!set || page.StapagID <= 0 || set->Read(page.StapagID, &keys) != 0 || keys.ParentID != page.StapagID)
        keys = svIDTAB();
    if (row)
        *row = keys;
    return keys.id(m_nLanguage);
}

// Loads one section's shapes, pictures, fields and texts. The page must be the member itself and
// not a copy, because the section is recognised by its address and the row keys are changed in
// place to the page's own id, under which storing writes.
void DrawPrintRecord::LoadSectionObjects(svFTAST& page, int yOffset, bool base)
{
    const int section = base ? -1
                        : &page == &m_sectionPages[Head] ? Head
                        : &page == &m_sectionPages[Table] ? Table
                                                          : Feet;
    // Storing only asks whether a count is above zero, so a whole group left unread is counted
    // once. Base pages are not counted, as they are never stored from here.
    auto skip = [&](int kind) {
        if (section >= 0)
            ++m_skipped[std::size_t(section)][std::size_t(kind)];
    };
    // The parent id becomes the page id for every kind, texts included, although they are read by
    // their text key: sectionOf finds the section by this id.
    auto keep = [&](std::unique_ptr<CDrawObj> object) {
        object->setView(this);
        object->m_nParentId = page.CommonID;
        object->UpdateTypeText();
        AddSectionObject(std::move(object), yOffset, base);
    };
    const bool lines = toolCommands().contains(32771), rectangles = toolCommands().contains(32772);
    if (page.StalineID > 0) {
        const qint32 key = page.StalineID;
        page.StalineID = page.CommonID;
        if (lines || rectangles) {
            // The first pass hands over the key and later passes -1 to fetch the next row; any
            // result other than 0 ends the loop. The other three loops work the same way.
            for (long k = key;; k = -1) {
                auto shape = std::make_unique<CDrawRect>();
                shape->setView(this);
                if (shape->LoadFromDatabase(k) != 0)
                    break;
                const bool isLine = shape->m_nShape == ShapeLine;
                if ((isLine && lines) || (shape->m_nShape == ShapeRectangle && rectangles))
                    keep(std::move(shape));
                else
                    skip(KindShapes);
            }
        } else {
            skip(KindShapes);
        }
    }
    if (page.StagrafID > 0) {
        const qint32 key = page.StagrafID;
        page.StagrafID = page.CommonID;
        if (toolCommands().contains(32825)) {
            for (long k = key;; k = -1) {
                auto picture = std::make_unique<CDrawBitmap>(m_doc);
                picture->setView(this);
                if (picture->LoadFromDatabase(k) != 0)
                    break;
                keep(std::move(picture));
            }
        } else {
            skip(KindPictures);
        }
    }
    if (page.DDIBID > 0 && m_doc) {
        const qint32 key = page.DDIBID;
        page.DDIBID = page.CommonID;
        for (long k = key;; k = -1) {
            auto field = std::make_unique<CDrawDynField>(m_doc, QRect(), ShapeSetValue);
            field->setView(this);
            if (field->LoadFromDatabase(k) != 0)
                break;
            const int command = CommandOfTool(field->m_nShape);
            // Fields from ShapeSetActualValue upwards, and those that no tool command creates, are
            // kept whatever the tool list says.
            const bool always = field->m_nShape >= ShapeSetActualValue || command == 0;
            if (!always && !toolCommands().contains(command)) {
                skip(KindFields);
                continue;
            }
            // Must come before keep, which takes the rectangle as cells and converts it to pixels.
            field->SetRectFromRecordCoords();
            keep(std::move(field));
        }
    }
    if (page.StapagID > 0 && toolCommands().contains(32815)) {
        // Read before StapagID is overwritten, since the lookup goes by the old value.
        const qint32 textKey = sectionTextKey(page, nullptr);
        page.StapagID = page.CommonID;
        if (textKey > 0) {
            for (long k = textKey;; k = -1) {
                auto text = std::make_unique<CDrawText>();
                text->setView(this);
                if (text->LoadFromDatabase(k) != 0)
                    break;
                keep(std::move(text));
            }
        }
    }
}

void DrawPrintRecord::AddSectionObject(std::unique_ptr<CDrawObj> object, int yOffset, bool base)
{
    // Turns cells into page pixels, with the border added across and the section's top added down.
    // With a border of 16, cells of 8 x 16 and an offset of 32, column 3 and row 3 become 40 and
    // 80. StoreSectionPage does the reverse, so the two must be changed together.
    if (!m_bPixels) {
        QRect& r = object->m_rcPos;
        r.setCoords(m_nBorderWidth + m_nCharWidth * r.left(), m_nLineHeight * r.top() + yOffset,
                    m_nBorderWidth + m_nCharWidth * r.right(), m_nLineHeight * r.bottom() + yOffset);
    }
    object->setView(this);
    if (base && m_recBase.CommonID > 0)
        m_baseObjects.push_back(std::move(object));
    else
        m_objects.push_back(std::move(object));
}

// Brings an object back into its section after the line counts or border have changed. Only its
// left and top edges are tested, so it may still reach beyond the section's bottom. Loose objects
// and those in sections without lines are left alone.
void DrawPrintRecord::KeepInSection(CDrawObj* object)
{
    const int section = sectionOf(object);
    if (section == NoSection || !sectionHasLines(section))
        return;
    // A correction counts as a change to the page, even when it happens during loading.
    auto moveBy = [&](int dx, int dy) {
        if (dx == 0 && dy == 0)
            return;
        object->m_rcPos.translate(dx, dy);
        setModified();
    };
    auto top = [&] { return normalisedRect(object->m_rcPos).top(); };
    const QRect n = normalisedRect(object->m_rcPos);
    if (n.left() < m_nBorderWidth)
        moveBy(m_nBorderWidth - n.left(), 0);
    if (section == Head) {
        // A head object that starts below the head goes to the top of the page, keeping its
        // column.
        if (top() >= m_nHeadHeight)
            moveBy(0, -top());
        return;
    }
    const int areaTop = section == Table ? m_nHeadHeight : m_nFeetTop;
    const int areaBottom = section == Table ? m_nFeetTop : m_nPageHeight;
    const int previous = section == Table ? m_nPrevHeadHeight : m_nPrevFeetTop;
    if (top() < areaTop) {
        // When the section has moved down, the object moves by the same distance and keeps its
        // place within it: if the head grows from 80 to 112, a table object at 96 goes to 128. The
        // shift is left out if it would pass the section's end.
        const int shift = areaTop - previous;
        if (previous < areaTop && normalisedRect(object->m_rcPos).left() < m_nPageWidth && top() + shift < areaBottom)
            moveBy(0, shift);
        // Whatever is still above the section is set to its first line.
        if (top() < areaTop)
            moveBy(0, areaTop - top());
    } else if (top() >= areaBottom) {
        // An object starting below its section goes to the section's top, not to its last line.
        moveBy(0, areaTop - top());
    }
}

// --- sections

bool DrawPrintRecord::sectionHasLines(int section) const
{
    switch (section) {
    case Head: return m_nHeadLines > 0;
    case Table: return m_nTableLines > 0;
    case Feet: return m_nFeetLines > 0;
    default: return false;
    }
}

int DrawPrintRecord::sectionOf(const CDrawObj* object) const
{
    if (!object || object->m_nParentId == 0)
        return NoSection;
    for (int i = 0; i < 3; ++i)
        if (m_sectionPages[std::size_t(i)].CommonID != 0 && object->m_nParentId == m_sectionPages[std::size_t(i)].CommonID)
            return i;
    return NoSection;
}

QRect DrawPrintRecord::sectionArea(int section) const
{
    switch (section) {
    case Head: return cornersOf(m_nBorderWidth, 0, m_nPageWidth, m_nHeadHeight);
    case Table: return cornersOf(m_nBorderWidth, m_nHeadHeight, m_nPageWidth, m_nFeetTop);
    case Feet: return cornersOf(m_nBorderWidth, m_nFeetTop, m_nPageWidth, m_nPageHeight);
    default: return {};
    }
}

// Makes another section current. Refuses an unknown section, the current one and any without
// lines.
bool DrawPrintRecord::SelectSection(int section)
{
    if (section < Head || section > Feet || section == m_nCurrentSection || !sectionHasLines(section))
        return false;
    const int old = m_nCurrentSection;
    const bool oldHasLines = sectionHasLines(old);
    // Collected first, because RemoveObject takes objects out of the list that is being walked.
    std::vector<CDrawObj*> loose;
    for (const auto& object : m_objects)
        if (sectionOf(object.get()) == NoSection)
            loose.push_back(object.get());
    for (CDrawObj* object : loose) {
        if (oldHasLines)
            object->m_nParentId = m_sectionPages[std::size_t(old)].CommonID;
        else
            RemoveObject(object);
    }
    deselectAll();
    m_nCurrentSection = section;
    m_recPage = m_sectionPages[std::size_t(section)];
    invalidateArea(QRect());
    return true;
}

void DrawPrintRecord::ClearObjects()
{
    // The selection and the edited text refer to objects by pointer, so both are dropped before
    // the objects are destroyed. Removed objects waiting in m_deleted are forgotten here without
    // their rows being deleted.
    deselectAll();
    m_pEditingText = nullptr;
    m_objects.clear();
    m_deleted.clear();
    m_baseObjects.clear();
}

// Loose objects can always be selected, the others only while their section is current.
bool DrawPrintRecord::isSelectable(const CDrawObj* object) const
{
    const int section = sectionOf(object);
    return section == NoSection || (section == m_nCurrentSection && sectionHasLines(section));
}

// With prefixed sets there is no falling back to the document's: an index without a set gives
// null, so callers must test the result.
CCharSet* DrawPrintRecord::charSet(int index) const
{
    if (!m_bPrefixedSets)
        return DrawPage::charSet(index);
    return index >= 0 && index < 4 ? m_prefixedSets[std::size_t(index)].get() : nullptr;
}

QString DrawPrintRecord::toolTipAt(QPoint point) const
{
    if (!toolTipsOn)
        return {};
    const QRect probe = cornersOf(point.x(), point.y(), point.x() + 1, point.y() + 1);
    auto tipOf = [&](const CDrawObj* object) {
        return object->IsKindOf(CDrawObj::Kind::DynField) && object->m_nRecordId > 0
                       && !object->m_strToolTip.isEmpty() && object->IntersectsRect(probe)
                   ? object->m_strToolTip
                   : QString();
    };
    // Searched from the end, since later objects are painted on top. Unlike ObjectAt, the search
    // goes on past objects without a tip and takes in sections that are not current.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        const int section = sectionOf(it->get());
        if (section != NoSection && !sectionHasLines(section))
            continue;
        if (const QString tip = tipOf(it->get()); !tip.isEmpty())
            return tip;
    }
    // Base objects come last because they are painted beneath the page's own.
    if (baseToolTipsOn)
        for (auto it = m_baseObjects.rbegin(); it != m_baseObjects.rend(); ++it)
            if (const QString tip = tipOf(it->get()); !tip.isEmpty())
                return tip;
    return {};
}

CDrawObj* DrawPrintRecord::ObjectAt(QPoint point) const
{
    const QRect probe = cornersOf(point.x(), point.y(), point.x() + 1, point.y() + 1);
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if (!(*it)->IntersectsRect(probe))
            continue;
        const int section = sectionOf(it->get());
        // The topmost object under the point decides. If it belongs to another section the answer
        // is null, even when an object of the current section lies beneath it.
        return section == NoSection || section == m_nCurrentSection ? it->get() : nullptr;
    }
    return nullptr;
}

// --- storing

int DrawPrintRecord::StorePage()
{
    if (!m_doc || m_recPrint.CommonID <= 0)
        return -1;
    std::optional<dao::Transaction> transaction;
    if (dao::Database* db = m_doc->database()) {
        transaction.emplace(*db);
        if (!transaction->isActive())
            return -1;
    }
    const bool currentHasLines = sectionHasLines(m_nCurrentSection);
    const qint32 currentPage = m_nCurrentSection <= Feet ? m_sectionPages[std::size_t(m_nCurrentSection)].CommonID : 0;
    // A current section without lines cannot own anything, so its loose objects join the deleted
    // list ahead of the delete loop.
    if (!currentHasLines) {
        std::vector<CDrawObj*> loose;
        for (const auto& object : m_objects)
            if (sectionOf(object.get()) == NoSection)
                loose.push_back(object.get());
        for (CDrawObj* object : loose)
            RemoveObject(object);
    }
    int result = 0;
    for (const auto& object : m_deleted) {
        // Texts are filed under the section's text key, but their parent id was set to the page id
        // on loading, so the key is put back for the delete.
        if (object->IsKindOf(CDrawObj::Kind::Text) && object->m_nParentId != 0) {
            const int section = sectionOf(object.get());
            if (section != NoSection) {
                const qint32 key = sectionTextKey(m_sectionPages[std::size_t(section)], nullptr);
                if (key > 0)
                    object->m_nParentId = key;
            }
        }
        if (object->DeleteFromDatabase() < 0)
            result = -1;
    }
    m_deleted.clear();
    // Gives the remaining loose objects to the current section; StoreSectionPage picks objects by
    // parent id and would pass over them otherwise.
    for (const auto& object : m_objects)
        if (sectionOf(object.get()) == NoSection && currentHasLines)
            object->m_nParentId = currentPage;
    // The table's stored line count follows its lowest object and not the space available. With
    // the head ending at 32, lines of 16 and a lowest edge at 96, it is (96 - 32) / 16 = 4.
    // Objects starting beyond the right edge do not count, and a table without objects gets 0.
    int lowest = -1;
    for (const auto& object : m_objects) {
        if (sectionOf(object.get()) != Table)
            continue;
        const QRect n = normalisedRect(object->m_rcPos);
        if (n.left() <= m_nPageWidth)
            lowest = std::max(lowest, n.bottom());
    }
    m_sectionPages[Table].Lines = lowest < 0 ? 0 : qint16((lowest - m_nHeadHeight) / std::max(1, m_nLineHeight));
    const int offsets[] = {0, m_nHeadHeight, m_nFeetTop};
    // A failure does not end the loop, but the negative result it leaves keeps the commit from
    // happening.
    for (int i = 0; i < 3; ++i)
        if (const int rc = StoreSectionPage(m_sectionPages[std::size_t(i)], offsets[i]); rc < 0)
            result = rc;
    if (result < 0)
        return result;
    if (transaction && !transaction->commit())
        return -1;
    // The sections' keys and line counts may have changed while storing, so the copy in m_recPage
    // is taken afresh.
    if (m_nCurrentSection <= Feet)
        m_recPage = m_sectionPages[std::size_t(m_nCurrentSection)];
    m_bModified = false;
    invalidateArea(QRect());
    m_doc->refreshLists();
    return 0;
}

// Writes one section's objects, then its text-key row and page row. The page must be one of the
// m_sectionPages members, as the section is told by address, and loose objects must already have
// their parent id.
int DrawPrintRecord::StoreSectionPage(svFTAST& page, int yOffset)
{
    if (page.CommonID <= 0)
        return -1;
    const int section = &page == &m_sectionPages[Head] ? Head : &page == &m_sectionPages[Table] ? Table : Feet;
    const int language = m_nLanguage;
    svIDTAB keys;
    qint32 textParent = sectionTextKey(page, &keys);
    // A language without a key gets a new one before the objects are stored, because a text needs
    // it as it is written. If no text turns up, the key is not kept in the row.
    if (textParent == 0) {
        textParent = m_doc->newMasterId();
        if (textParent <= 0)
            return -1;
        keys.id(language) = textParent;
    }
    m_nStoreTextKey = textParent;
    // The objects set these flags through the view as they store themselves. They are cleared for
    // each section so that one section's rows do not give another a key.
    m_bShapesWritten = m_bTextsWritten = m_bBitmapsWritten = m_bFieldsWritten = false;
    int result = 0;
    const int cw = std::max(1, m_nCharWidth), lh = std::max(1, m_nLineHeight);
    for (const auto& object : m_objects) {
        if (object->m_nParentId != page.CommonID)
            continue;
        // The rectangle holds cells only during the store call and is then restored from this
        // copy; multiplying back would lose the remainder the division drops. With a border of 16
        // and cells of 8 x 16, a left edge of 40 becomes column 3.
        const QRect pixels = object->m_rcPos;
        object->m_rcPos.setCoords((pixels.left() - m_nBorderWidth) / cw, (pixels.top() - yOffset) / lh,
                                  (pixels.right() - m_nBorderWidth) / cw, (pixels.bottom() - yOffset) / lh);
        object->setView(this);
        if (object->StoreToDatabase(page.CommonID) < 0)
            result = -1;
        object->m_nParentId = page.CommonID;
        object->m_rcPos = pixels;
    }
    // Rows of kinds not loaded here keep their key, so they stay reachable.
    const auto& skipped = m_skipped[std::size_t(section)];
    page.StalineID = m_bShapesWritten || skipped[KindShapes] > 0 ? page.CommonID : 0;
    page.StagrafID = m_bBitmapsWritten || skipped[KindPictures] > 0 ? page.CommonID : 0;
    page.DDIBID = m_bFieldsWritten || skipped[KindFields] > 0 ? page.CommonID : 0;
    // Changes the key of the edited language only; the other languages keep what was read from the
    // row.
    keys.id(language) = m_bTextsWritten ? textParent : 0;
    svColor colour;
    colour.FgColor = m_nFgColor;
    colour.BgColor = m_nBgColor;
    page.ColorID = m_doc->colorSet() && m_doc->colorSet()->Write(0, &colour) == 0 ? colour.ParentID : 0;
    page.HeadlineID = page.DarkID = page.FktID = 0;
    page.State = m_nKind == 10 ? 16 : 80;
    page.StapagID = page.CommonID;
    keys.ParentID = page.CommonID;
    CDaoUserRecordset* keySet = m_doc->recordset(EditorTable::IdTab);
    CDaoUserRecordset* pages = m_doc->recordset(EditorTable::Ftast);
    // Both rows are written under the page's id, after the objects, because their keys depend on
    // which kinds were actually written.
    if (!keySet || !pages || keySet->Write(page.CommonID, &keys) != 0 || pages->Write(page.CommonID, &page) != 0)
        return -1;
    m_nStoreTextKey = 0;
    return result;
}

// --- painting

void DrawPrintRecord::hatch(QPainter& painter, const CDrawObj* object) const
{
    // Marks an object as not editable in the current section; lines are left unmarked.
    if (object->isLine())
        return;
    const QRect n = normalisedRect(object->m_rcPos);
    painter.save();
    painter.setPen(Qt::NoPen);
    // A fixed origin lets the pattern run on evenly from one hatched object to the next.
    painter.setBrushOrigin(0, 0);
    painter.setBrush(QBrush(QColor(0xC0, 0xC0, 0xC0), Qt::DiagCrossPattern));
    painter.drawRect(QRect(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top()));
    painter.restore();
}

// Paints from back to front: paper, border and inactive sections, dividing lines, grid, base
// objects, own objects.
void DrawPrintRecord::Paint(QPainter& painter, bool withGrid)
{
    const std::uint32_t background = c_color256[m_nBgColor] & 0xFFFFFF;
    const QRect page(0, 0, m_nPageWidth, m_nPageHeight);
    painter.save();
    painter.fillRect(page, rgbOf(background));
    // Flipping the top bit of each colour channel keeps the frame visible on any background: white
    // 0xFFFFFF gives 0x7F7F7F, black gives 0x808080. The shade flips the next bit down for a
    // milder contrast, so white gives 0xBFBFBF.
    QPen frame(rgbOf(background ^ 0x808080), 2);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(page);
    const QColor shade = rgbOf(background ^ 0x404040);
    painter.fillRect(QRect(0, 0, m_nBorderWidth, m_nPageHeight), shade);
    if (m_bInteractive) {
        for (int section = Head; section <= Feet; ++section) {
            if (section == m_nCurrentSection)
                continue;
            const QRect a = sectionArea(section);
            painter.fillRect(QRect(a.left(), a.top(), a.right() - a.left(), a.bottom() - a.top()), shade);
        }
    }
    painter.drawLine(m_nBorderWidth, m_nHeadHeight, m_nPageWidth, m_nHeadHeight);
    painter.drawLine(m_nBorderWidth, m_nFeetTop, m_nPageWidth, m_nFeetTop);
    painter.drawLine(m_nBorderWidth, 0, m_nBorderWidth, m_nPageHeight);
    if (withGrid && m_bGridShown && m_nCharWidth > 0 && m_nLineHeight > 0) {
        QPen grid(rgbOf(background ^ 0x808080), 0);
        // A cosmetic pen keeps the grid lines equally thin at every zoom.
        grid.setCosmetic(true);
        painter.setPen(grid);
        // The end value is included so that the far edge gets a line too.
        for (int x = 0; x <= m_nPageWidth; x += m_nCharWidth)
            painter.drawLine(x, 0, x, m_nPageHeight);
        for (int y = 0; y <= m_nPageHeight; y += m_nLineHeight)
            painter.drawLine(0, y, m_nPageWidth, y);
    }
    // Restored before any object paints, so that objects start from the caller's pen and brush and
    // not the grid's.
    painter.restore();
    for (const auto& object : m_baseObjects) {
        object->setView(this);
        object->Paint(painter);
        if (m_bInteractive)
            hatch(painter, object.get());
    }
    for (const auto& object : m_objects) {
        const int section = sectionOf(object.get());
        if (section != NoSection && !sectionHasLines(section))
            continue;
        object->Paint(painter);
        // Without a current section, as after AttachDocument, nothing is hatched; loose objects
        // belong to the current section and stay clear as well.
        if (section != NoSection && m_nCurrentSection != NoSection && section != m_nCurrentSection)
            hatch(painter, object.get());
    }
}
