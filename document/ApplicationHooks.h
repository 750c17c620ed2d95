#pragma once
// Work of the application's commands and of opening a project that the project
// document, the archives and the transfers carry out. Left empty, the steps say in the
// output window that they are not available yet.
#include <QString>

#include <functional>

class FrameDocument;

struct ApplicationHooks {
    // The project-info table of the database can be opened and read (without changes).
    std::function<bool(const QString& path)> testProjectDatabase;
    // Opens the project database as a document with its browser window; null on failure.
    std::function<FrameDocument*(const QString& path)> openDocument;
    // Closes every open project whose database is path (letter case ignored) through its
    // close path, which asks about unsaved changes; a project whose close was cancelled stays.
    std::function<void(const QString& path)> closeProjectsAt;
    // A genuine Jet project (earlier versions): asks, converts it and leaves path holding
    // the converted project; false opens nothing.
    std::function<bool(const QString& path)> convertJetProject;
    // Makes the empty database a converted project is written into; false stops the open.
    std::function<bool(const QString& path)> createConversionTarget;
    // The archive import dialog (empty path: choose one).
    std::function<void(const QString& archive)> openArchive;
    // The system-software installer (empty path: the update wizard).
    std::function<void(const QString& package)> installPackage;
    std::function<void()> newProject;
    std::function<void()> programOptions;
    std::function<void()> transparentColor;
    // Re-imports the symbol lists of the document and updates its symbol databases.
    std::function<void(FrameDocument*)> updateSymbols;
    // The project file dialog; the chosen path, empty when cancelled.
    std::function<QString(const QString& folder)> chooseProjectFile;
};

ApplicationHooks& applicationHooks();
