// The document's catalogue of function definition files for its target device.
#include "CVisuDoc.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "InstallFolder.h"
#include "PathJoin.h"
#include "ProgramOptions.h"
#include "SharedVocabulary.h"
#include "SubFolderNames.h"

#include <QCoreApplication>

namespace {

// Builds the catalogue of function definition files that suit the document's current device, and
// answers questions about single files for the same target. UpdateProjectPaths gathers the target,
// the event names and the project, program and installation folders, and hands them to
// m_functions. All three folders use one sub-folder name: the program option when it is set,
// otherwise FunctSubFolder.
QString functionSubFolder()
{
    const QString stored = programOptions().functsSubFolder;
    return stored.isEmpty() ? QString(FunctSubFolder) : stored;
}

QStringList functionEventNames()
{
    QStringList names;
    for (const auto& name : c_FunctionEvents)
        names.append(QString::fromLatin1(name));
    return names;
}

}  // namespace

FunctionTarget CVisuDoc::functionTarget() const
{
    FunctionTarget target;
    // Without a current device the target stays as constructed. A group number of 12 becomes the
    // text "12".
    if (m_pCurrentDevice) {
        target.model = m_pCurrentDevice->GetModelName();
        target.family = m_pCurrentDevice->GetDeviceType();
        // Our device libraries give the group as a number; 0 stands for none.
        const int group = m_pCurrentDevice->GetDescInt8();
        if (group != 0)
            target.group = QString::number(group);
    }
    return target;
}

void CVisuDoc::UpdateProjectPaths()
{
    // The device and the folders are read only for a build; further calls change nothing while the
    // catalogue counts as built.
    if (m_functions.IsBuilt())
        return;
    const QString programFolder =
        appContext().programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : appContext().programFolder;
    // Without a project folder only the program's files count.
    const QString projectFunctions =
        m_strProjectFolder.isEmpty() ? QString() : joinPath(m_strProjectFolder, functionSubFolder());
    m_functions.Build(functionTarget(), projectFunctions, joinPath(programFolder, functionSubFolder()),
                      functionEventNames(), joinPath(installationFolder(), functionSubFolder()));
}

void CVisuDoc::ReadFunctionEvents(const QString& path, quint32* low, quint32* high) const
{
    ::ReadFunctionEvents(path, functionEventNames(), low, high);
}

int CVisuDoc::IsFunctionForTarget(const QString& path) const { return ::IsFunctionForTarget(path, functionTarget()); }
