/*
 * Turns a mouse press on one of sixteen colour cells into a line or fill colour index and a
 * command number for the sink. The cells ignore the mouse, so mousePressEvent hands the position
 * to pressAt, which finds the cell by its geometry, stores the index and reports it.
 * OnColorCommand sets the same two indices from a command number, without calling the sink. Both
 * end in update(), and paintEvent copies the indices into the two indicators.
 */
#include "CDlgColor16.h"

#include "CStaticColor.h"
#include "ColorPalette.h"
#include "LanguagePack.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 65201;
constexpr unsigned TextLine = 65206;
constexpr unsigned TextFill = 65207;
constexpr unsigned TextOk = 738;
constexpr unsigned TextCancel = 739;
// Bases to which a cell number 0 to 15 is added: cell 3 gives 32842 as line colour and 32858 as
// fill colour. The two ranges adjoin, since 32839 + 16 is 32855, so neither can grow without
// moving the other.
constexpr int LineCommand = 32839;
constexpr int FillCommand = 32855;

// An indicator that paints the colour it is given.
class Indicator : public QWidget {
public:
    explicit Indicator(QWidget* parent) : QWidget(parent) { setFixedSize(32, 20); }
    int index = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        colorpalette::paintIndex(painter, rect(), index);
        painter.setPen(Qt::black);
        // A one-pixel outline is drawn one pixel beyond the right and bottom of its rectangle, so
        // the rectangle is shrunk to keep the frame inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

CDlgColor16::CDlgColor16(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgColor16"));
    setWindowTitle(loadText(TextCaption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int n = 0; n < 16; ++n) {
        auto* c = new CStaticColor(this, n, CStaticColor::Plain, 192 + n);
        c->setObjectName(QStringLiteral("cell%1").arg(192 + n));
        c->setFixedSize(18, 18);
        // The dialog takes the clicks itself.
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Two rows of eight: cell 11 lands in row 1, column 3.
        grid->addWidget(c, n / 8, n % 8);
        m_cells[std::size_t(n)] = c;
    }
    layout->addLayout(grid);
    auto* indicators = new QGridLayout;
    auto* line = new Indicator(this);
    auto* fill = new Indicator(this);
    line->setObjectName(QStringLiteral("ctl208"));
    fill->setObjectName(QStringLiteral("ctl209"));
    m_lineIndicator = line;
    m_fillIndicator = fill;
    indicators->addWidget(new QLabel(loadText(TextLine), this), 0, 0);
    indicators->addWidget(line, 0, 1);
    indicators->addWidget(new QLabel(loadText(TextFill), this), 1, 0);
    indicators->addWidget(fill, 1, 1);
    layout->addLayout(indicators);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(loadText(TextOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(loadText(TextCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The cells are found by their places, also before the dialog is shown.
    adjustSize();
    layout->activate();
}

void CDlgColor16::pressAt(QPoint pos, Qt::MouseButton button)
{
    for (int n = 0; n < 16; ++n) {
        // The cells are direct children of the dialog, so their geometry is in the same
        // coordinates as pos and needs no mapping.
        if (m_cells[std::size_t(n)]->geometry().contains(pos)) {
            m_nLastHit = n;
            break;
        }
    }
    // A press beside the cells leaves m_nLastHit alone and so acts on the cell hit before; it is
    // dropped only while no cell has been hit yet.
    if (m_nLastHit < 0)
        return;
    const int cell = m_nLastHit;
    // Other buttons set no index and send nothing, but they have already moved m_nLastHit.
    if (button == Qt::LeftButton) {
        m_nLineIndex = cell;
        if (m_sink)
            m_sink(LineCommand + cell);
    } else if (button == Qt::RightButton) {
        m_nFillIndex = cell;
        if (m_sink)
            m_sink(FillCommand + cell);
    }
    update();
}

void CDlgColor16::mousePressEvent(QMouseEvent* event)
{
    pressAt(event->position().toPoint(), event->button());
    QDialog::mousePressEvent(event);
}

void CDlgColor16::OnColorCommand(int id)
{
    // Command 32850 sets line index 11, and 32860 sets fill index 5. Other numbers return before
    // the repaint.
    if (id >= LineCommand && id < LineCommand + 16)
        m_nLineIndex = id - LineCommand;
    else if (id >= FillCommand && id < FillCommand + 16)
        m_nFillIndex = id - FillCommand;
    else
        return;
    update();
}

void CDlgColor16::paintEvent(QPaintEvent* event)
{
    // The casts rely on the constructor having stored Indicator objects in these QWidget pointers;
    // the type itself is known only in this source file.
    static_cast<Indicator*>(m_lineIndicator)->index = m_nLineIndex;
    static_cast<Indicator*>(m_fillIndicator)->index = m_nFillIndex;
    m_lineIndicator->update();
    m_fillIndicator->update();
    QDialog::paintEvent(event);
}
