// How a paste gives ids: new ids for the pasted records, ids remembered in Project.ini
// for main objects pasted before, the check before an object is written, the line that
// reports it, and the default driver that pasted PLC variables are bound to.
#include "CClipboardData.h"
#include "CDaoUserRecordset.h"
#include "ClipRecordTables.h"
#include "ClipboardDocument.h"
#include "ClipboardTexts.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PasteMemory.h"
#include "ProjectSchema.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QHash>

namespace {

// The kind a type letter names in a reference; a field's [Display] names its list's kind
// as the collector copies that list, so both share one section of the paste memory.
int kindOfLetter(int letter)
{
    switch (letter) {
    case 'A': return 23;
    case 'D': return 22;
    case 'S': return 25;
    case 'C': return 24;
    case 'P': return 5;
    // A function's text list, copied with it as a list (13).
    case 'T': return 13;
    case 7: case 14: case 15: return 13;
    case 8: case 11: case 16: return 124;
    case 9: return 17;
    case 10: return 19;
    case 12: return 18;
    default: return 0;
    }
}

}  // namespace

const TableDefinition* CClipboardData::kindTable(int kind) const
{
    switch (kind) {
    case 2: return &VERRORMSG_Def;
    case 3: return &VSTATUSMSG_Def;
    case 4: return &VSYSTEMMSG_Def;
    case 5: case 6: case 8: case 9: return &VFTAST_Def;
    case 10: case 11: return &VPRINTRECORD_Def;
    case 13: case 14: case 126: return &VTMIB_Def;
    case 15: case 16: case 124: return &VGMIB_Def;
    case 17: return &VBMIB_Def;
    case 18: return &VPMIB_Def;
    case 19: return &VHMIB_Def;
    case 20: case 22: return &VDMIB_Def;
    case 23: return &VAMIB_Def;
    case 24: return &VCURVE_Def;
    case 25: return &VSMIB_Def;
    case 26: return &VCOLLECTION_Def;
    case 27: return &VPC_Def;
    case 28: return &VRECIPE_Def;
    case 56: return &VLNGUDEFTAB_Def;
    case 57: return &VGROUP_Def;
    default: return nullptr;
    }
}

void CClipboardData::appendPair(qint32 oldId, qint32 newId)
{
    m_idPairs.emplace_back(oldId, newId);
    // The first pair of an old id is the one every lookup finds: a later pair (a reference
    // kept as it is, {id, id}) must not send the object's own rows back to the source id.
    if (!m_pairIndex.contains(oldId))
        m_pairIndex.insert(oldId, newId);
}

void CClipboardData::MapNewId(qint32& id)
{
    if (id <= 0)
        return;
    if (const auto it = m_pairIndex.constFind(id); it != m_pairIndex.constEnd()) {
        id = *it;
        return;
    }
    const qint32 fresh = m_document ? m_document->GetNewMasterID() : -1;
    if (fresh <= 0) {
        failed(0, QString());
        return;
    }
    appendPair(id, fresh);
    id = fresh;
}

QString CClipboardData::pasteMemoryValue(const QString& section, qint32 id)
{
    return m_memory ? m_memory->value(section, id) : QString();
}

void CClipboardData::setPasteMemoryValue(const QString& section, qint32 id, const QString& value)
{
    if (m_memory)
        m_memory->setValue(section, id, value);
}

int CClipboardData::MapRememberedId(qint16 kind, qint32& id, char letter)
{
    if (kind == 0)
        kind = qint16(kindOfLetter(quint8(letter)));
    if (m_newIds == 0) {
        appendPair(id, id);
        return 0;
    }
    // The memory answered this id before: within one object its answer stays.
    if (m_options.o != 0 && m_singleObject == 0 && id > 0) {
        if (const auto known = m_rememberedIds.constFind({kind, id}); known != m_rememberedIds.constEnd()) {
            appendPair(id, *known);
            id = *known;
            return 0;
        }
    }
    // Every id of a paste asks here: the section of each kind is named once.
    static thread_local QHash<qint16, QString> sections;
    auto named = sections.constFind(kind);
    if (named == sections.constEnd()) {
        QString table;
        m_codec.GetSectionTableName(kind, table);
        named = sections.insert(kind, QStringLiteral("Clipboard_") + table);
    }
    const QString& section = *named;
    const qint32 sourceId = id;
    if (m_singleObject == 1)
        m_newIds = 0;
    if (m_options.o != 0 && m_singleObject == 0) {
        if (id <= 0)
            return 0;
        const QString value = pasteMemoryValue(section, sourceId);
        if (!value.isEmpty()) {
            const qsizetype bar = value.indexOf(u'|');
            qint32 remembered = id;
            QStringView rest = value;
            if (bar >= 0) {
                qsizetype digits = 0;
                while (digits < bar && value[digits].isDigit() && value[digits].unicode() < 128)
                    ++digits;
                remembered = digits > 0 ? QStringView(value).left(digits).toInt() : 0;
                rest = QStringView(value).mid(bar + 1);
            }
            if (rest == m_sourceProject) {
                m_rememberedIds.insert({kind, id}, remembered);
                appendPair(id, remembered);
                id = remembered;
                return 0;
            }
        }
    }
    MapNewId(id);
    setPasteMemoryValue(section, sourceId, QString::number(id) + u'|' + m_sourceProject);
    return 1;
}

int CClipboardData::CheckPasteTarget(qint16 kind, qint32 newId, int index)
{
    if (newId == 0)
        return 0;
    if (!TargetAllows(kind))
        return 0;
    if (index == 0) {
        m_firstKind = kind;
        m_firstId = newId;
    }
    if (m_options.o == 0 || index > 0)
        return 1;
    const TableDefinition* def = kindTable(kind);
    CDaoUserRecordset* set = def && m_document ? m_document->tableSet(*def) : nullptr;
    if (!set || rowAbsent(*def, newId))
        return 1;
    // Every table of a kind begins with [CommonID], [Name], [Comment].
    QString name;
    QString comment;
    {
        QVariant* nameValue = nullptr;
        const int rc = set->Read(newId);
        if (rc == 1)
            return 1;
        if (rc != 0) {
            failed(kind, QString());
            return 0;
        }
        nameValue = set->SetFieldMode(QStringLiteral("[Name]"));
        if (set->GetFieldValue() == 0)
            name = nameValue->toString();
        QVariant* commentValue = set->SetFieldMode(QStringLiteral("[Comment]"));
        if (set->GetFieldValue() == 0)
            comment = commentValue->toString();
        set->SetRecordMode();
    }
    if (def == &VFTAST_Def && comment == QLatin1String("_placeholder_"))
        return 1;
    const QString text = formatMessage(loadText(TextPasteOverwrite), {name});
    outtext_clip(text, OutError);
    const int answer = DisplayUserMessage(TextPasteOverwrite, CaptionWarning,
                                          MessageBox::OkCancel | MessageBox::IconWarning, name);
    return answer == Answer::Ok ? 1 : 0;
}

bool CClipboardData::rowAbsent(const TableDefinition& table, qint32 key, bool owned)
{
    if (!m_document)
        return false;
    const char* field = owned && table.indexOf(u"[ParentID]") >= 0 ? "ParentID" : "CommonID";
    return pastedKeys().absent(m_document->database(), table, field, key);
}

void CClipboardData::ReportPasted(const QString& name, qint16 kind) { objectLine(TextObjectPasted, kind, name); }

void CClipboardData::FindDefaultDriver()
{
    m_defaultStation = 0;
    m_defaultDriver = std::make_shared<svDRIVER>();
    CDaoUserRecordset* drivers = m_document ? m_document->tableSet(VDRIVER_Def) : nullptr;
    if (!drivers)
        return;
    // A walk follows the rows as the last requery saw them.
    drivers->Requery();
    svDRIVER row;
    bool found = false;
    for (int rc = drivers->Read(-2, &row); rc == 0; rc = drivers->Read(-3, &row)) {
        if (row.CommonID > 0 && row.PortID > 0 && row.StationID > 0) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    *m_defaultDriver = row;
    CDaoUserRecordset* stations = m_document->tableSet(VSTATION_Def);
    if (!stations)
        return;
    svSTATION station;
    for (int rc = stations->Read(row.StationID, &station); rc == 0; rc = stations->Read(-1, &station)) {
        if (station.ID > 0) {
            m_defaultStation = station.ID;
            return;
        }
    }
}
