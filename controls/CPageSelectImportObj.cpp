/*
 * Lists the rows the importer read for one kind, each with a tick, and copies the ticks back into
 * the importer's state for that kind. Entering the page reads the chosen sheet when it is not the
 * current one, refills the list if needed and then ticks all rows except duplicates. List line and
 * importer row share one index, so a row number from the importer's duplicate search addresses the
 * list directly. Going on is refused while a ticked duplicate remains; that row then blinks until
 * a key, a mouse press or one of the buttons ends it.
 */
#include "CPageSelectImportObj.h"

#include "CaptionText.h"
#include "CExcelImport.h"
#include "CCheckLineCtrl.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This table and the next are indexed by the kind's value minus 1, so a page can only be built for
// kinds 1 to 5.
constexpr unsigned KindWords[5] = {7185, 7186, 7200, 7199, 7201};
constexpr unsigned ColumnTexts[5] = {5669, 5670, 5671, 5672, 5673};
constexpr unsigned TextDuplicate = 5683;
constexpr unsigned TextOfVariable = 5684;
constexpr unsigned TextOfMessage = 5685;

// The display text of a data type code.
unsigned typeTextId(int code)
{
    // Codes other than 2, 3, 4, 11 and 12 fall back to text 51401.
    switch (code) {
    case 12: return 51412;
    case 11: return 51411;
    case 4: return 51404;
    case 3: return 51403;
    case 2: return 51402;
    default: return 51401;
    }
}

QString number(qint64 value)
{
    return QString::number(value);
}

}  // namespace

CPageSelectImportObj::CPageSelectImportObj(CExcelImport& import, ImportKind kind, QWidget* parent)
    : QWizardPage(parent), m_import(import), m_kind(kind)
{
    SetDlgCtrlID(this, TemplateId);
    setTitle(loadCaption(KindWords[int(kind) - 1]));
    m_list = new CCheckLineCtrl(this);
    SetDlgCtrlID(m_list, 1839);
    const QStringList titles = loadText(ColumnTexts[int(kind) - 1]).split(u',');
    m_list->SetColumns(titles);
    // Both objects are watched because keys reach the list itself while mouse presses go to its
    // viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    const std::pair<unsigned, int> ids[] = {{62961, 1842}, {62962, 1843}, {62963, 1844}};
    for (const auto& [text, id] : ids) {
        auto* b = new QPushButton(loadText(text), this);
        SetDlgCtrlID(b, id);
        buttons->addWidget(b);
        // The button id is copied into the lambda, as the loop variable is gone by the time of a
        // click.
        connect(b, &QPushButton::clicked, this, [this, id = id] {
            StopBlinking();
            if (id == 1842)
                CheckAll();
            else if (id == 1843)
                UncheckAll();
            else
                UncheckDuplicates();
        });
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

// Cells must come in the order of the kind's column titles; row must be a valid index into the
// vector of this kind.
QString CPageSelectImportObj::lineOf(int row)
{
    const CExcelImport::KindState& state = m_import.kind(m_kind);
    QStringList f;
    switch (m_kind) {
    case ImportKind::ErrorMsg:
    case ImportKind::StatusMsg: {
        const svImportMsg& m = state.messages[size_t(row)];
        f << m.Name << m.Group1 << m.Text << number(m.BitOffset) << number(m.ErrorNumber) << number(m.Prio)
          << m.Comment;
        break;
    }
    case ImportKind::Dmib: {
        const svImportDmib& d = state.dmibs[size_t(row)];
        // No type code is used for this kind, so -1 takes its place and the size is fixed at 1.
        f << d.Name << d.Group1 << number(d.Mode) << d.Text_0 << d.Text_1
          << m_import.AddressText(m_kind, d.Address, -1, 1) << d.Comment;
        break;
    }
    case ImportKind::Amib: {
        const svImportAmib& a = state.amibs[size_t(row)];
        f << a.Name << a.Group1 << number(a.Mode) << loadText(typeTextId(a.Type));
        // The first character of each limit is left out of the list; an empty limit stays empty.
        f << a.Oplaus.mid(1) << a.Uplaus.mid(1) << number(a.DecimalSet)
          << m_import.AddressText(m_kind, a.Address, a.Type, a.TypeSize) << a.Comment;
        break;
    }
    case ImportKind::Smib: {
        const svImportSmib& s = state.smibs[size_t(row)];
        f << s.Name << s.Group1 << number(s.Mode) << s.DefStr << number(s.Length)
          << m_import.AddressText(m_kind, s.Address, -1, s.Length) << s.Comment;
        break;
    }
    case ImportKind::None: break;
    }
    // The last cell ends with a tab too: cells A and B give A, tab, B, tab.
    return f.join(u'\t') + u'\t';
}

void CPageSelectImportObj::fillLines()
{
    m_list->clear();
    const int rows = m_import.kind(m_kind).rowCount();
    // Painting is held back until all lines and column widths are set.
    m_list->setUpdatesEnabled(false);
    for (int i = 0; i < rows; ++i)
        m_list->AddLine(lineOf(i), true);
    const QFontMetrics metrics(m_list->font());
    for (int c = 1; c < m_list->columnCount(); ++c) {
        // Starting from the title keeps it readable over short cells: a title of 40 pixels and a
        // widest cell of 87 give 87 + 13 = 100.
        int width = metrics.horizontalAdvance(m_list->headerItem()->text(c));
        // Wide enough for the widest text; a sample is enough on long lists.
        for (int i = 0; i < rows && i < 2000; ++i)
            width = std::max(width, metrics.horizontalAdvance(m_list->topLevelItem(i)->text(c)));
        m_list->setColumnWidth(c, width + 13);
    }
    m_list->setUpdatesEnabled(true);
    // Remembered so that coming back to the same sheet keeps the user's ticks instead of
    // refilling.
    m_shownSheet = m_import.kind(m_kind).currentSheet;
    m_filled = true;
    // All ticks are set first, because the duplicate pass starts from the list's ticks and only
    // takes some away.
    CheckAll();
    UncheckDuplicates();
}

void CPageSelectImportObj::initializePage()
{
    CExcelImport::KindState& state = m_import.kind(m_kind);
    if (state.selectedSheet != state.currentSheet) {
        m_import.ReadSheet(int(m_kind), state.selectedSheet);
        fillLines();
    } else if (!m_filled || m_shownSheet != state.currentSheet) {
        fillLines();
    }
}

void CPageSelectImportObj::cleanupPage()
{
    // Back: the ticks stay as they are.
    StopBlinking();
}

// Page ids equal kind values. From kind 2, with 3 disabled and 4 both enabled and marked for
// import, the result is 4; -1 makes this the last page.
int CPageSelectImportObj::nextId() const
{
    for (int k = int(m_kind) + 1; k <= 5; ++k) {
        const CExcelImport::KindState& state = m_import.kind(ImportKind(k));
        if (state.enabled && state.import)
            return k;
    }
    return -1;
}

// A click on a tick does not reach the importer by itself, so this must run before the importer
// looks for duplicates.
void CPageSelectImportObj::readCheckStates()
{
    m_import.kind(m_kind).checked = m_list->TickStates();
}

void CPageSelectImportObj::CheckAll()
{
    m_list->SetAll(true);
    readCheckStates();
}

void CPageSelectImportObj::UncheckAll()
{
    m_list->SetAll(false);
    readCheckStates();
}

void CPageSelectImportObj::UncheckDuplicates()
{
    // The ticks go to the importer, which clears the duplicates there; the cleared ones are then
    // carried back to the list.
    readCheckStates();
    m_import.UncheckDuplicates(m_kind);
    const std::vector<char>& checked = m_import.kind(m_kind).checked;
    for (int i = 0; i < int(checked.size()); ++i)
        if (!checked[size_t(i)])
            m_list->SetTicked(i, false);
}

int CPageSelectImportObj::FindDuplicates(bool report, int start)
{
    readCheckStates();
    const int row = m_import.FindDuplicates(m_kind, start);
    if (row < 0 || !report)
        return row;
    m_list->clearSelection();
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    // NoUpdate makes the row current without selecting it, so the selection is left for the
    // blinking to toggle.
    m_list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    m_list->scrollToItem(item);
    m_list->setFocus();
    m_blinking = row;
    const bool message = m_kind == ImportKind::ErrorMsg || m_kind == ImportKind::StatusMsg;
    const QString name = m_list->Field(row, message ? 3 : 0);
    outtext(formatMessage(loadText(TextDuplicate), {loadText(message ? TextOfMessage : TextOfVariable), name}),
            OutError, 2);
    return row;
}

bool CPageSelectImportObj::validatePage()
{
    // An earlier blink ends first, since the search may stop at another row. The search also
    // stores the ticks, so the importer holds the final choice when the page is left.
    StopBlinking();
    return FindDuplicates(true, 0) < 0;
}

void CPageSelectImportObj::OnImportTimer()
{
    if (m_blinking < 0)
        return;
    if (QTreeWidgetItem* item = m_list->topLevelItem(m_blinking)) {
        item->setSelected(!item->isSelected());
        m_list->setFocus();
    }
}

void CPageSelectImportObj::StopBlinking()
{
    if (m_blinking < 0)
        return;
    // The row stays selected whichever phase the blink was in.
    if (QTreeWidgetItem* item = m_list->topLevelItem(m_blinking))
        item->setSelected(true);
    m_blinking = -1;
}

bool CPageSelectImportObj::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        StopBlinking();
    // The event is passed on, so the key or click that stops the blinking still has its normal
    // effect.
    return QWizardPage::eventFilter(watched, event);
}
