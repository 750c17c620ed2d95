/*
 * Builds the tabbed sheet for one dynamic field and stores its colour, condition and function data
 * when the general page asks for it. The general page drives the sheet through callbacks on itself
 * and on the model: they add or remove the collection page, look up its first element, check it
 * before an apply and store the other pages. Colour, condition and function data can exist without
 * a visible tab and are still stored. The destructor gives the collection page back to the field's
 * state before it deletes the remaining pages.
 */
#include "CSheetDDIB.h"

#include "CDrawDynField.h"
#include "CPageCollection.h"
#include "CPageDDIBColor.h"
#include "CPageDDIBGeneral.h"
#include "CPageDark.h"
#include "CVisuDoc.h"
#include "DynFieldState.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SheetPages.h"

#include <QKeyEvent>

namespace {
constexpr unsigned TextCollectionTab = 41801, TextFunctionsTab = 83011;
}

CSheetDDIB::CSheetDDIB(CVisuDoc* doc, CDrawDynField& field, int hostKind, const FieldDeviceCaps& caps, QWidget* parent)
    : ObjectSheet(loadText(TextCaption), doc, parent), m_field(field), m_state(DynFieldState::of(doc, field)),
      m_model(doc, field, caps, hostKind)
{
    SetApplyVisible(false);
    const int display = field.m_recField.Display;
    m_set = FieldPagesFor(display, caps, doc ? doc->currentObjectType() : 0);

    // Both model callbacks have to be set before the general page is built, because that page can
    // ask for the collection page while it opens.
    m_model.ensureCollectionPage = [this](bool shown) { EnsureCollectionPage(shown); };
    m_model.firstElement = [this](char* type, qint32* id) {
        // False leaves type and id untouched; a missing page and an empty collection count the
        // same.
        CPageCollection* page = collectionPage();
        if (!page || page->model().elements().GetCount() == 0)
            return false;
        page->GetFirstElement(type, id);
        return true;
    };
    m_general = new CPageDDIBGeneral(m_model, doc, this);
    m_general->askSheet = [this] { return OnSheetApply(); };
    m_general->storeOtherPages = [this] { storeOtherPages(); };
    AddPage(m_general, loadText(TextGeneralTab));
    // The collection page came before the general page asked for it at its opening.
    if (m_collectionAdded && collectionPage()) {
        RemovePage(collectionPage());
        AddPage(collectionPage(), loadText(TextCollectionTab));
    }

    if (m_set.colourCreated && m_state) {
        // The lambda reads varType at each call, so the colour lists follow the type now held in
        // the model, not the one at opening.
        m_colourLists = std::make_unique<FieldColorLists>(field, *m_state, [this] { return m_model.varType; });
        m_colour = new CPageDDIBColor(doc, *m_colourLists, this);
        // A page that is not shown is hidden but kept, so storeOtherPages still reaches it; the
        // destructor deletes it separately, since the page loop cannot find it.
        m_colourShown = m_set.colourShown;
        if (m_colourShown)
            AddPage(m_colour, m_colour->windowTitle());
        else
            m_colour->hide();
    }
    if (m_state) {
        m_conditions = new CPageDark(doc, m_state->conditions(), m_set.secondAction, this);
        m_conditionShown = m_set.conditionShown;
        if (m_conditionShown)
            AddPage(m_conditions, m_conditions->windowTitle());
        else
            m_conditions->hide();
    }
    if (m_set.functionCreated && m_state && sheetPageFactories().makeFunctionPageOn) {
        // The model is made and loaded even when functionShown is false; storeOtherPages works on
        // the model and needs no view.
        m_functionModel = sheetPageFactories().makeFunctionPageOn(doc, &m_state->functions());
        m_functionModel->SetDocument(doc);
        m_functionModel->SetEventMask(m_set.eventLow, m_set.eventHigh);
        m_functionModel->LoadObject(field.m_recDdib.FktID);
        if (m_set.functionShown && sheetPageFactories().makeFunctionPageView)
            m_functionView = sheetPageFactories().makeFunctionPageView(*m_functionModel, doc, this);
        if (m_functionView)
            AddPage(m_functionView, loadText(TextFunctionsTab));
    }
    // The collection page goes after the others.
    if (m_collectionAdded && collectionPage()) {
        RemovePage(collectionPage());
        AddPage(collectionPage(), loadText(TextCollectionTab));
    }
}

CSheetDDIB::~CSheetDDIB()
{
    // The collection page stays with the field; the other pages go before their models.
    if (CPageCollection* page = collectionPage()) {
        if (HasPage(page))
            RemovePage(page);
        m_state->releaseCollectionPage();
    }
    // Removal shifts the pages, so index 0 is taken until none is left. The function model is a
    // member and outlives its view deleted here.
    while (GetPageCount() > 0) {
        PropertyPage* page = GetPage(0);
        RemovePage(page);
        delete page;
    }
    if (!m_colourShown)
        delete m_colour;
    if (!m_conditionShown)
        delete m_conditions;
}

CPageCollection* CSheetDDIB::collectionPage() const { return m_state ? m_state->collectionPage() : nullptr; }

void CSheetDDIB::EnsureCollectionPage(bool shown)
{
    if (!m_state)
        return;
    CPageCollection* page = m_state->collectionPage();
    // The page is built once and kept in the state. Later calls reuse it with its elements and do
    // not read MultiplexID again.
    if (!page) {
        auto made = std::make_unique<CPageCollection>();
        made->Init(document(), false, char(m_field.m_recField.MibType));
        // List kinds narrow the element kinds further.
        const QString letters = m_model.CollectionLetters();
        made->RestrictElementTypes(letters.isEmpty() ? QStringLiteral("ADS") : letters);
        made->Read(m_field.m_recDdib.MultiplexID);
        page = made.get();
        m_state->setCollectionPage(std::move(made));
    }
    if (shown) {
        if (!HasPage(page))
            AddPage(page, loadText(TextCollectionTab));
        m_collectionAdded = true;
    } else {
        if (HasPage(page))
            RemovePage(page);
        page->hide();
        m_collectionAdded = false;
    }
}

int CSheetDDIB::OnSheetApply()
{
    CPageCollection* page = collectionPage();
    // The collection counts as in use when multiplex is set or its tab was added. Without a page
    // the check passes; with a page, 0 elements fail and 1 passes.
    const bool inUse = m_model.multiplex || m_collectionAdded;
    if (!inUse || !page || page->model().elements().GetCount() > 0)
        return 1;
    SetActivePage(page);
    page->Exchange();
    return 0;
}

void CSheetDDIB::storeOtherPages()
{
    if (m_colour)
        m_colour->StoreColorConditions();
    if (m_conditions && m_conditions->model().editor().listChanged)
        m_conditions->StoreConditions();
    // FktID changes only after a successful store that yields a positive first id; otherwise the
    // field keeps the id it had.
    if (m_functionModel && m_functionModel->StoreFunctions(m_field.m_recDdib.FktID) == 0) {
        if (const qint32 first = m_functionModel->GetFirstFunctionId(); first > 0)
            m_field.m_recDdib.FktID = first;
    }
}

void CSheetDDIB::keyPressEvent(QKeyEvent* event)
{
    // Return accepts the condition edited on the colour or condition page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PropertyPage* active = GetActivePage();
        if (m_colour && active == m_colour) {
            m_colour->AcceptCondition();
            event->accept();
            return;
        }
        if (m_conditions && active == m_conditions) {
            m_conditions->AcceptCondition();
            event->accept();
            return;
        }
    }
    ObjectSheet::keyPressEvent(event);
}

int RunDynFieldSheet(CVisuDoc* doc, CDrawDynField& field, int hostKind)
{
    // No document gives the same result as a cancelled sheet.
    if (!doc)
        return 0;
    CSheetDDIB sheet(doc, field, hostKind, FieldDeviceCaps::of(doc->currentDevice()));
    return RunModal(sheet) == QDialog::Accepted ? 1 : 0;
}
