/*
 * Finds a description and a version to show for a file. A shared library is recognised by its
 * content and asked for its exported version; any other file is handled by the last three letters
 * of its path, from its profile entries or its name. Both results start as "----", and a helper
 * overwrites only what it can tell.
 */
#include "FileVersion.h"

#include "CaseBlindLookup.h"
#include "Module.h"
#include "PrivateProfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kNone = QStringLiteral("----");
constexpr int kValueSize = 101;  // values of at most 100 characters

// Checks the four bytes that open every ELF file, so that other files are never handed to
// Module::open.
bool isSharedLibrary(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF", 4);
}

// The version a library exports; false when it is no library of ours.
bool moduleVersion(const QFileInfo& info, QString* description, QString* version)
{
    if (!isSharedLibrary(info.filePath()))
        return false;
    const auto module = Module::open(info.absoluteFilePath().toStdString());
    if (!module || !module->symbol(ModuleVersionSymbol))
        return false;
    *version = QString::fromStdString(module->version());
    if (version->isEmpty())
        *version = kNone;
    *description = info.fileName();
    return true;
}

// The version comes from the file itself, the description from the Profile.Prf beside it, where a
// section's DriverTag equals the base name. Without a match the base name stays.
void profileVersion(const QFileInfo& info, QString* description, QString* version)
{
    *version = PrivateProfile(info.filePath()).getString(QStringLiteral("Version"), QStringLiteral("Ver"), kNone,
                                                         kValueSize);
    // The index file itself gets a fixed mark instead of a name.
    if (info.fileName().endsWith(QStringLiteral("Profile.Prf"), Qt::CaseInsensitive)) {
        *description = QStringLiteral("@PRF@");
        return;
    }
    *description = info.completeBaseName();
    const QString index = findCaseBlind(info.absolutePath(), QStringLiteral("Profile.Prf"));
    if (index.isEmpty())
        return;
    const PrivateProfile profile(index);
    // Sections are numbered from 0 without gaps: the first one that has no DriverTag ends the
    // search, and later ones are not seen.
    for (int n = 0;; ++n) {
        const QString section = QString::number(n);
        if (!profile.hasKey(section, QStringLiteral("DriverTag")))
            return;
        if (profile.getString(section, QStringLiteral("DriverTag")).compare(*description, Qt::CaseInsensitive) == 0) {
            const QString name = profile.getString(section, QStringLiteral("Name"));
            if (!name.isEmpty())
                *description = name;
            return;
        }
    }
}

void deviceFileVersion(const QFileInfo& info, QString* description)
{
    // "dev___AB.dev" is the update of device AB; what is left without an extension
    // ("dev.dev") names no device.
    QString name = info.fileName();
    // "dev___AB.dev" loses six characters to become "AB.dev", then its extension, giving "AB
    // Update". "dev.dev" leaves "v" without a dot, which the lower bound of 0 cuts to nothing.
    name = name.size() <= 6 ? QString() : name.mid(6);
    name.truncate(std::max<qsizetype>(name.lastIndexOf(u'.'), 0));
    *description = name + QStringLiteral(" Update");
}

// The number is shown as the file stores it, behind a "0x" that is only text; a missing one gives
// "Fct#: 0x----".
void functionFileVersion(const QFileInfo& info, QString* description, QString* version)
{
    const PrivateProfile file(info.filePath());
    const QString section = QStringLiteral("Function");
    *version = file.getString(section, QStringLiteral("Version"), kNone, kValueSize);
    *description = QStringLiteral("Fct#: 0x") + file.getString(section, QStringLiteral("Number"), kNone, kValueSize);
}

}  // namespace

int g_GetVersion(const QString& path, QString* description, QString* version)
{
    // Stand in for results the caller does not want, so the helpers can write through both
    // pointers untested.
    QString ownDescription;
    QString ownVersion;
    if (!description)
        description = &ownDescription;
    if (!version)
        version = &ownVersion;
    *description = kNone;
    *version = kNone;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return 0;
    // Tried before the extension, so a library of ours is recognised under any file name.
    if (moduleVersion(info, description, version))
        return 1;
    const QString kind = path.right(3);
    if (kind.compare(u"prf", Qt::CaseInsensitive) == 0)
        profileVersion(info, description, version);
    else if (kind.compare(u"dev", Qt::CaseInsensitive) == 0)
        deviceFileVersion(info, description);
    else if (kind.compare(u"fct", Qt::CaseInsensitive) == 0)
        functionFileVersion(info, description, version);
    // Also reached for an unknown extension: 1 says that the file exists, not that a version was
    // found.
    return 1;
}
