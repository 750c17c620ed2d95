/*
 * Builds the export wizard from a mask of kinds. The layout worked out at the start decides which
 * pages exist, and each page's position serves as its wizard id, so absent kinds leave gaps in the
 * ids.
 */
#include "CSheetSelExport.h"

#include "CPageExcelExport.h"
#include "CPageSelExport.h"
#include "LanguagePack.h"

CSheetSelExport::CSheetSelExport(unsigned captionId, QWidget* parent, int /*selectPage*/, ExcelExportItems& items,
                                 int kindMask, ExcelExportSource& source)
    : QWizard(parent), m_items(items), m_source(source), m_layout(ExportWizard::layoutFor(kindMask, items))
{
    setWindowTitle(loadText(captionId));
    setOption(QWizard::NoBackButtonOnStartPage, true);
    // Counts the kinds asked for in the mask, whether or not they get a page.
    for (ExportKind k : c_ExportKinds)
        if (kindMask & exportKindBit(k))
            ++m_kindCount;
    if (m_layout.hasOptions) {
        m_options = new CPageExcelExport(*this, this);
        setPage(ExportWizard::OptionsPage, m_options);
    }
    for (int pos = ExportWizard::OptionsPage + 1; pos <= 6; ++pos) {
        const ExportKind k = ExportWizard::kindAt(pos);
        if (m_layout.hasPage[size_t(k)]) {
            m_pages[size_t(k)] = new CPageSelExport(*this, k, this);
            setPage(pos, m_pages[size_t(k)]);
        }
    }
    setStartId(ExportWizard::firstPage(m_layout));
    resize(760, 460);
}

// Returns a copy with the options page's present choices filled in; m_layout keeps its initial
// state.
ExportWizard::Layout CSheetSelExport::layout() const
{
    ExportWizard::Layout layout = m_layout;
    if (m_options)
        layout.choice = m_options->choices();
    return layout;
}
