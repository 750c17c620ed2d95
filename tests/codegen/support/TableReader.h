#pragma once
// Finds a generated table the way the panel does: by the address, bank and count of its
// header slot, the address read back for the device's address mode (1 and 3 segment and
// paragraph offset, 2 offset in the area), in the .IMG files of the run.
#include "AreaRecord.h"
#include "GeneratorFixture.h"
#include "RunHeader.h"

#include <QByteArray>

#include <optional>
#include <vector>

class TableReader {
public:
    explicit TableReader(FixtureDocument& doc)
        : TableReader(doc.folder.path(), doc.applications, doc.banks, doc.device ? doc.device->GetAddressMode() : 2)
    {
    }
    // The area files of a folder, with the area lists the run left and its address mode.
    TableReader(const QString& folder, std::vector<sMemoryArea> applications, std::vector<sMemoryArea> banks,
                int addressMode)
        : m_folder(folder), m_applications(std::move(applications)), m_banks(std::move(banks)), m_mode(addressMode)
    {
        for (const sMemoryArea& a : m_applications) {
            if (area::isEnd(a))
                break;
            if (!area::isDriverArea(a) && m_header.isEmpty())
                m_header = data(a).left(RunHeader::Size);
        }
    }

    const QByteArray& header() const { return m_header; }
    uint16_t word(int offset) const { return ::word(m_header, offset); }
    uint32_t address(int slot) const { return dword(m_header, 4 * slot); }
    int16_t bank(int slot) const { return int16_t(word(246 + 2 * slot)); }
    uint16_t count(int slot) const { return word(348 + 2 * slot); }

    // The table of a header slot with count elements of elementSize bytes; empty when
    // the slot names no place in the files.
    QByteArray slot(int slot, int elementSize) const
    {
        return at(address(slot), bank(slot), int(count(slot)) * elementSize).value_or(QByteArray());
    }
    QByteArray slot(const char* table, int elementSize) const { return slot(RunHeader::slotOf(table), elementSize); }

    // size bytes at a panel address in the application areas (bank -1) or that bank.
    std::optional<QByteArray> at(uint32_t address, int16_t bank, int size) const
    {
        const std::vector<sMemoryArea>& list = bank < 0 ? m_applications : m_banks;
        for (const sMemoryArea& a : list) {
            if (area::isEnd(a))
                break;
            if ((bank < 0 && area::isDriverArea(a)) || (bank >= 0 && a.bank != bank))
                continue;
            long offset = long(address);
            if (m_mode == 1 || m_mode == 3)
                offset = (long(address >> 16) - long(a.number)) * 16 + long(address & 0xFFFF);
            const QByteArray bytes = data(a);
            if (offset >= 0 && offset + size <= bytes.size())
                return bytes.mid(offset, size);
        }
        return std::nullopt;
    }

    // The string variables' texts through their text descriptor.
    QByteArray smibTexts() const
    {
        const auto descriptor = at(dword(m_header, RunHeader::TextTableAddresses + 24), -1, 20);
        if (!descriptor)
            return {};
        const QByteArray& d = *descriptor;
        return at(dword(d, 0), int16_t(::word(d, 4)), ::word(d, 8)).value_or(QByteArray());
    }

private:
    QByteArray data(const sMemoryArea& a) const
    {
        QFile file(QDir(m_folder).filePath(area::name(a) + QStringLiteral(".IMG")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().mid(area::RecordSize) : QByteArray();
    }

    QString m_folder;
    std::vector<sMemoryArea> m_applications, m_banks;
    int m_mode = 2;
    QByteArray m_header;
};
