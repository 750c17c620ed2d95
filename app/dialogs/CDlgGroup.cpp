/*
 * Edits the name and comment of one group, or starts a new or copied one, on a single record
 * object that is read again whenever another group is picked. The name combo reports back through
 * the OnObj callbacks; those that change the record then refill the fields through initCombo and
 * show. Nothing is stored before accept, which validates the name first. OnPropertyGroup runs the
 * dialog and takes the resulting id from the same record.
 */
#include "CDlgGroup.h"

#include "AppContext.h"
#include "CCBObjektName.h"
#include "CVisuDoc.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int CmdNewObject = 32898;
constexpr unsigned short NewOptions = 0x130;
constexpr unsigned short EditOptions = 0x100;
constexpr unsigned short StartedOptions = 0x34;
constexpr unsigned TextTitle = 82701;
constexpr unsigned TextName = 82702;
constexpr unsigned TextComment = 82703;

}  // namespace

CDlgGroup::CDlgGroup(CVisuDoc* doc, QWidget* parent) : QDialog(parent), m_doc(doc), m_record(doc)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    m_name = new CCBObjektName(this);
    SetDlgCtrlID(m_name, NameId);
    m_name->SetOwner(this);
    m_comment = new QLineEdit(this);
    SetDlgCtrlID(m_comment, CommentId);
    auto* form = new QFormLayout;
    form->addRow(loadText(TextName), m_name);
    form->addRow(loadText(TextComment), m_comment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    InstallContextHelp(this);
    connect(m_comment, &QLineEdit::textEdited, this, [this] { m_modified = true; });

    if (doc && m_record.Read(doc->currentObjectId()) == 0) {
        m_options = doc->currentCommand() == CmdNewObject ? NewOptions : EditOptions;
        initCombo(m_record.name(), m_record.currentId(), m_options);
        show(m_record.name());
    }
    appContext().currentDialog = this;
}

CDlgGroup::~CDlgGroup()
{
    // A dialog opened later may have registered itself meanwhile; its pointer must survive this
    // one.
    if (appContext().currentDialog == this)
        appContext().currentDialog = nullptr;
}

void CDlgGroup::initCombo(const QString& name, long id, unsigned short options)
{
    // While this flag is set, OnObjEditChange ignores the combo, so filling it does not count as a
    // user's edit.
    m_filling = true;
    // A fill state of -2 is taken as not yet set up. Later calls go through ReInit, which has no
    // options parameter, so the options are put into the combo beforehand.
    if (m_name->fillState() == -2)
        m_name->Init(m_doc ? m_doc->nameList(TabGroup) : nullptr, name, NameId, options);
    else {
        m_name->m_wOptions = options;
        m_name->ReInit(name, id);
    }
    m_filling = false;
}

void CDlgGroup::show(const QString&)
{
    m_filling = true;
    m_comment->setText(m_record.comment());
    m_filling = false;
    // Cleared last, so a caller that wants the fields to count as changed must set the flag after
    // show.
    m_modified = false;
}

void CDlgGroup::OnObjSelEndOk(long id, int)
{
    if (m_record.Read(id) == 0)
        show(m_record.name());
}

bool CDlgGroup::OnObjCheckChange(long, int) { return m_modified; }

void CDlgGroup::OnObjEditChange(long, int)
{
    if (!m_filling)
        m_modified = true;
}

void CDlgGroup::OnObjNewObj(long, int)
{
    if (!m_doc || m_record.Read(0) != 0)
        return;
    m_doc->setCurrentCommand(CmdNewObject);
    // Both starting values end up the same: 0x100 and 0x130 each become 0x134.
    m_options |= StartedOptions;
    m_record.setCurrentId(0);
    initCombo(m_record.name(), 0, m_options);
    show(m_record.name());
}

void CDlgGroup::OnObjCopyAsObj(long id, int)
{
    if (!m_doc || m_record.Read(id) != 0)
        return;
    m_doc->setCurrentCommand(CmdNewObject);
    QString name = m_record.name();
    m_options |= StartedOptions;
    // Only the local copy is made unique. The record still holds the source's name, and accept
    // stores what the combo shows.
    m_name->MakeNameUnique(&name);
    m_record.setCurrentId(0);
    initCombo(name, 0, m_options);
    show(name);
    // show has just cleared the flag, but the copy is not stored yet.
    m_modified = true;
}

void CDlgGroup::accept()
{
    const bool valid = UpdateData(this, true, [this](CDataExchange* dx) {
        dx->PrepareCtrl(m_name);
        m_name->Validate(m_record.currentId(), dx);
    });
    if (!valid)
        return;
    // A failed store leaves the dialog open with the input and the modified flag untouched.
    if (m_record.Store(m_name->GetName(), m_comment->text()) != 0)
        return;
    m_modified = false;
    QDialog::accept();
}

int OnPropertyGroup(CVisuDoc* doc)
{
    if (!doc)
        return 0;
    CDlgGroup dialog(doc);
    if (dialog.record().currentId() < 0)
        return 0;
    if (RunModal(dialog) != QDialog::Accepted)
        return 0;
    return int(dialog.record().currentId());
}
