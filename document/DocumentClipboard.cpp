/*
 * Lets clipboard code work on a project through the ClipboardDocument interface, mostly by passing
 * each call on to the document. The adapter holds a reference and no state of its own, so it must
 * not outlive the document, and several adapters on one document see the same data.
 */
#include "DocumentClipboard.h"

#include "CUpdateUseCount.h"
#include "CVisuDoc.h"
#include "TreeNodes.h"

#include <algorithm>

dao::Database* DocumentClipboard::database() { return m_document.GetDatabase(); }

QString DocumentClipboard::databasePath() const { return m_document.GetPathName(); }

QString DocumentClipboard::projectName() const { return m_document.GetProjectName(); }

QString DocumentClipboard::projectFolder() const { return m_document.GetProjectFolder(); }

int DocumentClipboard::deviceFamily() const { return m_document.deviceFamily(); }

bool DocumentClipboard::deviceOffersKind(int kind) const
{
    // Without a current device no kind is on offer. Otherwise the tree nodes are built from the
    // device's facts on each call, so the answer follows a change of device.
    const CDeviceDll* device = m_document.currentDevice();
    if (!device)
        return false;
    // A node's number is its object kind.
    const std::vector<TreeNode> nodes = BuildTreeNodes(TreeDeviceFacts::fromDevice(*device), false);
    return std::any_of(nodes.begin(), nodes.end(), [kind](const TreeNode& node) { return node.type == kind; });
}

void DocumentClipboard::setBusy(bool busy) { m_document.setBusy(busy); }

bool DocumentClipboard::isBusy() const { return m_document.isBusy(); }

int DocumentClipboard::currentLanguage() const { return m_document.currentLanguage(); }

CDAOConditionSet* DocumentClipboard::conditionSet() { return m_document.GetConditionSet(); }

CDAOColorSet* DocumentClipboard::colorSet() { return m_document.GetColorSet(); }

qint32 DocumentClipboard::GetNewMasterID() { return m_document.GetNewMasterID(); }

int DocumentClipboard::AddUse(int typeLetter, qint32 id)
{
    // Zero and negative ids name no object to count, so they succeed without touching a counter.
    if (id <= 0)
        return 0;
    CUpdateUseCount uses(&m_document);
    const int rc = uses.AddUse(qint16(typeLetter), id);
    uses.Commit();
    return rc;
}

int DocumentClipboard::ReleaseUse(int typeLetter, qint32 id)
{
    if (id <= 0)
        return 0;
    CUpdateUseCount uses(&m_document);
    const int rc = uses.RemoveUse(qint16(typeLetter), id);
    // A failed commit outranks the result of RemoveUse: the caller gets -1 even when the removal
    // itself reported success.
    return uses.Commit() < 0 ? -1 : rc;
}
