/*
 * Presents the picture entries held in m_rows and passes drops, range changes and deletions on to
 * them. Init comes first and marks the columns for building at the next Reload. After a successful
 * change the rows are redrawn from memory with owner -1, and a signal tells the page. Row 0 is the
 * default entry and has its own treatment in the display, the range check and the context menu.
 */
#include "CFileListCtrl.h"

#include "CaptionText.h"
#include "ElementListMenu.h"
#include "LanguagePack.h"
#include "RangeRule.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr unsigned TextDefault = 51533;
constexpr unsigned TextReleased = 56;
constexpr unsigned TextPressed = 37;
constexpr unsigned TextListPrefix = 5666;
}  // namespace

CFileListCtrl::CFileListCtrl(QWidget* parent) : CElementListCtrl(parent) {}

int CFileListCtrl::Init(CVisuDoc* doc, bool twoState, unsigned headerId)
{
    setDocument(doc);
    m_rows.Init(doc, twoState);
    m_header = headerId ? loadText(headerId) : QStringLiteral("Dateiname,erste,letzte,");
    m_columnState = -1;
    return 1;
}

void CFileListCtrl::buildColumns()
{
    m_model.clearAll();
    const QStringList titles = m_header.split(QLatin1Char(','));
    // The empty piece behind the closing comma is left out, so the standard header gives three
    // columns.
    for (int i = 0; i + 1 < titles.size(); ++i)
        InsertHeaderColumn(captionCase(titles[i]), i);
    m_columnState = 0;
    FitFirstColumn();
}

int CFileListCtrl::Reload(long ownerId)
{
    if (m_columnState < 0)
        buildColumns();
    else
        m_model.clearRows();
    if (ownerId > 0) {
        // A failure is returned with the rows already cleared, so the list then shows none.
        if (const int rc = m_rows.Fill(ownerId))
            return rc;
    }
    m_model.beginBatch();
    for (int i = 0; i < m_rows.GetCount(); ++i)
        AddRow(i);
    m_model.endBatch();
    FitColumns();
    const int current = currentRow();
    // This scrolls without selecting: to the current row if it lies in range, else to the last
    // one. An empty list gives -1 and no scrolling.
    const int shown = current >= 0 && current < GetItemCount() ? current : GetItemCount() - 1;
    if (shown >= 0)
        scrollTo(m_model.index(shown, 0));
    return 0;
}

void CFileListCtrl::AddRow(int n)
{
    const FileListRow* row = m_rows.GetRow(n);
    if (!row)
        return;
    QStringList cells{m_rows.GetFileName(n)};
    // With two states the middle column names the state by position, row 0 released and row 1
    // pressed, and stays empty further down. Without them it holds the first number of the range.
    if (m_rows.twoState()) {
        cells << (n == 0 ? loadText(TextReleased) : n == 1 ? loadText(TextPressed) : QString());
        cells << (n == 0 ? loadText(TextDefault) : QString::number(row->Last));
    } else if (n == 0) {
        cells << loadText(TextDefault) << loadText(TextDefault);
    } else {
        const QString prefix = m_listOption && m_listOption() ? loadText(TextListPrefix) : QString();
        cells << prefix + QString::number(row->First) << prefix + QString::number(row->Last);
    }
    m_model.appendRowQuietly(std::move(cells), row->NameIndex);
}

// An index outside the list clears text as well, so the caller does not go on with an old name.
int CFileListCtrl::GetItemText(int n, QString& text) const
{
    if (n < 0 || n >= GetItemCount()) {
        text.clear();
        return -1;
    }
    text = m_rows.GetFileName(n);
    return 0;
}

int CFileListCtrl::InsertFile(const QString& name, int position)
{
    if (m_rows.InsertFile(name, position) != 0)
        return -1;
    Reload(-1);
    emit rowsChanged(0, controlId());
    return 0;
}

int CFileListCtrl::CheckRange(int& r, int first, int last)
{
    // The default entry has no range of its own, so it passes as accepted without asking m_rows or
    // redrawing.
    if (r == 0)
        return 0;
    if (m_rows.CheckRange(r, first, last) != 0)
        return -1;
    Reload(-1);
    emit rowsChanged(0, controlId());
    return 0;
}

// Reports the change but leaves the redraw to the caller, so the shown rows lag behind m_rows
// until Reload runs.
int CFileListCtrl::DeleteRow(int n)
{
    if (m_rows.DeleteRow(n) != 0)
        return -1;
    emit rowsChanged(0, controlId());
    return 0;
}

// The drop counts as taken when m_rows accepts the name at the row it landed on.
bool CFileListCtrl::OnDropped() { return InsertFile(droppedText(), dropRow()) == 0; }

bool CFileListCtrl::HasCommandHandler(int command) const { return command == ElementMenu::CmdDelete; }

void CFileListCtrl::OnCommand(int command)
{
    if (command != ElementMenu::CmdDelete)
        return;
    const int row = currentRow();
    if (DeleteRow(row) != 0)
        return;
    Reload(-1);
    emit rowActivated(row, controlId());
}

void CFileListCtrl::OnRightClick(QPoint at)
{
    const int row = rowAtPoint(at);
    // Covers both a click beside the rows (-1) and the default entry (0).
    if (row <= 0)
        return;
    setContextPoint(at);
    TrackContextMenu(ElementMenu::RangeList, at.x(), at.y(), 0xFFFF);
}

void CFileListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnRightClick(event->position().toPoint());
        return;
    }
    CElementListCtrl::mousePressEvent(event);
}

void CFileListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete) {
        CElementListCtrl::keyPressEvent(event);
        return;
    }
    const QList<int> rows = SelectedRows();
    int last = -1;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // Goes to m_rows directly, past this class's DeleteRow, so that several deletions cause
        // one redraw and one signal. Going backwards keeps the lower indexes of an ascending
        // selection valid, and last ends as the lowest row deleted.
        if (m_rows.DeleteRow(*it) == 0)
            last = *it;
    }
    if (last < 0)
        return;
    Reload(-1);
    emit rowActivated(last, controlId());
}
