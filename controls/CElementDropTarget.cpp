/*
 * Decides which action a drag over an element list shows, and on a drop passes the data to the
 * bound list, whose OnDropped has the last word.
 */
#include "CElementDropTarget.h"

#include "CElementListCtrl.h"
#include "TransferList.h"

#include <QMimeData>

QString CElementDropTarget::TextFormat() { return QStringLiteral("text/plain"); }

void CElementDropTarget::Bind(CElementListCtrl* owner)
{
    m_owner = owner;
    // This is a copy: a format set on the list later has no effect here until Bind runs again.
    m_format = owner ? owner->clipboardFormat() : QString();
}

Qt::DropAction CElementDropTarget::OnDragOver(Qt::KeyboardModifiers modifiers) const
{
    switch (m_effect) {
    case 0: return Qt::IgnoreAction;
    case 1: return Qt::CopyAction;
    case 2: return Qt::MoveAction;
    case 4: return Qt::LinkAction;
    default: return (modifiers & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    }
}

bool CElementDropTarget::OnDrop(const QMimeData* data)
{
    if (!m_owner || !data || m_format.isEmpty() || !data->hasFormat(m_format))
        return false;
    if (m_format == TextFormat()) {
        m_owner->setDropped(data->text());
        return m_owner->OnDropped();
    }
    QString source;
    CElementListArray elements;
    // Read into locals first, so a payload that fails to parse doesn't touch the list's source
    // name or elements.
    if (!ReadTransferList(data->data(m_format), &source, &elements))
        return false;
    m_owner->setSource(source);
    m_owner->m_payload.Copy(elements);
    return m_owner->OnDropped();
}
