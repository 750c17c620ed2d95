#pragma once
// Reads the project-info record of a project database for the open dialog's preview,
// without ever writing the file or waiting on a lock.
#include <QString>

struct ProjectPreview {
    QString comment;
    QString author;
    QString customer;
    QString version;
    QString project;
    QString date;

    bool isEmpty() const
    {
        return comment.isEmpty() && author.isEmpty() && customer.isEmpty() && version.isEmpty() && project.isEmpty()
            && date.isEmpty();
    }
};

class ProjectInfoReader {
public:
    virtual ~ProjectInfoReader() = default;
    // The first project-info record of the database, read without changing the file;
    // false when it is no project database or holds no such record.
    virtual bool ReadProjectInfo(const QString& databasePath, ProjectPreview* info) = 0;
};

// The reader in use; never null (by default the one that reads the database file).
ProjectInfoReader& projectInfoReader();
// Null puts the database reader back.
void setProjectInfoReader(ProjectInfoReader* reader);
