/*
 * Builds the error or status message sheet around one model and runs the command the document asks
 * for. Load reads the model first and then creates pages that refer to it, with the function and
 * PLC pages coming from optional factories. Editing commands open the sheet modally, while listing
 * and deleting use a model without any window.
 */
#include "CSheetStoermeld.h"

#include "CDlgPageChoice.h"
#include "CPageMessage.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MessageTexts.h"
#include "ModalDialogs.h"
#include "SheetTexts.h"

#include <QApplication>

// Object type 3 gives the status caption; any other type, or a null document, gives the error
// caption.
CSheetStoermeld::CSheetStoermeld(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(doc && doc->currentObjectType() == 3 ? MessageText::StatusCaption
                                                                : MessageText::ErrorCaption),
                  doc, parent)
{
    m_model = std::make_unique<StoermeldSheetModel>(doc);
}

int CSheetStoermeld::Load()
{
    if (m_model->Load() != 0)
        return -1;
    m_page = new CPageMessage(*m_model, this, this);
    AddPage(m_page, loadText(SheetText::GeneralTab));
    if (m_model->hasFunctionPage() && sheetPageFactories().makeFunctionPageView) {
        m_functionPage = sheetPageFactories().makeFunctionPageView(m_model->functions(), document(), this);
        if (m_functionPage)
            AddPage(m_functionPage, m_functionPage->windowTitle());
    }
    if (sheetPageFactories().makePlcConnectionPageView) {
        const SheetPageFactories::PlcPageView view =
            sheetPageFactories().makePlcConnectionPageView(m_model->plc(), this, this);
        // The host is kept for deletion even when a different widget is shown as the page; in that
        // case the host itself is hidden.
        m_plcPage = view.host;
        if (view.shown)
            AddPage(view.shown, view.shown->windowTitle());
        if (view.host && view.host != view.shown)
            view.host->hide();
    }
    // A reload changes the model behind the page's back, so the message page is filled again.
    m_model->onReloaded = [this] {
        if (m_page)
            m_page->ToControls();
    };
    return 0;
}

// Member destruction frees the model before Qt's base class deletes child widgets, so the pages
// must go here, while the model still exists.
CSheetStoermeld::~CSheetStoermeld()
{
    // No page outlives the model it points into.
    delete m_page;
    delete m_functionPage;
    delete m_plcPage;
}

int OnPropertyStoermeld(CVisuDoc* doc)
{
    if (!doc)
        return 0;
    const int command = doc->currentCommand();
    switch (command) {
    case SheetCommand::New:
    case SheetCommand::Edit:
    case SheetCommand::Properties: {
        CSheetStoermeld sheet(doc, QApplication::activeWindow());
        if (sheet.Load() != 0)
            return -1;
        RunModal(sheet);
        // The id comes from the model however the dialog was closed. A failed load gives -1, and a
        // null document or unknown command gives 0.
        return sheet.model().ResultId();
    }
    case SheetCommand::List: {
        StoermeldSheetModel model(doc);
        return model.Lookup([doc](qint32 help) { return qint32(ChoosePageAndCount(help, doc)); });
    }
    case SheetCommand::Clear: {
        StoermeldSheetModel model(doc);
        return model.DeleteObject();
    }
    default:
        return 0;
    }
}
