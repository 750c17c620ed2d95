#pragma once
// The import plug-ins of the program folder ("IMP___*.so"), bound for one import
// command: each turns some other source into an exchange workbook. A library that does
// not load, lacks one of the two exports or describes itself with an empty text is
// closed again and not listed. Destroying the list closes every library.
//
//     ImportPlugins plugins(programFolder);
//     for (int i = 0; i < plugins.count(); ++i) show(plugins.description(i));
//     plugins.createWorkbook(chosen, path);
//     plugins.clear();   // before the import itself runs
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Module;

extern "C" {
// Fills buf (UTF-8, zero-ended, at most size bytes) and answers the text's length.
typedef int (*ImportGetDescriptionFn)(char* buf, int size);
// Writes the exchange workbook to the path (UTF-8); the path stays the caller's.
typedef void (*ImportCreateSheetFn)(const char* utf8Path);
}

class ImportPlugins {
public:
    explicit ImportPlugins(const QString& programFolder);
    ~ImportPlugins();
    ImportPlugins(const ImportPlugins&) = delete;
    ImportPlugins& operator=(const ImportPlugins&) = delete;

    int count() const { return int(m_plugins.size()); }
    const QString& description(int index) const { return m_plugins[size_t(index)].description; }
    QString fileName(int index) const;
    // Runs the plug-in's CreateEcxelSheet with the path.
    void createWorkbook(int index, const QString& path) const;
    void clear();

private:
    struct Plugin {
        std::unique_ptr<Module> module;
        ImportCreateSheetFn create = nullptr;
        QString description;
    };
    std::vector<Plugin> m_plugins;
};
