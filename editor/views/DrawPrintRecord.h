#pragma once
// A print record laid out on the printer's character grid, without a window: its head,
// table and feet pages stacked on one sheet, one of them current, the objects of the
// others hatched, and a base record's objects under them. Objects are in pixels here and
// in character cells relative to their section in the project. The layout view puts its
// window around it; the preview and the report draw it off screen.
//
//     DrawPrintRecord record(document, printRecordSet);
//     QSize size;
//     record.AttachDocument(recordId, &size);   // (page width + 1, page height + 1)
//     record.RenderPage(painter);
#include "DrawPage.h"

#include <array>

class CDaoUserRecordset;

class DrawPrintRecord : public DrawPage {
public:
    enum Section { Head = 0, Table = 1, Feet = 2, NoSection = 3 };

    // printRecords: the project's VPRINTRECORD set (not owned).
    DrawPrintRecord(EditorDocument* document, CDaoUserRecordset* printRecords);
    ~DrawPrintRecord() override;

    // An editor with a window: object type 10 or 11, the tools and the character grid of
    // the language; the table current.
    void SetupEditor(int objectType);
    // Bound for drawing only: no section current, nothing shaded or hatched, no grid.
    // 0, or -1 when the record could not be read whole; size gets (width + 1, height + 1).
    // With the face prefix (the project's font-naming flag) sets 1 to 3 are the project
    // faces "i_" + their names and set 4 is left out.
    int AttachDocument(qint32 printRecordId, QSize* size, bool facePrefix = false);
    // Draws the record as the view does, page pixels from (0, 0).
    void RenderPage(QPainter& painter) { Paint(painter, false); }

    // 0, or -1 when the record, a section page or the base record cannot be read.
    int LoadPrintRecord(qint32 printRecordId);
    // The objects of one section page of the kinds the device allows, at y offset.
    void LoadSectionObjects(svFTAST& page, int yOffset, bool base);
    // Converts cells to pixels unless the object is already in pixels.
    void AddSectionObject(std::unique_ptr<CDrawObj> object, int yOffset, bool base = false);
    void KeepInSection(CDrawObj* object);
    // Makes a section with lines current; false when nothing changed.
    bool SelectSection(int section);
    // Destroys every object, deleted object and base object.
    void ClearObjects();
    // Stores the three section pages (the print record itself is not written); 0 done.
    int StorePage() override;
    int StoreSectionPage(svFTAST& page, int yOffset);

    // --- sections
    int currentSection() const { return m_nCurrentSection; }
    bool sectionHasLines(int section) const;
    // The section the object belongs to; NoSection when none.
    int sectionOf(const CDrawObj* object) const;
    // In page pixels as corners: left border, top, page width, bottom.
    QRect sectionArea(int section) const;
    const svFTAST& sectionPage(int section) const { return m_sectionPages[std::size_t(section)]; }
    const svPRINTRECORD& printRecord() const { return m_recPrint; }
    qint32 printRecordId() const { return m_recPrint.CommonID; }
    bool hasBaseRecord() const { return m_recBase.CommonID > 0; }
    const std::vector<std::unique_ptr<CDrawObj>>& baseObjects() const { return m_baseObjects; }
    bool interactive() const { return m_bInteractive; }
    int objectType() const { return m_nKind; }

    // --- geometry in pixels
    int charWidth() const { return m_nCharWidth; }
    int lineHeight() const { return m_nLineHeight; }
    int borderWidth() const { return m_nBorderWidth; }
    int headHeight() const { return m_nHeadHeight; }
    int feetTop() const { return m_nFeetTop; }
    int pageWidth() const { return m_nPageWidth; }
    int pageHeight() const { return m_nPageHeight; }
    int headLines() const { return m_nHeadLines; }
    int tableLines() const { return m_nTableLines; }
    int feetLines() const { return m_nFeetLines; }
    quint8 foregroundIndex() const { return m_nFgColor; }
    quint8 backgroundIndex() const { return m_nBgColor; }

    // Tips of the base record's fields too (the program setting the view reads).
    bool baseToolTipsOn = true;

    // --- DrawPage
    void Paint(QPainter& painter, bool withGrid) override;
    CDrawObj* ObjectAt(QPoint point) const override;
    // The topmost field bound to a variable under the point, in any section shown, and
    // of the base record while its tips are on.
    QString toolTipAt(QPoint point) const override;
    CCharSet* charSet(int index) const override;
    bool isSelectable(const CDrawObj* object) const override;
    unsigned kindTextId() const override;
    qint32 textKey() const override { return m_nStoreTextKey; }

private:
    void computeGeometry();
    void hatch(QPainter& painter, const CDrawObj* object) const;
    qint32 sectionTextKey(const svFTAST& page, svIDTAB* row) const;

    CDaoUserRecordset* m_pRecords;
    int m_nCurrentSection = Table;
    qint16 m_nTotalLines = 0;
    svPRINTRECORD m_recPrint;
    std::array<svFTAST, 3> m_sectionPages;
    svPRINTRECORD m_recBase;
    std::array<svFTAST, 3> m_basePages;
    std::vector<std::unique_ptr<CDrawObj>> m_baseObjects;
    bool m_bPixels = false;
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nHeadLines = 0, m_nTableLines = 0, m_nFeetLines = 0;
    int m_nHeadHeight = 0, m_nFeetTop = 0, m_nPageHeight = 0, m_nPageWidth = 0, m_nBorderWidth = 0;
    int m_nPrevHeadHeight = 0, m_nPrevFeetTop = 0;
    bool m_bInteractive = true;
    quint8 m_nFgColor = 0;
    quint8 m_nBgColor = 15;
    // The text key of the section being stored.
    qint32 m_nStoreTextKey = 0;
    // Rows of kinds the device does not allow here, per section: shapes, pictures, fields.
    std::array<std::array<int, 3>, 3> m_skipped{};
    // Own character sets when drawn with the face prefix; the document's otherwise.
    std::array<std::unique_ptr<CCharSet>, 4> m_prefixedSets;
    bool m_bPrefixedSets = false;
};
