#include "CPageOptionMeld.h"

#include "CCBObjektNameEdit.h"
#include "CColorPickButton.h"
#include "CDaoUserRecordset.h"
#include "CSheetOptionen.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "SheetViewHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextMarks = 82170, TextState = 82171, TextBackground = 82172, TextPrint = 82173;
constexpr unsigned TextVariable = 82174, TextNeither = 82175, TextOption4000 = 82176, TextOption8000 = 82177;
constexpr unsigned TextBitClear = 82178, TextBitSet = 82179, TextOptions = 82180;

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
        connect(mark, &QLineEdit::textEdited, this, [this] { setChanged(); });
        auto* color = withId(new CColorPickButton(marks), IdColors[i]);
        grid->addWidget(color, i, 2);
    }
    grid->addWidget(new QLabel(loadText(TextBackground), marks), 3, 0);
    grid->addWidget(withId(new CColorPickButton(marks), IdColors[3]), 3, 2);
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
    auto* print = withId(new QComboBox(objects), IdPrint);
    objectGrid->addWidget(print, 0, 1);
    objectGrid->addWidget(withId(new QLabel(loadText(TextVariable).arg(1), objects), 1668), 1, 0);
    objectGrid->addWidget(withId(new CCBObjektNameEdit(objects), IdDigital1), 1, 1);
    objectGrid->addWidget(withId(new QLabel(loadText(TextVariable).arg(2), objects), 1672), 2, 0);
    objectGrid->addWidget(withId(new CCBObjektNameEdit(objects), IdDigital2), 2, 1);
    connect(print, &QComboBox::activated, this, [this] { setChanged(); });
    layout->addWidget(objects);

    auto* options = withId(new QGroupBox(loadText(TextOptions), this), 1763);
    auto* optionGrid = new QGridLayout(options);
    const struct {
        int id;
        unsigned text;
        int row, column;
    } radios[] = {{1645, TextNeither, 0, 0}, {1646, TextOption4000, 1, 0}, {1647, TextOption8000, 2, 0},
                  {1648, TextBitClear, 0, 1}, {1649, TextBitSet, 1, 1}};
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

QAbstractButton* CPageOptionMeld::button(int id) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(const_cast<CPageOptionMeld*>(this), id));
}

QLineEdit* CPageOptionMeld::edit(int id) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(const_cast<CPageOptionMeld*>(this), id));
}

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
    button(word & 0x4000 ? 1646 : word & 0x8000 ? 1647 : 1645)->setChecked(true);
    button(word & 0x2000 ? 1649 : 1648)->setChecked(true);

    auto* print = qobject_cast<QComboBox*>(GetDlgItem(this, IdPrint));
    print->clear();
    print->addItem(loadText(51532), 0);
    if (m_doc) {
        CDaoUserRecordset* records = m_doc->recordset(TabPrintRecord);
        svPRINTRECORD row;
        for (int rc = records ? records->Read(-2, &row) : 1; rc == 0; rc = records->Read(-3, &row)) {
            if (row.CommonID > 0)
                print->addItem(row.Name, row.CommonID);
        }
    }
    print->setCurrentIndex(qMax(0, print->findData(m_model.printRecord)));
    static_cast<CCBObjektNameEdit*>(GetDlgItem(this, IdDigital1))->Init(m_doc, 'D', m_model.digitals[0], IdDigital1, 0);
    static_cast<CCBObjektNameEdit*>(GetDlgItem(this, IdDigital2))->Init(m_doc, 'D', m_model.digitals[1], IdDigital2, 0);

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
    for (int id : {1668, IdDigital1})
        enableItem(this, id, mask & 0x01);
    for (int id : {1672, IdDigital2})
        enableItem(this, id, mask & 0x10);
    const bool printShown = m_model.printAvailable && m_model.errors();
    showItem(this, IdPrintLabel, printShown);
    showItem(this, IdPrint, printShown);
    enableItem(this, 1489, m_model.printAvailable || (mask & 0x11));
    m_showing = false;
}

void CPageOptionMeld::TakeControls()
{
    for (int i = 0; i < 3; ++i)
        m_model.marks[std::size_t(i)] = edit(IdMarks[i])->text();
    for (int i = 0; i < 3; ++i)
        m_model.colors[std::size_t(i)] = static_cast<CColorPickButton*>(GetDlgItem(this, IdColors[i]))->colorIndex();
    m_model.background = static_cast<CColorPickButton*>(GetDlgItem(this, IdColors[3]))->colorIndex();
    const quint16 choice = button(1646)->isChecked() ? 0x4000 : button(1647)->isChecked() ? 0x8000 : 0;
    m_model.errorGroup = msgdisplay::OptionWord(choice, button(1649)->isChecked());
    const qint32 print = qobject_cast<QComboBox*>(GetDlgItem(this, IdPrint))->currentData().toInt();
    m_model.ReplaceUse('Z', m_model.printRecord, print);
    m_model.printRecord = print;
    const int ids[2] = {IdDigital1, IdDigital2};
    for (int k = 0; k < 2; ++k) {
        const qint32 id = qint32(static_cast<CCBObjektNameEdit*>(GetDlgItem(this, ids[k]))->GetID());
        const qint32 chosen = id > 0 ? id : 0;
        m_model.ReplaceUse('D', m_model.digitals[std::size_t(k)], chosen);
        m_model.digitals[std::size_t(k)] = chosen;
    }
}

bool CPageOptionMeld::OnSetActive()
{
    RememberPage();
    return true;
}

bool CPageOptionMeld::OnApply()
{
    auto* sheet = qobject_cast<CSheetOptionen*>(PropertyPage::sheet());
    return !sheet || sheet->Store();
}
