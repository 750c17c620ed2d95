/*
 * Shows the program switches and the file associations as check boxes and moves their values to
 * and from GlobalOptionsModel. Boxes are found by control id, and the constructor, showModel and
 * takeBoxes walk the same tables, so a box and its model entry stay paired by index. Read fills
 * the model and then the boxes; Store goes from the boxes through the model and back. The
 * m_showing flag mutes the toggle handlers while showModel sets the boxes.
 */
#include "CPageOptionGlobal.h"

#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "SheetViewHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Labels of the eight switches, in the order of programFlags().
constexpr unsigned FlagTexts[ProgramFlagCount] = {81002, 81003, 81004, 81005, 81006, 81007, 81008, 81009};
constexpr unsigned TextSettingsGroup = 81010;
constexpr unsigned TextPreset = 81011;
constexpr unsigned TextFilesGroup = 81012;
// Indexed by file type, the same index that controlOf and the model's registered array use.
constexpr unsigned FileTypeTexts[GlobalOptionsModel::FileTypeCount] = {81013, 81014, 81015};
constexpr unsigned TextSelectAll = 81016;
constexpr unsigned TextClearAll = 81017;

}  // namespace

CPageOptionGlobal::CPageOptionGlobal(DesktopIntegration& desktop, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(desktop)
{
    auto* layout = new QVBoxLayout(this);
    auto* settings = new QGroupBox(loadText(TextSettingsGroup), this);
    auto* settingsLayout = new QVBoxLayout(settings);
    const auto& flags = programFlags();
    for (int i = 0; i < ProgramFlagCount; ++i) {
        auto* check = withId(new QCheckBox(loadText(FlagTexts[i]), settings), flags[std::size_t(i)].control);
        settingsLayout->addWidget(check);
        // Qt emits toggled for setChecked as well as for a click, so without the m_showing test a
        // mere Read would mark the page changed.
        connect(check, &QCheckBox::toggled, this, [this] {
            if (!m_showing)
                SetChanged(true);
        });
    }
    auto* preset = withId(new QPushButton(loadText(TextPreset), settings), IdPreset);
    auto* presetRow = new QHBoxLayout;
    presetRow->addStretch(1);
    presetRow->addWidget(preset);
    settingsLayout->addLayout(presetRow);
    layout->addWidget(settings);

    auto* files = new QGroupBox(loadText(TextFilesGroup), this);
    auto* filesLayout = new QGridLayout(files);
    for (int type = 0; type < GlobalOptionsModel::FileTypeCount; ++type) {
        auto* check = withId(new QCheckBox(loadText(FileTypeTexts[type]), files), GlobalOptionsModel::controlOf(type));
        filesLayout->addWidget(check, type, 0);
        connect(check, &QCheckBox::toggled, this, [this] {
            if (!m_showing)
                SetChanged(true);
        });
    }
    auto* all = withId(new QPushButton(loadText(TextSelectAll), files), IdRegisterAll);
    auto* none = withId(new QPushButton(loadText(TextClearAll), files), IdRegisterNone);
    filesLayout->addWidget(all, 0, 1);
    filesLayout->addWidget(none, 1, 1);
    layout->addWidget(files);
    layout->addStretch(1);

    // The boxes are taken first because showModel repaints all of them from the model; ticks not
    // yet stored would otherwise be lost. SetChanged is called by hand since the toggles are muted
    // during showModel.
    connect(preset, &QPushButton::clicked, this, [this] {
        takeBoxes();
        m_model.ApplyPreset();
        showModel();
        SetChanged(true);
    });
    connect(all, &QPushButton::clicked, this, [this] {
        takeBoxes();
        m_model.SetAllRegistered(true);
        showModel();
        SetChanged(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        takeBoxes();
        m_model.SetAllRegistered(false);
        showModel();
        SetChanged(true);
    });
}

// Gives null for an id that is no check box. Callers use the result unchecked, so each id in
// programFlags() and controlOf() needs a box made in the constructor.
QCheckBox* CPageOptionGlobal::box(int control) const { return qobject_cast<QCheckBox*>(GetDlgItem(const_cast<CPageOptionGlobal*>(this), control)); }

int CPageOptionGlobal::Init(CVisuDoc* doc)
{
    m_doc = doc;
    // Invisible fields and dialog pages belong to the panel PCs.
    const bool panelPc = !doc || !doc->currentDevice() || doc->deviceFamily() == 3;
    // With no document or no device both boxes stay enabled. Disabling leaves the tick alone, and
    // takeBoxes still reads it.
    box(2828)->setEnabled(panelPc);
    box(1148)->setEnabled(panelPc);
    return 0;
}

int CPageOptionGlobal::Read()
{
    const int result = m_model.Read();
    showModel();
    return result;
}

int CPageOptionGlobal::Store()
{
    takeBoxes();
    const int result = m_model.Store();
    showModel();
    return result;
}

// Only the step from false to true calls SetModified: two toggles in a row report once. Turning
// the flag off does not take the page's modified mark back.
bool CPageOptionGlobal::SetChanged(bool on)
{
    const bool old = m_changed;
    m_changed = on;
    if (on && !old)
        SetModified(true);
    return old;
}

bool CPageOptionGlobal::OnSetActive()
{
    RememberPage();
    return true;
}

void CPageOptionGlobal::showModel()
{
    m_showing = true;
    const auto& flags = programFlags();
    for (int i = 0; i < ProgramFlagCount; ++i)
        box(flags[std::size_t(i)].control)->setChecked(m_model.flags[std::size_t(i)]);
    for (int type = 0; type < GlobalOptionsModel::FileTypeCount; ++type)
        box(GlobalOptionsModel::controlOf(type))->setChecked(m_model.registered[std::size_t(type)]);
    m_showing = false;
}

void CPageOptionGlobal::takeBoxes()
{
    const auto& flags = programFlags();
    for (int i = 0; i < ProgramFlagCount; ++i)
        m_model.flags[std::size_t(i)] = box(flags[std::size_t(i)].control)->isChecked();
    for (int type = 0; type < GlobalOptionsModel::FileTypeCount; ++type)
        m_model.registered[std::size_t(type)] = box(GlobalOptionsModel::controlOf(type))->isChecked();
}
