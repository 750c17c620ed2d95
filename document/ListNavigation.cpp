// Stepping through the objects of the list, showing a page in place in an open page
// editor, one window per page and language, and the page preview.
#include "CVisuDoc.h"

#include "CDaoUserRecordset.h"
#include "CommandIds.h"
#include "DocumentShell.h"
#include "DocumentViews.h"
#include "EditorView.h"
#include "Filter.h"
#include "SchemaMessages.h"
#include "MissingService.h"

namespace {

// The main-window command that opens a new editor window for a list type; 0 for a type
// that opens no editor.
int editorCommandOfType(int objectType)
{
    switch (objectType) {
    case 5: return Cmd::OpenPage1;
    case 6: return Cmd::OpenPage2;
    case 8: return Cmd::OpenHelpPage1;
    case 9: return Cmd::OpenHelpPage2;
    case 10: return Cmd::OpenPrintLayout1;
    case 11: return Cmd::OpenPrintLayout2;
    default: return 0;
    }
}

}  // namespace

int CVisuDoc::currentNodeType() const { return m_pTreeView ? m_pTreeView->currentNodeType() : 0; }

int CVisuDoc::OpenListItem(int item, bool activate)
{
    if (item < 0)
        return -1;
    const qint32 id = m_pListView ? m_pListView->itemObjectId(item) : 0;
    const int previousIndex = m_nCurrentListIndex;
    const qint32 previousObject = m_nCurrentObjectID, previousListObject = m_nListObjectID;
    m_nCurrentListIndex = item;
    m_nCurrentCommand = DocCommand::Edit;
    m_nCurrentObjectID = id;
    m_nListObjectID = id;

    if (activate) {
        const int command = editorCommandOfType(currentNodeType());
        if (command != 0 && !ActivateViewForPage(id))
            callService(documentShell().sendMainWindowCommand, "CMainFrame", command);
        m_bPageSwitching = false;
        return 0;
    }

    // In place: the first page editor (print layouts are passed over).
    int index = -1;
    for (int i = 0; i < m_editorViews.size(); ++i) {
        if (m_editorViews.at(i)->isPageEditor()) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        m_bPageSwitching = false;
        return 0;
    }
    EditorView* view = m_editorViews.at(index);
    if (view->pageId() != id)
        m_bPageSwitching = true;
    // One pane stays; when it is another than the one listed, it takes its place.
    EditorView* kept = view->joinPanes();
    if (kept && kept != view) {
        const int at = m_editorViews.indexOf(view);
        if (at >= 0)
            m_editorViews[at] = kept;
        else if (!m_editorViews.contains(kept))
            m_editorViews.insert(std::min(index, int(m_editorViews.size())), kept);
        view = kept;
    }
    if (!view) {
        m_bPageSwitching = false;
        return 0;
    }
    // Another window on the same page goes (the switching flag makes it close).
    ActivateViewForPage(id);
    // Closing that window may have taken the view with it (a page shown twice).
    if (!m_editorViews.contains(view)) {
        m_bPageSwitching = false;
        return 0;
    }
    // The user kept the page: the list still stands where the editor does.
    if (!view->leavePage()) {
        m_nCurrentListIndex = previousIndex;
        m_nCurrentObjectID = previousObject;
        m_nListObjectID = previousListObject;
        m_bPageSwitching = false;
        return 0;
    }
    RefreshListView();
    view->loadPage(id);
    RefreshListView();
    m_bPageSwitching = false;
    return 0;
}

bool CVisuDoc::FindListNeighbour(bool next, int* item) const
{
    if (!m_pListView)
        return false;
    const int count = m_pListView->itemCount();
    for (int i = 0; i < count; ++i) {
        if (m_pListView->itemObjectId(i) != m_nListObjectID)
            continue;
        const int neighbour = next ? i + 1 : i - 1;
        if (neighbour < 0 || neighbour >= count)
            return false;
        if (item)
            *item = neighbour;
        return true;
    }
    return false;
}

bool CVisuDoc::ActivateViewForPage(qint32 pageId)
{
    m_bOtherLanguageView = false;
    // A copy: closing a window removes its view from the list.
    const QList<EditorView*> views = m_editorViews;
    for (EditorView* view : views) {
        if (!m_editorViews.contains(view) || view->pageId() != pageId)
            continue;
        if (view->languageIndex() + 1 != m_nCurrentLanguage) {
            m_bOtherLanguageView = true;
            continue;
        }
        if (view->isFrameVisible()) {
            view->activateFrame();
            if (m_bPageSwitching)
                view->closeFrame();
        }
        return true;
    }
    return false;
}

int CVisuDoc::HasObjectsOfKind(int objectType) const
{
    int state = 0;
    switch (objectType) {
    case 5: state = 0; break;
    case 6: state = 64; break;
    case 8: state = 32; break;
    case 9: state = 96; break;
    case 10:
    case 11: {
        // Print records are told apart by bit 0 of [State] alone, as their lists show them.
        CDaoUserRecordset* set = m_sets[TabPrintRecord].get();
        if (!set || !m_pDatabase)
            return 0;
        const int bit = objectType == 11 ? 1 : 0;
        svPRINTRECORD row;
        for (int rc = set->Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0), &row); rc == 0;
             rc = set->FindNext(&row)) {
            if ((row.State & 1) == bit)
                return 1;
        }
        return 0;
    }
    default: return 0;
    }
    CDaoUserRecordset* set = m_sets[TabFtast].get();
    if (!set || !m_pDatabase)
        return 0;
    const dao::Filter filter = dao::Filter::equals(u"[State]", state)
                               && dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0);
    return set->Find(filter) == 0 ? 1 : 0;
}

void CVisuDoc::StepNext()
{
    int item = 0;
    if (FindListNeighbour(true, &item))
        OpenListItem(item, false);
}

void CVisuDoc::StepPrevious()
{
    int item = 0;
    if (FindListNeighbour(false, &item))
        OpenListItem(item, false);
}

void CVisuDoc::OnFirstObject()
{
    if (m_pListView && m_pListView->itemCount() > 0)
        OpenListItem(0, false);
}

void CVisuDoc::OnLastObject()
{
    const int count = m_pListView ? m_pListView->itemCount() : 0;
    if (count > 0)
        OpenListItem(count - 1, false);
}

void CVisuDoc::OnTogglePagePreview()
{
    if (m_bPreviewOpen) {
        closePagePreview();
        return;
    }
    if (m_pagePreview) {
        m_pagePreview->Close();
        m_pagePreview.reset();
    }
    if (!documentShell().makePagePreview) {
        reportMissingService("CDlgPagePreview");
        return;
    }
    m_pagePreview = documentShell().makePagePreview(this, currentNodeType());
    m_bPreviewOpen = m_pagePreview != nullptr;
}

void CVisuDoc::RefreshPagePreview()
{
    if (m_bPreviewOpen && m_pagePreview)
        m_pagePreview->Refresh();
}

void CVisuDoc::closePagePreview()
{
    if (m_pagePreview)
        m_pagePreview->Close();
    m_pagePreview.reset();
    m_bPreviewOpen = false;
}
