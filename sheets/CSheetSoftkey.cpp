/*
 * Shows, edits or deletes one softkey record for a caller that holds it. OnPropertySoftkey accepts
 * three commands, binds the sheet to the record, and then either deletes straight away or reads
 * the record and runs the dialog. Bind has to succeed before the model is read or told to delete.
 */
#include "CSheetSoftkey.h"

#include "CHelp.h"
#include "CPageSoftkey.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SheetTexts.h"

#include <QApplication>
#include <QKeyEvent>

CSheetSoftkey::CSheetSoftkey(const QString& caption, QWidget* parent) : PropertySheet(caption, parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

CSheetSoftkey::~CSheetSoftkey()
{
    delete m_page;
    delete m_functionPage;
}

int CSheetSoftkey::Bind(CVisuDoc* doc, svSOFTKEY* record)
{
    if (m_model.Bind(doc, record) != 0)
        return -1;
    m_page = new CPageSoftkey(m_model, this);
    AddPage(m_page, loadText(SheetText::SoftkeyTab));
    // The function page needs both the model's consent and a registered factory; if one is
    // lacking, the sheet has a single page and m_functionPage stays null.
    if (m_model.HasFunctionPage() && sheetPageFactories().makeFunctionPageView) {
        m_functionPage = sheetPageFactories().makeFunctionPageView(m_model.functions(), doc, this);
        if (m_functionPage)
            AddPage(m_functionPage, m_functionPage->windowTitle());
    }
    return 0;
}

void CSheetSoftkey::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 is consumed even when the active page is no ObjectPage and so has no template id to
        // look up.
        if (auto* page = qobject_cast<ObjectPage*>(GetActivePage()))
            CHelp().OnHelpPage(page->templateId());
        event->accept();
        return;
    }
    PropertySheet::keyPressEvent(event);
}

qint32 OnPropertySoftkey(CVisuDoc* doc, svSOFTKEY* record)
{
    if (!doc)
        return 0;
    const int command = doc->currentCommand();
    if (command != SheetCommand::Properties && command != SheetCommand::Edit && command != SheetCommand::Clear)
        return 0;
    CSheetSoftkey sheet(loadText(SheetText::SoftkeyCaption), QApplication::activeWindow());
    if (sheet.Bind(doc, record) != 0)
        return -1;
    if (command == SheetCommand::Clear) {
        const qint32 id = sheet.model().softkeyId();
        return sheet.model().Delete(id) == 0 ? id : -1;
    }
    if (sheet.model().Read() != 0)
        return -1;
    doc->raiseSheetDepth();
    const int answer = RunModal(sheet);
    doc->lowerSheetDepth();
    // Cancel also reports the stored id, because Apply may have stored the record before the
    // dialog was cancelled.
    if (answer == QDialog::Accepted || answer == QDialog::Rejected)
        return sheet.model().result() > 0 ? sheet.model().result() : 0;
    return -1;
}
