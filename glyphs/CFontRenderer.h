#pragma once
// Renders an installed scalable font into a new panel font file: every character is drawn
// into a small bitmap, read back pixel by pixel, centred in its panel cell and written.
#include <QByteArray>
#include <QFont>
#include <QPointer>
#include <QString>

#include <array>

class QObject;

class CFontRenderer {
public:
    static constexpr int CanvasSize = 40;
    // Results of RenderPanelFont.
    static constexpr int CellTooBig = -1;
    static constexpr int TargetNotDeleted = -2;
    static constexpr int NotWritten = -3;

    // statusWindow: its "windowTitle" shows the progress; not owned, may be null.
    CFontRenderer(QObject* statusWindow, const QString& faceName, int fixedWidth, int height, int italic,
                  int underline, int strikeOut, int bold, int fixedWidthFlag);

    // 0 after writing the panel font, or one of the negative results.
    int RenderPanelFont(const QString& target);
    // The BITMAP text of a Windows code (empty when its cell is wider than 40 pixels); the
    // code's width is rounded up to its panel cell on the way.
    QByteArray RenderChar(int code, int* horBytes, int* horPixel);
    // Empty rows below the letter A; 4 when there are none to count.
    int EstimateSubLength();
    // The empty rows at the bottom of a BITMAP text; 4 when there are none, or nothing else.
    static int SubLengthOf(const QByteArray& bitmap, int horBytes);

    const std::array<int, 256>& widths() const { return m_widths; }
    const QFont& font() const { return m_font; }

    // A font whose ascent plus descent is height pixels (as a Windows cell height asks),
    // drawn without smoothing and without glyphs of other fonts.
    static QFont MakeFont(const QString& faceName, int height, bool bold, bool italic, bool underline,
                          bool strikeOut);
    // Advance widths of the Windows codes 0..255; codes the code page leaves undefined
    // (and the controls) take the width of the missing glyph.
    static std::array<int, 256> AdvanceWidths(const QFont& font);

private:
    QString statusText() const;
    void setStatusText(const QString& text);

    QPointer<QObject> m_statusWindow;
    QString m_faceName;
    QFont m_font;
    int m_ascent = 0;
    int m_italic;
    int m_bold;
    int m_underline;
    int m_strikeOut;
    int m_fixedWidthFlag;
    int m_fixedWidth;
    int m_height;
    std::array<int, 256> m_widths{};
    std::array<bool, CanvasSize> m_fullRows{};
};
