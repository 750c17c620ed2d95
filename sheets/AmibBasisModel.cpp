/*
 * Holds one analog variable's row as page values, checks typed limits and default, and stores or
 * deletes the row together with the use counts it causes. Init comes first, then Read or Load
 * fills record and copies it into the members; ExchangeValues takes checked input into the
 * members, and Store writes them back through record. The stored and tracked fields remember what
 * was last counted, so Store can move counts from old references to new ones. Row and counts
 * belong together, so the caller has to wrap Store or Delete in a savepoint.
 */
#include "AmibBasisModel.h"

#include "AmibValues.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "SheetProtocol.h"
#include "UserMessages.h"
#include "ValueChecks.h"
#include "VariableRecords.h"

namespace {

constexpr unsigned TextDefaultName = 41870;
constexpr unsigned TextInUse = 51552;
constexpr unsigned TextMinAboveMax = 51521;
constexpr unsigned TextAboveMax = 51522;
constexpr unsigned TextBelowMin = 51567;
constexpr unsigned TextNotNumeric = 51638;
constexpr int NameWidth = 31;

// The separate letter wins over the one in the text. "K100" with a stored type of 0 gives 'K';
// without either letter the result is a blank, which means no limit.
char limitType(const QString& text, quint8 stored)
{
    if (stored == 'K' || stored == 'A')
        return char(stored);
    // Older rows carry the letter only in the text.
    if (!text.isEmpty() && (text[0] == QLatin1Char('K') || text[0] == QLatin1Char('A')))
        return char(text[0].unicode());
    return ' ';
}

}  // namespace

AmibBasisModel::AmibBasisModel() = default;

int AmibBasisModel::Init(CVisuDoc* doc, const QString* name)
{
    m_doc = doc;
    givenName = name ? name->left(NameWidth) : QString();
    command = doc ? doc->currentCommand() : 0;
    m_set = doc ? doc->recordset(TabAmib) : nullptr;
    if (m_set)
        m_set->Read(0, &defaults);
    m_uses.Begin(doc);
    initFieldAttributes(doc, 4, attributes);
    return 0;
}

bool AmibBasisModel::AttributeOffered(int item) const
{
    return fieldAttributeOffered(attributes, item);
}

int AmibBasisModel::deviceClass() const
{
    return panelClass(m_doc);
}

bool AmibBasisModel::IsPasswordVariable(bool exactCase) const
{
    if (deviceClass() != 2 || !m_doc->currentDevice()->HasPasswordVariable())
        return false;
    return typedName.compare(QStringLiteral("Password"), exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

QString AmibBasisModel::UniqueName(const QString& base) const
{
    return uniqueVariableName(m_set, base, TextDefaultName, defaults.Name);
}

int AmibBasisModel::Read(qint32 id)
{
    if (!m_set)
        return -1;
    currentId = id;
    svAMIB row;
    if (m_set->Read(id, &row) != 0)
        return -1;
    record = row;
    // Under the New command even a given id only serves as a template: its values are taken over,
    // but currentId becomes 0.
    const bool isNew = id == 0 || command == SheetCommand::New;
    if (isNew) {
        currentId = 0;
        // The name sits in record just long enough for fillMembers to copy it to typedName. It is
        // emptied afterwards, so the change mask shows the name as changed.
        record.Name = !givenName.isEmpty() ? givenName : UniqueName(QString());
    }
    fillMembers();
    if (isNew) {
        // A new object counts all its references at its first store.
        record.Name.clear();
        storedGroup.clear();
        storedPvId = 0;
        upper.trackedId = lower.trackedId = 0;
    }
    return 0;
}

void AmibBasisModel::fillMembers()
{
    typedName = record.Name;
    group = storedGroup = record.Group1;
    storedPvId = record.PVID;
    dataType = record.Type;
    mode = record.Mode;
    defaultText = record.DefVal.trimmed();
    decimals = record.DecimalSet;
    comment = record.Comment;
    option = (record.VarState & 0x4000) != 0;
    changeMask = 0;
    dataTypeChanged = false;
    readLimit(record.Oplaus, record.OplType, upper);
    readLimit(record.Uplaus, record.UplType, lower);
    double value = 0;
    defaultValue = ParseConstant(defaultText, &value) ? value : 0;
}

// The first character of the stored text is the type letter, the rest its content: "K12.5" is the
// constant 12.5, "A17" the variable with id 17, whose name stays empty if the name list does not
// know it. An 'A' without an id counts as no limit.
void AmibBasisModel::readLimit(const QString& text, quint8 type, AmibLimit& limit)
{
    limit = AmibLimit();
    limit.type = limitType(text, type);
    if (text.size() < 2) {
        limit.type = limit.type == 'A' ? ' ' : limit.type;
        return;
    }
    if (limit.type == 'K') {
        limit.text = text.mid(1);
    } else if (limit.type == 'A') {
        limit.id = text.mid(1).toInt();
        limit.trackedId = limit.id;
        CNameList* names = m_doc ? m_doc->nameList(TabAmib) : nullptr;
        const QString* name = names ? names->Find(long(limit.id)) : nullptr;
        limit.text = name ? *name : QString();
        m_uses.TrackObject('A', limit.id);
    }
}

int AmibBasisModel::Load(qint32 id)
{
    const int rc = Read(id == -1 ? 0 : id);
    modified = command == SheetCommand::New;
    return rc;
}

// Items are numbered from 1 and use the bit below: a changed mode is item 3 and sets 1 << 2, which
// is 4. Limits are compared in their stored form. Bit 0x1000 is not computed here and is carried
// over.
void AmibBasisModel::UpdateChangeMask()
{
    int mask = 0;
    auto mark = [&mask](int item, bool changed) {
        if (changed)
            mask |= 1 << (item - 1);
    };
    mark(1, typedName != record.Name);
    mark(2, group != record.Group1);
    mark(3, mode != record.Mode);
    mark(4, defaultText != record.DefVal.trimmed());
    mark(5, dataType != record.Type);
    mark(6, decimals != record.DecimalSet);
    mark(7, LimitText(upper.type, upper.text, upper.id) != record.Oplaus);
    mark(8, LimitText(lower.type, lower.text, lower.id) != record.Uplaus);
    mark(9, comment != record.Comment);
    changeMask = (changeMask & 0x1000) | mask;
}

int AmibBasisModel::Check()
{
    UpdateChangeMask();
    return 1;
}

// The data type's range bounds the limits, and the limits bound the default. Each limit is taken
// over as soon as it passes, so a bad lower limit or default leaves the new upper limit in place;
// defaultText and defaultValue change only when everything has passed.
bool AmibBasisModel::ExchangeValues(const AmibInput& input, AmibFailure* failure)
{
    AmibFailure local;
    AmibFailure& fail = failure ? *failure : local;
    fail = AmibFailure();
    double minimum = 0;
    double maximum = 0;
    GetDataTypeRange(dataType, minimum, maximum, decimals);
    const bool constantsOnly = deviceClass() == 2;

    if (constantsOnly && !input.upperText.isEmpty()
        && !QStringLiteral("+-0123456789").contains(input.upperText.at(0))) {
        fail.message = TextNotNumeric;
        fail.control = IdUpper;
        return false;
    }

    // Without a constant the bound falls back to the end of the type's range, as a variable's
    // value is not known here. trackedId is carried over because it names the variable last
    // counted, which Store needs to move the count.
    auto takeLimit = [&](const QString& text, qint32 variable, int control, AmibLimit& limit, double fallback,
                         double* bound) {
        AmibLimit next;
        next.trackedId = limit.trackedId;
        if (!constantsOnly && variable > 0) {
            next.type = 'A';
            next.id = variable;
            next.text = text;
            *bound = fallback;
        } else if (text.trimmed().isEmpty()) {
            *bound = fallback;
        } else {
            const QString cut = CutToDecimals(text, decimals);
            double value = 0;
            if (!ParseConstant(cut, &value) || value < minimum || value > maximum) {
                fail.range = true;
                fail.control = control;
                fail.minimum = minimum;
                fail.maximum = maximum;
                return false;
            }
            next.type = 'K';
            next.text = cut;
            *bound = value;
        }
        limit = next;
        return true;
    };

    double upperBound = maximum;
    double lowerBound = minimum;
    if (!takeLimit(input.upperText, input.upperId, IdUpper, upper, maximum, &upperBound))
        return false;
    if (!takeLimit(input.lowerText, input.lowerId, IdLower, lower, minimum, &lowerBound))
        return false;

    // An empty default passes unparsed and counts as 0 in the comparisons below; with a lower
    // limit of 5 it is refused as too small.
    double value = 0;
    QString text = CutToDecimals(input.defaultText, decimals);
    if (!input.defaultHidden && !text.isEmpty() && !ParseConstant(text, &value)) {
        fail.range = true;
        fail.control = IdDefault;
        fail.minimum = lowerBound;
        fail.maximum = upperBound;
        return false;
    }
    if (lowerBound > upperBound) {
        fail.message = TextMinAboveMax;
        fail.control = IdUpper;
        return false;
    }
    // A hidden default is set to the middle of the bounds: limits of 10 and 20 give 15.
    if (input.defaultHidden) {
        value = (lowerBound + upperBound) / 2;
        text = CutToDecimals(QString::number(value, 'f', qBound(0, decimals, 8)), decimals);
    } else if (value > upperBound) {
        fail.message = TextAboveMax;
        fail.control = IdDefault;
        return false;
    } else if (value < lowerBound) {
        fail.message = TextBelowMin;
        fail.control = IdDefault;
        return false;
    }
    defaultText = text;
    defaultValue = value;
    UpdateChangeMask();
    return true;
}

// Moves the group and limit counts, writes the row and then moves the connection count. A failure
// returns -1 at once with the earlier steps done, so the caller must roll back. The stored and
// tracked fields advance only after all these steps have succeeded.
int AmibBasisModel::Store(qint32 id)
{
    if (!m_set)
        return -1;
    record.Name = typedName.left(NameWidth);
    record.Group1 = group;
    record.Comment = comment;
    record.Mode = quint8(mode);
    record.VarState = option ? 0x4000 : 0;
    record.Type = quint8(dataType);
    record.DecimalSet = quint8(decimals);
    record.Oplaus = LimitText(upper.type, upper.text, upper.id);
    record.OplType = quint8(upper.type);
    record.Uplaus = LimitText(lower.type, lower.text, lower.id);
    record.UplType = quint8(lower.type);
    record.DefVal = defaultText.isEmpty() ? QStringLiteral(" ") : defaultText;
    if (id < 1)
        id = currentId;
    record.CommonID = id;

    if (group != storedGroup && ::moveGroupUse(m_doc, storedGroup, group) != 0)
        return -1;
    const qint32 upperId = upper.type == 'A' ? upper.id : 0;
    const qint32 lowerId = lower.type == 'A' ? lower.id : 0;
    if (m_uses.ReplaceUse('A', upper.trackedId, upperId) != 0 || m_uses.ReplaceUse('A', lower.trackedId, lowerId) != 0)
        return -1;
    if (m_set->Write(id, &record) != 0)
        return -1;

    CDAOStructSet* connections = countingSet(m_doc, TabPc);
    // A new row only adds a reference. For an existing row whose PVID went from 4 to 9, 4 loses
    // one and 9 gains one; an unchanged PVID moves nothing.
    if (command == SheetCommand::New) {
        if (record.PVID > 0 && (!connections || connections->MoveCounter(record.PVID, +1) < 0))
            return -1;
    } else if (record.PVID != storedPvId && connections) {
        if ((storedPvId > 0 && connections->MoveCounter(storedPvId, -1) < 0)
            || (record.PVID > 0 && connections->MoveCounter(record.PVID, +1) < 0))
            return -1;
    }
    storedId = currentId = id;
    storedPvId = record.PVID;
    storedGroup = group;
    upper.trackedId = upperId;
    lower.trackedId = lowerId;
    // From here on the object exists, so a second store must take the branch for existing rows and
    // not count its connection again.
    if (command == SheetCommand::New) {
        command = SheetCommand::Properties;
        m_doc->setCurrentCommand(SheetCommand::Properties);
    }
    if (CNameList* names = m_doc->nameList(TabAmib))
        names->OnUpdate();
    changeMask = 0;
    modified = false;
    return 0;
}

// Refuses a variable that is still in use. Once the row is gone, its limits give back their counts
// on trackedId, since id may already be a newer choice that was never counted.
int AmibBasisModel::Delete()
{
    if (!m_set || currentId == 0)
        return -1;
    if (record.UseCount > 0) {
        DisplayUserMessage(TextInUse, CaptionWarning, 0, record.Name, QString::number(record.UseCount));
        return -1;
    }
    if (m_set->Del(currentId, 0, false) < 0)
        return -1;
    CDAOStructSet* analog = countingSet(m_doc, TabAmib);
    for (const AmibLimit* limit : {&upper, &lower}) {
        if (limit->type == 'A' && limit->trackedId > 0 && (!analog || analog->MoveCounter(limit->trackedId, -1) < 0))
            return -1;
    }
    return 0;
}

void AmibBasisModel::TurnIntoNew(const QString& typed) { turnBasicIntoNew(*this, typed); }

// The original keeps its counted limit variables; with trackedId at 0 the copy's first store
// counts them for itself.
void AmibBasisModel::TurnIntoCopy()
{
    turnBasicIntoCopy(*this);
    upper.trackedId = lower.trackedId = 0;
}
