/*
 * Keeps use counts and shared text rows in step with the variables that name them, and answers
 * small questions about names and panel attributes. The counter functions get their set from
 * countingSet, which gives null for a table that does not count. No function here opens a scope of
 * its own, so a counter moved before a later step fails is put back only if the caller rolls back.
 */
#include "VariableRecords.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "Database.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "Statement.h"

#include <algorithm>
#include <cstring>

CDAOStructSet* countingSet(CVisuDoc* doc, DocTable table)
{
    if (!doc || docTableInfo(table).kind != DocSetKind::Counting)
        return nullptr;
    return static_cast<CDAOStructSet*>(doc->recordset(table));
}

// Names that are empty or not in the list are skipped. With the same name for both, the count goes
// down and up again and ends unchanged.
int moveGroupUse(CVisuDoc* doc, const QString& from, const QString& to)
{
    CNameList* groups = doc ? doc->nameList(TabGroup) : nullptr;
    CDAOStructSet* set = countingSet(doc, TabGroup);
    if (!groups || !set)
        return 0;
    if (!from.isEmpty()) {
        if (const long id = groups->FindInList(from); id > 0 && set->MoveCounter(id, -1) < 0)
            return -1;
    }
    if (!to.isEmpty()) {
        if (const long id = groups->FindInList(to); id > 0 && set->MoveCounter(id, +1) < 0)
            return -1;
    }
    return 0;
}

int readDigitalText(CVisuDoc* doc, qint32 id, svDMIB_TEXT& row)
{
    row = svDMIB_TEXT();
    if (id <= 0)
        return 0;
    CDaoUserRecordset* set = doc ? doc->recordset(TabDmibText) : nullptr;
    return set && set->Read(id, &row) == 0 ? 0 : -1;
}

int releaseDigitalText(CVisuDoc* doc, qint32 id)
{
    if (id <= 0)
        return 0;
    CDAOStructSet* set = countingSet(doc, TabDmibText);
    if (!set)
        return -1;
    const int left = set->MoveCounter(id, -1);
    if (left < 0)
        return -1;
    // left is the count after the decrement: from 2 users it is 1 and the row stays, from 1 it is
    // 0 and the row goes.
    if (left == 0 && set->Del(id, 0, false) < 0)
        return -1;
    return 0;
}

int countTextUsers(CVisuDoc* doc, qint32 textId)
{
    dao::Database* db = doc ? doc->GetDatabase() : nullptr;
    if (!db || textId <= 0)
        return 0;
    // Rows with a CommonID of 0 or below are not counted. Only the text id is bound; table and
    // column names come from the schema.
    const QByteArray sql = "SELECT COUNT(*) FROM " + dao::quoteIdentifier(VDMIB_Def.tableName()) + " WHERE " +
                           dao::quoteIdentifier(VDMIB_Def.columnName(VDMIB_Def.indexOf(u"[Text_0ID]"))) + " = ? AND " +
                           dao::quoteIdentifier(VDMIB_Def.columnName(VDMIB_Def.indexOf(u"[CommonID]"))) + " > 0";
    dao::Statement* st = db->statement(sql, nullptr);
    if (!st)
        return 0;
    dao::StatementScope scope(st);
    st->bindInt(1, textId);
    return st->step() == SQLITE_ROW ? st->columnInt(0) : 0;
}

QString uniqueVariableName(CDaoUserRecordset* set, const QString& base, unsigned defaultText, const QString& fallback)
{
    if (!set)
        return base;
    QString name = base.isEmpty() ? loadText(defaultText) : base;
    if (name.isEmpty())
        name = fallback;
    MakeNameUnique(*set, name);
    return name.left(VariableNameWidth);
}

void initFieldAttributes(CVisuDoc* doc, quint8 kind, std::span<quint8> attributes)
{
    // With each byte at 1, a 32-bit flag reads as 0x01010101, which is not zero and so counts as
    // offered. The device is given no length, so the span must be large enough for what it writes.
    std::fill(attributes.begin(), attributes.end(), quint8(1));
    attributes[0] = kind;
    if (doc && doc->currentDevice())
        doc->currentDevice()->GetFieldAttributes(attributes.data());
}

bool fieldAttributeOffered(std::span<const quint8> attributes, int item)
{
    // A 16-byte block holds (16 - 4) / 4 = 3 flags, for items 0 to 2; the flag of item 1 starts at
    // byte 8.
    const int items = int(attributes.size() - 4) / 4;
    if (item < 0 || item >= items)
        return true;
    quint32 flag = 0;
    std::memcpy(&flag, attributes.data() + 4 + 4 * item, sizeof flag);
    return flag != 0;
}

int panelClass(const CVisuDoc* doc)
{
    return doc && doc->currentDevice() ? doc->currentDevice()->GetDeviceType() : 0;
}
