// The serial download session against our simulated panel on a pseudo-terminal pair.
#include "SerialSessionRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace serialrig;

namespace {

constexpr int Yes = 6, No = 7, Cancel = 2;
constexpr unsigned AskVersion = 705, AskType = 706, AskNoIdentification = 733;

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SerialSession : public ::testing::Test {
protected:
    // A driver area and two application areas, one of them not generated.
    void standardProject()
    {
        // Sizes are the 32-byte record plus data. In blocks of 240, 1000 bytes make four full
        // blocks and one of 40, and 481 make two full blocks and one of a single byte.
        rig.addArea("DRIVER", 1, 1, 32 + 300);
        rig.addArea("APPL", 2, 1, 32 + 1000);
        rig.addArea("EMPTY", 2, 0, 0);
        rig.endList();
        rig.addArea("COPY", 2, 1, 32 + 481);
        rig.endList();
    }
    bool arrivedIntact(const std::string& name)
    {
        const auto sent = rig.fileBytes(rig.project / (name + ".VDD"));
        const auto got = rig.fileBytes(rig.memory / (name + ".VDD"));
        // fileBytes gives an empty vector for a file it cannot open, so two absent files would
        // compare equal without the first condition.
        return !sent.empty() && sent == got;
    }
    bool arrived(const std::string& name) { return fs::exists(rig.memory / (name + ".VDD")); }

    Rig rig;
};

TEST_F(SerialSession, TheFilesArriveByteIdenticalWithoutSystemAreasWhenNoVersionIsExpected)
{
    standardProject();
    rig.startPanel();
    const SessionRun run = rig.download();
    EXPECT_GE(run.start, 0);
    // A failure is a negative result, so reaching the total is the sign of a complete download
    // here and in the tests below.
    EXPECT_GE(run.result, run.total);
    EXPECT_TRUE(arrivedIntact("APPL"));
    EXPECT_TRUE(arrivedIntact("COPY"));
    EXPECT_FALSE(arrived("DRIVER"));
    EXPECT_FALSE(arrived("EMPTY"));
    EXPECT_TRUE(rig.panel.errors().empty()) << rig.panel.errors().front();
    EXPECT_EQ(rig.panel.downloadsCompleted(), 1);
    EXPECT_TRUE(rig.env.asked.empty());
    // 4 + (5 + 5 blocks) + (5 + 3 blocks, the last one partial).
    EXPECT_EQ(run.total, 4 + 10 + 8);
    EXPECT_GT(run.callbacks, 0) << "the caller's callback runs as answers arrive";
    EXPECT_NE(std::find(run.statuses.begin(), run.statuses.end(), "T711 APPL.VDD"), run.statuses.end());
    // The END also goes to address 0, with sequence byte 0x80.
    const auto events = rig.panel.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().address, 0);
    EXPECT_EQ(events.back().data.size(), 14u);
    EXPECT_EQ(events.back().data[1], 0x80);
}

TEST_F(SerialSession, ConfigRepeatThreeSendsTheConfigurationFourTimesBeforeThePoll)
{
    // The setting counts repeats after the first sending, hence 1 + 3 = 4 configurations, and the
    // poll is the fifth event at index 4.
    rig.env.values["ProjectDownload/ConfigRepeat"] = 3;
    rig.addArea("APPL", 2, 1, 40);
    rig.endList();
    rig.startPanel();
    const SessionRun run = rig.download();
    EXPECT_GE(run.result, run.total);
    const auto events = rig.panel.events();
    ASSERT_GE(events.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[size_t(i)].kind, SerialPanel::Event::Config) << i;
        EXPECT_EQ(events[size_t(i)].address, 0);
        // 7D fields: 1, 1, 0, baud code of 57600, frame code of "8E1", 6.
        EXPECT_EQ(events[size_t(i)].data, (Bytes{1, 1, 0, 11, 2, 6, 0, 0, 0}));
    }
    EXPECT_EQ(events[4].kind, SerialPanel::Event::Poll);
    EXPECT_EQ(events[4].baud, 57600) << "the poll goes out at the download baud rate";
}

TEST_F(SerialSession, APanelSilentAtTheFirstSettingsIsConfiguredAgainAt19200AndPolledAtTheFallback)
{
    // Both values differ from the fallback, 19200 baud and address 1, so that the second attempt
    // can be told from the first.
    rig.params.panelBaud = 9600;
    rig.params.stationNo = 5;
    rig.panelOptions.silentAtFirstSettings = true;
    rig.addArea("APPL", 2, 1, 100);
    rig.endList();
    rig.startPanel();
    const SessionRun run = rig.download();
    EXPECT_GE(run.result, run.total);
    EXPECT_TRUE(arrivedIntact("APPL"));
    const std::vector<int> polls = rig.pollAddresses();
    ASSERT_GE(polls.size(), 2u);
    EXPECT_EQ(polls.front(), 5);
    EXPECT_EQ(polls.back(), 1);
    // The rig sets ConfigRepeat to 1, so an attempt sends two configurations and two attempts make
    // four. The count waits for the panel's thread, which may lag behind the session.
    EXPECT_EQ(rig.configurationsSeen(4), 4);
    // The first configuration after an unanswered poll goes out at 19200.
    const auto events = rig.panel.events();
    size_t again = 0;
    // Starts at 1 because it looks at the event before, which also leaves 0 free to mean that no
    // such pair was found.
    for (size_t i = 1; i < events.size() && !again; ++i)
        if (events[i].kind == SerialPanel::Event::Config && events[i - 1].kind == SerialPanel::Event::Poll)
            again = i;
    ASSERT_GT(again, 0u);
    EXPECT_EQ(events[again].baud, 19200);
}

TEST_F(SerialSession, APanelThatStaysSilentEndsWithMinus100)
{
    rig.params.panelBaud = 9600;
    rig.panelOptions.silent = true;
    rig.addArea("APPL", 2, 1, 100);
    rig.endList();
    rig.startPanel();
    // The rig's polls stay unanswered at the first settings and at the fallback, which is why four
    // configurations are expected here too.
    EXPECT_EQ(rig.download().result, -100);
    EXPECT_EQ(rig.configurationsSeen(4), 4);
}

TEST_F(SerialSession, AnotherPanelTypeAsksAndNoEndsAfterEnd)
{
    // The rig gives project and parameters the type 0x51, so 0x21 is a mismatch and raises the
    // question.
    rig.panelOptions.panelType = 0x21;
    rig.env.answers = {No};
    rig.addArea("APPL", 2, 1, 100);
    rig.endList();
    rig.startPanel();
    const SessionRun run = rig.download();
    EXPECT_EQ(run.result, -101);
    EXPECT_EQ(rig.env.asked, std::vector<unsigned>{AskType});
    // END to the station and to address 0 tell the panel that it is over.
    int ends = 0;
    // An end-of-file telegram also starts with 0x9F and has 14 bytes. The count holds because No
    // ends the session before a file is sent.
    for (const auto& e : rig.panel.events())
        ends += e.kind == SerialPanel::Event::User && e.data.size() == 14 && e.data[0] == 0x9F;
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(arrived("APPL"));
}

TEST_F(SerialSession, TheDriverVersionDecidesOnTheSystemFiles)
{
    struct Case {
        const char* what;
        std::uint32_t expected;
        std::deque<int> answers;
        std::vector<unsigned> asked;
        // Only a negative value is compared literally; 0 stands for a download that runs to its
        // total.
        int result;
        bool driverSent;
    } cases[] = {
        {"equal version: no question, no system areas", 0x010203, {}, {}, 0, false},
        {"another version, Yes: system areas too", 0x010204, {Yes}, {AskVersion}, 0, true},
        {"another version, No: without them", 0x010204, {No}, {AskVersion}, 0, false},
        {"another version, Cancel", 0x010204, {Cancel}, {AskVersion}, -101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's rig, so that a case starts with no questions recorded, an empty
        // panel folder and a new panel. When it goes out of scope the environment is reset to
        // null, so the fixture's rig cannot run a download after the loop.
        Rig rig;
        rig.params.systemVersion = int(c.expected);
        rig.env.answers = c.answers;
        rig.addArea("DRIVER", 1, 1, 32 + 50);
        rig.addArea("APPL", 2, 1, 100);
        rig.endList();
        rig.startPanel();
        const SessionRun run = rig.download();
        EXPECT_EQ(rig.env.asked, c.asked);
        if (c.result < 0) {
            EXPECT_EQ(run.result, c.result);
        } else {
            EXPECT_GE(run.result, run.total);
            EXPECT_EQ(fs::exists(rig.memory / "DRIVER.VDD"), c.driverSent);
        }
        if (!c.asked.empty()) {
            // The panel's version comes first and the expected one second: 0x010204 is shown byte
            // by byte as 01.02.04.
            EXPECT_EQ(rig.env.inserts.front(), "01.02.03|01.02.04");
        }
    }
}

TEST_F(SerialSession, AnAckToTheIdentificationAsksOnlyWhenAVersionIsExpected)
{
    for (const std::uint32_t expected : {0u, 0x010203u}) {
        Rig rig;
        rig.panelOptions.identificationAckOnly = true;
        rig.params.systemVersion = int(expected);
        // Scripted in both rounds, though with no expected version it must stay unused. No lets
        // the download go on here, whereas for a wrong panel type it ends the session.
        rig.env.answers = {No};
        rig.addArea("APPL", 2, 1, 100);
        rig.endList();
        rig.startPanel();
        const SessionRun run = rig.download();
        EXPECT_GE(run.result, run.total);
        EXPECT_EQ(rig.env.asked, (expected ? std::vector<unsigned>{AskNoIdentification} : std::vector<unsigned>{}));
    }
}

TEST_F(SerialSession, BlocksOf240WithTheEndOfFileRightAfterTheLastBlock)
{
    // 480 is exactly two blocks and must not bring an empty third one; 481 needs a third block for
    // its last byte.
    for (const int data : {480, 481}) {
        SCOPED_TRACE(data);
        Rig rig;
        rig.addArea("APPL", 2, 1, 32 + data);
        rig.endList();
        rig.startPanel();
        const SessionRun run = rig.download();
        EXPECT_GE(run.result, run.total);
        std::vector<size_t> blocks;
        bool endFollows = false;
        for (const auto& e : rig.panel.events()) {
            if (e.kind != SerialPanel::Event::User || e.data.empty())
                continue;
            // Seven bytes precede the data in a block: the code 0x91, the sequence byte, two for
            // the index and three for the offset.
            if (e.data[0] == 0x91)
                blocks.push_back(e.data.size() - 7);
            // END shares the code 0x9F but carries 0xFF 0xFF as its index, so the high index byte
            // separates it from an end of file, which has 0 there for this small project. The flag
            // becomes true only if a block was seen before.
            if (e.data[0] == 0x9F && e.data[2] != 0xFF)
                endFollows = !blocks.empty();
        }
        EXPECT_EQ(blocks, (data == 480 ? std::vector<size_t>{240, 240} : std::vector<size_t>{240, 240, 1}));
        EXPECT_TRUE(endFollows);
        EXPECT_TRUE(rig.panel.errors().empty());
        EXPECT_TRUE(rig.fileBytes(rig.project / "APPL.VDD") == rig.fileBytes(rig.memory / "APPL.VDD"));
    }
}

TEST_F(SerialSession, FlashMemoryWaitsForTheEndOfFileWhileTheStepPositionRuns)
{
    // Memory type 1 makes the flash time-out apply; the rig's default is type 0 with a time-out of
    // 0.
    rig.params.memoryType = 1;
    rig.env.values["ProjectDownload/FlashWriteTimeout"] = 3000;
    // Longer than the telegram time-out of 100 ms: only the flash time-out lets it answer,
    // and it does with seconds to spare on a loaded machine.
    rig.panelOptions.endOfFileDelayMs = 900;
    rig.addArea("APPL", 2, 1, 100);
    rig.endList();
    rig.startPanel();
    const SessionRun run = rig.download();
    EXPECT_GE(run.result, run.total);
    EXPECT_EQ(rig.panel.memoryType(), 1);
    // The step position runs by a 3000 ms scale on the 100 ms ticks: some ticks of the 900 ms
    // wait, however few a loaded machine runs.
    EXPECT_GE(run.maxPosition, 3 * 5000000 / 3000);
    EXPECT_NE(std::find(run.statuses.begin(), run.statuses.end(), "T712"), run.statuses.end());
    EXPECT_TRUE(arrivedIntact("APPL"));
}

TEST_F(SerialSession, AFifthSessionGetsMinus6)
{
    // Four separate lines without a simulated panel are enough, because starting a session does
    // not wait for an answer. They are declared before the sessions start and have to outlive
    // them.
    PtyPeer lines[4];
    for (int com = 1; com <= 4; ++com)
        ASSERT_EQ(UnipSetComDevice(com, lines[com - 1].devicePath().c_str()), 0);
    for (int com = 1; com <= 4; ++com) {
        rig.params.pcPort = com;
        // The handle is the slot number, and slots are given out from 0 upwards, so COM1 gets 0
        // and COM4 gets 3.
        EXPECT_EQ(ProjectDownloadStart(&rig.params, rig.project.string().c_str(), nullptr, nullptr), com - 1);
    }
    EXPECT_EQ(ProjectDownloadStart(&rig.params, rig.project.string().c_str(), nullptr, nullptr), -6);
    for (int i = 0; i < 4; ++i)
        ProjectDownloadEnd(i);
    // COM1 is left out because the rig's destructor unmaps it.
    for (int com = 2; com <= 4; ++com)
        UnipSetComDevice(com, nullptr);
    // The slot was ended above, so a cycle on it reports -104 and the null outputs do no harm.
    EXPECT_EQ(ProjectDownloadCycle(0, nullptr, nullptr, 0, nullptr, 0), -104);
}

TEST_F(SerialSession, AnInvalidConfigDelayFailsAndTheSectionIsWrittenAnew)
{
    rig.env.values["ProjectDownload/ConfigDelay"] = 3000;
    rig.startPanel();
    EXPECT_EQ(ProjectDownloadStart(&rig.params, rig.project.string().c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(rig.env.values["ProjectDownload/ConfigDelay"], 550);
    // The rig had set this to 1, so one invalid value replaces the other settings of the section
    // too, not just the delay.
    EXPECT_EQ(rig.env.values["ProjectDownload/ConfigRepeat"], 3);
    EXPECT_EQ(rig.env.values["ProjectDownload/FlashWriteTimeout"], 4000);
    EXPECT_EQ(rig.env.values["ProjectDownload/ExtractTimeout"], 8000);
}

TEST_F(SerialSession, TheChannelSectionKeepsItsThreeTimesAndTheComPortMapStays)
{
    // Replaces the file the rig wrote. The three times are the ones to be kept, Mode and Baudrate
    // the ones to disappear, and the COM7 entry checks that a different section survives the
    // rewriting.
    std::ofstream(rig.env.settings) << "[UnipChannel1]\r\nMode=SLAVE\r\nBaudrate=9600\r\nCharTimeout=50\r\n"
                                       "TeleTimeout=100\r\nTeleRepeat=2\r\n[ComPorts]\r\nCOM7=/dev/null\r\n";
    rig.startPanel();
    // Starting alone rewrites the section; no cycle is run before the file is read back.
    const int handle = ProjectDownloadStart(&rig.params, rig.project.string().c_str(), nullptr, nullptr);
    EXPECT_GE(handle, 0);
    ProjectDownloadEnd(handle);
    const std::string text = fileText(rig.env.settings);
    EXPECT_EQ(text.find("Mode"), std::string::npos) << text;
    EXPECT_EQ(text.find("Baudrate"), std::string::npos) << text;
    EXPECT_NE(text.find("TeleTimeout=100"), std::string::npos) << text;
    EXPECT_NE(text.find("COM7=/dev/null"), std::string::npos) << text;
}

TEST_F(SerialSession, ADriverCountBeyondTheAnswerReadsOnlyTheDriversThatArrived)
{
    // The panel claims 60 drivers but holds only number 12, which is also the one the project
    // requires. Reading must stop at what arrived, and no question about a missing driver may come
    // up.
    rig.panelOptions.drivers = {12};
    rig.panelOptions.reportedDriverCount = 60;
    rig.panelOptions.version[1] = 30;  // above 23: a missing driver would be asked about
    rig.env.project.requiredCount = 1;
    rig.env.project.required[0] = 12;
    rig.env.driver1 = "QP";  // shorter than eight characters: no driver number
    // The middle byte 0x1E is 30, matching the version set for the panel above, so the version
    // question stays away and cannot blur the check on the drivers.
    rig.params.systemVersion = 0x011E03;
    rig.addArea("APPL", 2, 1, 100);
    rig.endList();
    rig.startPanel();
    const SessionRun run = rig.download();
    EXPECT_GE(run.result, run.total);
    EXPECT_TRUE(rig.env.asked.empty());
}

}  // namespace
