/*
 * Edits a grid switch and four step values in a small form. The caller sets the public members,
 * calls OnInitDialog to copy them into the fields and then runs the dialog. The OK button goes
 * through OnOK, which checks the four values before it writes the first member, so a refused entry
 * or Cancel leaves the members as the caller set them.
 */
#include "CDlgViewCommand.h"

#include "LanguagePack.h"
#include "UserMessages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr unsigned TextCaption = 32833;
constexpr unsigned TextGridOn = 65500, TextPageX = 65501, TextPageY = 65502, TextGraphicX = 65503,
                   TextGraphicY = 65504;
constexpr unsigned TextRange = 65248;
constexpr unsigned TextOk = 738, TextCancel = 739;

QSpinBox* valueField(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Wider than the valid range, so the check below can tell the user.
    box->setRange(0, 9999);
    return box;
}

}  // namespace

CDlgViewCommand::CDlgViewCommand(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgViewCommand"));
    setWindowTitle(loadText(TextCaption));
    auto* layout = new QFormLayout(this);
    m_gridOn = new QCheckBox(loadText(TextGridOn), this);
    m_gridOn->setObjectName(QStringLiteral("256"));
    layout->addRow(m_gridOn);
    // Each object name equals the number under which field() returns the same spin box, so the two
    // must change together.
    m_pageX = valueField(this, "258");
    m_pageY = valueField(this, "257");
    m_graphicX = valueField(this, "260");
    m_graphicY = valueField(this, "259");
    layout->addRow(loadText(TextPageX), m_pageX);
    layout->addRow(loadText(TextPageY), m_pageY);
    layout->addRow(loadText(TextGraphicX), m_graphicX);
    layout->addRow(loadText(TextGraphicY), m_graphicY);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(loadText(TextOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(loadText(TextCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (OnOK())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

QSpinBox* CDlgViewCommand::field(int id) const
{
    switch (id) {
    case 257: return m_pageY;
    case 258: return m_pageX;
    case 259: return m_graphicY;
    case 260: return m_graphicX;
    default: return nullptr;
    }
}

void CDlgViewCommand::OnInitDialog()
{
    m_gridOn->setChecked(m_bGridOn);
    // The spin box clamps to its range, so a member above 9999 would show as 9999.
    m_pageX->setValue(int(m_nPageX));
    m_pageY->setValue(int(m_nPageY));
    m_graphicX->setValue(int(m_nGraphicX));
    m_graphicY->setValue(int(m_nGraphicY));
}

bool CDlgViewCommand::OnOK()
{
    // The range first, in the fields' order; then the units.
    for (QSpinBox* box : {m_graphicY, m_graphicX, m_pageY, m_pageX}) {
        // Text that was typed but not yet taken over is parsed now, so value() matches what the
        // user sees.
        box->interpretText();
        if (box->value() < 1 || box->value() > 100) {
            DisplayUserMessage(TextRange, CaptionError, 0, FormatArg(1), FormatArg(100));
            box->setFocus();
            box->selectAll();
            return false;
        }
    }
    const struct {
        QSpinBox* box;
        unsigned unit;
        unsigned message;
    } checks[] = {
        {m_pageY, m_nUnitPageY, 5661},
        {m_pageX, m_nUnitPageX, 5662},
        {m_graphicY, m_nUnitGraphicY, 5659},
        {m_graphicX, m_nUnitGraphicX, 5660},
    };
    // The first failing row decides the message, so one press of OK reports one problem and puts
    // the focus on its field.
    for (const auto& c : checks) {
        // A unit of 0 means no unit check and must be tested first, since the remainder would
        // divide by zero. With a unit of 8, the value 20 leaves 4 and is refused, while 24 passes.
        if (c.unit != 0 && unsigned(c.box->value()) % c.unit != 0) {
            DisplayUserMessage(c.message, CaptionError, 0, FormatArg(QString::number(c.unit)));
            c.box->setFocus();
            c.box->selectAll();
            return false;
        }
    }
    m_bGridOn = m_gridOn->isChecked();
    m_nPageX = unsigned(m_pageX->value());
    m_nPageY = unsigned(m_pageY->value());
    m_nGraphicX = unsigned(m_graphicX->value());
    m_nGraphicY = unsigned(m_graphicY->value());
    return true;
}
