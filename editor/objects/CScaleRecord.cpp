/*
 * Holds one scale row with each limit split into a type letter and a bare text, and keeps the
 * analog objects' use counts in step with it. Read notes which objects the limits refer to; after
 * edits to the row, Store compares against those notes, moves the counts, joins letter and text
 * again and writes. Delete gives both uses back before it removes the row.
 */
#include "CScaleRecord.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "EditorDocument.h"

namespace {

constexpr quint8 TypeConstant = 'K', TypeAnalog = 'A';

}  // namespace

CScaleRecord::CScaleRecord(EditorDocument* document, qint32 parentId) : m_pDocument(document), m_nParentId(parentId)
{
    Reset();
}

// Only type A with a positive whole number names an object: " 7 " gives 7, while "12a", "-3" and
// an empty text give 0.
qint32 CScaleRecord::objectOf(quint8 type, const QString& text)
{
    if (type != TypeAnalog)
        return 0;
    bool ok = false;
    const qint32 id = text.trimmed().toInt(&ok);
    return ok && id > 0 ? id : 0;
}

void CScaleRecord::splitLetters()
{
    m_rec.ScalOplType = m_rec.ScalOpl.isEmpty() ? TypeConstant : quint8(m_rec.ScalOpl.at(0).toLatin1());
    m_rec.ScalUplType = m_rec.ScalUpl.isEmpty() ? TypeConstant : quint8(m_rec.ScalUpl.at(0).toLatin1());
    m_rec.ScalOpl = m_rec.ScalOpl.mid(1);
    m_rec.ScalUpl = m_rec.ScalUpl.mid(1);
    // Must follow the removal of the letters, since "A7" would not parse as a number and the limit
    // would seem to use no object.
    m_nUpperObject = upperObject();
    m_nLowerObject = lowerObject();
}

int CScaleRecord::Read(int next)
{
    CDaoUserRecordset* scales = m_pDocument ? m_pDocument->recordset(EditorTable::Scal) : nullptr;
    if (!scales)
        return -1;
    svSCAL row;
    const int rc = scales->Read(next == 0 ? m_nParentId : -1, &row);
    if (rc != 0)
        return rc;
    m_rec = row;
    splitLetters();
    return 0;
}

void CScaleRecord::moveUse(qint32 from, qint32 to)
{
    if (from == to)
        return;
    CDAOStructSet* analog = m_pDocument ? m_pDocument->analogSet() : nullptr;
    if (!analog)
        return;
    // Going from object 7 to 9 adds a use to 9 and then takes one from 7. An id of 0 means no
    // object and is skipped.
    if (to > 0)
        analog->MoveCounter(to, 1);
    if (from > 0)
        analog->MoveCounter(from, -1);
}

int CScaleRecord::Store()
{
    CDaoUserRecordset* scales = m_pDocument ? m_pDocument->recordset(EditorTable::Scal) : nullptr;
    if (!scales)
        return -1;
    const qint32 upper = upperObject(), lower = lowerObject();
    moveUse(m_nUpperObject, upper);
    moveUse(m_nLowerObject, lower);
    // Counted now: a second store of the same limits moves nothing.
    m_nUpperObject = upper;
    m_nLowerObject = lower;
    // The letters are joined in a copy so that the member keeps its bare texts; otherwise a second
    // store would turn "A7" into "AA7".
    svSCAL row = m_rec;
    row.ParentID = m_rec.ParentID ? m_rec.ParentID : m_nParentId;
    row.ScalOpl = QChar(m_rec.ScalOplType ? m_rec.ScalOplType : TypeConstant) + m_rec.ScalOpl;
    row.ScalUpl = QChar(m_rec.ScalUplType ? m_rec.ScalUplType : TypeConstant) + m_rec.ScalUpl;
    if (scales->Write(row.ID, &row) != 0)
        return -1;
    m_rec.ID = row.ID;
    m_rec.ParentID = row.ParentID;
    return 0;
}

int CScaleRecord::Delete()
{
    if (m_rec.ParentID == 0 || m_rec.ID == 0)
        return 0;
    CDaoUserRecordset* scales = m_pDocument ? m_pDocument->recordset(EditorTable::Scal) : nullptr;
    if (!scales)
        return -1;
    moveUse(m_nUpperObject, 0);
    moveUse(m_nLowerObject, 0);
    m_nUpperObject = m_nLowerObject = 0;
    const int deleted = scales->Del(m_rec.ParentID, m_rec.ID, false);
    svSCAL row;
    const int read = scales->Read(0, &row);
    if (read == 0) {
        m_rec = row;
        // The default row's objects become the new starting point for later stores, without being
        // counted here.
        splitLetters();
    }
    return deleted == 0 && read == 0 ? 0 : -1;
}

void CScaleRecord::Reset()
{
    m_rec.ParentID = 0;
    m_rec.ID = 0;
    // The limit texts stay as they are; as constants they refer to no object, which matches the
    // zeroed notes below.
    m_rec.ScalOplType = TypeConstant;
    m_rec.ScalUplType = TypeConstant;
    m_nUpperObject = m_nLowerObject = 0;
}
