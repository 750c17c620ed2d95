/*
 * Pastes a group from the clipboard and lets the user review what the import found first.
 * PasteGroup drives it in a fixed order: Prepare opens the source, ClassifyElements sorts the
 * elements, InitLists binds three lists to the import's own arrays, and ImportClassifiedElements
 * does the work. The dialog owns the import, so it is created even when no window is shown.
 */
#include "CDlgGroupPaste.h"

#include "CMibListCtrl.h"
#include "CVisuDoc.h"
#include "ClipboardFormats.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextTitle = 82704;
constexpr unsigned TextHeaders[3] = {41912, 41913, 41914};
constexpr quint32 ListFlags = 14;
constexpr quint32 FirstListFlagsSame = 78;

}  // namespace

CDlgGroupPaste::CDlgGroupPaste(CVisuDoc* doc, QWidget* parent) : QDialog(parent), m_doc(doc), m_target(doc)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    m_source = new QLabel(this);
    SetDlgCtrlID(m_source, SourceId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_source);
    const int ids[3] = {FirstListId, SecondListId, ThirdListId};
    for (int i = 0; i < 3; ++i) {
        m_lists[i] = new CMibListCtrl(this);
        SetDlgCtrlID(m_lists[i], ids[i]);
        layout->addWidget(m_lists[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 520);
    InstallContextHelp(this);
}

CDlgGroupPaste::~CDlgGroupPaste() = default;

// Each step builds on the one before: the import needs its target before it reads the clipboard,
// and the source must be open before the first element's kind can be asked for.
int CDlgGroupPaste::Prepare()
{
    m_import.Init(&m_target, QString(), nullptr);
    m_import.ReadClipboard(g_cfVisuExport, nullptr);
    if (m_import.OpenSourceDatabase(QString()) != 0)
        return 0;
    return m_import.GetElementType(0);
}

void CDlgGroupPaste::InitLists()
{
    m_source->setText(m_import.SourcePath());
    // Pasting into the project the group came from: every element clashes, so the first
    // list takes them all and the second has nothing to offer.
    const bool firstListFlag = m_import.IsSameDatabase();
    // The order matches TextHeaders and m_lists: index i picks the array, the header text and the
    // control together.
    CMibListArray* arrays[3] = {&m_import.SelectedClashes(), &m_import.SecondList(), &m_import.DependencyClashes()};
    CImport* import = &m_import;
    for (int i = 0; i < 3; ++i) {
        CMibListCtrl* list = m_lists[i];
        list->Init(m_doc, TextHeaders[i]);
        list->SetMode(2);
        list->rows().setUseCounting(false);
        list->SetColumnKinds({0, 1});
        list->SetPartner([import](int type, qint32 id) { return import->GetKindName(type, id); }, firstListFlag);
        list->SetRowArray(arrays[i]);
        // The flags for the same project are the usual ones plus one bit: 78 = 14 + 64. Only the
        // first list gets them; the second is disabled in that case and gets no flags.
        if (i == 0)
            list->SetFlags(firstListFlag ? FirstListFlagsSame : ListFlags);
        else if (i == 1 && firstListFlag)
            list->setEnabled(false);
        else
            list->SetFlags(ListFlags);
        list->Reload(-1, true);
    }
}

int PasteGroup(CVisuDoc* doc, QWidget* parent)
{
    if (!doc)
        return 1;
    CDlgGroupPaste dialog(doc, parent);
    if (dialog.Prepare() != 'X')
        return 1;
    const int classified = dialog.import().ClassifyElements();
    if (classified < 0)
        return -1;
    // Zero means there is nothing to review, and the import below runs without a window.
    // Cancelling the review returns before anything is imported.
    if (classified > 0) {
        dialog.InitLists();
        if (RunModal(dialog) != QDialog::Accepted)
            return 2;
    }
    return dialog.import().ImportClassifiedElements() < 0 ? -1 : 0;
}
