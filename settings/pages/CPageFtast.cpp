/*
 * Moves the general settings of a page between PageFtastModel and the Qt controls. FillControls
 * lets the model work out its values and layout and copies both into the widgets; Collect copies
 * the widgets back without judging them. Edits by the user end in changed(), which marks the model
 * and the tab modified, while m_filling keeps a fill from counting as an edit. OnApply collects
 * first and then leaves checking and storing to the applyToSheet callback.
 */
#include "CPageFtast.h"

#include "CColorPickButton.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A label given an id can be found through GetDlgItem, which is how FillControls hides it together
// with its field; with id 0 it gets none and stays visible.
QLabel* label(QWidget* parent, unsigned text, int id = 0)
{
    auto* l = new QLabel(loadText(text), parent);
    if (id)
        SetDlgCtrlID(l, id);
    return l;
}

constexpr unsigned TextFlag = 80000, TextForce = 80001, TextPageType = 80002, TextType0 = 80003;
constexpr unsigned TextTypeHint = 56721;

}  // namespace

// The controls stay empty until FillControls runs. The model is held by reference, so it has to
// outlive the page.
CPageFtast::CPageFtast(PageFtastModel& model, QWidget* parent)
    : ObjectPage(PageFtastModel::TemplateId, parent), m_model(model)
{
    using M = PageFtastModel;
    auto* grid = new QGridLayout(this);
    m_name = withId(new QLineEdit(this), M::IdName);
    m_name->setMaxLength(32);
    m_comment = withId(new QLineEdit(this), M::IdComment);
    m_group = withId(new QComboBox(this), M::IdGroup);
    m_group->setEditable(true);
    m_key = withId(new QLineEdit(this), M::IdKey);
    m_key->setValidator(new QIntValidator(0, 9999, m_key));
    m_headline = withId(new QLineEdit(this), M::IdHeadline);
    m_colour = withId(new CColorPickButton(this), M::IdColour);
    m_base = withId(new QComboBox(this), M::IdBasePage);
    m_flag = withId(new QCheckBox(loadText(TextFlag), this), M::IdFlag);
    m_level = withId(new QComboBox(this), M::IdLevel);
    m_force = withId(new QCheckBox(loadText(TextForce), this), M::IdForceBkTexts);
    auto* types = new QGroupBox(loadText(TextPageType), this);
    auto* typeBox = new QVBoxLayout(types);
    auto* typeRow = new QHBoxLayout;
    typeBox->addLayout(typeRow);
    for (int t = 0; t < 7; ++t) {
        m_types[t] = withId(new QRadioButton(loadText(TextType0 + unsigned(t)), types), M::TypeButtons[t]);
        typeRow->addWidget(m_types[t]);
        // clicked also fires when the chosen button is clicked again, so choosing the type found
        // at the last fill marks nothing.
        connect(m_types[t], &QRadioButton::clicked, this, [this, t] {
            if (!m_filling && t != m_model.typeAtFill())
                changed();
        });
    }
    typeRow->addStretch();
    // The panel, not the program, gives the types their meaning: say so instead of guessing.
    auto* typeHint = new QLabel(loadText(TextTypeHint), types);
    typeHint->setWordWrap(true);
    typeBox->addWidget(typeHint);

    // row moves on with the last widget of a grid row, so key and colour share one; after the last
    // row it names the empty one that takes the spare height.
    int row = 0;
    grid->addWidget(label(this, SheetText::Name), row, 0);
    grid->addWidget(m_name, row++, 1, 1, 3);
    grid->addWidget(label(this, SheetText::Group), row, 0);
    grid->addWidget(m_group, row++, 1, 1, 3);
    grid->addWidget(label(this, SheetText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1, 1, 3);
    grid->addWidget(label(this, 1683, M::IdKeyLabel), row, 0);
    grid->addWidget(m_key, row, 1);
    grid->addWidget(label(this, 249, M::IdColourLabel), row, 2);
    grid->addWidget(m_colour, row++, 3);
    grid->addWidget(label(this, 1753, M::IdHeadlineLabel), row, 0);
    grid->addWidget(m_headline, row++, 1, 1, 3);
    grid->addWidget(label(this, 1755, M::IdBasePageLabel), row, 0);
    grid->addWidget(m_base, row++, 1, 1, 3);
    grid->addWidget(label(this, 2350, M::IdLevelLabel), row, 0);
    grid->addWidget(m_level, row++, 1, 1, 3);
    grid->addWidget(m_flag, row, 0, 1, 2);
    grid->addWidget(m_force, row++, 2, 1, 2);
    grid->addWidget(types, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    for (QLineEdit* edit : {m_name, m_comment, m_key, m_headline})
        connect(edit, &QLineEdit::textEdited, this, [this] { changed(); });
    // Unlike textEdited, editTextChanged also fires when the program changes the text, so filling
    // the group list relies on m_filling to stay unnoticed.
    connect(m_group, &QComboBox::editTextChanged, this, [this] { changed(); });
    connect(m_flag, &QCheckBox::clicked, this, [this] { changed(); });
    connect(m_force, &QCheckBox::clicked, this, [this] { changed(); });
    connect(m_level, &QComboBox::activated, this, [this](int index) {
        if (index != m_model.record.KeyPos)
            changed();
    });
    connect(m_base, &QComboBox::activated, this, [this] {
        // A base page with its flag set forces the box on and locks it. Changing from such a base
        // to one without the flag unlocks the box but leaves it ticked, because the current tick
        // is passed in.
        const QPair<bool, bool> state = m_model.FlagState(qint32(m_base->currentData().toInt()), m_flag->isChecked());
        m_flag->setEnabled(state.first);
        m_flag->setChecked(state.second);
        changed();
    });
    connect(m_colour, &QPushButton::clicked, this, [this] {
        if (m_colour->isEnabled() && m_colour->PickColor())
            changed();
    });
}

void CPageFtast::changed()
{
    if (m_filling)
        return;
    m_model.modified = true;
    SetModified(true);
}

void CPageFtast::FillControls()
{
    m_filling = true;
    m_model.Fill();
    const PageFtastModel::Layout& layout = m_model.layout();
    m_name->setText(m_model.name);
    m_comment->setText(m_model.comment);
    m_group->clear();
    if (CVisuDoc* doc = m_model.document()) {
        if (CNameList* groups = doc->nameList(TabGroup)) {
            groups->GetList();
            for (int i = 0; i < groups->GetCount(); ++i)
                if (!groups->GetName(i).isEmpty())
                    m_group->addItem(groups->GetName(i));
        }
    }
    // Set after the list is filled, because clearing and adding items change the edit text of an
    // editable box.
    m_group->setEditText(m_model.group);
    m_key->setText(QString::number(m_model.keyNumber));
    m_headline->setText(m_model.headline);
    m_colour->setColorIndex(m_model.colourIndex);
    m_base->clear();
    for (const auto& page : m_model.BasePages())
        m_base->addItem(page.second, page.first);
    // A base page of another kind stays chosen rather than being dropped unseen.
    if (m_model.basePageId > 0 && m_base->findData(m_model.basePageId) < 0) {
        QString name;
        m_model.document()->GetObjectName(name, 'P', m_model.basePageId);
        m_base->addItem(name, m_model.basePageId);
    }
    // An id that is not found gives -1, raised to 0: the empty entry that BasePages puts first.
    m_base->setCurrentIndex(qMax(0, m_base->findData(m_model.basePageId)));
    m_flag->setChecked(m_model.flag);
    m_flag->setEnabled(m_model.flagEnabled);
    m_level->clear();
    m_level->addItems(m_model.levelEntries);
    m_level->setCurrentIndex(m_model.level);
    m_force->setChecked(m_model.forceBkTexts);
    // When the model left the types alone, the buttons keep their state, and Collect skips them by
    // the same test.
    if (layout.typesTouched) {
        for (int t = 0; t < 7; ++t) {
            m_types[t]->setChecked(t == m_model.pageType);
            m_types[t]->setEnabled(layout.typeEnabled[t]);
        }
    }
    using M = PageFtastModel;
    // Each label shares the layout value of its field, so the two appear and vanish together.
    const struct {
        int id;
        bool shown;
    } visibility[] = {{M::IdFlag, layout.flagShown},           {M::IdBasePage, layout.basePageShown},
                      {M::IdBasePageLabel, layout.basePageShown}, {M::IdKey, layout.keyShown},
                      {M::IdKeyLabel, layout.keyShown},        {M::IdHeadline, layout.headlineShown},
                      {M::IdHeadlineLabel, layout.headlineShown}, {M::IdForceBkTexts, layout.forceShown},
                      {M::IdLevel, layout.levelShown},         {M::IdLevelLabel, layout.levelShown},
                      {M::IdColour, layout.colourEnabled},     {M::IdColourLabel, layout.colourEnabled}};
    for (const auto& v : visibility) {
        if (QWidget* w = GetDlgItem(this, v.id))
            w->setVisible(v.shown);
    }
    m_key->setEnabled(layout.keyEnabled);
    m_colour->setEnabled(layout.colourEnabled);
    m_filling = false;
    // Taken from the model rather than cleared: a new or copied page is already marked modified by
    // Read and has to open that way.
    SetModified(m_model.modified);
}

void CPageFtast::Collect()
{
    m_model.name = m_name->text();
    m_model.comment = m_comment->text();
    m_model.group = m_group->currentText();
    bool ok = false;
    const int key = m_key->text().trimmed().toInt(&ok);
    // An empty field counts as 0; text that is no number becomes -1, which TakeData refuses as out
    // of range. Blanks around the digits do not matter.
    m_model.keyNumber = m_key->text().trimmed().isEmpty() ? 0 : (ok ? key : -1);
    m_model.headline = m_headline->text();
    m_model.colourIndex = m_colour->colorIndex();
    m_model.basePageId = qint32(m_base->currentData().toInt());
    m_model.flag = m_flag->isChecked();
    m_model.flagEnabled = m_flag->isEnabled();
    m_model.level = qMax(0, m_level->currentIndex());
    m_model.forceBkTexts = m_force->isChecked();
    if (m_model.layout().typesTouched) {
        // -1 stands for no button checked; storePageType treats it as type 0.
        m_model.pageType = -1;
        for (int t = 0; t < 7; ++t)
            if (m_types[t]->isChecked())
                m_model.pageType = t;
    }
}

void CPageFtast::FocusControl(int controlId)
{
    if (QWidget* w = GetDlgItem(this, controlId)) {
        // The page comes to the front first, so that the control is visible when it takes the
        // focus.
        if (sheet())
            sheet()->SetActivePage(this);
        w->setFocus();
    }
}

bool CPageFtast::OnSetActive()
{
    RememberPage();
    // Only the tab is marked here; the model's own modified value stays as it is.
    if (m_model.document() && m_model.document()->currentCommand() == 32898)
        SetModified(true);
    return true;
}

bool CPageFtast::OnApply()
{
    // The sheet's store collects once more; without a callback the values end in the model and the
    // page reports success.
    Collect();
    return applyToSheet ? applyToSheet() == 1 : true;
}
