/*
 * Packs a list of elements, with the path of the database they come from, into bytes for a drag,
 * and unpacks such bytes into the list again. Init supplies the document and the list, and OnDrop
 * uses the reading form of Serialize.
 */
#include "CElementTransfer.h"

#include "AppContext.h"
#include "CVisuDoc.h"
#include "ClipboardFormats.h"
#include "Database.h"
#include "TransferList.h"

#include <QMimeData>

#include <cstddef>

CElementTransfer::CElementTransfer() = default;
CElementTransfer::~CElementTransfer() = default;

void CElementTransfer::Init(CVisuDoc* doc, CElementListArray* elements)
{
    m_doc = doc;
    m_sourceName = doc && doc->GetDatabase() ? doc->GetDatabase()->path() : QString();
    // A null list leaves the one in use, and its sort mode, unchanged.
    if (elements) {
        m_elements = elements;
        m_elements->SetSortMode(int(offsetof(svElementList, TargetID)), 4);
    }
    m_uses.Begin(doc);
    m_programFolder = appContext().programFolder;
    m_projectFolder = doc ? doc->GetProjectFolder() : QString();
}

QByteArray CElementTransfer::Serialize() const { return WriteTransferList(m_sourceName, *m_elements); }

bool CElementTransfer::Serialize(const QByteArray& payload)
{
    CElementListArray read;
    QString name;
    // Read into a local list first: a payload that fails to parse leaves the name and the elements
    // as they were.
    if (!ReadTransferList(payload, &name, &read))
        return false;
    m_sourceName = name;
    // The payload replaces the old contents and is not added to them.
    m_elements->RemoveAll();
    for (int i = 0; i < read.GetSize(); ++i)
        m_elements->Store(read.GetAt(i));
    return true;
}

Qt::DropAction CElementTransfer::OnDragOver(Qt::KeyboardModifiers modifiers) const
{
    return (modifiers & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

bool CElementTransfer::OnDrop(const QMimeData* data)
{
    if (!data || !data->hasFormat(g_cfVisuClipboard))
        return false;
    return Serialize(data->data(g_cfVisuClipboard));
}
