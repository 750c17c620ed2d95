/*
 * Edits the indexing of a variable: an on/off switch, an index variable, an offset, a count and a
 * step. User edits mark the model through changed(), while the values typed or chosen in the
 * fields reach it in exchange(), which runs when the page is left. The check box is the exception
 * and writes to the model on the click. A name not found in the list opens the property editor in
 * the middle of the exchange, and the page then stays open to show the result. What is enabled
 * depends on the switch and on the device family of the document.
 */
#include "CPageIndex.h"

#include "AmibValues.h"
#include "CCBObjektNameEdit.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "IndexPageModel.h"
#include "LanguagePack.h"
#include "SheetProtocol.h"
#include "SheetTexts.h"
#include "UserMessages.h"
#include "ValueChecks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr unsigned TextNotCreated = 51213;

// The labels get ids so that enableControls can find them with GetDlgItem and grey them together
// with their fields.
constexpr int LabelVariable = 1455, LabelOffset = 1457, LabelCount = 1459, LabelStep = 1461;

QLabel* label(QWidget* parent, unsigned text, int id)
{
    auto* l = new QLabel(loadText(text), parent);
    SetDlgCtrlID(l, id);
    return l;
}

}  // namespace

CPageIndex::CPageIndex(IndexPageModel& model, CVisuDoc* doc, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_doc(doc)
{
    auto* grid = new QGridLayout(this);
    m_enabled = new QCheckBox(loadText(SheetText::IndexOn), this);
    SetDlgCtrlID(m_enabled, IndexPageModel::IdEnabled);
    m_variable = new CCBObjektNameEdit(this);
    SetDlgCtrlID(m_variable, IndexPageModel::IdVariable);
    m_offset = new CCBObjektNameEdit(this);
    SetDlgCtrlID(m_offset, IndexPageModel::IdOffset);
    m_variableButton = new QPushButton(QStringLiteral("…"), this);
    SetDlgCtrlID(m_variableButton, IndexPageModel::IdVariableButton);
    m_offsetButton = new QPushButton(QStringLiteral("…"), this);
    SetDlgCtrlID(m_offsetButton, IndexPageModel::IdOffsetButton);
    for (QPushButton* button : {m_variableButton, m_offsetButton}) {
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
        button->setToolTip(loadText(SheetText::Properties));
    }
    m_count = new QLineEdit(this);
    SetDlgCtrlID(m_count, IndexPageModel::IdCount);
    m_step = new QLineEdit(this);
    SetDlgCtrlID(m_step, IndexPageModel::IdStep);

    grid->addWidget(m_enabled, 0, 0, 1, 3);
    grid->addWidget(label(this, SheetText::IndexVariable, LabelVariable), 1, 0);
    grid->addWidget(m_variable, 1, 1);
    grid->addWidget(m_variableButton, 1, 2);
    grid->addWidget(label(this, SheetText::Offset, LabelOffset), 2, 0);
    grid->addWidget(m_offset, 2, 1);
    grid->addWidget(m_offsetButton, 2, 2);
    grid->addWidget(label(this, SheetText::Count, LabelCount), 3, 0);
    grid->addWidget(m_count, 3, 1);
    grid->addWidget(label(this, SheetText::Step, LabelStep), 4, 0);
    grid->addWidget(m_step, 4, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    // The clicked signal comes from the user only, so setChecked in FillControls does not end up
    // here. The state must be stored now because exchange() reads m_model.enabled and not the box.
    connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) {
        m_model.enabled = on;
        changed();
        enableControls();
    });
    for (QLineEdit* edit : {m_count, m_step})
        connect(edit, &QLineEdit::textEdited, this, &CPageIndex::changed);
    connect(m_variableButton, &QPushButton::clicked, this, [this] { m_variable->EditSelected(-1); });
    connect(m_offsetButton, &QPushButton::clicked, this, [this] { m_offset->EditSelected(-1); });
    FillControls();
}

void CPageIndex::FillControls()
{
    // While this is set, changed() returns at once, so combo notifications raised during filling
    // do not mark the model as changed.
    m_filling = true;
    m_enabled->setChecked(m_model.enabled);
    m_variable->InitByName(m_doc, 'A', m_model.variableText, IndexPageModel::IdVariable, 0);
    m_offset->InitByName(m_doc, 'A', m_model.offsetText, IndexPageModel::IdOffset, OBJNAME_ALLOW_VALUE);
    m_count->setText(QString::number(m_model.count));
    m_step->setText(QString::number(m_model.step));
    enableControls();
    m_filling = false;
}

void CPageIndex::enableControls()
{
    const bool on = m_model.enabled;
    for (QWidget* w : {static_cast<QWidget*>(m_variable), static_cast<QWidget*>(m_variableButton)})
        w->setEnabled(on);
    if (QWidget* l = GetDlgItem(this, LabelVariable))
        l->setEnabled(on);
    // Class-2 panels index with the variable alone.
    const bool full = on && m_doc && m_doc->deviceFamily() != 2;
    for (int id : {LabelOffset, int(IndexPageModel::IdOffset), int(IndexPageModel::IdOffsetButton), LabelCount,
                   int(IndexPageModel::IdCount), LabelStep, int(IndexPageModel::IdStep)})
        if (QWidget* w = GetDlgItem(this, id))
            w->setEnabled(full);
}

bool CPageIndex::OnSetActive()
{
    RememberPage();
    enableControls();
    return true;
}

void CPageIndex::changed()
{
    if (m_filling)
        return;
    m_model.MarkChanged();
    SetModified(true);
}

// Passes the typed name to the editor as the suggestion for the new object. Any id that is not
// positive counts as not created, shows the message and comes back as 0.
qint32 CPageIndex::createOnTheSpot(CCBObjektNameEdit* combo, const QString& name)
{
    const long id = combo->OpenPropertyEditor('A', m_doc, 0, &name, -1);
    if (id <= 0)
        DisplayUserMessage(TextNotCreated, CaptionWarning);
    return id > 0 ? qint32(id) : 0;
}

void CPageIndex::exchange(CDataExchange* dx)
{
    // Negative numbers are typed as such; read signed and check the 16-bit range.
    auto number = [&](int id, QLineEdit* edit, qint32& value) {
        dx->PrepareEditCtrl(id);
        bool ok = false;
        const long typed = edit->text().trimmed().toLong(&ok);
        if (!ok) {
            // Text that is no number is passed on as -40000, which lies below the lower limit, so
            // the range check turns it down like any other bad value. An empty field takes this
            // path too.
            g_DDV_MinMaxInt(dx, -40000, -32768, 32767);
            return;
        }
        value = qint32(g_DDV_MinMaxInt(dx, typed, -32768, 32767));
    };
    // Read into locals so that the model takes both numbers or neither: a count of 5 with a step
    // of 99999 leaves both old values in place.
    qint32 newCount = m_model.count, newStep = m_model.step;
    number(IndexPageModel::IdCount, m_count, newCount);
    if (dx->failed())
        return;
    number(IndexPageModel::IdStep, m_step, newStep);
    if (dx->failed() || !dx->m_bSaveAndValidate)
        return;
    m_model.count = newCount;
    m_model.step = newStep;
    // With indexing off, count and step are still stored, but the variable and the offset are
    // neither checked nor created.
    if (!m_model.enabled)
        return;

    // The index variable: a listed one, or one created on the spot; either way a new one
    // fails the exchange so that the user sees the outcome.
    const QString name = m_variable->currentText().trimmed();
    const bool listed = m_variable->GetID() > 0;
    // An empty name goes through ValidateOrCreate like a listed one; only a name that is typed and
    // not listed opens the editor.
    const qint32 id = listed || name.isEmpty() ? qint32(m_variable->ValidateOrCreate('A', m_doc, dx))
                                               : createOnTheSpot(m_variable, name);
    if (!listed && !name.isEmpty()) {
        if (id > 0)
            m_model.TakeIndexVariable(name, id);
        else
            m_model.ClearIndexVariable();
        // The combo is filled again from the model, so it shows the new variable, or the cleared
        // one if nothing was created. On the next attempt a created name can then be found as
        // listed.
        m_variable->InitByName(m_doc, 'A', m_model.variableText, IndexPageModel::IdVariable, 0);
        changed();
        if (!dx->failed()) {
            dx->PrepareCtrl(m_variable);
            dx->Fail();
        }
        return;
    }
    if (dx->failed())
        return;
    // Compared before TakeIndexVariable replaces the stored id; afterwards the two could no longer
    // differ.
    if (id != m_model.variableId)
        changed();
    m_model.TakeIndexVariable(name, id);
    m_variableButton->setEnabled(id > 0);

    // The offset: an unsigned 32-bit constant or an analog variable.
    if (m_doc && m_doc->deviceFamily() == 2)
        return;
    const QString offset = m_offset->currentText().trimmed();
    dx->PrepareCtrl(m_offset);
    double value = 0;
    // Empty text and constants take this branch and are stored with id 0. For an empty field the
    // type check sees the word "none", while TakeOffset receives the empty text itself.
    if (offset.isEmpty() || ParseConstant(offset, &value)) {
        QString text = offset.isEmpty() ? QStringLiteral("none") : offset;
        const qint32 before = m_model.offsetId;
        const char beforeType = m_model.offsetType;
        if (ValidateValueByDataType(4, text, QString(), QString()) != 0 || !m_model.TakeOffset(offset, 0)) {
            dx->Fail();
            return;
        }
        // Catches the switch from a variable to a constant, where the id or the type differs from
        // the values saved before TakeOffset.
        if (m_model.offsetId != before || m_model.offsetType != beforeType)
            changed();
        // A constant has no object whose properties could be opened.
        m_offsetButton->setEnabled(false);
        return;
    }
    const bool offsetListed = m_offset->GetID() > 0;
    const qint32 offsetId = offsetListed ? qint32(m_offset->GetID()) : createOnTheSpot(m_offset, offset);
    // Same course as for the index variable: take or reset the offset, show the result in the
    // combo and fail the exchange so that the page stays.
    if (!offsetListed) {
        if (offsetId > 0)
            m_model.TakeOffset(offset, offsetId);
        else
            m_model.ResetOffset();
        m_offset->InitByName(m_doc, 'A', m_model.offsetText, IndexPageModel::IdOffset, OBJNAME_ALLOW_VALUE);
        changed();
        if (!dx->failed()) {
            dx->PrepareCtrl(m_offset);
            dx->Fail();
        }
        return;
    }
    if (offsetId != m_model.offsetId)
        changed();
    m_model.TakeOffset(offset, offsetId);
    m_offsetButton->setEnabled(true);
}

bool CPageIndex::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

void CPageIndex::OnObjSelEndOk(long id, int controlId)
{
    changed();
    if (controlId == IndexPageModel::IdVariable)
        m_variableButton->setEnabled(id > 0);
    else if (controlId == IndexPageModel::IdOffset)
        m_offsetButton->setEnabled(id > 0);
}

bool CPageIndex::OnObjCheckChange(long, int)
{
    changed();
    return false;
}

// An edit also updates the properties button: as soon as the text no longer stands for an object
// with a positive id, the button is disabled.
void CPageIndex::OnObjEditChange(long id, int controlId)
{
    changed();
    OnObjSelEndOk(id, controlId);
}
