/*
 * Runs the property dialog for a print record of object type 10 or 11. Init loads the model and
 * builds the first page, plus the trigger page when the model has a trigger part. Apply collects
 * the pages, lets the model check and store, and then refills the controls or leads the user to
 * the failing one. OnPropertyPrint is the way in, and it rolls back pending use counts when the
 * dialog is not accepted.
 */
#include "CSheetPrint.h"

#include "CPagePrintBase.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QApplication>

namespace {
constexpr unsigned TextGeneralTab = 80010, TextTriggerTab = 80030;
}

CSheetPrint::CSheetPrint(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(doc && doc->currentObjectType() == 11 ? PrintSheetModel::TextCaption11
                                                                 : PrintSheetModel::TextCaption10),
                  doc, parent)
{
}

// The pages hold references into the model, so they are deleted here, while the members still
// exist; left to the parent widget they would go only after them.
CSheetPrint::~CSheetPrint()
{
    while (GetPageCount() > 0) {
        PropertyPage* page = GetPage(0);
        RemovePage(page);
        delete page;
    }
}

int CSheetPrint::Init(CVisuDoc* doc)
{
    if (m_model.Init(doc) != 0)
        return -1;
    m_base = new CPagePrintBase(m_model.base(), doc, this);
    m_base->applyToSheet = [this] { return OnSheetApply(0); };
    AddPage(m_base, loadText(TextGeneralTab));
    m_base->FillControls();
    if (PrintTriggerModel* trigger = m_model.trigger()) {
        m_trigger = new CPagePrintTrigger(*trigger, doc, this);
        AddPage(m_trigger, loadText(TextTriggerTab));
        m_trigger->FillControls();
    }
    return 0;
}

int CSheetPrint::OnSheetApply(int)
{
    m_base->Collect();
    // A trigger page never shown has not been edited, so the model keeps what it loaded.
    if (m_trigger && m_trigger->WasShown())
        m_trigger->Collect();
    int control = 0;
    const int rc = m_model.StoreAll(&control);
    if (rc == PrintSheetModel::TriggerRefused) {
        SetActivePage(m_trigger);
        return 0;
    }
    if (rc != 0) {
        // The two pages share control ids: the model says whose check failed.
        if (control && m_model.failedOnTrigger() && m_trigger)
            m_trigger->FocusControl(control);
        else if (control)
            m_base->FocusControl(control);
        return 0;
    }
    m_base->FillControls();
    if (m_trigger)
        m_trigger->FillControls();
    return 1;
}

QString CSheetPrint::OnGetName() { return m_model.base().name; }

int OnPropertyPrint(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    switch (doc->currentCommand()) {
    case SheetCommand::Properties:
    case SheetCommand::New:
    case SheetCommand::CopyAs:
    case SheetCommand::Edit:
        break;
    default:
        return 0;
    }
    if (doc->currentObjectType() != 10 && doc->currentObjectType() != 11)
        return -1;
    CSheetPrint sheet(doc, QApplication::activeWindow());
    if (sheet.Init(doc) != 0)
        return -1;
    const int answer = RunModal(sheet);
    if (answer != QDialog::Accepted) {
        sheet.model().base().uses().Rollback();
        if (PrintTriggerModel* trigger = sheet.model().trigger())
            trigger->uses().Rollback();
    }
    doc->RefreshListView();
    // Cancel returns ResultId as well, since Apply may have stored the record before.
    return answer == QDialog::Accepted || answer == QDialog::Rejected ? sheet.ResultId() : 0;
}
