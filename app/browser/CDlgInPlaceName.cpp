/*
 * Lays a line edit over a name cell of the object list and turns the typed text into a rename
 * request. The constructor remembers the row's key, id and old name, then blanks the cell beneath.
 * Enter runs ApplyRename, and a refused name keeps the editor; its other outcomes, Escape and loss
 * of focus end in Close, which refills the cell and schedules the deletion.
 */
#include "CDlgInPlaceName.h"

#include "CBaseListView.h"
#include "CVisuDoc.h"
#include "InPlaceRename.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

CDlgInPlaceName::CDlgInPlaceName(CBaseListView* list, int row)
    : QLineEdit(list->viewport()), m_list(list), m_row(row),
      m_column(InPlaceNameColumn(list->objectType()))
{
    setObjectName(QStringLiteral("InPlaceName"));
    ObjectListModel* model = list->objectModel();
    // Key, id and old name have to be read before setCellText below empties the cell; Close needs
    // m_oldName to put it back.
    m_key = model->keyAt(row);
    m_id = model->idAt(row);
    m_oldName = model->cellText(row, m_column);
    setMaxLength(kObjectNameLength);
    setFrame(true);
    setText(m_oldName);
    selectAll();
    connect(this, &QLineEdit::textChanged, this, &CDlgInPlaceName::fitToText);
    model->setCellText(row, m_column, QString());
    fitToText();
    show();
    setFocus(Qt::OtherFocusReason);
}

void CDlgInPlaceName::fitToText()
{
    if (!m_list)
        return;
    const QRect cell = m_list->visualRect(m_list->objectModel()->index(m_row, m_column));
    // If the text with the extra MM measures 60 pixels, the editor is 68 wide; the floor of 24
    // applies below.
    const int width = fontMetrics().horizontalAdvance(text() + QStringLiteral("MM")) + 8;
    setGeometry(cell.left(), cell.top() - 1, std::max(width, 24), cell.height() + 2);
}

bool CDlgInPlaceName::ApplyRename()
{
    if (!m_list || !m_list->document())
        return true;
    CVisuDoc* document = m_list->document();
    RenameRequest request;
    request.db = document->GetDatabase();
    request.nodeType = m_list->objectType();
    request.key = m_key;
    request.id = m_id;
    request.oldName = m_oldName;
    request.newName = text();
    request.projectFolder = document->GetProjectFolder();
    // The messages of a refused name must not close the editor behind them.
    m_closeOnFocusLoss = false;
    const RenameOutcome outcome = ApplyInPlaceRename(request);
    m_closeOnFocusLoss = true;
    switch (outcome) {
    case RenameOutcome::Refused:
        setFocus(Qt::OtherFocusReason);
        return false;
    case RenameOutcome::Stored:
        document->SetModifiedFlag(true);
        // Close(1) copies text() into the cell, so the trimmed form is set first: " Pump " shows
        // as "Pump".
        setText(text().trimmed().left(kObjectNameLength));
        Close(1);
        return true;
    case RenameOutcome::Unchanged:
        setText(m_oldName);
        Close(1);
        return true;
    case RenameOutcome::Failed:
    default:
        Close(2);
        return true;
    }
}

void CDlgInPlaceName::Close(int result)
{
    if (m_closed)
        return;
    // Set before hide(), because hiding the focused editor raises focusOutEvent, which calls
    // Close(2) and would put the old name over a stored one.
    m_closed = true;
    if (m_list)
        m_list->objectModel()->setCellText(m_row, m_column, result == 1 ? text() : m_oldName);
    hide();
    // Gone once the current event is done with it.
    QTimer::singleShot(0, this, &QObject::deleteLater);
    if (m_list)
        m_list->setFocus(Qt::OtherFocusReason);
}

void CDlgInPlaceName::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ApplyRename();
        return;
    case Qt::Key_Escape:
        Close(2);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CDlgInPlaceName::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_closeOnFocusLoss)
        Close(2);
}
