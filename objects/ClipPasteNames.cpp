// Names of pasted objects: the affix of option N, the uniqueness rule, and the final name
// of an object copied under a new name.
#include "CClipboardData.h"
#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"
#include "MakeNameUnique.h"
#include "ProjectSchema.h"

namespace {

constexpr int MaxName = 31;

}  // namespace

void CClipboardData::MakePastedName(QString& name, qint16 kind, int keep)
{
    // Recipes have no name rule; print records are made unique like every other kind.
    const TableDefinition* def = kind == 28 ? nullptr : kindTable(kind);
    if (keep == 0 && (m_options.n == 1 || m_options.n == 2)) {
        if (name.size() + m_nameAffix.size() + 1 >= MaxName + 1)
            name = name.left(std::max<qsizetype>(0, MaxName - 1 - m_nameAffix.size()));
        name = m_options.n == 1 ? m_nameAffix + u'_' + name : name + u'_' + m_nameAffix;
        name = name.left(MaxName);
    }
    CDaoUserRecordset* set = def && m_document ? m_document->tableSet(*def) : nullptr;
    if (set)
        MakeNameUnique(*set, name);
}

QString CClipboardData::GetRecordName(qint16 kind, qint32 id)
{
    const TableDefinition* def = (kind == 10 || kind == 11 || kind == 28) ? nullptr : kindTable(kind);
    CDaoUserRecordset* set = def && m_document ? m_document->tableSet(*def) : nullptr;
    if (!set || id <= 0 || set->Read(id) != 0)
        return QString();
    QVariant* value = set->SetFieldMode(QStringLiteral("[Name]"));
    const QString name = set->GetFieldValue() == 0 ? value->toString() : QString();
    set->SetRecordMode();
    return name;
}

void CClipboardData::RewriteRecords(const QString& name)
{
    m_singleObject = 0;
    const int kind = m_firstKind;
    const TableDefinition* def = (kind == 10 || kind == 11 || kind == 28) ? nullptr : kindTable(kind);
    CDaoUserRecordset* set = def && m_document ? m_document->tableSet(*def) : nullptr;
    if (!set || m_firstId <= 0 || set->Read(m_firstId) != 0)
        return;
    QVariant* value = set->SetFieldMode(QStringLiteral("[Name]"));
    *value = name;
    set->SetFieldValue();
    if (def->indexOf(u"UseCount") >= 0 && kind != 26 && kind != 57) {
        value = set->SetFieldMode(QStringLiteral("[UseCount]"));
        *value = QVariant(qint16(0));
        set->SetFieldValue();
    }
    set->SetRecordMode();
    // Its count is what the record set has now.
    for (PastedRow& row : m_pastedRows)
        if (row.id == m_firstId && row.table == def)
            row.storedCount = -1;
}
