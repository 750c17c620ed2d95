/*
 * Loads, edits, writes and deletes one menu entry as two rows, a page row and a text row, that
 * share the key CommonID. EditProperties() changes the record in memory; Store() brings it to the
 * tables, and does so just while the modified flag is set.
 */
#include "CMenuEntryRecord.h"

#include "CDaoUserRecordset.h"
#include "CSheetSelection.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QApplication>

namespace {
constexpr unsigned TextCaption = 51589;
}

CMenuEntryRecord::CMenuEntryRecord(CVisuDoc* doc) : m_doc(doc)
{
    m_ftast.CommonID = doc ? doc->currentObjectId() : 0;
    m_ftast.State = 128;
    // Languages count from 1 and positions from 0, so language 3 becomes position 2.
    const int position = doc ? doc->currentLanguage() - 1 : 0;
    m_editLanguage = position;
    m_referenceLanguage = position;
}

QString CMenuEntryRecord::GetText(int position) const
{
    if (position < 0 || position > 31)
        return QString();
    return m_texts.text(position);
}

void CMenuEntryRecord::SetText(const QString& text, int position)
{
    if (position < 0 || position > 31)
        return;
    m_texts.text(position) = text;
}

bool CMenuEntryRecord::EditProperties()
{
    // The sheet works on a copy, so that Cancel leaves the record as it was.
    CMenuEntryRecord edited(*this);
    CSheetSelection sheet(loadText(TextCaption), QApplication::activeWindow());
    CPageSelection page(&edited);
    sheet.AddPage(&page, page.windowTitle());
    sheet.SetApplyVisible(false);
    if (RunModal(sheet) != QDialog::Accepted)
        return false;
    *this = edited;
    // The assignment also takes over the copy's modified flag, on which a later Store() depends.
    return true;
}

int CMenuEntryRecord::Read(qint32 id)
{
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    CDaoUserRecordset* texts = m_doc ? m_doc->recordset(TabHeadlineText) : nullptr;
    if (!pages || !texts)
        return -1;
    svFTAST row;
    const int rc = pages->Read(id, &row);
    if (rc == 0) {
        m_ftast = row;
        m_readName = row.Name;
    }
    svHEADLINE_TEXT textRow;
    const int rcText = texts->Read(m_ftast.CommonID, &textRow);
    // Without stored texts an empty row takes their place, so texts of an entry read earlier don't
    // linger. The key is then set again, as a fresh row lacks it.
    m_texts = rcText == 0 ? textRow : svHEADLINE_TEXT();
    m_texts.ParentID = m_ftast.CommonID;
    return rc + rcText;
}

int CMenuEntryRecord::Store()
{
    if (!m_modified)
        return 0;
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    CDaoUserRecordset* texts = m_doc ? m_doc->recordset(TabHeadlineText) : nullptr;
    if (!pages || !texts)
        return -1;
    // Id 0 marks an entry not stored yet. The new id has to be taken before the first write,
    // because both rows use it as their key.
    if (m_ftast.CommonID == 0)
        m_ftast.CommonID = m_doc->GetNewMasterID();
    m_ftast.State = 128;
    const int rc = pages->Write(m_ftast.CommonID, &m_ftast);
    if (rc == 0)
        pages->Requery();
    m_texts.ParentID = m_ftast.CommonID;
    const int rcText = texts->Write(m_ftast.CommonID, &m_texts);
    m_readName = m_ftast.Name;
    m_modified = false;
    return rc + rcText;
}

int CMenuEntryRecord::Delete()
{
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    CDaoUserRecordset* texts = m_doc ? m_doc->recordset(TabHeadlineText) : nullptr;
    // An entry without an id has no rows to delete and gives -1.
    if (!pages || !texts || m_ftast.CommonID <= 0)
        return -1;
    return pages->Del(m_ftast.CommonID, 0, false) + texts->Del(m_ftast.CommonID, 0, false);
}
