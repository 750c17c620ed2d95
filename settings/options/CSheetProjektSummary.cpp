/*
 * Gives its page wizard 0, so that leaving or applying it already writes the texts, and reports
 * whether the modal sheet ended with OK.
 */
#include "CSheetProjektSummary.h"

#include "CPageProjektSummary.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QApplication>

namespace {

constexpr unsigned TextSummaryTab = 81040;

}  // namespace

CSheetProjektSummary::CSheetProjektSummary(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(TextCaption), doc, parent), m_page(new CPageProjektSummary(this))
{
    m_page->Init(doc, 0);
    AddPage(m_page, loadText(TextSummaryTab));
}

bool ShowProjectSummary(CVisuDoc* doc)
{
    if (!doc)
        return false;
    CSheetProjektSummary sheet(doc, QApplication::activeWindow());
    if (RunModal(sheet) != QDialog::Accepted)
        return false;
    // Has to run while the sheet exists, because the texts are in its controls.
    sheet.page()->Store();
    return true;
}
