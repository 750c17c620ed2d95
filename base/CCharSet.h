#pragma once
// One character set of a project language: a panel face at a cell size in pixels, laid on
// the panel's character grid. Every character advances one cell; the widths measured per
// code serve the text objects' fitting. The document keeps four per language, each page
// editor four for the language it shows.
//
//     CCharSet set;
//     if (set.CreateCharSetFont("IBM437", 8, 16))     // description "IBM437 8x16"
//         set.DrawCells(painter, QPoint(0, 0), text); // one cell per character
//
// A face registered as panel bitmap face (BitmapFaces.h) draws its glyphs scaled to the
// cell; any other face is a system font at the cell's pixel height, stretched to the
// cell's width. Texts are Unicode; a character's code is its code in the set's code page.
#include "CFontNameList.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class QPainter;
struct BitmapFace;

class CCharSet {
public:
    // fontList: the list faces are looked up in (null: the program's one); not owned.
    explicit CCharSet(CFontNameList* fontList = nullptr);
    virtual ~CCharSet();
    CCharSet(const CCharSet&) = delete;
    CCharSet& operator=(const CCharSet&) = delete;

    // Non-zero when a font was created. An empty face or the none entry creates none and
    // leaves the cell as it was; a face that is not installed falls back to "IBM437",
    // "Courier New" and the first listed family.
    virtual int CreateCharSetFont(const QString& faceName, int cellWidth, int cellHeight);
    // The summed widths of the first count characters; -1 or a count at or beyond the
    // length: the whole text; another negative count: 0.
    int GetTextWidth(const QString& text, int count = -1) const;
    void GetDescription(QString& out) const { out = m_strDescription; }
    const QString& description() const { return m_strDescription; }

    bool hasFont() const { return m_bCreated; }
    // The face the language asked for, and the one used.
    const QString& fontName() const { return m_strRequested; }
    const QString& faceName() const { return m_LogFont.faceName; }
    const sLogFont& logFont() const { return m_LogFont; }
    int fontType() const { return m_nFontType; }
    qint16 cellWidth() const { return qint16(m_nCellWidth); }
    qint16 cellHeight() const { return qint16(m_nCellHeight); }
    // The advance of the character at any position of a text: one cell.
    int cellAdvance(int /*position*/) const { return m_nCellWidth; }
    int charWidth(int code) const { return code >= 0 && code < 256 ? m_anCharWidth[std::size_t(code)] : 0; }
    // The system font of the set (the bitmap face's fallback family for edit fields).
    QFont font() const { return m_font; }
    bool isBitmapFace() const { return m_bitmap != nullptr; }

    // Code page of the language's texts (1252 until set).
    void setCodePage(int codePage);
    int codePage() const { return m_nCodePage; }
    int codeOf(QChar c) const;
    QChar charOf(int code) const;

    // Draws the text one character per cell from the top-left corner of the first cell,
    // in the painter's pen colour; count as for GetTextWidth.
    void DrawCells(QPainter& painter, QPoint topLeft, const QString& text, int count = -1) const;
    // Draws one code centred in rect.
    void DrawCode(QPainter& painter, const QRect& rect, int code) const;

private:
    void clearFont();
    bool useFace(const QString& name);
    void measure();
    void drawGlyph(QPainter& painter, const QRect& cell, int code) const;

    QString m_strDescription;
    int m_nFontType = 0;
    sLogFont m_LogFont;
    CFontNameList* m_pFontList = nullptr;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    std::array<int, 256> m_anCharWidth{};

    QString m_strRequested;
    bool m_bCreated = false;
    QFont m_font;
    std::shared_ptr<const BitmapFace> m_bitmap;
    int m_nCodePage = 1252;
    std::array<QChar, 256> m_chars{};
    QHash<QChar, int> m_codes;
};
