#pragma once
// One page open in the page editor, without a window: its record, size, grid and zoom,
// the objects of the page and of its base page, loading, storing and painting in page
// units. All panes of an editor share one page; the page editor view, the renderer and
// the print layout put their windows around it.
//
//     DrawPage page(document);
//     page.Open(5, pageId);            // size, grid, objects
//     page.Paint(painter, true);       // page colour, base page, objects, grid
//     page.StorePage();                // one transaction
#include "Database.h"
#include "DrawObjectView.h"
#include "ProjectSchema.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class CDrawItemList;
class CDrawObj;
class EditorDocument;
class QPainter;

class DrawPage : public DrawObjectView {
public:
    explicit DrawPage(EditorDocument* document);
    ~DrawPage() override;
    DrawPage(const DrawPage&) = delete;
    DrawPage& operator=(const DrawPage&) = delete;

    // Sizes the page by its kind (5, 6, 8, 9, 58), fits the grid to the device and loads
    // it. False for a dialog page whose window kind is above 5: it stays empty then.
    bool Open(int kind, qint32 pageId);
    void FitGridToDevice();
    // The drawing-tool commands the device allows on this kind of page, 0 a separator,
    // and the availability switch of each tool group (1-14).
    void BuildToolList();
    const QList<int>& toolCommands() const { return m_toolCommands; }
    bool toolAvailable(int toolSwitch) const;
    // The page and colour records, the base page and the objects.
    void LoadPage();
    void LoadPageObjects();
    // The page record, its base page and colours again; the objects stay as they are.
    void UpdateBasePageHelper();
    // Writes the objects, deletes the removed ones and writes the page and text-key rows,
    // all in one transaction; 0 done, negative when something could not be written.
    virtual int StorePage();

    // --- painting in page units
    // Page colour, base page, objects; the selection and grid only where asked.
    virtual void Paint(QPainter& painter, bool withGrid);
    void DrawObjects(QPainter& painter);
    void DrawGrid(QPainter& painter);
    // The topmost object under a page point.
    virtual CDrawObj* ObjectAt(QPoint point) const;
    // The tip shown over the point (empty: none); the object's own there by default.
    virtual QString toolTipAt(QPoint point) const;
    // May the user select the object (select all, a rubber band)?
    virtual bool isSelectable(const CDrawObj* object) const
    {
        (void)object;
        return true;
    }

    // --- objects (owned by the page)
    void AddObject(std::unique_ptr<CDrawObj> object);
    // Moves the object to the deleted list; its rows go when the page is stored.
    void RemoveObject(CDrawObj* object);
    // The page is closed unstored: what removed fields gave back at once is taken again,
    // and the rows that pastes wrote for the page's objects are removed.
    void DiscardChanges();
    // Rows a paste into the page inserted at once; the store keeps them, a discard takes
    // the page's own (fields, lines, pictures, texts and what they own) away again.
    void notePastedRows(std::vector<dao::Database::InsertedRow> rows);
    bool hasPastedRows() const { return !m_pastedRows.empty(); }
    QList<CDrawObj*> objects() const;
    // The base page's objects; null without a base page.
    const CDrawItemList* basePage() const { return m_basePage.get(); }

    // --- state
    int kind() const { return m_nKind; }
    qint32 pageId() const { return m_nPageId; }
    const svFTAST& pageRecord() const { return m_recPage; }
    svFTAST& pageRecord() { return m_recPage; }
    const svIDTAB& textKeyRecord() const { return m_recTextKey; }
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(QColor color) { m_pageColor = color; }
    bool isModified() const { return m_bModified; }
    void setModifiedFlag(bool modified) { m_bModified = modified; }
    bool gridShown() const { return m_bGridShown; }
    void setGridShown(bool shown);
    void setSnap(bool on) { m_bSnap = on; }
    void setTextStep(QSize step) { m_textStep = step; }
    // The device's raster: whether it has one, and its text and graphic steps (at least 1).
    bool hasRaster() const { return m_bHasRaster; }
    QSize deviceTextStep() const { return m_docTextStep; }
    QSize deviceGraphicStep() const { return m_docGraphicStep; }
    // Window frame: bit 0 of the page's or its base page's [Flags].
    bool hasWindowFrame() const;
    // Zoom 1, 2, 4 or 8.
    int zoom() const { return m_nZoom; }
    void setZoom(int zoom);
    // The grid lines' spacing: 8 x 8, or 7 x 15 on a TEXT device.
    QSize gridLineStep() const;
    // The text key the texts of the language being edited are read and written with.
    qint32 currentTextKey() const { return m_nTextKey; }
    // The language (0-31) the page was loaded in: its texts are stored under it, whatever
    // language the document has switched to meanwhile.
    int textLanguage() const { return m_nLanguage; }
    // Rows the loader skipped (a single-point shape), by group; their keys stay.
    int skippedShapes() const { return m_nSkippedShapes; }
    // The kind's caption text id (77-80).
    virtual unsigned kindTextId() const;

    // Tool tips on (the program setting the view reads); a field's tip then names its PLC variable.
    bool toolTipsOn = true;
    bool showsToolTips() const override { return toolTipsOn; }

    // Repaints and the status bar go to the pane that shows the page.
    std::function<void(const QRect&)> onInvalidate;
    std::function<void(const QString&)> onStatus;
    std::function<void()> onModified;
    // The line and fill page of a shape (the three values in, changed on OK).
    std::function<bool(int shape, int* fillChoice, int* lineStyle, int* lineWidth)> onEditLineFill;
    // The bitmap choice for a picture's row (changed on OK).
    std::function<bool(svSTAGRAF* record)> onEditBitmap;
    // The selection of the pane being worked in.
    std::function<bool(const CDrawObj*)> onIsSelected;
    std::function<void()> onDeselectAll;

    // --- DrawObjectView
    QSize pageSize() const override { return m_pageSize; }
    QSize graphicStep() const override { return m_graphicStep; }
    QSize textStep() const override { return m_textStep; }
    bool snapToGrid() const override { return m_bSnap; }
    // The drag in progress is the process's: one tool works at a time.
    int dragMode() const override;
    int dragHandle() const override;
    bool isSelected(const CDrawObj* object) const override { return onIsSelected && onIsSelected(object); }
    void deselectAll() override
    {
        if (onDeselectAll)
            onDeselectAll();
    }
    // Moves an object to the front (end of the list) or back, or one place; false at the end.
    bool MoveObjectInList(CDrawObj* object, int where);
    void invalidateArea(const QRect& area) override;
    void setModified() override;
    void showStatus(const QString& text) override;
    EditorDocument* editorDocument() const override { return m_doc; }
    void setShapesWritten() override { m_bShapesWritten = true; }
    void setTextsWritten() override { m_bTextsWritten = true; }
    void setBitmapsWritten() override { m_bBitmapsWritten = true; }
    void setFieldsWritten() override { m_bFieldsWritten = true; }
    // A help page chosen for the page or one of its fields moved one use at once; moves
    // since the last store are given back by DiscardChanges.
    void noteHelpPageMove(qint32 from, qint32 to) { m_helpPageMoves.emplace_back(from, to); }
    // Fields loaded but not shown on this device; stored with the page.
    int hiddenFieldCount() const { return int(m_hiddenFields.size()); }
    bool editBitmap(svSTAGRAF* record) override { return onEditBitmap && onEditBitmap(record); }
    CCharSet* charSet(int index) const override;
    qint32 textKey() const override { return m_nTextKey; }
    void setEditingText(CDrawObj* text) override { m_pEditingText = text; }
    CDrawObj* editingText() const { return m_pEditingText; }
    bool editLineFill(int shape, int* fillChoice, int* lineStyle, int* lineWidth) override
    {
        return onEditLineFill && onEditLineFill(shape, fillChoice, lineStyle, lineWidth);
    }

    void setDragMode(int mode, int handle);

protected:
    QSize windowSize(int window) const;
    QSize windowRowSize(int row, int fallbackWindow) const;
    void readPageRecord();
    void loadBasePage();

    EditorDocument* m_doc;
    int m_nKind = 5;
    qint32 m_nPageId = 0;
    svFTAST m_recPage;
    svColor m_recColor;
    svIDTAB m_recTextKey;
    QSize m_pageSize;
    QSize m_graphicStep{1, 1};
    QSize m_textStep{8, 8};
    QSize m_docTextStep{1, 1};
    QSize m_docGraphicStep{1, 1};
    bool m_bHasRaster = false;
    int m_nGraphicRaster = 0;
    bool m_bSnap = true;
    bool m_bGridShown = true;
    int m_nZoom = 1;
    QColor m_pageColor = Qt::white;
    bool m_bModified = false;
    qint32 m_nTextKey = 0;
    int m_nLanguage = 0;
    int m_nSkippedShapes = 0;
    bool m_bShapesWritten = false;
    bool m_bTextsWritten = false;
    bool m_bBitmapsWritten = false;
    bool m_bFieldsWritten = false;
    std::vector<std::unique_ptr<CDrawObj>> m_hiddenFields;
    CDrawObj* m_pEditingText = nullptr;
    std::vector<std::unique_ptr<CDrawObj>> m_objects;
    std::vector<std::unique_ptr<CDrawObj>> m_deleted;
    std::vector<dao::Database::InsertedRow> m_pastedRows;
    std::vector<std::pair<qint32, qint32>> m_helpPageMoves;
    void giveBackHelpPageMoves();
    void removePastedRows();
    int storePageRows();
    std::unique_ptr<CDrawItemList> m_basePage;
    QList<int> m_toolCommands;
    quint16 m_toolSwitches = 0;
};
