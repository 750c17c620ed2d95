#pragma once
// The 726-byte run header at the start of the first application area's data: table
// addresses, banks and counts by slot, and the values the panel needs at start-up.
#include <QByteArray>

#include <array>
#include <cstdint>

class RunHeader {
public:
    static constexpr int Size = 726;

    // Offsets of the fields the run itself writes.
    enum Offset {
        ScanTabAddress = 164,
        WindowDefAddress = 168,
        PageTexteAddress = 212,
        TextTableAddresses = 220,  // seven addresses: Head, Error, Status, System, DMIB, TMIB, SMIB texts
        WindowDefBank = 328,
        StringObjectsLength = 434,
        LanguageCount = 438,
        ScanTabLength = 440,
        WindowDefCount = 442,
        MiblistAnker02 = 462,
        GroupWords = 464,
        AmibMode = 512,
        DmibLampe = 514,
        DmibHupe = 516,
        DmibAnker10 = 518,
        DmibAnker11 = 520,
        Anker12Value = 522,
        AmibAnker13 = 524,
        StagrafAlarm = 526,
        StartPage = 542,
        LastNumberedPage = 544,
        Fourteen = 558,
        FunctAnker03 = 568,
        ProgramVersion = 570,
        ErrorMessageSpecials = 574,
        StatusMessageSpecials = 590,
        SmibAnker04 = 606,
        SmibAnker05 = 608,
        TmibAnker14 = 610,
        RunDate = 612,
        RunTime = 614,
        VersionText = 616,   // 8 characters
        Title = 624,         // 30 characters
        MachineText = 706,   // 20 bytes
    };

    RunHeader() { reset(); }
    // All zero but the characters "DATA" at the start.
    void reset();

    void setWord(int offset, uint16_t value);
    void setLong(int offset, uint32_t value);
    uint16_t word(int offset) const;
    uint32_t longValue(int offset) const;
    // width bytes: the text cut to width, the rest zero.
    void setText(int offset, const QByteArray& text, int width);

    // Table slot k (1 to 40): address at 4k, bank at 246 + 2k, element count at 348 + 2k.
    void setTableSlot(int slot, uint32_t address, int16_t bank, uint16_t count);
    // The slot of a generated table by its short name ("ftast" 1 ... "durwert" 40); 0 for
    // a name without one.
    static int slotOf(const char* table);
    // The groups word of a table: (count + 15) / 16, at 464 + 2 * its place in the list
    // "dmib", -, "amib", "smib", "tmib", ... "stationpar"; false for a name without one.
    bool setGroups(const char* table, int count);

    const uint8_t* data() const { return m_bytes.data(); }

private:
    std::array<uint8_t, Size> m_bytes{};
};
