/*
 * Builds a modal wizard from a start page and one page per kind enabled at that moment, and keeps
 * a timer ticking for the row pages. The pages are handed the caller's import, so the result tells
 * just whether the wizard was accepted.
 */
#include "ExcelImportWizard.h"

#include "CExcelImport.h"
#include "CPageImportTabSel.h"
#include "CPageSelectImportObj.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QTimer>
#include <QWizard>

namespace {

constexpr unsigned TextCaption = 5680;
constexpr int BlinkTimerId = 1901;
constexpr int BlinkPeriod = 500;

}  // namespace

bool RunExcelImportWizard(CExcelImport& import, QWidget* parent)
{
    QWizard wizard(parent);
    wizard.setWindowTitle(loadText(TextCaption));
    wizard.setOption(QWizard::NoBackButtonOnStartPage, true);
    wizard.setPage(0, new CPageImportTabSel(import, &wizard));
    // The kind's number is the page id and must differ from 0, the start page; QWizard moves to
    // the next higher id, so gaps do no harm.
    for (ImportKind k : c_ImportKinds)
        if (import.kind(k).enabled)
            wizard.setPage(int(k), new CPageSelectImportObj(import, k, &wizard));
    wizard.setStartId(0);
    QTimer blink(&wizard);
    blink.setObjectName(QStringLiteral("timer%1").arg(BlinkTimerId));
    blink.setInterval(BlinkPeriod);
    QObject::connect(&blink, &QTimer::timeout, &wizard, [&wizard] {
        if (auto* page = qobject_cast<CPageSelectImportObj*>(wizard.currentPage()))
            page->OnImportTimer();
    });
    blink.start();
    wizard.resize(760, 460);
    return RunModal(wizard) == QDialog::Accepted;
}
