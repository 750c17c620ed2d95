/*
 * Builds the property window of an analog variable over its own AmibSheetModel and runs it for
 * callers of OnPropertyAMIB. The constructor creates the model first, hands it to the pages, then
 * installs the callbacks through which the model reads the typed name, refills controls and adds
 * or activates pages. AmibRun wraps the sheet so that RunPropertyEntry can show it, ask for the
 * resulting id or delete the object.
 */
#include "CSheetAMIB.h"

#include "CPageAMIB_Basis.h"
#include "CPageIndex.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PropertyEntry.h"
#include "SheetTexts.h"

#include <QApplication>
#include <QGuiApplication>

CSheetAMIB::CSheetAMIB(CVisuDoc* doc, const QString* name, QWidget* parent)
    : ObjectSheet(loadText(SheetText::AnalogCaption), doc, parent)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_model = std::make_unique<AmibSheetModel>(doc, name);
    // A new object named by its caller is stored with OK only.
    if (name && !name->isEmpty() && m_model->EditId() == 0)
        SetApplyVisible(false);
    m_basic = new CPageAMIB_Basis(*m_model, this);
    AddPage(m_basic, loadText(SheetText::GeneralTab));
    m_index = AddIndexPage(m_model->index(), m_model->HasPage(AmibSheetModel::Page::Index));
    m_functionPage = AddFunctionPage(m_model->functions(), m_model->HasPage(AmibSheetModel::Page::Function));
    if (m_model->HasPage(AmibSheetModel::Page::Plc) && sheetPageFactories().makePlcConnectionPageView) {
        const SheetPageFactories::PlcPageView view =
            sheetPageFactories().makePlcConnectionPageView(m_model->plc(), this, this);
        m_plcPage = view.host;
        if (view.shown)
            AddPage(view.shown, view.shown->windowTitle());
        if (view.host && view.host != view.shown)
            view.host->hide();
    }
    if (sheetPageFactories().makeScalingPageView) {
        m_scalingPage = sheetPageFactories().makeScalingPageView(m_model->scaling(), doc, this);
        // A scaling page the model does not want yet is kept hidden, so that onPagePresence can
        // add it later without building it again.
        if (m_scalingPage && m_model->HasPage(AmibSheetModel::Page::Scaling))
            AddPage(m_scalingPage, m_scalingPage->windowTitle());
        else if (m_scalingPage)
            m_scalingPage->hide();
    }
    m_model->onPagePresence = [this](AmibSheetModel::Page page, bool present) {
        // Only the scaling page comes and goes here; a notice that matches the present state
        // returns early, so the page is not added twice.
        if (page != AmibSheetModel::Page::Scaling || !m_scalingPage || HasPage(m_scalingPage) == present)
            return;
        if (present)
            AddPage(m_scalingPage, m_scalingPage->windowTitle());
        else
            RemovePage(m_scalingPage);
    };
    m_model->nameControlText = [this] { return m_basic->nameText(); };
    m_model->onReloaded = [this] {
        m_basic->FillControls();
        m_index->FillControls();
    };
    m_model->onActivatePage = [this](AmibSheetModel::Page page) {
        // The index page is brought forward only until it has been shown once, the scaling page on
        // each request while it is in the sheet.
        if (page == AmibSheetModel::Page::Index && HasPage(m_index) && !m_index->WasShown())
            SetActivePage(m_index);
        if (page == AmibSheetModel::Page::Scaling && m_scalingPage && HasPage(m_scalingPage))
            SetActivePage(m_scalingPage);
    };
    QGuiApplication::restoreOverrideCursor();
}

// Members are destroyed before the base class, so leaving the pages to Qt's parent cleanup would
// let them run after m_model is gone.
CSheetAMIB::~CSheetAMIB()
{
    // The model outlives no page that points into it.
    delete m_basic;
    delete m_index;
    delete m_functionPage;
    delete m_plcPage;
    delete m_scalingPage;
}

namespace {

class AmibRun final : public SheetRun {
public:
    AmibRun(CVisuDoc* doc, const QString* name) : m_sheet(doc, name, QApplication::activeWindow()) {}
    int DoModal() override
    {
        const int answer = RunModal(m_sheet);
        return answer == QDialog::Accepted ? 1 : (answer == QDialog::Rejected ? 2 : 0);
    }
    qint32 ResultId() const override { return const_cast<CSheetAMIB&>(m_sheet).model().ResultId(); }
    int DeleteObject() override { return m_sheet.model().DeleteObject(); }

private:
    CSheetAMIB m_sheet;
};

}  // namespace

extern "C" qint32 OnPropertyAMIB(CVisuDoc* doc, const QString* name)
{
    return RunPropertyEntry(doc, {CrossRefCode::Analog, true},
                            [&]() -> std::unique_ptr<SheetRun> { return std::make_unique<AmibRun>(doc, name); });
}
