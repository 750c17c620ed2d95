/*
 * Holds a string variable's row beside the editable values and moves data between them. Init must
 * come first, as it supplies the recordset; Read or Load then fills the members, ExchangeValues
 * takes over typed input once it passes, and Store writes the row and adjusts the use counters.
 * The stored group and connection id remember what has already been counted, so a store moves only
 * the differences.
 */
#include "SmibBasisModel.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "SheetProtocol.h"
#include "UserMessages.h"
#include "VariableRecords.h"

namespace {

constexpr unsigned TextInUse = 51552;
constexpr unsigned TextDefaultName = 41872;
constexpr unsigned TextTooLong = 14;
constexpr unsigned TextRange = 51473;
constexpr unsigned TextShorterThanDefault = 1212;

}  // namespace

int StringMaxLength(int deviceClass, const QString& parameter)
{
    if (deviceClass != 1 && deviceClass != 2)
        return 255;
    const int longest = deviceClass == 1 ? 40 : 80;
    if (parameter == QLatin1String("NO"))
        return 20;
    if (parameter.size() < 2)
        return longest;
    // "K32;5" yields 32 and "K0" yields 0, while "K300" or "Kx" falls through to 40 or 80. A lone
    // "K" has already left through the size test.
    if (parameter.startsWith(QLatin1Char('K'))) {
        bool ok = false;
        const int value = parameter.mid(1).section(QLatin1Char(';'), 0, 0).trimmed().toInt(&ok);
        // A length the length field could not hold falls back to the class's longest.
        if (ok && value >= 0 && value <= 255)
            return value;
    }
    return longest;
}

int SmibBasisModel::Init(CVisuDoc* doc, const QString* name, int preset)
{
    m_doc = doc;
    givenName = name ? name->left(VariableNameWidth) : QString();
    presetLength = preset;
    command = doc ? doc->currentCommand() : 0;
    m_set = doc ? doc->recordset(TabSmib) : nullptr;
    // Row 0 holds the defaults, whose name UniqueName passes on when it forms a name.
    if (m_set)
        m_set->Read(0, &defaults);
    initFieldAttributes(doc, 6, attributes);
    return 0;
}

bool SmibBasisModel::AttributeOffered(int item) const
{
    return fieldAttributeOffered(attributes, item);
}

int SmibBasisModel::deviceClass() const
{
    return panelClass(m_doc);
}

QString SmibBasisModel::UniqueName(const QString& base) const
{
    return uniqueVariableName(m_set, base, TextDefaultName, defaults.Name);
}

int SmibBasisModel::Read(qint32 id)
{
    if (!m_set)
        return -1;
    currentId = id;
    svSMIB row;
    if (m_set->Read(id, &row) != 0)
        return -1;
    record = row;
    // With the New command even an existing id counts as new: its row serves as the template, but
    // currentId becomes 0, so Store does not fall back to the old object.
    const bool isNew = id == 0 || command == SheetCommand::New;
    if (isNew) {
        currentId = 0;
        record.Name = !givenName.isEmpty() ? givenName : UniqueName(QString());
        // -1 is "none"; 0 comes from callers that pass no length and would leave a string
        // that holds nothing.
        if (presetLength > 0)
            record.Length = quint8(qBound(0, presetLength, 255));
    }
    fillMembers();
    // This must follow fillMembers, which has already copied the name and group for editing. The
    // emptied record name makes the name count as changed, and the cleared group and connection id
    // make the first store count both as new uses.
    if (isNew) {
        record.Name.clear();
        storedGroup.clear();
        storedPvId = 0;
    }
    return 0;
}

void SmibBasisModel::fillMembers()
{
    typedName = record.Name;
    group = storedGroup = record.Group1;
    storedPvId = record.PVID;
    mode = record.Mode;
    length = record.Length;
    defaultText = record.DefStr;
    comment = record.Comment;
    option = (record.VarState & 0x4000) != 0;
    changeMask = 0;
}

int SmibBasisModel::Load(qint32 id)
{
    // An id of -1 also asks for a new object and is read as row 0.
    const int rc = Read(id == -1 ? 0 : id);
    modified = command == SheetCommand::New;
    return rc;
}

void SmibBasisModel::UpdateChangeMask()
{
    int mask = 0;
    auto mark = [&mask](int item, bool changed) {
        // Item n sets bit n-1, so a changed length (5) and comment (6) give 0x10 + 0x20 = 0x30.
        if (changed)
            mask |= 1 << (item - 1);
    };
    mark(1, typedName != record.Name);
    mark(2, group != record.Group1);
    mark(3, mode != record.Mode);
    mark(4, defaultText != record.DefStr);
    mark(5, length != record.Length);
    mark(6, comment != record.Comment);
    // Bit 0x1000 comes from no comparison here, so it is carried over instead of being lost on
    // each update.
    changeMask = (changeMask & 0x1000) | mask;
}

int SmibBasisModel::Check()
{
    UpdateChangeMask();
    return 1;
}

int SmibBasisModel::MaxLength() const
{
    const int cls = deviceClass();
    if (cls != 1 && cls != 2)
        return 255;
    // Without a callback the answer is "NO", which limits class 1 and 2 panels to 20 characters.
    const QString parameter = functionParameter ? functionParameter(FunctionMaxLength) : QStringLiteral("NO");
    return StringMaxLength(cls, parameter);
}

bool SmibBasisModel::ExchangeValues(const QString& typedDefault, const QString& lengthText, SmibFailure* failure)
{
    SmibFailure local;
    // A caller may pass null; the local object then takes the details, and the checks need no
    // further test.
    SmibFailure& fail = failure ? *failure : local;
    fail = SmibFailure();
    const int maximum = MaxLength();
    if (typedDefault.size() > maximum) {
        fail.message = TextTooLong;
        fail.control = IdDefault;
        fail.inserts[0] = QString::number(maximum);
        return false;
    }
    bool ok = false;
    const uint typedLength = lengthText.trimmed().toUInt(&ok);
    // Empty, negative or non-numeric text fails the conversion and is reported like a length above
    // the maximum.
    if (!ok || typedLength > uint(maximum)) {
        fail.message = TextRange;
        fail.control = IdLength;
        fail.inserts[0] = QStringLiteral("0");
        fail.inserts[1] = QString::number(maximum);
        return false;
    }
    // With a maximum of 20, the default "HELLO" and length 3 pass both earlier checks and fail
    // here, with 3, the text and 5 as inserts.
    if (int(typedLength) < typedDefault.size()) {
        fail.message = TextShorterThanDefault;
        fail.control = IdLength;
        fail.inserts[0] = QString::number(typedLength);
        fail.inserts[1] = typedDefault;
        fail.inserts[2] = QString::number(typedDefault.size());
        return false;
    }
    // Members change only after every check has passed, so a refused input leaves the previous
    // values.
    defaultText = typedDefault;
    length = int(typedLength);
    return true;
}

int SmibBasisModel::Store(qint32 id)
{
    if (!m_set || !m_doc)
        return -1;
    record.Name = typedName.left(VariableNameWidth);
    record.Group1 = group;
    record.Mode = quint8(mode);
    record.DefStr = defaultText;
    record.Length = quint8(qBound(0, length, 255));
    record.Comment = comment;
    record.VarState = option ? 0x4000 : 0;
    // Runs before storedGroup is updated below, since both the old and the new group are needed to
    // move the use.
    if (group != storedGroup && moveGroupUse(m_doc, storedGroup, group) != 0)
        return -1;
    // An id below 1 means the object being edited, which is 0 for one not yet stored.
    if (id < 1)
        id = currentId;
    record.CommonID = id;
    if (m_set->Write(id, &record) != 0)
        return -1;
    CDAOStructSet* connections = countingSet(m_doc, TabPc);
    // Changing the connection from 5 to 9 takes one use from 5 and adds one to 9. Ids of 0 or less
    // stand for no connection and are not counted.
    if (record.PVID != storedPvId && connections) {
        if ((storedPvId > 0 && connections->MoveCounter(storedPvId, -1) < 0)
            || (record.PVID > 0 && connections->MoveCounter(record.PVID, +1) < 0))
            return -1;
    }
    // The remembered values move on only once the row and counters are written; after a failure
    // the next Store still sees the same differences.
    storedId = currentId = id;
    storedPvId = record.PVID;
    storedGroup = group;
    // The document's command stays: only the page now edits a stored object.
    if (command == SheetCommand::New)
        command = SheetCommand::Properties;
    if (CNameList* names = m_doc->nameList(TabSmib))
        names->OnUpdate();
    changeMask = 0;
    modified = false;
    return 0;
}

int SmibBasisModel::Delete()
{
    // A new object has currentId 0 and no row to delete.
    if (!m_set || currentId == 0)
        return -1;
    // The count is the one in the loaded record; a variable still in use is kept, and the message
    // gives its name and count.
    if (record.UseCount > 0) {
        DisplayUserMessage(TextInUse, CaptionWarning, 0, record.Name, QString::number(record.UseCount));
        return -1;
    }
    return m_set->Del(currentId, 0, false) < 0 ? -1 : 0;
}

void SmibBasisModel::TurnIntoNew(const QString& typed) { turnBasicIntoNew(*this, typed); }

void SmibBasisModel::TurnIntoCopy() { turnBasicIntoCopy(*this); }
