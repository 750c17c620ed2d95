/*
 * Shows the entries held in m_rows as list rows and sends edits back to them, so the model is a
 * view that Reload can rebuild at any time. Init must run first, as it hands over the document and
 * header and marks the columns for building. An insert, range change or deletion goes to m_rows
 * first, and a Reload with owner -1 then redraws from memory, while a positive owner id fills
 * m_rows anew. The optional last row for a new entry exists in the model alone and has no record
 * behind it.
 */
#include "CFieldListCtrl.h"

#include "ElementListMenu.h"
#include "LanguagePack.h"
#include "RangeRule.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr unsigned TextDefault = 51533;
constexpr unsigned TextNewEntry = 51536;
constexpr unsigned TextListPrefix = 5666;
constexpr int NewEntryData = 128;
}  // namespace

CFieldListCtrl::CFieldListCtrl(QWidget* parent) : CElementListCtrl(parent) {}

int CFieldListCtrl::Init(CVisuDoc* doc, unsigned headerId, bool newEntryRow)
{
    setDocument(doc);
    m_rows.Init(doc);
    CElementListCtrl::SetLanguage(m_rows.language());
    m_header = headerId ? loadText(headerId) : QStringLiteral("Name,erste,letzte,");
    m_newEntryRow = newEntryRow;
    // A negative state makes the next Reload build the columns, so a second Init with another
    // header takes effect there.
    m_columnState = -1;
    return 1;
}

void CFieldListCtrl::SetLanguage(int language)
{
    CElementListCtrl::SetLanguage(language);
    m_rows.setLanguage(language);
}

void CFieldListCtrl::buildColumns()
{
    m_model.clearAll();
    const QStringList titles = m_header.split(QLatin1Char(','));
    // The piece after the last comma is dropped: "Name,erste,letzte," splits into four pieces and
    // gives three columns. A header without the closing comma would lose its last title.
    for (int i = 0; i + 1 < titles.size(); ++i)
        InsertHeaderColumn(titles[i], i);
    m_columnState = 0;
    FitFirstColumn();
}

// Clears the model, refills it from m_rows and restores the position. A failing Fill ends it early
// with that code and leaves the list without rows.
int CFieldListCtrl::Reload(int state, int /*reserved*/, long ownerId)
{
    // Read before the model is cleared, since the current row does not outlast its rows.
    const int keep = currentRow();
    if (m_columnState < 0)
        buildColumns();
    else
        m_model.clearRows();
    if (ownerId > 0) {
        if (const int rc = m_rows.Fill(ownerId))
            return rc;
    }
    m_model.beginBatch();
    for (int i = 0; i < m_rows.GetCount(); ++i)
        AddRow(i);
    m_model.endBatch();
    // Comes after the records, so that a row index below GetCount is also the index of its record.
    if (m_newEntryRow && state != FieldEntryState::Character)
        AddNewEntryRow();
    FitColumns();
    // The old index is selected again if it still exists, otherwise the last row. With row 4
    // current and four rows left, row 3 is selected.
    if (keep >= 0 && keep < GetItemCount()) {
        SelectItem(keep);
        scrollTo(m_model.index(keep, 0));
    } else if (GetItemCount() > 0) {
        SelectItem(GetItemCount() - 1);
        scrollTo(m_model.index(GetItemCount() - 1, 0));
    }
    return 0;
}

void CFieldListCtrl::AddRow(int n)
{
    const FieldListRow* row = m_rows.GetRow(n);
    if (!row)
        return;
    QString name = m_rows.GetText(n, language());
    qint64 data = row->State;
    if (row->State == FieldEntryState::Character) {
        // The code is the low byte of the first character, 0 for an empty text. "A" gives 65,
        // which is written back to the record, becomes the row's data and picks name 65 - 32 = 33.
        // A code below 32 or past the names keeps the text itself.
        const int code = name.isEmpty() ? 0 : (name.at(0).unicode() & 0xFF);
        m_rows.setCharacterCode(n, code);
        data = code;
        if (charNamesFilled() && code >= 32 && code - 32 < m_charNames.size())
            name = m_charNames[code - 32];
    }
    const bool isDefault = row->State == FieldEntryState::Default;
    const QString prefix = m_listOption && m_listOption() ? loadText(TextListPrefix) : QString();
    QStringList cells{name};
    // The default entry shows a word in place of its last number, and of its first one too unless
    // the rows are numbered.
    cells << (isDefault && !m_rows.numbered() ? loadText(TextDefault) : prefix + QString::number(row->First));
    cells << (isDefault ? loadText(TextDefault) : prefix + QString::number(row->Last));
    m_model.appendRowQuietly(std::move(cells), data);
}

void CFieldListCtrl::AddNewEntryRow() { m_model.appendRow(loadText(TextNewEntry), NewEntryData); }

QString CFieldListCtrl::GetCellText(int language) const
{
    if (language == 0 || currentRow() < 0 || currentRow() >= GetItemCount() - 1)
        return QString();
    return m_rows.GetText(currentRow(), language);
}

void CFieldListCtrl::SetCurrentText(const QString& text, bool intoRecord)
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Leaving the new-entry row empty must not wipe its prompt text.
    if (m_newEntryRow && text.isEmpty() && row == GetItemCount() - 1)
        return;
    m_model.setCell(row, 0, text);
    if (intoRecord)
        m_rows.SetText(row, text);
}

int CFieldListCtrl::InsertField(const QString& text, int first, int last, int state, int reserved)
{
    // A refusal by m_rows returns -1 and leaves the display untouched.
    if (m_rows.InsertField(text, first, last, state) != 0)
        return -1;
    Reload(state, reserved, -1);
    return 0;
}

int CFieldListCtrl::UpdateRange(int& r, const QString& text, int first, int last, int state, int reserved)
{
    if (m_rows.UpdateRange(r, text, first, last, state) != 0)
        return -1;
    Reload(state, reserved, -1);
    return 0;
}

// Does not redraw: the caller reloads once after its last deletion. Refuses the new-entry row,
// which has no record, and row 0 unless the rows are numbered.
int CFieldListCtrl::DeleteRow(int n)
{
    if (n < 0 || n >= m_rows.GetCount() || (n == 0 && !m_rows.numbered()))
        return -1;
    emit pageModified();
    return m_rows.DeleteRow(n);
}

bool CFieldListCtrl::HasCommandHandler(int command) const { return command == ElementMenu::CmdDelete; }

void CFieldListCtrl::OnCommand(int command)
{
    if (command != ElementMenu::CmdDelete)
        return;
    const int deleting = currentRow();
    const int next = deleting > 0 ? deleting - 1 : 0;
    // Moves off the row before it goes, so that Reload finds a surviving index to keep: deleting
    // row 3 leaves row 2 selected.
    SelectItem(next);
    if (DeleteRow(deleting) != 0)
        return;
    Reload(0, 0, -1);
    emit rowsChanged(currentRow(), controlId());
}

void CFieldListCtrl::OnRightClick(QPoint at)
{
    const int row = rowAtPoint(at);
    // The same limits as in DeleteRow, so the menu does not open on a row that cannot be deleted.
    if (row < 0 || row >= m_rows.GetCount() || (row == 0 && !m_rows.numbered()))
        return;
    setContextPoint(at);
    TrackContextMenu(ElementMenu::RangeList, at.x(), at.y(), 0xFFFF);
}

void CFieldListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnRightClick(event->position().toPoint());
        return;
    }
    CElementListCtrl::mousePressEvent(event);
}

void CFieldListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete) {
        CElementListCtrl::keyPressEvent(event);
        return;
    }
    // A first row with a character code marks a character list, whose rows the Delete key leaves
    // alone.
    if (m_rows.characterCode(0) != 0)
        return;
    const QList<int> rows = SelectedRows();
    int last = -1;
    // Walked from the back, so that in an ascending selection a deletion does not shift the rows
    // still to come. The first success is kept as the row to report.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (DeleteRow(*it) == 0 && last < 0)
            last = *it;
    }
    if (last < 0)
        return;
    Reload(0, 0, -1);
    emit rowsChanged(std::min(last, GetItemCount() - 1), controlId());
}
