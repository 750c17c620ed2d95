/*
 * Builds the property window of a string variable over a SmibSheetModel and runs it through
 * RunPropertyEntry, which gets a factory for SmibRun. The model is created first because the pages
 * are built on it, and its callbacks are set last, since they reach into the basic and index
 * pages. presetLength passes unchanged from the entry to the model.
 */
#include "CSheetSMIB.h"

#include "CPageIndex.h"
#include "CPageSMIB_Basis.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PropertyEntry.h"
#include "SheetTexts.h"

#include <QApplication>

CSheetSMIB::CSheetSMIB(CVisuDoc* doc, const QString* name, int presetLength, QWidget* parent)
    : ObjectSheet(loadText(SheetText::StringCaption), doc, parent)
{
    m_model = std::make_unique<SmibSheetModel>(doc, name, presetLength);
    // With a name from the caller and no stored object (EditId 0), Apply is hidden, which leaves
    // OK to store it.
    if (name && !name->isEmpty() && m_model->EditId() == 0)
        SetApplyVisible(false);
    m_basic = new CPageSMIB_Basis(*m_model, this);
    AddPage(m_basic, loadText(SheetText::GeneralTab));
    m_index = AddIndexPage(m_model->index(), m_model->HasPage(SmibSheetModel::Page::Index));
    m_functionPage = AddFunctionPage(m_model->functions(), m_model->HasPage(SmibSheetModel::Page::Function));
    m_model->nameControlText = [this] { return m_basic->nameText(); };
    m_model->onReloaded = [this] {
        m_basic->FillControls();
        m_index->FillControls();
    };
}

// Pages go first because m_model is destroyed right after this body, before Qt would delete the
// sheet's remaining children.
CSheetSMIB::~CSheetSMIB()
{
    delete m_basic;
    delete m_index;
    delete m_functionPage;
}

namespace {

class SmibRun final : public SheetRun {
public:
    SmibRun(CVisuDoc* doc, const QString* name, int presetLength)
        : m_sheet(doc, name, presetLength, QApplication::activeWindow())
    {
    }
    int DoModal() override
    {
        const int answer = RunModal(m_sheet);
        return answer == QDialog::Accepted ? 1 : (answer == QDialog::Rejected ? 2 : 0);
    }
    qint32 ResultId() const override { return const_cast<CSheetSMIB&>(m_sheet).model().ResultId(); }
    int DeleteObject() override { return m_sheet.model().DeleteObject(); }

private:
    CSheetSMIB m_sheet;
};

}  // namespace

qint32 OnPropertySMIB(CVisuDoc* doc, const QString* name, int presetLength)
{
    return RunPropertyEntry(doc, {CrossRefCode::String, false}, [&]() -> std::unique_ptr<SheetRun> {
        return std::make_unique<SmibRun>(doc, name, presetLength);
    });
}
