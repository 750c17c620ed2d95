/*
 * Picks one of sixteen colours with a click or redefines one with a double click, and uses a
 * one-shot timer to tell the two apart. A left press stores its point and starts the timer; when
 * it runs out, OnTimer looks up the cell and ends the dialog. A double click stops the timer and
 * asks the cell for a new colour, which comes back through colorChanged and is written to the
 * palette.
 */
#include "CDlgColor16Modal.h"

#include "CColor16Bar.h"
#include "CColorButton.h"
#include "CStaticColor.h"
#include "ColorPalette.h"
#include "LanguagePack.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 65200;
constexpr unsigned TextCancel = 739;

}  // namespace

CDlgColor16Modal::CDlgColor16Modal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgColor16Modal"));
    setWindowTitle(loadText(TextCaption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_paletteButton = new CColorButton(this);
    m_paletteButton->setObjectName(QStringLiteral("ctl1911"));
    m_paletteButton->LoadBitmaps(1911, 1912);
    m_paletteButton->setFixedSize(34, 34);
    grid->addWidget(m_paletteButton, 0, 0, 2, 1);
    for (int n = 0; n < 16; ++n) {
        const int entry = colorpalette::entry(n);
        // A negative palette entry cannot be shown, so the cell then uses its own number as colour
        // index.
        auto* c = new CStaticColor(this, entry < 0 ? n : entry, CStaticColor::DoubleClickPalette, 192 + n);
        c->setObjectName(QStringLiteral("cell%1").arg(192 + n));
        c->setFixedSize(18, 18);
        // The presses have to reach the dialog, because the wait between click and double click is
        // handled there and not in the cells.
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(c, &CStaticColor::colorChanged, this, &CDlgColor16Modal::OnCellColorChanged);
        // Column 0 belongs to the palette button, which spans both rows, so cell 11 goes to row 1,
        // column 4.
        grid->addWidget(c, n / 8, 1 + n % 8);
        m_cells[std::size_t(n)] = c;
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(loadText(TextCancel));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The cells are found by their places, also before the dialog is shown.
    adjustSize();
    layout->activate();

    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CDlgColor16Modal::OnTimer);
}

int CDlgColor16Modal::cellAt(QPoint pos) const
{
    for (int n = 0; n < 16; ++n)
        if (m_cells[std::size_t(n)]->geometry().contains(pos))
            return n;
    return -1;
}

void CDlgColor16Modal::pressAt(QPoint pos)
{
    // The point is kept because the cell is looked up only when the timer fires. Starting a
    // running timer begins its 100 ms again, so the latest press counts.
    m_clickPoint = pos;
    m_timer.start();
}

void CDlgColor16Modal::doubleClickAt(QPoint pos)
{
    // Stopped before the cell acts, so that the waiting single click cannot end the dialog during
    // the colour choice.
    m_timer.stop();
    const int n = cellAt(pos);
    if (n >= 0)
        m_cells[std::size_t(n)]->ChoosePaletteColor();
}

void CDlgColor16Modal::OnTimer()
{
    m_timer.stop();
    const int n = cellAt(m_clickPoint);
    // A click that meets no cell closes the dialog as rejected and leaves m_nChosenIndex as it
    // was.
    if (n < 0) {
        done(QDialog::Rejected);
        return;
    }
    const int entry = colorpalette::entry(n);
    // The result is a colour index, not a cell number: if cell 5 holds entry 40, chosenIndex()
    // returns 40.
    m_nChosenIndex = entry < 0 ? m_cells[std::size_t(n)]->GetColorIndex() : entry;
    done(QDialog::Accepted);
}

void CDlgColor16Modal::OnCellColorChanged(int index, int value)
{
    // The value is the cell's id, so 197 means entry 5. The check keeps n within 0 to 15 for
    // setEntry.
    if (value < 192 || value > 207)
        return;
    const int n = value - 192;
    colorpalette::setEntry(n, index);
    // There may be no bar at the moment; the palette entry is changed either way.
    if (CColor16Bar* bar = CColor16Bar::instance())
        bar->RedrawCell(n);
}

void CDlgColor16Modal::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressAt(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void CDlgColor16Modal::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        doubleClickAt(event->position().toPoint());
    QDialog::mouseDoubleClickEvent(event);
}
