/*
 * Assembles the system message sheet and answers the document's commands for that kind of object.
 * The model is loaded before the pages that use it are made, and it refills the message page after
 * a reload. The last function puts this entry and the error and status message entry into the
 * shared registry, through which they can then be called.
 */
#include "CSheetSystemMSG.h"

#include "CDlgPageChoice.h"
#include "CPageSystemMessage.h"
#include "CSheetStoermeld.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MessageTexts.h"
#include "ModalDialogs.h"
#include "PropertyEntries.h"
#include "SheetTexts.h"

#include <QApplication>

CSheetSystemMSG::CSheetSystemMSG(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(MessageText::SystemCaption), doc, parent)
{
    m_model = std::make_unique<SystemMsgSheetModel>(doc);
}

// The pages are deleted by hand because the model, a member, is destroyed before the base class
// would remove its child widgets.
CSheetSystemMSG::~CSheetSystemMSG()
{
    delete m_page;
    delete m_functionPage;
}

int CSheetSystemMSG::Load()
{
    if (m_model->Load() != 0)
        return -1;
    m_page = new CPageSystemMessage(*m_model, this);
    AddPage(m_page, loadText(SheetText::GeneralTab));
    // The page needs both the model's consent and an installed factory; the factory may still
    // return null, and then no tab is added.
    if (m_model->hasFunctionPage() && sheetPageFactories().makeFunctionPageView) {
        m_functionPage = sheetPageFactories().makeFunctionPageView(m_model->functions(), document(), this);
        if (m_functionPage)
            AddPage(m_functionPage, m_functionPage->windowTitle());
    }
    m_model->onReloaded = [this] {
        if (m_page)
            m_page->ToControls();
    };
    return 0;
}

int OnPropertySystemMSG(CVisuDoc* doc)
{
    if (!doc)
        return 0;
    switch (doc->currentCommand()) {
    case SheetCommand::New:
    case SheetCommand::Edit:
    case SheetCommand::Properties: {
        CSheetSystemMSG sheet(doc, QApplication::activeWindow());
        if (sheet.Load() != 0)
            return -1;
        RunModal(sheet);
        return sheet.model().ResultId();
    }
    // Listing and clearing work on a temporary model, without creating a sheet or calling Load.
    case SheetCommand::List: {
        SystemMsgSheetModel model(doc);
        return model.Lookup([doc](qint32 help) { return qint32(ChoosePageAndCount(help, doc)); });
    }
    case SheetCommand::Clear: {
        SystemMsgSheetModel model(doc);
        return model.DeleteObject();
    }
    default:
        return 0;
    }
}

// Assigns both handlers, so it must run before the registry is used for these objects. Running it
// again just sets the same handlers.
void installMessageSheets()
{
    propertyEntries().OnPropertyStoermeld = [](CVisuDoc* doc) { return OnPropertyStoermeld(doc); };
    propertyEntries().OnPropertySystemMSG = [](CVisuDoc* doc) { return OnPropertySystemMSG(doc); };
}
