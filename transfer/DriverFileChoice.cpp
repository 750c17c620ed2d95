/*
 * Builds the list of selectable driver files once, in the constructor, and takes entry texts apart
 * again. The system file name gives a search pattern, each match in the device folder gives one
 * entry, and an empty result is replaced by the generic entry, so the list always has at least
 * one. classOf and fileOf depend on the two blanks the constructor puts between file and class.
 */
#include "DriverFileChoice.h"

#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"

#include <QDir>

namespace {

constexpr unsigned TextNone = 51532;
constexpr int GenericCode = 100;
constexpr int ClassSize = 80;

}  // namespace

DriverFileChoice::DriverFileChoice(const QString& programFolder, const QString& deviceFolder,
                                   const QString& systemFileName)
{
    const qsizetype dot = systemFileName.indexOf(u'.');
    const QString base = dot < 0 ? systemFileName : systemFileName.left(dot);
    const QString extension = dot < 0 ? QString() : systemFileName.mid(dot + 1);
    if (!systemFileName.isEmpty())
        m_pattern = QStringLiteral("%1_??_??_??_????.%2").arg(base, extension);

    const QString folder = deviceFolder.isEmpty() ? QString() : findCaseBlind(programFolder, deviceFolder);
    const QString info = findCaseBlind(programFolder, QStringLiteral("DriverInfo.cfg"));
    if (!m_pattern.isEmpty() && !folder.isEmpty()) {
        QDir dir(folder);
        dir.setNameFilters({m_pattern});
        dir.setFilter(QDir::Files);  // no QDir::CaseSensitive: the names match case-blind
        for (const QString& file : dir.entryList()) {
            // The code is the four characters after the last underscore: "name_01_02_03_1230.ext"
            // gives 1230, and resultCode makes 123 of it.
            const QString codeText = file.mid(file.lastIndexOf(u'_') + 1, 4);
            const QString driverClass = info.isEmpty()
                                            ? QStringLiteral("? ? ?")
                                            : PrivateProfile(info).getString(QStringLiteral("DriverClass"), codeText,
                                                                             QStringLiteral("? ? ?"), ClassSize);
            m_entries.append({file + QStringLiteral("  ") + driverClass, codeText.toInt()});
        }
    }
    if (m_entries.isEmpty())
        m_entries.append({loadText(TextNone) + QStringLiteral("  Generic"), GenericCode});
}

QString DriverFileChoice::classOf(const QString& entryText)
{
    // The first blank ends the file name, so the name itself must hold none.
    const qsizetype blank = entryText.indexOf(u' ');
    return blank < 0 ? QString() : entryText.mid(blank + 2);
}

QString DriverFileChoice::fileOf(const QString& entryText)
{
    const qsizetype blank = entryText.indexOf(u' ');
    return blank < 0 ? entryText : entryText.left(blank);
}
