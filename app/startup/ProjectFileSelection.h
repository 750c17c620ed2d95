#pragma once
// What the project file dialog makes of the selected file: the preview of a project
// database, and for a project of an earlier version (".PIN") or of the older product
// (".DBF") the conversion mode with the path of the database the conversion creates.
#include "ProjectInfoReader.h"

#include <QString>

class ProjectFileSelection {
public:
    // projectsFolder (with its closing '/') receives converted projects.
    explicit ProjectFileSelection(QString projectsFolder, ProjectInfoReader* reader = nullptr);

    // The selection logic for the dialog's path name; sets g_bConvertProject,
    // g_strOldProjectDir and g_strOldProjectName. Shows no messages.
    void ShowProjectInfo(const QString& pathName);
    void ClearPreview();

    // The path last seen; in conversion mode the proposed new database.
    const QString& currentPath() const { return m_strCurrentPath; }
    const QString& lastShownPath() const { return m_strLastShownPath; }
    const ProjectPreview& preview() const { return m_preview; }

private:
    void readEarlierVersion(const QString& path);
    void readOlderProduct(const QString& path);

    QString m_projectsFolder;
    ProjectInfoReader* m_reader;
    QString m_strCurrentPath;
    QString m_strLastShownPath;
    ProjectPreview m_preview;
};
