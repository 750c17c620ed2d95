/*
 * Holds one menu entry with its texts by language position and lets the user edit it in a property
 * sheet. A new record takes its object id and language from the document; the edited values reach
 * it only when the sheet is accepted.
 */
#include "CMenuEntryRecord.h"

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
    // Document languages count from 1, text positions from 0: language 3 is position 2.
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
    // The page points to the copy, which is declared first and so outlives both page and sheet.
    CPageSelection page(&edited);
    sheet.AddPage(&page, page.windowTitle());
    sheet.SetApplyVisible(false);
    if (RunModal(sheet) != QDialog::Accepted)
        return false;
    *this = edited;
    return true;
}
