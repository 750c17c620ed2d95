/*
 * Edits two variable references and a text of the project on private copies and writes them back
 * on OK. Setup() comes first, then DoModal(), which reads the values into members and controls
 * before the dialog runs. On OK, exchange() takes the controls back and moves the uses inside
 * m_uses, and write() stores the values and commits the uses. Cancel rolls m_uses back and leaves
 * the project's values alone. m_nState and m_bModified decide whether write() does anything.
 */
#include "CDlgPickTwoObjects.h"

#include "AppContext.h"
#include "CCBObjektNameEdit.h"
#include "CVisuDoc.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "ModalRunner.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextTitle = 71201;
constexpr unsigned TextFirst = 71202;
constexpr unsigned TextSecond = 71203;
constexpr unsigned TextMachine = 71204;
constexpr unsigned TextEditVariable = 71205;
constexpr int SheetWidth = 20;

QToolButton* editButton(QWidget* parent, int id)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setToolTip(loadText(TextEditVariable));
    SetDlgCtrlID(button, id);
    return button;
}

}  // namespace

CDlgPickTwoObjects::CDlgPickTwoObjects(QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    m_first = new CCBObjektNameEdit(this);
    m_second = new CCBObjektNameEdit(this);
    m_first->SetOwner(this);
    m_second->SetOwner(this);
    SetDlgCtrlID(m_first, FirstPickerId);
    SetDlgCtrlID(m_second, SecondPickerId);
    m_editFirst = editButton(this, FirstEditButtonId);
    m_editSecond = editButton(this, SecondEditButtonId);
    m_machineText = new QLineEdit(this);
    SetDlgCtrlID(m_machineText, MachineTextId);
    LimitText(m_machineText, MachineTextLength);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(loadText(TextFirst), this), 0, 0);
    grid->addWidget(m_first, 0, 1);
    grid->addWidget(m_editFirst, 0, 2);
    grid->addWidget(new QLabel(loadText(TextSecond), this), 1, 0);
    grid->addWidget(m_second, 1, 1);
    grid->addWidget(m_editSecond, 1, 2);
    grid->addWidget(new QLabel(loadText(TextMachine), this), 2, 0);
    grid->addWidget(m_machineText, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPickTwoObjects::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPickTwoObjects::reject);
    connect(m_editFirst, &QToolButton::clicked, this, &CDlgPickTwoObjects::OnEditFirst);
    connect(m_editSecond, &QToolButton::clicked, this, &CDlgPickTwoObjects::OnEditSecond);
    // textEdited reports only typing, not setText(), so filling the field in OnInitDialog() does
    // not count as a change.
    connect(m_machineText, &QLineEdit::textEdited, this, [this] { m_bModified = true; });
    InstallContextHelp(this);
}

// Covers a dialog destroyed without passing through done(). The comparison keeps the entry of
// another dialog that has registered since.
CDlgPickTwoObjects::~CDlgPickTwoObjects()
{
    if (appContext().currentDialog == this)
        appContext().currentDialog = nullptr;
}

// Must run before OnInitDialog(): read() needs the document and records both variables in the
// buffer begun here. State -1 means that nothing has been read yet.
void CDlgPickTwoObjects::Setup(CVisuDoc* document)
{
    m_pDoc = document;
    m_nState = -1;
    m_bModified = false;
    m_uses.Begin(document);
}

void CDlgPickTwoObjects::read()
{
    // Without a document the state stays at -1, which also stops write() later.
    if (m_nState < -1 || !m_pDoc)
        return;
    m_nState = 0;
    const svCommon& info = m_pDoc->projectInfo();
    m_lFirst = info.Anker04ID;
    m_lSecond = info.Anker05ID;
    m_uses.TrackObject('S', m_lFirst);
    m_uses.TrackObject('S', m_lSecond);
    m_strMachineText = info.MachineText.left(MachineTextLength);
}

void CDlgPickTwoObjects::OnInitDialog()
{
    // Comes first because the pickers and the text field are filled from the members it sets.
    read();
    appContext().currentDialog = this;
    m_first->Init(m_pDoc, 'S', m_lFirst, FirstPickerId, 0);
    m_second->Init(m_pDoc, 'S', m_lSecond, SecondPickerId, 0);
    m_machineText->setText(m_strMachineText);
}

int CDlgPickTwoObjects::DoModal()
{
    OnInitDialog();
    return runModal(*this);
}

void CDlgPickTwoObjects::OnEditFirst() { m_first->EditSelected(SheetWidth); }

void CDlgPickTwoObjects::OnEditSecond() { m_second->EditSelected(SheetWidth); }

void CDlgPickTwoObjects::OnObjSelEndOk(long, int) { m_bModified = true; }

void CDlgPickTwoObjects::OnObjEditChange(long, int) { m_bModified = true; }

// Takes the text first, then each picker in turn, and stops at the first failure. If the second
// picker fails, the first one's move stays in m_uses and m_lFirst already holds the new id, so the
// next OK goes on from there and does not move the same use twice.
bool CDlgPickTwoObjects::exchange()
{
    return UpdateData(this, true, [this](CDataExchange* dx) {
        DDX_Text(dx, MachineTextId, m_strMachineText);
        DDV_MaxChars(dx, m_strMachineText, MachineTextLength);
        for (auto [picker, id] : {std::pair{m_first, &m_lFirst}, std::pair{m_second, &m_lSecond}}) {
            if (dx->failed())
                return;
            // An unknown name opens the variable's sheet and keeps the dialog open.
            picker->ValidateExchange(dx, true, true);
            if (dx->failed())
                return;
            const long chosen = picker->GetID();
            // Compares the ids as well, so a change is noticed even if no notification from the
            // picker set the flag.
            if (chosen != *id)
                m_bModified = true;
            m_uses.ReplaceUse('S', *id, chosen);
            *id = chosen;
        }
    });
}

// Does nothing unless values were read and something changed, so OK on an untouched dialog does
// not mark the document as modified. A text "M12" is stored with 17 blanks after it, and a longer
// one would be cut at 20 characters.
void CDlgPickTwoObjects::write()
{
    if (m_nState < 0 || !m_bModified || !m_pDoc)
        return;
    svCommon& info = m_pDoc->projectInfo();
    info.Anker04ID = qint32(m_lFirst);
    info.Anker05ID = qint32(m_lSecond);
    // The field holds exactly 20 characters, blanks after the text.
    info.MachineText = m_strMachineText.leftJustified(MachineTextLength, u' ', true);
    m_uses.Commit();
    m_pDoc->SetModifiedFlag(true);
}

void CDlgPickTwoObjects::accept()
{
    if (!exchange())
        return;
    write();
    QDialog::accept();
}

// Escape and closing the window also end up here, so the buffered uses are taken back in those
// cases too.
void CDlgPickTwoObjects::reject()
{
    m_uses.Rollback();
    QDialog::reject();
}

// QDialog's accept() and reject() both finish through done(), so the registration is cleared here
// for either result.
void CDlgPickTwoObjects::done(int result)
{
    if (appContext().currentDialog == this)
        appContext().currentDialog = nullptr;
    QDialog::done(result);
}
