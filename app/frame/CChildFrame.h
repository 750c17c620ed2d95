#pragma once
// An MDI child window: either the project browser of a document (project tree beside
// the object list) or an editor (page editor or print-record layout) whose splitter
// shows up to four panes of the same page. The kind follows the main window's
// next-child view type at creation.
#include <QMdiSubWindow>
#include <QPointer>

class CDrawSplitterWnd;
class CMainFrame;
class EditorView;
class FrameDocument;
class QMenu;
class QSplitter;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Takes the main window's next-child view type and sets it back to 1. Null for a view
    // type other than 1, 4, 5 and 11, or when the panes cannot be made.
    static CChildFrame* Create(CMainFrame* mainFrame, FrameDocument* document);
    ~CChildFrame() override;

    short viewType() const { return m_nViewType; }
    // The object list changes the browser frame's view type with the kind it lists.
    void setViewType(short viewType);
    FrameDocument* document() const { return m_document; }
    bool isEditor() const { return m_nViewType == 4 || m_nViewType == 5 || m_nViewType == 11; }

    // Pane (0, 0) of the frame's splitter.
    QWidget* mainView() const;
    // The pane that has (or last had) the focus: the first link of the command route.
    QWidget* activeView() const;
    // The editor pane that has the focus, else pane (0, 0); null in a browser frame.
    EditorView* activeEditorView() const;
    CDrawSplitterWnd* editorSplitter() const { return m_wndSplitter; }
    QSplitter* browserSplitter() const { return m_wndBrowserSplitter; }

    // The main window activated this frame (or took the activation away).
    void OnActivated(bool active);
    // True while the frame handles a close request; it must not be deleted meanwhile.
    bool isClosing() const { return m_bClosing; }

    // Three quarters of the window area, so that cascading leaves room to work in.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CChildFrame(CMainFrame* mainFrame, FrameDocument* document, short viewType);
    bool OnCreateClient();
    void RebuildEditorMenu();
    void RebuildSectionMenu();
    bool closeEditor();
    void clearEditorStatus();
    bool closeBrowser();
    // After a language switch: the character-set menu and Qt's own window menu.
    void retranslate();

    short m_nViewType;
    CDrawSplitterWnd* m_wndSplitter = nullptr;
    QSplitter* m_wndBrowserSplitter = nullptr;
    QPointer<QMenu> m_charSetMenu;
    QPointer<QWidget> m_activeBrowserView;
    bool m_bClosing = false;
    CMainFrame* m_pMainFrame;
    FrameDocument* m_document;
};
