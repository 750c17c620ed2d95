#pragma once
// The page preview: a modeless window over every page or print record of the document's
// object list as a small picture; a double click (or Enter) opens the object. It keeps
// one compressed picture per object, never a full-size bitmap, and 8-bit thumbnails.
#include "PagePreview.h"
#include "PreviewThumbnails.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>

#include <memory>

class CVisuDoc;
class QAction;
class QListWidget;
class QListWidgetItem;
class QToolBar;

class CDlgPagePreview : public QDialog {
public:
    CDlgPagePreview(CVisuDoc* document, QWidget* parent);
    ~CDlgPagePreview() override;

    // Restores placement and zoom and fills; -1 when the list holds nothing.
    int OnInitDialog();
    // Empties and fills again; -1 (and the window closes) when the list is empty.
    int Refresh();
    // Saves placement and zoom and leaves the document (as WM_CLOSE does).
    void Close();
    // Opens the selected object through the document; closes unless kept open.
    void OpenSelected();
    void ZoomIn();
    void ZoomOut();

    float zoom() const { return m_fZoom; }
    bool keepOpen() const { return m_bKeepOpen; }
    void setKeepOpen(bool on);
    QSize objectSize() const { return m_objectSize; }
    int count() const { return int(m_pictures.size()); }
    int columns() const { return m_nColumns; }
    QImage thumbnail(int index) const;
    QStringList names() const { return m_names; }
    QListWidget* list() const { return m_list; }
    QAction* action(int command) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int fill();
    // Thumbnails at the current zoom; from the given ones when they are at hand.
    void buildThumbnails(QList<QImage> made = {});
    void arrange(bool onResize);
    QImage picture(int index) const;
    // Leaves the document: its flag and pointer go (deletes the preview later).
    void leaveDocument();

    CVisuDoc* m_doc;
    QToolBar* m_toolBar = nullptr;
    QListWidget* m_list = nullptr;
    QList<QAction*> m_actions;
    // One packed 8-bit picture per object, and its name.
    QList<PreviewPicture> m_pictures;
    QStringList m_names;
    QSize m_objectSize;
    float m_fZoom = 1.0f;
    bool m_bKeepOpen = false;
    int m_nSelected = -1;
    int m_nColumns = 0;
    bool m_bClosed = false;
};

// What the document holds while the preview is open; deleting it closes the window.
class PagePreviewWindow : public PagePreview {
public:
    explicit PagePreviewWindow(CDlgPagePreview* dialog) : m_dialog(dialog) {}
    ~PagePreviewWindow() override;
    void Close() override;
    void Refresh() override;
    double zoom() const override;
    bool isChecked() const override;
    void enableCommand(int command, bool on) override;
    void checkCommand(int command, bool on) override;
    CDlgPagePreview* dialog() const { return m_dialog; }

private:
    QPointer<CDlgPagePreview> m_dialog;
};

// The document's command 34157 makes its preview here.
void installPagePreview();
