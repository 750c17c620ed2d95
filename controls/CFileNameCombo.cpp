/*
 * Lists the picture folders of the program and the project, and turns stored names into a selected
 * entry plus a bare file name, and back. The entries must be in the combo before BindFolders runs,
 * which FillFolders takes care of. Binding gives the entries their group as item data (0 project,
 * 1 common) and their folder in m_names under the same index. Looking up a name or selecting an
 * entry relies on both and leaves the folder in m_strPath.
 */
#include "CFileNameCombo.h"

#include "AppContext.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "SubFolderNames.h"
#include "UserMessages.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

constexpr unsigned TextFolderNotListed = 51577;
constexpr unsigned TextPictureMissing = 51578;

QString withSlash(const QString& folder)
{
    // cleanPath strips a closing slash except from a root, hence the test before adding one. With
    // one fixed form, folders can be compared as text and a file name can simply be appended.
    QString f = QDir::cleanPath(toSlashes(folder));
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// The folder part of a stored name, up to its last separator.
QString folderPart(const QString& name)
{
    // Either separator may occur; a missing one counts as -1, so the later of the two wins.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : name.left(cut + 1);
}

// The folder of an entry inside its picture folder; the picture folder itself for an
// entry without a folder name.
QString entryPath(const QString& base, const QString& entry)
{
    return entry.isEmpty() ? base : resolveCaseBlind(base, entry);
}

}  // namespace

CFileNameCombo::CFileNameCombo(QWidget* parent) : QComboBox(parent) {}

namespace {

// Entries "prefix folder" of a picture folder and its sub-folders, as BindFolders reads them.
void addFolderEntries(CFileNameCombo* combo, const QString& prefix, const QString& root)
{
    // The bare prefix stands for the picture folder itself. It is added before the folder is
    // checked, so the block has at least this entry.
    combo->addItem(prefix);
    if (root.isEmpty() || !QDir(root).exists())
        return;
    QStringList subs;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Written as in stored names, with backslashes and a closing one: the sub-folder A/B becomes
    // "A\B\", to which a file name can be joined directly.
    while (it.hasNext())
        subs << QDir(root).relativeFilePath(it.next()).replace(QLatin1Char('/'), QLatin1Char('\\')) + QLatin1Char('\\');
    subs.sort(Qt::CaseInsensitive);
    for (const QString& sub : subs)
        combo->addItem(prefix + sub);
}

}  // namespace

void CFileNameCombo::FillFolders(CVisuDoc* document)
{
    const QString sub = QString(GraficSubFolder);
    const QString common = appContext().programFolder.isEmpty() ? QString() : joinPath(appContext().programFolder, sub);
    const QString project = document ? joinPath(document->GetProjectFolder(), sub) : QString();
    clear();
    // The common block first; the project's block is always there, even before its folder is.
    if (!common.isEmpty() && QDir(common).exists())
        addFolderEntries(this, QStringLiteral("C: "), common);
    addFolderEntries(this, QStringLiteral("P: "), project);
    BindFolders(document);
}

// Walks back from the end while the entry before still has group 0. Groups 1, 1, 0, 0, 0 give
// index 2; an empty combo gives 0.
int CFileNameCombo::ProjectEntry() const
{
    int first = count() - 1;
    while (first > 0 && itemData(first - 1).toInt() == 0)
        --first;
    return std::max(first, 0);
}

// Reads the entries from the end, because the last block belongs to the project. It rewrites their
// texts with the picture sub-folder in them, so it must run once for a set of entries: a second
// run would take that sub-folder as part of the folder name.
void CFileNameCombo::BindFolders(CVisuDoc* document)
{
    const QString sub = QString(GraficSubFolder);
    m_strCommonFolder = withSlash(joinPath(appContext().programFolder, sub));
    m_strProjectFolder = document ? withSlash(joinPath(document->GetProjectFolder(), sub)) : QString();
    m_names = QStringList();
    // Filled to full length first, so that entries the loop below does not reach still have a
    // name, an empty one.
    for (int i = 0; i < count(); ++i)
        m_names.append(QString());
    int group = 0;
    QString prefix;
    for (int i = count() - 1; i >= 0; --i) {
        const QString text = itemText(i);
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        const QString entryPrefix = blank < 0 ? QString() : text.left(blank + 1);
        const QString folder = blank < 0 ? text : text.mid(blank + 1);
        if (i < count() - 1 && entryPrefix != prefix) {
            // The first change of prefix starts group 1. A second change ends the loop, and the
            // entries above it keep their text and get no group.
            if (++group > 1)
                break;
        }
        prefix = entryPrefix;
        m_names[i] = folder;
        setItemText(i, entryPrefix + sub + folder);
        setItemData(i, group);
    }
}

int CFileNameCombo::findPicture(const QString& name, QString* found) const
{
    // Stored names come from project rows: only names inside the picture folders count.
    if (!isConfinedName(name))
        return -1;
    // The array index is the group number, so the order here sets both the search order and the
    // result.
    const QString folders[2] = {m_strProjectFolder, m_strCommonFolder};
    for (int group = 0; group < 2; ++group) {
        if (folders[group].isEmpty())
            continue;
        const QString path = findCaseBlind(folders[group], name);
        // isFile turns away a folder that happens to bear the name.
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            *found = path;
            return group;
        }
    }
    return -1;
}

// Falls back to the first entry and lets the user read the message before the page is told to
// clear its picture. m_strPath keeps its previous folder.
void CFileNameCombo::notFound(unsigned textId, const QString& insert)
{
    m_nCurrent = 0;
    setCurrentIndex(count() > 0 ? 0 : -1);
    DisplayUserMessage(textId, CaptionError, 0, FormatArg(insert));
    emit pictureCleared();
}

// "Symbols\Pump.bmp" found in the project selects the entry "Symbols\", sets m_strPath to that
// folder and returns "Pump.bmp". An empty name means no picture and causes no message.
QString CFileNameCombo::ResolveFile(const QString& name)
{
    if (name.isEmpty())
        return QString();
    QString found;
    const int group = findPicture(name, &found);
    if (group < 0) {
        notFound(TextPictureMissing, name);
        return QString();
    }
    const QFileInfo info(found);
    const QString foundFolder = withSlash(info.absolutePath());
    const QString base = group == 1 ? m_strCommonFolder : m_strProjectFolder;
    for (int i = count() - 1; i >= 0; --i) {
        // The group must match, as both picture folders may hold a sub-folder of the same name.
        // The size test skips entries added after binding: they have no folder, and their missing
        // data reads as group 0.
        if (itemData(i).toInt() != group || i >= m_names.size())
            continue;
        const QString entryFolder = withSlash(entryPath(base, m_names[i]));
        if (entryFolder.compare(foundFolder, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            m_nCurrent = i;
            m_strPath = entryFolder;
            return info.fileName();
        }
    }
    // The file exists here but no entry leads to it, so the message names its folder.
    notFound(TextFolderNotListed, folderPart(name));
    return QString();
}

// Unlike ResolveFile this leaves the selection alone on success, so m_strPath may then differ from
// the current entry's folder. An empty name is reported as missing.
QString CFileNameCombo::SplitPath(const QString& name)
{
    QString found;
    if (name.isEmpty() || findPicture(name, &found) < 0) {
        notFound(TextPictureMissing, name);
        return QString();
    }
    const QFileInfo info(found);
    m_strPath = withSlash(info.absolutePath());
    return info.fileName();
}

QString CFileNameCombo::SelectItem(int index)
{
    if (index >= 0)
        setCurrentIndex(index);
    const int current = currentIndex();
    if (current < 0)
        return m_strPath;
    m_nCurrent = current;
    const QString base = itemData(current).toInt() == 1 ? m_strCommonFolder : m_strProjectFolder;
    const QString entry = current < m_names.size() ? m_names[current] : QString();
    QString folder = entryPath(base, entry);
    // Tested before withSlash, which would turn an empty path into "/".
    if (folder.isEmpty())
        return m_strPath;
    folder = withSlash(folder);
    QDir().mkpath(folder);
    m_strPath = folder;
    return m_strPath;
}

QString CFileNameCombo::GetRelativeName(const QString& file) const
{
    const int current = currentIndex();
    // Built from the selected entry, not from m_strPath: "Symbols\" and "Pump.bmp" give
    // "Symbols\Pump.bmp". Without a bound entry the file name stands alone.
    return (current >= 0 && current < m_names.size() ? m_names[current] : QString()) + file;
}
