/*
 * Adds four options to the TCP driver page and packs them into the texts of stop bits and parity.
 * The base page drives everything through the overridden hooks: loading reads the options from the
 * record, showing fills the controls, an exchange takes them back, and saving rewrites the two
 * texts after the combos have been stored. m_options holds the state between these steps. Since
 * those two texts carry options, their usual value checks are relaxed here.
 */
#include "CPageDRIVER___Servane.h"

#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "PluginSkeleton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int IdHidePassword = 2050, IdStateBox = 12080, IdDisconnected = 2051, IdBackupLabel = 2052;
constexpr int IdBackup = 2053, IdSendToPrinter = 2054;
// Positions in the base page's combo order, which has to keep station number and highest station
// number at 2 and 3.
enum { StationNo = 2, MaxStationNo = 3 };

void setControlId(QWidget* w, int id)
{
    SetDlgCtrlID(w, id);
    w->setObjectName(QString::number(id));
}

extern "C" {
typedef long (*MinMaxIntFn)(CDataExchange*, long, long, long);
}

}  // namespace

CPageDRIVER___Servane::CPageDRIVER___Servane(QWidget* hostPage, QWidget* parent) : CPageDRIVER___Netrun(hostPage, parent)
{
    QGridLayout* grid = parameterGrid();
    QWidget* box = grid->parentWidget();
    // The base constructor has already filled the grid up to row 11, so the new rows are 12 and
    // 13. More combos in the base page move them down by themselves.
    const int row = grid->rowCount();
    m_hidePassword = new QCheckBox(loadText(1817), box);
    m_sendToPrinter = new QCheckBox(loadText(1821), box);
    setControlId(m_hidePassword, IdHidePassword);
    setControlId(m_sendToPrinter, IdSendToPrinter);
    grid->addWidget(m_hidePassword, row, 0);
    grid->addWidget(m_sendToPrinter, row, 1);
    m_stateBox = new QGroupBox(loadText(1818), box);
    setControlId(m_stateBox, IdStateBox);
    auto* stateRow = new QHBoxLayout(m_stateBox);
    m_disconnected = new QCheckBox(loadText(1819), m_stateBox);
    setControlId(m_disconnected, IdDisconnected);
    auto* backupLabel = new QLabel(loadText(1820), m_stateBox);
    setControlId(backupLabel, IdBackupLabel);
    m_backup = new QLineEdit(m_stateBox);
    setControlId(m_backup, IdBackup);
    stateRow->addWidget(m_disconnected);
    stateRow->addWidget(backupLabel);
    stateRow->addWidget(m_backup);
    grid->addWidget(m_stateBox, row + 1, 0, 1, 2);

    // The signal clicked comes from the user and not from setChecked, so filling the page in
    // ShowOptions does not mark it as modified. The same holds for textEdited and setText.
    for (QCheckBox* check : {m_hidePassword, m_sendToPrinter, m_disconnected})
        connect(check, &QCheckBox::clicked, this, [this] { SetModified(); });
    // Without a connection the panel either shows the disconnected state or keeps a backup value.
    connect(m_disconnected, &QCheckBox::clicked, this, [this] { enableBackup(); });
    connect(m_backup, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

int CPageDRIVER___Servane::OnDrvPageConst(int message, QString* text)
{
    CPageDRIVER___Netrun::OnDrvPageConst(message, text);  // the parity's names still get their brackets
    return 1;
}

void CPageDRIVER___Servane::enableBackup()
{
    m_backup->setEnabled(!m_disconnected->isChecked());
}

void CPageDRIVER___Servane::LoadOptions(const svDRIVER& driver)
{
    m_options = ServaneReadOptions(driver);
    // The controls exist from the constructor on, so they can be filled even before the dialog is
    // set up.
    ShowOptions();
}

void CPageDRIVER___Servane::ShowOptions()
{
    m_hidePassword->setChecked(m_options.hidePassword);
    m_sendToPrinter->setChecked(m_options.sendToPrinter);
    m_disconnected->setChecked(m_options.disconnectedState);
    m_backup->setText(QString::number(m_options.backup));
    // Needed here because setChecked does not emit clicked, so the connection made in the
    // constructor would not update the field.
    enableBackup();
}

bool CPageDRIVER___Servane::TakeOptions(CDataExchange& dx)
{
    m_options.hidePassword = m_hidePassword->isChecked();
    m_options.sendToPrinter = m_sendToPrinter->isChecked();
    m_options.disconnectedState = m_disconnected->isChecked();
    bool isNumber = false;
    // The whole text must be a number: " 75 " gives 75, while "75 %" is no number.
    const long value = m_backup->text().trimmed().toLong(&isNumber);
    dx.PrepareCtrl(m_backup);
    if (auto minMax = hostCallback<MinMaxIntFn>("g_DDV_MinMaxInt")) {
        // Text that is no number is passed as -1, which lies outside 0 to 100 and so is treated
        // like a value out of range.
        minMax(&dx, isNumber ? value : -1, 0, 100);
    } else if (!isNumber || value < 0 || value > 100) {
        dx.Fail();
    }
    // The range is tested again whatever the host function did, and the exchange is marked as
    // failed only if that has not happened yet. On failure the previous backup value stays in
    // m_options.
    if (dx.failed() || !isNumber || value < 0 || value > 100) {
        if (!dx.failed())
            dx.Fail();
        return false;
    }
    m_options.backup = int(value);
    return true;
}

bool CPageDRIVER___Servane::CheckParameters(CDataExchange& dx)
{
    // Stop bits and parity get no range of 0 to 2 as on the base page, since their numbers also
    // hold the options.
    bool ok = check(dx, 0, 0, 0) && check(dx, 1, 0, 0) && check(dx, StationNo, 0, 32);
    if (ok) {
        DriverParameterControl* station = parameter(StationNo);
        auto* stationBox = qobject_cast<QComboBox*>(station->parameterWidget());
        bool isNumber = false;
        const int typed = stationBox ? stationBox->currentText().trimmed().toInt(&isNumber) : 0;
        // A station of kind 'K' sets the lower limit only if its whole text is a number: "7" gives
        // 7 to 32, "7 x" gives 0 to 32. The base page would take the leading 7.
        ok = check(dx, MaxStationNo, station->storedKind() == 'K' && isNumber ? typed : 0, 32);
    }
    for (int index = MaxStationNo + 1; index < ParameterCount; ++index)
        ok = ok && check(dx, index, 0, 0);
    return ok && !dx.failed();
}

void CPageDRIVER___Servane::SaveOptions(svDRIVER& driver)
{
    // Works on the texts saveParameters has just stored, so it must not run earlier. The page's
    // own record gets the same options as the caller's.
    ServaneWriteOptions(driver, m_options);
    ServaneWriteOptions(m_record, m_options);
}
