#pragma once
// Storing what an upload brought into its upload folder: a panel's project files into
// <chosen project folder>/Uploaded (then the project opens), a VISU target's archive beside
// the chosen project folder (then the archive opens). A file is deleted from the upload
// folder only once it was stored, or the user skipped or discarded it; otherwise it stays
// and the message names the folder.
#include <QString>

#include <functional>

struct UploadStoreSteps {
    // Opens a project or archive (the application's open when empty).
    std::function<void(const QString& path)> openProject;
    // The overwrite question: 1 overwrite, 2 all, 3 skip (CDlgOverwrite when empty).
    std::function<int(const QString& path)> askOverwrite;
};
UploadStoreSteps& uploadStoreSteps();

// (n, 0) after a successful upload into upload folder n, (-1, -1) after a failed one.
int OnStoreUploadedProject(int number, int second);
// 1 when the registered receiver took the upload, else 0.
int OnStoreUploadedArchive(int number, int second);
