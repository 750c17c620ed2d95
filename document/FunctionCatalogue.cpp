/*
 * Collects the definition files that react to a known event and fit the target panel. Build scans
 * the project's folder, then the installed one, then the program's, and a name already catalogued
 * is passed over, so the earlier folder wins. Each remaining file has its events read into two bit
 * masks and its target sections judged before it is added. Entries hold the file name without its
 * folder.
 */
#include "FunctionCatalogue.h"

#include "CaseBlindLookup.h"
#include "PathJoin.h"
#include "PrivateProfile.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// Values of a definition file are read as far as 110 characters.
constexpr int ValueBuffer = 111;
const QString All = QStringLiteral("ALL");

// Keys "Exclude" and "Include", then the same followed by 1, 10, 11, 100, ...: the running
// number is written in binary digits.
QString numberedKey(const QString& base, int n) { return n == 0 ? base : base + QString::number(n, 2); }

// -1 undecided; a matching Exclude makes it 0, then a matching Include makes it 1.
int sectionVerdict(const PrivateProfile& ini, const QString& section,
                   const std::function<bool(const QString&)>& matches)
{
    int verdict = -1;
    // The order matters: Include is read last and overrides Exclude. With Exclude=ALL and a
    // matching Include the verdict is 1; with Exclude=ALL alone it is 0. A lone Include that does
    // not match leaves -1, so the next section decides.
    for (const QString& kind : {QStringLiteral("Exclude"), QStringLiteral("Include")}) {
        // The first missing or empty key ends the list, so entries after a gap are not read.
        for (int n = 0;; ++n) {
            const QString value = ini.getString(section, numberedKey(kind, n), QString(), ValueBuffer);
            if (value.isEmpty())
                break;
            if (value.compare(All, Qt::CaseInsensitive) == 0 || matches(value))
                verdict = kind.startsWith(u'E') ? 0 : 1;
        }
    }
    return verdict;
}

// The value from the file must begin with the target's name, not the other way round: target "AB1"
// matches the value "AB12", but target "AB12" does not match "AB1". An empty name would match
// every value, which is why callers skip empty ones.
bool beginsWith(const QString& value, const QString& start)
{
    return value.startsWith(start, Qt::CaseInsensitive);
}

}  // namespace

void ReadFunctionEvents(const QString& path, const QStringList& eventNames, quint32* low, quint32* high)
{
    quint32 masks[2] = {0, 0};
    const PrivateProfile ini(path);
    for (int n = 1; n <= 64; ++n) {
        const QString value =
            ini.getString(QStringLiteral("Condition%1").arg(n), QStringLiteral("Value"), QString(), ValueBuffer);
        if (value.isEmpty())
            break;
        for (int event = 0; event < eventNames.size() && event < 64; ++event) {
            if (value.compare(eventNames[event], Qt::CaseInsensitive) == 0)
                masks[event / 32] |= quint32(1) << (event % 32);
        }
    }
    // Either result pointer may be null when the caller does not need that half.
    if (low)
        *low = masks[0];
    if (high)
        *high = masks[1];
}

int IsFunctionForTarget(const QString& path, const FunctionTarget& target)
{
    const PrivateProfile ini(path);
    int family = -1, group = -1, model = -1;
    if (target.family != -1) {
        const QChar digit = QChar(u'0' + target.family);
        // Only the first character of the value counts. Taking front() is allowed because
        // sectionVerdict stops at an empty value before it calls the match.
        family = sectionVerdict(ini, QStringLiteral("TargetTyp"),
                                [&](const QString& value) { return value.front() == digit; });
    }
    if (!target.group.isEmpty()) {
        group = sectionVerdict(ini, QStringLiteral("TargetGroup"),
                               [&](const QString& value) { return beginsWith(value, target.group); });
    }
    if (!target.model.isEmpty()) {
        model = sectionVerdict(ini, QStringLiteral("Targets"),
                               [&](const QString& value) { return beginsWith(value, target.model); });
    }
    // The first section with a verdict wins, so a model that is let in stays in even when its
    // family is excluded.
    for (int verdict : {model, group, family}) {
        if (verdict == 0 || verdict == 1)
            return verdict;
    }
    return 1;
}

void FunctionCatalogue::Build(const FunctionTarget& target, const QString& projectFolder,
                              const QString& programFolder, const QStringList& eventNames,
                              const QString& installedFolder)
{
    if (m_built)
        return;
    // Target and event names must be set before the first scan, because AddFunctionDefinition
    // judges each file by them.
    m_target = target;
    m_eventNames = eventNames;
    m_projectFolder = projectFolder;
    ScanFunctionFolder(m_projectFolder);
    m_installedFolder = installedFolder;
    ScanFunctionFolder(m_installedFolder);
    m_programFolder = programFolder;
    ScanFunctionFolder(m_programFolder);
    m_built = true;
}

QString FunctionCatalogue::systemFunctionFile(const QString& fileName) const
{
    // Definition files are named in any letter case.
    for (const QString* folder : {&m_installedFolder, &m_programFolder}) {
        const QString found = folder->isEmpty() ? QString() : findCaseBlind(*folder, fileName);
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    // Returned even when no such file exists, so a result is no proof that the file is there.
    return joinPath(m_programFolder, fileName);
}

void FunctionCatalogue::ScanFunctionFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // Definition files are named in any letter case ("BITSET.FCT"); found in name order.
    const QDir dir(toSlashes(folder));
    QFileInfoList all;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (file.fileName().endsWith(QLatin1String(".fct"), Qt::CaseInsensitive))
            all.append(file);
    }
    for (const QFileInfo& file : all) {
        // Only files that were kept count here; one that was turned down leaves no entry behind.
        if (!HasFunctionDefinition(file.fileName()))
            AddFunctionDefinition(folder, file.fileName());
    }
}

void FunctionCatalogue::AddFunctionDefinition(const QString& folder, const QString& fileName)
{
    const QString path = joinPath(folder, fileName);
    FunctionDefinition entry{fileName, 0, 0};
    ReadFunctionEvents(path, m_eventNames, &entry.lowEvents, &entry.highEvents);
    // The target sections are read only for files with at least one known event.
    if ((entry.lowEvents != 0 || entry.highEvents != 0) && IsFunctionForTarget(path, m_target) == 1)
        m_entries.append(entry);
}

int FunctionCatalogue::HasFunctionDefinition(const QString& fileName) const
{
    for (const FunctionDefinition& entry : m_entries) {
        if (entry.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return 1;
    }
    return 0;
}
