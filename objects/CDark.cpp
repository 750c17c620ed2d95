#include "CDark.h"

#include "CDAOConditionSet.h"
#include "ClipboardDocument.h"

namespace {

// The id behind the type letter of an operand ("A12" gives 12); 0 when none.
qint32 operandId(const FixedText<32>& operand)
{
    const QString text = operand.toString();
    if (text.size() < 2)
        return 0;
    qsizetype end = 1;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return QStringView(text).mid(1, end - 1).toInt();
}

}  // namespace

int CDark::Load(qint32 groupId)
{
    if (groupId == 0 || !m_document)
        return 0;
    CDAOConditionSet* set = m_document->conditionSet();
    if (!set)
        return -1;
    svCondition row;
    int rc = set->Read(groupId, &row);
    while (rc == 0) {
        m_records.push_back(row);
        rc = set->Read(-1, &row);
    }
    return rc < 0 ? rc : 0;
}

int CDark::Save(qint32 named)
{
    if (!m_changed || !m_document || (m_records.empty() && named <= 0))
        return 0;
    CDAOConditionSet* set = m_document->conditionSet();
    if (!set)
        return -1;
    if (!m_records.empty()) {
        std::vector<svCondition*> list;
        list.reserve(m_records.size() + 1);
        for (svCondition& r : m_records)
            list.push_back(&r);
        list.push_back(nullptr);
        if (const int rc = set->Write(list.data()); rc < 0)
            return rc;
    }
    // Saved again into the group it names already, the owner's uses stand as counted.
    if (groupId() == named)
        return 0;
    if (named > 0) {
        std::vector<svCondition> before;
        svCondition row;
        for (int rc = set->Read(named, &row); rc == 0; rc = set->Read(-1, &row))
            before.push_back(row);
        moveUses(before, -1);
    }
    UpdateUseCounts();
    return 0;
}

void CDark::Clear()
{
    m_records.clear();
    m_changed = false;
}

int CDark::ClearIds()
{
    m_changed = true;
    for (svCondition& r : m_records) {
        r.ParentID = 0;
        r.ID = 0;
    }
    return int(m_records.size());
}

void CDark::UpdateUseCounts() { moveUses(m_records, 1); }

void CDark::moveUses(const std::vector<svCondition>& rows, int change)
{
    if (!m_document)
        return;
    // As the consistency update counts them: only analog and digital variables, never a
    // constant. A failing count is not reported: the consistency update repairs counters.
    const auto move = [&](quint8 type, qint32 id) {
        if (type != 'A' && type != 'D')
            return;
        if (change > 0)
            m_document->AddUse(type, id);
        else
            m_document->ReleaseUse(type, id);
    };
    for (const svCondition& r : rows) {
        move(r.MibType, r.MibID);
        move(r.MibType1, operandId(r.Mib1));
        move(r.MibType2, operandId(r.Mib2));
    }
}
