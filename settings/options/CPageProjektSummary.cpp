/*
 * Moves the texts of the document's project record into edit controls and back. Init has to run
 * first: it keeps the document and fills the controls, and Store answers -1 while no document is
 * bound. With wizard 0, leaving or applying the page calls Store; in the wizard both leave the
 * record alone, and Store has to be called from outside.
 */
#include "CPageProjektSummary.h"

#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "SheetViewHelpers.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr unsigned TextProject = 81041;
constexpr unsigned TextVersion = 81042;
constexpr unsigned TextAuthor = 81043;
constexpr unsigned TextCustomer = 81044;
constexpr unsigned TextComment = 81045;

}  // namespace

CPageProjektSummary::CPageProjektSummary(QWidget* parent)
    : ObjectPage(TemplateId, parent), m_comment(withId(new QPlainTextEdit(this), IdComment))
{
    auto* form = new QFormLayout(this);
    const struct {
        unsigned text;
        int id;
    } lines[] = {{TextProject, IdProject}, {TextVersion, IdVersion}, {TextAuthor, IdAuthor}, {TextCustomer, IdCustomer}};
    for (const auto& line : lines) {
        auto* edit = withId(new QLineEdit(this), line.id);
        form->addRow(loadText(line.text), edit);
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    }
    m_comment->setTabChangesFocus(true);
    form->addRow(loadText(TextComment), m_comment);
    // textChanged also fires when the program sets the text, unlike textEdited above, so the
    // modified flag of the text document has to tell typing from the fill in Init.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (m_comment->document()->isModified())
            SetModified();
    });
}

// Null when no line edit has the id, as with IdComment, whose control is a QPlainTextEdit.
QLineEdit* CPageProjektSummary::edit(int id) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(const_cast<CPageProjektSummary*>(this), id));
}

int CPageProjektSummary::Init(CVisuDoc* doc, int wizard)
{
    // Kept even when null, so that a later Store fails as well.
    m_doc = doc;
    m_wizard = wizard;
    if (!doc)
        return -1;
    const svCommon& info = doc->projectInfo();
    edit(IdProject)->setText(info.Project);
    edit(IdVersion)->setText(info.Version);
    edit(IdAuthor)->setText(info.Author);
    edit(IdCustomer)->setText(info.Custumer);
    m_comment->setPlainText(info.Comment);
    m_comment->document()->setModified(false);
    return 0;
}

int CPageProjektSummary::Store()
{
    if (!m_doc)
        return -1;
    svCommon& info = m_doc->projectInfo();
    info.Comment = m_comment->toPlainText();
    info.Author = edit(IdAuthor)->text();
    info.Custumer = edit(IdCustomer)->text();
    info.Version = edit(IdVersion)->text();
    info.Project = edit(IdProject)->text();
    // Marked on each successful call, even when no text differs.
    m_doc->SetModifiedFlag(true);
    return 0;
}

bool CPageProjektSummary::OnSetActive()
{
    if (m_wizard)
        emit wizardButtons(WizardNext);
    RememberPage();
    return true;
}

bool CPageProjektSummary::OnKillActive()
{
    if (!m_wizard)
        Store();
    return true;
}

bool CPageProjektSummary::OnApply()
{
    if (!m_wizard)
        Store();
    SetModified(false);
    return true;
}
