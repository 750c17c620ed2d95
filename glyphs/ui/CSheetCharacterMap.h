#pragma once
// The character map page: all characters 32..255 of the open font in a grid, drawn with
// the display font; a pick shows the character enlarged with its Windows and panel code
// and makes the character editor show it.
#include "CharacterMapLayout.h"
#include "PanelFontPainter.h"

#include <QWidget>

class CGlyfixDlg;
class QLabel;
class QScrollBar;

class CSheetCharacterMap : public QWidget {
    Q_OBJECT
public:
    static constexpr int TemplateId = 106;
    enum Control { ScrollBar = 1035, CodeText = 1036 };

    explicit CSheetCharacterMap(CGlyfixDlg* sheet);

    // Called whenever the display fonts are built: the painters at scale 1 and 2 and the
    // character cell (widest character, line distance).
    void layoutFonts(const PanelFontPainter& normal, const PanelFontPainter& large, QSize cell);

    const CharacterMapLayout& gridLayout() const { return m_layout; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    QLabel* codeText() const { return m_codeText; }
    QRect zoomBox() const { return m_zoom; }
    int selectedCode() const;
    // A left press at a point of the page.
    void pick(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRect gridRect() const;
    void relayout();
    void showCodeText(int code);

    CGlyfixDlg* m_sheet;
    QScrollBar* m_scrollBar;
    QLabel* m_codeText;
    PanelFontPainter m_normal;
    PanelFontPainter m_large;
    QSize m_cell;
    CharacterMapLayout m_layout;
    QRect m_zoom;
    QPoint m_lastClick;
    bool m_settingScroll = false;
};
