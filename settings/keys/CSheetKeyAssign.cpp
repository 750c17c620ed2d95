/*
 * Puts the tabs of the key sheet over one KeyAssignSheetModel and turns a stopped apply into the
 * page the user has to correct. Init reads the model first and then makes the pages over its
 * parts. The general page calls back through applySheet into apply(), which lets the model store
 * the key and keeps the success for RunKeyAssignSheet's result.
 */
#include "CSheetKeyAssign.h"

#include "CPageKeyAssign_General.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SheetTexts.h"

#include <QLineEdit>

CSheetKeyAssign::CSheetKeyAssign(CVisuDoc* doc, KeyEntry* entry, QWidget* parent)
    : ObjectSheet(loadText(KeyAssignSheetModel::TextCaption), doc, parent), m_target(entry)
{
    m_model = std::make_unique<KeyAssignSheetModel>(doc, entry ? *entry : KeyEntry());
}

CSheetKeyAssign::~CSheetKeyAssign()
{
    // No page outlives the model it points into.
    delete m_general;
    delete m_functionPage;
    delete m_keyHost;
    delete m_ledHost;
}

// The host goes out separately from the returned tab page because the destructor deletes hosts,
// while apply() activates the tab. Without an installed factory both stay null.
PropertyPage* CSheetKeyAssign::addPcPage(PlcConnectionPage& page, unsigned caption, PropertyPage** host)
{
    if (!sheetPageFactories().makePlcConnectionPageView)
        return nullptr;
    const SheetPageFactories::PlcPageView view = sheetPageFactories().makePlcConnectionPageView(page, this, this);
    *host = view.host;
    if (view.shown)
        AddPage(view.shown, loadText(caption));
    if (view.host && view.host != view.shown)
        view.host->hide();
    return view.shown;
}

int CSheetKeyAssign::Init()
{
    // keyPc() and functions() dereference objects that the model's Init creates, so no page may be
    // made before it succeeds.
    if (m_model->Init() != 0)
        return -1;
    m_general = new CPageKeyAssign_General(*m_model, this);
    AddPage(m_general, loadText(SheetText::GeneralTab));
    m_general->FillControls();
    m_general->applySheet = [this] { return apply(); };
    m_functionPage = AddFunctionPage(m_model->functions(), m_model->hasFunctionPage());
    m_keyPage = addPcPage(m_model->keyPc(), KeyAssignSheetModel::TextKeyPage, &m_keyHost);
    if (PlcConnectionPage* led = m_model->ledPc())
        m_ledPage = addPcPage(*led, KeyAssignSheetModel::TextLedPage, &m_ledHost);
    return 0;
}

bool CSheetKeyAssign::apply()
{
    if (m_model->Apply(m_target) == 1) {
        // Never cleared again: after a successful Apply followed by Cancel, RunKeyAssignSheet
        // still returns 1, which matches the entry already written.
        m_stored = true;
        return true;
    }
    using Stop = KeyAssignSheetModel::Stop;
    // A Store stop belongs to no single page, so it takes the default branch and the active page
    // stays.
    switch (m_model->stop()) {
    case Stop::Name:
        SetActivePage(m_general);
        m_general->nameEdit()->setFocus();
        break;
    case Stop::KeyPc:
        if (m_keyPage)
            SetActivePage(m_keyPage);
        break;
    case Stop::LedPc:
        if (m_ledPage)
            SetActivePage(m_ledPage);
        break;
    default: break;
    }
    return false;
}

int RunKeyAssignSheet(CVisuDoc* doc, KeyEntry* entry, QWidget* parent)
{
    CSheetKeyAssign sheet(doc, entry, parent);
    if (sheet.Init() != 0)
        return 0;
    RunModal(sheet);
    return sheet.stored() ? 1 : 0;
}
