#pragma once
// File associations on a freedesktop desktop: a desktop entry "vistrel.desktop" in
// $XDG_DATA_HOME/applications, a MIME package for ".pin" (which has no type of its own)
// and the user's default handlers, set and queried with xdg-mime. The tools run by
// absolute path with argument lists; the runner is injected so that tests record them.
// The handler a registration replaces is kept in the program settings file, once, and
// given back on unregistration.
#include "DesktopIntegration.h"

#include <QStringList>

#include <functional>

struct ToolResult {
    bool ok = false;  // started and ended with exit code 0
    QString output;   // standard output
};

// Runs a tool of the system (a bare name such as "xdg-mime") with arguments and extra
// environment entries ("NAME=value").
using ToolRunner =
    std::function<ToolResult(const QString& tool, const QStringList& arguments, const QStringList& environment)>;

// Finds the tool in the system's program folders (never through PATH) and runs it with
// QProcess; a tool that is missing, fails to start or takes longer than 30 s fails.
ToolResult RunSystemTool(const QString& tool, const QStringList& arguments, const QStringList& environment);

class XdgDesktopIntegration final : public DesktopIntegration {
public:
    static constexpr const char* DesktopFileName = "vistrel.desktop";
    static constexpr const char* PinMimeType = "application/x-vistrel-pin";
    static constexpr const char* PinPackageName = "vistrel-pin.xml";

    struct Setup {
        QString dataHome;    // $XDG_DATA_HOME
        QString configHome;  // $XDG_CONFIG_HOME
        QString programPath; // what the desktop starts
        ToolRunner runner;
    };
    explicit XdgDesktopIntegration(Setup setup);
    // The user's folders, the running program and the system's tools.
    static Setup userSetup();

    bool IsRegistered(const QString& ext) override;
    bool Register(const QString& ext) override;
    bool Unregister(const QString& ext) override;

    // The MIME type the desktop gives files of ext; empty for an extension not ours.
    static QString mimeTypeOf(const QString& ext);
    // The desktop's Exec line for the program (quoted only where the entry format asks).
    static QString execLine(const QString& programPath);
    QString desktopFilePath() const;
    QString pinPackagePath() const;
    QString mimeAppsPath() const;

private:
    ToolResult run(const QString& tool, const QStringList& arguments) const;
    QString currentHandler(const QString& mime) const;
    bool writeDesktopFile(const QString& addType, const QString& removeType) const;
    bool writePinPackage(const QString& programName) const;
    bool removeDefault(const QString& mime) const;

    Setup m_setup;
};
