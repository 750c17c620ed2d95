/*
 * Shows a station's name, group, numbers, options and address on a sheet page and writes the
 * edited values back to the station model. ShowStation copies the model into the controls,
 * SaveControls checks the controls and copies them back, and OnApply stores the model. Because
 * OnApply reads no value fields itself, SaveControls must have run before it, which OnKillActive
 * does. The name combo's callbacks switch the model between an existing and a new station and
 * refill the page.
 */
#include "CPageStationBase.h"

#include "CCBObjektName.h"
#include "CCBObjektNameText.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

constexpr unsigned TextPageTitle = 51584;
constexpr unsigned TextDataMaster = 82402;
constexpr unsigned TextIpAddress = 82403;
constexpr unsigned TextConnections = 82404;
constexpr unsigned TextNotANumber = 13;
constexpr unsigned TextNameUsed = 51210;
constexpr unsigned short NameOptionsNew = 0x110;
constexpr unsigned short NameOptions = 0x100;
constexpr int CommandNew = 32898;

}  // namespace

// The highest byte comes first: 0xC0A80001 gives 192.168.0.1.
QString IpText(quint32 ip)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
}

bool ParseIpText(const QString& text, quint32* ip)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint octet = part.toUInt(&ok);
        // An empty part fails the conversion and 300 fails the range check, so neither can spill
        // into the neighbouring byte.
        if (!ok || octet > 255)
            return false;
        value = (value << 8) | octet;
    }
    *ip = value;
    return true;
}

// Creates the controls, gives them their ids, lays them out and connects them before the first
// fill. The ids matter beyond the name and group combos: applyDisplayOptions finds controls by
// them.
CPageStationBase::CPageStationBase(StationPageModel& model, std::function<QString()> pcListText, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_pcListText(std::move(pcListText))
{
    setWindowTitle(loadText(TextPageTitle).trimmed());
    auto* grid = new QGridLayout(this);
    m_name = new CCBObjektName(this);
    m_name->SetOwner(this);
    m_group = new CCBObjektNameText(this);
    m_group->SetOwner(this);
    m_comment = new QLineEdit(this);
    m_pcList = new QPlainTextEdit(this);
    m_pcList->setReadOnly(true);
    m_number = new QLineEdit(this);
    m_secondNumber = new QLineEdit(this);
    m_dataMaster = new QCheckBox(loadText(TextDataMaster), this);
    m_optionCheck = new QCheckBox(this);
    m_choiceGroup = new QGroupBox(this);
    auto* choices = new QHBoxLayout(m_choiceGroup);
    for (int i = 0; i < 3; ++i) {
        m_choice[i] = new QRadioButton(m_choiceGroup);
        choices->addWidget(m_choice[i]);
        SetDlgCtrlID(m_choice[i], IdChoice0 + i);
    }
    m_ip = new QLineEdit(this);
    m_label = new QLabel(this);
    SetDlgCtrlID(m_name, IdName);
    SetDlgCtrlID(m_group, IdGroup);
    SetDlgCtrlID(m_comment, IdComment);
    SetDlgCtrlID(m_pcList, IdPcList);
    SetDlgCtrlID(m_number, IdNumber);
    SetDlgCtrlID(m_secondNumber, IdSecondNumber);
    SetDlgCtrlID(m_dataMaster, IdDataMaster);
    SetDlgCtrlID(m_optionCheck, IdOptionCheck);
    SetDlgCtrlID(m_choiceGroup, IdChoiceGroup);
    SetDlgCtrlID(m_ip, IdIp);
    SetDlgCtrlID(m_label, IdLabel);
    int row = 0;
    grid->addWidget(new QLabel(loadText(SheetText::Name), this), row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(new QLabel(loadText(SheetText::Group), this), row, 0);
    grid->addWidget(m_group, row++, 1);
    grid->addWidget(new QLabel(loadText(SheetText::Comment), this), row, 0);
    grid->addWidget(m_comment, row++, 1);
    grid->addWidget(m_label, row, 0);
    // Both number fields share one grid cell, as ShowStation makes just one of them visible.
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_number);
    numbers->addWidget(m_secondNumber);
    grid->addLayout(numbers, row++, 1);
    m_ipLabel = new QLabel(loadText(TextIpAddress), this);
    grid->addWidget(m_ipLabel, row, 0);
    grid->addWidget(m_ip, row++, 1);
    grid->addWidget(m_dataMaster, row++, 1);
    grid->addWidget(m_optionCheck, row++, 1);
    grid->addWidget(m_choiceGroup, row++, 0, 1, 2);
    grid->addWidget(new QLabel(loadText(TextConnections), this), row++, 0, 1, 2);
    grid->addWidget(m_pcList, row++, 0, 1, 2);

    // Filling the group combo from code also emits editTextChanged, so without the m_filling test
    // merely showing a station would mark the page as modified. The textEdited and clicked signals
    // come from the user only. Changes of the name arrive through the OnObj callbacks instead.
    auto modified = [this] {
        if (!m_filling)
            SetModified(true);
    };
    connect(m_comment, &QLineEdit::textEdited, this, modified);
    connect(m_number, &QLineEdit::textEdited, this, modified);
    connect(m_secondNumber, &QLineEdit::textEdited, this, modified);
    connect(m_ip, &QLineEdit::textEdited, this, modified);
    connect(m_group, &QComboBox::editTextChanged, this, modified);
    connect(m_dataMaster, &QCheckBox::clicked, this, modified);
    connect(m_optionCheck, &QCheckBox::clicked, this, modified);
    for (QRadioButton* choice : m_choice)
        connect(choice, &QRadioButton::clicked, this, modified);
    // Has to come last, because it touches all the controls created above.
    ShowStation();
}

CPageStationBase::~CPageStationBase() = default;

QString CPageStationBase::currentName() const
{
    return m_name->currentText().trimmed();
}

// Hands over the texts as they stand in the controls, without the checks of SaveControls and
// without changing the other model values.
void CPageStationBase::UpdateChangeMask()
{
    m_model.UpdateChangeMask(m_name->currentText(), m_group->currentText(), m_comment->text());
}

// Refills every control from the model, so whatever was typed but not saved is replaced. Callers
// set command, ethernet and the name buffer first, since these decide what is shown.
void CPageStationBase::ShowStation()
{
    m_filling = true;
    StationPageModel& m = m_model;
    m.ResolveOptions();
    CVisuDoc* doc = m.document();
    CNameList* list = doc ? doc->nameList(TabStation) : nullptr;
    // The name list is attached once, while the combo is still unfilled. Later calls only set the
    // name and id again, as does a call without a list.
    if (m_name->fillState() == 0 && list)
        m_name->Init(list, m.nameBuffer, IdName, m.command == CommandNew ? NameOptionsNew : NameOptions);
    else
        m_name->ReInit(m.nameBuffer, m.currentId);
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m.group, IdGroup, CCBObjektNameText::GroupFlags);
    m_comment->setText(m.comment);
    m_number->setText(QString::number(m.number));
    m_secondNumber->setText(QString::number(m.secondNumber));
    const bool second = m.secondNumberMode();
    m_secondNumber->setVisible(second);
    m_number->setVisible(!second);
    m_number->setEnabled(m.init.m_nEnable != 0);
    m_label->setText(m.init.m_strText);
    m_label->setEnabled(m.init.m_nEnable != 0);
    m_dataMaster->setChecked(m.dataMaster);
    m_dataMaster->setEnabled(m.init.m_nCheckEnable != 0);
    m_optionCheck->setVisible(m.optionCheckShown());
    m_optionCheck->setChecked(m.optionCheck == 1);
    // Label 0 is the title of the group and labels 1 to 3 belong to the buttons, hence i + 1
    // below. Without a title the whole group stays hidden.
    const bool choices = m.optionChoiceShown() && !m.init.m_strLabel[0].isEmpty();
    m_choiceGroup->setVisible(choices);
    m_choiceGroup->setTitle(m.init.m_strLabel[0]);
    for (int i = 0; i < 3; ++i) {
        m_choice[i]->setText(m.init.m_strLabel[i + 1]);
        m_choice[i]->setChecked(m.optionChoice == i);
    }
    m_ip->setVisible(m.ethernet);
    m_ipLabel->setVisible(m.ethernet);
    m_ip->setText(IpText(m.ip));
    if (m_pcListText)
        m_pcList->setPlainText(m_pcListText());
    // Runs after the general settings so that the states given for single controls have the last
    // word.
    applyDisplayOptions();
    m_filling = false;
}

// Ids without a control on this page are skipped.
void CPageStationBase::applyDisplayOptions()
{
    m_model.init.m_InitStation.ForEachControl([this](unsigned id, quint8 state) {
        if (QWidget* control = GetDlgItem(this, int(id)))
            ApplyStationControlState(control, id, state);
    });
}

// Checks and copies field by field and stops at the first bad one, with the focus moved there in
// the checks made here. Values copied before that stay in the model, so false does not mean that
// the model is unchanged.
bool CPageStationBase::SaveControls()
{
    StationPageModel& m = m_model;
    CDataExchange dx(this, true);
    // The station name list keys its rows by [ParentID], so the combo's own id is the driver's.
    if (m_name->Validate(m.command == CommandNew ? 0 : m.record.ParentID, &dx) == 0)
        return false;
    if (m.NameTakenByAnother(currentName())) {
        DisplayUserMessage(TextNameUsed, CaptionWarning, MessageBox::IconWarning, currentName().trimmed());
        m_name->setFocus();
        return false;
    }
    m.nameBuffer = currentName();
    if (m_group->Validate(0, &dx) == 0)
        return false;
    m.group = m_group->currentText().trimmed();
    m.comment = m_comment->text();
    bool ok = false;
    // Only the visible number field is read; the model's other number keeps its value. An empty
    // text or -1 is refused, as the conversion is unsigned.
    QLineEdit* edit = m.secondNumberMode() ? m_secondNumber : m_number;
    const uint value = edit->text().trimmed().toUInt(&ok);
    if (!ok) {
        DisplayUserMessage(TextNotANumber, CaptionError, MessageBox::IconError);
        edit->setFocus();
        return false;
    }
    (m.secondNumberMode() ? m.secondNumber : m.number) = value;
    m.dataMaster = m_dataMaster->isChecked();
    m.optionCheck = m_optionCheck->isChecked() ? 1 : 0;
    // If no button is checked, the model keeps its earlier choice.
    for (int i = 0; i < 3; ++i)
        if (m_choice[i]->isChecked())
            m.optionChoice = i;
    // The address field is hidden for other station kinds, so its text is checked and taken over
    // only for Ethernet stations.
    if (m.ethernet && !ParseIpText(m_ip->text(), &m.ip)) {
        DisplayUserMessage(TextNotANumber, CaptionError, MessageBox::IconError);
        m_ip->setFocus();
        return false;
    }
    // Comes last because it works on the model, which must hold the new values by now.
    if (!m.ExchangeSave()) {
        edit->setFocus();
        return false;
    }
    return true;
}

bool CPageStationBase::OnSetActive()
{
    // Taken again at each activation, as the document's current object may have changed, and
    // before ShowStation, which shows or hides the address field by it.
    m_model.ethernet = m_model.document() && IsEthernetStationKind(m_model.document()->currentObjectType());
    ShowStation();
    if (m_model.inStationSheet() && m_model.uncounted)
        SetModified(true);
    return true;
}

bool CPageStationBase::OnKillActive()
{
    return SaveControls();
}

bool CPageStationBase::OnApply()
{
    // The two ways report success differently: sheetApply with a non-zero value, StoreStation with
    // 0.
    const bool stored = m_model.sheetApply ? m_model.sheetApply(0) != 0 : m_model.StoreStation(-1) == 0;
    // The group's use moves to the stored name once the station is stored.
    if (stored)
        m_group->StoreName(m_model.document());
    return stored;
}

// Picking a stored station loads it through the sheet. The command is changed first, so that the
// page no longer treats the station as new. Without a positive id or a sheet callback the
// selection only counts as an edit.
void CPageStationBase::OnObjSelEndOk(long id, int)
{
    if (sheetLoad && id > 0) {
        m_model.command = 32785;
        sheetLoad(qint32(id), 0);
        ShowStation();
    } else {
        SetModified(true);
    }
}

// Typing in the name marks the page only for a new station; with a stored one the text alone is
// not yet a change.
void CPageStationBase::OnObjEditChange(long, int)
{
    if (m_model.command == CommandNew)
        SetModified(true);
}

// Starts a new station under a unique name made from the current text or, if that is empty, from
// the default name. The name is kept in a local and put into the buffer after sheetLoad, so
// loading the empty record cannot replace it.
void CPageStationBase::OnObjNewObj(long, int)
{
    m_model.command = CommandNew;
    QString name = currentName();
    if (name.isEmpty())
        name = m_model.defaultName;
    m_name->MakeNameUnique(&name);
    m_model.initialName = name;
    if (sheetLoad)
        sheetLoad(0, 0);
    m_model.nameBuffer = name;
    m_model.ProposeNumber();
    ShowStation();
}

// Keeps the model's values and clears only the ids, so that storing creates a second station
// instead of overwriting the first. It needs its own unique name and a newly proposed number.
void CPageStationBase::OnObjCopyAsObj(long, int)
{
    m_model.command = CommandNew;
    QString name = currentName();
    m_name->MakeNameUnique(&name);
    m_model.nameBuffer = name;
    m_model.record.ID = 0;
    m_model.currentId = 0;
    m_model.ProposeNumber();
    ShowStation();
    if (sheetLoad)
        sheetLoad(0, 1);
    SetModified(true);
}

// The mask is brought up to date from the controls first; a rename that changes nothing leaves the
// page unmodified.
void CPageStationBase::OnObjRenameObj(long, int)
{
    UpdateChangeMask();
    if (m_model.changeMask != 0)
        SetModified(true);
}
