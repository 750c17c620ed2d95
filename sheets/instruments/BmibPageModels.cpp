/*
 * Holds the editable state of a bar graph or pointer object and of its scale, and moves it between
 * database rows and plain members. The base model keeps either variant in a pointer row and
 * converts only when it reads or writes a bar. The scale model does not own that row: it edits the
 * layout bits in it through a pointer, so the base must be read first and stored after the scale's
 * Exchange. Neither model opens a savepoint; their Store methods leave undoing a half-done write
 * to the caller.
 */
#include "BmibPageModels.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "SheetProtocol.h"
#include "VariableRecords.h"

// A bar row has no place for the pointer symbol, so FktParameter is dropped here. A field added to
// both row types must be added in both conversions, or it is lost on the way.
svBMIB barRowOf(const svPMIB& r)
{
    svBMIB row;
    row.CommonID = r.CommonID;
    row.Name = r.Name;
    row.Comment = r.Comment;
    row.UseCount = r.UseCount;
    row.Group1 = r.Group1;
    row.Direction = r.Direction;
    row.Notation = r.Notation;
    row.Axis = r.Axis;
    row.FrameColor = r.FrameColor;
    row.State = r.State;
    row.ScalID = r.ScalID;
    return row;
}

// FktParameter keeps its default value, as a bar has no symbol to offer.
svPMIB pointerRowOf(const svBMIB& r)
{
    svPMIB row;
    row.CommonID = r.CommonID;
    row.Name = r.Name;
    row.Comment = r.Comment;
    row.UseCount = r.UseCount;
    row.Group1 = r.Group1;
    row.Direction = r.Direction;
    row.Notation = r.Notation;
    row.Axis = r.Axis;
    row.FrameColor = r.FrameColor;
    row.State = r.State;
    row.ScalID = r.ScalID;
    return row;
}

// --- base page ---

int BmibBaseModel::Init(CVisuDoc* doc, bool pointer, const QString* name)
{
    m_doc = doc;
    m_pointer = pointer;
    m_set = doc ? doc->recordset(pointer ? TabPmib : TabBmib) : nullptr;
    givenName = name ? name->left(VariableNameWidth) : QString();
    command = doc ? doc->currentCommand() : 0;
    // The states run from -2, where Read is refused, over -1 after Init to 0 after a successful
    // Read.
    state = -1;
    modified = false;
    return doc ? 0 : -1;
}

QString BmibBaseModel::UniqueName(const QString& base) const
{
    return uniqueVariableName(m_set, base,
                              m_pointer ? InstrumentText::PointerDefaultName : InstrumentText::BarDefaultName,
                              QStringLiteral("Bar_0"));
}

// Works on local values and assigns the members at the end, so a failed read or an unreadable
// symbol leaves the shown object as it was.
int BmibBaseModel::Read(qint32 id)
{
    if (state == -2 || !m_set)
        return -1;
    svPMIB row;
    int rc = 0;
    if (m_pointer) {
        rc = m_set->Read(id, &row);
    } else {
        svBMIB bar;
        rc = m_set->Read(id, &bar);
        row = pointerRowOf(bar);
    }
    if (rc != 0)
        return -1;
    PointerSymbol read;
    if (m_pointer && !ParsePointerSymbol(row.FktParameter, &read))
        return -1;
    record = row;
    symbol = read;
    shownId = id;
    // Id 0 reads the row for a new object, which needs a name: the given one or, without it, a
    // unique default.
    if (id == 0)
        record.Name = !givenName.isEmpty() ? givenName : UniqueName(QString());
    fillMembers();
    state = 0;
    return 0;
}

void BmibBaseModel::fillMembers()
{
    typedName = record.Name;
    // storedGroup remembers which group currently counts this object, while group follows the
    // user's choice. Store compares the two.
    group = storedGroup = record.Group1;
    comment = record.Comment;
}

int BmibBaseModel::Load(qint32 id)
{
    const QString keep = givenName;
    // The name given when the sheet was opened must not be used for another object loaded later,
    // so it is set aside during the read.
    givenName.clear();
    const int rc = Read(id);
    givenName = keep;
    if (rc == 0)
        modified = false;
    return rc;
}

// Looks at the symbol as typed, unlike previewSymbol, which clamps it. The font must be 0 to 2 and
// the code 32 to 255; the first violation is reported and ends the check. A bar graph passes at
// once.
bool BmibBaseModel::CheckSymbol(InstrumentFailure* failure) const
{
    if (!m_pointer)
        return true;
    if (symbol.font < 0 || symbol.font > 2) {
        *failure = {IdFont, 0, true, 0, 2};
        return false;
    }
    if (symbol.code < 32 || symbol.code > 255) {
        *failure = {IdCode, 0, true, 32, 255};
        return false;
    }
    return true;
}

// sheetModified covers both pages, because an edit on the scale page alone also changes layout
// bits in this record.
int BmibBaseModel::Store(qint32 id, bool sheetModified)
{
    if (!sheetModified)
        return 0;
    if (!m_set || !m_doc)
        return -1;
    record.CommonID = id;
    record.Name = typedName.left(VariableNameWidth);
    record.Group1 = group;
    record.Comment = comment;
    if (m_pointer)
        record.FktParameter = FormatPointerSymbol(symbol);
    // The use moves from the old group to the new one before the row is written. If the write then
    // fails, storedGroup still names the old group and the caller has to roll the count back.
    if (group != storedGroup && moveGroupUse(m_doc, storedGroup, group) != 0)
        return -1;
    int rc = 0;
    if (m_pointer) {
        svPMIB row = record;
        rc = m_set->Write(id, &row);
    } else {
        svBMIB row = barRowOf(record);
        rc = m_set->Write(id, &row);
    }
    if (rc != 0)
        return -1;
    shownId = id;
    storedGroup = group;
    if (CNameList* names = m_doc->nameList(m_pointer ? TabPmib : TabBmib))
        names->OnUpdate();
    if (CNameList* groups = m_doc->nameList(TabGroup))
        groups->OnUpdate();
    // The object now exists, so a second Apply must treat it as an edit and not as a new one.
    if (command == SheetCommand::New) {
        command = SheetCommand::Properties;
        m_doc->setCurrentCommand(SheetCommand::Properties);
    }
    modified = false;
    return 0;
}

void BmibBaseModel::TurnIntoNew(const QString& typed)
{
    turnBasicIntoNew(*this, typed);
    shownId = 0;
}

// Keeps the shown values but takes away the identity: no id, no uses and a new unique name.
void BmibBaseModel::TurnIntoCopy()
{
    command = SheetCommand::New;
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    typedName = UniqueName(typedName);
    givenName = typedName;
    record.CommonID = 0;
    record.UseCount = 0;
    shownId = 0;
    // The copy's group counts once more at its first store.
    storedGroup.clear();
    // Without this an untouched copy would count as unmodified and not be stored.
    modified = true;
}

// --- scale page ---

bool ModelLocksUpperLimit(const QString& modelName)
{
    const QString name = modelName.trimmed();
    if (!name.startsWith(QLatin1Char('r'), Qt::CaseInsensitive))
        return false;
    for (const char* free : {"rv-14", "rv-16", "rv-19"}) {
        if (name.compare(QLatin1String(free), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

// The record is only pointed to and must outlive this model. Without a device, scales and colours
// stay allowed.
int BmibScaleModel::Init(CVisuDoc* doc, svPMIB* record, bool pointer)
{
    m_doc = doc;
    m_record = record;
    m_pointer = pointer;
    state = -1;
    modified = false;
    m_scaleAllowed = m_colourAllowed = true;
    m_uses.Begin(doc);
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    if (device) {
        m_scaleAllowed = device->SupportsScales() != 0;
        // Colours are refused only when the device has fewer than two and does not allow colour
        // attributes either.
        m_colourAllowed = !(device->GetColorCount() < 2 && !device->AllowsColorAttributes());
        m_graphicFamily = device->GetDeviceType() == 2;
        m_upperLocked = m_graphicFamily && ModelLocksUpperLimit(device->GetModelName());
    }
    return doc && record ? 0 : -1;
}

// The first character tells the kind: "K-20" is the constant -20 and "A15" the variable 15. Empty
// text is the constant 0.
void BmibScaleModel::readLimit(const QString& text, ScaleLimit& limit)
{
    limit = ScaleLimit();
    const qint32 number = text.mid(1).trimmed().toInt();
    if (text.startsWith(QLatin1Char('K')) || text.isEmpty()) {
        limit.source = 0;
        limit.constant = number;
        return;
    }
    limit.source = 1;
    limit.variable = limit.stored = number;
    // Tells the use tracker about the variable that this limit already uses.
    m_uses.TrackObject('A', number);
}

int BmibScaleModel::Read(qint32 key)
{
    if (state == -2 || !m_doc || !m_record)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabScal);
    svSCAL read;
    // For a real owner the row must name that owner as its parent, which catches a row belonging
    // to another object. Key 0, the default row, is exempt.
    if (!set || set->Read(key, &read) != 0 || (key > 0 && read.ParentID != key))
        return -1;
    m_owner = key;
    row = read;
    readLimit(row.ScalOpl, upper);
    readLimit(row.ScalUpl, lower);
    decimals = row.DecimalSet;
    const svPMIB& r = *m_record;
    scaleOn = (r.Axis & 0x40) != 0;
    position = r.Axis & 1;
    // Marks the layout as not yet applied, so the next ApplyLayout runs in full whatever its
    // number.
    m_layout = -1;
    if (m_pointer) {
        middle = false;
        reverse = (r.Direction & 1) != 0;
    } else {
        middle = (r.Direction & 2) != 0;
        reverse = (r.Direction & 8) != 0;
    }
    // Joins two bits of the record: for a bar with Axis 0x41 and Direction 1 the position is 1 and
    // the layout is 1 + 2 = 3.
    m_readLayout = (r.Axis & 1) + ((r.Direction & 1) ? 2 : 0);
    state = 0;
    return 0;
}

int BmibScaleModel::Reload(qint32 key)
{
    if (state == -2)
        return -1;
    // Drops the use changes pending for the object shown so far before the next one is tracked.
    m_uses.Rollback();
    const int rc = Read(key);
    modified = false;
    return rc;
}

void BmibScaleModel::ApplyDisplayRules()
{
    if (m_pointer)
        row.ScalColor = 0;
    if (!m_scaleAllowed)
        scaleOn = false;
    if (m_graphicFamily) {
        lower.source = 0;
        if (upper.source == 1)
            lower.constant = 0;
        if (m_upperLocked)
            upper.source = 0;
    }
    // Comes last because ApplyLayout also carries the corrected scale switch into the record.
    ApplyLayout(m_readLayout);
}

void BmibScaleModel::SetScaleOn(bool on)
{
    scaleOn = on && m_scaleAllowed;
    if (m_record)
        m_record->Axis = quint8(scaleOn ? (m_record->Axis | 0x40) : (m_record->Axis & ~0x40));
}

// Needs a record. The scale switch is written even if the layout is unchanged; the rest is then
// skipped.
bool BmibScaleModel::ApplyLayout(int v)
{
    SetScaleOn(scaleOn);
    if (v == m_layout)
        return false;
    // Going from 0 to 2 flips the vertical bit and asks for a refill, going from 2 to 3 changes
    // only the position and does not.
    const bool refill = m_layout < 0 || ((v ^ m_layout) & 2) != 0;
    svPMIB& r = *m_record;
    r.Direction = quint8((v & 2) ? (r.Direction | 1) : (r.Direction & ~1));
    position = v & 1;
    // The vertical bit is kept twice, in bit 0 of Direction and bit 1 of Axis, and both must
    // agree.
    r.Axis = quint8((r.Axis & ~3) | (v & 3));
    m_layout = v;
    return refill;
}

// In the graphic family the lower limit is always a constant, and it is fixed at 0 while the upper
// one is a variable.
void BmibScaleModel::SetUpperSource(int source)
{
    if (m_upperLocked)
        source = 0;
    upper.source = source;
    if (m_graphicFamily) {
        lower.source = 0;
        if (source == 1)
            lower.constant = 0;
    }
    modified = true;
}

void BmibScaleModel::SetLowerSource(int source)
{
    lower.source = m_graphicFamily ? 0 : source;
    modified = true;
}

// Apply a layout before calling this: with the -1 left by Read the vertical test would come out
// true.
bool BmibScaleModel::Exchange(InstrumentFailure* failure)
{
    if (decimals < 0 || decimals > 10) {
        *failure = {IdDecimals, 0, true, 0, 10};
        return false;
    }
    // Only two constants can be compared, since a variable's value is not known here. Upper 10
    // with lower 20 is refused; equal limits pass.
    if (upper.source == 0 && lower.source == 0 && upper.constant < lower.constant) {
        *failure = {IdUpperConstant, InstrumentText::CrossedLimits, false, 0, 0};
        return false;
    }
    auto text = [](const ScaleLimit& limit) {
        return limit.source == 1 ? QStringLiteral("A%1").arg(limit.variable) : QStringLiteral("K%1").arg(limit.constant);
    };
    row.ScalOpl = text(upper);
    row.ScalOplType = upper.source == 1 ? 'A' : 'K';
    row.ScalUpl = text(lower);
    row.ScalUplType = lower.source == 1 ? 'A' : 'K';
    row.DecimalSet = quint8(decimals);
    svPMIB& r = *m_record;
    const bool vert = (m_layout & 2) != 0;
    // Both bytes are built anew, so bits not named here are dropped. A vertical bar with reverse,
    // scale on and position 1 gets Direction 1 | 8 = 9 and Axis 1 + 2 + 0x40 = 0x43.
    r.Direction = quint8((vert ? 1 : 0) | (middle && !m_pointer ? 2 : 0) | (reverse ? 8 : 0));
    r.Axis = quint8(position + (vert ? 2 : 0) + (scaleOn ? 0x40 : 0));
    return true;
}

// The members take the new values only after the write, so a failure before that leaves them as
// they were.
int BmibScaleModel::Store(qint32 owner)
{
    if (!m_doc)
        return -1;
    if (owner == -1)
        owner = m_owner;
    if (owner == m_owner && !modified)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabScal);
    if (!set)
        return -1;
    svSCAL write = row;
    // The row at hand belongs to the previous owner; ID 0 makes the write add one for the new
    // owner.
    if (owner != m_owner)
        write.ID = 0;
    write.ParentID = owner;
    // A limit that is a constant now gives up its variable's use.
    const qint32 upperId = upper.source == 1 ? upper.variable : 0;
    const qint32 lowerId = lower.source == 1 ? lower.variable : 0;
    if (m_uses.ReplaceUse('A', upper.stored, upperId) != 0 || m_uses.ReplaceUse('A', lower.stored, lowerId) != 0)
        return -1;
    if (set->Write(write.ID, &write) != 0)
        return -1;
    // Write by key 0 adds the row: read back its [ID].
    if (write.ID == 0) {
        svSCAL back;
        if (set->Read(owner, &back) == 0 && back.ParentID == owner)
            write.ID = back.ID;
    }
    row = write;
    m_owner = owner;
    // These are now the counted variables, against which the next store will compare.
    upper.stored = upperId;
    lower.stored = lowerId;
    state = 0;
    modified = false;
    return 0;
}
