/*
 * Edits four scaling fields, each a number or a variable, together with a variant, four event
 * boxes and a last-value choice, all held in ScaleAmibModel. The first showing fills the controls
 * from the model; after that each user change goes straight back to it. While m_filling is set,
 * control signals are ignored, so filling doesn't count as a change. TakeFields checks the
 * variables again before the page is left. The model is held by reference and must outlive the
 * page.
 */
#include "CPageScaleAmib.h"

#include "CCBObjektNameEdit.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ScaleAmibModel.h"
#include "SheetPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The four event texts are read as TextEvent0 + k, so their numbers must stay consecutive.
enum : unsigned {
    TextTab = 57110, TextVariant1 = 57111, TextVariant2 = 57112, TextEvents = 57113, TextEvent0 = 57114,
    TextLast = 57118, TextLast0 = 57119, TextLast1 = 57120, TextEdit = 57107,
};

// A variable name begins with a letter; anything else is a number.
bool namesVariable(const QString& text)
{
    const QString t = text.trimmed();
    // An underscore counts as a letter here, and empty text counts as a number: "Tank1" and "_x"
    // name variables, "12.5" and "-3" don't.
    return !t.isEmpty() && (t[0].isLetter() || t[0] == u'_');
}

}  // namespace

CPageScaleAmib::CPageScaleAmib(ScaleAmibModel& model, CVisuDoc* doc, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_doc(doc)
{
    setWindowTitle(loadText(TextTab));
    auto* layout = new QVBoxLayout(this);
    auto* variants = new QHBoxLayout;
    m_variant1 = new QRadioButton(loadText(TextVariant1), this);
    m_variant1->setObjectName(QString::number(IdVariant1));
    m_variant2 = new QRadioButton(loadText(TextVariant2), this);
    m_variant2->setObjectName(QString::number(IdVariant2));
    variants->addWidget(m_variant1);
    variants->addWidget(m_variant2);
    layout->addLayout(variants);

    auto* grid = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        m_labels[k] = new QLabel(this);
        m_labels[k]->setObjectName(QString::number(LabelIds[k]));
        m_pickers[k] = new CCBObjektNameEdit(this);
        m_pickers[k]->setObjectName(QString::number(PickerIds[k]));
        m_pickers[k]->SetOwner(this);
        m_buttons[k] = new QPushButton(loadText(TextEdit), this);
        m_buttons[k]->setObjectName(QString::number(ButtonIds[k]));
        grid->addWidget(m_labels[k], k, 0);
        grid->addWidget(m_pickers[k], k, 1);
        grid->addWidget(m_buttons[k], k, 2);
        connect(m_buttons[k], &QPushButton::clicked, this, [this, k] { editField(k); });
        connect(m_pickers[k], &QComboBox::editTextChanged, this, [this, k] {
            if (!m_filling)
                fieldChanged(k);
        });
    }
    layout->addLayout(grid);

    m_eventLabel = new QLabel(loadText(TextEvents), this);
    m_eventLabel->setObjectName(QString::number(IdLabel));
    layout->addWidget(m_eventLabel);
    auto* events = new QHBoxLayout;
    for (int k = 0; k < 4; ++k) {
        m_events[k] = new QCheckBox(loadText(TextEvent0 + unsigned(k)), this);
        m_events[k]->setObjectName(QString::number(EventIds[k]));
        events->addWidget(m_events[k]);
        connect(m_events[k], &QCheckBox::toggled, this, [this] {
            if (m_filling)
                return;
            // Box b gives bit b: with the first and third boxes checked the value is 1 + 4 = 5.
            // FillControls reads the bits back the same way.
            int bits = 0;
            for (int b = 0; b < 4; ++b)
                bits |= m_events[b]->isChecked() ? 1 << b : 0;
            m_model.SetEvents(bits);
            SetModified();
        });
    }
    layout->addLayout(events);

    auto* last = new QHBoxLayout;
    m_lastLabel = new QLabel(loadText(TextLast), this);
    m_lastLabel->setObjectName(QString::number(IdLastLabel));
    m_last0 = new QRadioButton(loadText(TextLast0), this);
    m_last0->setObjectName(QString::number(IdLast0));
    m_last1 = new QRadioButton(loadText(TextLast1), this);
    m_last1->setObjectName(QString::number(IdLast1));
    // Radio buttons with the same parent exclude each other by default. Without the two groups,
    // choosing a variant would clear the last-value choice.
    auto* lastGroup = new QButtonGroup(this);
    lastGroup->addButton(m_last0);
    lastGroup->addButton(m_last1);
    last->addWidget(m_lastLabel);
    last->addWidget(m_last0);
    last->addWidget(m_last1);
    last->addStretch();
    layout->addLayout(last);
    layout->addStretch();

    auto* variantGroup = new QButtonGroup(this);
    variantGroup->addButton(m_variant1);
    variantGroup->addButton(m_variant2);
    // A switch of variant toggles both buttons. The one going off is ignored, so the model is set
    // once for each switch.
    connect(m_variant1, &QRadioButton::toggled, this, [this](bool on) {
        if (m_filling || !on)
            return;
        m_model.SetVariant(1);
        showVariant();
        SetModified();
    });
    connect(m_variant2, &QRadioButton::toggled, this, [this](bool on) {
        if (m_filling || !on)
            return;
        m_model.SetVariant(2);
        showVariant();
        SetModified();
    });
    // One connection is enough for the pair: in an exclusive group this button also reports when
    // the other one is chosen, which sets 0.
    connect(m_last1, &QRadioButton::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_model.SetLastValue(on ? 1 : 0);
        SetModified();
    });
}

// The callbacks capture this page, so they are removed from the model, which lives on after it.
CPageScaleAmib::~CPageScaleAmib()
{
    m_model.onLoaded = nullptr;
    m_model.onCheckFailed = nullptr;
    m_model.setWindow(false);
}

void CPageScaleAmib::showEvent(QShowEvent* event)
{
    ObjectPage::showEvent(event);
    OnInitDialog();
}

void CPageScaleAmib::OnInitDialog()
{
    // showEvent comes each time the page is shown; filling again would throw away input that is
    // still in the controls.
    if (m_initialised)
        return;
    m_initialised = true;
    m_model.setWindow(true);
    m_model.onLoaded = [this] { FillControls(); };
    m_model.onCheckFailed = [this](int field) {
        if (field < 0 || field > 3)
            return;
        // The page is brought to the front first, because a field on a hidden page doesn't get the
        // focus right away. A field number outside 0 to 3 is ignored.
        if (sheet() && sheet()->GetActivePage() != this)
            sheet()->SetActivePage(this);
        m_pickers[field]->setFocus();
    };
    FillControls();
}

void CPageScaleAmib::FillControls()
{
    m_filling = true;
    for (int k = 0; k < 4; ++k) {
        const ScalingField& f = m_model.fields()[std::size_t(k)];
        // A variable is passed to the picker by its id. For a number the id is 0 and the text is
        // set afterwards.
        m_pickers[k]->Init(m_doc, 'A', f.variable ? f.id : 0, PickerIds[k],
                           OBJNAME_ALLOW_VALUE | OBJNAME_ALLOW_EMPTY);
        if (!f.variable)
            m_pickers[k]->setEditText(f.number);
    }
    for (int k = 0; k < 4; ++k)
        m_events[k]->setChecked((m_model.events() >> k) & 1);
    (m_model.lastValue() ? m_last1 : m_last0)->setChecked(true);
    (m_model.variant() == 2 ? m_variant2 : m_variant1)->setChecked(true);
    m_filling = false;
    // This comes last because it enables the edit buttons by the text now in the pickers.
    showVariant();
}

// Sets labels, visibility and enabled states from the model's family and variant. A text number of
// 0 means an empty label: the fourth field has none in variant 2, nor has the third in family 3.
void CPageScaleAmib::showVariant()
{
    const int family = m_model.family();
    const bool second = m_model.variant() == 2;
    static constexpr unsigned first[4] = {7215, 7216, 7217, 7218};
    static constexpr unsigned other[4] = {7219, 7220, 7221, 0};
    for (int k = 0; k < 4; ++k) {
        unsigned text = second ? other[k] : first[k];
        if (family == 3 && second && k == 2)
            text = 0;
        m_labels[k]->setText(text ? loadText(text) : QString());
        const bool visible = m_model.FieldVisible(k);
        m_labels[k]->setVisible(visible);
        m_pickers[k]->setVisible(visible);
        m_buttons[k]->setVisible(visible);
        m_buttons[k]->setEnabled(namesVariable(m_pickers[k]->currentText()));
    }
    // Family 2 has the event boxes disabled. The last-value choice is enabled only for family 3 in
    // variant 2.
    const bool graphic = family == 2;
    m_eventLabel->setEnabled(!graphic);
    for (QCheckBox* box : m_events)
        box->setEnabled(!graphic);
    const bool last = family == 3 && second;
    for (QWidget* w : std::initializer_list<QWidget*>{m_last0, m_last1, m_lastLabel})
        w->setEnabled(last);
}

void CPageScaleAmib::fieldChanged(int field)
{
    const QString text = m_pickers[field]->currentText();
    const bool variable = namesVariable(text);
    m_buttons[field]->setEnabled(variable);
    if (variable) {
        const long id = m_pickers[field]->GetID();
        // An id below 0 becomes 0, and the name is passed along with it. A half-typed name thus
        // reaches the model as text, and TakeFields asks for a valid id later.
        m_model.SetFieldVariable(field, qint32(std::max(0L, id)), text.trimmed());
    } else {
        m_model.SetFieldNumber(field, text);
    }
    SetModified();
}

void CPageScaleAmib::OnObjSelEndOk(long, int controlId)
{
    // The pickers report by control id, which is turned back into a field index; an unknown id
    // does nothing.
    for (int k = 0; k < 4; ++k)
        if (PickerIds[k] == controlId)
            fieldChanged(k);
}

void CPageScaleAmib::OnObjEditChange(long id, int controlId) { OnObjSelEndOk(id, controlId); }

void CPageScaleAmib::editField(int field)
{
    const long id = m_pickers[field]->EditSelected(0);
    if (id > 0)
        fieldChanged(field);
}

// Writes the visible fields to the model and stops at the first variable that fails validation or
// has no id above 0, with the focus on it. Fields before it are already written then. Hidden
// fields are skipped, so old text in them can't hold the page.
bool CPageScaleAmib::TakeFields()
{
    for (int k = 0; k < 4; ++k) {
        if (!m_model.FieldVisible(k))
            continue;
        CCBObjektNameEdit* picker = m_pickers[k];
        const QString text = picker->currentText().trimmed();
        if (!namesVariable(text)) {
            m_model.SetFieldNumber(k, text);
            continue;
        }
        if (!picker->ValidateExchange(nullptr, true, true) || picker->GetID() <= 0) {
            picker->setFocus();
            return false;
        }
        // Id and name are read after the validation, so the model gets the values the picker holds
        // then.
        m_model.SetFieldVariable(k, qint32(picker->GetID()), picker->currentText().trimmed());
    }
    return true;
}

bool CPageScaleAmib::OnKillActive()
{
    // A page that was never shown has empty pickers, and taking those would overwrite the model's
    // fields.
    if (!m_initialised)
        return true;
    const bool wasModified = m_model.modified();
    if (!TakeFields())
        return false;
    // The fields are written again even if nothing changed, so the earlier modified state is
    // restored; leaving the page is not an edit in itself.
    m_model.setModified(wasModified);
    return true;
}

// Registers the model and its view with the sheets. The view factory returns null for a page
// object that isn't a ScaleAmibModel, so its caller must expect that.
void installScalingPage()
{
    sheetPageFactories().makeScalingPage = [] { return std::make_unique<ScaleAmibModel>(); };
    sheetPageFactories().makeScalingPageView = [](ScalingPage& page, CVisuDoc* doc, QWidget* parent) -> PropertyPage* {
        auto* model = dynamic_cast<ScaleAmibModel*>(&page);
        return model ? new CPageScaleAmib(*model, doc, parent) : nullptr;
    };
}
