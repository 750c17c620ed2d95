/*
 * Joins the base and scale pages over one shared model and runs them as a modal sheet for the
 * commands that show or edit the instrument.
 */
#include "CSheetBMIB.h"

#include "CPageBMIBBase.h"
#include "CPageBMIBScale.h"
#include "CVisuDoc.h"
#include "InstrumentTexts.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "ModalDialogs.h"
#include "ObjectServices.h"
#include "SheetTexts.h"

#include <QApplication>

CSheetBMIB::CSheetBMIB(const QString& caption, CVisuDoc* doc, const QString* name, QWidget* parent)
    : ObjectSheet(caption, doc, parent), m_model(doc, name)
{
    m_base = new CPageBMIBBase(m_model, this);
    m_scale = new CPageBMIBScale(m_model, this);
    // A scale page that was never shown is skipped and counts as passed, so the apply goes on.
    m_base->exchangeOtherPages = [this] { return !m_scale->WasShown() || m_scale->Exchange(); };
    AddPage(m_base, loadText(SheetText::GeneralTab));
    AddPage(m_scale, loadText(InstrumentText::ScaleTab));
    m_model.onReloaded = [this] {
        if (m_scale)
            m_scale->FillControls();
    };
}

CSheetBMIB::~CSheetBMIB()
{
    // The pages refer to m_model, a member that is gone before the base class deletes its
    // children. They are therefore deleted here, after the callback that uses m_scale is cleared.
    m_model.onReloaded = nullptr;
    delete m_base;
    delete m_scale;
}

qint32 OnPropertyBMIB(CVisuDoc* doc, const QString* name)
{
    if (!doc)
        return 0;
    const bool pointer = doc->pointerVariant() != 0;
    switch (doc->currentCommand()) {
    case SheetCommand::Properties:
    case SheetCommand::New:
    case SheetCommand::Edit: {
        CSheetBMIB sheet(loadText(pointer ? InstrumentText::PointerCaption : InstrumentText::BarCaption), doc, name,
                         QApplication::activeWindow());
        const int answer = RunModal(sheet);
        // Cancel also returns the id, since an earlier Apply may already have stored the object.
        return answer == QDialog::Accepted || answer == QDialog::Rejected ? sheet.model().ResultId() : 0;
    }
    case SheetCommand::WhereUsed:
        callService(objectServices().ShowCrossReference, "CCrossRefDlg", doc,
                    pointer ? CrossRefCode::Pointer : CrossRefCode::BarGraph);
        return 0;
    default:
        return 0;
    }
}
