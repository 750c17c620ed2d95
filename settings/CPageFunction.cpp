/*
 * Shows a list of functions with their parameters and lets the user add, remove, reorder and edit
 * them; the model holds the data and the page mirrors it. Selecting a function rebuilds the
 * parameter table, and selecting a parameter shows the editor that fits its letter. Before another
 * parameter or function is selected, TakeParameterValue checks the current entry, and a refusal
 * puts the old selection back. While the code itself changes a list or table, m_filling keeps the
 * signal handlers from treating that as user input. Add mode swaps the function list for the list
 * of offered functions.
 */
#include "CPageFunction.h"

#include "UserMessages.h"
#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CDlgFunctionEvents.h"
#include "CDragListBoxEx.h"
#include "CHelp.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "FunctionPageModel.h"
#include "LanguagePack.h"
#include "ListItemHelpers.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "UserPrompts.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    TextTab = 57100, TextAdd = 57102, TextRemove = 57103, TextEvents = 57104, TextTake = 57105,
    TextBack = 57106, TextEdit = 57107, TextColumnLabel = 67, TextColumnValue = 5, TextNoEditor = 51568,
};

// Letter 0 stands for no selected parameter and gets the same hint as an unknown letter.
unsigned hintFor(char letter)
{
    switch (letter) {
    case 'K': case 'Q': return 51569;
    case 'A': return 51570;
    case 'D': return 51571;
    case 'S': return 51572;
    case 'C': return 51573;
    case 'T': return 51574;
    case 'P': return 51612;
    default: return TextNoEditor;
    }
}

// The validated name; a name typed and not picked is only in the edit field.
QString pickedName(const CCBObjektName* picker)
{
    return picker->GetName().isEmpty() ? picker->currentText().trimmed() : picker->GetName();
}

// The help topic of a function number.
class FunctionHelp : public CHelp {
public:
    void Show(unsigned long number)
    {
        SetHelpFile();
        winHelp(number, 1);
    }
};

}  // namespace

// Only builds and connects the widgets. The lists and pickers are filled by OnInitDialog when the
// page is first shown.
CPageFunction::CPageFunction(FunctionPageModel& model, CVisuDoc* doc, QWidget* parent)
    : PropertyPage(parent), m_model(model), m_doc(doc)
{
    setWindowTitle(loadText(TextTab));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_functions = new CDragListBoxEx(this);
    m_functions->setObjectName(QStringLiteral("1466"));
    // A drag is allowed only while the model's parameter check returns exactly 1.
    m_functions->canDrag = [this] { return m_model.CheckParameters(true) == 1; };
    m_offered = new QListWidget(this);
    m_offered->setObjectName(QStringLiteral("1473"));
    m_offered->hide();
    left->addWidget(m_functions);
    left->addWidget(m_offered);
    auto* buttons = new QGridLayout;
    const struct {
        int id;
        unsigned text;
    } buttonTexts[] = {{IdAdd, TextAdd}, {IdRemove, TextRemove}, {IdEvents, TextEvents}, {IdTake, TextTake},
                       {IdBack, TextBack}, {IdEdit, TextEdit}};
    int column = 0;
    for (const auto& b : buttonTexts) {
        auto* button = new QPushButton(loadText(b.text), this);
        button->setObjectName(QString::number(b.id));
        m_buttons.insert(b.id, button);
        // The edit button joins the editor row further down instead. With three columns, the
        // fourth button has column 3 and lands in row 3 / 3 = 1, column 3 % 3 = 0.
        if (b.id != IdEdit)
            buttons->addWidget(button, column / 3, column % 3), ++column;
    }
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(40);
    right->addWidget(m_description);
    m_parameters = new QTableWidget(0, 2, this);
    m_parameters->setObjectName(QStringLiteral("1472"));
    m_parameters->setHorizontalHeaderLabels({loadText(TextColumnLabel), loadText(TextColumnValue)});
    m_parameters->setColumnWidth(0, 150);
    m_parameters->setColumnWidth(1, 100);
    m_parameters->horizontalHeader()->setStretchLastSection(true);
    m_parameters->verticalHeader()->hide();
    m_parameters->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_parameters->setSelectionMode(QAbstractItemView::SingleSelection);
    m_parameters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(m_parameters, 1);
    m_hint = new QLabel(this);
    right->addWidget(m_hint);
    auto* editorRow = new QHBoxLayout;
    m_constant = new QLineEdit(this);
    m_constant->setObjectName(QStringLiteral("1456"));
    m_constantString = new QLineEdit(this);
    m_constantString->setObjectName(QStringLiteral("1457"));
    editorRow->addWidget(m_constant);
    editorRow->addWidget(m_constantString);
    // These letters become the keys of m_pickers and must match the parameter letters, since the
    // editors are looked up by them.
    const struct {
        char letter;
        int id;
    } pickers[] = {{'A', IdAnalog}, {'D', IdDigital}, {'S', IdString}, {'C', IdCurve}, {'T', IdTextList}};
    for (const auto& p : pickers) {
        auto* picker = new CCBObjektNameEdit(this);
        // OnInitDialog turns this name back into the control id, so it must remain a plain number.
        picker->setObjectName(QString::number(p.id));
        picker->SetOwner(this);
        m_pickers.insert(p.letter, picker);
        editorRow->addWidget(picker);
    }
    // The page picker is of another type and stays out of m_pickers, so loops over that map do not
    // reach it and letter 'P' has its own branches.
    m_page = new CCBObjektName(this);
    m_page->setObjectName(QString::number(IdPage));
    m_page->SetOwner(this);
    editorRow->addWidget(m_page);
    editorRow->addWidget(m_buttons.value(IdEdit));
    right->addLayout(editorRow);
    layout->addLayout(right, 2);

    connect(m_functions, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling)
            OnSelchangeFunctions(row);
    });
    connect(m_functions, &CDragListBoxEx::dropped, this, &CPageFunction::OnDropped);
    connect(m_offered, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && m_addMode)
            ShowOffered(row);
    });
    connect(m_offered, &QListWidget::itemDoubleClicked, this, [this] { OnTake(); });
    // Moving between columns of the selected row needs no check. When OnSelectParameter refuses,
    // the old row is restored under m_filling, or the restore would start this handler again.
    connect(m_parameters, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (m_filling || row == m_model.selectedParameter())
            return;
        if (!OnSelectParameter(row)) {
            m_filling = true;
            m_parameters->setCurrentCell(previous, 0);
            m_filling = false;
        }
    });
    // textEdited fires for typing and not for setText, so filling the field from code does not
    // mark the page as modified. The table follows when the model takes the text; the final check
    // of the number waits for TakeParameterValue.
    connect(m_constant, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int k = m_model.selectedParameter();
        if (m_model.SetParameterText(k, text))
            UpdateParameterRow(k);
        SetModified();
    });
    // Unlike the constant above, a refused text is undone at once and does not mark the page as
    // modified.
    connect(m_constantString, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int k = m_model.selectedParameter();
        if (m_model.SetParameterText(k, text)) {
            UpdateParameterRow(k);
            SetModified();
        } else if (const ParameterDefinition* p = m_model.parameter(k)) {
            m_constantString->setText(p->valueText);  // ";" never reaches the string
        }
    });
    connect(m_buttons.value(IdAdd), &QPushButton::clicked, this, &CPageFunction::OnAdd);
    connect(m_buttons.value(IdTake), &QPushButton::clicked, this, &CPageFunction::OnTake);
    connect(m_buttons.value(IdBack), &QPushButton::clicked, this, &CPageFunction::OnBack);
    connect(m_buttons.value(IdRemove), &QPushButton::clicked, this, &CPageFunction::OnRemove);
    connect(m_buttons.value(IdEvents), &QPushButton::clicked, this, &CPageFunction::OnEvents);
    connect(m_buttons.value(IdEdit), &QPushButton::clicked, this, &CPageFunction::OnEditObject);
    m_functions->installEventFilter(this);
    m_offered->installEventFilter(this);
    SetEditor(0);
    m_buttons.value(IdTake)->hide();
    m_buttons.value(IdBack)->hide();
}

// The callback set in OnInitDialog captures this page, so it is cleared before the model can call
// a destroyed object. The model is held by reference and must still exist here.
CPageFunction::~CPageFunction()
{
    m_model.onReloaded = nullptr;
}

QPushButton* CPageFunction::button(int id) const { return m_buttons.value(id); }

// Runs at each show; OnInitDialog returns early after the first.
void CPageFunction::showEvent(QShowEvent* event)
{
    PropertyPage::showEvent(event);
    OnInitDialog();
}

// The flag set here also tells OnKillActive whether the page was ever shown and has anything to
// check.
void CPageFunction::OnInitDialog()
{
    if (m_initialised)
        return;
    m_initialised = true;
    for (auto it = m_pickers.begin(); it != m_pickers.end(); ++it)
        it.value()->Init(m_doc, it.key(), 0, it.value()->objectName().toInt(), 0);
    if (m_doc)
        m_page->Init(m_doc->GetNameListForType('P'), 0, IdPage, OBJNAME_ALLOW_EMPTY | OBJNAME_NO_NEW);
    // Set before InitWindow, so that a reload reported during that call would already refill the
    // list.
    m_model.onReloaded = [this] { FillFunctions(); };
    m_model.InitWindow();
    m_filling = true;
    m_offered->clear();
    // Rows keep the order of offered(), because ShowOffered, OnTake and offeredNumber use the row
    // as an index into it.
    for (const auto& offer : m_model.offered())
        m_offered->addItem(offer.definition.name);
    m_filling = false;
    m_buttons.value(IdEvents)->setVisible(!m_model.singleFunctionMode());
    FillFunctions();
}

// Rebuilds the list so that row k is function k of the model, then shows the selected function's
// parameters. The guard is needed because clearing and selecting emit currentRowChanged. It is a
// plain flag that ends as false, so this must not be called inside another guarded stretch.
void CPageFunction::FillFunctions()
{
    m_filling = true;
    m_functions->clear();
    for (int k = 0; k < m_model.count(); ++k)
        m_functions->addItem(m_model.functionName(k));
    m_functions->setCurrentRow(m_model.selected());
    m_filling = false;
    m_buttons.value(IdRemove)->setVisible(m_model.selected() >= 0);
    ShowParameters();
}

// Rebuilds the table for the selected function and leaves no parameter selected. An entry that
// still needs checking must go through TakeParameterValue first, because afterwards the page no
// longer knows which parameter it belonged to.
void CPageFunction::ShowParameters()
{
    m_filling = true;
    m_parameters->setRowCount(0);
    const FunctionDef* def = m_model.current();
    m_description->setText(def ? m_model.row(m_model.selected()).Comment : QString());
    if (def) {
        for (int k = 0; k < def->parameters.size(); ++k) {
            ListCtrlSetOrInsertItem(m_parameters, k, 0, def->parameters[k].label);
            UpdateParameterRow(k);
        }
    }
    m_model.setSelectedParameter(-1);
    m_parameters->setCurrentCell(-1, -1);
    m_filling = false;
    SetEditor(0);
}

// Copies the model's text into the value column; call it after each change to a parameter. A row
// without a parameter is ignored.
void CPageFunction::UpdateParameterRow(int row)
{
    const ParameterDefinition* p = m_model.parameter(row);
    if (!p)
        return;
    ListCtrlSetOrInsertItem(m_parameters, row, 1, p->valueText);
    if (QTableWidgetItem* item = m_parameters->item(row, 1))
        item->setData(Qt::UserRole, p->id);
}

// Previews an offered function by its labels alone, as it has no values to edit until it is added.
// The callers are in add mode, where OnSelectParameter ignores the rows, so no m_filling guard is
// needed.
void CPageFunction::ShowOffered(int index)
{
    m_parameters->setRowCount(0);
    if (index < 0 || index >= m_model.offered().size())
        return;
    const FunctionDef& def = m_model.offered()[index].definition;
    m_description->setText(def.description);
    for (int k = 0; k < def.parameters.size(); ++k)
        ListCtrlSetOrInsertItem(m_parameters, k, 0, def.parameters[k].label);
    SetEditor(0);
}

// Shows one editor and hides the others. Letter 0 leaves the constant field visible but disabled
// with the text 0, so the row does not go blank; 'K' and unknown letters get the same field
// enabled.
void CPageFunction::SetEditor(char letter)
{
    QWidget* editor = m_constant;
    switch (letter) {
    case 'Q': editor = m_constantString; break;
    case 'A': case 'D': case 'S': case 'C': case 'T': editor = m_pickers.value(letter); break;
    case 'P': editor = m_page; break;
    default: break;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_constant, m_constantString, m_page}) {
        w->setVisible(w == editor);
        w->setEnabled(w == editor && letter != 0);
    }
    for (CCBObjektNameEdit* picker : m_pickers) {
        picker->setVisible(picker == editor);
        picker->setEnabled(picker == editor);
    }
    if (letter == 0)
        m_constant->setText(QStringLiteral("0"));
    // The edit button belongs to the five letters with a picker in m_pickers; 'P' has a picker but
    // no button.
    const bool objectKind = QByteArrayView("ADSCT").contains(letter) && letter != 0;
    m_buttons.value(IdEdit)->setVisible(objectKind);
    m_buttons.value(IdEdit)->setEnabled(objectKind);
    m_hint->setText(loadText(hintFor(letter)));
    // Null while nothing is being edited. OnSelectParameter uses it to return the focus after a
    // refused entry.
    m_editor = letter ? editor : nullptr;
}

// Changes the function in two steps that can each refuse: the current parameter's entry is taken,
// then the model agrees to the new row. If function 1 is selected, the user clicks 3 and either
// step fails, the list returns to row 1 and the result is false.
bool CPageFunction::OnSelchangeFunctions(int row)
{
    m_buttons.value(IdRemove)->setVisible(row >= 0);
    if (row == m_model.selected())
        return true;
    // The test for a selected parameter comes first because TakeParameterValue returns false when
    // there is none, which would block the change.
    const bool taken = m_model.selectedParameter() < 0 || TakeParameterValue();
    if (taken && m_model.SelectFunction(row)) {
        ShowParameters();
        return true;
    }
    m_filling = true;
    m_functions->setCurrentRow(m_model.selected());
    m_filling = false;
    return false;
}

// Returns false only when the entry of the previously selected parameter is refused; the caller
// then moves the table back. In add mode and for a negative row there is nothing to select, which
// counts as success.
bool CPageFunction::OnSelectParameter(int row)
{
    if (m_addMode || row < 0)
        return true;
    if (m_model.selectedParameter() >= 0 && m_model.selectedParameter() != row && !TakeParameterValue()) {
        if (m_editor)
            m_editor->setFocus();
        return false;
    }
    // Must follow the check above, since TakeParameterValue works on the parameter the model has
    // as selected.
    m_model.setSelectedParameter(row);
    const ParameterDefinition* p = m_model.parameter(row);
    if (!p)
        return true;
    SetEditor(p->letter);
    switch (p->letter) {
    case 'K': m_constant->setText(QString::number(p->valueText.trimmed().toDouble())); break;
    case 'Q': m_constantString->setText(p->valueText); break;
    case 'P': m_page->ReInit(p->valueText, p->id); break;
    default:
        if (CCBObjektNameEdit* picker = m_pickers.value(p->letter)) {
            picker->ReInit(p->valueText, p->id);
            // A name without a positive id refers to no known object. After the warning, name and
            // id are cleared in the model and the row is redrawn, yet the parameter stays selected
            // so that another object can be picked.
            if (!p->valueText.isEmpty() && picker->GetID() <= 0) {
                userPrompts().messageBox(applicationTitle(),
                                         formatMessage(loadText(FunctionPageModel::TextUnknownObject), {p->valueText}),
                                         MessageBox::IconWarning);
                m_model.SetParameterObject(row, 0, QString());
                UpdateParameterRow(row);
                m_buttons.value(IdEdit)->setEnabled(false);
            }
        }
        break;
    }
    return true;
}

// Checks the visible editor and stores its value in the model. False means the entry must be
// corrected first, and callers then stay where they are; it is also the result when no parameter
// is selected or its letter is unknown.
bool CPageFunction::TakeParameterValue()
{
    const int k = m_model.selectedParameter();
    const ParameterDefinition* p = m_model.parameter(k);
    if (!p)
        return false;
    switch (p->letter) {
    case 'K':
        if (!m_model.TakeConstant(k, m_constant->text())) {
            m_constant->setFocus();
            return false;
        }
        UpdateParameterRow(k);
        return true;
    // Nothing is left to do, because the textEdited handler has already passed each change to the
    // model.
    case 'Q':
        return true;
    case 'P': {
        // An id of 0 passes, as the picker was set up to allow an empty name; a negative one is
        // refused.
        if (m_page->Validate(0, nullptr) != 1 || m_page->GetID() < 0) {
            m_page->setFocus();
            return false;
        }
        m_model.SetParameterObject(k, qint32(m_page->GetID()), pickedName(m_page));
        UpdateParameterRow(k);
        return true;
    }
    case 'A': case 'C': case 'D': case 'S': case 'T': {
        CCBObjektNameEdit* picker = m_pickers.value(p->letter);
        // The picker accepts any well-formed name; one that names no object fails here.
        const bool named = !picker->currentText().trimmed().isEmpty();
        // Id 0 is accepted for an empty field, which clears the object, but refused when a name
        // was typed.
        if (!picker->ValidateExchange(nullptr, true, false) || picker->GetID() < 0 || (named && picker->GetID() == 0)) {
            // The flag flips at each failure, so the properties editor opens at every second one.
            // In between, the user just gets the focus back and can correct the name without
            // facing the dialog again. A success sets the flag, so the next failure opens the
            // editor.
            if (m_openEditorOnFailure)
                picker->OnEditProperties();
            picker->setFocus();
            m_openEditorOnFailure = !m_openEditorOnFailure;
            return false;
        }
        m_openEditorOnFailure = true;
        m_model.SetParameterObject(k, qint32(std::max(0L, picker->GetID())), pickedName(picker));
        UpdateParameterRow(k);
        return true;
    }
    default:
        return false;
    }
}

// Finds the picker by its control id and copies its state to the model without checking it. A
// half-typed name may therefore stand in the model until TakeParameterValue runs.
void CPageFunction::PickerChanged(int controlId)
{
    const int k = m_model.selectedParameter();
    if (!m_model.parameter(k))
        return;
    CCBObjektName* source = controlId == IdPage ? m_page : nullptr;
    for (CCBObjektNameEdit* picker : m_pickers) {
        if (picker->controlId() == controlId)
            source = picker;
    }
    if (!source)
        return;
    // A negative id is stored as 0 together with the text typed so far.
    m_model.SetParameterObject(k, qint32(std::max(0L, source->GetID())), source->currentText());
    UpdateParameterRow(k);
    m_buttons.value(IdEdit)->setEnabled(!source->currentText().isEmpty());
    SetModified();
}

// Picking an entry and typing a name are handled alike.
void CPageFunction::OnObjSelEndOk(long, int controlId) { PickerChanged(controlId); }
void CPageFunction::OnObjEditChange(long, int controlId) { PickerChanged(controlId); }

void CPageFunction::OnEditObject()
{
    const int k = m_model.selectedParameter();
    const ParameterDefinition* p = m_model.parameter(k);
    if (!p)
        return;
    if (CCBObjektNameEdit* picker = m_pickers.value(p->letter)) {
        // Name and id are both stored again after the edit; a result of 0 or less leaves the
        // parameter as it was.
        const long id = picker->EditSelected(0);
        if (id > 0) {
            m_model.SetParameterObject(k, qint32(id), picker->GetName());
            UpdateParameterRow(k);
            SetModified();
        }
        return;
    }
    // Constants and pages are passed over silently; the message is for letters that have no editor
    // of their own.
    if (p->letter != 'K' && p->letter != 'P' && p->letter != 'Q')
        userPrompts().messageBox(QString(), loadText(FunctionPageModel::TextNoObjectKind), MessageBox::IconWarning);
}

// Switches lists and buttons but leaves the parameter table alone, so callers follow it with
// ShowOffered or FillFunctions.
void CPageFunction::SetAddMode(bool on)
{
    m_addMode = on;
    m_offered->setVisible(on);
    m_functions->setVisible(!on);
    m_buttons.value(IdAdd)->setVisible(!on);
    m_buttons.value(IdTake)->setVisible(on);
    m_buttons.value(IdBack)->setVisible(on);
    m_buttons.value(IdEvents)->setVisible(!on && !m_model.singleFunctionMode());
    m_buttons.value(IdEvents)->setEnabled(!on);
    m_buttons.value(IdRemove)->setVisible(!on && m_model.selected() >= 0);
    SetEditor(0);
}

void CPageFunction::OnAdd()
{
    // The selected function has to pass its checks before the page turns to the offered list. With
    // none selected there is nothing to check.
    if (m_model.selected() >= 0) {
        if (m_model.selectedParameter() >= 0 && !TakeParameterValue())
            return;
        if (!m_model.CheckParameters(false))
            return;
    }
    if (m_model.offered().isEmpty()) {
        userPrompts().messageBox(loadText(FunctionPageModel::TextCaption),
                                 loadText(FunctionPageModel::TextNoFunctionOffered), MessageBox::Ok);
        return;
    }
    SetAddMode(true);
    // If row 0 is already current, no signal fires, so the preview is also requested directly.
    m_offered->setCurrentRow(0);
    ShowOffered(0);
}

void CPageFunction::OnTake()
{
    // A double click in the offered list arrives here as well as the button.
    if (!m_addMode)
        return;
    // A negative result means nothing was added; the page still returns to the function list but
    // is not marked as modified.
    const int added = m_model.AddFunction(m_offered->currentRow());
    SetAddMode(false);
    FillFunctions();
    if (added >= 0)
        SetModified();
}

void CPageFunction::OnBack()
{
    SetAddMode(false);
    // Asks for the first function, not the one selected before add mode. FillFunctions then shows
    // whatever the model has selected.
    m_model.SelectFunction(0);
    FillFunctions();
}

// Shared by the button, the Delete key and the context menu. It acts on the model's selection, not
// on a row of the list.
void CPageFunction::OnRemove()
{
    if (m_model.RemoveSelected()) {
        FillFunctions();
        SetModified();
    }
}

void CPageFunction::OnDropped()
{
    // A negative target means the end of the list: with 4 functions it becomes 4, one past the
    // last index.
    int target = m_functions->GetTargetIndex();
    if (target < 0)
        target = m_model.count();
    if (m_model.MoveFunction(m_functions->GetSourceIndex(), target)) {
        FillFunctions();
        SetModified();
    }
}

// The dialog works on the function's file, so a missing file or one without conditions ends in a
// warning instead. The result is stored only if the dialog was accepted and something changed.
void CPageFunction::OnEvents()
{
    if (m_model.selected() < 0)
        return;
    const svFUNCT& row = m_model.row(m_model.selected());
    const QString path = m_model.SelectedFunctionPath();
    const auto warn = [](unsigned id, const QString& insert) {
        userPrompts().messageBox(applicationTitle(), formatMessage(loadText(id), {insert}), MessageBox::IconWarning);
    };
    if (path.isEmpty())
        return warn(FunctionPageModel::TextFileMissing, row.FktFile);
    if (!FunctionFileHasConditions(path))
        return warn(FunctionPageModel::TextNoConditions, row.FktFile);
    CDlgFunctionEvents dlg(m_model.maskLow(), m_model.maskHigh(), quint32(row.State), quint32(row.State1), path,
                           m_model.languageKey(), this);
    if (dlg.DoModal() == QDialog::Accepted && dlg.IsChanged()) {
        m_model.SetEvents(dlg.GetResult(), dlg.GetResultHigh());
        SetModified();
    }
}

// Returns 0 for a row outside the list, which the help and the context menu take as having no
// topic.
qint32 CPageFunction::offeredNumber(int row) const
{
    return row >= 0 && row < m_model.offered().size() ? m_model.offered()[row].definition.number : 0;
}

// The result tells eventFilter whether F1 was handled; false lets the key go on to the base class.
bool CPageFunction::ShowFunctionHelp(bool fromFunctions, int row)
{
    qint32 number = 0;
    if (fromFunctions) {
        if (row < 0 || row >= m_model.count())
            return false;
        // A refused selection counts as handled, because the user has an entry to correct first.
        if (row != m_model.selected() && !OnSelchangeFunctions(row))
            return true;
        m_functions->setCurrentRow(row);
        number = m_model.row(row).FktID;
    } else {
        m_offered->setCurrentRow(row);
        number = offeredNumber(row);
    }
    if (number == 0)
        return false;
    FunctionHelp().Show(static_cast<unsigned long>(number));
    return true;
}

// Returns null when the row has no function number. The menu also has this page as parent, but the
// caller's unique_ptr deletes it first, and Qt then takes it off the parent's list.
std::unique_ptr<QMenu> CPageFunction::BuildContextMenu(bool fromFunctions, int row)
{
    const qint32 number = fromFunctions ? (row >= 0 && row < m_model.count() ? m_model.row(row).FktID : 0)
                                        : offeredNumber(row);
    if (number == 0)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(MenuId));
    QAction* help = menu->addAction(loadText(CmdHelp));
    help->setData(CmdHelp);
    // Help uses the captured row, whereas remove works on the model's selection; this is why
    // eventFilter asks for a clicked row to be selected before it builds the menu.
    connect(help, &QAction::triggered, this, [this, fromFunctions, row] { ShowFunctionHelp(fromFunctions, row); });
    QAction* remove = menu->addAction(loadText(CmdRemove));
    remove->setData(CmdRemove);
    remove->setEnabled(fromFunctions);
    connect(remove, &QAction::triggered, this, &CPageFunction::OnRemove);
    return menu;
}

// Handles Delete, F1 and context menus for both lists; Delete acts in the function list alone.
bool CPageFunction::eventFilter(QObject* watched, QEvent* event)
{
    const bool functions = watched == m_functions;
    auto* list = functions ? static_cast<QListWidget*>(m_functions) : m_offered;
    if (watched == m_functions || watched == m_offered) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (functions && key->key() == Qt::Key_Delete) {
                OnRemove();
                return true;
            }
            if (key->key() == Qt::Key_F1 && ShowFunctionHelp(functions, list->currentRow()))
                return true;
        } else if (event->type() == QEvent::ContextMenu) {
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            const bool keyboard = menuEvent->reason() == QContextMenuEvent::Keyboard;
            // indexAt expects viewport coordinates while the event position is relative to the
            // list, hence the mapping. A menu opened by keyboard has no useful position and takes
            // the current row.
            const int row = keyboard ? list->currentRow()
                                     : list->indexAt(list->viewport()->mapFrom(list, menuEvent->pos())).row();
            if (row >= 0) {
                if (functions && !keyboard && row != m_model.selected())
                    OnSelchangeFunctions(row);
                if (auto menu = BuildContextMenu(functions, row))
                    menu->exec(menuEvent->globalPos());
            }
            // The event counts as handled even when no menu was shown.
            return true;
        }
    }
    return PropertyPage::eventFilter(watched, event);
}

bool CPageFunction::OnSetActive() { return true; }

// Finishes open work before the page is left; false means an entry or the parameter check was
// refused. Leaving add mode comes first: its FillFunctions clears the selected parameter, so the
// next check has nothing to take.
bool CPageFunction::OnKillActive()
{
    if (!m_initialised)
        return true;
    if (m_addMode) {
        SetAddMode(false);
        FillFunctions();
    }
    if (m_model.selectedParameter() >= 0 && !TakeParameterValue())
        return false;
    if (m_model.selected() >= 0) {
        if (!m_model.CheckParameters(false))
            return false;
        // The string is built only after the parameters have passed the check.
        m_model.BuildParameterString(m_model.selected());
    }
    return true;
}

bool CPageFunction::OnApply() { return true; }

// Registers the factories for the model and its view. The view keeps a reference to the model, so
// the model must outlive it; a page of another type gets no view but a null pointer.
void installFunctionPage()
{
    sheetPageFactories().makeFunctionPage = [] { return std::make_unique<FunctionPageModel>(); };
    sheetPageFactories().makeFunctionPageOn = [](CVisuDoc* doc, CFunctionBuffer* buffer) -> std::unique_ptr<FunctionPage> {
        return std::make_unique<FunctionPageModel>(doc, buffer);
    };
    sheetPageFactories().makeFunctionPageView = [](FunctionPage& page, CVisuDoc* doc,
                                                   QWidget* parent) -> PropertyPage* {
        auto* model = dynamic_cast<FunctionPageModel*>(&page);
        return model ? new CPageFunction(*model, doc, parent) : nullptr;
    };
}
