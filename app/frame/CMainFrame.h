#pragma once
// The program's one top-level window: every open project shows its browser, page
// editors and print-record layouts as MDI children. It builds the menu bar, the nine
// toolbars shown by the active child's view type, the status bar, the output window and
// the colour bar, keeps their layout in the settings file, handles its own commands,
// the messages of the transfer threads and its timers.
#include "CChildFrame.h"
#include "CommandCatalog.h"
#include "CommandTarget.h"
#include "OutText.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class CChildFrame;
class CComboToolBar;
class CDockWin;
class CViewToolBar;
class ColorBarDock;
class EditorView;
class FrameDocument;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

class CMainFrame : public QMainWindow, public OutputHost, public CommandTarget {
    Q_OBJECT
public:
    // Status-bar panes: 0 the prompt and long operations, 1 and 2 positions and sizes
    // of the drawing tools, 3 the panel model of the active project, 4 the lock keys.
    static constexpr int PaneCount = 5;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // --- bars and layout
    CDockWin* dockWin() const { return m_wndDockWin; }
    ColorBarDock* colorBar() const { return m_wndColorBar; }
    CViewToolBar* toolBar(int id) const;
    CComboToolBar* comboToolBar() const { return m_wndComboBar; }
    const MainMenus& menus() const { return m_menus; }
    QMdiArea* mdiArea() const { return m_mdiArea; }
    // Shows or hides the output window.
    void ShowBarIfCreated(bool show);
    // Pane 0 is the message area; panes 1 to 4 are fixed labels.
    void SetPaneText(int pane, const QString& text);
    QString paneText(int pane) const;

    // --- view types and toolbar sets
    // The view type the next child frame takes (1 browser, 4 and 5 page editors, 11
    // print-record layout); the child frame sets it back to 1.
    short& nextChildViewType() { return m_nNextChildViewType; }
    int currentViewType() const { return m_nCurrentViewType; }
    // Records the type and shows its toolbar set.
    void SetViewType(int viewType);
    void LoadToolbarState();
    void SaveToolbarState();

    // --- child frames and documents
    CChildFrame* activeChildFrame() const;
    QList<CChildFrame*> childFrames() const;
    // The document of the active child; null without one.
    FrameDocument* GetActiveDocument() const;
    // A browser frame for a document that was opened.
    CChildFrame* OpenDocumentFrame(FrameDocument* document);
    // Removes every window of a document without asking (the document is closing).
    void DestroyFramesOf(FrameDocument* document);
    // A page editor (view type 4 or 5) or print-record layout (11) for the active
    // document's current object; null (after the command-failed message) without one.
    CChildFrame* OpenPageEditor(int viewType, unsigned kindTextId);
    CChildFrame* OpenPrintLayout(unsigned kindTextId);
    // Asks every page editor and print-record layout of document (all of them when null)
    // to store or discard its page. 0 when one refused; the walk stops there.
    int CloseEditorFrames(FrameDocument* document);
    CChildFrame* lastEditorFrame() const { return m_lastEditorFrame; }

    // --- info dialog
    void setInfoDialog(QWidget* dialog) { m_infoDialog = dialog; }
    QWidget* infoDialog() const { return m_infoDialog; }
    // Hides the info dialog at once or a little later, by node type and command
    // (nodeType -1: none).
    void HideInfoDialog(int nodeType = -1, int command = 0);

    // --- transfers
    bool uploadRunning() const { return m_bUploadRunning; }
    void setUploadRunning(bool running) { m_bUploadRunning = running; }

    // --- messages that other threads and programs send
    // Shows or hides a window once the caller has returned.
    Q_INVOKABLE void ShowWindowLater(QWidget* window, bool show);
    // Opens the property editor of an object of the active document; its result, 0
    // without an active document.
    Q_INVOKABLE int OnEditObjectRequest(char kind, qint32 id);
    // An upload thread ended (send these, blocking, from the thread).
    Q_INVOKABLE int OnUploadFinished(int number, int second);
    Q_INVOKABLE int OnVisuUploadFinished(int number, int second);
    // 1 when the document's PLC drivers were scanned into the two lists, else 0.
    Q_INVOKABLE int OnScanPlcDrivers(FrameDocument* document, QStringList* names, QList<quint16>* types);

    // --- timers
    bool tempFolderTimerActive() const { return m_tempFolderTimer.isActive(); }
    void OnTempFolderTimer();

    // The route of commands: the active view, its document, this window.
    QList<CommandTarget*> commandRoute() const;

    // OutputHost
    int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd,
                   bool toFront) override;
    int clearEdit(int tab) override;
    void showOutputWindow() override;
    void pumpMessages() override;
    QString activeProjectFolder() const override;
    bool activeDocumentGenerating() const override;

signals:
    // The window accepted a close request: the program ends.
    void frameClosed();

protected:
    // A highlighted command shows its prompt in pane 0; the idle prompt comes back after.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createStatusBar();
    void createOutputWindow();
    void createToolBars();
    void createColorBar();
    void registerCommands();
    void retranslate();
    void onSubWindowActivated(QMdiSubWindow* window);
    void toggleBar(CViewToolBar* bar);
    void applyLanguageButtons(FrameDocument* document);
    void loadDockState(QDockWidget* dock, const QString& name, Qt::DockWidgetArea defaultArea);
    void saveDockState(QDockWidget* dock, const QString& name);
    void OnFlashTimer();
    bool confirmCloseWhileTransfers();
    void updateCommandsSoon();
    void updateTitle();
    void refreshProjectTitles();
    void saveProjectPlacement(CChildFrame* frame);

    CDockWin* m_wndDockWin = nullptr;
    QPointer<QWidget> m_infoDialog;
    short m_nNextChildViewType = 1;
    QPointer<CChildFrame> m_lastEditorFrame;
    EditorView* m_lastEditorView = nullptr;
    int m_nCurrentViewType = 0;
    QMdiArea* m_mdiArea = nullptr;
    QLabel* m_panes[PaneCount] = {};
    QList<CViewToolBar*> m_toolBars;  // creation order
    CComboToolBar* m_wndComboBar = nullptr;
    ColorBarDock* m_wndColorBar = nullptr;
    MainMenus m_menus;
    bool m_bUploadRunning = false;
    quint64 m_lastFlashTick = 0;
    QTimer m_tempFolderTimer;
    QTimer m_flashTimer;
    QTimer m_idleTimer;
    QPointer<QMdiSubWindow> m_activeChild;
};
