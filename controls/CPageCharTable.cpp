/*
 * Shows a character set as a grid of cells, lets the user pick a code, and collects picked
 * characters in an edit for the clipboard. runLayout() derives the grid and the scroll state from
 * the set's cell size; the code in a cell then follows from the first visible code. m_nCharCode,
 * m_clickPoint and m_selection together hold the pick. OnInitDialog() has to run before the dialog
 * is shown, which DoModal() sees to. The grid is a plain widget whose painting and clicks arrive
 * through eventFilter().
 */
#include "CPageCharTable.h"

#include "CCharSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ModalRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 65210;
constexpr unsigned TextCharSet = 65211;
constexpr unsigned TextAppend = 65212;
constexpr unsigned TextCopy = 65213;
constexpr unsigned TextText = 65214;
constexpr unsigned TextOk = 738;
constexpr unsigned TextCancel = 739;

// A blank name and the global text for no element both mean that the slot has no font; both sides
// are trimmed, so padding makes no difference.
bool isNone(const QString& face) { return face.trimmed().isEmpty() || face.trimmed() == g_strNoneElement.trimmed(); }

}  // namespace

CPageCharTable::CPageCharTable(CVisuDoc* document, QWidget* parent) : QDialog(parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("PageCharTable"));
    setWindowTitle(loadText(TextCaption));
    if (m_pDocument) {
        // There are four sets, 0 to 3; a document font of 7 would become 3.
        m_nCharSet = std::clamp(int(m_pDocument->currentFont()), 0, 3);
        m_pCharSet = m_pDocument->charSet(m_nCharSet);
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* setLabel = new QLabel(loadText(TextCharSet), this);
    setLabel->setObjectName(QStringLiteral("ctl1820"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("ctl1825"));
    // activated comes from the user's choice alone, so setCurrentIndex() in the code does not run
    // the handler. OnSetActive() therefore calls it itself.
    connect(m_combo, &QComboBox::activated, this, [this] { OnSelChangeCharSet(); });
    top->addWidget(setLabel);
    top->addWidget(m_combo, 1);
    layout->addLayout(top);

    auto* gridRow = new QHBoxLayout;
    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("ctl1805"));
    m_grid->setFixedSize(m_areaSize);
    m_grid->installEventFilter(this);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("ctl1807"));
    // The signal arrives before the bar has taken its new value. The wish goes to m_scroll first,
    // which decides where the table really stands.
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: scrollRequest(CharTableScrollRequest::LineUp); break;
        case QAbstractSlider::SliderSingleStepAdd: scrollRequest(CharTableScrollRequest::LineDown); break;
        case QAbstractSlider::SliderPageStepSub: scrollRequest(CharTableScrollRequest::PageUp); break;
        case QAbstractSlider::SliderPageStepAdd: scrollRequest(CharTableScrollRequest::PageDown); break;
        case QAbstractSlider::SliderToMinimum: scrollRequest(CharTableScrollRequest::Top); break;
        case QAbstractSlider::SliderToMaximum: scrollRequest(CharTableScrollRequest::Bottom); break;
        case QAbstractSlider::SliderMove:
            scrollRequest(CharTableScrollRequest::ThumbTrack, m_scrollBar->sliderPosition());
            break;
        default: return;
        }
        // Qt takes the bar's value from the slider position after this handler, so writing it back
        // makes the bar follow m_scroll instead of its own step.
        m_scrollBar->setSliderPosition(m_scroll.position);
    });
    gridRow->addWidget(m_grid);
    gridRow->addWidget(m_scrollBar);
    layout->addLayout(gridRow);

    auto* bottom = new QHBoxLayout;
    auto* textLabel = new QLabel(loadText(TextText), this);
    textLabel->setObjectName(QStringLiteral("ctl1821"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("ctl1808"));
    m_append = new QPushButton(loadText(TextAppend), this);
    m_append->setObjectName(QStringLiteral("ctl1092"));
    m_copy = new QPushButton(loadText(TextCopy), this);
    m_copy->setObjectName(QStringLiteral("ctl1093"));
    connect(m_append, &QPushButton::clicked, this, &CPageCharTable::OnAppend);
    connect(m_copy, &QPushButton::clicked, this, &CPageCharTable::OnCopy);
    bottom->addWidget(textLabel);
    bottom->addWidget(m_text, 1);
    bottom->addWidget(m_append);
    bottom->addWidget(m_copy);
    layout->addLayout(bottom);
    m_labels[0] = setLabel;
    m_labels[1] = textLabel;

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(loadText(TextOk), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(loadText(TextCancel), this);
    connect(m_ok, &QPushButton::clicked, this, &CPageCharTable::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CPageCharTable::reject);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
}

void CPageCharTable::setGridAreaSize(QSize size)
{
    m_areaSize = size;
    m_grid->setFixedSize(size);
}

void CPageCharTable::runLayout()
{
    m_area = QRect(QPoint(0, 0), m_areaSize);
    const int width = m_pCharSet ? m_pCharSet->cellWidth() : 0;
    const int height = m_pCharSet ? m_pCharSet->cellHeight() : 0;
    m_nHalfCharHeight = height / 2;
    m_layout = layoutCharTable(m_areaSize, width, height);
    m_scroll.reset(m_layout);
    // The old point belongs to the former cells; locateCode() sets a new one.
    m_clickPoint = QPoint();
    {
        // The bar just mirrors m_scroll here, so the change is not announced.
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setRange(m_scroll.minimum, m_scroll.maximum);
        m_scrollBar->setValue(m_scroll.minimum);
    }
    m_scrollBar->setVisible(!m_layout.allFit);
    m_grid->update();
}

int CPageCharTable::OnInitDialog()
{
    // The layout comes first, because locateCode() searches its cells.
    runLayout();
    svLNGUDEFTAB definition;
    CDaoUserRecordset* languages = m_pDocument ? m_pDocument->recordset(TabLnguDef) : nullptr;
    if (languages && languages->IsOpen() && languages->Read(m_pDocument->currentLanguage(), &definition) == 0) {
        // The number of sets depends on the device. Without one the result is -1, and DoModal()
        // returns Rejected without showing the dialog.
        CDeviceDll* device = m_pDocument->currentDevice();
        if (!device)
            return -1;
        const int family = device->GetDeviceType();
        const QString faces[4] = {definition.Font1, definition.Font2, definition.Font3, definition.Font4};
        // Device type 3 offers four font slots, type 2 three and other types one.
        const int sets = family == 3 ? 4 : family == 2 ? 3 : 1;
        m_combo->clear();
        // The slot number goes along as item data because slots without a font shift the index:
        // with Font2 unset, Font3 stands at index 1 with data 2.
        for (int i = 0; i < sets; ++i) {
            if (!isNone(faces[i]))
                m_combo->addItem(faces[i], i);
        }
        m_combo->setCurrentIndex(m_combo->findData(m_nCharSet));
    }
    m_combo->setEnabled(!m_bLockCharSet);
    if (m_pCharSet && m_pCharSet->hasFont())
        m_text->setFont(m_pCharSet->font());
    locateCode();
    if (m_bEmbedded) {
        // Embedded, just the grid and its scroll bar stay on view.
        for (QWidget* w : {static_cast<QWidget*>(m_combo), m_labels[0], m_labels[1], static_cast<QWidget*>(m_text),
                           static_cast<QWidget*>(m_append), static_cast<QWidget*>(m_copy),
                           static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel)})
            w->hide();
    }
    return 0;
}

int CPageCharTable::DoModal()
{
    if (OnInitDialog() < 0)
        return QDialog::Rejected;
    return runModal(*this);
}

void CPageCharTable::OnSetActive(int charSet)
{
    // A set that isn't offered leaves the choice alone, and the handler applies the current one
    // again.
    const int index = m_combo->findData(charSet);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    OnSelChangeCharSet();
}

int CPageCharTable::codeAt(int i) const
{
    if (i < 0 || i >= m_layout.columns * m_layout.rows)
        return -1;
    // With first code 64, cell 3 holds 67. In the last rows the result can exceed 255, which the
    // callers have to handle.
    return m_scroll.firstCode() + i;
}

QString CPageCharTable::characterOf(int code) const
{
    return m_pCharSet ? QString(m_pCharSet->charOf(code)) : QString(QChar(code));
}

void CPageCharTable::locateCode()
{
    // Codes outside the table are shown as the first one.
    if (m_nCharCode < CharTableFirstCode || m_nCharCode > 255)
        m_nCharCode = CharTableFirstCode;
    // Searches the visible cells and scrolls down a row when the code isn't among them. The search
    // goes forward only, so it needs the scroll state at the top, as runLayout() leaves it.
    for (;;) {
        for (int i = 0; i < m_layout.columns * m_layout.rows; ++i) {
            if (codeAt(i) == m_nCharCode) {
                const QRect cell = charTableCell(m_area, m_layout, i);
                // The frame is 5 pixels larger on each side: a cell of 20 by 20 gets one of 30 by
                // 30.
                m_selection = cell.adjusted(-5, -5, 5, 5);
                // A point just inside the cell, so that takeCodeUnderClick() finds this same cell
                // later.
                m_clickPoint = cell.topLeft() + QPoint(2, 2);
                const QSignalBlocker quiet(m_scrollBar);
                m_scrollBar->setValue(m_scroll.position);
                m_grid->update();
                return;
            }
        }
        // Beyond 255 there is no code left to find.
        if (m_scroll.firstCode() > 255)
            return;
        m_scroll.rowDown();
        ++m_scroll.position;
    }
}

void CPageCharTable::takeCodeUnderClick()
{
    // The frame stays in place while the table scrolls beneath it, so the pick changes: if code 70
    // was under the point and the first code grows by 16, the pick becomes 86.
    const int hit = charTableHit(m_area, m_layout, m_clickPoint);
    if (hit < 0)
        return;
    const int code = codeAt(hit);
    m_nCharCode = code > 255 ? CharTableFirstCode : code;
}

void CPageCharTable::clickAt(QPoint point)
{
    if (!m_area.contains(point))
        return;
    // A point that meets no cell keeps the former pick.
    const int hit = charTableHit(m_area, m_layout, point);
    if (hit < 0)
        return;
    m_clickPoint = point;
    const int code = codeAt(hit);
    m_nCharCode = code > 255 ? CharTableFirstCode : code;
    m_selection = charTableCell(m_area, m_layout, hit).adjusted(-5, -5, 5, 5);
    m_grid->update();
}

void CPageCharTable::scrollRequest(CharTableScrollRequest request, int thumb)
{
    applyCharTableScroll(m_scroll, request, thumb);
    {
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(m_scroll.position);
    }
    // A request that neither moved the table nor asks for a repaint leaves the pick untouched.
    if (m_scroll.moved || m_scroll.repaintOnly) {
        takeCodeUnderClick();
        m_grid->update();
    }
}

void CPageCharTable::OnSelChangeCharSet()
{
    // Without a chosen entry there is no data, and the present set stays.
    const QVariant data = m_combo->currentData();
    if (!data.isValid() || !m_pDocument)
        return;
    m_nCharSet = data.toInt();
    m_pCharSet = m_pDocument->charSet(m_nCharSet);
    runLayout();
    if (m_pCharSet && m_pCharSet->hasFont())
        m_text->setFont(m_pCharSet->font());
    // This has to follow runLayout(), which resets the scroll state and the click point. It brings
    // the code picked in the former set back into view in the new layout.
    locateCode();
    takeCodeUnderClick();
    update();
}

void CPageCharTable::OnAppend()
{
    m_text->setText(m_text->text() + characterOf(m_nCharCode));
}

void CPageCharTable::OnCopy()
{
    m_text->selectAll();
    // The clipboard gets the whole edit, whatever part the user had marked.
    QApplication::clipboard()->setText(m_text->text());
}

void CPageCharTable::accept()
{
    if (m_bCopyOnOk) {
        // With nothing collected, OK copies the picked character. It goes into the edit first,
        // since OnCopy() takes its text from there.
        if (m_text->text().isEmpty())
            m_text->setText(characterOf(m_nCharCode));
        OnCopy();
    }
    QDialog::accept();
}

bool CPageCharTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::Paint) {
            paintGrid(m_grid);
            // Returning true ends the event here, so the grid widget does not handle it as well.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                clickAt(mouse->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CPageCharTable::paintGrid(QWidget* grid)
{
    QPainter painter(grid);
    painter.fillRect(grid->rect(), Qt::white);
    painter.setPen(Qt::black);
    const bool drawable = m_pCharSet && m_pCharSet->hasFont();
    auto drawCode = [&](const QRect& rect, int code) {
        // Code 255 can be picked but is drawn blank, as are the cells beyond the table.
        if (code > 254)
            return;  // drawn blank
        if (drawable)
            m_pCharSet->DrawCode(painter, rect, code);
        else
            painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, characterOf(code));
    };
    for (int i = 0; i < m_layout.columns * m_layout.rows; ++i) {
        const QRect cell = charTableCell(m_area, m_layout, i);
        // drawRect() with a thin pen reaches one pixel past the width and height, so the rectangle
        // is shrunk to stay inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        QRect text = cell;
        // Starts half a character above the middle: a cell with top 100 and height 30 and a half
        // height of 8 gives 107.
        text.setTop(cell.top() + cell.height() / 2 - m_nHalfCharHeight);
        drawCode(text, codeAt(i));
    }
    // Drawn after the cells, because the enlarged frame covers the edges of its neighbours.
    if (!m_selection.isNull()) {
        painter.setPen(QPen(Qt::blue, 2));
        painter.fillRect(m_selection, Qt::white);
        painter.drawRect(m_selection.adjusted(1, 1, -1, -1));
        painter.setPen(Qt::black);
        drawCode(m_selection.adjusted(0, 5, 0, 0), m_nCharCode);
    }
}
