#pragma once
// The drop target the object copier builds on: it takes a transfer list dropped in the
// format "VISU Clipboard" (the layout of "CElementListArray") into its element array, with
// the source project's database name, the program and project folders at hand and a
// use-count buffer bound to the document.
#include "CUpdateUseCount.h"
#include "TypedStructArrays.h"

#include <QByteArray>
#include <QString>
#include <Qt>

class CVisuDoc;
class QMimeData;

class CElementTransfer {
public:
    CElementTransfer();
    virtual ~CElementTransfer();
    CElementTransfer(const CElementTransfer&) = delete;
    CElementTransfer& operator=(const CElementTransfer&) = delete;

    // elements null: the transfer's own array. A given array is sorted by [TargetID].
    virtual void Init(CVisuDoc* doc, CElementListArray* elements);

    // Storing: the name and the elements as a drop carries them. Loading: false (nothing
    // changed) for a malformed payload.
    QByteArray Serialize() const;
    bool Serialize(const QByteArray& payload);

    Qt::DropAction OnDragEnter(Qt::KeyboardModifiers modifiers) const { return OnDragOver(modifiers); }
    Qt::DropAction OnDragOver(Qt::KeyboardModifiers modifiers) const;
    bool OnDrop(const QMimeData* data);

    const QString& sourceDatabaseName() const { return m_sourceName; }
    const QString& programFolder() const { return m_programFolder; }
    const QString& projectFolder() const { return m_projectFolder; }
    CElementListArray& elements() { return *m_elements; }
    CUpdateUseCount& useCounts() { return m_uses; }

private:
    CVisuDoc* m_doc = nullptr;
    QString m_sourceName;
    QString m_programFolder;
    QString m_projectFolder;
    CUpdateUseCount m_uses;
    CElementListArray m_own;
    CElementListArray* m_elements = &m_own;
};
