#pragma once
// The application object: start-up before the main window, the commands that need no
// open project, the routine through which every project file is opened, and shutdown.
#include "CVisuCommandLineInfo.h"
#include "CommandTarget.h"
#include "ProgramFonts.h"
#include "RecentFileList.h"
#include "Startup.h"

#include <QObject>
#include <QPrinter>
#include <QString>

#include <memory>

class CMainFrame;
class CSplashWnd;
class FrameDocument;

class CVisuApp : public CommandTarget {
public:
    explicit CVisuApp(const StartupFolders& folders);
    // Deletes the temporary folders left of the run; one that stays is reported.
    ~CVisuApp() override;
    CVisuApp(const CVisuApp&) = delete;
    CVisuApp& operator=(const CVisuApp&) = delete;

    static CVisuApp* instance();

    // Start-up with the arguments after the program name. False when the program must
    // end (the user has been told why where there is something to tell).
    bool InitInstance(const QStringList& arguments);
    // Starts the check of the project the arguments name, ahead of InitInstance (which starts
    // it as well when it is not running yet).
    static void StartProjectCheck(const QStringList& arguments);
    // Shutdown after the main window closed; the exit code.
    int ExitInstance();

    // Opens a project, archive or package; without a path the user chooses a project.
    void OpenProject(const QString& path = QString());
    // Opens path and returns the active document.
    FrameDocument* OpenDocumentFile(const QString& path);
    // Sees every event first: hands those inside the name-field scope window to the
    // object-name field they are for. True when consumed.
    bool ProcessMessageFilter(QObject* watched, QEvent* event);

    CMainFrame* mainFrame() const { return m_pMainWnd.get(); }
    CSplashWnd* splash() const { return m_splash.get(); }
    const CVisuCommandLineInfo& commandLine() const { return m_cmdInfo; }
    const QString& programVersion() const { return m_strProgramVersion; }
    RecentFileList& recentFiles() { return m_recentFiles; }
    // Set when the project being opened is converted from an older project.
    int conversionFlag() const { return m_nConvertProject; }
    void setConversionFlag(int flag) { m_nConvertProject = flag; }
    const StartupFolders& folders() const { return m_folders; }

private:
    void InitApplicationNames();
    void registerCommands();
    void openFromCommandLine();
    QString commandLineProject() const;
    bool keepListSort() const;

    StartupFolders m_folders;
    CVisuCommandLineInfo m_cmdInfo;
    QString m_strProgramVersion;
    std::unique_ptr<CSplashWnd> m_splash;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    RecentFileList m_recentFiles;
    ProgramFontLists m_fonts;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QObject> m_messageFilter;
    int m_nConvertProject = 0;
    bool m_bInitialized = false;
};

// The first open project whose database is name (letter case ignored), or the first
// one at all for an empty name; null when none is open.
FrameDocument* g_GetDocument(const QString& name);
