/*
 * Builds the sheet for one page row and runs it on the document's commands. Init reads the model
 * before it makes the general page and, where the model offers them, the condition and function
 * pages, and gives the model callbacks into those pages. Storing goes from Collect through
 * StoreAll to a refill. OnPropertyFtast is the way in, put into the property entries by
 * installSettingsSheets.
 */
#include "CSheetFtast.h"

#include "CDaoUserRecordset.h"
#include "CDark.h"
#include "CDlgPageChoice.h"
#include "CPageDark.h"
#include "CPageFtast.h"
#include "CSheetPrint.h"
#include "CVisuDoc.h"
#include "FunctionPageModel.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PropertyEntries.h"
#include "SheetPages.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
constexpr unsigned TextGeneralTab = 80010;
}

CSheetFtast::CSheetFtast(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(PageFtastModel::TextCaption), doc, parent)
{
}

CSheetFtast::~CSheetFtast()
{
    // The pages go before the model they show.
    while (GetPageCount() > 0) {
        // Page 0 is taken each time because removal moves the rest up; the page leaves the sheet
        // before it is deleted, so the sheet keeps no dead pointer.
        PropertyPage* page = GetPage(0);
        RemovePage(page);
        delete page;
    }
}

int CSheetFtast::Init(CVisuDoc* doc, int languageIndex)
{
    if (m_model.Init(doc, languageIndex) != 0)
        return -1;
    m_page = new CPageFtast(m_model.page(), this);
    m_page->applyToSheet = [this] { return OnSheetApply(0); };
    AddPage(m_page, loadText(TextGeneralTab));
    m_page->FillControls();
    if (m_model.conditions() && m_model.hasConditionPage()) {
        m_conditions = new CPageDark(doc, *m_model.conditions(), false, this);
        AddPage(m_conditions, m_conditions->windowTitle());
        // Set only along with the page, so the callback may use m_conditions unchecked.
        m_model.takeConditions = [this] { m_conditions->StoreConditions(); };
    }
    if (FunctionPage* functions = m_model.functions()) {
        if (auto* model = dynamic_cast<FunctionPageModel*>(functions))
            model->setPageSheet(true);
        if (m_model.hasFunctionPage() && sheetPageFactories().makeFunctionPageView)
            m_functions = sheetPageFactories().makeFunctionPageView(*functions, doc, this);
        if (m_functions)
            AddPage(m_functions, m_functions->windowTitle());
        // Either the model or the view can report a change; the view is null when there is no
        // function page or no factory to make one.
        m_model.functionsModified = [this, functions] {
            auto* model = dynamic_cast<FunctionPageModel*>(functions);
            return (model && model->modified()) || (m_functions && m_functions->IsModified());
        };
        m_model.markFunctionsChanged = [this, functions] {
            if (auto* model = dynamic_cast<FunctionPageModel*>(functions))
                model->setModified(true);
            if (m_functions)
                m_functions->SetModified(true);
        };
    }
    return 0;
}

int CSheetFtast::OnSheetApply(int)
{
    m_page->Collect();
    // Stays 0 when the failure belongs to no control; the focus then stays where it is.
    int control = 0;
    if (m_model.StoreAll(&control) != 0) {
        if (control)
            m_page->FocusControl(control);
        return 0;
    }
    m_page->FillControls();
    // Follows the refill, which sets the tab's modified mark from the model.
    m_page->SetModified(false);
    return 1;
}

QString CSheetFtast::OnGetName() { return m_model.page().name; }

void CSheetFtast::keyPressEvent(QKeyEvent* event)
{
    // Return on the condition page accepts the condition edited there.
    if (m_conditions && GetActivePage() == m_conditions &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_conditions->AcceptCondition();
        // Ends here, so the key does not also reach the sheet's own key handling.
        event->accept();
        return;
    }
    ObjectSheet::keyPressEvent(event);
}

int OnPropertyFtast(CVisuDoc* doc, int languageIndex)
{
    if (!doc)
        return -1;
    switch (doc->currentCommand()) {
    case 32781: {
        // The help page of the current row.
        const qint32 id = doc->currentObjectId();
        CDaoUserRecordset* set = doc->recordset(TabFtast);
        svFTAST row;
        if (id <= 0)
            return 0;
        if (!set || set->Read(id, &row) != 0)
            return -1;
        const long chosen = ChoosePageAndCount(row.HelpID, doc, QApplication::activeWindow());
        // Choosing the page already set writes nothing and answers 0; otherwise the result is the
        // chosen page's id, not the row's.
        if (chosen == row.HelpID)
            return 0;
        row.HelpID = qint32(chosen);
        if (set->Write(id, &row) != 0)
            return -1;
        return int(chosen);
    }
    case SheetCommand::Properties:
    case SheetCommand::New:
    case SheetCommand::CopyAs:
    case SheetCommand::Edit:
        break;
    default:
        return 0;
    }
    CSheetFtast sheet(doc, QApplication::activeWindow());
    if (sheet.Init(doc, languageIndex) != 0)
        return -1;
    const int answer = RunModal(sheet);
    // Use counts changed for a sheet that was not accepted are taken back.
    if (answer != QDialog::Accepted)
        sheet.model().page().uses().Rollback();
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->RefreshListView();
    // After a cancel this can still be the id of a row stored by an earlier apply.
    return sheet.ResultId();
}

void installSettingsSheets()
{
    propertyEntries().OnPropertyFtast = [](CVisuDoc* doc, int language) { return OnPropertyFtast(doc, language); };
    propertyEntries().OnPropertyPrint = [](CVisuDoc* doc) { return OnPropertyPrint(doc); };
}
