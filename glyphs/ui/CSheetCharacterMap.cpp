/*
 * Lays out the character grid, paints it and turns clicks into requests to the editor page. The
 * selected code lives in the sheet, because the editor page sets it too; this page keeps only the
 * layout and the enlarged box that follow from it. layoutFonts must deliver the painters before
 * anything is drawn or can be picked. From then on relayout recomputes the geometry on every new
 * font, resize and show, and paintEvent reads the result.
 */
#include "CSheetCharacterMap.h"

#include "CGlyfixDlg.h"
#include "CSheetInfoPage.h"
#include "ControlIds.h"
#include "ConvertTables.h"
#include "LanguagePack.h"
#include "MessageFormat.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr unsigned TextPageTitle = 65621;
constexpr unsigned TextCodes = 65627;
constexpr int Margin = 8;
constexpr int LastDrawnCode = 254;
}  // namespace

CSheetCharacterMap::CSheetCharacterMap(CGlyfixDlg* sheet) : QWidget(sheet), m_sheet(sheet)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPageTitle));
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(m_scrollBar, ScrollBar);
    m_scrollBar->hide();
    m_codeText = new QLabel(this);
    SetDlgCtrlID(m_codeText, CodeText);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        // relayout sets the range and value itself; without this check those signals would change
        // the layout while it is still being set up.
        if (m_settingScroll)
            return;
        // The bar counts from 1 and the rows from 0, so bar value 3 puts row 2 at the top. The
        // inner max keeps the upper limit from going below the lower one, as clamp requires.
        m_layout.firstRow = std::clamp(value - 1, 0, std::max(m_layout.maxScroll() - 1, 0));
        m_zoom = m_layout.cellOf(selectedCode()).adjusted(-10, -10, 10, 20);
        update();
    });
}

int CSheetCharacterMap::selectedCode() const { return m_sheet->mapSelectedCode(); }

QRect CSheetCharacterMap::gridRect() const
{
    // Three margins are taken off: left of the grid, between grid and bar, and right of the bar.
    // With a width of 600 and a bar of 16 the grid is 560 wide and spans 8 to 567, and the bar
    // starts at 575. The lower limit of 1 keeps the rectangle valid on a tiny page.
    const int bar = m_scrollBar->sizeHint().width();
    const int text = m_codeText->sizeHint().height() + 4;
    return QRect(Margin, Margin, std::max(width() - 3 * Margin - bar, 1), std::max(height() - 3 * Margin - text, 1));
}

void CSheetCharacterMap::layoutFonts(const PanelFontPainter& normal, const PanelFontPainter& large, QSize cell)
{
    m_normal = normal;
    m_large = large;
    m_cell = cell;
    relayout();
}

void CSheetCharacterMap::relayout()
{
    const QRect grid = gridRect();
    m_scrollBar->setGeometry(grid.right() + Margin, grid.top(), m_scrollBar->sizeHint().width(), grid.height());
    m_codeText->setGeometry(Margin, grid.bottom() + Margin, std::max(width() - 2 * Margin, 1),
                            m_codeText->sizeHint().height());
    m_layout = CharacterMapLayout::Compute(grid, m_cell);
    const int code = selectedCode();
    // The selection may have changed elsewhere or the number of columns may be new, so its row is
    // brought into view before the bar takes over firstRow and the box is placed.
    m_layout.bringIntoView(code);
    m_settingScroll = true;
    if (m_layout.needsScrolling()) {
        m_scrollBar->setRange(1, m_layout.maxScroll());
        m_scrollBar->setPageStep(m_layout.rows);
        m_scrollBar->setSingleStep(1);
        m_scrollBar->setValue(m_layout.firstRow + 1);
        m_scrollBar->show();
    } else {
        m_scrollBar->hide();
    }
    m_settingScroll = false;
    m_zoom = m_layout.cellOf(code).adjusted(-10, -10, 10, 20);
    showCodeText(code);
    update();
}

void CSheetCharacterMap::showCodeText(int code)
{
    // The mask keeps the table index within 0 to 255 whatever code the sheet holds.
    m_codeText->setText(formatMessage(loadText(TextCodes), {code, int(g_ConvertTableB[std::size_t(code & 0xFF)])}));
}

void CSheetCharacterMap::pick(QPoint point)
{
    if (m_normal.isNull())
        return;
    const int hit = m_layout.codeAtPoint(point);
    if (hit < 0)
        return;
    m_lastClick = point;
    // The grid can have cells past 255 at its end; a click there selects the first character. This
    // also keeps the table lookup at the end of this method in range.
    const int code = hit > 255 ? CharacterMapLayout::FirstCode : hit;
    m_sheet->setMapSelectedCode(code);
    // The cell enlarged by a character width each side and half a height above and below,
    // kept inside the page and clear of the scroll bar and the code text.
    QRect zoom = m_layout.cellOf(code).adjusted(-m_cell.width(), -m_cell.height() / 2, m_cell.width(),
                                                m_cell.height() / 2);
    // For a 14 x 18 cell and a 12 x 16 character the box is 38 x 34. Left and top are corrected
    // before right and bottom, so if the box does not fit at all, the bar and the code text stay
    // clear.
    zoom.moveLeft(std::max(zoom.left(), 2));
    zoom.moveTop(std::max(zoom.top(), 2));
    const int right = m_scrollBar->isVisible() ? m_scrollBar->geometry().left() - 1 : width() - 2;
    const int bottom = m_codeText->geometry().top() - 1;
    if (zoom.right() > right)
        zoom.moveRight(right);
    if (zoom.bottom() > bottom)
        zoom.moveBottom(bottom);
    // The old box has to be invalidated before m_zoom is replaced, or its picture would remain on
    // the grid. The extra pixel takes in the border.
    update(m_zoom.adjusted(-1, -1, 1, 1));
    m_zoom = zoom;
    update(m_zoom.adjusted(-1, -1, 1, 1));
    showCodeText(code);
    // The editor works with panel codes, hence the step through table B. When its model reports
    // the new code, the editor page sets the sheet's selection again through table A.
    m_sheet->requestCharacter(2, g_ConvertTableB[std::size_t(code)]);
}

void CSheetCharacterMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position().toPoint());
}

void CSheetCharacterMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CSheetCharacterMap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The selected code may have changed while the page was hidden, so the layout and the code
    // text are renewed on each show.
    relayout();
    // The information page brings the display fonts up to date first.
    QMetaObject::invokeMethod(
        m_sheet,
        [sheet = m_sheet] {
            if (sheet->infoPage())
                sheet->infoPage()->refreshDisplayFonts();
        },
        Qt::QueuedConnection);
}

void CSheetCharacterMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_normal.isNull())
        return;
    painter.fillRect(m_layout.grid, Qt::white);
    painter.setPen(Qt::gray);
    for (int row = 0; row < m_layout.rows; ++row)
        for (int column = 0; column < m_layout.columns; ++column) {
            const int code = m_layout.codeAt(row, column);
            const QRect cell(m_layout.grid.left() + column * m_layout.pitchX,
                             m_layout.grid.top() + row * m_layout.pitchY, m_layout.pitchX, m_layout.pitchY);
            // A one pixel pen draws a rectangle one pixel wider and higher than its size, so it is
            // reduced to stay inside the cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            // 255 and the cells after it stay blank.
            if (code > LastDrawnCode)
                continue;
            const QByteArray codes(1, char(code));
            const int glyphWidth = m_normal.textWidth(codes);
            // The glyph is centred in the cell: a width of 8 in a cell of 20 starts 6 pixels in.
            m_normal.draw(painter, QPoint(cell.left() + (cell.width() - glyphWidth) / 2, cell.top() + 2), codes);
        }
    if (m_zoom.isEmpty())
        return;
    // The enlarged character comes last because it covers the neighbouring cells.
    painter.fillRect(m_zoom, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(m_zoom.adjusted(0, 0, -1, -1));
    const QByteArray codes(1, char(selectedCode()));
    const int glyphWidth = m_large.textWidth(codes);
    m_large.draw(painter, QPoint(m_zoom.left() + (m_zoom.width() - glyphWidth) / 2, m_zoom.top() + 5), codes);
}
