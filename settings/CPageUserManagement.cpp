/*
 * Builds the controls for eleven variable pickers, four numbers and three password character
 * classes, and moves their values between the controls and a UserManagementModel. ShowValues fills
 * the controls from the model, edits mark model and page as modified, and OnKillActive checks the
 * contents and writes them back. Storing is left to applyHandler. Pickers 0 to 5 show in both
 * views; pickers 6 to 10 take turns with the numbers and classes, as the model's extended mode
 * decides.
 */
#include "CPageUserManagement.h"

#include "CCBObjektNameEdit.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "SheetViewHelpers.h"
#include "ValueChecks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Label texts of the eleven pickers, in token order.
constexpr unsigned PickerLabels[UserManagementModel::PickerCount] = {80231, 80232, 80233, 80234, 80235, 80236,
                                                                      80245, 80246, 80247, 80248, 80249};
// Indexed by slot like the labels above. No pointers to the labels are kept, so switchView finds
// them again through these ids.
constexpr int PickerLabelIds[UserManagementModel::PickerCount] = {2879, 2880, 2881, 2882, 2878, 12092,
                                                                   12081, 12084, 12086, 12088, 12090};
constexpr int EditButtonIds[UserManagementModel::PickerCount] = {12001, 12005, 12007, 12003, 12009, 12011,
                                                                  12012, 12014, 12021, 12022, 12023};
constexpr unsigned NumberLabels[4] = {80237, 80238, 80239, 80240};
constexpr int NumberLabelIds[4] = {12093, 12094, 12095, 12096};
constexpr unsigned ClassLabels[3] = {80242, 80243, 80244};
constexpr unsigned TextClassGroup = 80241;

}  // namespace

CPageUserManagement::CPageUserManagement(QWidget* parent) : ObjectPage(TemplateId, parent)
{
    auto* grid = new QGridLayout(this);
    for (int slot = 0; slot < UserManagementModel::PickerCount; ++slot) {
        auto* label = sheetLabel(this, PickerLabels[slot], PickerLabelIds[slot]);
        auto* picker = withId(new CCBObjektNameEdit(this), UserManagementModel::pickerControl(slot));
        auto* edit = withId(new QPushButton(QStringLiteral("..."), this), EditButtonIds[slot]);
        edit->setFixedWidth(28);
        // Row 6 stays empty between the two groups: slot 5 sits in row 5, slot 6 in row 7 and slot
        // 10 in row 11. The basic controls are laid into the same rows 7 to 11, which works
        // because switchView shows only one set at a time.
        const int row = slot < 6 ? slot : slot + 1;
        grid->addWidget(label, row, 0);
        grid->addWidget(picker, row, 1);
        grid->addWidget(edit, row, 2);
        m_pickers << picker;
        m_editButtons << edit;
        // A positive result from the editor is handled like a selection in the picker, so the
        // model and the modified mark follow the same path in both cases.
        connect(edit, &QPushButton::clicked, this, [this, picker] {
            if (picker->EditSelected(20) > 0) {
                OnObjSelEndOk(picker->GetID(), GetDlgCtrlID(picker));
            }
        });
    }
    // The basic numbers and the password characters share the rows of the extended pickers.
    for (int n = 0; n < 4; ++n) {
        grid->addWidget(sheetLabel(this, NumberLabels[n], NumberLabelIds[n]), 7 + n, 0);
        m_numbers[n] = withId(new QLineEdit(this), NumberIds[n]);
        m_numbers[n]->setMaxLength(5);
        grid->addWidget(m_numbers[n], 7 + n, 1);
        // textEdited fires for user input and not for setText. The typed text stays in the control
        // until OnKillActive reads it; here the change is only marked.
        connect(m_numbers[n], &QLineEdit::textEdited, this, [this] { changed(); });
    }
    // The common parent makes the three radio buttons exclude each other and lets switchView hide
    // the whole group through one id.
    auto* classBox = new QWidget(this);
    SetDlgCtrlID(classBox, 12097);
    auto* classLayout = new QVBoxLayout(classBox);
    classLayout->setContentsMargins(0, 0, 0, 0);
    classLayout->addWidget(new QLabel(loadText(TextClassGroup), classBox));
    for (int c = 0; c < 3; ++c) {
        m_classes[c] = withId(new QRadioButton(loadText(ClassLabels[c]), classBox), ClassIds[c]);
        classLayout->addWidget(m_classes[c]);
        connect(m_classes[c], &QRadioButton::clicked, this, [this, c] {
            if (!m_filling && m_model.charClass() != c) {
                m_model.setCharClass(c);
                SetModified();
            }
        });
    }
    grid->addWidget(classBox, 11, 0, 1, 3);
    m_extended = withId(new QPushButton(QStringLiteral(">>"), this), IdExtended);
    grid->addWidget(m_extended, 12, 2);
    grid->setRowStretch(13, 1);
    // The mode must change before switchView runs, because that method takes the view from the
    // model.
    connect(m_extended, &QPushButton::clicked, this, [this] {
        m_model.toggleExtendedMode();
        SetModified();
        switchView();
    });
}

// Takes no value over. It sets the model's modified mark, without which OnKillActive would skip
// reading the controls.
void CPageUserManagement::changed()
{
    if (m_filling)
        return;
    m_model.setModified();
    SetModified();
}

void CPageUserManagement::ShowValues()
{
    // While this is set, changed() ignores notifications caused by filling, so loading values does
    // not count as an edit.
    m_filling = true;
    CVisuDoc* doc = m_model.document();
    for (int slot = 0; slot < UserManagementModel::PickerCount; ++slot)
        m_pickers[slot]->Init(doc, UserManagementModel::pickerLetter(slot), m_model.pickerId(slot),
                              UserManagementModel::pickerControl(slot), 0);
    for (int n = 0; n < 4; ++n)
        m_numbers[n]->setText(QString::number(m_model.number(n)));
    for (int c = 0; c < 3; ++c)
        m_classes[c]->setChecked(m_model.charClass() == c);
    m_filling = false;
    // A model that is already modified before any edit still has to mark the page.
    if (m_model.isModified())
        SetModified();
    switchView();
}

void CPageUserManagement::switchView()
{
    m_extended->setEnabled(m_model.extensionAvailable());
    const bool extended = m_model.extendedMode();
    m_extended->setText(extended ? QStringLiteral("<<") : QStringLiteral(">>"));
    for (int slot = 6; slot < UserManagementModel::PickerCount; ++slot) {
        showItem(this, PickerLabelIds[slot], extended);
        m_pickers[slot]->setVisible(extended);
        m_editButtons[slot]->setVisible(extended);
    }
    for (int n = 0; n < 4; ++n) {
        showItem(this, NumberLabelIds[n], !extended);
        m_numbers[n]->setVisible(!extended);
    }
    showItem(this, 12097, !extended);
}

bool CPageUserManagement::OnSetActive()
{
    RememberPage();
    // The flag is set before the signal goes out, so firstActivation is emitted once per page
    // object, however often the user returns.
    if (!m_activated) {
        m_activated = true;
        emit firstActivation();
    }
    return true;
}

// Values go into the model one by one as they pass. If slot 3 fails, slots 0 to 2 are already
// taken over, and slots after it keep their old ids.
bool CPageUserManagement::OnKillActive()
{
    // A page the user did not change has nothing to take over.
    if (!m_model.isModified())
        return true;
    CDataExchange dx(this, true);
    const bool extended = m_model.extendedMode();
    for (int slot = 0; slot < UserManagementModel::PickerCount; ++slot) {
        if (slot >= 6 && !extended)
            continue;
        CCBObjektNameEdit* picker = m_pickers[slot];
        picker->ValidateExchange(&dx, false, true);
        // Each visible picker needs a variable: an id of 0 or less stops the take-over even when
        // the exchange itself reported no failure.
        if (dx.failed() || picker->GetID() <= 0) {
            picker->setFocus();
            return false;
        }
        m_model.setPickerId(slot, qint32(picker->GetID()));
    }
    if (!extended) {
        for (int n = 0; n < 4; ++n) {
            dx.PrepareEditCtrl(m_numbers[n]);
            bool ok = false;
            // Empty or non-numeric text reaches the range check as -1, while " 12 " is trimmed and
            // read as 12.
            const long value = m_numbers[n]->text().trimmed().toLong(&ok);
            g_DDV_MinMaxInt(&dx, ok ? value : -1, UserManagementModel::numberMinimum(n),
                            UserManagementModel::numberMaximum(n));
            if (dx.failed())
                return false;
            m_model.setNumber(n, int(value));
        }
        for (int c = 0; c < 3; ++c) {
            if (m_classes[c]->isChecked())
                m_model.setCharClass(c);
        }
    }
    return true;
}

bool CPageUserManagement::OnApply()
{
    return !applyHandler || applyHandler();
}

void CPageUserManagement::OnObjSelEndOk(long id, int controlId)
{
    for (int slot = 0; slot < UserManagementModel::PickerCount; ++slot) {
        // Selecting the variable the model already holds changes nothing and leaves the page
        // unmarked. A negative id is stored as 0, the value OnKillActive refuses.
        if (UserManagementModel::pickerControl(slot) == controlId && id != m_model.pickerId(slot)) {
            m_model.setPickerId(slot, qint32(std::max(0L, id)));
            SetModified();
        }
    }
}

void CPageUserManagement::OnObjEditChange(long, int) { changed(); }
