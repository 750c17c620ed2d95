/*
 * Builds the sheet for editing one text list: a general page and an entry page over a single
 * TmibSheetModel, whose rows both pages' lists share. On the entry page, typed text goes into the
 * rows at once, while an edited range stays pending until SaveCurrent stores it, which happens
 * before another row, language or page is taken. showRow fills the edits from a row and drops a
 * pending range, so user actions that leave a row call SaveCurrent first. Programmatic changes run
 * under m_filling to keep the signal handlers quiet. Apply collects both pages and then has the
 * model check and store.
 */
#include "CSheetTMIB.h"

#include "CCBObjektName.h"
#include "CCharSet.h"
#include "CComboToolBar.h"
#include "CFieldListCtrl.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ListPageHelpers.h"
#include "ModalDialogs.h"
#include "PropertyEntry.h"
#include "QComboBoxTarget.h"
#include "SheetProtocol.h"
#include "SheetViewHelpers.h"
#include "TmibEntry.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The character set that the main window's font bar shows for this document; null when
// it shows none (no bar, another document, an empty list, a text panel's hidden list).
const CCharSet* fontBarCharSet(CVisuDoc* doc)
{
    const CComboToolBar* bar = CComboToolBar::instance();
    if (!doc || !bar || bar->document() != doc || !bar->isCharSetComboShown())
        return nullptr;
    const int position = bar->GetCurSel();
    if (position < 0)
        return nullptr;
    // The combo's item data is the index of the character set in the document, not the position in
    // the combo.
    const CCharSet* set = doc->charSet(bar->charSetCombo()->itemData(position).toInt());
    // The caller sizes its edits by the cell height, so a set without a font or with a height of 0
    // counts as none.
    return set && set->hasFont() && set->cellHeight() > 0 ? set : nullptr;
}

// The set's font, the edit as tall as one character cell within its frame.
void usePanelFont(QLineEdit* edit, const CCharSet& set)
{
    // The style adds its frame and margins to the content size, so the edit fits one cell under
    // any style; a cell height of 16 asks for 18 pixels of content. Only the height of the result
    // is used, the width stays with the layout.
    edit->setFont(set.font());
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    // The line edit keeps one pixel above and below its text.
    const QSize cell(edit->width(), set.cellHeight() + 2);
    edit->setFixedHeight(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, cell, edit).height());
}

}  // namespace

// ---- General page

CPageTMIB_General::CPageTMIB_General(TmibSheetModel& model, CFieldListCtrl* rows, QWidget* parent)
    : ListGeneralPage(TemplateId, parent), m_model(model), m_rows(rows)
{
    auto* grid = new QGridLayout(this);
    if (CVisuDoc* doc = model.document())
        m_names.Bind(doc->GetDatabase(), model.kind() == TmibSheetModel::Kind::TextList ? 1 : 0);
    m_comment = withId(new QLineEdit(this), IdComment);
    m_number = withId(new QSpinBox(this), IdNumber);
    m_number->setRange(0, TmibSheetModel::NumberFieldMax);
    auto* frame = withId(new QGroupBox(loadText(ListText::Option), this), IdOptionFrame);
    auto* options = new QHBoxLayout(frame);
    // Both buttons sit in the same frame and so exclude each other, which is why watching
    // m_option1 alone catches a change in either direction.
    m_option0 = withId(new QRadioButton(loadText(ListText::Option0), frame), IdOption0);
    m_option1 = withId(new QRadioButton(loadText(ListText::Option1), frame), IdOption1);
    options->addWidget(m_option0);
    options->addWidget(m_option1);
    options->addStretch();
    // The list arrives without a parent; the page takes ownership here.
    m_rows->setParent(this);
    SetDlgCtrlID(m_rows, IdRows);
    int row = 0;
    grid->addWidget(sheetLabel(this, ListText::Name), row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Group), row, 0);
    grid->addWidget(m_group, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Number, IdNumberLabel), row, 0);
    grid->addWidget(m_number, row++, 1);
    grid->addWidget(frame, row++, 0, 1, 2);
    grid->addWidget(m_rows, row++, 0, 1, 2);

    // The spin box and the option button also signal when FillControls sets them; m_filling keeps
    // that from marking the page as changed.
    auto modified = [this] {
        if (!m_filling)
            SetModified();
    };
    connect(m_comment, &QLineEdit::textEdited, this, modified);
    connect(m_number, &QSpinBox::valueChanged, this, modified);
    connect(m_option1, &QRadioButton::toggled, this, [this, modified] {
        modified();
        // The model must have the option before the reload, because the row lists ask the sheet's
        // ShowsListOption, which reads it from there.
        m_model.listOption = m_option1->isChecked() ? 1 : 0;
        m_rows->Reload(0, 0, -1);
    });
}

// Shows the model in the controls. The number field with its label and the option frame appear
// only for the kinds of list that the model says have them.
void CPageTMIB_General::FillControls()
{
    m_filling = true;
    CVisuDoc* doc = m_model.document();
    fillNames(doc, doc ? &m_names : nullptr, doc ? doc->nameList(TabTmib) : nullptr, m_model.name, m_model.objectId(),
              m_model.group);
    m_comment->setText(m_model.comment);
    m_number->setValue(m_model.numberField);
    (m_model.listOption == 1 ? m_option1 : m_option0)->setChecked(true);
    const bool text = m_model.numberFieldShown();
    showItem(this, IdNumber, text);
    showItem(this, IdNumberLabel, text);
    showItem(this, IdOptionFrame, m_model.listOptionShown());
    m_rows->Reload(m_model.kind() == TmibSheetModel::Kind::Semigraphic ? FieldEntryState::Character : 0, 0, -1);
    m_filling = false;
}

// Accepts the names first; if they are refused, the comment, number and option in the model stay
// as they were.
bool CPageTMIB_General::TakeControls()
{
    if (!takeNames(m_model.objectId(), &m_model.name, &m_model.group))
        return false;
    m_model.comment = m_comment->text();
    m_model.numberField = m_number->value();
    m_model.listOption = m_option1->isChecked() ? 1 : 0;
    return true;
}

bool CPageTMIB_General::OnKillActive() { return TakeControls(); }

// ---- Entry page

CPageTMIB_Attribut::CPageTMIB_Attribut(TmibSheetModel& model, CFieldListCtrl* general, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_general(general)
{
    CVisuDoc* doc = model.document();
    m_rows = withId(new CFieldListCtrl(this), IdRows);
    m_rows->Init(doc, model.rowHeader(), true);
    m_rows->ShareArrays(*general);
    m_text = withId(new QLineEdit(this), IdText);
    m_reference = withId(new QLineEdit(this), IdReference);
    m_reference->setReadOnly(true);
    m_editLanguage = withId(new QComboBox(this), IdEditLanguage);
    m_referenceLanguage = withId(new QComboBox(this), IdReferenceLanguage);
    m_first = withId(new QLineEdit(this), IdFirst);
    m_last = withId(new QLineEdit(this), IdLast);
    m_first->setMaxLength(6);
    m_last->setMaxLength(6);
    // The language combos are filled before their signals are connected, so choosing the initial
    // languages does not set off a save or a redraw.
    if (doc) {
        QComboBoxTarget edit(m_editLanguage);
        doc->FillLanguageCombo(edit, doc->currentLanguage(), 0);
        QComboBoxTarget reference(m_referenceLanguage);
        doc->FillLanguageCombo(reference, doc->referenceLanguage(), 1);
    }
    const CCharSet* panel = fontBarCharSet(doc);
    // A cell height of 16 still puts the reference text below the edited one; from 17 on the two
    // share a line.
    const bool sideBySide = panel && panel->cellHeight() > 16;
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->addWidget(m_rows, 0, 0, 1, 4);
    grid->addWidget(sheetLabel(this, ListText::EditLanguage), 1, 0);
    grid->addWidget(m_editLanguage, 1, 1);
    grid->addWidget(sheetLabel(this, ListText::ReferenceLanguage), 1, 2);
    grid->addWidget(m_referenceLanguage, 1, 3);
    grid->addWidget(sheetLabel(this, ListText::Text), 2, 0);
    if (sideBySide) {
        // Tall characters: the two texts stand side by side, each half as wide.
        grid->addWidget(m_text, 2, 1);
        grid->addWidget(sheetLabel(this, ListText::Reference), 2, 2);
        grid->addWidget(m_reference, 2, 3);
    } else {
        grid->addWidget(m_text, 2, 1, 1, 3);
        grid->addWidget(sheetLabel(this, ListText::Reference), 3, 0);
        grid->addWidget(m_reference, 3, 1, 1, 3);
    }
    // The label ids 1813 and 1814 are used again in showRow to hide the labels together with their
    // edits.
    grid->addWidget(sheetLabel(this, ListText::First, 1813), 4, 0);
    grid->addWidget(m_first, 4, 1);
    grid->addWidget(sheetLabel(this, ListText::Last, 1814), 4, 2);
    grid->addWidget(m_last, 4, 3);
    for (QLineEdit* edit : {m_text, m_reference}) {
        if (panel)
            usePanelFont(edit, *panel);
        else
            applyLanguageFont(doc, edit);
    }
    // The row keys act whichever control of the page has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Only controls that exist by now have the filter; one created later would handle Return, Up
    // and Down itself.
    m_rows->viewport()->installEventFilter(this);

    connect(m_rows->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_filling || current.row() == m_current)
                    return;
                // The wanted row is noted before saving, because SaveCurrent may reload the list
                // and the index would no longer hold.
                const int wanted = current.row();
                if (!SaveCurrent()) {
                    // The range was refused, so the selection goes back to the row being edited;
                    // without m_filling this would call the handler again.
                    m_filling = true;
                    m_rows->SelectItem(m_current);
                    m_filling = false;
                    return;
                }
                showRow(wanted);
            });
    connect(m_text, &QLineEdit::textEdited, this, &CPageTMIB_Attribut::onTextEdited);
    // textEdited reports typing only, so the values that showRow writes into the edits do not
    // count as a pending range.
    auto rangeEdited = [this] {
        m_rangeChanged = true;
        SetModified();
    };
    connect(m_first, &QLineEdit::textEdited, this, rangeEdited);
    connect(m_last, &QLineEdit::textEdited, this, rangeEdited);
    connect(m_editLanguage, &QComboBox::currentIndexChanged, this, &CPageTMIB_Attribut::onEditLanguage);
    connect(m_referenceLanguage, &QComboBox::currentIndexChanged, this, [this] { showRow(m_current); });
    connect(m_rows, &CFieldListCtrl::pageModified, this, [this] { SetModified(); });
    // The list changed its rows itself, so the range in the edits may belong to a row that moved
    // or is gone. Clearing m_current makes sure nothing is saved under the old number; a negative
    // row is shown as row 0.
    connect(m_rows, &CElementListCtrl::rowsChanged, this, [this](int row) {
        m_general->Reload(0, 0, -1);
        m_current = -1;
        showRow(std::max(0, row));
    });
}

void CPageTMIB_Attribut::FillControls()
{
    // Without the guard, the selection change during the reload could try to save a range typed
    // for the list shown before.
    m_filling = true;
    m_rows->Reload(0, 0, -1);
    m_filling = false;
    m_current = -1;
    // Starts on the last row of the list.
    showRow(m_rows->GetItemCount() - 1);
}

// Makes a row current and fills the edits from it. A pending range is lost here, since
// m_rangeChanged is cleared at the end, so callers save first.
void CPageTMIB_Attribut::showRow(int row)
{
    m_filling = true;
    m_current = row;
    if (row >= 0 && row < m_rows->GetItemCount())
        m_rows->SelectItem(row);
    const int language = m_editLanguage->currentData().toInt();
    const int reference = m_referenceLanguage->currentData().toInt();
    FieldListRows& rows = m_model.rows();
    const bool fresh = isNewEntry(row);
    // An edit language of 0 or less falls back to the language of the rows, whereas a reference
    // language of 0 or less leaves the reference text empty.
    m_text->setText(fresh ? QString() : rows.GetText(row, language > 0 ? language : rows.language()));
    m_reference->setText(fresh || reference <= 0 ? QString() : rows.GetText(row, reference));
    int first = 0, last = 0;
    bool rangeEditable = !m_model.numbered();
    // A new entry gets the range the model proposes. While the list has no rows yet, that proposal
    // can't be changed.
    if (fresh) {
        m_model.ProposeRange(&first, &last);
        if (rows.GetCount() == 0)
            rangeEditable = false;
    } else if (const FieldListRow* entry = rows.GetRow(row)) {
        first = entry->First;
        last = entry->Last;
        // The default entry has no range of its own: it shows 0 to 0, locked.
        if (entry->State == FieldEntryState::Default) {
            first = last = 0;
            rangeEditable = false;
        }
    }
    m_first->setText(QString::number(first));
    m_last->setText(QString::number(last));
    m_first->setEnabled(rangeEditable);
    m_last->setEnabled(rangeEditable);
    for (int id : {int(IdFirst), int(IdLast), 1813, 1814})
        showItem(this, id, !m_model.numbered());
    m_rangeChanged = false;
    m_filling = false;
}

// Stores a pending range and returns true if there was nothing to store, which includes a new
// entry, as that is created by typing its text. An empty or non-numeric edit is refused like a
// range the model rejects: the focus goes to the first value and the caller must stay on the row.
bool CPageTMIB_Attribut::SaveCurrent()
{
    if (!m_rangeChanged || m_current < 0 || isNewEntry(m_current))
        return true;
    bool okFirst = false, okLast = false;
    const int first = m_first->text().toInt(&okFirst);
    const int last = m_last->text().toInt(&okLast);
    // SaveRow takes the row by pointer and can hand back another position, so m_current is set
    // from it after the reload.
    int row = m_current;
    if (!okFirst || !okLast
        || m_model.SaveRow(&row, m_model.rows().GetText(m_current, m_model.rows().language()), first, last) != 0) {
        m_first->setFocus();
        return false;
    }
    m_rangeChanged = false;
    m_filling = true;
    m_rows->Reload(0, 0, -1);
    m_general->Reload(0, 0, -1);
    m_filling = false;
    m_current = row;
    return true;
}

void CPageTMIB_Attribut::onTextEdited(const QString& text)
{
    if (m_filling)
        return;
    SetModified();
    // The first text typed into the new entry creates the row. Typing "A" stores "A" with the
    // range shown, and showRow makes that row current; further letters then take the path for
    // existing rows below.
    if (isNewEntry(m_current)) {
        if (text.isEmpty())
            return;
        bool okFirst = false, okLast = false;
        const int first = m_first->text().toInt(&okFirst);
        const int last = m_last->text().toInt(&okLast);
        int row = -1;
        if (!okFirst || !okLast || m_model.SaveRow(&row, text, first, last) != 0) {
            // The entry was refused, so its text is cleared again: the edit must not show text
            // that no row holds.
            m_filling = true;
            m_text->clear();
            m_filling = false;
            m_first->setFocus();
            return;
        }
        m_filling = true;
        m_rows->Reload(0, 0, -1);
        m_general->Reload(0, 0, -1);
        m_filling = false;
        showRow(row);
        m_text->setFocus();
        return;
    }
    // A pending range goes first, since storing it can change m_current, and the text has to land
    // in the row's final position.
    if (!SaveCurrent())
        return;
    m_model.rows().SetText(m_current, text);
    m_rows->SetCurrentText(text, false);
    m_general->Reload(0, 0, -1);
}

void CPageTMIB_Attribut::onEditLanguage(int)
{
    if (m_filling)
        return;
    // Must come before the switch: SaveCurrent passes the text in the rows' current language along
    // with the range, and after setLanguage that would be the text of another language.
    if (!SaveCurrent())
        return;
    const int language = m_editLanguage->currentData().toInt();
    if (language > 0) {
        // The rows and each of the two lists keep a language of their own, so all three are set
        // before the reload.
        m_model.rows().setLanguage(language);
        m_rows->SetLanguage(language);
        m_general->SetLanguage(language);
    }
    m_filling = true;
    m_rows->Reload(0, 0, -1);
    m_general->Reload(0, 0, -1);
    m_filling = false;
    showRow(m_current);
}

bool CPageTMIB_Attribut::OnSetActive()
{
    if (m_model.objectId() == 0)
        SetModified();
    return true;
}

// Moves to a row by program; false means the pending range was refused and the current row stays.
bool CPageTMIB_Attribut::SelectRow(int row)
{
    if (!SaveCurrent())
        return false;
    showRow(row);
    return true;
}

bool CPageTMIB_Attribut::OnKillActive() { return SaveCurrent(); }

// Up goes one row back and stops at row 0; Return and Down go one row on. On the last row Return
// still saves the range, while Down does nothing. The number pad's Enter must arrive as Return, as
// eventFilter sees to.
void CPageTMIB_Attribut::OnRowKey(int key)
{
    const int last = m_rows->GetItemCount() - 1;
    if (key == Qt::Key_Up) {
        if (m_current > 0)
            SelectRow(m_current - 1);
        return;
    }
    if (m_current < last) {
        SelectRow(m_current + 1);
        return;
    }
    if (key != Qt::Key_Down)
        SaveCurrent();
}

std::unique_ptr<QMenu> CPageTMIB_Attribut::BuildTextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // One number serves as text id and as action data, so the chosen action's data can go straight
    // to OnTextCommand.
    auto add = [&](int command, bool enabled) {
        QAction* action = menu->addAction(loadText(unsigned(command)));
        action->setData(command);
        action->setEnabled(enabled);
    };
    add(CmdCharTable, true);
    menu->addSeparator();
    add(CmdCopy, m_text->hasSelectedText());
    add(CmdCut, m_text->hasSelectedText());
    add(CmdPaste, true);
    add(CmdSelectAll, !m_text->text().isEmpty());
    add(CmdUndo, m_text->isUndoAvailable());
    // The caller owns the menu although the page is its parent; Qt takes a deleted child off its
    // parent's list, so it isn't deleted twice.
    return menu;
}

void CPageTMIB_Attribut::OnTextCommand(int command)
{
    // Comparing with the text before the command keeps Copy and Select all from touching the row.
    const QString before = m_text->text();
    switch (command) {
    case CmdCharTable: pasteFromCharTable(m_model.document(), this, m_text); break;
    case CmdCopy: m_text->copy(); break;
    case CmdCut: m_text->cut(); break;
    case CmdPaste: m_text->paste(); break;
    case CmdSelectAll: m_text->selectAll(); break;
    case CmdUndo: m_text->undo(); break;
    default: return;
    }
    // The changed text goes into the row as typing would put it.
    if (m_text->text() != before)
        onTextEdited(m_text->text());
    SetModified();
    m_text->setFocus();
}

bool CPageTMIB_Attribut::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These keys are taken from every filtered control, so Up and Down in a language combo
        // move through the rows instead of changing the language.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
            OnRowKey(key == Qt::Key_Enter ? int(Qt::Key_Return) : key);
            return true;
        }
    }
    // Replaces the line edit's own menu for the entry text only; the other edits keep theirs. exec
    // returns null when the menu is closed without a choice.
    if (watched == m_text && event->type() == QEvent::ContextMenu) {
        std::unique_ptr<QMenu> menu = BuildTextMenu();
        if (QAction* chosen = menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos()))
            OnTextCommand(chosen->data().toInt());
        return true;
    }
    return ObjectPage::eventFilter(watched, event);
}

// ---- Sheet

namespace {

// Hands the page's Apply to the sheet, since storing needs the entry page too; 1 from the sheet
// counts as success.
class TmibGeneralInSheet final : public CPageTMIB_General {
public:
    TmibGeneralInSheet(CSheetTMIB* sheet, TmibSheetModel& model, CFieldListCtrl* rows)
        : CPageTMIB_General(model, rows, sheet), m_sheet(sheet)
    {
    }
    bool OnApply() override { return m_sheet->OnSheetApply() == 1; }

private:
    CSheetTMIB* m_sheet;
};

}  // namespace

CSheetTMIB::CSheetTMIB(CVisuDoc* doc, const QString* name, QWidget* parent)
    : ObjectSheet(loadText(TmibSheetModel::TextCaption), doc, parent),
      m_model(m_rowData, TmibSheetModel::Kind::TextList)
{
    // The model is initialised first because the row lists and pages take their document and row
    // header from it. The general row list is created before the pages since both are given it.
    m_model.Init(doc, name);
    auto* generalRows = new CFieldListCtrl;
    generalRows->Init(doc, m_model.rowHeader(), false);
    generalRows->rows().ShareArrays(m_rowData);
    generalRows->SetListOptionQuery([this] { return ShowsListOption(); });
    // The list on the general page is for looking only; entries are edited on the entry page.
    generalRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_general = new TmibGeneralInSheet(this, m_model, generalRows);
    m_attributes = new CPageTMIB_Attribut(m_model, generalRows, this);
    m_attributes->rowList()->SetListOptionQuery([this] { return ShowsListOption(); });
    AddPage(m_general, loadText(ListText::General));
    AddPage(m_attributes, loadText(ListText::Entries));
    // The given name belongs to no stored list, so Apply is hidden.
    if (name && !name->isEmpty() && m_model.objectId() == 0)
        SetApplyVisible(false);
    m_general->connectSheet(m_model, m_attributes, [this] { Refill(); });
}

void CSheetTMIB::Refill()
{
    m_general->FillControls();
    m_attributes->FillControls();
}

CSheetTMIB::~CSheetTMIB()
{
    // The pages refer to m_model and are deleted while it still exists; Qt's own child cleanup
    // would run only after the sheet's members are gone.
    delete m_general;
    delete m_attributes;
}

bool CSheetTMIB::ShowsListOption() const
{
    // Both row lists ask this through their queries, so the answer follows the model at the time
    // of the call rather than at creation.
    return m_general && m_model.listOptionShown() && m_model.listOption == 1;
}

int CSheetTMIB::Read(qint32 id)
{
    const int rc = m_model.Read(id);
    // Turning into a copy precedes Refill so that the controls show the copy; the read's result is
    // returned unchanged.
    if (document() && document()->currentCommand() == SheetCommand::CopyAs) {
        m_model.TurnIntoCopy();
    }
    Refill();
    return rc;
}

int CSheetTMIB::OnSheetApply()
{
    if (!m_general->TakeControls()) {
        SetActivePage(m_general);
        return 0;
    }
    // The pending range has to be in the rows before the model checks them. A failure in either
    // step brings up the entry page, where it can be corrected.
    if (!m_attributes->SaveCurrent() || !m_model.CheckApply()) {
        SetActivePage(m_attributes);
        return 0;
    }
    if (m_model.StoreAll() != 0)
        return 0;
    // The name combo now names the stored list.
    m_general->FillControls();
    return 1;
}

int OnPropertyTMIB(CVisuDoc* doc, const QString* name)
{
    return RunTmibEntry<CSheetTMIB>(doc, name, TmibSheetModel::Kind::TextList, CrossRefCode::TextList);
}
