// Where a table goes: appended to the current application area, or in bank mode into
// the first bank area that takes its memory group; and the address the panel uses.
#include "CCodeGenerator.h"

#include "GeneratorDocument.h"
#include "GeneratorMessages.h"

namespace {
constexpr unsigned NoAreaLeft = 51722;
constexpr unsigned RestartInBankMode = 51736;
constexpr unsigned CaptionError = 51553;
}  // namespace

int CCodeGenerator::StoreInApplicationArea(const void* data, int elementSize, int count)
{
    // The areas are full and the run starts again in bank mode: a later table (after a
    // step whose answer the run ignores) must not turn that into a failure.
    if (m_errorCode == -2)
        return -2;
    auto& applications = applicationList();
    const uint32_t size = uint32_t(elementSize) * uint32_t(count);
    sMemoryArea* current = &applications[m_applicationCursor];

    // Outside bank mode the tables still to come need room too: when the areas cannot
    // hold them all, the pass is thrown away now rather than after the steps in between.
    if (!m_bankMode && m_bytesStillToCome > 0 && qint64(size) + m_bytesStillToCome > applicationRoomLeft())
        return restartInBankMode();
    if (m_applicationImage.isOpen() && uint32_t(current->used) + size > uint32_t(current->size)) {
        size_t next = m_applicationCursor;
        do
            ++next;
        while (!area::isEnd(applications[next]) && area::isDriverArea(applications[next]));
        // A pass that starts again in bank mode is thrown away: its full area is not
        // worth the compressed copy that closing it writes.
        if (area::isEnd(applications[next]) && !m_bankMode)
            return restartInBankMode();
        CloseAreaImage(*current, m_applicationImage, 0);
        if (m_fileFailed)
            return -1;
        m_applicationCursor = next;
        current = &applications[m_applicationCursor];
        if (area::isEnd(*current)) {
            m_messages.infoMessage(NoAreaLeft, CaptionError);
            m_errorCode = -1;
            return -1;
        }
    }
    if (!m_applicationImage.isOpen() && OpenAreaImage(*current, m_applicationImage, 0) != 0)
        return m_errorCode;

    const int offset = current->used;
    if (!writeAll(m_applicationImage.file, data, qint64(size))) {
        fileFailed(m_applicationImage);
        return -1;
    }
    m_applicationBytes += size;
    current->used += int32_t(size);
    m_lastOffset = offset;
    m_lastAreaNumber = current->number;
    m_lastBank = -1;
    current->state = area::Written;
    m_applicationLog.push_back(formatC("Field: %-15s; Count: %5d; SSize: %3d; Size: %5d;\n",
                                       m_tableName.toLatin1().constData(), count, elementSize, int(size)));
    return offset;
}

int CCodeGenerator::restartInBankMode()
{
    m_messages.infoMessage(RestartInBankMode, CaptionError);
    m_document->setBankMode();
    m_errorCode = -2;
    return -2;
}

qint64 CCodeGenerator::applicationRoomLeft()
{
    const auto& applications = applicationList();
    qint64 room = 0;
    for (size_t i = m_applicationCursor; !area::isEnd(applications[i]); ++i) {
        const sMemoryArea& a = applications[i];
        if (!area::isDriverArea(a))
            room += qint64(a.size) - (i == m_applicationCursor ? qint64(a.used) : 0);
    }
    return room;
}

int CCodeGenerator::StoreInBank(const void* data, int elementSize, int count, uint32_t group)
{
    if (!m_bankMode)
        return 0;
    auto& banks = bankList();
    const uint32_t size = uint32_t(elementSize) * uint32_t(count);
    if (m_bankImage.isOpen()) {
        sMemoryArea& open = banks[m_bankCursor];
        if (uint32_t(open.used) + size > uint32_t(open.size) || (uint32_t(open.attribute) & group) == 0) {
            CloseAreaImage(open, m_bankImage, 0);
            if (m_fileFailed)
                return -1;
        }
    }
    if (!m_bankImage.isOpen()) {
        // An empty bank area of a kind other than 0 waits for a compressed copy.
        size_t i = 0;
        for (; !area::isEnd(banks[i]); ++i) {
            const sMemoryArea& b = banks[i];
            if (uint32_t(b.used) + size <= uint32_t(b.size) && (uint32_t(b.attribute) & group) != 0 &&
                (area::kind(b) == 0 || b.used != 0))
                break;
        }
        if (area::isEnd(banks[i]))
            return 0;
        m_bankCursor = i;
        if (OpenAreaImage(banks[i], m_bankImage, 0) != 0)
            return m_errorCode;
    }

    sMemoryArea& bank = banks[m_bankCursor];
    const int offset = bank.used;
    if (!writeAll(m_bankImage.file, data, qint64(size))) {
        fileFailed(m_bankImage);
        return -1;
    }
    bank.used += int32_t(size);
    m_bankBytes += size;
    m_lastOffset = offset;
    m_lastAreaNumber = bank.number;
    m_lastBank = bank.bank;
    bank.state = area::Written;
    if (m_pictureStoreActive)
        m_graphicsBytes += size;
    else
        m_bankLog.push_back(formatC("Field: %-15s; Count: %5d; SSize: %3d; Size: %5d; Group: %08X; Bank: %02X\n",
                                    m_tableName.toLatin1().constData(), count, elementSize, int(size), group,
                                    unsigned(uint16_t(bank.bank))));
    for (BankUsage& usage : m_bankUsage) {
        if (usage.bank == bank.bank) {
            usage.used += int32_t(size);
            break;
        }
    }
    return 1;
}

uint32_t CCodeGenerator::GetTableAddress() const
{
    switch (m_addressMode) {
    case 1:
    case 3:
        // Segment in the high word, offset within the paragraph in the low word.
        return ((uint32_t(m_lastAreaNumber) + uint32_t(m_lastOffset) / 16) << 16) + uint32_t(m_lastOffset) % 16;
    case 2:
        return uint32_t(m_lastOffset);
    default:
        return 0;
    }
}

int CCodeGenerator::StoreTable(const char* table, const void* data, int elementSize, int count, uint32_t group)
{
    SetTableName(QString::fromLatin1(table));
    int result = StoreInBank(data, elementSize, count, group);
    if (result < 0)
        return result;
    if (result == 0) {
        result = StoreInApplicationArea(data, elementSize, count);
        if (result < 0)
            return result;
    }
    if (const int slot = RunHeader::slotOf(table))
        m_header.setTableSlot(slot, GetTableAddress(), int16_t(m_lastBank), uint16_t(count));
    return 0;
}
