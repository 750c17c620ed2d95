/*
 * Builds the page for the display of messages and carries its values between the controls and a
 * MessageDisplayOptions model. The constructor creates the controls under fixed ids, and later
 * code finds them by id. Show pushes the model into the controls and enables them by the model's
 * option mask. TakeControls goes the other way: it checks both variable pickers and the print
 * combo before it writes the first model field, so a refused exchange leaves the model as it was.
 * Edits by the user arrive in setChanged, which does nothing while Show is running.
 */
#include "CPageOptionMeld.h"

#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CColorPickButton.h"
#include "CDaoUserRecordset.h"
#include "CSheetOptionen.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextMarks = 82170, TextState = 82171, TextBackground = 82172, TextPrint = 82173;
constexpr unsigned TextVariable = 82174, TextNeither = 82175, TextOption4000 = 82176, TextOption8000 = 82177;
constexpr unsigned TextBitClear = 82178, TextBitSet = 82179, TextOptions = 82180;
constexpr unsigned TextChooseObject = 51480;

QPushButton* propertiesButton(QWidget* parent, int id)
{
    auto* button = withId(new QPushButton(QStringLiteral("…"), parent), id);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
    button->setToolTip(loadText(SheetText::Properties));
    return button;
}

}  // namespace

CPageOptionMeld::CPageOptionMeld(CVisuDoc* doc, int errors, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_doc(doc)
{
    m_model.Init(doc, errors);
    auto* layout = new QVBoxLayout(this);
    auto* marks = withId(new QGroupBox(loadText(TextMarks), this), 1762);
    auto* grid = new QGridLayout(marks);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(loadText(TextState).arg(i + 1), marks), i, 0);
        auto* mark = withId(new QLineEdit(marks), IdMarks[i]);
        grid->addWidget(mark, i, 1);
        // textEdited fires for typing only, not for the setText calls in Show.
        connect(mark, &QLineEdit::textEdited, this, [this] { setChanged(); });
        auto* color = withId(new CColorPickButton(marks), IdColors[i]);
        grid->addWidget(color, i, 2);
    }
    grid->addWidget(new QLabel(loadText(TextBackground), marks), 3, 0);
    grid->addWidget(withId(new CColorPickButton(marks), IdColors[3]), 3, 2);
    // Runs after the background button exists, because the lookup has to find all four ids. The
    // page counts as changed only when PickColor reports a choice.
    for (int id : IdColors) {
        auto* color = static_cast<CColorPickButton*>(GetDlgItem(this, id));
        connect(color, &QPushButton::clicked, this, [this, color] {
            if (color->PickColor())
                setChanged();
        });
    }
    layout->addWidget(marks);

    auto* objects = withId(new QGroupBox(this), 1489);
    auto* objectGrid = new QGridLayout(objects);
    objectGrid->addWidget(withId(new QLabel(loadText(TextPrint), objects), IdPrintLabel), 0, 0);
    objectGrid->addWidget(withId(new CCBObjektName(objects), IdPrint), 0, 1);
    objectGrid->addWidget(withId(new QLabel(loadText(TextVariable).arg(1), objects), 1668), 1, 0);
    objectGrid->addWidget(withId(new CCBObjektNameEdit(objects), IdDigital1), 1, 1);
    objectGrid->addWidget(propertiesButton(objects, IdEdit1), 1, 2);
    objectGrid->addWidget(withId(new QLabel(loadText(TextVariable).arg(2), objects), 1672), 2, 0);
    objectGrid->addWidget(withId(new CCBObjektNameEdit(objects), IdDigital2), 2, 1);
    objectGrid->addWidget(propertiesButton(objects, IdEdit2), 2, 2);
    objectGrid->setColumnStretch(1, 1);
    connect(button(IdEdit1), &QAbstractButton::clicked, this, [this] { EditDigital(IdDigital1); });
    connect(button(IdEdit2), &QAbstractButton::clicked, this, [this] { EditDigital(IdDigital2); });
    layout->addWidget(objects);

    auto* options = withId(new QGroupBox(loadText(TextOptions), this), 1763);
    auto* optionGrid = new QGridLayout(options);
    const struct {
        int id;
        unsigned text;
        int row, column;
    } radios[] = {{1645, TextNeither, 0, 0}, {1646, TextOption4000, 1, 0}, {1647, TextOption8000, 2, 0},
                  {1648, TextBitClear, 0, 1}, {1649, TextBitSet, 1, 1}};
    // Qt makes radio buttons exclusive among those with the same parent. Two parent widgets
    // therefore give two independent choices: picking 1646 clears 1645 and 1647 but leaves 1648
    // and 1649 alone.
    auto* first = new QWidget(options);
    auto* second = withId(new QWidget(options), 1764);
    auto* firstLayout = new QVBoxLayout(first);
    auto* secondLayout = new QVBoxLayout(second);
    for (const auto& r : radios) {
        auto* radio = withId(new QRadioButton(loadText(r.text), r.column ? second : first), r.id);
        (r.column ? secondLayout : firstLayout)->addWidget(radio);
        connect(radio, &QAbstractButton::clicked, this, [this] { setChanged(); });
    }
    optionGrid->addWidget(first, 0, 0);
    optionGrid->addWidget(second, 0, 1);
    layout->addWidget(options);
    layout->addStretch(1);
}

// Serves push buttons and radio buttons alike, as both derive from QAbstractButton; an id of
// another kind gives null.
QAbstractButton* CPageOptionMeld::button(int id) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(const_cast<CPageOptionMeld*>(this), id));
}

QLineEdit* CPageOptionMeld::edit(int id) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(const_cast<CPageOptionMeld*>(this), id));
}

// Sets the model's own flag along with the page's modified mark. Changes that Show itself causes
// are dropped here, so the callers need no test of their own.
void CPageOptionMeld::setChanged()
{
    if (m_showing)
        return;
    m_model.changed = true;
    SetModified(true);
}

void CPageOptionMeld::Show()
{
    m_showing = true;
    for (int i = 0; i < 3; ++i)
        edit(IdMarks[i])->setText(m_model.marks[std::size_t(i)]);
    for (int i = 0; i < 4; ++i) {
        static_cast<CColorPickButton*>(GetDlgItem(this, IdColors[i]))
            ->setColorIndex(i < 3 ? m_model.colors[std::size_t(i)] : m_model.background);
    }
    const quint16 word = m_model.errorGroup;
    // 0x4000 wins when both upper bits are set. A word of 0xA000 checks 1647 for 0x8000 and 1649
    // for 0x2000; a word of 0 checks 1645 and 1648.
    button(word & 0x4000 ? 1646 : word & 0x8000 ? 1647 : 1645)->setChecked(true);
    button(word & 0x2000 ? 1649 : 1648)->setChecked(true);

    picker(IdDigital1)->Init(m_doc, 'D', m_model.digitals[0], IdDigital1, 0);
    picker(IdDigital2)->Init(m_doc, 'D', m_model.digitals[1], IdDigital2, 0);
    if (m_doc)
        m_printRecords.Bind(m_doc->GetDatabase(), 0);
    CCBObjektName* print = printCombo();
    print->Init(&m_printRecords, long(m_model.printRecord), IdPrint, PrintFlags);
    // Takes off this one option and keeps the others the combo has.
    print->m_wOptions &= ~OBJNAME_NO_OBJECT;

    // Each mask bit opens its own controls. A mask of 0x4010 enables the options group with 1645
    // and 1646 and the row of the second variable, while 1647, the pair 1648 and 1649 and the
    // first variable's row stay disabled.
    const quint16 mask = m_model.optionMask;
    const bool colors = m_model.colorsAvailable;
    for (int id : {1762, 1639, 1640, 1641, 1710})
        enableItem(this, id, colors);
    for (int id : {1648, 1649, 1764})
        enableItem(this, id, mask & 0x2000);
    enableItem(this, 1763, mask & 0xC000);
    enableItem(this, 1645, mask & 0x4000);
    enableItem(this, 1646, mask & 0x4000);
    enableItem(this, 1647, mask & 0x8000);
    for (int id : {1668, IdDigital1, IdEdit1})
        enableItem(this, id, mask & 0x01);
    for (int id : {1672, IdDigital2, IdEdit2})
        enableItem(this, id, mask & 0x10);
    const bool printShown = m_model.printAvailable && m_model.errors();
    showItem(this, IdPrintLabel, printShown);
    showItem(this, IdPrint, printShown);
    // This group box is the parent of the print combo and both variable rows, and Qt disables
    // children along with their parent. It must therefore stay enabled as soon as one of them is
    // offered.
    enableItem(this, 1489, m_model.printAvailable || (mask & 0x11));
    m_showing = false;
}

CCBObjektName* CPageOptionMeld::printCombo() const
{
    return static_cast<CCBObjektName*>(GetDlgItem(const_cast<CPageOptionMeld*>(this), IdPrint));
}

// static_cast makes no check at run time, so id has to be IdDigital1 or IdDigital2.
CCBObjektNameEdit* CPageOptionMeld::picker(int id) const
{
    return static_cast<CCBObjektNameEdit*>(GetDlgItem(const_cast<CPageOptionMeld*>(this), id));
}

// Works in two stages. Up to the print check the values go only into locals, and each failure
// returns from there; after it nothing can refuse any more and the model is written in one go.
bool CPageOptionMeld::TakeControls()
{
    CDataExchange dx(this, true);
    const int ids[2] = {IdDigital1, IdDigital2};
    qint32 digitals[2] = {};
    for (int k = 0; k < 2; ++k) {
        CCBObjektNameEdit* box = picker(ids[k]);
        box->ValidateExchange(&dx, true, true);
        if (dx.failed())
            return false;
        // A negative id is stored as 0, so -1 from the picker becomes 0 in the model.
        digitals[k] = qint32(qMax(0L, box->GetID()));
    }
    CCBObjektName* print = printCombo();
    print->Validate(0, &dx);
    if (print->GetID() < 0) {
        // A name that is no print record: said, and nothing taken.
        userPrompts().messageBox(QString(), loadText(TextChooseObject), MessageBox::IconWarning);
        // The combo is named to the exchange before Fail, so that the focus goes to it.
        dx.PrepareCtrl(print);
        dx.Fail();
        return false;
    }

    for (int i = 0; i < 3; ++i)
        m_model.marks[std::size_t(i)] = edit(IdMarks[i])->text();
    for (int i = 0; i < 3; ++i)
        m_model.colors[std::size_t(i)] = static_cast<CColorPickButton*>(GetDlgItem(this, IdColors[i]))->colorIndex();
    m_model.background = static_cast<CColorPickButton*>(GetDlgItem(this, IdColors[3]))->colorIndex();
    // The reverse of the choice in Show: 1646 gives 0x4000, 1647 gives 0x8000 and 1645 gives 0.
    // OptionWord joins this with the state of 1649.
    const quint16 choice = button(1646)->isChecked() ? 0x4000 : button(1647)->isChecked() ? 0x8000 : 0;
    m_model.errorGroup = msgdisplay::OptionWord(choice, button(1649)->isChecked());
    for (int k = 0; k < 2; ++k) {
        // ReplaceUse needs the old and the new id, so it has to run before the model's field is
        // overwritten. With 12 stored and 15 picked it gets 12 and 15; the other order would pass
        // 15 twice. The print record below follows the same rule.
        m_model.ReplaceUse('D', m_model.digitals[std::size_t(k)], digitals[k]);
        m_model.digitals[std::size_t(k)] = digitals[k];
    }
    const qint32 record = qint32(print->GetID());
    m_model.ReplaceUse('Z', m_model.printRecord, record);
    m_model.printRecord = record;
    return true;
}

// Only a positive id marks the page changed; an editor left without storing gives 0 or less and
// changes nothing here.
long CPageOptionMeld::EditDigital(int id)
{
    const long stored = picker(id)->EditSelected(20);
    if (stored > 0)
        setChanged();
    return stored;
}

// The filter lets through just the two variable pickers and the print combo; OnObjEditChange
// applies the same one to typed text.
void CPageOptionMeld::OnObjSelEndOk(long, int controlId)
{
    if (controlId == IdDigital1 || controlId == IdDigital2 || controlId == IdPrint)
        setChanged();
}

void CPageOptionMeld::OnObjEditChange(long, int controlId)
{
    if (controlId == IdDigital1 || controlId == IdDigital2 || controlId == IdPrint)
        setChanged();
}

bool CPageOptionMeld::OnSetActive()
{
    RememberPage();
    return true;
}

// Storing is left to the sheet. A page that sits in no CSheetOptionen accepts the apply without
// storing anything.
bool CPageOptionMeld::OnApply()
{
    auto* sheet = qobject_cast<CSheetOptionen*>(PropertyPage::sheet());
    return !sheet || sheet->Store();
}
