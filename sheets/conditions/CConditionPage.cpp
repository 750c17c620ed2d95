/*
 * Moves the record under edit between a ConditionEditorModel and the page's widgets. ShowCondition
 * copies the model's edit record into the controls and collect reads it back; AcceptCondition
 * creates unknown variables, collects, lets the model accept and redraws. Typed text, picked names
 * and the join report through edited(), which stays quiet while m_filling says the page itself is
 * writing to the controls. Subclasses join in through showExtra, collectExtra and
 * createUnknownExtra.
 */
#include "CConditionPage.h"

#include "CCBObjektNameEdit.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "TypedCombos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

CConditionPage::CConditionPage(int templateId, ConditionEditorModel& editor, CVisuDoc* doc, const Ids& ids,
                               QWidget* parent)
    : ObjectPage(templateId, parent), m_editor(editor), m_doc(doc), m_ids(ids)
{
    m_grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    SetDlgCtrlID(m_list, ids.list);
    // Grid rows 1 and 5 stay free here: CPageDark puts its element in row 1, and both subclasses
    // put their extras in row 5.
    m_grid->addWidget(m_list, 0, 0, 1, 5);
    m_first = makeOperand(2, 55712, ids.op1, ids.type1, ids.picker1, ids.constant1, ids.open1);
    m_second = makeOperand(3, 55713, ids.op2, ids.type2, ids.picker2, ids.constant2, ids.open2);
    m_join = new QComboBox(this);
    SetDlgCtrlID(m_join, ids.join);
    // Index 0 joins with "and", 1 with "or", and 2 means no join. The model stores these indices,
    // so the order of the texts is fixed.
    for (unsigned i = 0; i < 3; ++i)
        m_join->addItem(loadText(ConditionEditorModel::TextJoins + i));
    m_grid->addWidget(new QLabel(loadText(55714), this), 4, 0);
    m_grid->addWidget(m_join, 4, 1);
    auto* accept = new QPushButton(loadText(55717), this);
    SetDlgCtrlID(accept, ids.accept);
    m_grid->addWidget(accept, 6, 3, 1, 2, Qt::AlignRight);
    m_grid->setRowStretch(0, 1);
    m_grid->setColumnStretch(3, 1);

    // Mouse presses arrive at the viewport and keys at the list itself, so the filter is needed on
    // both.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    // Handles row changes the list makes itself, such as a click with no edit pending. The
    // m_filling test keeps FillList's rebuild from changing the model's line.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0 || row == m_editor.selectedLine())
            return;
        m_editor.SelectLine(row);
        ShowCondition();
    });
    connect(m_join, &QComboBox::activated, this, [this] { edited(); });
    connect(accept, &QPushButton::clicked, this, [this] { AcceptCondition(); });
}

// Builds one comparison row. The page owns the widgets, so the lambdas can keep copies of the
// struct of pointers. Row 2 is operand 1 and row 3 operand 2, so moving a row also means changing
// the test that sets which.
CConditionPage::Operand CConditionPage::makeOperand(int row, unsigned title, int opId, int typeId, int pickerId,
                                                    int constantId, int openId)
{
    Operand o;
    o.pickerId = pickerId;
    o.op = new QComboBox(this);
    SetDlgCtrlID(o.op, opId);
    // Eight entries, because the model packs an operator into three bits; index 0 marks the
    // comparison as unused.
    for (unsigned i = 0; i < 8; ++i)
        o.op->addItem(loadText(ConditionEditorModel::TextOperators + i));
    o.type = new CTypeLetterCombo(this);
    SetDlgCtrlID(o.type, typeId);
    o.type->SetSource(m_doc, QStringLiteral("KAD"), QChar('K'));
    o.type->Fill(QChar('K'));
    o.picker = new CCBObjektNameEdit(this);
    SetDlgCtrlID(o.picker, pickerId);
    o.constant = new QLineEdit(this);
    SetDlgCtrlID(o.constant, constantId);
    o.open = new QPushButton(QStringLiteral("…"), this);
    SetDlgCtrlID(o.open, openId);
    o.open->setToolTip(loadText(SheetText::Properties));
    o.open->setFixedWidth(o.open->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
    m_grid->addWidget(new QLabel(loadText(title), this), row, 0);
    m_grid->addWidget(o.op, row, 1);
    m_grid->addWidget(o.type, row, 2);
    // Picker and constant share one cell; showOperand shows one and hides the other.
    m_grid->addWidget(o.picker, row, 3);
    m_grid->addWidget(o.constant, row, 3);
    m_grid->addWidget(o.open, row, 4);
    const int which = row == 2 ? 1 : 2;
    // activated fires on a user's choice but not on setCurrentIndex, so ShowCondition does not
    // come back through here. With operator 0 at most one comparison is left, and the combo
    // follows the model's own reset of the join to 2.
    connect(o.op, &QComboBox::activated, this, [this, which](int index) {
        m_editor.SetOperator(which, index);
        if (index == 0)
            m_join->setCurrentIndex(2);
    });
    connect(o.type, &QComboBox::activated, this, [this, o, which] {
        const char letter = char(o.type->currentData().toInt());
        m_editor.SetOperandType(which, letter);
        o.type->Fill(QChar(letter));
        showOperand(o, letter, QStringLiteral("0"), 0);
    });
    connect(o.constant, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(o.picker, &QComboBox::currentTextChanged, this, [this, o] {
        o.open->setEnabled(o.picker->GetID() > 0);
        edited();
    });
    connect(o.open, &QPushButton::clicked, this, [o] { o.picker->EditSelected(-1); });
    return o;
}

void CConditionPage::edited()
{
    if (!m_filling)
        m_editor.MarkEdited();
}

// List row and model line are the same number, row 0 being the line for a new condition.
void CConditionPage::FillList()
{
    m_filling = true;
    m_list->clear();
    m_list->addItems(m_editor.Lines());
    m_list->setCurrentRow(m_editor.selectedLine());
    m_filling = false;
}

// Types 'A' and 'D' bind the picker to var and ignore text; other letters show text and ignore
// var. With var 0 there is nothing to open, so the button is disabled.
void CConditionPage::showOperand(const Operand& o, char type, const QString& text, qint32 var)
{
    o.type->Fill(QChar(type));
    const bool variable = type == 'A' || type == 'D';
    o.picker->setVisible(variable);
    o.constant->setVisible(!variable);
    o.open->setEnabled(variable && var > 0);
    if (variable)
        o.picker->Init(m_doc, type, var, o.pickerId, 0);
    else
        o.constant->setText(text);
}

void CConditionPage::ShowCondition()
{
    // The earlier value is put back instead of false, so a caller that is already filling stays
    // protected.
    const bool was = m_filling;
    m_filling = true;
    const ConditionEdit& e = m_editor.edit;
    m_first.op->setCurrentIndex(e.op1);
    m_second.op->setCurrentIndex(e.op2);
    showOperand(m_first, e.type1, e.text1, e.var1);
    showOperand(m_second, e.type2, e.text2, e.var2);
    m_join->setCurrentIndex(e.join);
    showExtra();
    m_filling = was;
}

// Reads constant and picker whatever the type is; the model later uses the one the type calls for.
void CConditionPage::collect()
{
    ConditionEdit& e = m_editor.edit;
    e.op1 = m_first.op->currentIndex();
    e.op2 = m_second.op->currentIndex();
    e.join = m_join->currentIndex();
    auto operand = [](const Operand& o, char& type, QString& text, qint32& var, QString& name) {
        type = char(o.type->currentData().toInt());
        text = o.constant->text();
        var = qint32(o.picker->GetID());
        name = o.picker->currentText();
    };
    operand(m_first, e.type1, e.text1, e.var1, e.name1);
    operand(m_second, e.type2, e.text2, e.var2, e.name2);
    collectExtra();
}

// True means the accept may go on: the operand is a constant, the name is empty, or the name has
// an id by now. An empty name is left for CheckCondition to refuse.
bool CConditionPage::createUnknown(CCBObjektNameEdit* picker, char letter)
{
    const QString text = picker->currentText();
    if ((letter != 'A' && letter != 'D') || text.trimmed().isEmpty())
        return true;
    const long id = picker->GetID();
    // Filling the list on first use may show the name the picker was bound to instead.
    if (picker->currentText() != text)
        picker->setEditText(text);
    if (id > 0)
        return true;
    if (picker->ValidateOrCreate(letter, m_doc, nullptr) > 0)
        return true;
    picker->setFocus();
    return false;
}

bool CConditionPage::createUnknownVariables()
{
    if (!createUnknownExtra())
        return false;
    for (const Operand* o : {&m_first, &m_second}) {
        // An operand with operator 0 is skipped because its value is dropped on accept, so a
        // leftover name there creates no variable.
        if (o->op->currentIndex() != 0 && !createUnknown(o->picker, char(o->type->currentData().toInt())))
            return false;
    }
    return true;
}

bool CConditionPage::AcceptCondition()
{
    // Has to run before collect, which reads the picker ids and would otherwise miss a variable
    // created just now.
    if (!createUnknownVariables())
        return false;
    collect();
    m_editor.describeFromEdit = true;
    const bool accepted = m_editor.AcceptCondition();
    m_editor.describeFromEdit = false;
    if (!accepted) {
        // The model has shown its message but does not hand back the failing control, so the
        // unchanged edit is checked again to find where the focus belongs.
        ConditionFailure failure;
        m_editor.CheckCondition(&failure);
        if (QWidget* w = GetDlgItem(this, failure.control))
            w->setFocus();
        return false;
    }
    if (m_editor.modified)
        SetModified(true);
    FillList();
    ShowCondition();
    return true;
}

bool CConditionPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const int line = m_list->row(m_list->itemAt(mouse->position().toPoint()));
        // With no edit pending the list handles the click itself and currentRowChanged selects the
        // line. A click below the last item gives row -1 and passes through too.
        if (line < 0 || line == m_editor.selectedLine() || !m_editor.unacceptedEdit)
            return false;
        // The press is swallowed whatever the answer, so after a refusal the list stays on its old
        // row.
        if (m_editor.ClickLine(line)) {
            FillList();
            ShowCondition();
        }
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (m_editor.DeleteSelected()) {
            if (m_editor.modified)
                SetModified(true);
            FillList();
            ShowCondition();
        }
        return true;
    }
    return ObjectPage::eventFilter(watched, event);
}

void CConditionPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        AcceptCondition();
        event->accept();
        return;
    }
    ObjectPage::keyPressEvent(event);
}

bool CConditionPage::OnSetActive()
{
    RememberPage();
    return true;
}

bool CConditionPage::OnKillActive()
{
    return m_editor.LeavePage();
}
