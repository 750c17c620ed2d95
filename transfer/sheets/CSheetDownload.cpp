/*
 * Runs the download settings sheet as a modal dialog. The model prepares itself first and can keep
 * the sheet from being shown; otherwise the pages are filled from it, and it is confirmed if the
 * user accepts. SetProject has to come before DoModal, which passes its values to the transfer
 * page. The model is held by reference and must outlive the sheet.
 */
#include "CSheetDownload.h"

#include "CPageDownloadConnect.h"
#include "CPageDownloadTransfer.h"
#include "DownloadSettingsModel.h"
#include "ContextHelpRouter.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QApplication>
#include <QGuiApplication>

CSheetDownload::CSheetDownload(unsigned captionId, QWidget* parent, int firstPage, DownloadSettingsModel& model)
    : PropertySheet(loadText(captionId), parent), m_model(model), m_transfer(new CPageDownloadTransfer(model, this)),
      m_connect(new CPageDownloadConnect(model, this)), m_firstPage(firstPage)
{
    AddPage(m_transfer, loadText(9201));
    AddPage(m_connect, loadText(9202));
    InstallContextHelp(this);
}

void CSheetDownload::SetProject(int sortFlag, bool passwordFileExists)
{
    m_sortFlag = sortFlag;
    m_passwordFile = passwordFileExists;
}

int CSheetDownload::DoModal()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool show = m_model.prepare() == DownloadSettingsModel::ShowSheet;
    QGuiApplication::restoreOverrideCursor();
    if (!show)
        return QDialog::Rejected;
    m_transfer->init(m_sortFlag, m_passwordFile);
    m_connect->init();
    // The model can overrule the caller's first page. Index 1 is the connect page, by the order of
    // the AddPage calls.
    SetActivePage(m_model.openConnectPage() ? 1 : m_firstPage);
    const int result = RunModal(*this);
    if (result == QDialog::Accepted)
        m_model.confirm();
    return result;
}

void CSheetDownload::GetDownloadParams(sDownloadParams* block, int systemVersion, const QString& projectName) const
{
    m_model.GetDownloadParams(block, systemVersion, projectName);
}
