/*
 * Draws, edits and snaps the dynamic fields of a page, from plain values to lists, bar graphs,
 * trends and pointers, told apart by m_nShape. InitForKind derives the record's type and display
 * from the shape, and CreateSubObject picks the list, bar or trend object by that display. For a
 * value field LoadDefaultText fetches the default text or the decimals and calls BuildText, after
 * which FitWidthToText sizes the rectangle. The text, m_nLength and the record's Length must stay
 * in step, which is why length changes of value fields end in BuildText.
 */
#include "CDrawDynField.h"

#include "CCharSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawBarGraphic.h"
#include "CDrawGraficList.h"
#include "CDrawTextList.h"
#include "ColorTable.h"
#include "EditorDocument.h"
#include "FieldSheets.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PointerSymbol.h"
#include "SchemaStations.h"
#include "SchemaVariables.h"
#include "UserPrompts.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr unsigned TextLengthQuestion = 33006, TextLengthCut = 33007, TextPointer = 51657, TextConditions = 51608,
                   TextVisibility = 51609, TextFunction = 51723, TextAnalog = 51570, TextDigital = 51571,
                   TextString = 51572;
constexpr unsigned TextDefaultStateText = 51659;
constexpr int FallbackCellWidth = 8, FallbackCellHeight = 16;
constexpr int DragMove = 2, DragSize = 3;

// Keeps right and bottom exactly as given. Widths here are right minus left, without the one that
// QRect::width() adds: 10 to 50 counts as 40, not 41.
QRect rectOf(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

// A type without its own case gets '>', 'S' among them. CreateSubObject passes the record's type
// unchecked, so the default is needed.
QChar markOf(quint8 type)
{
    switch (type) {
    case 'I': return QLatin1Char('<');
    case 'W': return QLatin1Char('#');
    default: return QLatin1Char('>');
    }
}

bool isMark(QChar c) { return c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('#'); }

}  // namespace

FieldSheets& fieldSheets()
{
    // One set of hooks shared by the fields and made on first use. A hook may be empty, so it is
    // tested before it is called.
    static FieldSheets sheets;
    return sheets;
}

CDrawDynField::CDrawDynField(EditorDocument* document, const QRect& position, int kind)
    : CDrawText(position, QString()), m_pDocument(document)
{
    m_nShape = kind;
    m_nRadiusX = m_nRadiusY = 16;
    m_bEditing = false;
    ClearTextSelection();
    // 'A' is handled as an analog variable, so a new field shows digits until a record or its
    // properties set another type.
    m_recField.MibType = 'A';
}

CDrawDynField::~CDrawDynField() = default;

// --- kinds

int CDrawDynField::KindOf(int display, quint8 type)
{
    // The display number decides first; the type chooses just among the three value kinds, so
    // display 0 with 'W' gives ShapeSetActualValue. Numbers 15 and 16 fold into the kinds of 7 and
    // 8, and DisplayOfKind answers 7 and 8 for those, so 15 and 16 do not survive a round trip.
    switch (display) {
    case 7: case 15: return ShapeTextList;
    case 8: case 16: return ShapeGraphicList;
    case 9: return ShapeBarGraph;
    case 10: return ShapeTrend;
    case 11: return ShapeTouchField;
    case 12: return ShapePointer;
    case 13: return ShapeStateText;
    case 14: return ShapeTextList2;
    default: return type == 'I' ? ShapeActualValue : type == 'W' ? ShapeSetActualValue : ShapeSetValue;
    }
}

quint8 CDrawDynField::TypeOfKind(int kind)
{
    // Kinds not listed, such as lists and bar graphs, get 'I'; for them KindOf goes by the display
    // number, not by the type.
    switch (kind) {
    case ShapeSetValue: case ShapeTouchField: case ShapeStateText: return 'S';
    case ShapeSetActualValue: return 'W';
    default: return 'I';
    }
}

int CDrawDynField::DisplayOfKind(int kind)
{
    switch (kind) {
    case ShapeBarGraph: return 9;
    case ShapeTrend: return 10;
    case ShapeTextList: return 7;
    case ShapeTextList2: return 14;
    case ShapeGraphicList: return 8;
    case ShapeTouchField: return 11;
    case ShapePointer: return 12;
    case ShapeStateText: return 13;
    default: return 0;
    }
}

QChar CDrawDynField::ListLetterOfKind(int kind)
{
    // Kinds that load the same class of list share a letter: a touch field uses a graphic list and
    // a state text a text list. A blank means that the kind has no list.
    switch (kind) {
    case ShapeBarGraph: return QLatin1Char('B');
    case ShapeTrend: return QLatin1Char('H');
    case ShapeTextList: case ShapeTextList2: case ShapeStateText: return QLatin1Char('T');
    case ShapeGraphicList: case ShapeTouchField: return QLatin1Char('G');
    case ShapePointer: return QLatin1Char('p');
    default: return QLatin1Char(' ');
    }
}

bool CDrawDynField::IsValueKind(int kind)
{
    return kind == ShapeSetValue || kind == ShapeActualValue || kind == ShapeSetActualValue || kind == ShapeStateText;
}

bool CDrawDynField::IsFieldKind(int kind)
{
    // The test relies on the numeric order of the shape constants. A new field kind must fall
    // inside one of the three ranges or be added here.
    return (kind >= ShapeSetValue && kind <= ShapeTrend) || (kind >= ShapeTextList && kind <= ShapeGraphicList) ||
           (kind >= ShapeTouchField && kind <= ShapeStateText);
}

void CDrawDynField::InitForKind()
{
    // The type is set before BuildText, which takes the direction mark from it and makes no text
    // for an unknown type.
    m_recField.Type = TypeOfKind(m_nShape);
    m_recField.Display = quint8(DisplayOfKind(m_nShape));
    m_chListType = ListLetterOfKind(m_nShape);
    if (IsValueKind(m_nShape)) {
        // For an analog set value without decimals this gives ">12345", six cells wide.
        BuildText(5);
        FitWidthToText();
    }
    // Copied after FitWidthToText, so the record gets the fitted rectangle and not the one first
    // drawn.
    const QRect n = normalisedRect(m_rcPos);
    m_recField.Left = qint16(n.left());
    m_recField.Top = qint16(n.top());
    m_recField.Right = qint16(n.right());
    m_recField.Bottom = qint16(n.bottom());
    m_recField.ChrSet = m_nCharSet;
    m_aColorSet[0].FgColor = m_nLineColor;
    m_aColorSet[0].BgColor = m_nFillColor;
}

bool CDrawDynField::TestByteBit(int bit, quint8 value) { return bit >= 0 && bit < 8 && (value >> bit) & 1; }

quint8 CDrawDynField::SetOrClearByteBit(int bit, quint8 value, bool set)
{
    // A bit outside 0 to 7 changes nothing, matching TestByteBit, which answers false for it.
    // Clearing bit 1 of 7 gives 5.
    if (bit < 0 || bit > 7)
        return value;
    return set ? quint8(value | (1u << bit)) : quint8(value & ~(1u << bit));
}

int DefaultListLength(quint8 mibType, quint8 analogType, int display)
{
    // The variable's type outranks the display: a string gets 10 even in a text list, while an
    // analog variable gets 2 there and otherwise 6 or 11 by its analog type.
    switch (mibType) {
    case 'D': return 2;
    case 'S': return 10;
    default:
        if (display == 7 || display == 15)
            return 2;
        return analogType == 1 || analogType == 2 ? 6 : 11;
    }
}

// --- text

CCharSet* CDrawDynField::fieldCharSet() const
{
    // A view's character set goes before the document's. The result may be null; the cell sizes
    // then fall back to 8 by 16 and value painting to plain text drawing.
    if (m_pView)
        return m_pView->charSet(m_nCharSet);
    return m_pDocument ? m_pDocument->charSet(m_nCharSet) : nullptr;
}

int CDrawDynField::cellWidth() const
{
    const CCharSet* set = fieldCharSet();
    // A width of 0 is refused as well as a null set, because SnapValueField divides by this
    // result.
    return set && set->cellWidth() > 0 ? set->cellWidth() : FallbackCellWidth;
}

int CDrawDynField::cellHeight() const
{
    const CCharSet* set = fieldCharSet();
    return set && set->cellHeight() > 0 ? set->cellHeight() : FallbackCellHeight;
}

// Makes the sample text for a length and records that length in m_nLength and in the record.
// Digital and string fields show m_strDefault, whose mark is part of the length; number fields
// show a mark followed by as many digits. Length 5 thus gives 5 characters for a string and 6 for
// a number.
void CDrawDynField::BuildText(int length)
{
    m_nLength = length;
    m_recField.Length = qint16(length);
    const quint8 type = m_recField.Type;
    // Past this test the length is at least 1, so the texts below have a first character to carry
    // the mark.
    if ((type != 'I' && type != 'S' && type != 'W') || length <= 0) {
        m_strText.clear();
        return;
    }
    const QChar mark = markOf(type);
    if (marksInLength() || m_nShape == ShapeStateText) {
        // The default carries its own mark and counts it in the length; a default that is
        // only its mark shows blanks.
        QString text = m_strDefault.size() < 2 ? QString(mark) : m_strDefault;
        // With length 5 a default of ">AB" is padded with two blanks, and a longer one is cut to
        // 5. A state text is cut but not padded.
        text.truncate(length);
        if (m_nShape != ShapeStateText && text.size() < length)
            text += QString(length - text.size(), QLatin1Char(' '));
        // A text without a mark gets one in front, so the mark never hides a character.
        if (text.isEmpty() || !isMark(text.front()))
            text.prepend(QLatin1Char(' '));
        text[0] = mark;
        m_strText = text;
        return;
    }
    QString text(length + 1, QLatin1Char('0'));
    text[0] = mark;
    // Each digit is its position modulo 10, which lets the places be counted: length 12 shows
    // ">123456789012" before a point is set.
    for (int i = 1; i <= length; ++i)
        text[i] = QLatin1Char(char('0' + i % 10));
    if (m_nDecimals > 0 && length >= m_nDecimals + 2)
        text[length - m_nDecimals - 1] = QLatin1Char('.');
    m_strText = text;
}

bool CDrawDynField::marksInLength() const
{
    // m_chShownType, set by LoadDefaultText for a multiplexed field, outranks the record's type; 0
    // means that no multiplex applies. Callers use the answer to decide whether the mark needs a
    // cell beyond the length.
    const char variable = m_chShownType ? m_chShownType : char(m_recField.MibType);
    return (variable == 'D' || variable == 'S') && m_nShape != ShapeStateText;
}

void CDrawDynField::FitWidthToText()
{
    const int width = int(m_strText.size()) * cellWidth();
    // A rectangle drawn from right to left stays that way: its right value is the anchor and left
    // is placed beyond it. Six characters of 8 units make it 48 wide.
    if (m_rcPos.right() < m_rcPos.left())
        m_rcPos.setLeft(m_rcPos.right() + width);
    else
        m_rcPos.setRight(m_rcPos.left() + width);
    m_rcPos.setBottom(m_rcPos.top() + cellHeight());
}

// Finds the variable that a multiplexed field shows as its sample: the element with the lowest
// Index in the multiplex's list. *type and *id are written on success only, so the caller's values
// survive a false return.
bool CDrawDynField::MultiplexObject(char* type, qint32* id) const
{
    EditorDocument* doc = m_pDocument;
    // While the properties edit the multiplex its id is a mark; the page's choice is in [MibID].
    if (!doc || m_recDdib.MultiplexID <= 0 || m_bMultiplexEdited)
        return false;
    CDaoUserRecordset* multiplexes = doc->recordset(EditorTable::Multiplex);
    CDaoUserRecordset* elements = doc->recordset(EditorTable::MibList);
    svMULTIPLEX multiplex;
    if (!multiplexes || !elements || multiplexes->Read(m_recDdib.MultiplexID, &multiplex) != 0)
        return false;
    // State 1 names a collection, else the element rows hang under the record itself.
    qint32 parent = multiplex.MuxTabID;
    if (multiplex.State == 1) {
        CDaoUserRecordset* collections = doc->recordset(EditorTable::Collection);
        svCOLLECTION collection;
        if (!collections || multiplex.MuxTabID <= 0 || collections->Read(multiplex.MuxTabID, &collection) != 0)
            return false;
        // A collection without a list id of its own keeps its elements under its CommonID.
        parent = collection.MIBListID > 0 ? collection.MIBListID : collection.CommonID;
    }
    if (parent <= 0)
        return false;
    bool found = false;
    svMibList first;
    svMibList row;
    // Reading with the parent's key gives the first row and -1 the next. The whole list is walked
    // because its order is not relied on: indexes 3, 1, 2 yield the row with 1, and of two equal
    // indexes the earlier row stays.
    for (int rc = elements->Read(parent, &row); rc == 0; rc = elements->Read(-1, &row)) {
        if (!found || row.Index < first.Index) {
            first = row;
            found = true;
        }
    }
    if (!found || first.MibID <= 0)
        return false;
    *type = char(first.MibType);
    *id = first.MibID;
    return true;
}

void CDrawDynField::LoadDefaultText()
{
    EditorDocument* doc = m_pDocument;
    qint32 id = m_recField.MibID;
    char type = char(m_recField.MibType);
    // The element found replaces type and id for the sample text alone; m_recField keeps its own
    // variable. Writing 0 on failure clears what an earlier load had found.
    m_chShownType = MultiplexObject(&type, &id) ? type : 0;
    switch (type) {
    case 'D': {
        // This stands when no text is found. It is two characters long because BuildText treats a
        // shorter default as a bare mark and shows blanks.
        m_strDefault = m_nShape == ShapeStateText ? loadText(TextDefaultStateText) : QStringLiteral(">0");
        svDMIB row;
        CDaoUserRecordset* set = doc ? doc->recordset(EditorTable::Dmib) : nullptr;
        CDaoUserRecordset* texts = doc ? doc->recordset(EditorTable::DmibText) : nullptr;
        if (set && texts && id > 0 && set->Read(id, &row) == 0) {
            const int language = std::clamp(doc->languageIndex(), 0, 31);
            // Text 0 is tried before text 1, and the first that is not empty in the current
            // language wins. The ParentID test accepts a row only if it hangs under the id that
            // was asked for.
            for (qint32 textId : {row.Text_0ID, row.Text_1ID}) {
                svDMIB_TEXT text;
                if (textId > 0 && texts->Read(textId, &text) == 0 && text.ParentID == textId &&
                    !text.text(language).isEmpty()) {
                    m_strDefault = QStringLiteral(">") + text.text(language);
                    break;
                }
            }
        }
        break;
    }
    case 'S': {
        svSMIB row;
        CDaoUserRecordset* set = doc ? doc->recordset(EditorTable::Smib) : nullptr;
        if (set && id > 0 && set->Read(id, &row) == 0) {
            QString text = QStringLiteral(">*") + row.DefStr;
            // Length 8 with default "AB" gives ">*AB" filled with asterisks to 9 characters. A
            // longer default is not cut here; BuildText does that.
            while (text.size() < row.Length + 1)
                text += QLatin1Char('*');
            m_strDefault = text;
        } else {
            m_strDefault = QStringLiteral(">*");
        }
        break;
    }
    default: {
        svAMIB row;
        CDaoUserRecordset* set = doc ? doc->recordset(EditorTable::Amib) : nullptr;
        // Without a readable row the decimals are 0, and BuildText then sets no point.
        m_nDecimals = set && id > 0 && set->Read(id, &row) == 0 ? row.DecimalSet : 0;
        break;
    }
    }
    if (m_nShape == ShapeStateText && m_strDefault.isEmpty())
        m_strDefault = loadText(TextDefaultStateText);
    // This comes last, because BuildText reads the default text, the decimals and the shown type
    // settled above.
    BuildText(m_recField.Length);
}

int CDrawDynField::readLength() const
{
    EditorDocument* doc = m_pDocument;
    CDaoUserRecordset* list = doc ? doc->recordset(EditorTable::RmibList) : nullptr;
    svRMIBLIST row;
    // The length is kept per variable, so fields with the same MibID share it. EditProperties
    // takes a result above 0 only, and on -1 the record keeps its own length.
    if (!list || m_recField.MibID <= 0 || list->Find(QStringLiteral("[MibID]"), long(m_recField.MibID), &row, false) != 0)
        return -1;
    return row.Length;
}

QString CDrawDynField::objectName() const
{
    EditorDocument* doc = m_pDocument;
    const qint32 id = m_recField.MibID;
    // An empty name means no variable or no readable row; ConfirmLength relies on this to skip its
    // question.
    if (!doc || id <= 0)
        return {};
    switch (m_recField.MibType) {
    case 'D': {
        svDMIB row;
        CDaoUserRecordset* set = doc->recordset(EditorTable::Dmib);
        return set && set->Read(id, &row) == 0 ? row.Name : QString();
    }
    case 'S': {
        svSMIB row;
        CDaoUserRecordset* set = doc->recordset(EditorTable::Smib);
        return set && set->Read(id, &row) == 0 ? row.Name : QString();
    }
    default: {
        svAMIB row;
        CDaoUserRecordset* set = doc->recordset(EditorTable::Amib);
        return set && set->Read(id, &row) == 0 ? row.Name : QString();
    }
    }
}

// The panel keeps a shorter length for the variable named by the list's first row: the
// cut happens when the field loads or its properties close, never while painting.
void CDrawDynField::CutLengthToList()
{
    if (m_nShape != ShapeSetValue && m_nShape != ShapeActualValue && m_nShape != ShapeSetActualValue)
        return;
    EditorDocument* doc = m_pDocument;
    CDaoUserRecordset* list = doc ? doc->recordset(EditorTable::RmibList) : nullptr;
    svRMIBLIST row;
    // Just the list row with ID 1 counts, and just for the field that shows its variable. A field
    // of 4 characters or fewer is left as it is.
    if (!list || list->Find(QStringLiteral("[ID]"), 1L, &row, false) != 0 || row.MibID != m_recField.MibID ||
        m_nLength <= 4)
        return;
    // The row's length is brought into 1 to 4: a field of 10 is cut to 4 by a row length of 6, and
    // to 1 by a row length of 0.
    const int cut = std::clamp<int>(row.Length, 1, 4);
    BuildText(cut);
    FitWidthToText();
    outtext_edit(formatMessage(loadText(TextLengthCut), {objectName(), cut}), OutWarning);
}

// Gives the other fields with the same MibID this field's width and derives their length from it.
// A width of 48 with cells of 8 is 6 cells: length 5 for a number, whose mark takes one cell more,
// and 6 for a string, whose mark is counted.
void CDrawDynField::SpreadLengthTo(const QList<CDrawObj*>& objects) const
{
    const QRect r = normalisedRect(m_rcPos);
    const int width = r.right() - r.left();
    const int cell = std::max(1, cellWidth());
    for (CDrawObj* object : objects) {
        if (object == this || !object->IsKindOf(Kind::DynField))
            continue;
        // static_cast checks nothing itself; the IsKindOf test above is what makes it valid.
        auto* other = static_cast<CDrawDynField*>(object);
        if (other->m_recField.MibID != m_recField.MibID)
            continue;
        QRect placed = normalisedRect(other->m_rcPos);
        placed.setRight(placed.left() + width);
        other->m_rcPos = placed;
        other->BuildText(std::max(1, width / cell - (other->marksInLength() ? 0 : 1)));
        other->ShowStatus();
    }
}

// --- editing

void CDrawDynField::SetCharSet(int index)
{
    switch (m_nShape) {
    case ShapeSetValue: case ShapeActualValue: case ShapeTextList: case ShapeTextList2: case ShapeSetActualValue:
    case ShapeStateText: {
        // Invalidated before the change as well as after it, so the old extent is repainted too
        // when the field shrinks.
        Invalidate();
        m_nCharSet = quint8(std::clamp(index, 0, 3));
        m_recField.ChrSet = m_nCharSet;
        if (m_pTextList) {
            m_strText = m_pTextList->GetWidestText(m_pDocument ? m_pDocument->languageIndex() : 0, fieldCharSet());
            // A list without any text gets six blanks, so that FitWidthToText does not reduce the
            // field to no width.
            if (m_strText.isEmpty())
                m_strText = QString(6, QLatin1Char(' '));
        } else if (m_nLength > 0) {
            m_strText.truncate(m_nLength + 1);
        }
        // The width is set before the snap, which works from the rectangle and the text.
        FitWidthToText();
        SnapRectToGrid();
        Invalidate();
        if (m_pView)
            m_pView->setModified();
        break;
    }
    default: break;
    }
    UpdateTypeText();
}

void CDrawDynField::SetFillColorIndex(int index, bool redraw)
{
    CDrawObj::SetFillColorIndex(index, redraw);
    // Colour set 0 mirrors the object's own colour. EditProperties copies the colours back from
    // it, so a change made in one place alone would be lost there.
    m_aColorSet[0].BgColor = quint8(index);
}

void CDrawDynField::SetLineColorIndex(int index, bool redraw)
{
    CDrawObj::SetLineColorIndex(index, redraw);
    m_aColorSet[0].FgColor = quint8(index);
}

int CDrawDynField::HitTestPoint(int x, int y, bool selected)
{
    const int base = CDrawObj::HitTestPoint(x, y, selected);
    // The handle is kept unfiltered, as KeepPointerMinimumSize uses it later to tell which edge
    // was dragged.
    m_nGrabbedHandle = base;
    switch (m_nShape) {
    case ShapeTrend: return base;
    case ShapeTouchField: return m_pGraficList ? m_pGraficList->HitTestPoint(x, y, selected) : base;
    case ShapePointer: {
        // A pointer stretches along its axis only: handles 2 and 6 when vertical, 4 and 8 when
        // horizontal. Without a loaded m_pBar it counts as horizontal.
        const bool vertical = m_pBar && (m_pBar->m_recPointer.Direction & 1);
        if (vertical)
            return base == 2 || base == 6 ? base : 0;
        return base == 4 || base == 8 ? base : 0;
    }
    // These kinds take their width from their text, so they offer no handle to drag.
    case ShapeTextList: case ShapeTextList2: case ShapeStateText: return 0;
    default: return base == 4 || base == 8 ? base : 0;
    }
}

bool CDrawDynField::IntersectsRect(const QRect& rect) const
{
    // Shapes without text measure by their rectangle alone.
    if (m_nShape == ShapeBarGraph || m_nShape == ShapeTrend || m_nShape == ShapeGraphicList ||
        m_nShape == ShapeTouchField || m_nShape == ShapePointer)
        return CDrawRect::IntersectsRect(rect);
    return CDrawText::IntersectsRect(rect);
}

void CDrawDynField::SetPosition(const QRect& rect)
{
    if (m_nShape == ShapeBarGraph || m_nShape == ShapeTrend || m_nShape == ShapeGraphicList ||
        m_nShape == ShapeTouchField)
        CDrawRect::SetPosition(rect);
    else
        CDrawObj::SetPosition(rect);
}

void CDrawDynField::SnapPointToGrid(QPoint& point) const
{
    switch (m_nShape) {
    case ShapeBarGraph: case ShapeTrend: case ShapeGraphicList: case ShapeTouchField: case ShapePointer:
        CDrawObj::SnapPointToGrid(point);
        break;
    default: CDrawText::SnapPointToGrid(point); break;
    }
}

void CDrawDynField::SnapRectToGrid()
{
    switch (m_nShape) {
    case ShapeSetValue: case ShapeActualValue: case ShapeSetActualValue: case ShapeStateText: SnapValueField(); return;
    case ShapeGraphicList: case ShapeTouchField:
        if (m_pGraficList && !m_pGraficList->m_bSizable) {
            const QSize step = m_pView ? m_pView->graphicStep() : QSize(1, 1);
            const QRect n = normalisedRect(m_rcPos);
            const int left = snapToStep(n.left(), step.width()), top = snapToStep(n.top(), step.height());
            // A graphic of fixed size only moves: the top left snaps, and the far corner follows
            // at its old distance.
            m_rcPos = rectOf(left, top, left + (n.right() - n.left()), top + (n.bottom() - n.top()));
            return;
        }
        CDrawObj::SnapRectToGrid();
        return;
    case ShapeBarGraph: case ShapeTrend: case ShapePointer: CDrawObj::SnapRectToGrid(); return;
    default: CDrawText::SnapRectToGrid(); return;
    }
}

void CDrawDynField::SnapValueField()
{
    const QSize step = m_pView ? m_pView->textStep() : QSize(1, 1);
    // A step of 0 becomes 1, since the remainders below would otherwise divide by zero.
    const int sx = std::max(1, step.width()), sy = std::max(1, step.height());
    const int cell = cellWidth();
    const int mode = m_pView ? m_pView->dragMode() : 0;
    QRect n = normalisedRect(m_rcPos);
    if (mode == DragSize) {
        const int handle = m_pView->dragHandle();
        // The widest text first, then as many characters as the new width holds: the
        // field's length follows its width (one cell is the direction mark).
        BuildText(132);
        // One cell is set aside for the mark: 60 units with cells of 8 hold 7 cells, so n1 is 6
        // and the width becomes 56.
        const int n1 = std::clamp((n.right() - n.left()) / cell - 1, 1, 132);
        const int width = (n1 + 1) * cell;
        // Handle 8 drags the left edge, so the right edge is the one that stays; otherwise the
        // left edge stays.
        if (handle == 8)
            n.setLeft(n.right() - width);
        else
            n.setRight(n.left() + width);
        n.setBottom(n.top() + cellHeight());
        m_rcPos = n;
        // Where the mark is part of the length it has to be counted in, so numbers and strings
        // alike fill the n1 + 1 cells.
        BuildText(marksInLength() ? n1 + 1 : n1);
        return;
    }
    // Outside a move the field may not be narrower than its text; during a move the width stays as
    // it is.
    const int width = std::max(int(m_strText.size()) * cell, (n.right() - n.left()));
    // For positive coordinates the remainder snaps to the left and upward: left 23 with a step of
    // 8 goes to 16.
    const int left = n.left() - n.left() % sx, top = n.top() - n.top() % sy;
    m_rcPos = rectOf(left, top, left + (mode == DragMove ? (n.right() - n.left()) : width), top + cellHeight());
}

int CDrawDynField::EditProperties()
{
    FieldSheets& sheets = fieldSheets();
    const auto& run = m_nShape == ShapeTouchField  ? sheets.runTouchSheet
                      : m_nShape == ShapeStateText ? sheets.runDigitalSheet
                                                   : sheets.runFieldSheet;
    // A state text works on a digital variable, so the type is fixed before its sheet opens.
    if (m_nShape == ShapeStateText)
        m_recField.MibType = 'D';
    const int oldLength = m_recField.Length;
    // A sheet that returns 0 ends the edit before the steps below. With no sheet installed they
    // run as if one had been accepted.
    if (run && run(*this) == 0)
        return 0;
    // A length in the variable's list row outranks the one the sheet left. It goes into the record
    // first, because LoadDefaultText builds the text from there.
    if (const int length = readLength(); length > 0)
        m_recField.Length = qint16(length);
    if (m_pView)
        m_pView->setModified();
    // The base setters are called directly: the colours come from m_aColorSet[0], and the
    // overrides would just write them back to it.
    CDrawObj::SetLineColorIndex(m_aColorSet[0].FgColor, false);
    CDrawObj::SetFillColorIndex(m_aColorSet[0].BgColor, false);
    if (IsValueKind(m_nShape)) {
        LoadDefaultText();
        // The second test catches a text whose width changed at equal length, for example 6
        // characters of 8 units in a rectangle 40 wide. CutLengthToList comes after this, as it
        // may shorten and refit the field once more.
        if (m_recField.Length != oldLength || m_strText.size() * cellWidth() != (normalisedRect(m_rcPos).right() - normalisedRect(m_rcPos).left()))
            FitWidthToText();
        CutLengthToList();
    }
    // Made anew because the sheet may have changed the display or the list id.
    CreateSubObject();
    if (m_pGraficList && m_recField.SymLstID != 0) {
        // After an edit the field takes the graphic list's size even if the list is sizable;
        // CreateSubObject does so for fixed sizes only.
        m_rcPos.setRight(m_rcPos.left() + m_pGraficList->m_nXSize);
        m_rcPos.setBottom(m_rcPos.top() + m_pGraficList->m_nYSize);
    }
    if (m_pTextList) {
        m_strText = m_pTextList->GetWidestText(m_pDocument ? m_pDocument->languageIndex() : 0, fieldCharSet());
        // The text was replaced without BuildText, so both lengths are set by hand: a widest text
        // of 12 characters makes them 12.
        m_recField.Length = qint16(m_strText.size());
        m_nLength = m_recField.Length;
        FitWidthToText();
    }
    UpdateTypeText();
    Invalidate();
    return 1;
}

int CDrawDynField::EditHelpPage()
{
    const auto& choose = fieldSheets().chooseHelpPage;
    if (!choose)
        return 0;
    const qint32 chosen = choose(*this, m_recField.HelpID);
    // Choosing the same page again counts as no change, so the view is not marked as modified.
    if (chosen == m_recField.HelpID)
        return 0;
    m_recField.HelpID = chosen;
    if (m_pView)
        m_pView->setModified();
    UpdateTypeText();
    return 1;
}

int CDrawDynField::ConfirmLength()
{
    EditorDocument* doc = m_pDocument;
    CDaoUserRecordset* list = doc ? doc->recordset(EditorTable::RmibList) : nullptr;
    svRMIBLIST row;
    // The result 1 means that no list row holds a length for this variable, and 2 that the
    // variable has no readable name. In both cases nothing is asked; otherwise the result is the
    // message box's answer.
    if (!list || m_recField.MibID <= 0 || list->Find(QStringLiteral("[MibID]"), long(m_recField.MibID), &row, false) != 0)
        return 1;
    const QString name = objectName();
    if (name.isEmpty())
        return 2;
    return userPrompts().messageBox(QString(), formatMessage(loadText(TextLengthQuestion), {name, int(m_recField.Length)}),
                                    MessageBox::YesNo | MessageBox::IconQuestion);
}

int CDrawDynField::GetDefFunctionIndex() const
{
    // The position in this array is the result, so the order must not change: "bittog.fct" gives
    // 2, as case is ignored. 4 stands for no function and for any other file.
    static const char* const files[] = {"BITSET.FCT", "BITRESET.FCT", "BITTOG.FCT", "CHNGPAGE.FCT"};
    if (m_recDdib.FktID == 0)
        return 4;
    for (int i = 0; i < 4; ++i)
        if (m_recFunct.FktFile.compare(QLatin1String(files[i]), Qt::CaseInsensitive) == 0)
            return i;
    return 4;
}

void CDrawDynField::CreateSubObject()
{
    // The old objects go first, so a changed display cannot leave one of another kind behind. At
    // most one of the four exists afterwards; with list id 0 just the graphic list is still made.
    m_pTextList.reset();
    m_pBar.reset();
    m_pGraficList.reset();
    m_pTrend.reset();
    const int display = m_recField.Display;
    const qint32 list = m_recField.SymLstID;
    switch (display) {
    case 8: case 11: case 16: {
        m_pGraficList = std::make_unique<CDrawGraficList>(m_pDocument, m_nShape == ShapeTouchField, QString());
        m_pGraficList->setView(m_pView);
        // m_bSizable is asked after the load has succeeded, since the list's own size counts only
        // then. A sizable list leaves the rectangle alone.
        if (list != 0 && m_pGraficList->LoadFromDatabase(list) == 0 && !m_pGraficList->m_bSizable) {
            m_rcPos.setRight(m_rcPos.left() + m_pGraficList->m_nXSize);
            m_rcPos.setBottom(m_rcPos.top() + m_pGraficList->m_nYSize);
        }
        break;
    }
    case 9: case 12:
        // One class serves both displays: 12 makes it a pointer and 9 a bar.
        if (list != 0)
            m_pBar = std::make_unique<CDrawBarGraphic>(m_pDocument, display == 12, list);
        break;
    case 10:
        // The trend comes from a hook; without it m_pTrend stays null and Paint draws a plain
        // rectangle.
        if (list != 0 && fieldSheets().makeTrend)
            m_pTrend = fieldSheets().makeTrend(*this, list);
        break;
    case 7: case 13: case 14: case 15:
        if (list != 0) {
            m_pTextList = std::make_unique<CDrawTextList>(m_pDocument, markOf(m_recField.Type), QString(), m_nShape);
            m_pTextList->LoadFromDatabase(list);
        }
        break;
    default: break;
    }
}

// --- painting

void CDrawDynField::paintValueField(QPainter& painter)
{
    if (m_rcPos.right() < m_rcPos.left())
        m_rcPos = normalisedRect(m_rcPos);
    // A value field is one text line high, whatever height the rectangle had before.
    m_rcPos.setBottom(m_rcPos.top() + cellHeight());
    const QRect n = normalisedRect(m_rcPos);
    const QRect area(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top());
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    // IntersectClip narrows the clip already set on the painter and does not replace it; restore()
    // brings the old one back.
    painter.setClipRect(area, Qt::IntersectClip);
    // Index 254 leaves the background unpainted, so what lies beneath the field shows through.
    if (m_nFillColor != 254)
        painter.fillRect(area, qtColor(m_FillBrush.color));
    // Whole cells only: 44 units with cells of 8 show 5 characters.
    const int fit = std::min<int>(int(m_strText.size()), area.width() / std::max(1, cellWidth()));
    painter.setPen(qtColor(c_color256[m_aColorSet[0].FgColor]));
    if (const CCharSet* set = fieldCharSet())
        set->DrawCells(painter, area.topLeft(), m_strText.left(fit));
    else
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_strText.left(fit));
    painter.restore();
    // Painting writes m_nLength back, so a length put into the record without BuildText lasts only
    // until the next paint.
    m_recField.Length = qint16(m_nLength);
}

void CDrawDynField::Paint(QPainter& painter)
{
    QRect n = normalisedRect(m_rcPos);
    QRect area(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top());
    switch (m_nShape) {
    case ShapeSetValue: case ShapeActualValue: case ShapeSetActualValue: paintValueField(painter); return;
    case ShapeStateText: {
        if (m_strDefault.isEmpty())
            m_strDefault = loadText(TextDefaultStateText);
        // Set before BuildText, which takes the '>' mark from this type and would leave the text
        // empty for an unknown one.
        m_recField.Type = 'S';
        BuildText(std::max<int>(m_recField.Length, 1));
        paintValueField(painter);
        return;
    }
    case ShapeBarGraph:
        // A bar whose row could not be read is drawn as a rectangle, so the field stays visible on
        // the page.
        if (m_pBar && m_pBar->isLoaded())
            m_pBar->Paint(painter, area, m_nFillColor, m_nLineColor, true);
        else
            CDrawRect::Paint(painter);
        return;
    case ShapeTrend:
        if (m_pTrend && fieldSheets().drawTrendPreview)
            fieldSheets().drawTrendPreview(*m_pTrend, painter, area);
        else
            CDrawRect::Paint(painter);
        return;
    case ShapeTextList: case ShapeTextList2:
        if (m_pTextList) {
            m_pTextList->GetWidestText(m_pDocument ? m_pDocument->languageIndex() : 0, fieldCharSet());
            m_pTextList->Draw(painter, area, fieldCharSet(), qtColor(m_LinePen.color), qtColor(m_FillBrush.color));
        } else {
            CDrawRect::Paint(painter);
        }
        return;
    case ShapeGraphicList: case ShapeTouchField:
        if (m_pGraficList)
            m_pGraficList->DrawAt(painter, area);
        else
            CDrawRect::Paint(painter);
        return;
    case ShapePointer: {
        // CreateSubObject makes no pointer while the list id is 0, so one is made here on demand;
        // its constructor then reads the row with id 0.
        if (!m_pBar)
            m_pBar = std::make_unique<CDrawBarGraphic>(m_pDocument, true, m_recField.SymLstID);
        // This may change m_rcPos, so the rectangle and the area are worked out again after it.
        KeepPointerMinimumSize();
        n = normalisedRect(m_rcPos);
        area = QRect(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top());
        m_pBar->PaintPointer(painter, area, m_nFillColor, m_nLineColor, false);
        const QChar mark = pointerMark();
        const CCharSet* set = pointerCharSet();
        const QSize cellSize = pointerCell(set);
        const int cell = cellSize.width(), high = cellSize.height();
        painter.save();
        painter.setPen(Qt::black);
        const bool vertical = m_pBar->m_recPointer.Direction & 1;
        // The second mark stands at the far end of the axis: a horizontal field from 10 to 60 with
        // cells of 8 has its marks at 10 and 52.
        const QPoint second = vertical ? QPoint(n.left(), n.bottom() - high) : QPoint(n.right() - cell, n.top());
        for (const QPoint at : {n.topLeft(), second}) {
            // Each black mark gets a white ground, so it can be read on a dark fill.
            painter.fillRect(QRect(at, QSize(cell, high)), Qt::white);
            if (set)
                set->DrawCells(painter, at, QString(mark));
        }
        painter.restore();
        return;
    }
    default: CDrawRect::Paint(painter); return;
    }
}

QRect CDrawDynField::InflateInvalidRect(const QRect& rect) const
{
    switch (m_nShape) {
    // These kinds may draw beyond their rectangle, and traces would stay behind without the
    // margin: a field from 100 to 200 repaints 60 to 240.
    case ShapeBarGraph: case ShapeTrend: case ShapePointer: return CDrawBarGraphic::InflateInvalidRect(rect);
    default: return rect;
    }
}

QChar CDrawDynField::pointerMark() const
{
    PointerSymbol symbol;
    symbol.code = 0;
    // A code outside 1 to 65535 does not fit one QChar. The field's direction mark then stands in,
    // as it does when the parameter cannot be parsed.
    if (!m_pBar || !ParsePointerSymbol(m_pBar->m_recPointer.FktParameter, &symbol) || symbol.code <= 0 ||
        symbol.code > 0xFFFF)
        return markOf(m_recField.Type);
    return QChar(symbol.code);
}

CCharSet* CDrawDynField::pointerCharSet() const
{
    PointerSymbol symbol;
    if (!m_pBar || !ParsePointerSymbol(m_pBar->m_recPointer.FktParameter, &symbol))
        return fieldCharSet();
    // The view goes before the document, as in fieldCharSet, and a font that yields no set falls
    // back to the field's own.
    CCharSet* set = m_pView ? m_pView->charSet(symbol.font) : m_pDocument ? m_pDocument->charSet(symbol.font) : nullptr;
    return set ? set : fieldCharSet();
}

QSize CDrawDynField::pointerCell(const CCharSet* set) const
{
    // Width and height fall back separately, so a set that has just one of them keeps that one.
    return QSize(set && set->cellWidth() > 0 ? set->cellWidth() : cellWidth(),
                 set && set->cellHeight() > 0 ? set->cellHeight() : cellHeight());
}

void CDrawDynField::KeepPointerMinimumSize()
{
    if (m_nShape != ShapePointer)
        return;
    const bool vertical = m_pBar && (m_pBar->m_recPointer.Direction & 1);
    const QSize cellSize = pointerCell(pointerCharSet());
    const int cell = cellSize.width(), high = cellSize.height();
    QRect n = normalisedRect(m_rcPos);
    if (vertical) {
        // One mark wide; two marks and a line high, grown upward when the bottom edge was
        // dragged (the dragged edge stays where the pointer left it).
        n.setRight(n.left() + cell);
        // With a line height of 16 a vertical pointer is at least 33 units high.
        if (n.bottom() - n.top() < 2 * high + 1) {
            if (m_nGrabbedHandle == 6)
                n.setTop(n.bottom() - 2 * high - 1);
            else
                n.setBottom(n.top() + 2 * high + 1);
        }
    } else {
        n.setBottom(n.top() + high);
        // With cells of 8 the minimum width is 16. Handle 4 is the right edge, so the field then
        // grows to the left.
        if (n.right() - n.left() < 2 * cell) {
            if (m_nGrabbedHandle == 4)
                n.setLeft(n.right() - 2 * cell);
            else
                n.setRight(n.left() + 2 * cell);
        }
    }
    m_rcPos = n;
}

QString CDrawDynField::plcVariableName() const
{
    EditorDocument* doc = m_pDocument;
    const qint32 id = m_recField.MibID;
    if (!doc || id <= 0)
        return {};
    // Two reads lead to the name: the variable's row gives PVID, and the row with that id in the
    // Pc table gives the name. If either fails the result is empty, and UpdateTypeText keeps the
    // variable's own name as the tip.
    qint32 pvId = 0;
    switch (m_recField.MibType) {
    case 'D': {
        svDMIB row;
        CDaoUserRecordset* set = doc->recordset(EditorTable::Dmib);
        pvId = set && set->Read(id, &row) == 0 ? row.PVID : 0;
        break;
    }
    case 'S': {
        svSMIB row;
        CDaoUserRecordset* set = doc->recordset(EditorTable::Smib);
        pvId = set && set->Read(id, &row) == 0 ? row.PVID : 0;
        break;
    }
    default: {
        svAMIB row;
        CDaoUserRecordset* set = doc->recordset(EditorTable::Amib);
        pvId = set && set->Read(id, &row) == 0 ? row.PVID : 0;
        break;
    }
    }
    svPC pc;
    CDaoUserRecordset* pcs = doc->recordset(EditorTable::Pc);
    return pvId > 0 && pcs && pcs->Read(pvId, &pc) == 0 ? pc.Name : QString();
}

void CDrawDynField::UpdateTypeText()
{
    unsigned kindText = 0;
    switch (m_nShape) {
    case ShapeSetValue: case ShapeStateText: kindText = 51632; break;
    case ShapeActualValue: kindText = 51633; break;
    case ShapeBarGraph: kindText = 51484; break;
    case ShapeTrend: kindText = 51486; break;
    case ShapeTextList: kindText = 51559; break;
    case ShapeTextList2: case ShapeGraphicList: kindText = 51558; break;
    case ShapeTouchField: kindText = 26; break;
    case ShapeSetActualValue: kindText = 51655; break;
    case ShapePointer: kindText = TextPointer; break;
    default: break;
    }
    const QString gap = QStringLiteral(",  ");
    QString text = (kindText ? loadText(kindText) : QString()) + gap;
    // A touch field gets no variable part, and its tool tip stays as it was.
    if (m_nShape != ShapeTouchField) {
        const unsigned object = m_recField.MibType == 'D' ? TextDigital : m_recField.MibType == 'S' ? TextString : TextAnalog;
        const QString name = objectName();
        m_strToolTip = name;
        // Where the page shows tips, a stored field names the PLC variable behind it.
        if (m_nRecordId > 0 && m_pView && m_pView->showsToolTips()) {
            if (const QString plc = plcVariableName(); !plc.isEmpty())
                m_strToolTip = plc;
        }
        text += loadText(object) + QStringLiteral(": ") + name + gap;
    }
    QString description;
    if (const CCharSet* set = fieldCharSet())
        set->GetDescription(description);
    text += description + gap;
    const QString none = QStringLiteral("-");
    // Four slots follow in fixed order: conditions, visibility, function and help. An unused one
    // shows a dash, so a field with only a help page ends in "| - | - | - | H |".
    text += QStringLiteral("| ") + (m_aCondition.empty() ? none : loadText(TextConditions)) + QStringLiteral(" | ") +
            (m_recDdib.DarkID != 0 ? loadText(TextVisibility) : none) + QStringLiteral(" | ") +
            (m_recDdib.FktID != 0 ? loadText(TextFunction) : none) +
            (m_recField.HelpID > 0 ? QStringLiteral(" | H |") : QStringLiteral(" | - |"));
    m_strTypeText = text;
}
