#include "PasteMemory.h"

#include "CaseBlindLookup.h"
#include "PathJoin.h"

namespace {
constexpr int ValueBuffer = 254;
}

PasteMemory::PasteMemory(const QString& projectFolder)
{
    const QString found = findCaseBlind(projectFolder, QStringLiteral("Project.ini"));
    m_path = found.isEmpty() ? joinPath(projectFolder, QStringLiteral("Project.ini")) : found;
    m_batch = std::make_unique<PrivateProfile::Batch>(PrivateProfile(m_path));
}

QString PasteMemory::value(const QString& section, const QString& key) const
{
    return m_batch->getString(section, key, QString(), ValueBuffer);
}

void PasteMemory::setValue(const QString& section, const QString& key, const QString& value)
{
    m_batch->writeString(section, key, value);
}

bool PasteMemory::commit() { return m_batch->commit(); }
