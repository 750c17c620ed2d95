/*
 * Finds device libraries in up to two folders, makes one binding per library and model, and keeps
 * track of the current device. A folder scan fills m_entries and the process-wide family name
 * lists together; lookup, selection and the info lines then work on m_entries. ReleaseUnused can
 * drop bindings and BindAll makes them again from the file name and model kept in the entry, so an
 * entry can outlive its binding. Device pointers handed out are owned by the entries and end with
 * Clear or, unless current, with ReleaseUnused.
 */
#include "CDeviceDllList.h"

#include "CDeviceDll.h"
#include "DeviceFamilyNames.h"
#include "InstallFolder.h"
#include "LanguagePack.h"
#include "Module.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// An installed library hides the program folder's one of the same name.
QString libraryFolder(const QString& programFolder, const QString& fileName)
{
    // The file name is appended without a separator, so installationFolder has to return a path
    // that ends in one.
    const QString installed = installationFolder();
    return QFileInfo::exists(installed + fileName) ? installed : programFolder;
}


QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

void clearFamilyLists()
{
    for (int family = 1; family <= 4; ++family)
        g_DeviceFamilyNames(family)->clear();
}

// The family lists are process-wide and every open document reads them: they are kept
// while any list that filled them lives, and emptied when the last one clears.
int g_familyListUsers = 0;

// The info-line cursor is process-wide, whichever list is asked.
int g_infoCursor = 0;

}  // namespace

CDeviceDllList::CDeviceDllList(const QString& folder)
    : m_folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
{
    Scan();
}

CDeviceDllList::~CDeviceDllList() { Clear(); }

// m_fillsFamilies is reset together with the count, so the destructor after an explicit Clear does
// not count this list down twice.
void CDeviceDllList::Clear()
{
    // m_current points at a binding owned by m_entries and must not outlast them.
    m_current = nullptr;
    m_entries.clear();
    if (m_fillsFamilies) {
        m_fillsFamilies = false;
        if (--g_familyListUsers == 0)
            clearFamilyLists();
    }
}

void CDeviceDllList::Scan(QStringList* names, QList<CDeviceDll*>* bindings, QList<int>* indices)
{
    if (names && bindings && indices) {
        BindAll();
        struct Row {
            QString name;
            CDeviceDll* binding;
            int model;
        };
        std::vector<Row> rows;
        for (const auto& e : m_entries)
            rows.push_back({e->fileName, e->binding.get(), e->model});
        // Descending by byte-wise name; equal names by model index, larger first.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            const QByteArray an = a.name.toLocal8Bit(), bn = b.name.toLocal8Bit();
            if (an != bn)
                return an > bn;
            // Rows a.so/0, a.so/1 and b.so/0 come out as b.so/0, a.so/1, a.so/0.
            return a.model > b.model;
        });
        for (const Row& r : rows) {
            names->append(r.name);
            bindings->append(r.binding);
            indices->append(r.model);
        }
        return;
    }

    Clear();
    // Each scan refills the lists, so that a second list adds no names twice.
    clearFamilyLists();
    // Clear has just given back any earlier share, so a repeated scan still counts this list once.
    m_fillsFamilies = true;
    ++g_familyListUsers;
    QStringList folders{m_folder};
    const QString installed = installationFolder();
    // Comparing canonical paths keeps one folder reached by two paths from being searched twice.
    // The installed folder goes first so that its files win.
    if (QFileInfo(installed).isDir() && QFileInfo(installed).canonicalFilePath() != QFileInfo(m_folder).canonicalFilePath())
        folders.prepend(installed);
    QStringList seen;
    for (const QString& folder : folders) {
        for (const std::string& path : findModules(folder.toStdString(), "dev___*.so")) {
            const QString fileName = QFileInfo(QString::fromStdString(path)).fileName();
            if (seen.contains(fileName, Qt::CaseInsensitive))
                continue;
            // Noted before the library is tried: an installed one that proves unusable still hides
            // its namesake, just as libraryFolder decides by existence alone.
            seen << fileName;
            auto first = std::make_unique<CDeviceDll>(folder, fileName, 0);
            if (!first->IsUsable())
                continue;
            const int models = first->IsInitialised() ? first->GetModelCount() : 0;
            if (models <= 0)
                continue;
            for (int i = 0; i < models; ++i) {
                auto e = std::make_unique<sDeviceEntry>();
                e->fileName = fileName;
                e->model = i;
                // The binding opened to ask for the model count becomes that of model 0; with
                // three models, two more are made, for 1 and 2.
                e->binding = i == 0 ? std::move(first) : std::make_unique<CDeviceDll>(folder, fileName, i);
                // A device type without a family list still gets its entry, only no name in a
                // list.
                if (QStringList* family = g_DeviceFamilyNames(e->binding->GetDeviceType()))
                    family->append(e->binding->GetModelName());
                m_entries.push_back(std::move(e));
            }
        }
    }
}

void CDeviceDllList::AttachDocument(DeviceListOwner* owner)
{
    m_owner = owner;
    if (m_owner)
        m_owner->setCurrentDevice(m_current);
}

bool CDeviceDllList::currentMatches(const QString& library, const QString& model) const
{
    return m_current && m_current->GetFileName().compare(library, Qt::CaseInsensitive) == 0
           && m_current->GetModelName().compare(model, Qt::CaseInsensitive) == 0;
}

CDeviceDll* CDeviceDllList::FindDevice(const QString& library, const QString& model) const
{
    if (currentMatches(library, model))
        return m_current;
    const QString wanted = trimmedRight(model);
    for (const auto& e : m_entries) {
        // Released entries are passed over, so after ReleaseUnused only the current device can be
        // found until BindAll runs.
        if (!e->binding || e->binding->GetFileName().compare(library, Qt::CaseInsensitive) != 0)
            continue;
        if (trimmedRight(e->binding->GetModelName()) == wanted)
            return e->binding.get();
    }
    return nullptr;
}

void CDeviceDllList::SelectDevice(const QString& library, const QString& model)
{
    if (currentMatches(library, model))
        return;
    // An unknown device clears the selection: the owner is told null, and the status bar text is
    // not shown anew.
    m_current = FindDevice(library, model);
    if (m_owner) {
        m_owner->setCurrentDevice(m_current);
        if (m_current)
            m_owner->showTargetDevice();
    }
}

void CDeviceDllList::ReleaseUnused()
{
    for (auto& e : m_entries)
        if (e->binding.get() != m_current)
            e->binding.reset();
}

void CDeviceDllList::BindAll()
{
    // Bindings that still exist are kept, so m_current and pointers already handed out stay valid.
    for (auto& e : m_entries)
        if (!e->binding)
            e->binding = std::make_unique<CDeviceDll>(libraryFolder(m_folder, e->fileName), e->fileName, e->model);
}

int CDeviceDllList::GetNextInfoLine(sDeviceInfoLine* line) const
{
    if (g_infoCursor >= int(m_entries.size()))
        return -2;
    const sDeviceEntry& e = *m_entries[size_t(g_infoCursor)];
    if (line) {
        line->kind = loadText(8962);
        line->fileName = e.fileName;
        line->fileVersion = e.binding ? e.binding->GetFileVersion() : QString();
        line->modelName = e.binding ? e.binding->GetModelName() : QString();
        line->state = loadText(majorVersion(line->fileVersion.toStdString()) == 2 ? 51799 : 51800);
    }
    // With two entries the calls return 0, -1, 0, -1. The line that comes with -1 is filled in as
    // well, so a caller has to use it before stopping.
    if (++g_infoCursor >= int(m_entries.size())) {
        g_infoCursor = 0;
        return -1;
    }
    return 0;
}
