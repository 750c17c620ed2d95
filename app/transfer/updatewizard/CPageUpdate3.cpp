/*
 * Downloads version.kvx into the sheet's temporary folder when the page is activated, then moves
 * the wizard by itself: forward after a successful fetch, back after a failed one. m_nStatus
 * remembers the success, so a later activation does not download again unless page 4 has reset it.
 */
#include "CHttpFetch.h"
#include "CSheetUpdate.h"
#include "Company.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "UpdatePages.h"
#include "UserMessages.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextNotFetched = 9160;
constexpr unsigned TextTitle = 82819;

}  // namespace

CPageUpdate3::CPageUpdate3(CSheetUpdate* sheet) : UpdatePage(sheet)
{
    SetDlgCtrlID(this, TemplateId);
    m_strServerPath = QString::fromUtf8(g_GetInetPath());
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(loadText(TextTitle), this);
    layout->addWidget(m_label);
    layout->addStretch();
}

bool CPageUpdate3::OnSetActive()
{
    if (m_nStatus != CHttpFetch::Fetched) {
        m_sheet->m_strPackage = m_sheet->tempFolder() + QStringLiteral("/version.kvx");
        CHttpFetch fetch(m_strServerPath + QStringLiteral("version.kvx"), m_sheet->m_strPackage,
                         QString::fromUtf8(g_GetInetUser()), QString::fromUtf8(g_GetInetPassword()), QString());
        m_nStatus = fetch.status();
        // Stays set once a fetch has dialled; the sheet's destructor then asks about hanging up.
        m_sheet->m_bDialed = m_sheet->m_bDialed || fetch.dialled();
    }
    CSheetUpdate* sheet = m_sheet;
    if (m_nStatus == CHttpFetch::Fetched && sheet->m_bButtonsOnNext) {
        // SetActivePage() shows this page only after OnSetActive() has returned, so the step waits
        // for the event loop. The page is tested again then, as the user may have moved on.
        QTimer::singleShot(0, sheet, [sheet] {
            if (sheet->activePage() == 3)
                sheet->OnNext();
        });
    } else {
        sheet->m_strPackage.clear();
        DisplayUserMessage(TextNotFetched, CaptionWarning);
        QTimer::singleShot(0, sheet, [sheet] {
            if (sheet->activePage() == 3)
                sheet->OnBack();
        });
    }
    return true;
}
