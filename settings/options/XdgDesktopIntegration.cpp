/*
 * Makes the program the desktop's handler of a file type and gives the type back. Register
 * remembers the former handler in the program settings, writes the program's desktop entry,
 * describes the pin type to the desktop if needed and then sets the default through xdg-mime;
 * Unregister goes the other way. The folders, the program path and the function that runs tools
 * come from Setup, and the tools get the same folders in their environment, so they work on the
 * files written here. The end of the file chooses the integration in use.
 */
#include "XdgDesktopIntegration.h"

#include "Company.h"
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The settings section that keeps the handlers a registration replaced.
const QString BackupSection = QStringLiteral("File Associations");

// Only the system's program folders: what runs must not depend on PATH.
const QStringList ToolFolders = {QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"),
                                 QStringLiteral("/usr/local/bin")};

// The fallback is appended to the home folder as it stands, so it must begin with a slash.
QString xdgFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative base directory counts as unset on the desktop.
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

// QSaveFile replaces the target only in commit, so a failure leaves the old file whole. An error
// during write also makes commit fail, which is why the result of write is not tested.
bool writeWhole(const QString& path, const QByteArray& data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

// A value of a desktop entry's string type.
QString escapeEntryValue(const QString& text)
{
    // The text is walked once, so the backslashes added here are not escaped again.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// The entities that toHtmlEscaped produces for the angle brackets, the ampersand and the double
// quote are also valid in XML.
QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// The first MimeType line counts, and 9 is the length of its prefix. A value of "a/b;c/d;" gives
// two types. A file that cannot be opened gives an empty list, the same as an entry without types.
QStringList mimeTypesOf(const QString& desktopFile)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("MimeType=")))
            return line.mid(9).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

}  // namespace

// Blocks the caller until the tool ends, up to 10 seconds for the start and 30 for the run. A tool
// that is not found or does not end in time gives a default ToolResult.
ToolResult RunSystemTool(const QString& tool, const QStringList& arguments, const QStringList& environment)
{
    ToolResult result;
    const QString path = QStandardPaths::findExecutable(tool, ToolFolders);
    if (path.isEmpty())
        return result;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        // The first equals sign splits the entry, so a value may contain more of them. An entry
        // without a name is passed over.
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    process.setProgram(path);
    process.setArguments(arguments);
    // A tool that asks for input gets end of file instead of waiting until the time runs out.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10000) || !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

XdgDesktopIntegration::XdgDesktopIntegration(Setup setup) : m_setup(std::move(setup)) {}

XdgDesktopIntegration::Setup XdgDesktopIntegration::userSetup()
{
    return {xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")),
            xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")), QCoreApplication::applicationFilePath(),
            RunSystemTool};
}

// Any other extension gives an empty type, on which IsRegistered, Register and Unregister return
// false.
QString XdgDesktopIntegration::mimeTypeOf(const QString& ext)
{
    const QString e = ext.toLower();
    if (e == QLatin1String("mdb"))
        return QStringLiteral("application/vnd.ms-access");
    if (e == QLatin1String("zip"))
        return QStringLiteral("application/zip");
    if (e == QLatin1String("pin"))
        return QLatin1String(PinMimeType);
    return {};
}

QString XdgDesktopIntegration::execLine(const QString& programPath)
{
    // The entry format reserves these characters; a path without them stays bare, which
    // is also the form xdg-mime can follow back to the program.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : programPath)
        quote = quote || reserved.contains(c);
    QString program = programPath;
    // A percent sign begins a field code such as the %f added below, so one in the path has to be
    // doubled.
    program.replace(u'%', QLatin1String("%%"));
    if (quote) {
        QString quoted;
        for (const QChar c : program) {
            // Inside double quotes these four characters still have a meaning and need a
            // backslash.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        program = QStringLiteral("\"") + quoted + QStringLiteral("\"");
    }
    return program + QStringLiteral(" -nobanner %f");
}

QString XdgDesktopIntegration::desktopFilePath() const
{
    return m_setup.dataHome + QStringLiteral("/applications/") + QLatin1String(DesktopFileName);
}

QString XdgDesktopIntegration::pinPackagePath() const
{
    return m_setup.dataHome + QStringLiteral("/mime/packages/") + QLatin1String(PinPackageName);
}

QString XdgDesktopIntegration::mimeAppsPath() const { return m_setup.configHome + QStringLiteral("/mimeapps.list"); }

// The two folders are passed explicitly, so a tool does not fall back on other ones when Setup
// differs from the user's environment.
ToolResult XdgDesktopIntegration::run(const QString& tool, const QStringList& arguments) const
{
    if (!m_setup.runner)
        return {};
    return m_setup.runner(tool, arguments,
                          {QStringLiteral("XDG_DATA_HOME=") + m_setup.dataHome,
                           QStringLiteral("XDG_CONFIG_HOME=") + m_setup.configHome});
}

// Empty when no handler is set and also when the query fails; callers cannot tell the two apart.
QString XdgDesktopIntegration::currentHandler(const QString& mime) const
{
    const ToolResult result = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    return result.ok ? result.output.trimmed() : QString();
}

bool XdgDesktopIntegration::IsRegistered(const QString& ext)
{
    const QString mime = mimeTypeOf(ext);
    return !mime.isEmpty() && currentHandler(mime) == QLatin1String(DesktopFileName);
}

// Rebuilds the whole entry. Only the list of types is carried over from the old file, so
// registering zip after pin keeps both.
bool XdgDesktopIntegration::writeDesktopFile(const QString& addType, const QString& removeType) const
{
    QStringList types = mimeTypesOf(desktopFilePath());
    // An empty removeType removes nothing, as the list read from the file has no empty parts.
    types.removeAll(removeType);
    if (!addType.isEmpty() && !types.contains(addType))
        types.append(addType);
    // An entry without types is deleted, and one that does not exist counts as success.
    if (types.isEmpty())
        return !QFileInfo::exists(desktopFilePath()) || QFile::remove(desktopFilePath());
    QString product;
    g_GetProductName(&product);
    if (product.isEmpty())
        product = QStringLiteral("Vistrel");
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapeEntryValue(product) + u'\n';
    // The two escapes serve two layers, the command line and the entry's string value: a dollar
    // sign in the path gets one backslash from execLine, which escapeEntryValue then doubles.
    text += QStringLiteral("Exec=") + escapeEntryValue(execLine(m_setup.programPath)) + u'\n';
    text += QStringLiteral("Terminal=false\nCategories=Development;\n");
    text += QStringLiteral("MimeType=") + types.join(u';') + QStringLiteral(";\n");
    return writeWhole(desktopFilePath(), text.toUtf8());
}

bool XdgDesktopIntegration::writePinPackage(const QString& programName) const
{
    // The type's description as the program always named it.
    const QString comment = programName.left(7) + QStringLiteral(" Project");
    // Both values go in through one arg call, so a "%1" inside the name is not taken for a
    // placeholder.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                       "  <mime-type type=\"%1\">\n"
                                       "    <comment>%2</comment>\n"
                                       "    <glob pattern=\"*.pin\"/>\n"
                                       "  </mime-type>\n"
                                       "</mime-info>\n")
                            .arg(QLatin1String(PinMimeType), xmlEscaped(comment));
    return writeWhole(pinPackagePath(), xml.toUtf8());
}

// The former handler has to be asked for before xdg-mime replaces it, and the entry and the pin
// type must exist before the default points to them. A failed step returns false and leaves the
// earlier ones in place.
bool XdgDesktopIntegration::Register(const QString& ext)
{
    const QString mime = mimeTypeOf(ext);
    if (mime.isEmpty())
        return false;
    const QString key = ext.toLower();
    // The handler in place before the first registration is kept once.
    const QString previous = currentHandler(mime);
    // Our own entry is not saved as a predecessor, so registering a type twice does not make the
    // program its own backup.
    if (!previous.isEmpty() && previous != QLatin1String(DesktopFileName)
        && ProgramSettings::getString(BackupSection, key).isEmpty())
        ProgramSettings::writeString(BackupSection, key, previous);

    if (!writeDesktopFile(mime, QString()))
        return false;
    if (mime == QLatin1String(PinMimeType)) {
        if (!writePinPackage(QFileInfo(m_setup.programPath).completeBaseName()))
            return false;
        // The desktop reads the compiled database rather than the package file, so "*.pin" is not
        // matched to the type until this has run.
        if (!run(QStringLiteral("update-mime-database"), {m_setup.dataHome + QStringLiteral("/mime")}).ok)
            return false;
    }
    return run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QLatin1String(DesktopFileName), mime}).ok;
}

// Takes our entry out of the user's defaults by editing the list line by line, and leaves other
// handlers and sections as they are. A missing file has nothing to remove and counts as success.
bool XdgDesktopIntegration::removeDefault(const QString& mime) const
{
    QFile file(mimeAppsPath());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    QStringList out;
    bool inDefaults = false;
    bool changed = false;
    const QString prefix = mime + u'=';
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // Each header switches the state, so a line for the same type in another section is not
        // touched.
        if (trimmed.startsWith(u'['))
            inDefaults = trimmed == QLatin1String("[Default Applications]");
        if (inDefaults && trimmed.startsWith(prefix)) {
            QStringList handlers = trimmed.mid(prefix.size()).split(u';', Qt::SkipEmptyParts);
            // With our entry first and another handler second, the line is written back with the
            // other one alone. A line that named only our entry is dropped.
            if (handlers.removeAll(QLatin1String(DesktopFileName)) > 0) {
                changed = true;
                if (!handlers.isEmpty())
                    out.append(prefix + handlers.join(u';') + u';');
                continue;
            }
        }
        // The line goes out untrimmed, so what is not edited stays exactly as read.
        out.append(line);
    }
    // Without a match the file is not rewritten.
    return !changed || writeWhole(mimeAppsPath(), out.join(u'\n').toUtf8());
}

// Withdraws the type from our entry first, then hands it to the saved handler, or just removes our
// default when none was saved. The result is that of this last step.
bool XdgDesktopIntegration::Unregister(const QString& ext)
{
    const QString mime = mimeTypeOf(ext);
    if (mime.isEmpty())
        return false;
    const QString saved = ProgramSettings::getString(BackupSection, ext.toLower());
    // Our entry no longer offers the type; a failure there does not keep the type ours.
    writeDesktopFile(QString(), mime);
    // The database is rebuilt only when a package file was there and could be removed.
    if (mime == QLatin1String(PinMimeType) && QFile::exists(pinPackagePath()) && QFile::remove(pinPackagePath()))
        run(QStringLiteral("update-mime-database"), {m_setup.dataHome + QStringLiteral("/mime")});
    if (!saved.isEmpty() && saved != QLatin1String(DesktopFileName))
        return run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), saved, mime}).ok;
    return removeDefault(mime);
}

namespace {

// Not owned: whoever sets it must keep it alive until it is replaced or reset with null.
DesktopIntegration* g_integration = nullptr;

}  // namespace

DesktopIntegration& desktopIntegration()
{
    if (g_integration)
        return *g_integration;
    // Built at the first call that finds no other integration set. The folders and the program
    // path are read at that moment and kept, so the application object must exist by then and
    // later changes of the environment are not seen.
    static XdgDesktopIntegration user(XdgDesktopIntegration::userSetup());
    return user;
}

void setDesktopIntegration(DesktopIntegration* integration) { g_integration = integration; }
