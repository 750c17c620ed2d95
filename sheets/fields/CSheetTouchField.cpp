/*
 * Edits a touch field through a sheet whose pages work on one shared TouchFieldModel and on the
 * field's state. The touch page copies its controls into the model in Collect, then its apply
 * calls back into the sheet, which checks the picture rows and stores the list, conditions and
 * functions in that order. Choosing, creating or copying a list also goes through the sheet,
 * because both the touch page and the pictures page must be refilled afterwards. While controls
 * are filled from the model, m_filling keeps their change signals from counting as user edits.
 */
#include "CSheetTouchField.h"

#include "CCBObjektNameEdit.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CDrawDynField.h"
#include "CFileListCtrl.h"
#include "CLevelCombo.h"
#include "CPageDark.h"
#include "CSheetGMIB.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DynFieldState.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SheetPages.h"
#include "TypedCombos.h"
#include "UserMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr unsigned TextName = 83012, TextGroup = 83013, TextComment = 83007, TextDataType = 83004, TextLevel = 83006,
                   TextSetBit = 83014, TextResetBit = 83015, TextToggleBit = 83016, TextChangePage = 83017,
                   TextNone = 83018, TextSizable = 83019, TextTouchTab = 83020, TextPicturesTab = 83021,
                   TextFunctionsTab = 83011, TextNameRequired = 51480;
// Bits 6, 7 and 8 give 64 + 128 + 256 = 448, passed as the first half of the function page's event
// mask.
constexpr quint32 KeyEvents = (1u << 6) | (1u << 7) | (1u << 8);

// Returns the control with its own type, so creating, numbering and assigning fit in one
// expression. The ids matter later: the name box handlers compare controlId with 1725.
template <typename T>
T* withId(T* control, int id)
{
    SetDlgCtrlID(control, id);
    return control;
}

}  // namespace

// --- touch page

CPageTouchField::CPageTouchField(TouchFieldModel& model, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model)
{
    auto* grid = new QGridLayout(this);
    m_name = withId(new CCBObjektName(this), 1725);
    m_group = withId(new CCBObjektName(this), 1688);
    m_comment = withId(new QLineEdit(this), 1507);
    m_dataType = withId(new CFieldTypeCombo(this), 1604);
    m_level = withId(new CLevelCombo(this), 1351);
    int row = 0;
    grid->addWidget(new QLabel(loadText(TextName), this), row, 0);
    grid->addWidget(m_name, row, 1, 1, 3);
    grid->addWidget(new QLabel(loadText(TextGroup), this), ++row, 0);
    grid->addWidget(m_group, row, 1, 1, 3);
    grid->addWidget(new QLabel(loadText(TextComment), this), ++row, 0);
    grid->addWidget(m_comment, row, 1, 1, 3);
    grid->addWidget(new QLabel(loadText(TextDataType), this), ++row, 0);
    grid->addWidget(m_dataType, row, 1);
    grid->addWidget(withId(new QLabel(loadText(TextLevel), this), 1431), row, 2);
    grid->addWidget(m_level, row, 3);
    // The position in these arrays is the kind itself: it becomes the button id given to
    // kindChosen and the index used by FillControls, so the order must match the kind values of
    // TouchFieldModel.
    const int kindIds[5] = {1494, 1496, 1500, 1498, 1508};
    const unsigned kindTexts[5] = {TextSetBit, TextResetBit, TextToggleBit, TextChangePage, TextNone};
    auto* kinds = new QButtonGroup(this);
    for (int k = 0; k < 5; ++k) {
        m_kinds[k] = withId(new QRadioButton(loadText(kindTexts[k]), this), kindIds[k]);
        kinds->addButton(m_kinds[k], k);
        grid->addWidget(m_kinds[k], ++row, 0, 1, 2);
    }
    m_variable = withId(new CCBObjektNameEdit(this), 1492);
    m_open = withId(new QPushButton(QStringLiteral("..."), this), 1509);
    m_page = withId(new QComboBox(this), 1490);
    // After the loop row is 8, with the five kinds in rows 4 to 8. The variable therefore sits
    // beside the first kind (8 - 4 = 4) and the page box beside the fourth, change page (8 - 1 =
    // 7).
    grid->addWidget(m_variable, row - 4, 2);
    grid->addWidget(m_open, row - 4, 3);
    grid->addWidget(m_page, row - 1, 2, 1, 2);
    m_sizable = withId(new QCheckBox(loadText(TextSizable), this), 1517);
    grid->addWidget(m_sizable, ++row, 0, 1, 2);
    grid->setRowStretch(++row, 1);

    connect(kinds, &QButtonGroup::idClicked, this, [this](int kind) { kindChosen(kind); });
    // editTextChanged also fires when code sets the text, hence the m_filling test; textEdited and
    // activated below come only from the user and need none.
    connect(m_name, &QComboBox::editTextChanged, this, [this] {
        if (!m_filling)
            SetModified();
    });
    connect(m_variable, &QComboBox::currentTextChanged, this, [this] {
        // The button follows the text during filling as well, so this stays outside the m_filling
        // test.
        m_open->setEnabled(!m_variable->currentText().trimmed().isEmpty());
        if (!m_filling) {
            m_model.functionChanged = true;
            SetModified();
        }
    });
    connect(m_page, &QComboBox::activated, this, [this] {
        m_model.objectId = m_page->currentData().toInt();
        m_model.functionChanged = true;
        SetModified();
    });
    connect(m_open, &QPushButton::clicked, this, [this] {
        m_variable->OpenPropertyEditor('D', m_model.document(), m_variable->GetID(), nullptr, 20);
    });
    connect(m_comment, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_group, &QComboBox::editTextChanged, this, [this] {
        if (!m_filling)
            SetModified();
    });
    FillControls();
}

void CPageTouchField::fillNames()
{
    CVisuDoc* doc = m_model.document();
    if (doc && doc->GetDatabase())
        m_model.twoPictureLists().Bind(doc->GetDatabase(), TouchFieldModel::TwoPictureState);
    // A listId of 0 or less marks a list that is not stored yet.
    const GmibSheetModel& list = m_model.list();
    // A stored list is shown by id; a new one by the name it will get.
    if (m_model.listId() > 0)
        m_name->Init(&m_model.twoPictureLists(), long(m_model.listId()), 1725, NameComboMode);
    else
        m_name->Init(&m_model.twoPictureLists(), list.name, 1725, NameComboMode);
    if (m_model.listId() <= 0)
        m_name->setEditText(list.name);
}

void CPageTouchField::FillControls()
{
    // Held until the end, also across showKind, whose Init call on the variable box would
    // otherwise set functionChanged.
    m_filling = true;
    fillNames();
    GmibSheetModel& list = m_model.list();
    CVisuDoc* groupsDoc = m_model.document();
    m_group->Init(groupsDoc ? groupsDoc->nameList(TabGroup) : nullptr, list.group, 1688, GroupComboMode);
    m_comment->setText(m_model.comment);
    m_dataType->Fill('S', 1);
    FillMaskedItemCombo(m_level, m_model.level, 1023);
    CVisuDoc* doc = m_model.document();
    const bool levels = doc && doc->currentDevice() && doc->currentDevice()->SupportsInputLevel() != 0;
    m_level->setEnabled(levels);
    // The page box has to be filled before showKind looks up objectId in it. Records with a
    // CommonID of 0 or less are left out, and without a document the box stays empty.
    m_page->clear();
    if (CDaoUserRecordset* pages = doc ? doc->recordset(TabFtast) : nullptr) {
        svFTAST page;
        for (int rc = pages->Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0), &page); rc == 0;
             rc = pages->FindNext(&page))
            m_page->addItem(page.Name, page.CommonID);
    }
    m_sizable->setChecked(false);
    m_sizable->setEnabled(false);
    m_kinds[m_model.kind]->setChecked(true);
    showKind();
    m_filling = false;
}

// Shows the target control that fits the kind; the callers hold m_filling meanwhile. For no
// function the variable box stays visible but is empty and disabled.
void CPageTouchField::showKind()
{
    const int kind = m_model.kind;
    const bool bit = kind <= TouchFieldModel::ToggleBit;
    const bool page = kind == TouchFieldModel::ChangePage;
    m_variable->setVisible(!page);
    m_open->setVisible(!page);
    m_page->setVisible(page);
    // objectId holds a variable id or a page id depending on the kind, so it reaches the variable
    // box only for the bit kinds.
    m_variable->Init(m_model.document(), 'D', bit ? m_model.objectId : 0, 1492, OBJNAME_ALLOW_EMPTY);
    m_variable->setEnabled(bit);
    m_open->setEnabled(bit && m_model.objectId > 0);
    m_page->setEnabled(page);
    if (page) {
        // An id that matches no page gives index -1, which selects nothing; Collect then reads 0
        // and refuses it.
        const int index = m_page->findData(m_model.objectId);
        m_page->setCurrentIndex(index);
    }
}

void CPageTouchField::kindChosen(int kind)
{
    if (m_filling || kind == m_model.kind)
        return;
    const bool wasBit = m_model.kind <= TouchFieldModel::ToggleBit;
    m_model.kind = kind;
    // Going from one bit kind to another keeps the variable, since false == true fails. From a bit
    // kind to change page, true == true takes the page selected in the box; from change page to a
    // bit kind, false == false resets the id to 0, so a page id is never used as a variable id.
    if (kind == TouchFieldModel::NoFunction || (kind == TouchFieldModel::ChangePage) == wasBit)
        m_model.objectId = kind == TouchFieldModel::ChangePage ? m_page->currentData().toInt() : 0;
    m_model.functionChanged = true;
    m_filling = true;
    showKind();
    m_filling = false;
    SetModified();
}

void CPageTouchField::OnObjSelEndOk(long id, int controlId)
{
    if (m_filling || controlId != 1725)
        return;
    // Choosing the list already loaded does not load it again, but the page is still marked as
    // modified.
    if (id > 0 && id != m_model.listId() && loadList)
        loadList(qint32(id));
    SetModified();
}

void CPageTouchField::OnObjNewObj(long, int controlId)
{
    if (controlId != 1725 || !newList)
        return;
    // currentText returns a separate string, so the typed name survives the refilling of this box
    // inside the callback.
    newList(m_name->currentText());
    SetModified();
}

void CPageTouchField::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != 1725 || !copyList)
        return;
    copyList();
    SetModified();
}

// Resolves the typed list name first, then takes over the other controls and finally the target. A
// refused target leaves objectId as it was, though name, group, comment and level are already in
// the model by then.
bool CPageTouchField::Collect()
{
    // This reference is used again after a possible loadList, so loading must refill the same list
    // object, not replace it. The pictures page relies on this too.
    GmibSheetModel& list = m_model.list();
    const QString text = m_name->currentText().trimmed();
    // Only two-picture lists count, letter case ignored.
    qint32 named = 0;
    CObjectNameList& lists = m_model.twoPictureLists();
    if (!text.isEmpty() && lists.GetList() == 0) {
        // The search skips entry 0 and stops at the first match.
        for (int i = 1; i < lists.GetCount() && named == 0; ++i)
            if (lists.GetName(i).compare(text, Qt::CaseInsensitive) == 0)
                named = qint32(lists.GetID(i));
    }
    if (text.isEmpty()) {
        list.name.clear();
    } else if (named > 0) {
        // A known name switches to that list and takes its stored spelling: typing "valves" for a
        // stored "Valves" gives "Valves". An unknown name is accepted only for a list without an
        // id; with a stored list loaded it is refused.
        if (named != m_model.listId() && loadList)
            loadList(named);
        if (const QString* stored = lists.Find(long(named)))
            list.name = *stored;
    } else if (m_model.listId() > 0) {
        DisplayUserMessage(TouchFieldModel::TextNoList, TouchFieldModel::CaptionWarning);
        m_name->setFocus();
        return false;
    } else {
        list.name = text;
    }
    list.group = m_group->currentText().trimmed();
    m_model.comment = m_comment->text();
    // A negative value leaves the level in the model unchanged.
    if (const int level = GetSelectedItemData(m_level); level >= 0)
        m_model.level = level;
    switch (m_model.kind) {
    case TouchFieldModel::SetBit: case TouchFieldModel::ResetBit: case TouchFieldModel::ToggleBit: {
        // The three bit kinds need a variable with a positive id; an empty box or an unknown name
        // that yields 0 keeps the page from being left or applied.
        const qint32 id = qint32(m_variable->GetID());
        if (id <= 0) {
            DisplayUserMessage(TextNameRequired, CaptionError);
            m_variable->setFocus();
            return false;
        }
        m_model.objectId = id;
        break;
    }
    case TouchFieldModel::ChangePage: {
        const qint32 id = m_page->currentData().toInt();
        if (id <= 0) {
            DisplayUserMessage(TextNameRequired, CaptionError);
            m_page->setFocus();
            return false;
        }
        m_model.objectId = id;
        break;
    }
    case TouchFieldModel::NoFunction: m_model.objectId = 0; break;
    default: return false;
    }
    return true;
}

bool CPageTouchField::OnSetActive()
{
    RememberPage();
    return true;
}

bool CPageTouchField::OnKillActive()
{
    // The page is forgotten even when Collect then refuses.
    ForgetPage();
    return Collect();
}

bool CPageTouchField::OnApply()
{
    // Collect runs first because the sheet stores from the model, not from the controls. When the
    // sheet answers 0, the page stays marked as modified.
    if (!Collect())
        return false;
    if (askSheet && askSheet() == 0)
        return false;
    SetModified(false);
    return true;
}

// --- sheet

CSheetTouchField::CSheetTouchField(CVisuDoc* doc, CDrawDynField& field, QWidget* parent)
    : ObjectSheet(loadText(TouchFieldModel::TextCaption), doc, parent), m_field(field),
      m_state(DynFieldState::of(doc, field)), m_model(doc, field, m_state->functions())
{
    // The list is read before the row control shares its arrays and before the pages fill
    // themselves from it. m_model is built on m_state, so m_state has to be declared first in the
    // class.
    m_model.Read(field.m_recField.SymLstID);
    m_model.Open();
    // Created without a parent, so the destructor deletes it, after the pages that use it.
    m_rows = new CFileListCtrl;
    m_rows->Init(doc, true, GmibSheetModel::HeaderStates);
    m_rows->rows().ShareArrays(m_model.list().rows());
    m_rows->hide();
    m_touch = new CPageTouchField(m_model, this);
    m_touch->askSheet = [this] { return OnSheetApply(); };
    m_touch->loadList = [this](qint32 id) { OnSheetLoad(id); };
    // m_pictures is set only further down; the callbacks look it up when they run, so none of them
    // may be called before the pictures page exists.
    m_touch->newList = [this](const QString& typed) {
        m_model.NewList(typed);
        m_touch->FillControls();
        m_pictures->FillControls();
    };
    m_touch->copyList = [this] {
        m_model.CopyList();
        m_touch->FillControls();
        m_pictures->FillControls();
    };
    AddPage(m_touch, loadText(TextTouchTab));
    m_pictures = new CPageGMIB_Attribut(m_model.list(), m_rows, this);
    m_pictures->FillControls();
    AddPage(m_pictures, loadText(TextPicturesTab));
    CDeviceDll* device = doc->currentDevice();
    m_conditions = new CPageDark(doc, m_state->conditions(), device && device->HasSpecialAttribute() != 0, this);
    AddPage(m_conditions, m_conditions->windowTitle());
    // The function page needs both a device with the touch feature and a registered factory;
    // otherwise m_functionModel stays null and the apply skips functions.
    if (device && device->HasFeature(TouchFeature) && sheetPageFactories().makeFunctionPageOn) {
        m_functionModel = sheetPageFactories().makeFunctionPageOn(doc, &m_state->functions());
        m_functionModel->SetDocument(doc);
        m_functionModel->SetEventMask(KeyEvents, 0);
        m_functionModel->LoadObject(field.m_recDdib.FktID);
        if (sheetPageFactories().makeFunctionPageView)
            m_functionView = sheetPageFactories().makeFunctionPageView(*m_functionModel, doc, this);
        if (m_functionView)
            AddPage(m_functionView, loadText(TextFunctionsTab));
    }
}

CSheetTouchField::~CSheetTouchField()
{
    // The pages go while the models they refer to still exist, since members are destroyed after
    // this body.
    while (GetPageCount() > 0) {
        PropertyPage* page = GetPage(0);
        RemovePage(page);
        delete page;
    }
    delete m_rows;
}

int CSheetTouchField::OnSheetApply()
{
    // SaveRange runs only once the rows have passed; a failure of either brings the pictures page
    // to the front before anything is stored.
    if (!m_model.list().CheckRows() || !m_pictures->SaveRange()) {
        SetActivePage(m_pictures);
        return 0;
    }
    if (m_model.StoreAll() != 0)
        return 0;
    m_conditions->StoreConditions();
    if (m_functionModel) {
        if (m_functionModel->IsModified())
            m_model.functionChanged = true;
        if (m_functionModel->StoreFunctions(m_field.m_recDdib.FktID) != 0)
            return 0;
        // As the field points to its functions through FktID, a positive first id is taken over
        // after the store.
        if (const qint32 first = m_functionModel->GetFirstFunctionId(); first > 0)
            m_field.m_recDdib.FktID = first;
    }
    // Refilling shows what the store changed: a new list that now has an id is displayed by id
    // from here on.
    m_touch->FillControls();
    m_pictures->FillControls();
    return 1;
}

int CSheetTouchField::OnSheetLoad(qint32 id)
{
    // A failed load returns before the pages are refilled, so their controls keep what they
    // showed.
    if (m_model.Load(id) != 0)
        return -1;
    m_touch->FillControls();
    m_pictures->FillControls();
    return 0;
}

int RunTouchFieldSheet(CVisuDoc* doc, CDrawDynField& field)
{
    // The sheet's constructor uses the document directly, so a missing one has to end here, with
    // the result of a cancel.
    if (!doc)
        return 0;
    CSheetTouchField sheet(doc, field);
    return RunModal(sheet) == QDialog::Accepted ? 1 : 0;
}
