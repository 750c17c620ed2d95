/*
 * Finds the plug-in libraries of a folder in name order, keeps the usable ones loaded and calls
 * them by list index. An index must lie between 0 and count() - 1 and is void after clear().
 */
#include "ImportPlugins.h"

#include "Module.h"

#include <QDir>

ImportPlugins::ImportPlugins(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QStringList files =
        folder.entryList({QStringLiteral("IMP___*.so")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        std::unique_ptr<Module> module = Module::open(folder.absoluteFilePath(file).toStdString());
        if (!module)
            continue;
        const auto describe = module->function<ImportGetDescriptionFn>("GetDescription");
        const auto create = module->function<ImportCreateSheetFn>("CreateEcxelSheet");
        if (!describe || !create)
            continue;  // closed as the module goes
        char buffer[512] = {};
        const int length = describe(buffer, int(sizeof buffer));
        // Ends the text even if the plug-in filled the whole buffer, since fromUtf8 reads up to
        // the zero.
        buffer[sizeof buffer - 1] = 0;
        const QString text = length > 0 ? QString::fromUtf8(buffer).trimmed() : QString();
        if (text.isEmpty())
            continue;
        // The module is stored beside create because the function pointer is valid only while its
        // library stays loaded.
        m_plugins.push_back({std::move(module), create, text});
    }
}

// Defined here, where Module is a complete type, as unique_ptr needs to delete it.
ImportPlugins::~ImportPlugins() = default;

QString ImportPlugins::fileName(int index) const
{
    return QString::fromStdString(m_plugins[size_t(index)].module->fileName());
}

void ImportPlugins::createWorkbook(int index, const QString& path) const
{
    const QByteArray utf8 = path.toUtf8();
    m_plugins[size_t(index)].create(utf8.constData());
}

void ImportPlugins::clear()
{
    m_plugins.clear();
}
