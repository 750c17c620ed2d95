#pragma once
// A pane of the page editor: shows one page of the project (its base page underneath,
// its shapes and texts, grid, border and window frame) at zoom 1, 2, 4 or 8, and stores
// it back, asking before changes are discarded. Panes of one split page share the page
// and its objects.
#include "CommandTarget.h"
#include "EditorView.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>

class CDrawDynField;
class CDrawPoly;
class CVisuDoc;
class DocumentEditor;
class QMimeData;
class DrawPage;
class QMdiSubWindow;
class QRubberBand;

class CDrawView : public QAbstractScrollArea, public EditorView, public CommandTarget {
public:
    // Opens the document's page to open; shares the page of sibling when one is given.
    CDrawView(CVisuDoc* document, int viewType, CDrawView* sibling, QWidget* parent = nullptr);
    ~CDrawView() override;

    // --- EditorView
    FrameDocument* document() const override;
    // 1 when the pane may close: unmodified, stored (Yes) or discarded (No); Cancel keeps it.
    bool QueryClose() override;
    void setFrame(CChildFrame* frame, const QString& kind) override;
    QStringList charSetDescriptions() const override;
    // The drawing tools the panel model allows on this page (0 a separator).
    QList<int> objectKindCommands() const override;
    QList<CDrawObj*> objects() const override;
    // The panes share the page: what another pane hands over is already here.
    void appendObjects(const QList<CDrawObj*>&) override {}
    void replaceObjects(const QList<CDrawObj*>&) override {}
    bool isPageEditor() const override { return true; }
    qint32 pageId() const override { return GetObjectId(); }
    int languageIndex() const override { return *m_languageIndex; }
    bool isFrameVisible() const override;
    void activateFrame() override;
    void closeFrame() override;
    EditorView* joinPanes() override;
    bool leavePage() override;
    void loadPage(qint32 pageId) override;

    DrawPage& page() const { return *m_page; }
    qint32 GetObjectId() const;
    // Caption: project : kind # page number (hex) : name : language.
    QString UpdateTitle();

    // --- zoom and grid (commands 32812, 32813, 32814, 32769)
    void ZoomIn();
    void ZoomOut();
    void ZoomOne();
    void ToggleGrid();
    // The grid dialog (32833): snapping, page grid and graphic grid.
    void GridSettings();
    // 32782: the page's colour for this editor only (not stored with the page).
    void PageColor();
    // 34173: the page's tool tips on or off, kept in the program settings for the next page.
    void ToggleToolTips();
    // 32831: the 16 project colours to look at; the choice is not used.
    void ShowColors16();
    // Page units to pixels: zoom x floor(size x dpi / 100) / size, the smaller of both axes.
    double scale() const;
    QPoint pageToDevice(QPoint pagePoint) const;
    QPoint deviceToPage(QPoint devicePoint) const;
    // The key code the draw objects know for a Qt key; 0 for none.
    static int objectKeyCode(int qtKey);
    // --- selection: each pane has its own, in the order the objects were selected
    const QList<CDrawObj*>& selection() const { return m_selection; }
    bool IsSelected(const CDrawObj* object) const { return m_selection.contains(object); }
    // Without add the selection is emptied first; Shift with several selected takes in
    // everything that meets the box of the first selected and this one.
    void SelectObject(CDrawObj* object, bool add = false, bool shift = false);
    // Drops one object, or (null) every one; an empty text then leaves the page.
    void DeselectObject(CDrawObj* object);
    void SelectWithinRect(const QRect& pageRect, bool add);
    void SelectAll();
    // 57632: the selection leaves the page (its rows go when the page is stored).
    void DeleteSelection();
    // 32777-32780: to the front, to the back, one level up, one level down.
    void Reorder(int command);
    // Arrow keys on one selected object; true when it moved or changed size.
    bool MoveByKey(int key, bool shift);
    // A new text at a page point, in editing, typed into at once (nothing selected).
    void StartTextAt(QPoint pagePoint, const QString& typed);
    // 32961-32970 on two or more selected objects, the first the reference.
    void Align(int command);
    // 32785: one object's properties, the page's with nothing selected.
    void OnProperties();
    // 32913: the page's property sheet; on OK every pane re-reads the page.
    virtual void EditProperties();
    // 32944: stores (asking), then copies the page through its property sheet and shows the copy.
    void SaveAsNewPage();
    // 32781: the help page of the page (one object: its own, where it has one).
    void OnHelpPage();
    // 32950-32953: the character set of new texts and of every selected object.
    void SetCharSet(int index);
    int currentCharSet() const;
    // The style bar and the colour bar follow the selection.
    void UpdateCharSetCombo();
    void UpdateColorBar();

    // --- clipboard (the objects travel as "MFC Draw Sample")
    // 57634: the selection (a text in editing: its text selection) to the clipboard.
    void OnEditCopy();
    // 57637: the clipboard's objects onto the page (a text in editing: plain text).
    void OnEditPaste();
    // The selection as clipboard data, the page stored first when modified; null for none.
    QMimeData* SelectionData();
    // Pastes objects of the data; confirm 1 takes objects of this page, -1 asks once.
    void PasteObjects(const QMimeData* data, int confirm);
    // Menu 406 at a point of the viewport; from the keyboard (-1, -1) at the selection.
    void ShowContextMenu(QPoint viewportPoint);

    // Stores the page and marks it unmodified; 0 done, -1 when the project is write-protected.
    int StorePage();
    bool isWriteProtected() const { return *m_writeProtected; }

protected:
    // A pane around a page made and loaded by a specialised view (the print layout).
    CDrawView(CVisuDoc* document, std::shared_ptr<DocumentEditor> editor, std::shared_ptr<DrawPage> page,
              QWidget* parent);
    DocumentEditor& editor() const { return *m_editor; }
    CChildFrame* frame() const { return m_frame; }
    void setFrameOnly(CChildFrame* frame) { m_frame = frame; }
    bool isCaptured() const { return m_bCaptured; }
    void setWriteProtectedFlag(bool on) { *m_writeProtected = on; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void wirePage();
    void setUp(bool first);
    void registerCommands();
    QMdiSubWindow* subWindow() const;
    void updateScrollBars();
    void pageChanged();
    // Mouse on the page: texts are edited in place, a double click opens a shape's page.
    bool mouseOnPage(QMouseEvent* event);
    void registerToolCommands();
    // The current tool's share of a press, move, release and double click (page points).
    void toolPress(QPoint page, Qt::KeyboardModifiers keys);
    void bitmapPress(QPoint page);
    void bitmapRelease(QPoint page);
    void movePointerToPage(QPoint page);
    void toolMove(QPoint page, QPoint device, bool captured);
    // No button held: the current tool's cursor, or the handle's under the select tool.
    void hover(QPoint page);
    void toolRelease(QPoint page);
    void toolDoubleClick(QPoint page);
    void selectPress(QPoint page, Qt::KeyboardModifiers keys);
    void selectRelease(QPoint page);
    void shapePress(QPoint page);
    // Value fields and text lists: placed at the press, their length dragged.
    void fieldPress(QPoint page);
    void fieldRelease(QPoint page);
    // Bars, pointers, trends, graphic lists and touch fields: dragged open like shapes.
    void fieldShapePress(QPoint page);
    void fieldShapeRelease(QPoint page);
    // A new field whose properties were cancelled leaves the page again.
    void dropNewField(CDrawObj* field, bool restoreModified);
    // The other selected fields of the variable take the sized field's length.
    void sizeFieldsLike(CDrawDynField* field);
    void polygonPress(QPoint page);
    void polygonMove(QPoint page, bool leftButton);
    void polygonDoubleClick();
    // A Ctrl-drag or a drag out of the window: the objects go back, a copy travels.
    bool startObjectDrag(QPoint device, Qt::KeyboardModifiers keys);
    void registerEditCommands();
    void colorPickPress(QPoint page);
    // A colour-bar cell: the colour new objects take, and every selected object's.
    void applyColor(bool fill, int index);
    void showColorsOnBar() const;
    void paintSelection(QPainter& painter);
    // Objects know the pane that has the focus as the one whose selection counts.
    void becomeSelectionOwner();

    CVisuDoc* m_document;
    // The panes that show the page, this one among them; it outlives the page's callbacks.
    std::shared_ptr<QList<CDrawView*>> m_panes;
    std::shared_ptr<DocumentEditor> m_editor;
    std::shared_ptr<DrawPage> m_page;
    CChildFrame* m_frame = nullptr;
    QString m_kindText;
    // The language the page's texts were loaded in (0-based), shared by the panes.
    std::shared_ptr<int> m_languageIndex;
    // Noticed by the caption; the panes of a page say it once.
    std::shared_ptr<bool> m_writeProtected;
    QList<CDrawObj*> m_selection;
    QList<QRect> m_dragRects;
    QPoint m_ptDownPage;
    QPoint m_ptDownDevice;
    bool m_bCaptured = false;
    QRubberBand* m_band = nullptr;
    // Colour indices new objects take.
    int m_nFillColor = 15;
    int m_nLineColor = 0;
    // The polygon being drawn; it belongs to the page.
    CDrawPoly* m_pPolygon = nullptr;
    // A field tool between its press and release, and the page's modified state at the press.
    bool m_bPlacing = false;
    bool m_bModifiedAtPress = false;
    // Paste: 1 takes objects copied from this page, 0 refuses them, -1 asks (a drop).
    int m_nPasteConfirm = 1;
    bool m_bDropAvailable = false;
    // Buttons and keys of the mouse event being handled.
    Qt::MouseButtons m_mouseButtons;
    Qt::KeyboardModifiers m_mouseKeys;
};

// How a page editor starts a drag of its objects; by default QDrag::exec. Tests put
// their own here (the drag's loop cannot run off screen) and put null back.
using PageDragStarter = std::function<void(CDrawView& view, QMimeData* data)>;
PageDragStarter& pageDragStarter();

// Puts the page editor into the child frames and lets the document find open pages.
void installPageEditor();
