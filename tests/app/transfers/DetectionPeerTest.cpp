// The panel family detection against a panel on a pseudo-terminal that answers with the
// protocol's own bytes (the serial tests' panel codec, not the library's builder).
#include "DocumentFixture.h"

#include "DetectPanelType.h"
#include "DeviceFamilyNames.h"
#include "PanelCodec.h"
#include "PeerChannel.h"
#include "TestApplication.h"

#include <cstring>
#include <thread>

namespace {

class DetectionOverPty : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        m_text = g_astrDevTEXT;
        g_astrDevTEXT = QStringList{"QP-21"};
        ASSERT_EQ(UnipSetComDevice(ComNumber, peer.devicePath().c_str()), 0);
        std::memset(&block, 0, sizeof block);
        block.pcPort = ComNumber;
        block.pcBaud = 19200;
        std::memcpy(block.lineFrame, "8E1", 4);
        block.stationNo = 7;
        pacing.tick = [] {};
        pacing.wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms / 50)); };
    }
    void TearDown() override
    {
        UnipSetComDevice(ComNumber, nullptr);
        g_astrDevTEXT = m_text;
        DocumentFixture::TearDown();
    }
    // The panel reads the request and answers with the given bytes.
    int detectAnswering(const Bytes& answer)
    {
        Bytes request;
        std::thread panelSide([&] {
            request = peer.readNext(150ms);
            peer.write(answer);
        });
        const int family = DetectPanelType(block, linvarPanelLine(), pacing);
        panelSide.join();
        // ASCII: start, address 07, "7F", length 04 and the four characters raw.
        EXPECT_EQ(std::string(request.begin(), request.end()).substr(1, 10), "077F041880") << hex(request);
        return family;
    }

    static constexpr int ComNumber = 6;
    PtyPeer peer;
    sUploadParams block{};
    DetectionPacing pacing;
    QStringList m_text;
};

TEST_F(DetectionOverPty, ATextPanelAnswersWithItsModelName)
{
    const std::string data = "-----QP-21 B   -----";
    EXPECT_EQ(detectAnswering(panel::ascii(panel::Slave, panel::hexPair(7) + "7F" + panel::hexPair(int(data.size())) + data)),
              1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(DetectionOverPty, AnAckAloneEndsWithNoAnswer)
{
    EXPECT_EQ(detectAnswering(panel::asciiReply(panel::Slave, 7, panel::ACK)), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].caption, "Error 732");
}

// An answer naming no model of ours says so, with the name the panel gave.
TEST_F(DetectionOverPty, AnUnknownModelIsNamed)
{
    const std::string data = "------XY-99     ----";
    EXPECT_EQ(detectAnswering(panel::ascii(panel::Slave, panel::hexPair(7) + "7F" + panel::hexPair(int(data.size())) + data)),
              0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].caption, "Error 81307");
    EXPECT_TRUE(prompts.prompts()[0].text.contains("XY-99")) << str(prompts.prompts()[0].text);
}

}  // namespace
