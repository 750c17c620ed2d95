/*
 * Gives the variable page a fixed field layout instead of one read from a profile, and puts its
 * own rules on what may be typed. Check first refuses a kind that needs a station's array, then
 * CheckFields moves the typed values into m_record or m_context. A refused value is noted in
 * m_focusId and m_errorText, which DisplayError of the base page uses. Loading, display and saving
 * stay with the base page.
 */
#include "CPagePLC___Netrun.h"

#include "LanguagePack.h"
#include "NetrunAnswers.h"
#include "PluginSkeleton.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr unsigned TextBitRange = 1104, TextLength = 1181, TextCycle = 1206, TextEmpty = 1210;
constexpr unsigned TextNeedsStation = 20011, CaptionWarning = 51554;
constexpr int IdCycle = 1026, IdBitNumber = 1027;

// Places in the 320 x 150 grid (left, top, width, height): address definition (none),
// length, type, base, offset, format, bit, trigger bit, extension 1, extension 2.
CPagePLC___Tabula::FixedLayout fixedLayout(bool shown)
{
    // With nothing filled in, the base page finds no position for any field and keeps them all
    // hidden.
    CPagePLC___Tabula::FixedLayout layout;
    if (!shown)
        return layout;
    // Base and offset leave room on their right for the station's symbol lists.
    layout.positions = {QString(),
                        QStringLiteral("150075060012"), QStringLiteral("010045060012"), QStringLiteral("010015060012"),
                        QStringLiteral("150015060012"), QStringLiteral("080045060012"), QStringLiteral("150045060012"),
                        QStringLiteral("220045060012"), QStringLiteral("010075060012"), QStringLiteral("080075060012")};
    return layout;
}

// Captions of the fields in the order above, from the program's texts.
constexpr unsigned FieldTexts[] = {0, 121, 120, 116, 117, 119, 118, 122, 123, 124};

}  // namespace

CPagePLC___Netrun::CPagePLC___Netrun(QWidget* hostPage, int pageMode, int captionId, int protocolType,
                                     bool fieldsShown, bool cycleTimeEditable)
    : CPagePLC___Tabula(hostPage, 0, pageMode, captionId, protocolType, true, cycleTimeEditable, g_LanguageCode,
                        fixedLayout(fieldsShown))
{
    m_fixedProtocolName = NetrunProtocolName(protocolType);
    // Save writes the length in page mode 4 too, and an unset bit index stays -1, so the bit field
    // opens empty and CheckFields demands a number.
    m_lengthForEveryKind = true;
    m_resetUnsetIndex = false;
    for (int i = 1; i < FieldCount; ++i)
        m_labels[size_t(i)]->setText(loadText(FieldTexts[i]));
}

int CPagePLC___Netrun::Check()
{
    // Only a station's arrays are PLC connections of their own on this protocol.
    if (!m_takenOver && m_arrayChoice == 0 && m_pageMode != 16 && m_pageMode != 32 && m_record.PcType != 16
        && m_record.PcType != 32) {
        m_focusId = 0;
        m_errorText.clear();
        message(TextNeedsStation, CaptionWarning);
        return 0;
    }
    return CheckFields();
}

// Values that pass go into m_record even when another field fails. Each failure overwrites the one
// before, so the last one gets the focus and the message.
int CPagePLC___Netrun::CheckFields()
{
    m_focusId = 0;
    m_errorText.clear();
    auto fail = [this](int id, const QString& text) {
        m_focusId = id;
        m_errorText = text;
    };
    if (m_arrayChoice == 0) {
        const std::pair<int, qint32*> fields[] = {
            {1008, &m_record.Adr_Type},     {1006, &m_record.Adr_Base}, {1024, &m_record.Adr_Offs},
            {2028, &m_record.Adr_Frmt},     {2026, &m_record.Adr_Bit},  {1009, &m_record.Adr_Trig_Bit},
            {1014, &m_record.Adr_Ext1},     {1015, &m_record.Adr_Ext2}};
        // Hidden fields are read as well; they hold the numbers TakeDisplayFields put there. A
        // stored -1 is shown as 4294967295 and comes back as -1.
        for (const auto& [id, field] : fields) {
            const QString text = edit(id) ? edit(id)->text().trimmed() : QString();
            if (text.isEmpty())
                fail(id, loadText(TextEmpty));
            else
                *field = qint32(text.toUInt());
        }
        // The length is kept in 16 bits: 40000 is stored as -25536 and read back through quint16.
        if (number(1007) > 65535)
            fail(1007, loadText(TextLength));
        else
            m_record.Length = qint16(number(1007));
        if (number(IdCycle) > 65535)
            fail(IdCycle, loadText(TextCycle));
        else
            m_record.CycleTime = qint32(number(IdCycle));
    } else {
        const quint32 bit = number(IdBitNumber);
        // Empty text would read as 0, a valid bit, so it is told apart here. An array length of 16
        // admits bits 0 to 15.
        const bool empty = edit(IdBitNumber) && edit(IdBitNumber)->text().trimmed().isEmpty();
        if (!empty && bit < quint32(qMax<int>(0, m_context.arrayLength)))
            m_context.bitIndex = qint32(bit);
        else
            fail(IdBitNumber,
                 loadText(TextBitRange).replace(QStringLiteral("%d"), QString::number(m_context.arrayLength - 1)));
    }
    if (m_focusId != 0)
        DisplayError();
    return m_focusId == 0 ? 1 : 0;
}

void CPagePLC___Netrun::OnArrayChoice(int choice)
{
    // Only a bit may be a bit of the station's array.
    if (choice == 1 && m_record.PcType != 8) {
        // The click has already switched the radio button; this sets it back to the choice still
        // in force.
        ShowChoice();
        return;
    }
    CPagePLC___Tabula::OnArrayChoice(choice);
}
