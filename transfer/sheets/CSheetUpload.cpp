/*
 * Runs the upload settings sheet as a modal dialog: the model prepares itself, the sheet is shown
 * unless the model declines, and acceptance confirms the model. The sheet and both pages hold the
 * model by reference, so it must outlive them.
 */
#include "CSheetUpload.h"

#include "CPageUploadConnect.h"
#include "CPageUploadTransfer.h"
#include "ContextHelpRouter.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "UploadSettingsModel.h"

#include <QGuiApplication>

CSheetUpload::CSheetUpload(unsigned captionId, QWidget* parent, int firstPage, UploadSettingsModel& model)
    : PropertySheet(loadText(captionId), parent), m_model(model), m_transfer(new CPageUploadTransfer(model, this)),
      m_connect(new CPageUploadConnect(model, this)), m_firstPage(firstPage)
{
    AddPage(m_transfer, loadText(9201));
    AddPage(m_connect, loadText(9202));
    InstallContextHelp(this);
}

int CSheetUpload::DoModal()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool show = m_model.prepare() == UploadSettingsModel::ShowSheet;
    QGuiApplication::restoreOverrideCursor();
    if (!show)
        return QDialog::Rejected;
    // Only the transfer page is filled here; the connect page reads the model whenever it becomes
    // active.
    m_transfer->init();
    SetActivePage(m_firstPage);
    const int result = RunModal(*this);
    if (result == QDialog::Accepted)
        m_model.confirm();
    return result;
}

void CSheetUpload::GetUploadParams(sUploadParams* block) const { m_model.GetUploadParams(block); }
