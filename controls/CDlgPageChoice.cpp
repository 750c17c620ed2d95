/*
 * Provides two page choices and a function that runs the first and adjusts the page counters. In
 * CDlgPageChoice the picker's reports go into m_lReported, which accept copies to the result
 * m_lPageID. Creating or editing a page sets the document's current object, then asks the main
 * window for the editor and closes the dialog. CDlgFreePageChoice instead fills a combo box from a
 * query and makes its result on OK.
 */
#include "CDlgPageChoice.h"

#include "CCBObjektName.h"
#include "CDAOStructSet.h"
#include "CVisuDoc.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "DocumentShell.h"
#include "Filter.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "ModalDialogs.h"
#include "ProjectSchema.h"
#include "PropertyEntries.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr unsigned short ShowsObject = 0x0008;
constexpr unsigned short PickerFlags = 0x0084;  // no object yet, "none" entry first
constexpr unsigned PageMenu = 408;
constexpr int PageObjectType = 8;
constexpr int CmdNewObject = 32898;
constexpr int CmdEdit = 32937;
constexpr int CmdOpenPageEditor = 33016;
constexpr unsigned TextPageTitle = 40713;

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

CDlgPageChoice::CDlgPageChoice(CVisuDoc* document, long pageId, QWidget* parent)
    : QDialog(parent), m_pDoc(document), m_lPageID(pageId)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPageTitle));
    m_picker = new CCBObjektName(this);
    SetDlgCtrlID(m_picker, PickerId);
    m_picker->SetOwner(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picker);
    layout->addWidget(okCancel(this));
    setMinimumWidth(320);
    InstallContextHelp(this);
    // Bound before the picker's Init, which is given this set. Without a document the set stays
    // unbound.
    if (document)
        m_pages.Bind(document->GetDatabase(), 32, 0);
    m_picker->SetCMenuID(PageMenu);
    m_picker->Init(&m_pages, pageId, PickerId, PickerFlags);
    // OK without a new selection therefore returns the page passed in, and editing acts on it.
    m_lReported = pageId;
}

void CDlgPageChoice::remember(long id)
{
    m_lReported = id;
    // Only this one bit of the options follows the selection; the picker's other flags are left as
    // they are, so 0x0084 becomes 0x008C.
    if (id != 0)
        m_picker->m_wOptions |= ShowsObject;
    else
        m_picker->m_wOptions &= ~ShowsObject;
}

void CDlgPageChoice::OnObjSelEndOk(long id, int) { remember(id); }

bool CDlgPageChoice::OnObjCheckChange(long id, int)
{
    remember(id);
    return false;
}

void CDlgPageChoice::OnObjNewObj(long, int)
{
    if (!m_pDoc)
        return;
    // The command is changed only while the property call runs and is put back even when no page
    // results. The object type and id are not restored.
    const int savedCommand = m_pDoc->currentCommand();
    m_pDoc->setCurrentObjectType(PageObjectType);
    m_pDoc->setCurrentObjectId(0);
    m_pDoc->setCurrentCommand(CmdNewObject);
    const int id = callService(propertyEntries().OnPropertyFtast, "OnPropertyFtast", 0, m_pDoc,
                               m_pDoc->currentLanguage() - 1);
    m_pDoc->setCurrentCommand(savedCommand);
    // Nothing stored: the choice stays open.
    if (id <= 0)
        return;
    // Must be set before accept(), which then takes the page from the document; the picker has not
    // reported the new id.
    m_bNewPage = true;
    // The editor command carries no page id, so the document's current object has to be right
    // before it is sent.
    m_pDoc->setCurrentObjectId(id);
    callService(documentShell().sendMainWindowCommand, "CMainFrame", CmdOpenPageEditor);
    accept();
}

void CDlgPageChoice::OnObjPropertiesObj(long, int)
{
    if (!m_pDoc)
        return;
    // With no page selected, a request for properties becomes the creation of a new page.
    if (m_lReported == 0) {
        OnObjNewObj(0, PickerId);
        return;
    }
    m_pDoc->setCurrentObjectId(qint32(m_lReported));
    m_pDoc->setCurrentObjectType(PageObjectType);
    m_pDoc->setCurrentCommand(CmdEdit);
    // An editor already showing the page comes to the front instead of a second one.
    if (!m_pDoc->ActivateViewForPage(qint32(m_lReported)))
        callService(documentShell().sendMainWindowCommand, "CMainFrame", CmdOpenPageEditor);
    // This still passes through the picker's check, which can keep the dialog open although the
    // editor was called.
    accept();
}

void CDlgPageChoice::accept()
{
    // A new page skips the picker's validation, and the document's list of page names is told to
    // update.
    if (m_bNewPage && m_pDoc) {
        m_lPageID = m_pDoc->currentObjectId();
        if (CNameList* pages = m_pDoc->GetNameListForType('P'))
            pages->OnUpdate();
    } else {
        // A failed exchange keeps the dialog open. After a good one the result is m_lReported,
        // whatever Validate did with m_lPageID.
        CDataExchange dx(this, true);
        m_picker->Validate(m_lPageID, &dx);
        if (dx.failed())
            return;
        m_lPageID = m_lReported;
    }
    QDialog::accept();
}

long ChoosePageAndCount(long currentId, CVisuDoc* document, QWidget* parent)
{
    CDlgPageChoice dialog(document, currentId, parent);
    // On cancel the caller gets its own id back and no counter moves.
    if (RunModal(dialog) != QDialog::Accepted)
        return currentId;
    const long chosen = dialog.chosenPage();
    if (CDAOStructSet* pages = document ? document->GetStructSetForType('P') : nullptr) {
        // Going from page 5 to page 9 moves 5 by -1 and 9 by +1. Choosing the same page again
        // makes both calls, whose steps add up to zero, and an id of 0 is left out.
        if (currentId > 0)
            pages->MoveCounter(currentId, -1);
        if (chosen > 0)
            pages->MoveCounter(chosen, 1);
    }
    return chosen;
}

CDlgFreePageChoice::CDlgFreePageChoice(CVisuDoc* document, QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPageTitle));
    m_combo = new QComboBox(this);
    SetDlgCtrlID(m_combo, ComboId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_combo);
    layout->addWidget(okCancel(this));
    setMinimumWidth(320);
    InstallContextHelp(this);
    // Without a database the combo box stays empty, and OK then produces no result.
    if (!document || !document->GetDatabase())
        return;
    CDaoUserRecordset pages(VFTAST_Def, document->GetDatabase());
    pages.SetDisplayMode(0);
    // Offered are the rows with an id above 0 whose MenuKey and State are both 0.
    const dao::Filter free = dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0) &&
                             dao::Filter::equals(u"[MenuKey]", 0) && dao::Filter::equals(u"[State]", 0);
    svFTAST row;
    // A return of 0 means that row was filled; any other code ends the loop, so an error looks
    // like the end of the data.
    for (int rc = pages.Find(free, &row); rc == 0; rc = pages.FindNext(&row))
        m_combo->addItem(row.Name, QVariant::fromValue<qlonglong>(row.CommonID));
}

void CDlgFreePageChoice::accept()
{
    const int index = m_combo->currentIndex();
    // With an empty combo box the index is -1: the dialog is still accepted but m_result stays
    // unset, so the result has to be tested as well. The name is cut to 32 characters.
    if (index >= 0) {
        m_result = std::make_unique<Result>();
        m_result->pageId = qint32(m_combo->itemData(index).toLongLong());
        m_result->name = m_combo->itemText(index).left(32);
    }
    QDialog::accept();
}
