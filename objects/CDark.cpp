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

int CDark::Save()
{
    if (!m_changed || m_records.empty() || !m_document)
        return 0;
    CDAOConditionSet* set = m_document->conditionSet();
    if (!set)
        return -1;
    std::vector<svCondition*> list;
    list.reserve(m_records.size() + 1);
    for (svCondition& r : m_records)
        list.push_back(&r);
    list.push_back(nullptr);
    const int rc = set->Write(list.data());
    if (rc < 0)
        return rc;
    if (set->IsNewGroup())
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

void CDark::UpdateUseCounts()
{
    if (!m_document)
        return;
    // A failing count is not reported: the consistency update repairs counters.
    for (const svCondition& r : m_records) {
        m_document->AddUse(r.MibType, r.MibID);
        m_document->AddUse(r.MibType1, operandId(r.Mib1));
        m_document->AddUse(r.MibType2, operandId(r.Mib2));
    }
}
