/*
 * Shows five rows of address text and length, and exchanges them with the model when the page is
 * activated and left. Activation asks the sheet for its protocol and station kind, initialises the
 * model with them, resets it or loads defaults when the choice calls for it, and then refills the
 * controls. While the page is open, the LED text drives the fault text, and the fault length is
 * mirrored into the Ack length. Leaving passes all rows to the model's check, which decides
 * whether the page may close.
 */
#include "CPageTargetPc.h"

#include "CaptionText.h"
#include "ControlIds.h"
#include "LanguagePack.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Indexed by TargetPcModel::Entry, so the order here must follow that enum.
constexpr unsigned Captions[TargetPcModel::EntryCount] = {51781, 8, 51586, 51596, 51587};
constexpr unsigned TextReset = 82408;

}  // namespace

CPageTargetPc::CPageTargetPc(TargetPcModel& model, QWidget* parent) : ObjectPage(TemplateId, parent), m_model(model)
{
    auto* grid = new QGridLayout(this);
    for (int entry = 0; entry < TargetPcModel::EntryCount; ++entry) {
        auto* label = new QLabel(loadCaption(Captions[entry]), this);
        m_texts[entry] = new QLineEdit(this);
        m_lengths[entry] = new QComboBox(this);
        m_lengths[entry]->setEditable(true);
        SetDlgCtrlID(m_texts[entry], TargetPcModel::TextIds[entry]);
        SetDlgCtrlID(m_lengths[entry], TargetPcModel::LengthIds[entry]);
        grid->addWidget(label, entry, 0);
        grid->addWidget(m_texts[entry], entry, 1);
        grid->addWidget(m_lengths[entry], entry, 2);
        // The label is kept because ShowAddresses hides the whole Ack row, label included.
        if (entry == TargetPcModel::Ack) {
            m_ackLabel = label;
            SetDlgCtrlID(label, IdAckLabel);
        }
    }
    // The fault array is computed from the LED array.
    m_texts[TargetPcModel::Fault]->setReadOnly(true);
    auto* reset = new QPushButton(loadText(TextReset), this);
    SetDlgCtrlID(reset, IdReset);
    grid->addWidget(reset, TargetPcModel::EntryCount, 2);
    grid->setRowStretch(TargetPcModel::EntryCount + 1, 1);
    connect(reset, &QPushButton::clicked, this, [this] {
        m_model.Reset();
        ShowAddresses();
    });
    // Filling the LED text also emits textChanged; without the m_filling guard the fault text
    // would be recomputed in the middle of ShowAddresses.
    connect(m_texts[TargetPcModel::Led], &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling && m_model.supported)
            m_texts[TargetPcModel::Fault]->setText(m_model.FaultFromLed(text));
    });
    auto followFault = [this] {
        m_lengths[TargetPcModel::Ack]->setEditText(m_lengths[TargetPcModel::Fault]->currentText());
    };
    connect(m_lengths[TargetPcModel::Fault], &QComboBox::editTextChanged, this, followFault);
    connect(m_lengths[TargetPcModel::Fault], &QComboBox::activated, this, followFault);
}

CPageTargetPc::~CPageTargetPc() = default;

void CPageTargetPc::ShowAddresses()
{
    m_filling = true;
    const bool on = m_model.supported;
    for (int entry = 0; entry < TargetPcModel::EntryCount; ++entry) {
        m_texts[entry]->setText(m_model.texts[entry]);
        m_texts[entry]->setEnabled(on || entry == TargetPcModel::Fault);
        // Stays -1, which selects nothing, unless LengthChoices names an entry. The Ack list
        // remains empty because its text is copied from the fault length below.
        int selected = -1;
        m_lengths[entry]->clear();
        if (entry != TargetPcModel::Ack) {
            m_lengths[entry]->addItems(m_model.LengthChoices(TargetPcModel::Entry(entry), &selected));
            m_lengths[entry]->setCurrentIndex(selected);
        }
    }
    m_texts[TargetPcModel::Fault]->setEnabled(false);
    m_lengths[TargetPcModel::Keyboard]->setEnabled(on);
    // A single choice leaves nothing to pick, so the fault length is enabled only from two choices
    // up.
    m_lengths[TargetPcModel::Fault]->setEnabled(on && m_lengths[TargetPcModel::Fault]->count() > 1);
    m_lengths[TargetPcModel::Ack]->setEditText(m_lengths[TargetPcModel::Fault]->currentText());
    for (QWidget* w : {static_cast<QWidget*>(m_texts[TargetPcModel::Ack]), static_cast<QWidget*>(m_ackLabel),
                       static_cast<QWidget*>(m_lengths[TargetPcModel::Ack])})
        w->setVisible(m_model.ackShown);
    m_filling = false;
}

bool CPageTargetPc::OnSetActive()
{
    int protocol = m_model.protocolType, kind = m_model.stationKind;
    bool ack = m_model.ackShown;
    if (sheetChoice)
        sheetChoice(&protocol, &kind, &ack);
    // 0 and -1 mean that the page was never active. The first activation loads defaults, a later
    // one with another protocol or kind resets the addresses, and one with the same pair keeps
    // them.
    const bool changed = (m_lastProtocol != 0 && protocol != m_lastProtocol) || (m_lastKind != -1 && kind != m_lastKind);
    const bool first = m_lastProtocol == 0 && m_lastKind == -1;
    m_model.Init(protocol, kind, ack);
    if (changed)
        m_model.Reset();
    else if (first)
        m_model.LoadDefaults();
    m_lastProtocol = protocol;
    m_lastKind = kind;
    ShowAddresses();
    return true;
}

bool CPageTargetPc::OnKillActive()
{
    QString texts[TargetPcModel::EntryCount];
    int lengths[TargetPcModel::EntryCount] = {};
    for (int entry = 0; entry < TargetPcModel::EntryCount; ++entry) {
        texts[entry] = m_texts[entry]->text();
        // Empty or non-numeric text becomes length 0 for the check.
        lengths[entry] = m_lengths[entry]->currentText().toInt();
    }
    // Check returns 0 when all is well, otherwise the id of the control that gets the focus.
    const int focus = m_model.Check(texts, lengths);
    if (focus == 0)
        return true;
    if (QWidget* control = GetDlgItem(this, focus))
        control->setFocus();
    return false;
}
