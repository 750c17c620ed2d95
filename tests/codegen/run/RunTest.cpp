/*
 * Drives whole code generation runs on a small fixture project and checks the files, header words,
 * messages and answers they leave behind. A test replaces single steps of the run by name, mostly
 * with functions that store a table of a given size, and then calls RunCodeGenerator or
 * GenerateProject. The results are read back from the area files on disk: a 32-byte area record,
 * then the run header with addresses, counts and bank numbers, then the tables. Much of the code
 * is about running out of room: a pass outside bank mode answers -2 and switches the document to
 * bank mode, and the following run places the tables in bank areas.
 */
#include "GenerateProject.h"
#include "GeneratorFixture.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "UserMessages.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int Header = 32;  // the run header starts behind the area record

// Appends a table of size bytes to its area through the emitter protocol.
EmitterFn storing(const char* table, int size, uint32_t group, uint8_t fill = 0x5A)
{
    // Captures by value, since the step runs long after this function has returned. The answer of
    // StoreTable is passed on, so a table that does not fit ends the run like a failing step of
    // the program.
    return [=](CCodeGenerator& g) {
        const std::vector<uint8_t> data(size_t(size), fill);
        return g.StoreTable(table, data.data(), 1, size, group);
    };
}

class Run : public ::testing::Test {
protected:
    // Without a loaded panel device the tests would fail in ways that say nothing about the run,
    // so a missing fixture library is reported here first. Documents chosen later through use are
    // not checked again.
    void SetUp() override { ASSERT_TRUE(doc->device && doc->device->IsInitialised()); }
    void use(const QString& library) { doc = std::make_unique<FixtureDocument>(library); }
    int run() { return generator.RunCodeGenerator(doc.get()); }
    // Reads the file written by the last run, so it has to be called after run and again after a
    // further one.
    QByteArray header() { return doc->read("APPL.IMG").mid(Header, RunHeader::Size); }

    std::unique_ptr<FixtureDocument> doc = std::make_unique<FixtureDocument>();
    RecordingMessages messages;
    FixedClock clock;
    CCodeGenerator generator{messages, clock};
};

TEST_F(Run, EmptyProjectGivesAreaFilesWithRecordHeaderAndStamp)
{
    ASSERT_EQ(run(), 0);

    const QByteArray image = doc->read("APPL.IMG");
    const sMemoryArea record = area::read(reinterpret_cast<const uint8_t*>(image.constData()));
    EXPECT_EQ(area::name(record), "APPL");
    EXPECT_EQ(record.number, 0x2000);
    // Header, the seven text index tables and the key scan codes.
    const int32_t used = record.used;
    // The run header takes 726 bytes and the run's own tables 588. An empty project stores nothing
    // else.
    EXPECT_EQ(used, 726 + 588);
    EXPECT_EQ(image.size(), 32 + record.used);
    EXPECT_EQ(image.mid(Header, 4), QByteArray("DATA"));
    // The .IMP file is the same data without the 32-byte area record in front.
    EXPECT_EQ(doc->read("APPL.IMP"), image.mid(Header));

    const QByteArray h = header();
    EXPECT_EQ(word(h, RunHeader::RunDate), 0xFD8D);
    EXPECT_EQ(word(h, RunHeader::RunTime), 0x33CB);
    // The stamp joins the two words of the fixed clock, the date in the upper half and the time in
    // the lower. The trailer repeats them as separate words at bytes 10 and 12.
    EXPECT_EQ(doc->stamp, 0xFD8D33CBu);
    EXPECT_EQ(doc->trailer[1], 3);
    EXPECT_EQ(doc->trailer[2], 3);
    EXPECT_EQ(word(QByteArray(reinterpret_cast<const char*>(doc->trailer.data()), 33), 10), 0xFD8D);
    EXPECT_EQ(word(QByteArray(reinterpret_cast<const char*>(doc->trailer.data()), 33), 12), 0x33CB);

    // Linear addresses: the first table lies behind the header.
    EXPECT_EQ(dword(h, RunHeader::PageTexteAddress), 726u);
    // The page texts fill 80 bytes from 726, so the next table starts at 806. The entry 24 bytes
    // further on is the seventh address, 806 + 6 * 80 = 726 + 560. The scan codes follow 20 bytes
    // behind it at 726 + 580, and their 8 bytes complete the 588.
    EXPECT_EQ(dword(h, RunHeader::TextTableAddresses), 806u);
    EXPECT_EQ(dword(h, RunHeader::TextTableAddresses + 24), 726u + 560);
    EXPECT_EQ(dword(h, RunHeader::ScanTabAddress), 726u + 580);
    EXPECT_EQ(word(h, RunHeader::ScanTabLength), 8);
    EXPECT_EQ(image.mid(Header + 726 + 580, 8), QByteArray("\x70\x71\x72\x73\x74\x75\x76\x77"));
    EXPECT_EQ(word(h, RunHeader::Fourteen), 14);
    EXPECT_EQ(dword(h, RunHeader::ProgramVersion), 0x030C0761u);
    EXPECT_EQ(h.mid(RunHeader::Title, 30), QByteArray("Fixture").leftJustified(30, '\0'));
    // Project-info positions without tables behind them: none.
    EXPECT_EQ(word(h, RunHeader::AmibMode), 0xFFFF);

    // No download language: slot count 0, the entries marked unused.
    EXPECT_EQ(word(h, RunHeader::LanguageCount), 0);
    EXPECT_EQ(word(h, RunHeader::StartPage), 0xFFFF);
    EXPECT_EQ(doc->languages, (std::array<int16_t, 4>{-1, -1, -1, -1}));

    EXPECT_EQ(doc->saves, 1);
    EXPECT_EQ(messages.count(RecordedMessage::Box), 0);
    ASSERT_EQ(messages.withId(51622).size(), 1u);
    EXPECT_EQ(messages.withId(51622)[0].inserts, (QStringList{"588", "0"}));
    EXPECT_EQ(messages.withId(51623)[0].inserts, QStringList{"1"});
    EXPECT_EQ(messages.withId(51660)[0].inserts, (QStringList{"588", "0"}));
    EXPECT_TRUE(doc->exists("TestGrafik.txt"));
    // This log is written on request of the project. The document has not asked for it here.
    EXPECT_FALSE(doc->exists("Codeinfo.txt"));
}

TEST_F(Run, EveryCompressedFileDecodesBackToItsData)
{
    // Linear addressing also gives the application area a chunked .VDD; its kind-2 copy
    // goes to the kind-2 bank area; bank areas with tables get theirs at the end.
    doc->bank = true;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. Random bytes
    // hardly compress, which makes the coder carry nearly the full amount of data.
    std::mt19937 rng(5);
    std::vector<uint8_t> noise(3000);
    for (auto& b : noise)
        b = uint8_t(rng());
    generator.emitters().set("StoreVTMIB", [&](CCodeGenerator& g) {
        return g.StoreTable("tmib", noise.data(), 1, int(noise.size()), group::Other);
    });
    ASSERT_EQ(run(), 0);

    const auto appl = decodeVdd(doc->read("APPL.VDD"));
    ASSERT_TRUE(appl);
    EXPECT_EQ(*appl, bytesOf(doc->read("APPL.IMP")));
    const auto tabl = decodeVdd(doc->read("TABL.VDD"));
    ASSERT_TRUE(tabl);
    EXPECT_EQ(*tabl, bytesOf(doc->read("TABL.IMP")));
    // The emitter's table is the first in its bank area, so its bytes open the decoded data, and
    // anything stored after it follows.
    EXPECT_EQ(std::vector<uint8_t>(tabl->begin(), tabl->begin() + 3000), noise);

    // The copy: COPY.VDD is COPY.IMG, whose chunks hold APPL's data with the header.
    EXPECT_EQ(doc->read("COPY.VDD"), doc->read("COPY.IMG"));
    const auto copy = decodeCopy(doc->read("COPY.IMG"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, bytesOf(doc->read("APPL.IMP")));
    const sMemoryArea copyRecord = area::read(reinterpret_cast<const uint8_t*>(doc->read("COPY.IMG").constData()));
    EXPECT_EQ(copyRecord.flags, 2);
    EXPECT_EQ(copyRecord.state, 1);
}

// The pieces of a bank area are coded while later steps still fill the area, and its .VDD
// holds the chunks of the plain coder all the same.
TEST_F(Run, BankAreasCodedAheadHoldThePlainCodersChunks)
{
    constexpr int Piece = CCodeGenerator::PieceSize;
    doc->bank = true;
    // The two tables come to three and a half pieces and 300 bytes, so the area is enlarged to
    // four pieces to hold them both.
    doc->area("TABL").size = 4 * Piece;
    std::mt19937 rng(11);
    auto table = [&rng](size_t size) {
        std::vector<uint8_t> bytes(size);
        // Five different byte values compress well but not trivially, so the chunks depend on the
        // exact input that the coder was given.
        for (auto& b : bytes)
            b = uint8_t(rng() % 5);
        return bytes;
    };
    // The first table ends in the middle of the third piece and the second one completes it. Two
    // pieces are thus full after the first step, while the third has to wait for a later one.
    const std::vector<uint8_t> first = table(size_t(Piece) * 5 / 2), second = table(size_t(Piece) + 300);
    generator.emitters().set("StoreVTMIB", [&](CCodeGenerator& g) {
        return g.StoreTable("tmib", first.data(), 1, int(first.size()), group::Other);
    });
    generator.emitters().set("StoreVWINDOW", [&](CCodeGenerator& g) {
        return g.StoreTable("window", second.data(), 1, int(second.size()), group::Other);
    });
    ASSERT_EQ(run(), 0);

    const std::vector<uint8_t> data = bytesOf(doc->read("TABL.IMP"));
    ASSERT_EQ(data.size(), first.size() + second.size());
    QByteArray chunks;
    // Rebuilds the expected chunks one by one. The coder stops at its output limit and leaves the
    // number of unread bytes in left, so the next chunk starts at the first of them. If 100 bytes
    // of a piece stay unread, the position moves on by the piece size less 100.
    for (size_t at = 0; at < data.size();) {
        const int piece = int(std::min(data.size() - at, size_t(Piece)));
        int left = piece;
        std::vector<uint8_t> chunk;
        CLZHuf().EncodeWithLimit(data.data() + at, chunk, left, CLZHuf::HeadSize + CLZHuf::MaxCodeLength);
        chunks.append(reinterpret_cast<const char*>(chunk.data()), qsizetype(chunk.size()));
        at += size_t(piece - left);
    }
    // The 32 bytes skipped are the area record, which stands before the chunks.
    EXPECT_EQ(doc->read("TABL.VDD").mid(32), chunks);
}

TEST_F(Run, AddressModes)
{
    // A table at offset 0x1234 of an area numbered 0x2000.
    struct Case {
        // In modes 1 and 3 an address is a segment and an offset: 0x1234 is 0x123 paragraphs of 16
        // bytes and 4 bytes over, which gives segment 0x2000 + 0x123 and offset 4. Mode 2 stores
        // the plain distance from the start of the area.
        const char* library;
        uint32_t address;
    };
    const Case cases[] = {{"dev___cgmode1.so", 0x21230004}, {"dev___cgmode3.so", 0x21230004},
                          {"dev___cgmode2.so", 0x1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        use(QString::fromLatin1(c.library));
        doc->applications = {makeArea(0x2000, 0x10000, 0, 0, "APPL"), sMemoryArea{}};
        // With no bank areas the tables have to go to the application area, whose number is part
        // of the expected address.
        doc->banks = {sMemoryArea{}};
        CCodeGenerator g(messages, clock);
        // A filler that ends at 0x1234, counting the 726 bytes of the run header, so the next
        // table stored lies exactly there.
        g.emitters().set("StoreVFIELD", storing("field", 0x1234 - 726, group::Fields));
        g.emitters().set("StoreVDDIB", storing("ddib", 16, group::Fields));
        ASSERT_EQ(g.RunCodeGenerator(doc.get()), 0);
        // The header keeps three lists indexed by table slot: addresses of four bytes from 0, bank
        // words from 246 and count words from 348. Slot 3 is therefore at 12, 252 and 354.
        EXPECT_EQ(dword(header(), 4 * 3), c.address);  // slot 3: "ddib"
        EXPECT_EQ(word(header(), 348 + 2 * 3), 16);
        EXPECT_EQ(word(header(), 246 + 2 * 3), 0xFFFF);  // in an application area
    }
}

// Two runs on one document: the first does not find enough room and switches to bank mode, the
// second stores the same tables in a bank. Counting the calls of two steps shows how far each pass
// got.
TEST_F(Run, OverflowAsksForBankModeAndTheRerunPlacesTablesInBanks)
{
    use(QStringLiteral("dev___cgmode1.so"));
    generator.emitters().set("StoreVDMIB", storing("dmib", 1500, group::Variables));
    generator.emitters().set("StoreVAMIB", storing("amib", 1500, group::Variables));
    generator.emitters().set("StoreVSMIB", storing("smib", 1500, group::Variables));
    int calls = 0;
    // Comes before the overflow in the order of steps, so it is called once in both passes and
    // ends at 2. StoreVSMIB comes after it and is reached in the second pass alone.
    generator.emitters().set("StoreVWINDOW", [&](CCodeGenerator&) { return ++calls, 0; });

    int later = 0;
    generator.emitters().set("StoreVSMIB", [&](CCodeGenerator& g) {
        ++later;
        return storing("smib", 1500, group::Variables)(g);
    });

    EXPECT_EQ(run(), -2);
    EXPECT_TRUE(doc->bank);
    EXPECT_EQ(messages.withId(51736).size(), 1u);
    EXPECT_EQ(messages.withId(51736)[0].caption, 51553u);
    // Bank mode is set in the document, but the project is not saved until a run has succeeded.
    EXPECT_EQ(doc->saves, 0);
    // The pass that is thrown away ends at the overflow and tells no result of its own:
    // the user sees one summary, the rerun's.
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(messages.withId(51737).empty());
    EXPECT_TRUE(messages.withId(51622).empty());

    // Clears what the first pass reported, so that the counts below belong to the rerun.
    messages.messages.clear();
    EXPECT_EQ(GenerateProject(generator, *doc), 0);
    EXPECT_FALSE(doc->generating);
    EXPECT_EQ(calls, 2);
    const QByteArray h = header();
    // All three in TABL (bank 3, segment 0x6000), one behind the other.
    EXPECT_EQ(word(h, 246 + 2 * 4), 3);
    EXPECT_EQ(dword(h, 4 * 4), 0x60000000u);
    // 1500 bytes are 93 paragraphs and 12 bytes, so the second table has segment 0x605D and offset
    // 12.
    EXPECT_EQ(dword(h, 4 * 5), ((0x6000u + 1500 / 16) << 16) + 1500 % 16);
    EXPECT_EQ(word(h, 348 + 2 * 6), 1500);
    EXPECT_EQ(doc->area("TABL").state, 1);
    const auto tabl = decodeVdd(doc->read("TABL.VDD"));
    ASSERT_TRUE(tabl);
    EXPECT_EQ(tabl->size(), 4500u);
    EXPECT_EQ(messages.withId(51736).size(), 0u);
    EXPECT_EQ(messages.withId(51622).size(), 1u);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(doc->saves, 1);
}

TEST_F(Run, OverflowWhileStoringTheRunsOwnTablesAsksForBankModeToo)
{
    // The run header alone takes 726 of the 1000 bytes and the run's own tables need 588 more. The
    // overflow thus happens after the emitter steps, which store nothing here.
    doc->applications = {makeArea(0x2000, 1000, 0, 0, "APPL"), sMemoryArea{}};
    EXPECT_EQ(run(), -2);
    EXPECT_TRUE(doc->bank);
    // This message goes with runs that fail for good. A restart that is still to come must not
    // show it.
    EXPECT_EQ(messages.withId(51722).size(), 0u);
}

TEST_F(Run, OverflowInAStepWhoseAnswerIsIgnoredStillRestartsInBankMode)
{
    use(QStringLiteral("dev___cgmode1.so"));
    // The font step's answer does not end the run: the tables after it must not turn the
    // pending restart into a failure.
    generator.emitters().set("StoreLanguageDefinitions", [](CCodeGenerator& g) {
        // The same font is stored twice in one step, too much for the application area together
        // with the rest. The rerun stores both copies in the bank.
        const std::vector<uint8_t> font(1500, 0x33);
        g.StoreTable("Fonts", font.data(), 1, 1500, group::Fonts);
        return g.StoreTable("Fonts", font.data(), 1, 1500, group::Fonts);
    });
    // A small table that would still find room after the failed one. It shows that later steps do
    // not hide the pending restart.
    generator.emitters().set("StoreVTMIB", storing("tmib", 10, group::Other));

    EXPECT_EQ(run(), -2);
    EXPECT_TRUE(doc->bank);
    EXPECT_EQ(messages.withId(51736).size(), 1u);
    EXPECT_EQ(messages.withId(51722).size(), 0u);

    messages.messages.clear();
    EXPECT_EQ(GenerateProject(generator, *doc), 0);
    EXPECT_EQ(word(header(), 348 + 2 * 7), 10);  // "tmib"
    // Two fonts of 1500 bytes and the 10 bytes of "tmib" share the bank area.
    EXPECT_EQ(decodeVdd(doc->read("TABL.VDD")).value_or(std::vector<uint8_t>()).size(), 3010u);
}

// Outside bank mode the tables later steps are sure to store count from the start: the
// pass ends at the first table that leaves them no room, before the steps in between.
TEST_F(Run, TablesSureToComeEndAPassThatCannotHoldThemEarly)
{
    constexpr int Sure = 400;
    struct Case {
        const char* name;
        int room;  // behind the header: 100 bytes of "tmib", the sure ones, the run's own 726
        int result;
        bool stepsBetweenRan;
    };
    const Case cases[] = {
        {"one byte short of the sure tables", 100 + Sure - 1, -2, false},
        {"the sure tables fit, the run's own do not", 100 + Sure, -2, true},
        {"everything fits", 100 + Sure + 726, 0, true},
    };
    // In the first case the room is 499 bytes: the 100 of "tmib" and the 400 promised for "dmib"
    // come to 500, so the pass ends at "tmib" and StoreVWINDOW is not reached. One byte more lets
    // the steps run through, and the pass ends at the run's own tables instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<FixtureDocument>();
        messages.messages.clear();
        doc->applications = {makeArea(0x2000, RunHeader::Size + c.room, 0, 0, "APPL"), sMemoryArea{}};
        generator.emitters().set("StoreVTMIB", storing("tmib", 100, group::Other));
        int between = 0;
        generator.emitters().set("StoreVWINDOW", [&](CCodeGenerator&) { return ++between, 0; });
        generator.emitters().set("StoreVDMIB", storing("dmib", Sure, group::Variables));
        // Tells the run how many bytes a step is certain to store, by the name of the step. The
        // number must match what the step really stores, as "dmib" does here.
        generator.hooks().sureBytesOfStep = [](std::string_view step) { return step == "StoreVDMIB" ? Sure : 0; };
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(between, c.stepsBetweenRan ? 1 : 0);
        EXPECT_EQ(doc->bank, c.result == -2);
        EXPECT_EQ(messages.withId(51736).size(), c.result == -2 ? 1u : 0u);
        EXPECT_TRUE(messages.withId(51722).empty());
    }
}

TEST_F(Run, OverflowInBankModeFails)
{
    doc->bank = true;
    // No bank area takes group 0x20000, so both go to the application areas.
    generator.emitters().set("StoreVDMIB", storing("dmib", 9000, 0x20000));
    generator.emitters().set("StoreVAMIB", storing("amib", 1500, 0x20000));
    // Bank mode is already on, so there is nothing left to restart with: the overflow becomes a
    // failure with the answer -1 and its own message.
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(messages.withId(51722).size(), 1u);
}

TEST_F(Run, EmitterAnswers)
{
    std::vector<std::string> called;
    // Replaces every step with one that notes its name, so the list shows the order of the run and
    // the point where it ended.
    for (const EmitterEntry& e : generator.emitters().entries()) {
        const std::string name = e.name;
        // The name is copied into the function, while the list is shared by reference. It has to
        // outlive the run, which it does as a local of this test.
        generator.emitters().set(name, [&called, name](CCodeGenerator&) {
            called.push_back(name);
            return name == "InitLanguageTables" ? -1 : name == "StoreVSCAL" ? -7 : 0;
        });
    }
    // The answer of the failing step is returned unchanged, and the steps after it are left out.
    EXPECT_EQ(run(), -7);
    ASSERT_GE(called.size(), 2u);
    EXPECT_EQ(called.front(), "InitLanguageTables");  // its -1 is ignored
    EXPECT_EQ(called.back(), "StoreVSCAL");
    EXPECT_EQ(std::count(called.begin(), called.end(), "StoreVBMIB"), 0);
    // Ended by the finish step: report and summary, nothing saved.
    EXPECT_EQ(messages.withId(51622).size(), 1u);
    EXPECT_EQ(messages.withId(1171).size(), 1u);
    EXPECT_EQ(doc->saves, 0);
    // A name that is not in the list of steps is refused with false, so a misspelt step does not
    // silently become a new one.
    EXPECT_FALSE(generator.emitters().set("NoSuchEmitter", {}));
}

TEST_F(Run, CountedErrorsMakeThePositiveAnswer)
{
    auto pack = std::make_shared<LanguagePack>();
    // The text supplies two places for numbers, filled with the warnings first and the errors
    // second. Without a language pack the test would depend on texts from elsewhere.
    pack->setText(51737, QStringLiteral("Done.\nWarnings: %d\nErrors: %d"));
    setCurrentLanguagePack(pack);
    generator.emitters().set("StoreVFTAST", [](CCodeGenerator& g) {
        g.errorCount() += 3;
        g.warningCount() += 2;
        return 0;
    });
    // The step itself answers 0, so the 3 comes from the error counter. The two warnings do not
    // add to it, and a positive answer keeps the project from being saved.
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(doc->saves, 0);
    const auto box = messages.withId(1171);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].caption, 51233u);
    EXPECT_EQ(box[0].inserts, QStringList{"Done.\nWarnings: 2\nErrors: 3"});
    EXPECT_EQ(messages.messages.back().type, RecordedMessage::Line);
    // The same text goes to the output window as a single line, with its line breaks turned into
    // spaces.
    EXPECT_EQ(messages.messages.back().text, "Done. Warnings: 2 Errors: 3");
    // The pack is global and would otherwise leak into the tests that follow.
    setCurrentLanguagePack(nullptr);
}

TEST_F(Run, AFaultReportedForEveryObjectIsWrittenABoundedNumberOfTimes)
{
    // Catches the lines that DisplayInfoMessage sends to the output window. That path does not go
    // through the RecordingMessages of the fixture, so it needs a host of its own.
    struct Lines final : OutputHost {
        QStringList lines;
        int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
        {
            lines.append(text);
            return 1;
        }
        int clearEdit(int) override { return 1; }
        void showOutputWindow() override {}
        void pumpMessages() override {}
        QString activeProjectFolder() const override { return {}; }
        bool activeDocumentGenerating() const override { return true; }
    } output;
    auto pack = std::make_shared<LanguagePack>();
    pack->setText(51613, QStringLiteral("Missing %s"));
    pack->setText(84118, QStringLiteral("and %d more"));
    setCurrentLanguagePack(pack);
    setOutputHost(&output);
    // 150 reports above the limit, which must come back as one closing line with that number.
    const int reported = CCodeGenerator::MaxLinesPerMessage + 150;
    generator.emitters().set("StoreVFTAST", [reported](CCodeGenerator& g) {
        for (int i = 0; i < reported; ++i)
            DisplayInfoMessage(51613, CaptionError, QString::number(i));
        g.errorCount() += reported;
        return 0;
    });
    // The limit applies to the lines and not to the count: the answer still tells the full number
    // of errors.
    EXPECT_EQ(run(), reported);
    // After the run every line is written again.
    DisplayInfoMessage(51613, CaptionError, QStringLiteral("later"));
    // The host is a local object registered by pointer, so it is taken out before it goes out of
    // scope.
    setOutputHost(nullptr);
    setCurrentLanguagePack(nullptr);
    // The limit's worth of lines from the run and the one written after it. The summary line has
    // no "Missing" in it and is not counted.
    EXPECT_EQ(output.lines.filter(QStringLiteral("Missing")).size(), CCodeGenerator::MaxLinesPerMessage + 1);
    EXPECT_EQ(output.lines.filter(QStringLiteral("and 150 more")).size(), 1);
    EXPECT_TRUE(output.lines.last().endsWith(QStringLiteral("Missing later")));
}

TEST_F(Run, WarningsAloneAreDroppedWhenShowWarningIsOff)
{
    doc->warnings = false;
    generator.emitters().set("StoreVFTAST", [](CCodeGenerator& g) { return g.warningCount() += 4, 0; });
    // Four warnings are counted, but with the display switched off no box appears, and the run
    // counts as successful and is saved.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages.withId(1171).size(), 0u);
    EXPECT_EQ(doc->saves, 1);
}

TEST_F(Run, MemoryShareLine)
{
    // 32768 bytes of panel memory; the run's own tables take 588 bytes.
    struct Case {
        const char* library;
        int stored;
        int lines;
        unsigned kind;
        const char* percent;
    };
    // The two sizes are the first to reach their percentage, since fractions are dropped: 30,802
    // of 32,768 is just over 94 % and 31,130 just over 95 %. From 95 on, the line is of another
    // kind. The run's 588 bytes are taken off because it adds them itself.
    const Case cases[] = {
        {"dev___cgmode2.so", 30802 - 588, 1, 0, "94"},
        {"dev___cgmode2.so", 31130 - 588, 1, 2, "95"},
        {"dev___cgnomem.so", 1000, 0, 0, ""},
        {"", 1000, 0, 0, ""},  // no panel model: no memory size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        use(QString::fromLatin1(c.library));
        doc->applications = {makeArea(0x2000, 40000, 0, 0, "APPL"), sMemoryArea{}};
        RecordingMessages recorded;
        CCodeGenerator g(recorded, clock);
        g.emitters().set("StoreVDMIB", storing("dmib", c.stored, group::Variables));
        ASSERT_EQ(g.RunCodeGenerator(doc.get()), 0);
        const auto lines = recorded.withId(51623);
        ASSERT_EQ(int(lines.size()), c.lines);
        if (c.lines) {
            EXPECT_EQ(lines[0].caption, c.kind);
            EXPECT_EQ(lines[0].inserts, QStringList{c.percent});
        }
    }
}

TEST_F(Run, PreparationHooks)
{
    std::vector<std::string> steps;
    generator.hooks().beginSymbolImport = [&](GeneratorDocument&) { steps.push_back("import"); };
    generator.hooks().endSymbolImport = [&] { steps.push_back("released"); };
    generator.hooks().numberPagesWithoutMenuKey = [&](CCodeGenerator&) { steps.push_back("pages"); };
    // Finds the project's id 42 at position 7 of one table and nothing else, so a 7 in the header
    // shows that both the table name and the id were passed on.
    generator.hooks().findPosition = [](const char* table, int32_t id) {
        return std::string(table) == "VAMIB" && id == 42 ? 7 : -1;
    };
    doc->info.modeId = 42;
    // Wider than 16 bits on purpose: the header word keeps the lower half, 0x2345.
    doc->info.anker12Id = 0x12345;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(generator.targetColourCount(), 16);  // the fixture panel shows 16 colours
    // The imported symbols are released last, after the page numbering that may still need them.
    EXPECT_EQ(steps, (std::vector<std::string>{"import", "pages", "released"}));
    EXPECT_EQ(word(header(), RunHeader::AmibMode), 7);
    EXPECT_EQ(word(header(), RunHeader::Anker12Value), 0x2345);

    // Released on the early return as well.
    steps.clear();
    // Without any area the run ends before it stores a table, yet the import has begun by then and
    // has to be released.
    doc->applications = {sMemoryArea{}};
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(steps.back(), "released");

    // A panel of 256 colours has its tables prepared for 255 of them.
    use(QStringLiteral("dev___cgcolours.so"));
    // Attaching the document is enough to set the colour count; no run is needed.
    generator.AttachCodeGenerator(doc.get());
    EXPECT_EQ(generator.targetColourCount(), 255);
}

TEST_F(Run, GenerateStopsWhenTheAreasCannotBeReset)
{
    // A folder takes the name of the area file, so the file cannot be handled as one. This makes
    // the reset fail without touching access rights, which some users are exempt from.
    ASSERT_TRUE(QDir(doc->folder.path()).mkdir("MemoryAreas.sys"));
    int calls = 0;
    generator.emitters().set("NumberVFTAST", [&](CCodeGenerator&) { return ++calls, 0; });
    EXPECT_EQ(GenerateProject(generator, *doc), -1);
    // The failure comes before the first step of the run, and the generating mark is taken back
    // even so.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(messages.count(RecordedMessage::FileError), 1);
    EXPECT_FALSE(doc->generating);
}

TEST_F(Run, NoApplicationAreaEndsTheRunWithItsLogsClosed)
{
    doc->codeInfo = true;
    // The list has an area, but not one that can serve the application, so the run fails after its
    // logs have been opened.
    doc->applications = {makeArea(0x1000, 256, 1, 0, "DRV"), sMemoryArea{}};
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(messages.withId(51722).size(), 1u);
    EXPECT_EQ(messages.withId(51622).size(), 0u);  // no report
    EXPECT_FALSE(generator.codeInfo().isOpen());
    EXPECT_FALSE(generator.testGrafik().isOpen());
    EXPECT_TRUE(doc->exists("Codeinfo.txt"));
}

TEST_F(Run, CodeinfoHoldsTheStoresAndTheMemoryReport)
{
    doc->codeInfo = true;
    doc->bank = true;
    generator.emitters().set("StoreVDMIB", storing("dmib", 100, group::Variables));
    ASSERT_EQ(run(), 0);
    const QByteArray log = doc->read("Codeinfo.txt");
    EXPECT_TRUE(log.startsWith("\nApplication Data\n"));
    // Four entries of 20 bytes, one for each language slot, give the 80 bytes of this table.
    EXPECT_TRUE(log.contains("Field: Page_Texte     ; Count:     4; SSize:  20; Size:    80;\n"));
    EXPECT_TRUE(log.contains("Field: dmib           ; Count:   100; SSize:   1; Size:   100; Group: 00000100; Bank: 03\n"));
    // In bank mode "dmib" goes to bank 3, so the application area holds the run's own 588 bytes
    // and has 4096 - 588 = 3508 free. Bank 3 shows the other side: 8192 - 100 = 8092.
    EXPECT_TRUE(log.contains("\nApplication memory total: 4096; used: 588; free:    3508;\n"));
    EXPECT_TRUE(log.contains("Bank: 03; Attribut: 40007FF0; memory total:    8192; used:     100; free:    8092;\n"));
    EXPECT_TRUE(log.contains("Bank: 04; Attribut: 00000010; memory total:    4096; used:       0; free:    4096;\n"));
}

TEST_F(Run, CleanStepRemovesOldFilesAndState)
{
    // The names mix upper and lower case, so the clean step must compare them without regard to
    // case on every system.
    for (const char* name : {"old.img", "OLD.IMP", "x.Vdd", "Project.zip", "Unit.ini", "MEMORYAREAS.SYS"}) {
        QFile f(doc->path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // The old files may be read-only, and that must not save them from being removed.
        f.setPermissions(QFileDevice::ReadOwner);
    }
    QFile keep(doc->path("keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // Stale values from an earlier run. If they stayed, the area would seem to hold 77 bytes and
    // would get an image file, although nothing is stored in it.
    doc->area("APPX").used = 77;
    doc->area("APPX").state = 1;
    doc->area("APPX").flags = 1;

    ASSERT_EQ(run(), 0);
    for (const char* name : {"old.img", "OLD.IMP", "x.Vdd", "Project.zip", "Unit.ini", "MEMORYAREAS.SYS"})
        EXPECT_FALSE(doc->exists(name)) << name;
    EXPECT_TRUE(doc->exists("keep.txt"));
    const int32_t appxUsed = doc->area("APPX").used;
    EXPECT_EQ(appxUsed, 0);
    EXPECT_EQ(doc->area("APPX").flags, 0);
    EXPECT_FALSE(doc->exists("APPX.IMG"));
    EXPECT_EQ(messages.messages.front().type, RecordedMessage::Clear);
}

TEST_F(Run, LanguageStepsFillTheSlotsInOrder)
{
    // Holds two usable numbers, 5 and 1, between two that are not, 0 and 40. The unusable ones
    // become -1 in their places, while the usable ones take the table slots 0 and 1 without a gap.
    doc->languages = {0, 5, 40, 1};
    std::vector<std::pair<int, int>> pages;
    int tables = 0;
    generator.emitters().storePageTexts = [&](CCodeGenerator& g, int slot, int index) {
        pages.emplace_back(slot, index);
        g.pageTextIndex()[size_t(slot)].fill(uint8_t(0x10 + slot));
        return 0;
    };
    // Answers -1 each time to show that the result of this step does not end the run. Two
    // languages with six tables apiece make the 12 calls.
    generator.emitters().storeTextTable = [&](CCodeGenerator&, TextTable, int, int) { return ++tables, -1; };
    ASSERT_EQ(run(), 0);
    // The step gets the language number less one as its index: 5 gives 4 and 1 gives 0.
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{0, 4}, {1, 0}}));
    EXPECT_EQ(tables, 12);
    EXPECT_EQ(doc->languages, (std::array<int16_t, 4>{-1, 5, -1, 1}));
    EXPECT_EQ(word(header(), RunHeader::LanguageCount), 2);
    const QByteArray pageTexte = doc->read("APPL.IMG").mid(Header + 726, 80);
    // A slot has 20 bytes. The step marked the two in use with 0x10 and 0x11, and the 40 bytes of
    // the unused slots stay zero.
    EXPECT_EQ(pageTexte, QByteArray(20, 0x10) + QByteArray(20, 0x11) + QByteArray(40, 0));
}

TEST_F(Run, CompressFunConFromProjectIni)
{
    struct Case {
        const char* file;
        int value;
        bool rewritten;
    };
    // A value other than 0 or 1, as well as a missing entry, counts as 0 and is written back to
    // the file as 0. A valid value is left as it stands.
    const Case cases[] = {{"[Flags]\r\nCompressFunCon=1\r\n", 1, false},
                          {"[Flags]\r\nCompressFunCon=0\r\n", 0, false},
                          {"[Flags]\r\nCompressFunCon=7\r\n", 0, true},
                          {"", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile ini(doc->path("Project.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.file);
        ini.close();
        // The test has written the file directly, past the profile's cache, so the cache is
        // dropped before the generator reads. It is dropped again below, so that the check sees
        // what really reached the disk.
        PrivateProfile::clearCache();
        generator.AttachCodeGenerator(doc.get());
        EXPECT_EQ(generator.compressFunCon(), c.value);
        PrivateProfile::clearCache();
        if (c.rewritten) {
            EXPECT_EQ(PrivateProfile(doc->path("Project.ini")).getString("Flags", "CompressFunCon"), "0");
        }
    }
}

TEST_F(Run, SuppressedCheckMessagesAreSwitchedOff)
{
    doc->suppressed = {51740, 7211};
    generator.AttachCodeGenerator(doc.get());
    // A check whose message is not suppressed keeps its number. For the suppressed ones the lookup
    // answers 0.
    EXPECT_EQ(generator.checkMessage(1), 51734u);
    EXPECT_EQ(generator.checkMessage(9), 0u);
    EXPECT_EQ(generator.checkMessage(10), 0u);
    EXPECT_EQ(doc->pictureBlockSize, 512);
}

TEST_F(Run, PicturesGoToTheirBankInBankMode)
{
    use(QStringLiteral("dev___cgmode1.so"));
    doc->bank = true;
    const uint8_t entry[6] = {1, 2, 3, 4, 5, 6};
    generator.emitters().set("StoreVGMIB", [&](CCodeGenerator& g) {
        g.AddPictureEntry(entry);
        g.AddPictureEntry(entry);
        return 0;
    });
    ASSERT_EQ(run(), 0);
    const QByteArray h = header();
    // The count word holds the number of entries, 2, and not their 12 bytes. Slot 36 is the
    // picture table, with its bank word at 246 + 72 and its address at 144.
    EXPECT_EQ(word(h, 348 + 2 * 36), 2);
    EXPECT_EQ(word(h, 246 + 2 * 36), 3);  // TABL takes group 0x40000000
    EXPECT_EQ(dword(h, 4 * 36), 0x60000000u);
}

}  // namespace
