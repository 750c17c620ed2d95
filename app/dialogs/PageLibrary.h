#pragma once
// The page library of a target device: "Projects/Import_<device>.mdb" below the program
// folder, or its ".zip" unpacked into the data folder's "Projects/". Its pages of [State]
// 1 are offered; the chosen ones are exported from it with everything they reference and
// imported into the project.
#include "SecondProjectReader.h"

#include <QList>
#include <QString>

#include <functional>

class CDaoUserRecordset;
class CVisuDoc;

class PageLibrary {
public:
    static constexpr int MostPages = 200;

    struct Page {
        qint32 id = 0;
        QString name;
        qint32 flags = 0;
    };

    PageLibrary();
    ~PageLibrary();

    // A device name that can be part of a file name: not empty, no path separator, no "..".
    static bool isSafeDeviceName(const QString& device);
    // "Projects/Import_<device>.mdb".
    static QString libraryName(const QString& device);
    // The page kind (9 to 13) of a library row's [Flags]; 0 for none.
    static int pageKind(qint32 flags);
    // Unpacks the archive into the folder.
    using Unpacker = std::function<void(const QString& archive, const QString& folder)>;
    // The library file to open: the program folder's, else the one unpacked from its
    // archive into the data folder (unpack runs first). Empty for an unsafe device name;
    // the program folder's path when neither file exists.
    static QString locate(const QString& programFolder, const QString& dataFolder, const QString& device,
                          const Unpacker& unpack);
    // Whether a library or its archive is there for the device.
    static bool exists(const QString& programFolder, const QString& device);

    // Opens the library to read it (through its open document when this program has it
    // open): 0, or the number of the text that says why not.
    unsigned open(const QString& path);
    const QString& path() const { return m_path; }
    // The pages offered: [State] 1 and an id above 0, in the library's order.
    QList<Page> pages() const { return m_pages; }
    // Exports the pages (the first 200; in modes 9 to 13 only the pages of that kind) and
    // imports them into the project: the number of pages taken, -1 on failure.
    int importInto(CVisuDoc* doc, const QList<qint32>& ids, int mode);

private:
    QString m_path;
    SecondProjectReader m_library;
    QList<Page> m_pages;
};
