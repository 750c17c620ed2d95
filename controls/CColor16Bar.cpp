/*
 * Shows sixteen palette cells and the current line and fill colours, and turns clicks into colour
 * choices. A left click picks the line colour, a right click the fill colour: the cell starts a
 * timer, and OnTimer stores the index in the bar and sends a command. A double click stops the
 * timer and edits the cell's palette entry instead. Cells hold no colour of their own but read the
 * shared palette by cell number whenever they paint or act.
 */
#include "CColor16Bar.h"

#include "CColorButton.h"
#include "CDlgColorPalette.h"
#include "ColorPalette.h"
#include "CommandRegistry.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

CColor16Bar*& theBar()
{
    static CColor16Bar* bar = nullptr;
    return bar;
}

constexpr int CellSize = 16;
constexpr int CellStep = 18;

}  // namespace

// --- CColorCell ---------------------------------------------------------------------

CColorCell::CColorCell(CColor16Bar* bar, int cellNumber) : QAbstractButton(bar), m_bar(bar), m_nCell(cellNumber)
{
    setObjectName(QStringLiteral("cell%1").arg(199 + cellNumber));
    setFixedSize(CellSize, CellSize);
    // A press waits 100 ms before it acts, which gives a double click the chance to cancel it.
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CColorCell::OnTimer);
}

CColorCell::~CColorCell() { m_timer.stop(); }

// A negative entry is drawn as index 8 and preselected as 8 in the dialog, but OnTimer refuses to
// choose it.
int CColorCell::shownIndex() const
{
    const int entry = colorpalette::entry(m_nCell);
    return entry < 0 ? 8 : entry;
}

void CColorCell::SetColorIndex(int index)
{
    colorpalette::setEntry(m_nCell, index);
    update();
}

void CColorCell::ChoosePaletteColor()
{
    // With 16 colours or fewer there is nothing beyond the cells to choose from, so no dialog
    // opens.
    if (colorpalette::deviceColorCount() <= 16)
        return;
    CDlgColorPalette dialog(window());
    if (dialog.RunModal(shownIndex()) == QDialog::Accepted)
        SetColorIndex(dialog.GetChosenIndex());
}

void CColorCell::OnTimer()
{
    m_timer.stop();
    const int entry = colorpalette::entry(m_nCell);
    if (entry < 0)
        return;
    if (m_nLastButton == 1) {
        // The index is set before the command goes out, so a handler that reads the bar finds the
        // new colour. The command carries the cell number: cell 5 sends LineCommand + 5.
        m_bar->SetLineIndex(entry);
        m_bar->sendCommand(CColor16Bar::LineCommand + m_nCell);
    } else {
        m_bar->SetFillIndex(entry);
        m_bar->sendCommand(CColor16Bar::FillCommand + m_nCell);
    }
}

void CColorCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_nLastButton = event->button() == Qt::LeftButton ? 1 : 0;
    m_timer.start();
}

// Left empty on purpose of the timer logic: the base button sees neither press nor release, so the
// mouse raises no clicked() signal.
void CColorCell::mouseReleaseEvent(QMouseEvent*) {}

void CColorCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_timer.stop();
    ChoosePaletteColor();
}

void CColorCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    colorpalette::paintIndex(painter, rect(), shownIndex());
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen paints one pixel beyond width and height, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- CColor16Bar --------------------------------------------------------------------

CColor16Bar::CColor16Bar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorBar"));
    setMinimumSize(44, 44);
    for (int n = 0; n < 16; ++n) {
        m_cells[std::size_t(n)] = new CColorCell(this, n);
        // A single row until the first resize: the last cell starts at 36 + 18 * 15 = 306 and ends
        // before the button at 324.
        m_cells[std::size_t(n)]->move(36 + CellStep * n, 0);
    }
    m_paletteButton = new CColorButton(this);
    m_paletteButton->setObjectName(QStringLiteral("ctl1911"));
    m_paletteButton->setGeometry(324, 0, 32, 32);
    connect(m_paletteButton, &CColorButton::rightReleased, this, &CColor16Bar::onPaletteRightRelease);
    LoadState();
    updatePaletteButton();
    theBar() = this;
}

CColor16Bar::~CColor16Bar()
{
    // A newer bar may have registered itself meanwhile; its entry must survive the end of this
    // one.
    if (theBar() == this)
        theBar() = nullptr;
}

CColor16Bar* CColor16Bar::instance() { return theBar(); }

void CColor16Bar::SetLineIndex(int index)
{
    m_nLineIndex = index;
    update();
}

void CColor16Bar::SetFillIndex(int index)
{
    m_nFillIndex = index;
    update();
}

void CColor16Bar::setPaletteAllowed(bool allowed)
{
    m_bPaletteAllowed = allowed;
    updatePaletteButton();
}

void CColor16Bar::updatePaletteButton()
{
    const bool enabled = m_bPaletteAllowed && colorpalette::deviceColorCount() > 16;
    m_paletteButton->setEnabled(enabled);
    const int setting =
        ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::TranparentBMP, SettingsKeys::DefaultTranparentBMP);
    const auto [normal, disabled] = CColorButton::bitmapsForSetting(setting);
    m_paletteButton->LoadBitmaps(normal, disabled);
    // A setting of 1000 or more keeps the button visible even when disabled; below that it shows
    // only while enabled.
    m_paletteButton->setVisible(setting >= 1000 || enabled);
}

void CColor16Bar::RedrawCell(int n)
{
    if (CColorCell* c = cell(n))
        c->update();
}

void CColor16Bar::RedrawCells()
{
    for (CColorCell* c : m_cells)
        c->update();
}

void CColor16Bar::sendCommand(int id)
{
    // A sink, when set, receives the command in place of the registry, not in addition to it.
    if (m_sink)
        m_sink(id);
    else
        theCommandRegistry().execute(id);
}

void CColor16Bar::LoadState()
{
    m_nVisible = ProgramSettings::getInt(SettingsKeys::BarColor, SettingsKeys::BarColorVisible, 1);
}

void CColor16Bar::SaveState(bool visible)
{
    m_nVisible = visible ? 1 : 0;
    ProgramSettings::writeInt(SettingsKeys::BarColor, SettingsKeys::BarColorVisible, m_nVisible);
}

// Computes the layout without touching widgets. The width is capped at 180, so a wide bar gets two
// rows of eight: x runs from 36 to 162, and 180 + 16 exceeds 182.
std::array<QRect, 16> CColor16Bar::cellRects(int clientWidth, QRect* paletteButton)
{
    std::array<QRect, 16> rects;
    const int width = std::min(clientWidth, 180);
    int x = 36, y = 0, rows = 1;
    bool rowEmpty = true;
    for (int n = 0; n < 16; ++n) {
        // A cell that would end more than 2 pixels beyond the width opens the next row;
        // a row that cannot hold one cell at all still takes it.
        while (x + CellSize > width + 2 && !(rowEmpty && x == 0)) {
            y += CellStep;
            // The first rows start at 36 to leave room for the colour squares and the button,
            // which ends at y = 70. At width 44 no cell fits at x = 36, so y steps through 18, 36
            // and 54 to 72, where x becomes 0 and each row takes two cells.
            x = y < 70 ? 36 : 0;
            rowEmpty = true;
            ++rows;
        }
        rects[std::size_t(n)] = QRect(x, y, CellSize, CellSize);
        x += CellStep;
        rowEmpty = false;
    }
    if (paletteButton) {
        // After two rows of eight x is 180, so the button stands beside them from a client width
        // of 230 (214 < 215); otherwise it goes below the squares.
        if (rows == 2 && x + 34 < clientWidth - 15)
            *paletteButton = QRect(x, y - CellStep, 34, 34);
        else
            *paletteButton = QRect(0, 36, 34, 34);
    }
    return rects;
}

void CColor16Bar::layoutCells()
{
    QRect button;
    const auto rects = cellRects(width(), &button);
    for (int n = 0; n < 16; ++n)
        m_cells[std::size_t(n)]->setGeometry(rects[std::size_t(n)]);
    m_paletteButton->setGeometry(button);
    RedrawCells();
}

void CColor16Bar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCells();
}

void CColor16Bar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reads the setting again, so a change made while the bar was hidden takes effect.
    updatePaletteButton();
    RedrawCells();
}

void CColor16Bar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A QRect built from two points includes both, so each square is 20 pixels wide. The line
    // square is painted second and covers the corner they share.
    const QRect fill(QPoint(13, 13), QPoint(32, 32));
    const QRect line(QPoint(1, 1), QPoint(20, 20));
    colorpalette::paintIndex(painter, fill, m_nFillIndex);
    painter.setPen(Qt::black);
    painter.drawRect(fill);
    colorpalette::paintIndex(painter, line, m_nLineIndex);
    painter.drawRect(line);
}

void CColor16Bar::mouseReleaseEvent(QMouseEvent* event)
{
    // A disabled palette button leaves its clicks to the bar.
    if (event->button() == Qt::RightButton && m_paletteButton->geometry().contains(event->position().toPoint()))
        onPaletteRightRelease();
    QWidget::mouseReleaseEvent(event);
}

void CColor16Bar::onPaletteRightRelease()
{
    // Unlike a cell, this sends no command; listeners learn of the choice through the signal,
    // after the index is set.
    SetFillIndex(254);
    emit transparentFillChosen();
}
