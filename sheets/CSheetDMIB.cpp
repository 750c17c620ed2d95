/*
 * Builds the property window for a digital variable or, in dynamic-menu mode, for a menu entry,
 * and decides which of the two a call needs. OnPropertyDMIB reads the document's object type,
 * sheet mode, id and command, may turn the command into New, and then lets RunPropertyEntry create
 * a DmibRun around the sheet. A menu field gets the dialog's answer back; other calls get the
 * entry's result, or 0 for a cut.
 */
#include "CSheetDMIB.h"

#include "CCBObjektName.h"
#include "CPageDMIB_Basis.h"
#include "CPageDMenu.h"
#include "CPageIndex.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PropertyEntry.h"
#include "SheetTexts.h"

#include <QApplication>

namespace {

constexpr int DynamicMenuField = 19;
constexpr int DynamicMenuList = 20;
constexpr int DigitalList = 22;

}  // namespace

CSheetDMIB::CSheetDMIB(CVisuDoc* doc, const QString* name, bool dynamicMenu, QWidget* parent)
    : ObjectSheet(loadText(dynamicMenu ? SheetText::DynamicMenuCaption : SheetText::DigitalCaption), doc, parent)
{
    m_model = std::make_unique<DmibSheetModel>(doc, name, dynamicMenu);
    if (dynamicMenu) {
        m_menu = new CPageDMenu(*m_model, this);
        AddPage(m_menu, loadText(SheetText::DynamicMenuTab));
        m_model->nameControlText = [this] { return m_menu->nameCombo()->currentText(); };
        m_model->onReloaded = [this] { m_menu->FillControls(); };
        // m_basic, m_index and m_functionPage stay null in this mode; deleting null is harmless,
        // but callers of basicPage() and indexPage() must expect it.
        return;
    }
    if (name && !name->isEmpty() && m_model->EditId() == 0)
        SetApplyVisible(false);
    m_basic = new CPageDMIB_Basis(*m_model, this);
    AddPage(m_basic, loadText(SheetText::GeneralTab));
    m_index = AddIndexPage(m_model->index(), m_model->HasPage(DmibSheetModel::Page::Index));
    m_functionPage = AddFunctionPage(m_model->functions(), m_model->HasPage(DmibSheetModel::Page::Function));
    m_model->nameControlText = [this] { return m_basic->nameText(); };
    m_model->onReloaded = [this] {
        m_basic->FillControls();
        m_index->FillControls();
    };
}

CSheetDMIB::~CSheetDMIB()
{
    // The model outlives no page that points into it.
    delete m_basic;
    delete m_menu;
    delete m_index;
    delete m_functionPage;
}

namespace {

class DmibRun final : public SheetRun {
public:
    DmibRun(CVisuDoc* doc, const QString* name, bool dynamicMenu, int* answer)
        : m_sheet(doc, name, dynamicMenu, QApplication::activeWindow()), m_answer(answer)
    {
    }
    int DoModal() override
    {
        const int answer = RunModal(m_sheet);
        *m_answer = answer == QDialog::Accepted ? 1 : (answer == QDialog::Rejected ? 2 : 0);
        return *m_answer;
    }
    qint32 ResultId() const override { return const_cast<CSheetDMIB&>(m_sheet).model().ResultId(); }
    int DeleteObject() override { return m_sheet.model().DeleteObject(); }

private:
    CSheetDMIB m_sheet;
    // Points at a local of OnPropertyDMIB, which reads the answer after RunPropertyEntry has
    // returned.
    int* m_answer;
};

}  // namespace

qint32 OnPropertyDMIB(CVisuDoc* doc, const QString* name)
{
    if (!doc || doc->currentLanguage() == 0)
        return 0;
    // The reset must come before field is computed, or a mode of 19 left from an earlier call
    // would open a plain digital variable as a menu entry.
    if (doc->currentObjectType() == DigitalList)
        doc->setDigitalSheetMode(0);
    const bool field = doc->digitalSheetMode() == DynamicMenuField;
    const qint32 id = doc->currentObjectId();
    if (id < 0)
        return 0;
    // A menu field without an entry has nothing to edit, cut or delete, so these commands become
    // New; Cut with id 0 therefore also misses the Cut case at the end.
    if (id == 0 && field) {
        switch (doc->currentCommand()) {
        case SheetCommand::Edit:
        case SheetCommand::Clear:
        case SheetCommand::Cut:
        case SheetCommand::Properties:
        case SheetCommand::Paste:
        case SheetCommand::CopyAs: doc->setCurrentCommand(SheetCommand::New); break;
        default: break;
        }
    }
    const bool dynamicMenu = doc->currentObjectType() == DynamicMenuList || field;
    // Taken before the run, because a model may change the document's command meanwhile, as
    // DMenuModel::Load does.
    const int command = doc->currentCommand();
    int answer = 0;
    const qint32 result = RunPropertyEntry(doc, {CrossRefCode::Digital, false}, [&]() -> std::unique_ptr<SheetRun> {
        return std::make_unique<DmibRun>(doc, name, dynamicMenu, &answer);
    });
    // For a dynamic menu field the caller only learns how the sheet ended.
    if (field && answer != 0)
        return answer;
    // Cutting a digital variable answers 0 whatever the delete did.
    if (command == SheetCommand::Cut)
        return 0;
    return result;
}
