/*
 * Runs the code generator on a fixture document and reads back the files it writes for each memory
 * area. A test sets the application and bank areas, replaces single emitters with ones that store
 * a table of known size, and compares the .IMG, .IMP and .VDD files with each other or with
 * figures worked out by hand. An image opens with a 32-byte header, and the .IMP file is the image
 * without it. Several figures rest on the run's own tables: 726 bytes ahead of the "field" table
 * and 588 after it, so a change to those tables shifts them.
 */
#include "FileSizeLimit.h"
#include "GeneratorFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

// The fixed seed gives the same bytes on each run. Random bytes hardly shrink when compressed,
// which lets a test steer the size of the coded files.
std::vector<uint8_t> noise(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> data(size);
    for (auto& b : data)
        b = uint8_t(rng());
    return data;
}

EmitterFn storing(const char* table, std::vector<uint8_t> data, uint32_t group)
{
    // Captured by value because the emitter runs later, inside run(), when the arguments are gone.
    // The table name is copied as a pointer only, so pass a literal.
    return [=](CCodeGenerator& g) { return g.StoreTable(table, data.data(), 1, int(data.size()), group); };
}

class AreaFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, which would otherwise go on
    // without a device.
    void SetUp() override { ASSERT_TRUE(doc.device && doc.device->IsInitialised()); }
    // Gives 0 for success, -1 when a file cannot be written or an area name is refused, and
    // otherwise a positive result such as the number of errors.
    int run() { return generator.RunCodeGenerator(&doc); }
    // Each slot has a four-byte address right behind the header: slot 2 is read at 32 + 8 = 40.
    uint32_t slotAddress(int slot) { return dword(doc.read("APPL.IMG"), 32 + 4 * slot); }
    // The bank numbers start 246 bytes behind the header, two bytes each: slot 2 is read at 32 +
    // 246 + 4 = 282. The value is signed because -1 marks a table in an application area.
    int16_t slotBank(int slot) { return int16_t(word(doc.read("APPL.IMG"), 32 + 246 + 2 * slot)); }

    FixtureDocument doc;  // linear addresses
    RecordingMessages messages;
    FixedClock clock;
    // Declared after messages and clock, since members are built in order of declaration and this
    // one is built from both.
    CCodeGenerator generator{messages, clock};
};

TEST_F(AreaFiles, ATableThatFillsTheAreaExactlyStaysAndTheNextOpensTheNextArea)
{
    // The area lists in these tests end with an empty record.
    doc.applications = {makeArea(0x2000, 1000, 0, 0, "APPL"), makeArea(0x3000, 1000, 0, 0, "APPX"),
                        makeArea(0x4000, 1000, 0, 0, "APPY"), sMemoryArea{}};
    // The area already holds 726 bytes, and 726 + 274 = 1000 fills it to the last byte.
    generator.emitters().set("StoreVFIELD", storing("field", std::vector<uint8_t>(274, 1), group::Fields));
    generator.emitters().set("StoreVDDIB", storing("ddib", std::vector<uint8_t>(10, 2), group::Fields));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(slotAddress(2), 726u);  // "field" at the end of APPL
    EXPECT_EQ(slotAddress(3), 0u);    // "ddib" opens APPX
    EXPECT_EQ(doc.read("APPL.IMG").size(), 32 + 1000);
    EXPECT_EQ(doc.read("APPX.IMG").mid(32, 10), QByteArray(10, 2));
    // The 10 bytes of "ddib" and the 588 that follow make 598, so the second area is enough and
    // the third is not opened.
    EXPECT_FALSE(doc.exists("APPY.IMG"));
}

TEST_F(AreaFiles, ATableLargerThanAWholeAreaGoesIntoTheNextAllTheSame)
{
    doc.applications = {makeArea(0x2000, 1000, 0, 0, "APPL"), makeArea(0x3000, 1000, 0, 0, "APPX"),
                        makeArea(0x4000, 1000, 0, 0, "APPY"), sMemoryArea{}};
    // No area holds 3000 bytes. The table still moves on from APPL to APPX, is written there in
    // full past the area's 1000 bytes, and pushes the tables after it into APPY.
    generator.emitters().set("StoreVFIELD", storing("field", std::vector<uint8_t>(3000, 7), group::Fields));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(doc.read("APPX.IMG").size(), 32 + 3000);
    EXPECT_EQ(slotAddress(2), 0u);
    EXPECT_EQ(doc.read("APPY.IMG").size(), 32 + 588);  // the run's own tables went on
}

TEST_F(AreaFiles, InBankModeTablesFollowTheirGroup)
{
    doc.bank = true;
    // An empty bank area of kind 2 takes no table even where its groups match.
    doc.banks = {makeArea(0x4000, 4096, 0x40007FF2, 1, "KGRP"), makeArea(0x6000, 8192, 0x40007FF0, 3, "TABL"),
                 sMemoryArea{}};
    generator.emitters().set("StoreVDMIB", storing("dmib", std::vector<uint8_t>(64, 1), group::Variables));
    // 0x20000 shares no bit with 0x40007FF0, the value given for TABL, so that bank does not take
    // the table.
    generator.emitters().set("StoreVFIELD", storing("field", std::vector<uint8_t>(64, 2), 0x20000));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(slotBank(4), 3);   // "dmib" in TABL
    EXPECT_EQ(slotBank(2), -1);  // no bank takes group 0x20000: application area
    EXPECT_EQ(slotAddress(2), 726u);
    EXPECT_EQ(doc.area("KGRP").state, 1);  // it holds APPL's compressed copy instead
    EXPECT_EQ(area::read(reinterpret_cast<const uint8_t*>(doc.read("KGRP.IMG").constData())).flags, 2);
}

TEST_F(AreaFiles, AnAreaThatReceivedNothingLeavesNoImage)
{
    generator.AttachCodeGenerator(&doc);
    AreaImage image;
    // Opening creates the file at once. Nothing is stored before the close, which therefore
    // removes the file again and leaves the area's state at 0.
    ASSERT_EQ(generator.OpenAreaImage(doc.area("APPX"), image, 0), 0);
    EXPECT_TRUE(doc.exists("APPX.IMG"));
    EXPECT_EQ(generator.CloseAreaImage(doc.area("APPX"), image, 0), 0);
    EXPECT_FALSE(doc.exists("APPX.IMG"));
    EXPECT_EQ(doc.area("APPX").state, 0);
}

TEST_F(AreaFiles, SpareCopyAreasOfTheKindGetPlaceholders)
{
    doc.banks = {makeArea(0x4000, 4096, 0x2, 1, "COPY"), makeArea(0x5000, 4096, 0x2, 2, "COP2"),
                 makeArea(0x7000, 4096, 0x3, 5, "OTHR"), sMemoryArea{}};
    ASSERT_EQ(run(), 0);
    const QByteArray placeholder = doc.read("COP2.IMG");
    // These are the 32 bytes of the header and the two zero bytes that its used field counts.
    // State 3 marks the placeholder, whereas the area that received the copy has state 1.
    ASSERT_EQ(placeholder.size(), 34);
    const sMemoryArea record = area::read(reinterpret_cast<const uint8_t*>(placeholder.constData()));
    const int32_t used = record.used;
    EXPECT_EQ(used, 2);
    EXPECT_EQ(record.state, 3);
    EXPECT_EQ(placeholder.right(2), QByteArray(2, '\0'));
    EXPECT_EQ(doc.read("COP2.VDD"), placeholder);
    EXPECT_FALSE(doc.exists("OTHR.IMG"));  // another kind
    EXPECT_EQ(doc.area("COPY").state, 1);
}

TEST_F(AreaFiles, AKindZeroAreaMakesNoCopyOfItself)
{
    doc.applications = {makeArea(0x2000, 4096, 0, 0, "APPL"), sMemoryArea{}};
    // It has the same kind as APPL, which for kind 2 would make it the target of the compressed
    // copy. For kind 0 it gets a placeholder alone.
    doc.banks = {makeArea(0x4000, 4096, 0, 1, "BNK0"), sMemoryArea{}};
    generator.emitters().set("StoreVFIELD", storing("field", noise(1500, 1), group::Fields));
    ASSERT_EQ(run(), 0);
    const QByteArray image = doc.read("APPL.IMG");
    EXPECT_EQ(image.size(), 32 + 726 + 1500 + 588);
    EXPECT_EQ(doc.read("APPL.IMP"), image.mid(32));
    const auto vdd = decodeVdd(doc.read("APPL.VDD"));
    ASSERT_TRUE(vdd);
    EXPECT_EQ(*vdd, bytesOf(image.mid(32)));
    EXPECT_EQ(doc.read("BNK0.IMG").size(), 34);  // only its placeholder
}

TEST_F(AreaFiles, IncompressibleDataKeepsEveryChunkWithinSixteenBitsOfCode)
{
    doc.applications = {makeArea(0x2000, 400000, 0, 0, "APPL"), sMemoryArea{}};
    generator.emitters().set("StoreVFIELD", storing("field", noise(200000, 2), group::Fields));
    ASSERT_EQ(run(), 0);
    int largest = 0;
    const auto vdd = decodeVdd(doc.read("APPL.VDD"), &largest);
    ASSERT_TRUE(vdd);
    EXPECT_EQ(*vdd, bytesOf(doc.read("APPL.IMP")));
    // The upper bound is the largest length that fits in 16 bits. The lower one shows that the
    // data came close to it, so that the check means something.
    EXPECT_LE(largest, 65535);
    EXPECT_GT(largest, 60000);
}

// Tables of several steps fill the image piece by piece; the pieces complete between the
// steps are coded while the run goes on, and the copies are those of the image as closed,
// header included, each piece coded once but the first, again once the header is in.
TEST_F(AreaFiles, PiecesCodedWhileTheRunGoesOnGiveTheCopiesOfTheClosedImage)
{
    doc.applications = {makeArea(0x2000, 900000, 0x2, 0, "APPL"), sMemoryArea{}};
    doc.banks = {makeArea(0x4000, 900000, 0x2, 1, "COPY"), sMemoryArea{}};
    // Each seventh byte stays random and the others change only every 64 positions, so the data
    // compresses in part.
    auto patterned = [](size_t size, unsigned seed) {
        std::vector<uint8_t> data = noise(size, seed);
        for (size_t i = 0; i < size; ++i)
            if (i % 7 != 0)
                data[i] = uint8_t(i / 64 + seed);
        return data;
    };
    generator.emitters().set("StoreVFIELD", storing("field", patterned(150000, 1), group::Fields));
    generator.emitters().set("StoreVDDIB", storing("display", patterned(200000, 2), group::Fields));
    generator.emitters().set("StoreVFTAST", storing("page", patterned(90000, 3), group::Other));
    ASSERT_EQ(run(), 0);
    const auto image = bytesOf(doc.read("APPL.IMP"));
    // The three tables alone make 150000 + 200000 + 90000 = 440000 bytes, and the run's own come
    // on top.
    ASSERT_GT(image.size(), 440000u);
    const auto vdd = decodeVdd(doc.read("APPL.VDD"));
    const auto copy = decodeCopy(doc.read("COPY.IMG"));
    ASSERT_TRUE(vdd && copy);
    EXPECT_EQ(*vdd, image);
    EXPECT_EQ(*copy, image);
    // 65536 is the first piece, counted a second time. Coding any other piece twice would raise
    // the count above this sum.
    EXPECT_EQ(generator.chunkCoder().counts().bytesCoded, static_cast<long long>(image.size()) + 65536);
}

TEST_F(AreaFiles, GraficModeCutsPiecesOf65024Bytes)
{
    doc.grafic = 1;
    doc.applications = {makeArea(0x2000, 400000, 0, 0, "APPL"), sMemoryArea{}};
    generator.emitters().set("StoreVFIELD", storing("field", std::vector<uint8_t>(150000, 9), group::Fields));
    ASSERT_EQ(run(), 0);
    const QByteArray vdd = doc.read("APPL.VDD");
    // The first piece is sure to be full, as the table alone has 150000 bytes. 65024 is 512 less
    // than the 65536 bytes of a piece in the test before.
    EXPECT_EQ(dword(vdd, 32 + 4), 65024u);
    const auto data = decodeVdd(vdd);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, bytesOf(doc.read("APPL.IMP")));
}

TEST_F(AreaFiles, CopiesSpreadOverBankAreasAndNeverOverfillThem)
{
    // 6000 random bytes compress to more than the first kind-2 bank area holds.
    doc.applications = {makeArea(0x2000, 8000, 0x2, 0, "APPL"), sMemoryArea{}};
    doc.banks = {makeArea(0x4000, 2000, 0x2, 1, "CPY1"), makeArea(0x5000, 9000, 0x2, 2, "CPY2"), sMemoryArea{}};
    generator.emitters().set("StoreVFIELD", storing("field", noise(6000, 3), group::Fields));
    ASSERT_EQ(run(), 0);
    const QByteArray first = doc.read("CPY1.IMG");
    EXPECT_LE(first.size(), 32 + 2000);
    const auto part1 = decodeCopy(first);
    const auto part2 = decodeCopy(doc.read("CPY2.IMG"));
    ASSERT_TRUE(part1 && part2);
    const auto data = bytesOf(doc.read("APPL.IMP"));
    // The second area starts at the last multiple of 16 before what the first one holds.
    const size_t start = ((32 + part1->size()) & ~size_t(15)) - 32;
    // The positions count the header, hence the 32 added before rounding and taken off afterwards.
    // If the first area held 1900 bytes, 1932 would round down to 1920 and the second would start
    // at 1888, repeating 12 bytes. The overlap is thus 0 to 15 bytes, and the two parts have to be
    // compared separately instead of being joined.
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + long(part1->size())), *part1);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + long(start), data.end()), *part2);
    EXPECT_EQ(doc.read("CPY2.VDD"), doc.read("CPY2.IMG"));
}

TEST_F(AreaFiles, ACopyThatDoesNotFitIsReported)
{
    doc.applications = {makeArea(0x2000, 8000, 0x2, 0, "APPL"), sMemoryArea{}};
    doc.banks = {makeArea(0x4000, 2000, 0x2, 1, "CPY1"), sMemoryArea{}};
    generator.emitters().set("StoreVFIELD", storing("field", noise(6000, 4), group::Fields));
    EXPECT_GT(run(), 0);  // incomplete download files are no success
    EXPECT_EQ(doc.saves, 0);
    const auto boxes = messages.withId(41886);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].caption, 51553u);
    EXPECT_GT(boxes[0].inserts.value(0).toInt(), 3000);
    // Even in the failing case nothing is written beyond the end of the area.
    EXPECT_LE(doc.read("CPY1.IMG").size(), 32 + 2000);
}

TEST_F(AreaFiles, AFileThatCannotBeWrittenFailsTheRun)
{
    // A folder of that name makes opening the file for writing fail even for root, whom permission
    // bits would not stop.
    ASSERT_TRUE(QDir(doc.folder.path()).mkdir("APPL.IMP"));
    EXPECT_EQ(run(), -1);
    EXPECT_GE(messages.count(RecordedMessage::FileError), 1);
    EXPECT_EQ(messages.withId(51622).size(), 1u);  // the finish step still reports
    EXPECT_EQ(doc.saves, 0);
}

// A disk that fills part way through an image: the write is cut short first, which leaves
// the file with no reason of its own; the box names the system's.
TEST_F(AreaFiles, AWriteTheDiskCutsShortNamesTheSystemsReason)
{
    doc.applications = {makeArea(0x2000, 400000, 0, 0, "APPL"), sMemoryArea{}};
    generator.emitters().set("StoreVFIELD", storing("field", noise(200000, 5), group::Fields));
    int result = 0;
    {
        // The limit is 41060 bytes, far less than the 200000 of the table, so writing breaks off
        // inside the image. The inner block confines the limit to the run.
        FileSizeLimit limit(40 * 1024 + 100);
        ASSERT_TRUE(limit.held());
        result = run();
    }
    EXPECT_NE(result, 0);
    // EFBIG is the system's error for a write beyond the permitted file size.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    int named = 0;
    for (const RecordedMessage& m : messages.messages) {
        if (m.type != RecordedMessage::FileError)
            continue;
        EXPECT_EQ(m.inserts.value(0), reason) << m.text.toStdString();
        ++named;
    }
    // Without this count the loop would also pass if no file error had been reported.
    EXPECT_GE(named, 1);
    EXPECT_GE(generator.errorCount(), 1);  // the summary counts it
    EXPECT_EQ(doc.saves, 0);
}

// A save that fails, in the run or in the command before it, is an error of the run.
TEST_F(AreaFiles, AFailedSaveCountsAsAnError)
{
    doc.saveResult = -1;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(doc.saves, 1);
    EXPECT_EQ(generator.errorCount(), 1);
    ASSERT_EQ(messages.withId(1171).size(), 1u);  // the summary box

    doc.saveResult = 0;
    generator.setCommandErrors(2);
    // The command's errors go into the result, and the count starts afresh with each run: the
    // failed save of the first run is not included, so this is 2 and not 3.
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(doc.saves, 1);  // a run with errors does not save
    EXPECT_EQ(generator.errorCount(), 2);
    generator.setCommandErrors(0);
    EXPECT_EQ(run(), 0);
    // The counter spans all three runs: one attempt in the first, none in the second, one in the
    // third.
    EXPECT_EQ(doc.saves, 2);
}

TEST_F(AreaFiles, AreaNamesThatAreNoFileNamesAreRefused)
{
    // Area names become file names in the document's folder, so a name with a path in it would put
    // the image outside that folder.
    doc.applications = {makeArea(0x2000, 4096, 0, 0, "../APPL"), sMemoryArea{}};
    EXPECT_EQ(run(), -1);
    EXPECT_FALSE(QFile::exists(QDir(doc.folder.path()).filePath("../APPL.IMG")));
}

}  // namespace
