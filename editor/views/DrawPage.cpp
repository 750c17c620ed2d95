#include "DrawPage.h"

#include "CCharSet.h"
#include "CDrawDynField.h"
#include "CDrawItemList.h"
#include "CDAOColorSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "ColorTable.h"
#include "Database.h"
#include "EditorDocument.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PageRows.h"
#include "PageTools.h"
#include "ProgramGlobals.h"
#include "Transaction.h"

#include <QPainter>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr unsigned TextPolygonsNotStored = 81502;

constexpr int FamilyText = 1, FamilyGraphic = 2;

// The VWINDOW row of a dialog page by its window kind (bits 4-7 of [Flags]).
constexpr int DialogWindowRows[] = {9, 12, 11, 11, 13, 10};

QRect cornersOf(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

}  // namespace

DrawPage::DrawPage(EditorDocument* document) : m_doc(document) { m_nZoom = std::clamp(g_ZoomFaktor, 1, 8); }

DrawPage::~DrawPage() = default;

unsigned DrawPage::kindTextId() const
{
    switch (m_nKind) {
    case 6: return 78;
    case 8: return 79;
    case 9: return 80;
    default: return 77;
    }
}

QSize DrawPage::windowSize(int window) const
{
    const QRect r = m_doc ? m_doc->deviceWindowRect(window) : QRect();
    return QSize(std::max(0, r.right() - r.left()), std::max(0, r.bottom() - r.top()));
}

QSize DrawPage::windowRowSize(int row, int fallbackWindow) const
{
    CDaoUserRecordset* windows = m_doc ? m_doc->recordset(EditorTable::Window) : nullptr;
    svWINDOW window;
    if (windows && windows->Read(row, &window) == 0 && window.CommonID == row)
        return QSize(window.Right - window.Left + 1, window.Bottom - window.Top + 1);
    return windowSize(fallbackWindow);
}

bool DrawPage::Open(int kind, qint32 pageId)
{
    m_nKind = kind;
    m_nPageId = pageId;
    int textRaster = 0, graphicRaster = 0;
    m_bHasRaster = m_doc && m_doc->deviceRaster(&textRaster, &graphicRaster);
    m_docTextStep = QSize(std::max(1, textRaster), std::max(1, textRaster));
    m_docGraphicStep = QSize(std::max(1, graphicRaster), std::max(1, graphicRaster));
    const bool help = kind == 8 || kind == 9;
    const int mode = help ? g_nHelpGrid : g_nBildGrid;
    m_bSnap = (mode & 1) != 0;
    m_bGridShown = (mode & 2) != 0;
    m_textStep = help ? g_HelpGrid : g_BildGrid;

    const int family = m_doc ? m_doc->deviceFamily() : 0;
    switch (kind) {
    case 8:
    case 9:
        m_pageSize = family == FamilyText || family == FamilyGraphic ? windowSize(5) : windowRowSize(5, 5);
        break;
    case 58: {
        readPageRecord();
        const int windowKind = (m_recPage.Flags >> 4) & 0x0F;
        if (windowKind > 5) {
            // No window of that kind: an empty view that stores nothing.
            m_pageSize = QSize();
            m_recPage = svFTAST();
            m_objects.clear();
            m_deleted.clear();
            m_basePage.reset();
            m_toolCommands.clear();
            m_toolSwitches = 0;
            return false;
        }
        const int row = DialogWindowRows[windowKind];
        m_pageSize = windowRowSize(row, row);
        break;
    }
    default: m_pageSize = windowSize(1); break;
    }
    if (family == FamilyText) {
        m_textStep = QSize(7, 15);
        m_bSnap = true;
    }
    m_nGraphicRaster = graphicRaster;
    FitGridToDevice();
    BuildToolList();
    LoadPage();
    m_bModified = false;
    return true;
}

void DrawPage::FitGridToDevice()
{
    m_bSnap = m_bSnap && m_bHasRaster;
    if (m_nGraphicRaster == 0) {
        m_textStep = m_docTextStep;
        m_graphicStep = m_docGraphicStep;
        return;
    }
    auto fit = [](int value, int step) { return std::max(step, value / step * step); };
    m_textStep = QSize(fit(m_textStep.width(), m_docTextStep.width()), fit(m_textStep.height(), m_docTextStep.height()));
    m_graphicStep = QSize(fit(g_GraficGrid.width(), m_docGraphicStep.width()),
                          fit(g_GraficGrid.height(), m_docGraphicStep.height()));
}

void DrawPage::BuildToolList()
{
    m_toolCommands.clear();
    m_toolSwitches = 0;
    const int family = m_doc ? m_doc->deviceFamily() : 0;
    auto allowed = [this](char group) { return m_doc && m_doc->deviceObjectLimit(group, m_nKind) > 0; };
    auto add = [this](int command, int toolSwitch) {
        m_toolCommands.append(command);
        m_toolSwitches |= quint16(1u << toolSwitch);
    };
    if (allowed('B'))
        add(32816, 1);
    if (allowed('C'))
        add(32817, 2);
    if (allowed('D'))
        add(32818, 3);
    add(32815, 4);
    if (allowed('E'))
        add(32915, 5);
    m_toolCommands.append(0);
    const qsizetype beforeGauges = m_toolCommands.size();
    if (allowed('H'))
        add(32819, 6);
    if (allowed('I'))
        add(33143, 8);
    if (allowed('J'))
        add(32820, 9);
    if (family == FamilyText || family == FamilyGraphic) {
        add(33148, 7);
        m_toolCommands.append(0);
    } else if (m_toolCommands.size() > beforeGauges) {
        m_toolCommands.append(0);
    }
    if (!allowed('A'))
        return;
    add(32825, 10);
    if (allowed('F'))
        add(32914, 11);
    if (allowed('G'))
        add(51716, 12);
    if (family == FamilyGraphic)
        add(34167, 11);
    m_toolCommands.append(0);
    add(32771, 13);
    add(32772, 14);
    add(32773, 14);
    add(32774, 14);
    m_toolCommands.append(0);
}

bool DrawPage::toolAvailable(int toolSwitch) const
{
    return toolSwitch >= 1 && toolSwitch <= 14 && (m_toolSwitches & (1u << toolSwitch)) != 0;
}

void DrawPage::readPageRecord()
{
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(EditorTable::Ftast) : nullptr;
    m_recPage = svFTAST();
    // A page that cannot be read opens empty: all its keys count as 0.
    if (!pages || m_nPageId <= 0 || pages->Read(m_nPageId, &m_recPage) != 0 || m_recPage.CommonID != m_nPageId) {
        m_recPage = svFTAST();
        m_recPage.CommonID = m_nPageId;
    }
    m_recColor = svColor();
    if (m_recPage.ColorID < 1 || !m_doc->colorSet() || m_doc->colorSet()->Read(m_recPage.ColorID, &m_recColor) != 0) {
        m_recColor.FgColor = 0;
        m_recColor.BgColor = 15;
    }
}

void DrawPage::LoadPage()
{
    UpdateBasePageHelper();
    LoadPageObjects();
}

void DrawPage::UpdateBasePageHelper()
{
    readPageRecord();
    if (m_nKind == 6 || m_nKind == 9) {
        m_recColor.FgColor = 0;
        m_recColor.BgColor = 15;
        m_recPage.ColorID = 0;
        m_recPage.HeadlineID = 0;
        m_basePage.reset();
    } else {
        loadBasePage();
    }
    m_pageColor = qtColor(c_color256[m_recColor.BgColor]);
}

void DrawPage::loadBasePage()
{
    const qint32 baseId = m_recPage.BPageID;
    if (baseId < 1 || baseId == m_nPageId || !m_doc) {
        m_basePage.reset();
        return;
    }
    if (!m_basePage)
        m_basePage = std::make_unique<CDrawItemList>(this, m_doc);
    m_basePage->Clear();
    if (m_basePage->Load(baseId) != 0)
        m_basePage.reset();
}

void DrawPage::LoadPageObjects()
{
    m_objects.clear();
    m_deleted.clear();
    m_pEditingText = nullptr;
    // The language the texts are read in is the one they are stored in.
    m_nLanguage = m_doc ? std::clamp(m_doc->languageIndex(), 0, 31) : 0;
    PageRowsRead read = LoadPageRows(m_recPage, this, m_doc, true, m_objects);
    m_nSkippedShapes = read.skippedShapes;
    m_recTextKey = read.textKeyRecord;
    m_nTextKey = read.textKey;
    m_hiddenFields.clear();
    for (auto& field : read.hiddenFields)
        m_hiddenFields.push_back(std::move(field));
}

int DrawPage::StorePage()
{
    if (!m_doc)
        return -1;
    // A store that rolls back leaves the page and its objects with the ids and counted
    // uses they had before it; otherwise the next store hands the rolled-back ids out again.
    std::vector<std::function<void()>> restore;
    for (const auto* list : {&m_objects, &m_hiddenFields, &m_deleted})
        for (const auto& object : *list)
            restore.push_back(object->KeepStoreState());
    const svFTAST page = m_recPage;
    const svIDTAB textKeys = m_recTextKey;
    const qint32 textKey = m_nTextKey, pageId = m_nPageId;
    const int rc = storePageRows();
    if (rc != 0) {
        for (const auto& back : restore)
            back();
        m_recPage = page;
        m_recTextKey = textKeys;
        m_nTextKey = textKey;
        m_nPageId = pageId;
    }
    return rc;
}

int DrawPage::storePageRows()
{
    std::optional<dao::Transaction> transaction;
    if (dao::Database* db = m_doc->database()) {
        transaction.emplace(*db);
        if (!transaction->isActive())
            return -1;
    }
    m_bShapesWritten = m_bTextsWritten = m_bBitmapsWritten = m_bFieldsWritten = false;
    // Polygons live only while the page is open: the user hears it when storing.
    for (const auto& object : m_objects) {
        if (object->m_nShape == ShapePolygon) {
            outtext_edit(formatMessage(loadText(TextPolygonsNotStored), {loadText(kindTextId()), m_recPage.Name}),
                         OutWarning);
            break;
        }
    }
    const int language = m_nLanguage;
    m_nTextKey = m_recTextKey.id(language);
    if (m_nTextKey == 0) {
        m_nTextKey = m_doc->newMasterId();
        if (m_nTextKey <= 0)
            return -1;
        m_recTextKey.id(language) = m_nTextKey;
    }
    if ((m_nKind == 6 || m_nKind == 9) && m_nPageId == 0) {
        m_nPageId = m_doc->newMasterId();
        if (m_nPageId <= 0)
            return -1;
    }
    int result = 0;
    for (const auto& object : m_objects) {
        object->setView(this);
        if (const int rc = object->StoreToDatabase(m_nPageId); rc < 0)
            result = rc;
    }
    for (const auto& field : m_hiddenFields) {
        field->setView(this);
        if (const int rc = field->StoreToDatabase(m_nPageId); rc < 0)
            result = rc;
    }
    bool fieldsDeleted = false;
    for (const auto& object : m_deleted) {
        fieldsDeleted = fieldsDeleted || object->IsKindOf(CDrawObj::Kind::DynField);
        if (const int rc = object->DeleteFromDatabase(); rc < 0)
            result = rc;
    }
    // Rows the loader skipped keep their group's key, so they stay reachable; a page
    // whose fields were not touched keeps its field key.
    if (m_bFieldsWritten)
        m_recPage.DDIBID = m_nPageId;
    else if (fieldsDeleted)
        m_recPage.DDIBID = 0;
    m_recPage.StalineID = m_bShapesWritten || m_nSkippedShapes > 0 ? m_nPageId : 0;
    m_recPage.StagrafID = m_bBitmapsWritten ? m_nPageId : 0;
    m_recPage.StapagID = m_nPageId;
    m_recPage.CommonID = m_nPageId;
    switch (m_nKind) {
    case 6: m_recPage.State = 64; break;
    case 8: m_recPage.State = 32; break;
    case 9: m_recPage.State = 96; break;
    case 58: m_recPage.State = 1; break;
    default: m_recPage.State = m_recPage.State == 1 ? 1 : 0; break;
    }
    CDaoUserRecordset* pages = m_doc->recordset(EditorTable::Ftast);
    CDaoUserRecordset* keys = m_doc->recordset(EditorTable::IdTab);
    if (!pages || !keys || pages->Write(m_nPageId, &m_recPage) != 0)
        return -1;
    // The other languages' keys are as stored now (an import or a removed language may
    // have changed them since the page was read): only this language's key is the page's.
    svIDTAB stored;
    const int read = keys->Read(m_nPageId, &stored);
    if (read < 0)
        return -1;
    if (read != 0 || stored.ParentID != m_nPageId)
        stored = svIDTAB();
    stored.id(language) = m_bTextsWritten ? m_nTextKey : 0;
    stored.ParentID = m_nPageId;
    m_recTextKey = stored;
    if (keys->Write(m_nPageId, &m_recTextKey) != 0)
        return -1;
    if (result < 0)
        return result;
    if (transaction && !transaction->commit())
        return -1;
    // Removed objects leave only with a store that holds.
    m_deleted.clear();
    m_pastedRows.clear();
    m_helpPageMoves.clear();
    m_bModified = false;
    m_doc->refreshLists();
    return 0;
}

// --- objects

void DrawPage::AddObject(std::unique_ptr<CDrawObj> object)
{
    object->setView(this);
    object->UpdateTypeText();
    m_objects.push_back(std::move(object));
}

void DrawPage::RemoveObject(CDrawObj* object)
{
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [object](const auto& o) { return o.get() == object; });
    if (it == m_objects.end())
        return;
    if (m_pEditingText == object)
        m_pEditingText = nullptr;
    if (object->IsKindOf(CDrawObj::Kind::DynField))
        static_cast<CDrawDynField*>(object)->GiveBackListUse();
    m_deleted.push_back(std::move(*it));
    m_objects.erase(it);
    setModified();
}

void DrawPage::DiscardChanges()
{
    // A field added since the last store has moved no use yet (its store counts it); a
    // removed one gave its list's use back at once and takes it again.
    for (const auto& object : m_deleted)
        if (object->IsKindOf(CDrawObj::Kind::DynField))
            static_cast<CDrawDynField*>(object.get())->TakeBackListUse();
    m_deleted.clear();
    removePastedRows();
    giveBackHelpPageMoves();
    m_bModified = false;
}

void DrawPage::giveBackHelpPageMoves()
{
    // The choice moved the counters at once; the page that keeps the choice is not stored.
    const auto moves = std::exchange(m_helpPageMoves, {});
    CDAOStructSet* pages = m_doc ? m_doc->countingSet('P') : nullptr;
    if (!pages)
        return;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (it->second > 0)
            pages->MoveCounter(it->second, -1);
        if (it->first > 0)
            pages->MoveCounter(it->first, 1);
    }
}

void DrawPage::notePastedRows(std::vector<dao::Database::InsertedRow> rows)
{
    m_pastedRows.insert(m_pastedRows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

void DrawPage::removePastedRows()
{
    // The page's own rows only: objects a paste brought from another project (variables,
    // lists, pages) stay in the project like any object of its lists.
    static const QStringList pageRows = {
        QStringLiteral("VDDIB"),      QStringLiteral("VFIELD"),     QStringLiteral("VFUNCT"),
        QStringLiteral("VCOLOR"),     QStringLiteral("VMULTIPLEX"), QStringLiteral("VMIBLIST"),
        QStringLiteral("VCONDITION"), QStringLiteral("VSTALINE"),   QStringLiteral("VSTAGRAF"),
        QStringLiteral("VSTAPAG"),
    };
    std::vector<dao::Database::InsertedRow> rows = std::exchange(m_pastedRows, {});
    dao::Database* db = m_doc ? m_doc->database() : nullptr;
    if (!db || rows.empty())
        return;
    dao::Transaction transaction(*db);
    if (!transaction.isActive())
        return;
    for (const auto& row : rows) {
        if (!pageRows.contains(row.table, Qt::CaseInsensitive))
            continue;
        dao::Error error;
        auto remove = db->privateStatement("DELETE FROM " + dao::quoteIdentifier(row.table) + " WHERE rowid = ?", &error);
        if (!remove)
            return;
        remove->bindInt(1, row.rowid);
        remove->step();
        // Other record sets of the table must not answer from rows they read before.
        db->noteChanged(db->counter(row.table), true);
    }
    transaction.commit();
    for (EditorTable table : {EditorTable::Ddib, EditorTable::Field, EditorTable::Funct, EditorTable::StaLine,
                              EditorTable::StaGraf, EditorTable::StaPag, EditorTable::Multiplex, EditorTable::MibList,
                              EditorTable::Condition})
        if (CDaoUserRecordset* set = m_doc->recordset(table))
            set->Requery();
}

QList<CDrawObj*> DrawPage::objects() const
{
    QList<CDrawObj*> list;
    list.reserve(qsizetype(m_objects.size()));
    for (const auto& object : m_objects)
        list.append(object.get());
    return list;
}

QString DrawPage::toolTipAt(QPoint point) const
{
    const CDrawObj* object = toolTipsOn ? ObjectAt(point) : nullptr;
    return object ? object->m_strToolTip : QString();
}

CDrawObj* DrawPage::ObjectAt(QPoint point) const
{
    const QRect probe = cornersOf(point.x(), point.y(), point.x() + 1, point.y() + 1);
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IntersectsRect(probe))
            return it->get();
    return nullptr;
}

bool DrawPage::MoveObjectInList(CDrawObj* object, int where)
{
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [object](const auto& o) { return o.get() == object; });
    if (it == m_objects.end())
        return false;
    const auto index = std::distance(m_objects.begin(), it);
    const auto last = std::ptrdiff_t(m_objects.size()) - 1;
    std::ptrdiff_t target = index;
    switch (where) {
    case 32777: target = last; break;            // to the front
    case 32778: target = 0; break;               // to the back
    case 32779: target = std::min(last, index + 1); break;
    case 32780: target = std::max<std::ptrdiff_t>(0, index - 1); break;
    default: break;
    }
    if (target == index)
        return false;
    std::unique_ptr<CDrawObj> moving = std::move(*it);
    m_objects.erase(it);
    m_objects.insert(m_objects.begin() + target, std::move(moving));
    setModified();
    return true;
}

// --- state

int DrawPage::dragMode() const { return g_nDragMode; }

int DrawPage::dragHandle() const { return g_nDragHandle; }

void DrawPage::setDragMode(int mode, int handle)
{
    g_nDragMode = mode;
    g_nDragHandle = handle;
}

void DrawPage::setGridShown(bool shown)
{
    m_bGridShown = shown;
    int& mode = m_nKind == 8 || m_nKind == 9 ? g_nHelpGrid : m_nKind == 10 || m_nKind == 11 ? g_nDruproGrid : g_nBildGrid;
    mode = shown ? (mode | 2) : (mode & ~2);
}

void DrawPage::setZoom(int zoom)
{
    m_nZoom = zoom >= 8 ? 8 : zoom >= 4 ? 4 : zoom >= 2 ? 2 : 1;
    g_ZoomFaktor = m_nZoom;
}

bool DrawPage::hasWindowFrame() const
{
    return (m_recPage.Flags & 1) != 0 || (m_basePage && (m_basePage->pageRecord().Flags & 1) != 0);
}

QSize DrawPage::gridLineStep() const
{
    return m_doc && m_doc->deviceFamily() == FamilyText ? QSize(7, 15) : QSize(8, 8);
}

CCharSet* DrawPage::charSet(int index) const { return m_doc ? m_doc->charSet(index) : nullptr; }

void DrawPage::invalidateArea(const QRect& area)
{
    if (onInvalidate)
        onInvalidate(area);
}

void DrawPage::setModified()
{
    m_bModified = true;
    if (onModified)
        onModified();
}

void DrawPage::showStatus(const QString& text)
{
    if (onStatus)
        onStatus(text);
}

// --- painting

void DrawPage::Paint(QPainter& painter, bool withGrid)
{
    painter.fillRect(QRect(QPoint(0, 0), m_pageSize), m_pageColor);
    DrawObjects(painter);
    if (withGrid)
        DrawGrid(painter);
}

void DrawPage::DrawObjects(QPainter& painter)
{
    if (m_basePage)
        m_basePage->Draw(painter);
    for (const auto& object : m_objects) {
        if (object->m_nShape < 0 || object->m_nShape > 19 || !object->view())
            continue;
        object->Paint(painter);
    }
}

void DrawPage::DrawGrid(QPainter& painter)
{
    const QRgb page = m_pageColor.rgb() & 0xFFFFFF;
    const QColor gridColor = QColor::fromRgb(page ^ 0x808080);
    const int w = m_pageSize.width(), h = m_pageSize.height();
    painter.save();
    QPen pen(gridColor, 0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_bGridShown) {
        const QSize step = gridLineStep();
        for (int x = step.width(); x < w; x += step.width())
            painter.drawLine(QPointF(x, -1), QPointF(x, h + 1));
        for (int y = step.height(); y < h; y += step.height())
            painter.drawLine(QPointF(-1, y), QPointF(w + 1, y));
    }
    // The border lies one page pixel outside the page.
    painter.fillRect(QRect(-1, -1, w + 2, 1), gridColor);
    painter.fillRect(QRect(-1, h, w + 2, 1), gridColor);
    painter.fillRect(QRect(-1, -1, 1, h + 2), gridColor);
    painter.fillRect(QRect(w, -1, 1, h + 2), gridColor);
    if (hasWindowFrame() && w > 8 && h > 8) {
        const QColor white(0xFF, 0xFF, 0xFF), light(0xC0, 0xC0, 0xC0), dark(0x80, 0x80, 0x80);
        auto ring = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
            const int l = inset, t = inset, r = w - 1 - inset, b = h - 1 - inset;
            painter.fillRect(QRect(l, t, r - l + 1, 1), topLeft);
            painter.fillRect(QRect(l, t, 1, b - t + 1), topLeft);
            painter.fillRect(QRect(l, b, r - l + 1, 1), bottomRight);
            painter.fillRect(QRect(r, t, 1, b - t + 1), bottomRight);
        };
        ring(0, white, dark);
        ring(1, light, light);
        ring(2, light, light);
        ring(3, dark, white);
    }
    painter.restore();
}
