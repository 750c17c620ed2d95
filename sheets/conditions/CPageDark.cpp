/*
 * Adds the element variable and a choice of two actions to the shared condition page. The element
 * is the left side of both comparisons, so it is created, collected and checked along with the
 * operands. The edit record uses -1 for no element, while the picker is given 0, and collectExtra
 * and showExtra translate between the two.
 */
#include "CPageDark.h"

#include "CCBObjektNameEdit.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "TypedCombos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The model has to exist before the base constructor runs, since the base binds a reference to its
// editor.
CPageDark::CPageDark(CVisuDoc* doc, CDark& set, bool secondAction, QWidget* parent)
    : CPageDark(new DarkPageModel(doc, set, secondAction), doc, parent)
{
}

CPageDark::CPageDark(DarkPageModel* model, CVisuDoc* doc, QWidget* parent)
    : CConditionPage(TemplateId, model->editor(), doc, PageIds, parent), m_model(model)
{
    setWindowTitle(loadText(m_model->captionText()));
    m_elementType = new CTypeLetterCombo(this);
    SetDlgCtrlID(m_elementType, 1414);
    m_elementType->SetSource(doc, QStringLiteral("AD"), QChar('A'));
    m_elementType->Fill(QChar('A'));
    m_element = new CCBObjektNameEdit(this);
    SetDlgCtrlID(m_element, 1145);
    auto* open = new QPushButton(QStringLiteral("…"), this);
    SetDlgCtrlID(open, 1406);
    open->setFixedWidth(open->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
    grid()->addWidget(new QLabel(loadText(55711), this), 1, 0);
    grid()->addWidget(m_elementType, 1, 2);
    grid()->addWidget(m_element, 1, 3);
    grid()->addWidget(open, 1, 4);
    m_hide = new QRadioButton(loadText(55715), this);
    SetDlgCtrlID(m_hide, 1834);
    m_second = new QRadioButton(loadText(55716), this);
    SetDlgCtrlID(m_second, 1618);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_hide);
    actions->addWidget(m_second);
    actions->addStretch();
    grid()->addLayout(actions, 5, 1, 1, 3);
    const bool special = doc && doc->currentDevice() && doc->currentDevice()->HasSpecialAttribute() != 0;
    // The second action needs both the device's special attribute and an owner that offers it; a
    // null document or no current device counts as lacking the attribute.
    m_second->setEnabled(special && m_model->secondAction());

    // The model forgets the old element first, because its id belongs to the other type's names.
    // The picker then restarts for the new letter with nothing selected.
    connect(m_elementType, &QComboBox::activated, this, [this] {
        const char letter = char(m_elementType->currentData().toInt());
        m_model->editor().SetElementType(letter);
        m_elementType->Fill(QChar(letter));
        m_element->Init(m_doc, letter, 0, 1145, 0);
    });
    connect(m_element, &QComboBox::currentTextChanged, this, [this] { edited(); });
    connect(m_hide, &QRadioButton::clicked, this, [this] { edited(); });
    connect(m_second, &QRadioButton::clicked, this, [this] { edited(); });
    connect(open, &QPushButton::clicked, this, [this] { m_element->EditSelected(-1); });
    // The model may come out of its construction already modified, and the sheet has to learn of
    // it without waiting for an accept.
    if (m_model->editor().modified)
        SetModified(true);
    // Needs the widgets above, because ShowCondition reaches showExtra of this class.
    FillList();
    ShowCondition();
}

void CPageDark::collectExtra()
{
    ConditionEdit& e = m_model->editor().edit;
    e.elementType = char(m_elementType->currentData().toInt());
    const long id = m_element->GetID();
    // An unresolved name, say GetID() returning 0, becomes -1, which CheckCondition refuses with
    // the focus on the element.
    e.elementId = id > 0 ? qint32(id) : -1;
    e.elementName = m_element->currentText();
    e.action = m_second->isChecked() ? 1 : 0;
}

void CPageDark::showExtra()
{
    const ConditionEdit& e = m_model->editor().edit;
    m_elementType->Fill(QChar(e.elementType));
    m_element->Init(m_doc, e.elementType, e.elementId > 0 ? e.elementId : 0, 1145, 0);
    (e.action == 1 ? m_second : m_hide)->setChecked(true);
}

// Unlike an operand, the element is not skipped when an operator is 0, since whichever comparison
// remains still needs it.
bool CPageDark::createUnknownExtra()
{
    return createUnknown(m_element, char(m_elementType->currentData().toInt()));
}

bool CPageDark::OnApply()
{
    m_model->TakeStoredIds();
    return true;
}
