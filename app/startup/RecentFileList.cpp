/*
 * Keeps the list in memory and touches the settings file just in ReadList and WriteList. Add and
 * Remove change the memory and the menu, so a change outlasts the run if WriteList follows.
 * ReadList leaves the menu as it is; UpdateMenu has to follow it.
 */
#include "RecentFileList.h"

#include "CommandIds.h"
#include "CommandRegistry.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("Recent File List");

QString key(int i) { return QStringLiteral("File%1").arg(i + 1); }

}  // namespace

void RecentFileList::ReadList()
{
    m_entries.clear();
    const PrivateProfile ini = ProgramSettings::profile();
    for (int i = 0; i < MaxEntries; ++i) {
        const QString path = ini.getString(Section, key(i));
        // Empty keys are skipped, so gaps close: with just File1 and File3 set, they become
        // entries 0 and 1.
        if (!path.isEmpty())
            m_entries.append(path);
    }
}

void RecentFileList::WriteList() const
{
    PrivateProfile ini = ProgramSettings::profile();
    // Keys past the end are deleted, or removed entries would return at the next read.
    for (int i = 0; i < MaxEntries; ++i) {
        if (i < m_entries.size())
            ini.writeString(Section, key(i), m_entries.at(i));
        else
            ini.deleteKey(Section, key(i));
    }
}

void RecentFileList::Add(const QString& path)
{
    // Runs backwards because removeAt shifts the later entries down.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).compare(path, Qt::CaseInsensitive) == 0)
            m_entries.removeAt(i);
    }
    m_entries.prepend(path);
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
    UpdateMenu();
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
    UpdateMenu();
}

void RecentFileList::UpdateMenu() const
{
    CommandRegistry& registry = theCommandRegistry();
    for (int i = 0; i < MaxEntries; ++i) {
        QAction* action = registry.action(Cmd::FileMru1 + i);
        const bool used = i < m_entries.size();
        action->setVisible(used);
        // The path goes in last, so a %1 in it stays plain text.
        if (used)
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(m_entries.at(i))));
    }
}
