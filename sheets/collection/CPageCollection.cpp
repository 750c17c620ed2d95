/*
 * Shows one collection for editing and hands the user's actions to a CollectionPageModel, which
 * holds the data. FillControls copies the model into the controls after a read, reload or
 * successful store; Exchange copies the typed fields back and checks them. Moving elements or
 * changing a type goes to the model at once, and the affected controls are then refreshed. The
 * page works stand-alone or embedded with an index variable, and the model's standAlone() decides
 * the name combo's flags and what choosing a name does. Init has to come before Read.
 */
#include "CPageCollection.h"

#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CMibListCtrl.h"
#include "CMibRefListCtrl.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "SheetProtocol.h"
#include "SheetTexts.h"
#include "TypedCombos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LabelIndexType = 1791, LabelIndexVariable = 1792;
// Name combo: a stored collection (stand-alone), a new one (locked, no menu), one opened
// from a picker (no new, no copy), the embedded page's (empty for an unnamed list; a typed
// name is a new collection); the group combo.
constexpr unsigned short NameFlags = 0x100, NewNameFlags = 0x130, PickerNameFlags = 0x2500,
                         EmbeddedNameFlags = 0x2601, GroupFlags = 0x215;

QLabel* label(QWidget* parent, unsigned text, int id = 0)
{
    auto* l = new QLabel(loadText(text), parent);
    if (id)
        SetDlgCtrlID(l, id);
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, unsigned tip, int id)
{
    auto* b = new QPushButton(text, parent);
    SetDlgCtrlID(b, id);
    b->setToolTip(loadText(tip));
    return b;
}

// The combo keeps its letter as a number in the item data. Without a current item that data is
// empty and the result is 0.
char letterOf(const QComboBox* combo)
{
    return char(combo->currentData().toInt());
}

}  // namespace

CPageCollection::CPageCollection(QWidget* parent) : ObjectPage(CollectionPageModel::TemplateId, parent)
{
    auto* grid = new QGridLayout(this);
    m_name = new CCBObjektName(this);
    SetDlgCtrlID(m_name, CollectionPageModel::IdName);
    m_name->SetOwner(this);
    m_group = new CCBObjektName(this);
    SetDlgCtrlID(m_group, CollectionPageModel::IdGroup);
    m_group->SetOwner(this);
    m_comment = new QLineEdit(this);
    SetDlgCtrlID(m_comment, CollectionPageModel::IdComment);
    m_elementType = new CTypeLetterCombo(this);
    SetDlgCtrlID(m_elementType, CollectionPageModel::IdElementType);
    m_source = new CMibRefListCtrl(this);
    m_source->setControlId(CollectionPageModel::IdSource);
    SetDlgCtrlID(m_source, CollectionPageModel::IdSource);
    m_elements = new CMibListCtrl(this);
    m_elements->setControlId(CollectionPageModel::IdElements);
    SetDlgCtrlID(m_elements, CollectionPageModel::IdElements);
    // The model works on the rows held by the list control, so the list has to exist first. A
    // change made through the model shows once the list is reloaded.
    m_model = std::make_unique<CollectionPageModel>(m_elements->rows());
    auto* add = button(this, QStringLiteral("→"), 55725, CollectionPageModel::IdAdd);
    auto* remove = button(this, QStringLiteral("←"), 55726, CollectionPageModel::IdRemove);
    auto* openSource = button(this, QStringLiteral("…"), SheetText::Properties, CollectionPageModel::IdOpenSource);
    auto* openIndex = button(this, QStringLiteral("…"), SheetText::Properties, CollectionPageModel::IdOpenIndex);
    m_indexType = new CTypeLetterCombo(this);
    SetDlgCtrlID(m_indexType, CollectionPageModel::IdIndexType);
    m_indexVariable = new CCBObjektNameEdit(this);
    SetDlgCtrlID(m_indexVariable, CollectionPageModel::IdIndexVariable);

    grid->addWidget(label(this, SheetText::Name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(label(this, SheetText::Group), 1, 0);
    grid->addWidget(m_group, 1, 1, 1, 3);
    grid->addWidget(label(this, SheetText::Comment), 2, 0);
    grid->addWidget(m_comment, 2, 1, 1, 3);
    grid->addWidget(label(this, 55722), 3, 0);
    grid->addWidget(m_elementType, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(openSource);
    buttons->addStretch();
    grid->addWidget(m_source, 4, 0, 1, 2);
    grid->addLayout(buttons, 4, 2);
    grid->addWidget(m_elements, 4, 3);
    QLabel* indexTypeLabel = label(this, 55724, LabelIndexType);
    QLabel* indexLabel = label(this, 55723, LabelIndexVariable);
    grid->addWidget(indexTypeLabel, 5, 0);
    grid->addWidget(m_indexType, 5, 1);
    grid->addWidget(indexLabel, 6, 0);
    grid->addWidget(m_indexVariable, 6, 1, 1, 2);
    grid->addWidget(openIndex, 6, 3, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Kept together so that FillControls can show or hide the whole index part in one loop.
    m_indexControls = {indexTypeLabel, indexLabel, m_indexType, m_indexVariable, openIndex};

    connect(add, &QPushButton::clicked, this, &CPageCollection::addSelected);
    connect(remove, &QPushButton::clicked, this, &CPageCollection::removeSelected);
    connect(openSource, &QPushButton::clicked, this, [this] {
        // Acts on exactly one selected row; with none or several the click does nothing.
        const QList<int> rows = m_source->SelectedRows();
        if (rows.size() == 1 && m_model->document())
            m_model->document()->EditObject(m_model->elementType, qint32(m_source->itemData(rows.first())));
    });
    connect(openIndex, &QPushButton::clicked, this, [this] { m_indexVariable->EditSelected(-1); });
    connect(m_elementType, &QComboBox::activated, this, &CPageCollection::elementTypeChosen);
    connect(m_indexType, &QComboBox::activated, this, &CPageCollection::indexTypeChosen);
    // textEdited comes only from the user's typing, so setText in FillControls does not raise it.
    // The index variable's currentTextChanged also comes from changes made by code, which is why
    // changed() looks at m_filling.
    connect(m_comment, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_indexVariable, &QComboBox::currentTextChanged, this, [this] { changed(); });
    connect(m_elements, &CElementListCtrl::rowsChanged, this, [this] {
        m_model->changed = true;
        changed();
    });
}

CPageCollection::~CPageCollection() = default;

int CPageCollection::Init(CVisuDoc* doc, bool standAlone, char defaultType)
{
    m_elements->Init(doc, CollectionPageModel::TextElementHeader);
    m_elements->SetMode(1);
    m_elements->SetColumnKinds({0, 1, 2});
    m_source->Init(doc, 'A', CollectionPageModel::TextSourceHeader);
    m_elementType->SetSource(doc, m_letters, QChar('A'));
    m_indexType->SetSource(doc, QStringLiteral("AD"), QChar('A'));
    // An embedded page never starts in new-object mode, whatever the document's current command
    // is.
    m_newObject = standAlone && doc && doc->currentCommand() == SheetCommand::New;
    return m_model->Init(doc, standAlone, defaultType);
}

void CPageCollection::RestrictElementTypes(const QString& letters)
{
    // Remembered as well as applied, because Init sets the combo's source again from m_letters.
    m_letters = letters;
    m_elementType->SetSource(m_model->document(), letters, QChar('A'));
}

int CPageCollection::Read(qint32 id)
{
    // The controls are filled even after a failed read, so they show what the model now holds and
    // not the object before it. Reload does the same.
    const int rc = m_model->Read(id);
    FillControls();
    return rc;
}

int CPageCollection::Reload(qint32 id)
{
    const int rc = m_model->Reload(id);
    FillControls();
    return rc;
}

int CPageCollection::Store(qint32 id)
{
    const int rc = m_model->Store(id);
    // Only a successful store refills the controls; after a failure the user's texts stay as
    // typed.
    if (rc == 0) {
        // A stored new collection leaves new-object mode.
        m_newObject = false;
        FillControls();
    }
    return rc;
}

void CPageCollection::FillControls()
{
    // Filling the controls can raise their change signals, and this flag keeps changed() from
    // taking them for edits. It has to be cleared at the end, so a new early return in between
    // would leave the page deaf to later edits.
    m_filling = true;
    CollectionPageModel& m = *m_model;
    CVisuDoc* doc = m.document();
    unsigned short flags = EmbeddedNameFlags;
    // New-object mode wins over the picker: a new collection in a document opened from a picker
    // still gets 0x130, and the picker's 0x2500 applies only to a stored one.
    if (m.standAlone())
        flags = m_newObject ? NewNameFlags : doc && doc->openedFromPicker() ? PickerNameFlags : NameFlags;
    m_name->clear();
    m_name->Init(doc ? doc->nameList(TabCollection) : nullptr, m.name, CollectionPageModel::IdName, flags);
    if (m.collectionId() > 0)
        m_name->NewName(m.name, m.collectionId());
    m_group->clear();
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m.group, CollectionPageModel::IdGroup, GroupFlags);
    m_comment->setText(m.comment);
    // Hidden on a stand-alone page, which matches Exchange: it reads the index variable only when
    // the page is embedded.
    for (QWidget* w : m_indexControls)
        w->setVisible(!m.standAlone());
    m_elementType->setEnabled(m.elementTypeEnabled());
    m_elementType->Fill(QChar(m.elementType));
    m_indexType->Fill(QChar(m.indexType));
    m_indexVariable->Init(doc, m.indexType, m.indexId, CollectionPageModel::IdIndexVariable, 0);
    m_elements->Reload(-1, false);
    refreshSource();
    m_filling = false;
}

// Builds the list anew instead of adjusting single rows, so an object taken out of the collection
// comes back and a new element type takes effect. Excluding comes last, as it works on the filled
// list: with objects 3, 5 and 8 of the type and 5 already an element, 3 and 8 remain.
void CPageCollection::refreshSource()
{
    // The objects already in the list are not offered again.
    m_source->Init(m_model->document(), 'A', CollectionPageModel::TextSourceHeader);
    m_source->FillByType(m_model->elementType, false);
    MibListRows& rows = m_model->elements();
    for (int i = 0; i < rows.GetCount(); ++i)
        m_source->Exclude(rows.GetRow(i)->MibID);
}

void CPageCollection::changed()
{
    if (m_filling)
        return;
    m_model->changed = true;
    SetModified(true);
}

void CPageCollection::addSelected()
{
    // The ids are collected before anything changes, since refreshSource rebuilds the list that
    // the row numbers refer to.
    QList<qint32> ids;
    for (int row : m_source->SelectedRows())
        ids.append(qint32(m_source->itemData(row)));
    if (ids.isEmpty())
        return;
    m_model->AddElements(ids);
    m_elements->Reload(-1, true);
    refreshSource();
    SetModified(true);
}

void CPageCollection::removeSelected()
{
    // The page is marked and the lists are rebuilt only when at least one element was really
    // removed.
    if (m_model->RemoveElements(m_elements->SelectedRows()) > 0) {
        m_elements->Reload(-1, true);
        refreshSource();
        SetModified(true);
    }
}

void CPageCollection::elementTypeChosen()
{
    const char letter = letterOf(m_elementType);
    // The model may refuse the new type. The combo then goes back to the model's letter, and
    // neither the lists nor the modified mark are touched.
    if (!m_model->ChangeElementType(letter)) {
        m_elementType->Fill(QChar(m_model->elementType));
        return;
    }
    m_elementType->Fill(QChar(letter));
    m_elements->Reload(-1, true);
    refreshSource();
    SetModified(true);
}

void CPageCollection::indexTypeChosen()
{
    const char letter = letterOf(m_indexType);
    m_model->ChangeIndexType(letter);
    m_indexType->Fill(QChar(letter));
    // Filled for the new letter with id 0, so the variable chosen under the former type is not
    // carried over.
    m_indexVariable->Init(m_model->document(), letter, 0, CollectionPageModel::IdIndexVariable, 0);
    SetModified(true);
}

void CPageCollection::nameChosen(qint32 id)
{
    // Choosing the collection already shown is ignored, so it neither reloads the page nor
    // discards edits.
    if (id <= 0 || id == m_model->collectionId())
        return;
    if (m_model->standAlone()) {
        // The sheet shows the chosen collection as read.
        emit collectionChosen(id);
        // Comes after the signal, so it also clears a mark set while a directly connected receiver
        // loads the collection.
        SetModified(false);
        return;
    }
    Reload(id);
    // For an embedded page the choice is itself an edit that still has to be stored, unlike in the
    // stand-alone case above.
    SetModified(true);
}

void CPageCollection::OnObjSelEndOk(long id, int controlId)
{
    // The control id tells the combos apart; a choice in any other one, such as the group, counts
    // as a plain edit.
    if (controlId == CollectionPageModel::IdName)
        nameChosen(qint32(id));
    else
        changed();
}

// True only for unstored edits on a stand-alone page. An embedded page answers false, as picking
// another collection there is an ordinary change.
bool CPageCollection::OnObjCheckChange(long, int) { return m_model->standAlone() && IsModified(); }

void CPageCollection::OnObjEditChange(long, int) { changed(); }

void CPageCollection::OnObjNewObj(long, int controlId)
{
    // Requests from the group combo and from an embedded page are ignored; OnObjCopyAsObj has the
    // same condition.
    if (controlId != CollectionPageModel::IdName || !m_model->standAlone())
        return;
    m_model->TurnIntoNew();
    // Has to be set before FillControls, which chooses the name combo's flags from it. becameNew
    // is sent last, when model and controls already agree.
    m_newObject = true;
    FillControls();
    SetModified(true);
    emit becameNew();
}

void CPageCollection::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != CollectionPageModel::IdName || !m_model->standAlone())
        return;
    m_model->CopyAsNew();
    m_newObject = true;
    FillControls();
    SetModified(true);
    emit becameNew();
}

// All fields go into the model before CheckData judges them, so the typed values stay there even
// when the check fails. Name and group lose surrounding blanks, while the comment is taken as
// typed.
bool CPageCollection::Exchange()
{
    CollectionPageModel& m = *m_model;
    m.SetName(m_name->currentText().trimmed());
    m.group = m_group->currentText().trimmed();
    m.comment = m_comment->text();
    if (!m.standAlone())
        m.SetIndexVariable(qint32(m_indexVariable->GetID()));
    int control = 0;
    // On failure control names the field to correct, and the focus moves there if the page has
    // such a control.
    if (!m.CheckData(&control)) {
        if (QWidget* w = GetDlgItem(this, control))
            w->setFocus();
        return false;
    }
    return true;
}

bool CPageCollection::OnSetActive()
{
    RememberPage();
    return true;
}

bool CPageCollection::OnKillActive()
{
    // False while the data fails the check, with the focus already on the field concerned.
    return Exchange();
}

void CPageCollection::OnCancel()
{
    m_model->Cancel();
}
