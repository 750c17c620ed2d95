/*
 * Edits one menu entry's name and its text in a chosen language, with the text of a second
 * language shown beside it. The page keeps no copy: typing writes straight to the record, and
 * showTexts reads both texts back after a language is chosen. m_filling tells text set by code
 * from text typed by the user, so that loading a text does not count as a change. When the page is
 * left, OnKillActive runs exchange, which refuses an empty name or one that the 'P' recordset
 * already holds.
 */
#include "CSheetSelection.h"

#include "CCBObjektName.h"
#include "CDaoUserRecordset.h"
#include "CMenuEntryRecord.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr unsigned TextTitle = 51900;
constexpr unsigned TextName = 51901;
constexpr unsigned TextReference = 51902;
constexpr unsigned TextEdit = 51903;
constexpr unsigned TextEmptyName = 51480;
constexpr unsigned TextPageName = 51210;
// Both lengths are applied twice: as input limits on the fields and again by left() where the text
// is read.
constexpr int NameLength = 32;
constexpr int TextLength = 80;

}  // namespace

CSheetSelection::CSheetSelection(const QString& caption, QWidget* parent) : PropertySheet(caption, parent)
{
    SetApplyVisible(false);
}

CPageSelection::CPageSelection(CMenuEntryRecord* record, QWidget* parent) : PropertyPage(parent), m_record(record)
{
    setWindowTitle(loadText(TextTitle));
    auto* grid = new QGridLayout(this);
    m_name = new QLineEdit(this);
    SetDlgCtrlID(m_name, IdName);
    m_referenceLanguage = new CCBObjektName(this);
    SetDlgCtrlID(m_referenceLanguage, IdReferenceLanguage);
    m_referenceText = new QLineEdit(this);
    SetDlgCtrlID(m_referenceText, IdReferenceText);
    // Shown beside the text being typed, never stored.
    m_referenceText->setReadOnly(true);
    m_editLanguage = new CCBObjektName(this);
    SetDlgCtrlID(m_editLanguage, IdEditLanguage);
    m_editText = new QLineEdit(this);
    SetDlgCtrlID(m_editText, IdEditText);
    LimitText(m_name, NameLength);
    LimitText(m_referenceText, TextLength);
    LimitText(m_editText, TextLength);

    grid->addWidget(new QLabel(loadText(TextName), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(loadText(TextReference), this), 1, 0);
    grid->addWidget(m_referenceLanguage, 1, 1);
    grid->addWidget(m_referenceText, 1, 2);
    grid->addWidget(new QLabel(loadText(TextEdit), this), 2, 0);
    grid->addWidget(m_editLanguage, 2, 1);
    grid->addWidget(m_editText, 2, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    // textChanged also fires when code calls setText, so its handler needs the m_filling guard.
    // The name uses textEdited, which fires for user input only and needs none.
    connect(m_editText, &QLineEdit::textChanged, this, &CPageSelection::onTextChanged);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) { m_record->SetName(name); });
    OnInitDialog();
}

void CPageSelection::OnInitDialog()
{
    m_filling = true;
    CVisuDoc* doc = m_record->GetDocument();
    CNameList* languages = doc ? doc->GetNameListForType('L') : nullptr;
    // Without a document the combos get a null list and language number 1.
    const long current = doc ? doc->currentLanguage() : 1;
    const unsigned short options = OBJNAME_NO_MENU | OBJNAME_NO_RENAME | OBJNAME_NO_NEW | OBJNAME_NO_COPY;
    m_referenceLanguage->Init(languages, current, IdReferenceLanguage, options);
    m_editLanguage->Init(languages, current, IdEditLanguage, options);
    m_referenceLanguage->SetOwner(this);
    m_editLanguage->SetOwner(this);
    m_name->setText(m_record->GetName());
    // Combo item data are language numbers, the record counts positions from 0.
    m_referenceLanguage->GetList();
    m_editLanguage->GetList();
    m_referenceLanguage->NewName(m_referenceLanguage->GetName(m_record->GetReferenceLanguage() + 1),
                                 m_record->GetReferenceLanguage() + 1);
    m_editLanguage->NewName(m_editLanguage->GetName(m_record->GetEditLanguage() + 1), m_record->GetEditLanguage() + 1);
    m_filling = false;
    // Called after the flag is cleared because showTexts sets and clears m_filling itself; it does
    // not restore an outer value.
    showTexts();
}

// Without the guard, filling the edit field would run onTextChanged, store the text just read and
// mark the record as modified.
void CPageSelection::showTexts()
{
    m_filling = true;
    m_referenceText->setText(m_record->GetText(m_record->GetReferenceLanguage()));
    m_editText->setText(m_record->GetText(m_record->GetEditLanguage()));
    m_filling = false;
}

void CPageSelection::onTextChanged(const QString& text)
{
    if (m_filling)
        return;
    const QString typed = text.left(TextLength);
    // With the same language on both sides the read-only field has to follow the typing, or it
    // would show the old text until the next language choice.
    if (m_record->GetReferenceLanguage() == m_record->GetEditLanguage())
        m_referenceText->setText(typed);
    m_record->SetText(typed, m_record->GetEditLanguage());
    m_record->SetModified(true);
}

// The arguments are ignored: both combos are read again, so one handler serves either of them.
// Language number 3 is stored as position 2, the reverse of the + 1 in OnInitDialog.
void CPageSelection::OnObjSelEndOk(long, int)
{
    m_record->SetReferenceLanguage(int(m_referenceLanguage->GetID()) - 1);
    m_record->SetEditLanguage(int(m_editLanguage->GetID()) - 1);
    showTexts();
}

bool CPageSelection::OnKillActive()
{
    return UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
}

void CPageSelection::exchange(CDataExchange* dx)
{
    QString name = m_name->text().left(NameLength);
    // Comes before both checks, so that the name field is the control in hand whichever Fail is
    // reached.
    dx->PrepareEditCtrl(m_name);
    if (name.isEmpty()) {
        DisplayUserMessage(TextEmptyName, CaptionWarning, MessageBox::IconWarning);
        dx->Fail();
        return;
    }
    m_record->SetName(name);
    // An existing entry that still has the name it was read with skips the lookup, which could
    // otherwise find the entry's own row.
    if (m_record->IsExisting() && name == m_record->GetReadName())
        return;
    CVisuDoc* doc = m_record->GetDocument();
    // With no document or no recordset the duplicate check is skipped and the name is accepted.
    CDaoUserRecordset* pages = doc ? doc->GetRecordsetForType('P') : nullptr;
    svFTAST page;
    // The name goes to the database as a value, quotes and all.
    if (pages && pages->Find(QStringLiteral("[Name]"), name, &page, true) == 0) {
        DisplayUserMessage(TextPageName, CaptionWarning, MessageBox::IconWarning, name);
        dx->Fail();
    }
}
