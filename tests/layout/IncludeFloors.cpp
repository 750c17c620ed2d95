/*
 * Checks the direction of the quoted includes in a source tree against an order of top-level
 * folders written down in a README. One function lists the files, another turns the README's text
 * into a number per folder, and the scan takes both results. It indexes the headers by bare name,
 * resolves each include to a file of the list, and reports those whose folder has the higher
 * number. Paths are compared as text, relative to one root and with '/' separators, so the list
 * and the root handed to the scan have to belong together.
 */
#include "IncludeFloors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace layout {

QStringList treeFiles(const QString& root)
{
    QStringList files;
    const QDir dir(root);
    // Only folders are walked, so files lying directly in root are not listed. The prefix test
    // below leaves out each top-level folder whose name starts with "build", whatever follows.
    for (const QString& top : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (top.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(dir.filePath(top), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(dir.relativeFilePath(it.next()));
    }
    return files;
}

namespace {

bool isSource(const QString& path)
{
    static const QStringList endings = {".h", ".hpp", ".cpp", ".c", ".cxx"};
    for (const QString& ending : endings) {
        if (path.endsWith(ending))
            return true;
    }
    return false;
}

bool isHeader(const QString& path) { return path.endsWith(".h") || path.endsWith(".hpp"); }

QString topFolder(const QString& path)
{
    const int slash = path.indexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

QString folderOf(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

// Leading folders two paths share.
int sharedFolders(const QString& a, const QString& b)
{
    const QStringList x = folderOf(a).split('/');
    const QStringList y = folderOf(b).split('/');
    int n = 0;
    // Example: plugins/plc/tabula/Answers.cpp shares two folders with
    // plugins/plc/framework/Profile.h and none with serial/Profile.h.
    while (n < x.size() && n < y.size() && x[n] == y[n])
        ++n;
    return n;
}

// Works on the text alone: "platform/../app/Top.h" becomes "app/Top.h". A ".." with nothing before
// it is dropped, so the result cannot climb above the root.
QString normalised(const QString& path)
{
    QStringList out;
    for (const QString& part : path.split('/')) {
        if (part == "..") {
            if (!out.isEmpty())
                out.removeLast();
        } else if (!part.isEmpty() && part != ".") {
            out.append(part);
        }
    }
    return out.join('/');
}

}  // namespace

QHash<QString, int> readFloors(const QString& readmeText)
{
    // The layout section's line "Floors, from the ground: `a/`, `b/` → `c/` → …".
    QHash<QString, int> floors;
    const int section = readmeText.indexOf(QStringLiteral("\n## Layout"));
    if (section < 0)
        return floors;
    const int start = readmeText.indexOf(QStringLiteral("Floors, from the ground:"), section);
    if (start < 0)
        return floors;
    // The list may wrap over several lines; it ends at the first blank line or with the text.
    int end = readmeText.indexOf(QStringLiteral("\n\n"), start);
    if (end < 0)
        end = readmeText.size();
    const QString line = readmeText.mid(start, end - start);
    static const QRegularExpression folder(QStringLiteral("`([A-Za-z0-9_]+)/`"));
    int level = 0;
    // Folders between two arrows share a level: "`a/`, `b/` → `c/`" gives a and b 0 and c 1. A
    // step that names no folder uses up no level.
    for (const QString& step : line.split(QChar(0x2192))) {
        auto it = folder.globalMatch(step);
        bool any = false;
        while (it.hasNext()) {
            floors.insert(it.next().captured(1), level);
            any = true;
        }
        if (any)
            ++level;
    }
    return floors;
}

IncludeScan scanIncludes(const QString& root, const QStringList& files, const QHash<QString, int>& floors)
{
    IncludeScan scan;
    QHash<QString, QStringList> headersByName;
    QSet<QString> known;
    // All files have to be indexed before the first include is resolved, because an include may
    // name a header that comes later in the list. Headers under tests stay out of the index by
    // name.
    for (const QString& file : files) {
        known.insert(file);
        if (isHeader(file) && topFolder(file) != "tests")
            headersByName[file.mid(file.lastIndexOf('/') + 1)].append(file);
    }

    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QSet<QString> offFloor;
    for (const QString& file : files) {
        const QString top = topFolder(file);
        if (!isSource(file) || top.isEmpty() || top == "tests")
            continue;
        if (!floors.contains(top)) {
            offFloor.insert(top);
            continue;
        }
        if (file == "app/main.cpp")
            continue;
        QFile source(root + '/' + file);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&source);
        int lineNumber = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNumber;
            const auto match = include.match(line);
            if (!match.hasMatch())
                continue;
            const QString name = match.captured(1);
            // As the compiler does: beside the including file first, then the include folders,
            // of which the one nearest the including file is the one its target names.
            QString header = normalised(folderOf(file) + '/' + name);
            if (!known.contains(header)) {
                // Two headers of one name equally near: the lower one is taken, so a tie never
                // reports an include that may be right.
                header.clear();
                // Starting below zero lets a candidate that shares no folder with the including
                // file still be taken.
                int best = -1;
                for (const QString& candidate : headersByName.value(name.mid(name.lastIndexOf('/') + 1))) {
                    // The whole path as written has to match: "sub/Deep.h" finds app/sub/Deep.h.
                    // The added '/' keeps it from matching a folder whose name merely ends in
                    // "sub".
                    if (candidate != name && !candidate.endsWith('/' + name))
                        continue;
                    const int shared = sharedFolders(file, candidate);
                    if (shared > best
                        || (shared == best && floors.value(topFolder(candidate)) < floors.value(topFolder(header)))) {
                        best = shared;
                        header = candidate;
                    }
                }
            }
            if (header.isEmpty())
                continue;  // a system or generated header
            const QString target = topFolder(header);
            if (floors.contains(target) && floors.value(target) > floors.value(top))
                scan.upward.append({file, lineNumber, header});
        }
    }
    // The set has no fixed order; sorting makes the result the same on each run.
    scan.foldersOffFloor = QStringList(offFloor.begin(), offFloor.end());
    scan.foldersOffFloor.sort();
    return scan;
}

}  // namespace layout
