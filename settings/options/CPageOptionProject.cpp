/*
 * Offers the project options as check boxes and radio pairs and exchanges them with a model kept
 * in m_model. Init comes first, since the model and device type it sets decide which controls are
 * enabled. Read then shows the stored values, and Store takes the controls, stores them and shows
 * the result. A separate button writes the download settings and starts the download command
 * without going through Store. Toggles mark the page changed unless showModel is setting the
 * controls.
 */
#include "CPageOptionProject.h"

#include "CommandRegistry.h"
#include "LanguagePack.h"
#include "SheetViewHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextMessagesGroup = 81020;
constexpr unsigned TextPopUp = 81021;
constexpr unsigned TextNoPopUp = 81022;
constexpr unsigned TextDefault = 81023;
constexpr unsigned TextGeneratorGroup = 81024;
constexpr unsigned TextCompress = 81025;
constexpr unsigned TextDownloadGroup = 81026;
constexpr unsigned TextLatestDriver = 81027;
constexpr unsigned TextOldSetup = 81028;
constexpr unsigned TextDownloadSetup = 81029;
constexpr unsigned TextGraficGroup = 81030;
constexpr unsigned TextGraficStandard = 81031;
constexpr unsigned TextGraficSmall = 81032;

// B needs a constructor taking text and parent, as QCheckBox, QRadioButton and QPushButton have.
template <class B>
B* control(QWidget* parent, unsigned text, int id)
{
    return withId(new B(loadText(text), parent), id);
}

}  // namespace

CPageOptionProject::CPageOptionProject(QWidget* parent) : ObjectPage(TemplateId, parent)
{
    auto* layout = new QVBoxLayout(this);

    auto* messages = withId(new QGroupBox(loadText(TextMessagesGroup), this), 2821);
    auto* messagesLayout = new QGridLayout(messages);
    messagesLayout->addWidget(control<QRadioButton>(messages, TextPopUp, 2823), 0, 0);
    messagesLayout->addWidget(control<QRadioButton>(messages, TextNoPopUp, 2824), 1, 0);
    messagesLayout->addWidget(control<QPushButton>(messages, TextDefault, 2827), 0, 1);
    layout->addWidget(messages);

    auto* generator = withId(new QGroupBox(loadText(TextGeneratorGroup), this), 2822);
    auto* generatorLayout = new QGridLayout(generator);
    generatorLayout->addWidget(control<QCheckBox>(generator, TextCompress, 1133), 0, 0);
    generatorLayout->addWidget(control<QPushButton>(generator, TextDefault, 2825), 0, 1);
    layout->addWidget(generator);

    auto* download = new QGroupBox(loadText(TextDownloadGroup), this);
    auto* downloadLayout = new QGridLayout(download);
    downloadLayout->addWidget(control<QCheckBox>(download, TextLatestDriver, 1714), 0, 0);
    downloadLayout->addWidget(control<QCheckBox>(download, TextOldSetup, 5708), 1, 0);
    downloadLayout->addWidget(control<QPushButton>(download, TextDefault, 2826), 0, 1);
    downloadLayout->addWidget(control<QPushButton>(download, TextDownloadSetup, IdDownloadSetup), 1, 1);
    layout->addWidget(download);

    auto* grafic = withId(new QGroupBox(loadText(TextGraficGroup), this), 2829);
    auto* graficLayout = new QGridLayout(grafic);
    graficLayout->addWidget(control<QRadioButton>(grafic, TextGraficStandard, 2831), 0, 0);
    graficLayout->addWidget(control<QRadioButton>(grafic, TextGraficSmall, 2832), 1, 0);
    graficLayout->addWidget(control<QPushButton>(grafic, TextDefault, 2830), 0, 1);
    layout->addWidget(grafic);
    layout->addStretch(1);

    // A click on a radio pair toggles both buttons, so SetChanged runs twice; the second call
    // finds the flag set and does not repeat SetModified.
    for (int id : {1714, 5708, 2823, 2824, 1133, 2831, 2832}) {
        connect(button(id), &QAbstractButton::toggled, this, [this] {
            if (!m_showing)
                SetChanged(true);
        });
    }
    // The action runs first and SetChanged follows in any case, so a Default button marks the page
    // changed even when its values were already in place.
    const auto onClick = [this](int id, auto action) {
        connect(button(id), &QAbstractButton::clicked, this, [this, action] {
            action();
            SetChanged(true);
        });
    };
    onClick(2826, [this] {
        button(1714)->setChecked(false);
        button(5708)->setChecked(false);
    });
    // Checking 2831 is enough: its sibling 2832 is cleared by Qt, which keeps one button of the
    // group checked.
    onClick(2830, [this] { button(2831)->setChecked(true); });
    onClick(2827, [this] { button(2823)->setChecked(true); });
    onClick(2825, [this] { button(1133)->setChecked(false); });
    connect(button(IdDownloadSetup), &QAbstractButton::clicked, this, [this] { onDownloadSetup(); });

    // A default that may be replaced or emptied; onDownloadSetup skips the call when it is empty.
    runCommand = [](int command) { theCommandRegistry().execute(command); };
}

QAbstractButton* CPageOptionProject::button(int control) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(const_cast<CPageOptionProject*>(this), control));
}

int CPageOptionProject::Init(CVisuDoc* doc, const QString& iniPath)
{
    const int result = m_model.Init(doc, iniPath);
    // Has to follow the model's Init, which supplies both arguments. The loop enables as well as
    // disables, so a second Init with another document brings controls back. 1714 and its Default
    // button 2826 are not in the list and keep their state.
    const QSet<int> off = DisabledProjectOptionControls(m_model.model(), m_model.deviceType());
    for (int id : {2821, 2823, 2824, 2827, 2853, 2822, 1133, 2825, 2829, 2831, 2832, 2830, 5708})
        enableItem(this, id, !off.contains(id));
    return result;
}

int CPageOptionProject::Read()
{
    const int result = m_model.Read();
    showModel();
    return result;
}

// The controls are shown again whatever the store returned, so they match the model afterwards.
// The changed flag is not cleared here.
int CPageOptionProject::Store()
{
    takeControls();
    const int result = m_model.Store();
    showModel();
    return result;
}

bool CPageOptionProject::SetChanged(bool on)
{
    const bool old = m_changed;
    m_changed = on;
    if (on && !old)
        SetModified(true);
    return old;
}

bool CPageOptionProject::OnSetActive()
{
    RememberPage();
    return true;
}

void CPageOptionProject::showModel()
{
    m_showing = true;
    button(m_model.msgPopUp ? 2823 : 2824)->setChecked(true);
    button(1133)->setChecked(m_model.compressFunCon);
    button(1714)->setChecked(m_model.loadLatestDrv);
    button(5708)->setChecked(m_model.oldSetupCompatible);
    button(m_model.graficModeOne ? 2832 : 2831)->setChecked(true);
    m_showing = false;
}

void CPageOptionProject::takeControls()
{
    m_model.msgPopUp = button(2823)->isChecked();
    m_model.compressFunCon = button(1133)->isChecked();
    m_model.loadLatestDrv = button(1714)->isChecked();
    // A tick may remain in a box that Init disabled, so it counts only when the model offers the
    // option: ticked but not offered gives false, and the showModel in Store then removes the
    // tick.
    m_model.oldSetupCompatible = button(5708)->isChecked() && OffersOldSetup(m_model.model());
    m_model.graficModeOne = button(2832)->isChecked();
}

// The settings are written before the command is issued, so that it starts after the current ticks
// have been passed on. The changed flag stays as it was, because the other options are still
// unstored.
void CPageOptionProject::onDownloadSetup()
{
    takeControls();
    m_model.WriteDownloadSetup();
    if (runCommand)
        runCommand(CommandDownload);
}
