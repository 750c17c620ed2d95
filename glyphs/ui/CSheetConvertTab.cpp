/*
 * Shows and edits the two global conversion tables directly: a finished cell edit takes effect in
 * them at once, for the other pages too. m_tables is a separate set for naming and storing; the
 * constructor and OnSave copy the globals into it, while OnLoad and OnReset copy it back over
 * them. At most one cell editor is open, and every way of leaving it runs through closeEditor,
 * which stores its number. Load, save and reset therefore close the editor before they touch the
 * set.
 */
#include "CSheetConvertTab.h"

#include "CGlyfixDlg.h"
#include "CTableCellEdit.h"
#include "CTableNameDlg.h"
#include "ControlIds.h"
#include "ConvertTables.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "UserPrompts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>

namespace {
constexpr unsigned TextPageTitle = 65622;
constexpr unsigned TextLoad = 65628;
constexpr unsigned TextSave = 65629;
constexpr unsigned TextReset = 65630;
constexpr unsigned TextSaveError = 65631;
constexpr unsigned TextLoadError = 65632;
constexpr unsigned TextToolTip = 65633;
constexpr unsigned TextResetTip = 9091;
constexpr unsigned TextSaveTip = 9092;
constexpr unsigned TextLoadTip = 9093;
constexpr int Cells = 16;
constexpr int TimerPeriod = 100;

QPushButton* button(QWidget* parent, int id, unsigned textId, unsigned tipId)
{
    auto* b = new QPushButton(loadText(textId), parent);
    SetDlgCtrlID(b, id);
    b->setToolTip(loadText(tipId));
    return b;
}
}  // namespace

CSheetConvertTab::CSheetConvertTab(CGlyfixDlg* sheet)
    : QWidget(sheet), m_sheet(sheet), m_tables(CConvertTableSet::UserTablesPath(), CConvertTableSet::ShippedTablesPath())
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPageTitle));
    // Without tracking, move events would arrive only while a button is held, and the tool tips
    // depend on them.
    setMouseTracking(true);
    m_tables.SetTables(g_ConvertTableB, g_ConvertTableA);
    m_load = button(this, LoadButton, TextLoad, TextLoadTip);
    m_save = button(this, SaveButton, TextSave, TextSaveTip);
    m_reset = button(this, ResetButton, TextReset, TextResetTip);
    connect(m_load, &QPushButton::clicked, this, &CSheetConvertTab::OnLoad);
    connect(m_save, &QPushButton::clicked, this, &CSheetConvertTab::OnSave);
    connect(m_reset, &QPushButton::clicked, this, &CSheetConvertTab::OnReset);
    // Closes an editor as soon as it has lost the focus.
    m_timer.setInterval(TimerPeriod);
    connect(&m_timer, &QTimer::timeout, this, &CSheetConvertTab::onTimer);
    m_timer.start();
    computeGrid();
}

void CSheetConvertTab::computeGrid()
{
    const QRect client = rect();
    // Narrow scroll bar arrows: round the cells up, as the grid was drawn for them.
    const bool roundUp = style()->pixelMetric(QStyle::PM_ScrollBarExtent) < 20;
    // A length of 500 gives cells of 31, or 32 when rounding up, since 4 pixels are left over. The
    // length is raised to at least 16, so a cell is never smaller than 1 pixel and the divisions
    // in indexAt cannot be by zero.
    const auto cellOf = [roundUp](int length) {
        const int whole = std::max(length, Cells) / Cells;
        return roundUp && std::max(length, Cells) % Cells ? whole + 1 : whole;
    };
    m_cellWidth = cellOf(client.width() - 105);
    m_cellHeight = cellOf(client.height() - 40);
    m_grid = QRect(30, 30, m_cellWidth * Cells, m_cellHeight * Cells);
    // The buttons take what is left beside the grid. A page 605 wide with cells of 31 has its grid
    // from 30 to 525, so the buttons start at 535 and are 65 wide.
    const int x = m_grid.right() + 10;
    const int w = std::max(client.width() - x - 5, 40);
    int y = m_grid.top();
    for (QPushButton* b : {m_load, m_save, m_reset}) {
        b->setGeometry(x, y, w, b->sizeHint().height());
        y += b->sizeHint().height() + 6;
    }
}

void CSheetConvertTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The editor was placed over a cell of the old grid, so it is closed, which stores its number,
    // before the cells move.
    if (m_editor)
        closeEditor();
    computeGrid();
}

int CSheetConvertTab::indexAt(QPoint point) const
{
    if (!m_grid.contains(point))
        return -1;
    // With cells of 31 x 20 the point (100, 70) lies in column 70 / 31 = 2 and row 40 / 20 = 2,
    // which is index 34. cellRect goes the other way: 34 gives the corner (92, 70).
    const int column = (point.x() - m_grid.left()) / m_cellWidth;
    const int row = (point.y() - m_grid.top()) / m_cellHeight;
    return column < Cells && row < Cells ? row * Cells + column : -1;
}

QRect CSheetConvertTab::cellRect(int index) const
{
    return QRect(m_grid.left() + index % Cells * m_cellWidth, m_grid.top() + index / Cells * m_cellHeight,
                 m_cellWidth, m_cellHeight);
}

QString CSheetConvertTab::toolTipText(int index)
{
    return formatMessage(loadText(TextToolTip), {index, int(g_ConvertTableB[std::size_t(index & 0xFF)])});
}

void CSheetConvertTab::openEditor(int index)
{
    // The open editor is closed even when the new index turns out to be outside the table.
    if (m_editor)
        closeEditor();
    if (index < 0 || index >= Cells * Cells)
        return;
    m_editIndex = index;
    m_editor = new CTableCellEdit(g_ConvertTableB[std::size_t(index)], this);
    m_editor->setFont(font());
    // One pixel more at the right and bottom covers the grid lines there, which belong to the next
    // cells.
    m_editor->setGeometry(cellRect(index).adjusted(0, 0, 1, 1));
    m_editor->show();
    m_editor->selectAll();
    m_editor->setFocus();
}

void CSheetConvertTab::closeEditor()
{
    if (!m_editor)
        return;
    // The number becomes a byte and an index into A, so it is limited first: 300 typed in cell 65
    // stores 255 in B[65] and 65 in A[255].
    const int value = std::clamp(m_editor->value(), 0, 255);
    // Entries of A for the old number stay as they were.
    g_ConvertTableB[std::size_t(m_editIndex)] = std::uint8_t(value);
    // If two entries of B get the same number, A names the one closed last.
    g_ConvertTableA[std::size_t(value)] = std::uint8_t(m_editIndex);
    CTableCellEdit* editor = m_editor;
    // The members are cleared before the editor is hidden, because hiding moves the focus; a call
    // to closeEditor from there then finds nothing to store twice. deleteLater allows an event of
    // the editor still in progress to finish.
    m_editor = nullptr;
    m_editIndex = -1;
    editor->hide();
    editor->deleteLater();
    update();
}

bool CSheetConvertTab::closeFocusedEditor()
{
    // True tells the sheet that its OK or Cancel is used up and it must stay open.
    if (!m_editor || !m_editor->hasFocusFlag())
        return false;
    closeEditor();
    return true;
}

void CSheetConvertTab::onTimer()
{
    if (m_editor && !m_editor->hasFocusFlag())
        closeEditor();
}

void CSheetConvertTab::hideEvent(QHideEvent* event)
{
    // Changing the tab or closing the sheet hides the page, and the number being typed is kept,
    // not dropped.
    closeEditor();
    QWidget::hideEvent(event);
}

void CSheetConvertTab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    // A click on another cell stores the old number and opens the new editor; a click beside the
    // grid only stores.
    if (m_editor)
        closeEditor();
    if (index >= 0)
        openEditor(index);
}

void CSheetConvertTab::mouseMoveEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (index < 0) {
        QToolTip::hideText();
        // Forgetting the cell lets the tip appear again when the pointer returns to the same one.
        m_toolTipIndex = -1;
        return;
    }
    // The text changes only when the pointer enters another cell.
    if (index == m_toolTipIndex)
        return;
    m_toolTipIndex = index;
    QToolTip::hideText();
    QToolTip::showText(event->globalPosition().toPoint(), toolTipText(index), this, cellRect(index));
}

void CSheetConvertTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(m_grid, Qt::white);
    const QFontMetrics metrics(font());
    for (int index = 0; index < Cells * Cells; ++index) {
        const QRect cell = cellRect(index);
        const QString number = QString::number(g_ConvertTableB[std::size_t(index)]);
        // Three digits are indented by half the width of an A, shorter numbers by about a whole
        // one: 4 and 8 pixels for an A of 8.
        const int indent = metrics.horizontalAdvance(number.size() == 3 ? QStringLiteral("A") : QStringLiteral("AA")) / 2;
        painter.drawText(QRect(cell.left() + indent, cell.top(), cell.width() - indent, cell.height()),
                         Qt::AlignLeft | Qt::AlignTop, number);
    }
    // Sixteen cells need seventeen lines in each direction, hence the inclusive limit.
    for (int i = 0; i <= Cells; ++i) {
        painter.drawLine(m_grid.left() + i * m_cellWidth, m_grid.top(), m_grid.left() + i * m_cellWidth,
                         m_grid.top() + Cells * m_cellHeight);
        painter.drawLine(m_grid.left(), m_grid.top() + i * m_cellHeight, m_grid.left() + Cells * m_cellWidth,
                         m_grid.top() + i * m_cellHeight);
    }
    for (int i = 0; i < Cells; ++i) {
        // The headings add up to the index in hexadecimal: cell 34 is in row 20 and column 02, so
        // 22.
        const QString column = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        painter.drawText(QRect(m_grid.left() + i * m_cellWidth, 0, m_cellWidth, m_grid.top() - 2),
                         Qt::AlignHCenter | Qt::AlignBottom, column);
        const QString row = QStringLiteral("%1").arg(i, 0, 16).toUpper() + u'0';
        painter.drawText(QRect(0, m_grid.top() + i * m_cellHeight, m_grid.left() - 3, m_cellHeight),
                         Qt::AlignRight | Qt::AlignTop, row);
    }
}

void CSheetConvertTab::OnSave()
{
    closeEditor();
    CTableNameDlg dialog(m_tables, CTableNameDlg::Save, this);
    if (dialog.run() != 1)
        return;
    // The set takes over the live tables only after the name is confirmed, so a cancelled dialog
    // leaves it unchanged.
    m_tables.SetTables(g_ConvertTableB, g_ConvertTableA);
    if (!m_tables.Save(dialog.name(), true))
        userPrompts().messageBox(windowTitle(), loadText(TextSaveError), MessageBox::Ok);
}

void CSheetConvertTab::OnLoad()
{
    // An editor left open would later write its old number over the loaded tables.
    closeEditor();
    CTableNameDlg dialog(m_tables, CTableNameDlg::Load, this);
    if (dialog.run() != 1)
        return;
    if (!m_tables.Load(dialog.name())) {
        userPrompts().messageBox(windowTitle(), loadText(TextLoadError), MessageBox::Ok);
        return;
    }
    // Reached only after a successful load; a failure leaves the live tables as they were.
    m_tables.GetTables(&g_ConvertTableB, &g_ConvertTableA);
    update();
}

void CSheetConvertTab::OnReset()
{
    closeEditor();
    m_tables.Reset();
    // Both live tables are overwritten without a question.
    m_tables.GetTables(&g_ConvertTableB, &g_ConvertTableA);
    update();
}
