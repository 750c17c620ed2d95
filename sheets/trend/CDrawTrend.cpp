/*
 * Holds one trend in memory, with its record, curves and three axis scales, and moves it between
 * the database and the property sheet. Construction reads the trend at once, StoreToDatabase
 * writes all parts in one store scope, and DeleteTrend removes them in another. m_pending links
 * these steps: reading books -1 for each plain curve and storing adds +1 for each current one, so
 * only the difference reaches the use counts. Removed curves wait in their own list until a store
 * deletes their rows. Id 0 marks a new trend, which gets its id in its first successful store.
 */
#include "CDrawTrend.h"

#include "CDaoUserRecordset.h"
#include "CDelete.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "CollectionPageModel.h"
#include "DocumentObjectDelete.h"
#include "LanguagePack.h"
#include "SheetStoreScope.h"
#include "TrendBits.h"
#include "TrendRandom.h"
#include "TrendTexts.h"
#include "UserMessages.h"

#include <ctime>

namespace {

constexpr int MultiplexTable = 132;
constexpr quint16 TextDefaultName = 41868;

// One runner is shared by all trends; while none is installed, RunPropertySheet only sets the name
// and returns the id.
CDrawTrend::SheetRunner& runner()
{
    static CDrawTrend::SheetRunner installed;
    return installed;
}

// "A12" gives 12; an empty text, a lone letter or anything that is not a number gives 0, which
// callers take as no variable.
qint32 numberAfterLetter(const QString& text)
{
    bool ok = false;
    const qint32 n = text.mid(1).trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// The read result is not kept here. A failed read can leave axes empty, and StoreToDatabase
// refuses to run in that state.
CDrawTrend::CDrawTrend(CVisuDoc* doc) : m_pDoc(doc), m_editor(doc)
{
    m_rec.CommonID = doc ? doc->currentObjectId() : 0;
    SeedTrendRandom(unsigned(std::time(nullptr)));
    ReadTrend();
}

// Without sheet pages, ReadTrend gives each curve a multiplex from MakeModelTrendMultiplex instead
// of the item's default one.
CDrawTrend::CDrawTrend(CVisuDoc* doc, qint32 id) : m_pDoc(doc), m_editor(doc), m_bSheetPages(false)
{
    m_rec.CommonID = id;
    SeedTrendRandom(unsigned(std::time(nullptr)));
    ReadTrend();
}

CDrawTrend::~CDrawTrend() { FreeParts(); }

void CDrawTrend::SetSheetRunner(SheetRunner r) { runner() = std::move(r); }

qint32 CDrawTrend::RunPropertySheet(const QString* name)
{
    if (name && !name->isEmpty())
        m_rec.Name = name->left(31);
    if (runner())
        runner()(*this);
    // Read after the runner has returned, so an id assigned by a store during the sheet is the one
    // reported.
    return m_rec.CommonID;
}

void CDrawTrend::FreeParts()
{
    for (auto& axis : m_axis)
        axis.reset();
    m_curves.clear();
    m_removed.clear();
    m_pending.clear();
}

// Multiplexed curves are passed over, since their rows name no curve object of their own. The
// changes only gather in m_pending until UpdateUseCountList applies them.
void CDrawTrend::CountCurveUses(int delta)
{
    for (const auto& item : m_curves) {
        const svHCURVE& row = item->GetCurveRecord();
        if (row.MultiplexID == 0 && row.CurveID > 0)
            FindOrAddUseCountEntry(m_pending, row.CurveID, 'C').delta += delta;
    }
}

// Builds the scale for an axis without a usable stored row, from default row 0 or, where that has
// no limits, from 0 to 100.
std::unique_ptr<CTrendAxisScale> CDrawTrend::freshScale(int axis)
{
    auto scale = std::make_unique<CTrendAxisScale>(&m_editor, 0);
    if (CDaoUserRecordset* set = m_pDoc ? m_pDoc->recordset(TabScal) : nullptr) {
        svSCAL row;
        if (set->Read(0, &row) == 0)
            scale->m_rec = row;
    }
    // The default row's limits, split as a read would split them; no row id, so that the
    // first store adds a row.
    auto split = [](QString& text, quint8& type) {
        type = text.isEmpty() ? quint8('K') : quint8(text.at(0).toLatin1());
        text = text.mid(1);
    };
    if (scale->m_rec.ScalOpl.isEmpty())
        scale->m_rec.ScalOpl = QStringLiteral("K100");
    if (scale->m_rec.ScalUpl.isEmpty())
        scale->m_rec.ScalUpl = QStringLiteral("K0");
    // The first character is the limit's type and the rest its value: "K100" becomes type K and
    // "100".
    split(scale->m_rec.ScalOpl, scale->m_rec.ScalOplType);
    split(scale->m_rec.ScalUpl, scale->m_rec.ScalUplType);
    scale->Reset();
    // Axis index 0 to 2 is stored as ScalID 1 to 3, for X, Y1 and Y2.
    scale->m_rec.ScalID = quint8(axis + 1);
    return scale;
}

// Returns 1 when everything was read, and 0 at the first failure with the parts read so far left
// in place. For id 0 it reads the default record and gives it a new default name.
int CDrawTrend::ReadTrend()
{
    CDaoUserRecordset* trends = m_pDoc ? m_pDoc->recordset(TabHmib) : nullptr;
    if (!trends)
        return 0;
    const qint32 id = m_rec.CommonID;
    svHMIB row;
    if (trends->Read(id, &row) != 0)
        return 0;
    m_rec = row;
    m_rec.CommonID = id;
    m_nTimeSliceVariable = m_rec.TimeSliceType == 'A' ? numberAfterLetter(m_rec.TimeSlice) : 0;
    if (id == 0)
        m_rec.Name = trends->GetDefName(TextDefaultName, QString());

    if (m_rec.CurveID != 0) {
        CDaoUserRecordset* rows = m_pDoc->recordset(TabHCurve);
        CDaoUserRecordset* curves = m_pDoc->recordset(TabCurve);
        if (!rows || !curves)
            return 0;
        std::vector<svHCURVE> read;
        svHCURVE curve;
        // The first read takes the trend's id and -1 steps to the next row; 1 ends the walk and
        // any other nonzero result fails the load. Curve objects and multiplexes are read only
        // after the walk is finished.
        for (int rc = rows->Read(id, &curve); rc != 1; rc = rows->Read(-1, &curve)) {
            if (rc != 0)
                return 0;
            read.push_back(curve);
        }
        for (const svHCURVE& r : read) {
            // A multiplexed row has no single curve to name it, so it shows the general multiplex
            // text. A plain row whose curve object cannot be read fails the whole load.
            QString name = loadText(TrendText::Multiplex);
            if (r.MultiplexID == 0) {
                svCURVE object;
                if (curves->Read(r.CurveID, &object) != 0)
                    return 0;
                name = object.Name;
            }
            const int kind = GetTrendCurveKind(r.Attribute);
            auto item = m_bSheetPages
                            ? std::make_unique<CTrendCurveItem>(this, m_pDoc, r, name, kind)
                            : std::make_unique<CTrendCurveItem>(this, m_pDoc, r, name, kind, MakeModelTrendMultiplex(m_pDoc));
            if (item->multiplex().Read(r.MultiplexID != 0 ? r.ID : 0) != 0)
                return 0;
            m_curves.push_back(std::move(item));
        }
        // Books the stored uses as given back; the next store adds the current ones on top.
        CountCurveUses(-1);
    }

    std::vector<std::unique_ptr<CTrendAxisScale>> stray;
    if (id != 0) {
        // The walk asks for the first row with 0 and for each further one with 1. ScalID 1 to 3
        // selects the slot; a row with another number is set aside.
        for (int next = 0;; next = 1) {
            auto scale = std::make_unique<CTrendAxisScale>(&m_editor, id);
            const int rc = scale->Read(next);
            if (rc == 1)
                break;
            if (rc != 0)
                return 0;
            const int axis = scale->m_rec.ScalID - 1;
            if (axis >= 0 && axis < 3)
                m_axis[axis] = std::move(scale);
            else
                stray.push_back(std::move(scale));
        }
    }
    // Rows of no axis go at once (after the walk, which their delete would disturb).
    for (auto& scale : stray)
        scale->Delete();
    // After this loop every axis has a scale. One that the trend record does not refer to is
    // replaced by a fresh one, even if a row was read for it.
    qint32* fields[3] = {&m_rec.X_ScalID, &m_rec.Y1_ScalID, &m_rec.Y2_ScalID};
    for (int axis = 0; axis < 3; ++axis) {
        if (!m_axis[axis] || *fields[axis] == 0) {
            m_axis[axis] = freshScale(axis);
            *fields[axis] = 0;
        }
    }
    return 1;
}

// Takes the id of a curve row, because a multiplex is stored under the id of the row it belongs
// to.
int CDrawTrend::deleteMultiplex(qint32 id)
{
    if (id <= 0)
        return 0;
    // Only a multiplex that is there: the removal has no answer for "none".
    CDaoUserRecordset* multiplexes = m_pDoc->recordset(TabMultiplex);
    svMULTIPLEX row;
    if (!multiplexes || multiplexes->Read(id, &row) != 0)
        return 0;
    DocumentObjectDelete project(m_pDoc);
    CDelete deleter;
    deleter.Begin(&project, false, false, false);
    // -1 also means "no multiplex under that id", the plain curve's usual case.
    deleter.DeleteByTable(MultiplexTable, id, false);
    return 0;
}

// Must run inside the scope of StoreToDatabase: a false return leaves rows and members half
// changed, and the caller puts both back. The trend record is written after curves and scales
// because their steps fill in its fields.
bool CDrawTrend::storeParts(qint32 id)
{
    CDaoUserRecordset* trends = m_pDoc->recordset(TabHmib);
    CDaoUserRecordset* rows = m_pDoc->recordset(TabHCurve);
    if (!trends || !rows)
        return false;
    // CurveID only tells ReadTrend that there are curve rows; they are found through ParentID,
    // which is the trend's id.
    m_rec.CurveID = m_curves.empty() ? 0 : id;
    m_rec.NrHcurve = qint16(m_curves.size());
    for (auto& item : m_curves) {
        svHCURVE& row = item->GetCurveRecord();
        row.ParentID = id;
        // A new row needs its id now, since its multiplex is stored under the same number.
        if (row.ID == 0) {
            row.ID = m_pDoc->GetNewMasterID();
            if (row.ID <= 0)
                return false;
        }
        // Row 50 as a multiplex gets MultiplexID 50 and CurveID 0. A plain row instead drops a
        // multiplex left from an earlier state of that row.
        if (row.MultiplexID != 0) {
            row.MultiplexID = row.ID;
            row.CurveID = 0;
            if (item->multiplex().Store(row.ID) != 0)
                return false;
        } else if (deleteMultiplex(row.ID) != 0) {
            return false;
        }
        svHCURVE written = row;
        if (rows->Write(row.ID, &written) != 0)
            return false;
    }
    // Suppose curves 7 and 9 were read, 9 was removed and 12 added: the list now holds 0 for 7, -1
    // for 9 and +1 for 12. The second count books the stored state as the base for the next store.
    CountCurveUses(+1);
    UpdateUseCountList(m_pDoc, m_pending);
    CountCurveUses(-1);

    for (auto& item : m_removed) {
        const svHCURVE& row = item->GetCurveRecord();
        if (deleteMultiplex(row.ID) != 0)
            return false;
        // A curve that was added and removed again before any store has no row, so there is
        // nothing to delete.
        if (row.ParentID != 0 && row.ID != 0 && rows->Del(row.ParentID, row.ID, false) != 0)
            return false;
    }

    // The X scale has a row only while the Axis test holds. Otherwise its row goes and the scale
    // is reset, so that switching it on later adds a new row. Both Y scales are always stored.
    CTrendAxisScale& x = *m_axis[0];
    if (TestBit(2, m_rec.Axis)) {
        m_rec.X_ScalID = id;
        x.setOwner(id);
        x.m_rec.ScalID = 1;
        if (x.Store() != 0)
            return false;
    } else {
        m_rec.X_ScalID = 0;
        if (x.Delete() != 0)
            return false;
        x.Reset();
        x.m_rec.ScalID = 1;
    }
    qint32* fields[2] = {&m_rec.Y1_ScalID, &m_rec.Y2_ScalID};
    for (int y = 0; y < 2; ++y) {
        CTrendAxisScale& scale = *m_axis[y + 1];
        *fields[y] = id;
        scale.setOwner(id);
        scale.m_rec.ScalID = quint8(y + 2);
        if (scale.Store() != 0)
            return false;
    }

    svHMIB written = m_rec;
    written.CommonID = id;
    if (trends->Write(id, &written) != 0)
        return false;

    // Use counts move only when the variable changed: from A5 to A8 takes one use from 5 and gives
    // one to 8.
    const qint32 variable = m_rec.TimeSliceType == 'A' ? numberAfterLetter(m_rec.TimeSlice) : 0;
    if (variable != m_nTimeSliceVariable) {
        if (m_nTimeSliceVariable > 0 && ChangeUseCount(m_pDoc, m_nTimeSliceVariable, 'A', -1) < 0)
            return false;
        if (variable > 0 && ChangeUseCount(m_pDoc, variable, 'A', +1) < 0)
            return false;
        m_nTimeSliceVariable = variable;
    }
    return true;
}

bool CDrawTrend::StoreToDatabase()
{
    if (!m_pDoc || !m_axis[0] || !m_axis[1] || !m_axis[2])
        return false;
    // What a failed store puts back: the database goes back with the savepoint.
    const svHMIB keptRec = m_rec;
    // Storing neither adds nor reorders curves, so a failed store can put these rows back by
    // index.
    std::vector<svHCURVE> keptRows;
    for (const auto& item : m_curves)
        keptRows.push_back(item->GetCurveRecord());
    const UseCountChangeList keptPending = m_pending;
    const CTrendAxisScale keptScales[3] = {*m_axis[0], *m_axis[1], *m_axis[2]};
    const qint32 keptVariable = m_nTimeSliceVariable;

    SheetStoreScope scope(m_pDoc, {});
    // The new id stays local until the commit, so a failed first store leaves the trend new and
    // the next try takes another id.
    qint32 id = m_rec.CommonID;
    bool ok = scope.isActive();
    if (ok && id == 0) {
        id = m_pDoc->GetNewMasterID();
        ok = id > 0;
    }
    ok = ok && storeParts(id) && scope.commit();
    if (!ok) {
        scope.rollback();
        m_rec = keptRec;
        for (std::size_t i = 0; i < m_curves.size(); ++i)
            m_curves[i]->GetCurveRecord() = keptRows[i];
        m_pending = keptPending;
        for (int axis = 0; axis < 3; ++axis)
            *m_axis[axis] = keptScales[axis];
        m_nTimeSliceVariable = keptVariable;
        return false;
    }
    // Only after the commit are the removed curves forgotten and the lists refreshed; after a
    // failure they are still there for the next try.
    m_rec.CommonID = id;
    m_removed.clear();
    if (CNameList* names = m_pDoc->nameList(TabHmib))
        names->OnUpdate();
    m_pDoc->RefreshListView();
    return true;
}

// Returns 1 when deleted, 0 when refused because the trend is in use, and -1 on failure.
int CDrawTrend::DeleteTrend()
{
    if (!m_pDoc)
        return -1;
    if (m_rec.UseCount > 0) {
        DisplayUserMessage(TrendText::InUse, TrendText::CaptionWarning, 0, m_rec.Name,
                           QString::number(m_rec.UseCount));
        return 0;
    }
    CDaoUserRecordset* rows = m_pDoc->recordset(TabHCurve);
    SheetStoreScope scope(m_pDoc, {});
    auto fail = [&] {
        scope.rollback();
        return -1;
    };
    if (!rows || !scope.isActive())
        return fail();
    // Removed curves are included because their rows stay in the database until a store.
    for (auto* list : {&m_curves, &m_removed}) {
        for (auto& item : *list) {
            const svHCURVE& row = item->GetCurveRecord();
            if (deleteMultiplex(row.ID) != 0)
                return fail();
            if (row.ParentID != 0 && row.ID != 0 && rows->Del(row.ParentID, row.ID, false) != 0)
                return fail();
        }
    }
    // Here no +1 is added first, so the -1 booked for each stored curve takes its use away. Curves
    // added since then were never counted.
    UpdateUseCountList(m_pDoc, m_pending);
    for (auto& axis : m_axis)
        if (axis && axis->Delete() != 0)
            return fail();
    // A trend that was never stored has no record of its own to delete.
    if (m_rec.CommonID != 0) {
        CDaoUserRecordset* trends = m_pDoc->recordset(TabHmib);
        if (!trends || trends->Del(m_rec.CommonID, 0, false) != 0)
            return fail();
    }
    if (m_nTimeSliceVariable > 0 && ChangeUseCount(m_pDoc, m_nTimeSliceVariable, 'A', -1) < 0)
        return fail();
    if (!scope.commit())
        return -1;
    m_curves.clear();
    m_removed.clear();
    m_nTimeSliceVariable = 0;
    if (CNameList* names = m_pDoc->nameList(TabHmib))
        names->OnUpdate();
    m_pDoc->RefreshListView();
    return 1;
}

// A trend that already has an id switches to the other one, after an optional store. A new trend
// takes over only the contents: given 12, it reads trend 12 and then returns to id 0.
void CDrawTrend::SetTrendId(qint32 id, bool storeFirst)
{
    const bool hadId = m_rec.CommonID != 0;
    if (hadId && storeFirst)
        StoreToDatabase();
    FreeParts();
    m_rec.CommonID = id;
    ReadTrend();
    // A new trend started from a template stays new.
    if (!hadId)
        ResetIds();
}

// Turns what was read into an unsaved copy: with the ids at 0, the next store makes new rows and
// leaves those of the template alone.
void CDrawTrend::ResetIds()
{
    m_rec.CommonID = 0;
    m_rec.UseCount = 0;
    // Cancels the -1 booked by ReadTrend, because the template keeps its uses. The copy's own uses
    // are added when it is stored, and the zeroed time slice variable has the same effect for that
    // count.
    CountCurveUses(+1);
    m_nTimeSliceVariable = 0;
    for (auto& axis : m_axis) {
        if (!axis)
            continue;
        // The axis number is carried across Reset, since the scale still belongs to the same axis.
        const quint8 scalId = axis->m_rec.ScalID;
        axis->Reset();
        axis->m_rec.ScalID = scalId;
    }
    for (auto& item : m_curves) {
        item->GetCurveRecord().ParentID = 0;
        item->GetCurveRecord().ID = 0;
        item->multiplex().model().DetachFromOwner();
    }
}

// The row is deleted at the next store. Its use falls then too, because the -1 booked for it no
// longer meets a +1. An index beyond the list is ignored.
void CDrawTrend::RemoveCurve(std::size_t index)
{
    if (index >= m_curves.size())
        return;
    m_removed.push_back(std::move(m_curves[index]));
    m_curves.erase(m_curves.begin() + std::ptrdiff_t(index));
}
