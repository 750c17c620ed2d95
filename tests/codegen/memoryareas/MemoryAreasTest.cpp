/*
 * Checks how the memory area lists are written to MemoryAreas.sys, read back and reset. The file
 * holds the application list, then the bank list, as 32-byte records, each list closed by an end
 * record, and a 33-byte trailer after them. The tests compare whole files with a golden file or
 * damage a copy of it and look at what the document's lists have taken over. ResetMemoryAreas
 * combines the other two operations: it writes, clears the trailer and then, depending on its flag
 * bits, deletes the file or reads it back.
 */
#include "GeneratorFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MemoryAreas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.device && doc.device->IsInitialised());
        generator.AttachCodeGenerator(&doc);
    }
    void writeFile(const QByteArray& bytes)
    {
        QFile file(doc.path("MemoryAreas.sys"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray golden()
    {
        // A golden file that cannot be opened comes back empty; the size check in the first test
        // makes that show up as such.
        QFile file(QStringLiteral(VISTREL_TEST_DATA "/codegen/MemoryAreas.sys"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The fixture model's lists with the state of one run, as in the golden file.
    void runState()
    {
        doc.area("APPL").flags = 1;
        doc.area("APPL").used = 1234;
        doc.area("APPL").state = 1;
        doc.area("COPY").flags = 2;
        doc.area("COPY").used = 700;
        doc.area("COPY").state = 1;
        doc.area("DCPY").used = 2;
        doc.area("DCPY").state = 3;
        // Bytes 7 to 9 (2, 5, 17) are what the read-back tests expect as driver version 0x020511.
        const uint8_t trailer[33] = {0, 3, 3, 0, 0, 0, 0, 2, 5, 17, 0x8D, 0xFD, 0xCB, 0x33, 0, 0, 1,
                                     1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        std::memcpy(doc.trailer.data(), trailer, 33);
    }

    FixtureDocument doc;
    RecordingMessages messages;
    FixedClock clock;
    // Has to stay below messages and clock, since members are initialised in the order of their
    // declaration and the generator is built from both.
    CCodeGenerator generator{messages, clock};
};

TEST_F(MemoryAreas, WrittenFileEqualsTheGoldenFile)
{
    runState();
    ASSERT_EQ(generator.WriteMemoryAreas(), 0);
    const QByteArray expected = golden();
    // Four application and five bank records, end records included, plus the trailer: 9 * 32 + 33
    // = 321.
    ASSERT_EQ(expected.size(), 321);
    EXPECT_EQ(doc.read("MemoryAreas.sys"), expected);
}

TEST_F(MemoryAreas, AnEmptyApplicationListIsItsEndRecordAlone)
{
    // A zeroed area is an end record: its size is 0.
    doc.applications = {sMemoryArea{}};
    ASSERT_EQ(generator.WriteMemoryAreas(), 0);
    const QByteArray bytes = doc.read("MemoryAreas.sys");
    ASSERT_EQ(bytes.size(), 32 + 5 * 32 + 33);
    EXPECT_EQ(bytes.left(32), QByteArray(32, '\0'));
    // The bank list follows directly, so its first record starts at byte 32; the name lies 18
    // bytes into a record.
    EXPECT_EQ(bytes.mid(32 + 18, 4), QByteArray("COPY"));
}

TEST_F(MemoryAreas, ResetWritesTheListsAndClearsTheTrailer)
{
    runState();
    EXPECT_EQ(generator.ResetMemoryAreas(1), 0);
    EXPECT_EQ(doc.read("MemoryAreas.sys"), golden());
    EXPECT_EQ(doc.trailer, AreaTrailer{});

    // Bit 1 deletes the file and bit 0 leaves out the reading back, so 3 succeeds with no file
    // left behind.
    EXPECT_EQ(generator.ResetMemoryAreas(3), 0);
    EXPECT_FALSE(doc.exists("MemoryAreas.sys"));
    // Without bit 0 the file is read back; deleted first, it is missing.
    EXPECT_EQ(generator.ResetMemoryAreas(2), -1);
}

TEST_F(MemoryAreas, ResetWithReadBackRestoresTheLastRunsState)
{
    runState();
    EXPECT_EQ(generator.ResetMemoryAreas(0), 0);
    const int32_t applUsed = doc.area("APPL").used;
    EXPECT_EQ(applUsed, 1234);
    EXPECT_EQ(doc.area("COPY").flags, 2);
    // The trailer is written before it is cleared, and read back with the lists.
    EXPECT_EQ(doc.driverVersion, 0x020511u);
    EXPECT_EQ(doc.trailer[1], 3);
}

TEST_F(MemoryAreas, AFileThatCannotBeWrittenStopsTheCallerWithAMessage)
{
    // A directory of the same name makes opening the file for writing fail without depending on
    // access rights.
    ASSERT_TRUE(QDir(doc.folder.path()).mkdir("MemoryAreas.sys"));
    EXPECT_EQ(generator.WriteMemoryAreas(), -1);
    EXPECT_EQ(messages.count(RecordedMessage::FileError), 1);
    // A mark that would be gone if the trailer were cleared in spite of the failed write.
    doc.trailer[1] = 9;
    EXPECT_EQ(generator.ResetMemoryAreas(1), -1);
    EXPECT_EQ(doc.trailer[1], 9);  // nothing reset after the failed write
}

TEST_F(MemoryAreas, ReadBackTakesTheRunStateAndTheDriverVersion)
{
    writeFile(golden());
    EXPECT_EQ(generator.ReadMemoryAreas(), 0);
    const int32_t applUsed = doc.area("APPL").used;
    EXPECT_EQ(applUsed, 1234);
    EXPECT_EQ(doc.area("APPL").state, 1);
    EXPECT_EQ(doc.area("DCPY").state, 3);
    EXPECT_EQ(doc.driverVersion, 0x020511u);
    EXPECT_EQ(doc.trailer[16], 1);
}

TEST_F(MemoryAreas, ReadBackOfAShortFileKeepsWhatWasRead)
{
    // Two whole records and 10 bytes of the third. The call fails, but what the whole records
    // brought stays in the lists.
    writeFile(golden().left(32 * 2 + 10));
    EXPECT_EQ(generator.ReadMemoryAreas(), -1);
    const int32_t applUsed = doc.area("APPL").used;
    EXPECT_EQ(applUsed, 1234);  // the second record was whole
    const int32_t appxUsed = doc.area("APPX").used;
    EXPECT_EQ(appxUsed, 0);
}

// Records must match the device's own list in number, name and place of the end record. The file
// may bring run state, never a new layout, so a mismatch ends the reading with -1 before the bank
// list is touched.
TEST_F(MemoryAreas, ReadBackRefusesRecordsOfAnotherDevice)
{
    struct Case {
        const char* what;
        int recordAt;  // byte offset of the changed field
        // The lengths are given explicitly because the replacements contain zero bytes, at which a
        // plain C string would end.
        QByteArray replacement;
    };
    const Case cases[] = {
        {"other name", 32 + 18, QByteArray("../../x\0", 8)},
        {"other number", 32, QByteArray("\x01\x30", 2)},
        {"end record moved", 64 + 2, QByteArray(4, '\0')},
        {"no end record where the list has one", 96 + 2, QByteArray("\x00\x10\x00\x00", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading can fail after some records were taken over, so both lists are copied anew from
        // the device to keep one case from affecting the next.
        doc.applications = doc.device->CopyApplicationAreas();
        doc.banks = doc.device->CopyBankAreas();
        QByteArray bytes = golden();
        bytes.replace(c.recordAt, c.replacement.size(), c.replacement);
        writeFile(bytes);
        EXPECT_EQ(generator.ReadMemoryAreas(), -1);
        EXPECT_EQ(area::name(doc.applications[1]), QStringLiteral("APPL"));
        const int32_t endSize = doc.applications[3].size;
        EXPECT_EQ(endSize, 0);
        const int32_t bankUsed = doc.banks[0].used;
        EXPECT_EQ(bankUsed, 0);
    }
}

// A file that ends right after the two lists is still valid: the missing trailer reads as zeros,
// replacing the sevens set here, and the driver version becomes 0.
TEST_F(MemoryAreas, TwoEndRecordsWithoutTrailerReadWhole)
{
    doc.applications = {sMemoryArea{}};
    doc.banks = {sMemoryArea{}};
    doc.trailer.fill(7);
    writeFile(QByteArray(64, '\0'));
    EXPECT_EQ(generator.ReadMemoryAreas(), 0);
    EXPECT_EQ(doc.driverVersion, 0u);
    EXPECT_EQ(doc.trailer, AreaTrailer{});
}

TEST_F(MemoryAreas, MissingFileIsNotRead)
{
    EXPECT_EQ(generator.ReadMemoryAreas(), -1);
}

}  // namespace
