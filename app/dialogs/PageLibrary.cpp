/*
 * Finds the page library that belongs to a device, lists its pages and copies chosen ones into a
 * project. The calls build on each other: locate yields a path, open reads the page list from it
 * and keeps the database open, and importInto needs both. The copy runs through an export from the
 * library into a byte stream, which an import then reads into the document.
 */
#include "PageLibrary.h"

#include "CDaoUserRecordset.h"
#include "CExport.h"
#include "CImport.h"
#include "CaseBlindLookup.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DocumentExport.h"
#include "DocumentImport.h"
#include "Filter.h"
#include "ProjectSchema.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned TextNotFound = 51562;
constexpr unsigned TextEarlierVersion = 82762;
constexpr int PageCode = 'P';

}  // namespace

PageLibrary::PageLibrary() = default;
PageLibrary::~PageLibrary() = default;

bool PageLibrary::isSafeDeviceName(const QString& device)
{
    // The name becomes part of a relative path, so anything that could lead out of the Projects
    // folder or name a drive is refused.
    return !device.isEmpty() && !device.contains(u'/') && !device.contains(u'\\') && !device.contains(u"..")
           && !device.contains(u':');
}

QString PageLibrary::libraryName(const QString& device)
{
    return QStringLiteral("Projects/Import_") + device + QStringLiteral(".mdb");
}

int PageLibrary::pageKind(qint32 flags)
{
    // Only bits 4 to 7 decide: flags 0x35 give 0x30 and so kind 11. Values from 0x60 up have no
    // kind.
    switch (flags & 0xF0) {
    case 0x00: return 9;
    case 0x10: return 12;
    case 0x20:
    case 0x30: return 11;
    case 0x40: return 13;
    case 0x50: return 10;
    default: return 0;
    }
}

bool PageLibrary::exists(const QString& programFolder, const QString& device)
{
    if (!isSafeDeviceName(device))
        return false;
    const QString name = libraryName(device);
    // Cutting three characters drops "mdb" but keeps the dot, so the archive has the same name
    // ending in ".zip". Nothing is unpacked for this check.
    return !findCaseBlind(programFolder, name).isEmpty()
           || !findCaseBlind(programFolder, name.left(name.size() - 3) + QStringLiteral("zip")).isEmpty();
}

QString PageLibrary::locate(const QString& programFolder, const QString& dataFolder, const QString& device,
                           const Unpacker& unpack)
{
    if (!isSafeDeviceName(device))
        return QString();
    const QString name = libraryName(device);
    const QString database = findCaseBlind(programFolder, name);
    if (!database.isEmpty())
        return database;
    const QString archive = findCaseBlind(programFolder, name.left(name.size() - 3) + QStringLiteral("zip"));
    // With neither file present the expected path is still returned, so the caller has a file name
    // to open or report.
    if (archive.isEmpty())
        return QDir(programFolder).filePath(name);
    // The program folder is read-only: the archive unpacks into the data folder.
    const QString target = QDir(dataFolder).filePath(QStringLiteral("Projects"));
    QDir().mkpath(target);
    if (unpack)
        unpack(archive, target + u'/');
    // The folder is searched again because the unpacked file may differ in case from the built
    // name, or may not be there when unpacking failed.
    const QString unpacked = findCaseBlind(target, QFileInfo(name).fileName());
    return unpacked.isEmpty() ? QDir(target).filePath(QFileInfo(name).fileName()) : unpacked;
}

unsigned PageLibrary::open(const QString& path)
{
    // Path and page list are reset before opening, so a failed open never leaves the pages of an
    // earlier library on offer.
    m_path = path;
    m_pages.clear();
    dao::Error error;
    if (!m_library.open(path, &error))
        return error.kind == dao::ErrorKind::JetDatabase ? TextEarlierVersion : SecondProjectReader::refusalText(error);
    CDaoUserRecordset set(VFTAST_Def, m_library.database());
    set.SetDisplayMode(0);
    if (set.FindTable() <= 0 || set.Open(QString(), 3) != 0) {
        m_library.close();
        return TextNotFound;
    }
    const dao::Filter offered =
        dao::Filter::equals(u"[State]", 1) && dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0);
    svFTAST row;
    for (int rc = set.Find(offered, &row); rc == 0; rc = set.FindNext(&row))
        m_pages.append({row.CommonID, row.Name, row.Flags});
    return 0;
}

int PageLibrary::importInto(CVisuDoc* doc, const QList<qint32>& ids, int mode)
{
    if (!doc || !m_library.database())
        return -1;
    DocumentExport source(doc);
    CExport out;
    out.Init(&source, m_library.database(), nullptr);
    int taken = 0;
    int index = 0;
    // The limit cuts the id list before the checks below, so skipped ids use it up too: with 250
    // ids, of which 50 among the first 200 are of another kind, 150 pages are taken.
    for (const qint32 id : ids.mid(0, MostPages)) {
        const auto page = std::find_if(m_pages.begin(), m_pages.end(), [id](const Page& p) { return p.id == id; });
        if (page == m_pages.end())
            continue;
        // A mode outside 9 to 13 takes pages of every kind; within it, a page without a kind never
        // matches.
        if (mode >= 9 && mode <= 13 && pageKind(page->flags) != mode)
            continue;
        // The running number starts at 1 and advances only for pages really exported, so it has no
        // gaps.
        out.ExportObject(PageCode, id, ++index);
        ++taken;
    }
    // Nothing chosen is no failure: the project stays untouched and 0 is returned.
    if (taken == 0)
        return 0;
    // The transfer list goes from the export to the import directly: the user's
    // clipboard keeps what it holds.
    const QByteArray list = out.Serialize();
    DocumentImport target(doc);
    CImport in;
    in.Init(&target, QString(), nullptr);
    if (!in.ReadStream(list) || in.OpenSourceDatabase(QString()) != 0)
        return -1;
    if (in.ImportAll() < 0)
        return -1;
    doc->ReloadNameLists();
    return taken;
}
