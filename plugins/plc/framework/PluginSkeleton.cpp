/*
 * Keeps the module-wide state of a plug-in and answers questions about its protocol list.
 * AttachPlugin fills the globals and has to run first, since the lookups by index or type read
 * g_ProtocolList and the profile paths build on g_ProgramFolder. CheckLanguageSection may later
 * change g_LanguageCode. The IP text functions are independent of this state.
 */
#include "PluginSkeleton.h"

#include "Module.h"
#include "ProfileFile.h"
#include "ProfilePaths.h"

#include <QDir>

void* g_hPluginModule = nullptr;
void* g_hPluginResources = nullptr;
QString g_ProgramFolder;
QString g_LanguageCode = QStringLiteral("___");
QList<sProtocolEntry> g_ProtocolList;
QObject* g_FirstPcPage = nullptr;
HostLookupFn g_HostLookup = nullptr;

namespace {

extern "C" {
// Has to match the GetProtocolName export of the other plug-ins, because a function fetched by
// name gets no check from the compiler.
typedef int (*ForeignProtocolNameFn)(int index, QString* name);
}

}  // namespace

QString PackIpText(int a, int b, int c, int d)
{
    const quint32 value = (quint32(a) & 0xFF) << 24 | (quint32(b) & 0xFF) << 16 | (quint32(c) & 0xFF) << 8
                          | (quint32(d) & 0xFF);
    return PackIpText(value);
}

QString PackIpText(quint32 value)
{
    return QLatin1Char('K') + QString::number(qint32(value));
}

qint32 UnpackIpText(const QString& text)
{
    if (text.size() < 2)
        return 0;
    // Leading sign and digits only, as the C library reads it; the value wraps to 32 bits.
    const QStringView rest = QStringView(text).mid(1).trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == u'-' || rest[i] == u'+'))
        negative = rest[i++] == u'-';
    qint64 value = 0;
    // The limit of 2^40 keeps the multiplication within 64 bits however many digits follow.
    // Wrapping afterwards makes "K3232235786" and "K-1062731510" the same address.
    for (; i < rest.size() && rest[i].isDigit() && value < (qint64(1) << 40); ++i)
        value = value * 10 + rest[i].digitValue();
    return qint32(quint32(quint64(negative ? -value : value)));
}

QString LanguageCodeOfModule(const QString& languageModuleName)
{
    return languageModuleName.mid(3, 3);
}

int SkeletonProtocolName(int index, QString* name)
{
    // The -1 past the end is also the mark at which CollectForeignProtocols stops asking.
    if (index < 0 || index >= g_ProtocolList.size())
        return -1;
    if (name)
        *name = g_ProtocolList[index].name;
    return g_ProtocolList[index].protocolType;
}

int SkeletonPageIndex(int protocolType)
{
    for (int i = 0; i < g_ProtocolList.size(); ++i)
        if (g_ProtocolList[i].protocolType == protocolType)
            return i;
    return -1;
}

QString ProtocolProfileOf(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= g_ProtocolList.size())
        return QString();
    return protocolProfilePath(g_ProgramFolder, g_ProtocolList[pageIndex].driverTag);
}

void CheckLanguageSection(int pageIndex)
{
    const QString path = ProtocolProfileOf(pageIndex);
    // An index outside the list has no profile and leaves the language code alone.
    if (path.isEmpty())
        return;
    if (ProfileFile(path).sectionKeys(g_LanguageCode).isEmpty())
        g_LanguageCode = QStringLiteral("GB_");
}

QString GetPluginFileVersion(const QString& path)
{
    std::unique_ptr<Module> module = Module::open(path.toStdString());
    return module ? QString::fromStdString(module->version()) : QString();
}

QList<quint16> CollectForeignProtocols(const QString& programFolder, const QString& ownFileName)
{
    QList<quint16> types;
    for (const std::string& file : findModules(programFolder.toStdString(), "PLC___*.so")) {
        const QString path = QString::fromStdString(file);
        if (QFileInfo(path).fileName().compare(ownFileName, Qt::CaseInsensitive) == 0)
            continue;
        // Our libraries do no work when loaded, so opening one to read its version is safe.
        std::unique_ptr<Module> module = Module::open(file);
        if (!module || majorVersion(module->version()) != 2)
            continue;
        // The function belongs to the opened module, so it is called only while the module object
        // of this round is alive.
        auto protocolName = module->function<ForeignProtocolNameFn>("GetProtocolName");
        if (!protocolName)
            continue;
        QString name;
        // The limit ends the loop even for a plug-in that does not answer -1; it equals the number
        // of values a quint16 can hold.
        for (int index = 0; index < 0x10000; ++index) {
            const int type = protocolName(index, &name);
            if (type == -1)
                break;
            types.append(quint16(type));
        }
    }
    return types;
}

void FreeProfileList()
{
    g_ProtocolList.clear();
}

int AttachPlugin(HostLookupFn lookup, const QString& programFolder, const QString& ownFileName, void* ownModule)
{
    g_HostLookup = lookup;
    g_hPluginModule = g_hPluginResources = ownModule;
    g_ProgramFolder = programFolder;
    // An empty folder stays empty, since adding the separator would turn it into the root
    // directory.
    if (!g_ProgramFolder.isEmpty() && !g_ProgramFolder.endsWith(u'/'))
        g_ProgramFolder += u'/';
    // Clearing first means that a repeated attach without a list file ends with an empty list and
    // returns 1, not with the entries of the earlier attach.
    FreeProfileList();
    if (QFileInfo::exists(protocolListPath(g_ProgramFolder)))
        g_ProtocolList = ReadProfileList(g_ProgramFolder, CollectForeignProtocols(g_ProgramFolder, ownFileName));
    return g_ProtocolList.isEmpty() ? 1 : 0;
}
