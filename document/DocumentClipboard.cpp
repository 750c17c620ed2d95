#include "DocumentClipboard.h"

#include "CUpdateUseCount.h"
#include "CVisuDoc.h"

dao::Database* DocumentClipboard::database() { return m_document.GetDatabase(); }

QString DocumentClipboard::databasePath() const { return m_document.GetPathName(); }

QString DocumentClipboard::projectName() const { return m_document.GetProjectName(); }

QString DocumentClipboard::projectFolder() const { return m_document.GetProjectFolder(); }

int DocumentClipboard::deviceFamily() const { return m_document.deviceFamily(); }

void DocumentClipboard::setBusy(bool busy) { m_document.setBusy(busy); }

bool DocumentClipboard::isBusy() const { return m_document.isBusy(); }

int DocumentClipboard::currentLanguage() const { return m_document.currentLanguage(); }

CDAOConditionSet* DocumentClipboard::conditionSet() { return m_document.GetConditionSet(); }

CDAOColorSet* DocumentClipboard::colorSet() { return m_document.GetColorSet(); }

qint32 DocumentClipboard::GetNewMasterID() { return m_document.GetNewMasterID(); }

int DocumentClipboard::AddUse(int typeLetter, qint32 id)
{
    if (id <= 0)
        return 0;
    CUpdateUseCount uses(&m_document);
    const int rc = uses.AddUse(qint16(typeLetter), id);
    uses.Commit();
    return rc;
}
