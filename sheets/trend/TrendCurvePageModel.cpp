#include "TrendCurvePageModel.h"

#include "CDaoUserRecordset.h"
#include "CDrawTrend.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "TrendBits.h"
#include "TrendTexts.h"
#include "UserMessages.h"

TrendCurvePageModel::TrendCurvePageModel(CDrawTrend& trend) : m_trend(trend), m_current(&m_scratch) {}

TrendCurvePageModel::~TrendCurvePageModel() = default;

void TrendCurvePageModel::Load()
{
    m_scratch = svHCURVE();
    // The table's row 0 serves as the pattern for a new curve; if it cannot be read, the empty row
    // stays.
    if (CDaoUserRecordset* rows = m_trend.document() ? m_trend.document()->recordset(TabHCurve) : nullptr) {
        svHCURVE row;
        if (rows->Read(0, &row) == 0)
            m_scratch = row;
    }
    // The scratch row belongs to no trend and has no identity yet.
    m_scratch.ParentID = m_scratch.ID = 0;
    m_ownMultiplex = MakeTrendMultiplex(m_trend.document());
    m_ownMultiplex->Read(0);
    m_selection = 0;
    m_current = &m_scratch;
    setDefaults();
    // Puts the default look over the drawing fields just read, so record and controls agree from
    // the start.
    StoreControls();
    modified = false;
}

void TrendCurvePageModel::setDefaults()
{
    controls = TrendCurveControls();
}

QStringList TrendCurvePageModel::lines() const
{
    QStringList out{loadText(TrendText::NewCurve)};
    const auto& curves = m_trend.GetCurveArray();
    for (std::size_t i = 0; i < curves.size(); ++i)
        out << QStringLiteral("%1. %2").arg(i).arg(curves[i]->name);
    return out;
}

// The line must be 1 or more. A multiplex takes the fixed text as its name and ignores the picked
// curve.
void TrendCurvePageModel::commitName(int line, qint32 pickedId, const QString& pickedName)
{
    auto& item = *m_trend.GetCurveArray()[std::size_t(line - 1)];
    if (item.GetCurveRecord().MultiplexID != 0) {
        item.name = loadText(TrendText::Multiplex);
    } else {
        item.GetCurveRecord().CurveID = pickedId;
        item.name = pickedName;
    }
}

bool TrendCurvePageModel::Select(int line, qint32 pickedId, const QString& pickedName)
{
    const int count = int(m_trend.GetCurveArray().size());
    if (line < 0 || line > count)
        return false;
    if (m_selection > 0 && m_selection != line) {
        const bool plain = m_trend.GetCurveArray()[std::size_t(m_selection - 1)]->GetCurveRecord().MultiplexID == 0;
        // A plain curve cannot be left without a picked curve; the selection and current record
        // then stay as they are, so the caller has to put its list back.
        if (plain && pickedId <= 0)
            return false;
        commitName(m_selection, pickedId, pickedName);
    }
    m_selection = line;
    if (line > 0) {
        m_current = &m_trend.GetCurveArray()[std::size_t(line - 1)]->GetCurveRecord();
        ShowCurve();
    } else {
        // The new curve inherits the look of the one last shown, but not its multiplex state,
        // which has to be cleared before the controls are stored.
        controls.multiplex = false;
        m_current = &m_scratch;
        StoreControls();
    }
    return true;
}

bool TrendCurvePageModel::Add(qint32 pickedId, const QString& pickedName)
{
    if (m_selection != 0)
        return false;
    modified = true;
    QString name = loadText(TrendText::Multiplex);
    const bool multiplex = m_current->MultiplexID != 0;
    if (!multiplex) {
        if (pickedId <= 0)
            return false;
        m_current->CurveID = pickedId;
        name = pickedName;
    }
    // The item keeps its kind apart from the record, so it is worked out from the attribute bits
    // and passed along.
    const int kind = GetTrendCurveKind(m_current->Attribute);
    std::unique_ptr<CTrendCurveItem> item;
    // The multiplex page edited for the new curve moves into the item with its content, and a
    // fresh one takes its place for the next curve.
    if (multiplex) {
        item = std::make_unique<CTrendCurveItem>(&m_trend, m_trend.document(), *m_current, name, kind,
                                                 std::move(m_ownMultiplex));
        m_ownMultiplex = MakeTrendMultiplex(m_trend.document());
        m_ownMultiplex->Read(0);
    } else {
        item = std::make_unique<CTrendCurveItem>(&m_trend, m_trend.document(), *m_current, name, kind);
        item->multiplex().Read(0);
    }
    m_trend.GetCurveArray().push_back(std::move(item));
    // Line 0 stays selected, but later edits go to the curve just added.
    m_current = &m_trend.GetCurveArray().back()->GetCurveRecord();
    return true;
}

void TrendCurvePageModel::Remove(int line)
{
    auto& curves = m_trend.GetCurveArray();
    if (line < 1 || line > int(curves.size()))
        return;
    m_trend.RemoveCurve(std::size_t(line - 1));
    const int above = line - 1;
    m_selection = above;
    if (above > 0) {
        m_current = &curves[std::size_t(above - 1)]->GetCurveRecord();
        ShowCurve();
    } else {
        m_current = &m_scratch;
    }
}

void TrendCurvePageModel::StoreControls()
{
    // Clears the fields that depend on the kind first, so nothing of a former kind remains, such
    // as a bar width on a line.
    svHCURVE& r = *m_current;
    r.BarWidth = 0;
    r.Attribute = 0;
    r.LineType = 0;
    r.LimitState = 0;
    switch (controls.kind) {
    case 1: r.LineType = qint16(std::max(0, controls.lineStyle)); break;
    case 2:
        // Bit 0 marks bars and the high byte holds the fill: fill 3 gives 1 + 768 = 769. A fill of
        // -1, meaning none, counts as 0.
        r.Attribute = qint16(1 | (std::max(0, controls.fill) << 8));
        r.BarWidth = quint8(controls.barWidth);
        break;
    default: r.Attribute = 2; break;
    }
    r.Attribute = SetOrClearBit(3, r.Attribute, controls.bit3);
    r.LimitState = quint8((controls.upperFlag ? 1 : 0) | (controls.lowerFlag ? 2 : 0));
    r.Color = quint8(controls.colour);
    r.AlarmColorOpl = quint8(controls.upperColour);
    r.AlarmColorUpl = quint8(controls.lowerColour);
    if (controls.multiplex) {
        // Any value but 0 marks a multiplex. An existing id is kept; 1 only marks a curve that has
        // none yet.
        r.MultiplexID = r.MultiplexID ? r.MultiplexID : 1;
        r.CurveID = 0;
    } else {
        r.MultiplexID = 0;
    }
}

void TrendCurvePageModel::ShowCurve()
{
    const svHCURVE& r = *m_current;
    controls.kind = GetTrendCurveKind(r.Attribute);
    // Controls that do not apply to the kind get -1 or 0, the same values SetKind gives them.
    controls.lineStyle = controls.kind == 1 ? r.LineType : -1;
    controls.fill = controls.kind == 2 ? (quint16(r.Attribute) >> 8) : -1;
    controls.barWidth = controls.kind == 2 ? r.BarWidth : 0;
    controls.bit3 = TestBit(3, r.Attribute);
    controls.upperFlag = r.LimitState & 1;
    controls.lowerFlag = r.LimitState & 2;
    controls.colour = r.Color;
    controls.upperColour = r.AlarmColorOpl;
    controls.lowerColour = r.AlarmColorUpl;
    controls.multiplex = r.MultiplexID != 0;
    controls.curveId = controls.multiplex ? 0 : r.CurveID;
}

void TrendCurvePageModel::SetKind(int kind)
{
    // Returns early for the same kind, so style, fill and bar width are not reset to their
    // starting values.
    if (GetTrendCurveKind(m_current->Attribute) == kind)
        return;
    modified = true;
    controls.kind = kind;
    controls.lineStyle = kind == 1 ? 0 : -1;
    controls.fill = kind == 2 ? 0 : -1;
    controls.barWidth = kind == 2 ? 10 : 0;
    StoreControls();
    // The item's own kind must follow the record, as the preview is drawn by it; this also drops
    // the old samples.
    if (m_selection > 0)
        m_trend.GetCurveArray()[std::size_t(m_selection - 1)]->SetKind(kind);
}

void TrendCurvePageModel::SetLineStyle(int index)
{
    modified = true;
    controls.lineStyle = index;
    if (index >= 0)
        m_current->LineType = qint16(index);
}

void TrendCurvePageModel::SetFill(int index)
{
    modified = true;
    controls.fill = index;
    // Keeps the low byte with the kind bits and bit 3 and replaces only the fill above it.
    if (index >= 0)
        m_current->Attribute = qint16((m_current->Attribute & 0xFF) | (index << 8));
}

bool TrendCurvePageModel::SetBarWidth(const QString& text)
{
    modified = true;
    // The width matters for bars alone, so text left in the field cannot cause an error for lines
    // and points.
    if (GetTrendCurveKind(m_current->Attribute) != 2)
        return true;
    bool ok = false;
    const int width = text.left(49).trimmed().toInt(&ok);
    // The record holds the width in one byte, hence 255 as the upper end. On failure the old width
    // stays.
    if (!ok || width < 1 || width > 255) {
        DisplayUserMessage(TrendText::BarWidthRange, TrendText::CaptionError, 0x10);
        return false;
    }
    controls.barWidth = width;
    m_current->BarWidth = quint8(width);
    return true;
}

void TrendCurvePageModel::SetBit3(bool on)
{
    modified = true;
    controls.bit3 = on;
    m_current->Attribute = SetOrClearBit(3, m_current->Attribute, on);
}

// Bit 0 is the upper limit and bit 1 the lower. With state 1, switching bit 1 on gives 3, and
// switching bit 0 off then leaves 2.
void TrendCurvePageModel::SetLimitFlag(int bit, bool on)
{
    modified = true;
    (bit == 0 ? controls.upperFlag : controls.lowerFlag) = on;
    m_current->LimitState = quint8(on ? (m_current->LimitState | (1 << bit)) : (m_current->LimitState & ~(1 << bit)));
}

void TrendCurvePageModel::SetColour(int which, int index)
{
    modified = true;
    // The order is curve, upper limit, lower limit; both arrays must keep it so that record and
    // control stay in step.
    quint8* fields[3] = {&m_current->Color, &m_current->AlarmColorOpl, &m_current->AlarmColorUpl};
    int* shown[3] = {&controls.colour, &controls.upperColour, &controls.lowerColour};
    if (which < 0 || which > 2)
        return;
    *fields[which] = quint8(index);
    *shown[which] = index;
}

void TrendCurvePageModel::SetMultiplex(bool on)
{
    modified = true;
    controls.multiplex = on;
    if (on) {
        m_current->MultiplexID = m_current->MultiplexID ? m_current->MultiplexID : 1;
        // A multiplex has no fixed curve, so the curve id is cleared in the record and in the
        // controls.
        m_current->CurveID = 0;
        controls.curveId = 0;
        if (m_selection > 0)
            m_trend.GetCurveArray()[std::size_t(m_selection - 1)]->name = loadText(TrendText::Multiplex);
    } else {
        m_current->MultiplexID = 0;
    }
}

// Changes the shown id and the list name only; the record receives its curve id when the choice is
// committed.
void TrendCurvePageModel::SetPickedCurve(qint32 id, const QString& name)
{
    controls.curveId = id;
    if (m_selection > 0)
        m_trend.GetCurveArray()[std::size_t(m_selection - 1)]->name = name;
}

bool TrendCurvePageModel::Exchange(qint32 pickedId, const QString& pickedName)
{
    // A trend needs at least one curve to be saved, and this is the only refusal here that shows a
    // message.
    if (m_trend.GetCurveArray().empty()) {
        DisplayUserMessage(TrendText::NoCurve, TrendText::CaptionWarning);
        return false;
    }
    if (m_selection > 0) {
        // The selected curve has not been committed by a change of line, so the same rule as in
        // Select applies before saving.
        const bool plain = m_trend.GetCurveArray()[std::size_t(m_selection - 1)]->GetCurveRecord().MultiplexID == 0;
        if (plain && pickedId <= 0)
            return false;
        commitName(m_selection, pickedId, pickedName);
    }
    return true;
}

// Null means the current curve is plain and needs no extra tab. The returned page stays owned by
// its curve item or by this model, so the pointer must not be kept after a curve is removed or
// added.
TrendMultiplex* TrendCurvePageModel::extraPage() const
{
    if (m_current->MultiplexID == 0)
        return nullptr;
    if (m_selection > 0)
        return &m_trend.GetCurveArray()[std::size_t(m_selection - 1)]->multiplex();
    // Line 0: the curve just added when it is current, else the page's own.
    for (auto& item : m_trend.GetCurveArray())
        if (&item->GetCurveRecord() == m_current)
            return &item->multiplex();
    return m_ownMultiplex.get();
}

// Edits on a multiplex page do not set the flag here, so each curve's page is asked as well.
bool TrendCurvePageModel::AnyModified() const
{
    if (modified)
        return true;
    for (auto& item : m_trend.GetCurveArray())
        if (item->multiplex().IsModified())
            return true;
    return false;
}
