/*
 * Shows the print record and its triggers in two pages and moves the values between controls and
 * models. On each page FillControls copies model to controls and Collect copies them back, while
 * changed marks both page and model as modified unless a fill is running. The first page reloads
 * its format fields when another base record is chosen. The trigger page feeds its pickers to the
 * model after an edit and lets the model decide which outputs are enabled. Leaving a page collects
 * it, and the trigger page first creates objects for typed names that have none.
 */
#include "CPagePrintBase.h"

#include "CCBObjektNameEdit.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

QSpinBox* spin(QWidget* parent, int id)
{
    auto* box = withId(new QSpinBox(parent), id);
    box->setRange(0, 9999);
    return box;
}

}  // namespace

// ---- first page

CPagePrintBase::CPagePrintBase(PrintBaseModel& model, CVisuDoc* doc, QWidget* parent)
    : ObjectPage(PrintBaseModel::TemplateId, parent), m_model(model), m_doc(doc)
{
    using M = PrintBaseModel;
    auto* grid = new QGridLayout(this);
    m_name = withId(new QLineEdit(this), M::IdName);
    m_name->setMaxLength(26);
    m_group = withId(new QComboBox(this), M::IdGroup);
    m_group->setEditable(true);
    m_base = withId(new QComboBox(this), M::IdBase);
    m_pageNumber = withId(new CCBObjektNameEdit(this), M::IdPageNumber);
    auto* open = withId(new QPushButton(QStringLiteral("…"), this), M::IdPageNumberButton);
    m_columns = withId(new QComboBox(this), M::IdColumns);
    m_border = spin(this, M::IdBorder);
    m_lines = spin(this, M::IdLines);
    m_head = spin(this, M::IdHeadLines);
    m_foot = spin(this, M::IdFootLines);
    m_comment = withId(new QLineEdit(this), M::IdComment);
    int row = 0;
    grid->addWidget(sheetLabel(this, SheetText::Name), row, 0);
    grid->addWidget(m_name, row++, 1, 1, 3);
    grid->addWidget(sheetLabel(this, SheetText::Group), row, 0);
    grid->addWidget(m_group, row++, 1, 1, 3);
    grid->addWidget(sheetLabel(this, 80020), row, 0);
    grid->addWidget(m_base, row++, 1, 1, 3);
    grid->addWidget(sheetLabel(this, 80021), row, 0);
    grid->addWidget(m_pageNumber, row, 1, 1, 2);
    grid->addWidget(open, row++, 3);
    grid->addWidget(sheetLabel(this, 80022), row, 0);
    grid->addWidget(m_columns, row, 1);
    grid->addWidget(sheetLabel(this, 80023), row, 2);
    grid->addWidget(m_border, row++, 3);
    grid->addWidget(sheetLabel(this, 80024), row, 0);
    grid->addWidget(m_lines, row, 1);
    grid->addWidget(sheetLabel(this, 80025), row, 2);
    grid->addWidget(m_head, row++, 3);
    grid->addWidget(sheetLabel(this, 80026), row, 2);
    grid->addWidget(m_foot, row++, 3);
    grid->addWidget(sheetLabel(this, SheetText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The position in this list is the model's columnEntry, so the order of the parts matters.
    // Empty parts are dropped: "A||B" gives A at 0 and B at 1.
    for (const QString& entry : loadText(PrintBaseModel::TextColumns).split(u'|', Qt::SkipEmptyParts))
        m_columns->addItem(entry);
    // textEdited and activated fire only for the user, but editTextChanged, valueChanged and
    // currentTextChanged also fire when code sets a value; changed relies on m_filling to ignore
    // those.
    connect(m_name, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_comment, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_group, &QComboBox::editTextChanged, this, [this] { changed(); });
    connect(m_columns, &QComboBox::activated, this, [this] { changed(); });
    for (QSpinBox* box : {m_border, m_lines, m_head, m_foot})
        connect(box, &QSpinBox::valueChanged, this, [this] { changed(); });
    connect(m_pageNumber, &QComboBox::currentTextChanged, this, [this] { changed(); });
    connect(m_base, &QComboBox::activated, this, [this] {
        const qint32 id = qint32(m_base->currentData().toInt());
        // Choosing the same base again keeps format values that were typed but not collected; a
        // different one replaces them with what ApplyBase leaves in the model.
        if (id != m_model.baseId) {
            m_model.ApplyBase(id);
            ShowFormat();
        }
        changed();
    });
    connect(open, &QPushButton::clicked, this, [this] { m_pageNumber->EditSelected(-1); });
}

void CPagePrintBase::changed()
{
    if (m_filling)
        return;
    m_model.modified = true;
    SetModified(true);
}

// The previous m_filling is put back instead of false, since FillControls calls this inside its
// own guard and the base handler calls it without one.
void CPagePrintBase::ShowFormat()
{
    const bool was = m_filling;
    m_filling = true;
    m_columns->setCurrentIndex(m_model.columnEntry);
    m_border->setValue(m_model.border);
    m_lines->setValue(m_model.lines);
    m_head->setValue(m_model.headLines);
    m_foot->setValue(m_model.footLines);
    for (QWidget* w : std::initializer_list<QWidget*>{m_columns, m_border, m_lines, m_head, m_foot})
        w->setEnabled(m_model.formatEnabled());
    m_filling = was;
}

void CPagePrintBase::FillControls()
{
    m_filling = true;
    m_name->setText(m_model.name);
    m_group->clear();
    if (m_doc) {
        if (CNameList* groups = m_doc->nameList(TabGroup)) {
            groups->GetList();
            for (int i = 0; i < groups->GetCount(); ++i)
                if (!groups->GetName(i).isEmpty())
                    m_group->addItem(groups->GetName(i));
        }
    }
    // Set after the entries, because adding the first item to an empty combo box selects it and
    // overwrites the edit text.
    m_group->setEditText(m_model.group);
    m_base->clear();
    for (const auto& base : m_model.BaseRecords())
        m_base->addItem(base.second, base.first);
    // findData gives -1 for a base that is not listed, and qMax turns that into the first entry.
    m_base->setCurrentIndex(qMax(0, m_base->findData(m_model.baseId)));
    m_base->setEnabled(m_model.type() == 10);
    m_pageNumber->Init(m_doc, 'A', m_model.pageNumberId, PrintBaseModel::IdPageNumber, 0);
    m_comment->setText(m_model.comment);
    ShowFormat();
    m_filling = false;
    SetModified(m_model.modified);
}

void CPagePrintBase::Collect()
{
    m_model.name = m_name->text();
    m_model.group = m_group->currentText();
    m_model.baseId = qint32(m_base->currentData().toInt());
    // An emptied picker means no page number, so 0 is stored without asking it for an id.
    m_model.pageNumberId = m_pageNumber->currentText().trimmed().isEmpty() ? 0 : qint32(m_pageNumber->GetID());
    m_model.comment = m_comment->text();
    m_model.columnEntry = qMax(0, m_columns->currentIndex());
    m_model.border = m_border->value();
    m_model.lines = m_lines->value();
    m_model.headLines = m_head->value();
    m_model.footLines = m_foot->value();
}

void CPagePrintBase::FocusControl(int controlId)
{
    if (QWidget* w = GetDlgItem(this, controlId)) {
        if (sheet())
            sheet()->SetActivePage(this);
        w->setFocus();
    }
}

bool CPagePrintBase::OnSetActive()
{
    RememberPage();
    // With command 32898 the page counts as changed as soon as it is shown, even if nothing was
    // edited.
    if (m_doc && m_doc->currentCommand() == 32898) {
        m_model.modified = true;
        SetModified(true);
    }
    return true;
}

bool CPagePrintBase::OnKillActive()
{
    Collect();
    ForgetPage();
    return true;
}

// Only a return of 1 counts as stored: CSheetPrint hands in OnSheetApply, which gives 0 after a
// failed check or store. Without a callback the page just collects and accepts.
bool CPagePrintBase::OnApply()
{
    Collect();
    return applyToSheet ? applyToSheet() == 1 : true;
}

// ---- trigger page

CPagePrintTrigger::CPagePrintTrigger(PrintTriggerModel& model, CVisuDoc* doc, QWidget* parent)
    : ObjectPage(PrintTriggerModel::TemplateId, parent), m_model(model), m_doc(doc)
{
    using M = PrintTriggerModel;
    auto* grid = new QGridLayout(this);
    const unsigned labels[M::PickerCount] = {80031, 80032, 80033, 80034, 80035, 80036, 80037, 80038};
    // The index p ties label, picker, button and model entry together, so the label array must
    // follow the order of PickerIds and ButtonIds.
    for (int p = 0; p < M::PickerCount; ++p) {
        m_pickers[p] = withId(new CCBObjektNameEdit(this), M::PickerIds[p]);
        auto* open = withId(new QPushButton(QStringLiteral("…"), this), M::ButtonIds[p]);
        grid->addWidget(sheetLabel(this, labels[p]), p, 0);
        grid->addWidget(m_pickers[p], p, 1);
        grid->addWidget(open, p, 2);
        connect(open, &QPushButton::clicked, this, [this, p] { m_pickers[p]->EditSelected(-1); });
        connect(m_pickers[p], &QComboBox::currentTextChanged, this, [this] {
            changed();
            updateEnabled();
        });
    }
    m_immediate = withId(new QCheckBox(loadText(80039), this), M::IdImmediate);
    m_printerAlways = withId(new QCheckBox(loadText(80040), this), M::IdPrinterAlways);
    m_diskAlways = withId(new QCheckBox(loadText(80041), this), M::IdDiskAlways);
    m_append = withId(new QCheckBox(loadText(80042), this), M::IdAppend);
    int row = M::PickerCount;
    for (QCheckBox* box : {m_immediate, m_printerAlways, m_diskAlways, m_append}) {
        grid->addWidget(box, row++, 0, 1, 3);
        // Collect runs before updateEnabled so that the model judges with the new check marks.
        connect(box, &QCheckBox::clicked, this, [this] {
            Collect();
            changed();
            updateEnabled();
        });
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

void CPagePrintTrigger::changed()
{
    if (m_filling)
        return;
    m_model.modified = true;
    SetModified(true);
}

void CPagePrintTrigger::FillControls()
{
    m_filling = true;
    using M = PrintTriggerModel;
    for (int p = 0; p < M::PickerCount; ++p) {
        const M::Picker picker = M::Picker(p);
        m_pickers[p]->Init(m_doc, M::letterOf(picker), m_model.id(picker), M::PickerIds[p], 0);
        // A picker without an object id shows the model's text instead, for example a number typed
        // as cycle time.
        if (m_model.id(picker) == 0)
            m_pickers[p]->setEditText(m_model.text(picker));
    }
    // One bit for each box: 0x88 checks immediate and append and leaves both always boxes clear.
    // Collect builds the same bits.
    m_immediate->setChecked(m_model.state & 0x80);
    m_printerAlways->setChecked(m_model.state & 0x40);
    m_diskAlways->setChecked(m_model.state & 0x20);
    m_append->setChecked(m_model.state & 0x08);
    updateEnabled();
    m_filling = false;
    m_model.modified = false;
    SetModified(false);
}

// Hands the current texts and ids to the model first, because enabled answers from the model and
// not from the controls. Disabled pickers are passed with their text here, whereas Collect blanks
// them.
void CPagePrintTrigger::updateEnabled()
{
    using M = PrintTriggerModel;
    for (int p = 0; p < M::PickerCount; ++p)
        m_model.SetPicker(M::Picker(p), m_pickers[p]->currentText().trimmed(), qint32(m_pickers[p]->GetID()));
    m_printerAlways->setEnabled(m_model.enabled(M::IdPrinterAlways));
    m_diskAlways->setEnabled(m_model.enabled(M::IdDiskAlways));
    const bool file = m_model.enabled(M::IdAppend);
    m_append->setEnabled(file);
    m_pickers[M::FileName]->setEnabled(file);
    if (QWidget* b = GetDlgItem(this, M::ButtonIds[M::FileName]))
        b->setEnabled(file);
    // A number typed for the cycle time is a constant: nothing to open.
    const QString cycle = m_pickers[M::Cycle]->currentText().trimmed();
    if (QWidget* b = GetDlgItem(this, M::ButtonIds[M::Cycle]))
        b->setEnabled(!cycle.isEmpty() && cycle.front().isLetter());
}

// What is disabled is stored as empty: a grey picker gives no text and id 0, a grey box gives no
// bit even when checked. With immediate and append both checked but append disabled, state is
// 0x80, not 0x88.
void CPagePrintTrigger::Collect()
{
    using M = PrintTriggerModel;
    for (int p = 0; p < M::PickerCount; ++p) {
        const QString text = m_pickers[p]->isEnabled() ? m_pickers[p]->currentText().trimmed() : QString();
        m_model.SetPicker(M::Picker(p), text, text.isEmpty() ? 0 : qint32(m_pickers[p]->GetID()));
    }
    quint8 state = 0;
    if (m_immediate->isChecked())
        state |= 0x80;
    if (m_printerAlways->isChecked() && m_printerAlways->isEnabled())
        state |= 0x40;
    if (m_diskAlways->isChecked() && m_diskAlways->isEnabled())
        state |= 0x20;
    if (m_append->isChecked() && m_append->isEnabled())
        state |= 0x08;
    m_model.state = state;
}

void CPagePrintTrigger::FocusControl(int controlId)
{
    if (QWidget* w = GetDlgItem(this, controlId)) {
        if (sheet())
            sheet()->SetActivePage(this);
        w->setFocus();
    }
}

bool CPagePrintTrigger::OnSetActive()
{
    RememberPage();
    return true;
}

// Goes through the pickers in order and stops at the first name left without an object; objects
// created before it are not undone here, and later pickers are not tried. Disabled and empty
// pickers and those with an id are passed over.
bool CPagePrintTrigger::CreateUnknownObjects()
{
    using M = PrintTriggerModel;
    for (int p = 0; p < M::PickerCount; ++p) {
        CCBObjektNameEdit* picker = m_pickers[p];
        const QString text = picker->currentText().trimmed();
        if (!picker->isEnabled() || text.isEmpty() || picker->GetID() > 0)
            continue;
        // A number in the cycle picker is a constant, not a name.
        if (p == M::Cycle && !text.front().isLetter())
            continue;
        if (picker->ValidateOrCreate(M::letterOf(M::Picker(p)), m_doc, nullptr) <= 0) {
            FocusControl(M::PickerIds[p]);
            return false;
        }
    }
    return true;
}

bool CPagePrintTrigger::OnKillActive()
{
    // Creation has to come before Collect, which reads the ids of the new objects from the
    // pickers. When it fails, nothing is collected and ForgetPage is not called.
    if (!CreateUnknownObjects())
        return false;
    Collect();
    ForgetPage();
    return true;
}
