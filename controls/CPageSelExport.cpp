/*
 * Shows the objects of one kind as a list with ticks and keeps the selection in the sheet's items.
 * The list is filled on first entry, with ticks taken from the items; each change of a tick, and
 * leaving the page, writes them back through readTicks. Line i of the list stands for object i of
 * the kind, so the lines must keep that order.
 */
#include "CPageSelExport.h"

#include "CCheckLineCtrl.h"
#include "CSheetSelExport.h"
#include "ControlIds.h"
#include "LanguagePack.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextModeFirst = 51451;
constexpr int CellMargin = 13;
// Widths are measured on at most this many rows: enough to be right on long lists.
constexpr int WidthSample = 2000;

unsigned captionId(ExportKind kind)
{
    switch (kind) {
    case ExportKind::ErrorMsg: return 51641;
    case ExportKind::StatusMsg: return 51642;
    case ExportKind::Dmib: return 51458;
    case ExportKind::Amib: return 51459;
    case ExportKind::Smib: return 51460;
    }
    return 0;
}

// The text behind this id is a comma-separated list of column headings, which the constructor
// splits.
unsigned columnTextId(ExportKind kind)
{
    switch (kind) {
    case ExportKind::ErrorMsg: return 5669;
    case ExportKind::StatusMsg: return 5670;
    case ExportKind::Dmib: return 5671;
    case ExportKind::Amib: return 5672;
    case ExportKind::Smib: return 5673;
    }
    return 0;
}

}  // namespace

CPageSelExport::CPageSelExport(CSheetSelExport& sheet, ExportKind kind, QWidget* parent)
    : QWizardPage(parent), m_sheet(sheet), m_kind(kind)
{
    SetDlgCtrlID(this, TemplateId);
    setTitle(loadText(captionId(kind)));
    m_list = new CCheckLineCtrl(this);
    SetDlgCtrlID(m_list, 1822);
    m_list->SetColumns(loadText(columnTextId(kind)).split(u',', Qt::SkipEmptyParts));
    connect(m_list, &CCheckLineCtrl::ticksChanged, this, [this] { readTicks(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

// Works on its own copy of the row. For kinds other than messages, a cell 2 that starts with 0 to
// 6 becomes a text: 3 gives 51451 + 3 = 51454. Without such a text the cell stays as it is.
QStringList CPageSelExport::listCells(ExportKind kind, QStringList row)
{
    const bool message = kind == ExportKind::ErrorMsg || kind == ExportKind::StatusMsg;
    if (!message && !row.value(2).isEmpty()) {
        const QChar digit = row[2][0];
        if (digit >= u'0' && digit <= u'6') {
            bool found = false;
            const QString name = loadText(TextModeFirst + unsigned(digit.unicode() - u'0'), &found);
            if (found && !name.isEmpty())
                row[2] = name;
        }
    }
    // The comment follows the address base (messages: the priority).
    const int commentAt = kind == ExportKind::Amib ? 8 : 6;
    // Moves the last cell forward. In a Dmib row of 9 cells, cell 8 goes to place 6 and the old 6
    // and 7 move up by one. Rows too short to have that place are left alone.
    if (!row.isEmpty() && row.size() > commentAt)
        row.insert(commentAt, row.takeLast());
    return row;
}

void CPageSelExport::fillLines()
{
    ExcelExportItems& items = m_sheet.items();
    const int count = items.count(m_kind);
    // Column 0 is not a data column, so the cells start at column 1.
    const int columns = m_list->columnCount() - 1;
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (int i = 0; i < count; ++i) {
        // Cut to the column count only after listCells, or the comment at the end of a long row
        // would be lost before it is moved.
        const QStringList cells = listCells(m_kind, m_sheet.source().row(items, m_kind, i)).mid(0, columns);
        m_list->AddLine(cells.join(u'\t'), items.selected(m_kind, i));
    }
    const QFontMetrics metrics(m_list->font());
    for (int c = 1; c <= columns; ++c) {
        // Starting from the heading keeps it readable over short or missing cells.
        int width = metrics.horizontalAdvance(m_list->headerItem()->text(c));
        for (int i = 0; i < count && i < WidthSample; ++i)
            width = std::max(width, metrics.horizontalAdvance(m_list->topLevelItem(i)->text(c)));
        m_list->setColumnWidth(c, width + CellMargin);
    }
    m_list->setUpdatesEnabled(true);
    m_filled = true;
}

void CPageSelExport::initializePage()
{
    // Later visits keep the lines and ticks already there, and the rows of a page that is never
    // entered are not read.
    if (!m_filled)
        fillLines();
}

void CPageSelExport::readTicks()
{
    ExcelExportItems& items = m_sheet.items();
    const std::vector<char> ticks = m_list->TickStates();
    // Stops at the shorter of the two, so a list with fewer lines than objects leaves the
    // remaining selections untouched.
    for (int i = 0; i < int(ticks.size()) && i < items.count(m_kind); ++i)
        items.setSelected(m_kind, i, ticks[size_t(i)] != 0);
}

// Does not insist on a tick: the user may go on with nothing selected.
bool CPageSelExport::validatePage()
{
    readTicks();
    return true;
}

int CPageSelExport::nextId() const
{
    // Continues from this kind's own position, by the same rule the options page uses for the
    // first step.
    return ExportWizard::nextPage(m_sheet.layout(), ExportWizard::position(m_kind));
}
