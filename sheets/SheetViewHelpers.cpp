/*
 * Lets pages work on their controls by dialog id, where an id that finds no control is passed over
 * silently. It also fetches characters through the clipboard and gives fields the font of the
 * current panel language.
 */
#include "SheetViewHelpers.h"

#include "CDaoUserRecordset.h"
#include "CPageCharTable.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

QLabel* sheetLabel(QWidget* parent, unsigned text, int id)
{
    auto* l = new QLabel(loadText(text), parent);
    // Id 0 leaves the label without a dialog id.
    if (id)
        SetDlgCtrlID(l, id);
    return l;
}

void showItem(QWidget* page, int id, bool shown)
{
    if (QWidget* w = GetDlgItem(page, id))
        w->setVisible(shown);
}

void enableItem(QWidget* page, int id, bool enabled)
{
    if (QWidget* w = GetDlgItem(page, id))
        w->setEnabled(enabled);
}

bool pasteFromCharTable(CVisuDoc* doc, QWidget* parent, QLineEdit* edit)
{
    if (!edit)
        return false;
    CPageCharTable table(doc, parent);
    table.m_nCharCode = 32;
    table.m_bCopyOnOk = 1;
    if (table.DoModal() != QDialog::Accepted)
        return false;
    // The clipboard carries the table's result, hence m_bCopyOnOk above; an empty clipboard counts
    // as nothing pasted.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return false;
    // The characters go after the selection, which stays as it was typed.
    if (edit->hasSelectedText())
        edit->setCursorPosition(edit->selectionEnd());
    // Moving the caret has dropped the selection, which insert would otherwise replace: "abc" with
    // "b" selected and "X" pasted becomes "abXc".
    edit->insert(text);
    return true;
}

void applyLanguageFont(CVisuDoc* doc, QWidget* field)
{
    if (!doc || !doc->GetDatabase() || !field)
        return;
    CDaoUserRecordset set(VLNGUDEFTAB_Def, doc->GetDatabase());
    svLNGUDEFTAB row;
    if (set.Read(doc->currentLanguage(), &row) != 0 || row.Font1.isEmpty())
        return;
    QFont font(row.Font1);
    font.setPixelSize(16);
    field->setFont(font);
    // The extra 8 pixels leave room around the text: a font height of 19 gives at least 27.
    field->setMinimumHeight(QFontMetrics(font).height() + 8);
}
