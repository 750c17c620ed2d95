/*
 * Runs UploadSettingsModel against stored ProjectUpload values and the fixture's device
 * description, and pins the byte layout of sUploadParams. Most tests set up the store or the
 * device, build a model and call prepare(), which ends in ShowSheet or Cancelled. The outcome is
 * read from the model's members, the stored settings and the recorded messages. The block itself
 * is checked by field offsets and by comparing what GetUploadParams() writes with an expected
 * image.
 */
#include "LinkSettingsFixture.h"
#include "UploadSettingsModel.h"

#include <cstddef>
#include <cstring>

using namespace linksettings;

namespace {

class UploadSettings : public LinkSettingsFixture {
protected:
    UploadSettingsModel model() { return UploadSettingsModel(device, recorder()); }
    void store(const char* key, const QString& value)
    {
        ProgramSettings::writeString(QStringLiteral("ProjectUpload"), QLatin1String(key), value);
    }
};

TEST(UploadBlockLayout, FixedOffsets)
{
    const size_t offsets[] = {offsetof(sUploadParams, useCallback), offsetof(sUploadParams, pcPort),
                              offsetof(sUploadParams, pcBaud),      offsetof(sUploadParams, unused12),
                              offsetof(sUploadParams, stationNo),   offsetof(sUploadParams, panelBaud),
                              offsetof(sUploadParams, lineFrame),   offsetof(sUploadParams, one),
                              offsetof(sUploadParams, unused32),    offsetof(sUploadParams, modelText),
                              offsetof(sUploadParams, unused103),   offsetof(sUploadParams, modelName),
                              offsetof(sUploadParams, reserved132), offsetof(sUploadParams, ethernet),
                              offsetof(sUploadParams, ipAddress),   offsetof(sUploadParams, history),
                              offsetof(sUploadParams, projectName), offsetof(sUploadParams, deviceList)};
    // The distance to the next offset bounds a field: ipAddress has 20 bytes (144 to 164),
    // projectName 260 (168 to 428).
    const size_t expected[] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 97, 103, 107, 132, 140, 144, 164, 168, 428};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(offsets[i], expected[i]) << i;
}

TEST_F(UploadSettings, FirstUseStoresTheStartValues)
{
    auto m = model();
    ASSERT_EQ(m.prepare(), UploadSettingsModel::ShowSheet);
    EXPECT_EQ(setting("ProjectUpload", "UseCallback"), "1");
    EXPECT_EQ(setting("ProjectUpload", "PortID"), "1");
    EXPECT_EQ(setting("ProjectUpload", "Baudrate"), "57600");
    EXPECT_EQ(setting("ProjectUpload", "DevicePortID"), "4");
    // The empty address is stored too; a key without a value would read "<absent>", as PortID does
    // in NoneAddressWithoutIntegersWritesNothing.
    EXPECT_EQ(setting("ProjectUpload", "IPaddress"), "");
    EXPECT_EQ(m.pcBaud, 57600);
    EXPECT_EQ(m.station, 1);
    EXPECT_EQ(m.panelBaud, device.defaults.baudRate);
}

TEST_F(UploadSettings, InvalidRateCancels)
{
    // One bad value resets the others: port 2 also goes back to 1, and since 57600 replaces 1000
    // the next model gets as far as the sheet.
    store("Baudrate", QStringLiteral("1000"));
    store("PortID", QStringLiteral("2"));
    auto m = model();
    EXPECT_EQ(m.prepare(), UploadSettingsModel::Cancelled);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, 821);
    EXPECT_EQ(messages[0].caption, 51553);
    EXPECT_EQ(setting("ProjectUpload", "UseCallback"), "1");
    EXPECT_EQ(setting("ProjectUpload", "PortID"), "1");
    EXPECT_EQ(setting("ProjectUpload", "Baudrate"), "57600");
    EXPECT_EQ(model().prepare(), UploadSettingsModel::ShowSheet);
}

TEST_F(UploadSettings, NoneAddressWithoutIntegersWritesNothing)
{
    store("IPaddress", QStringLiteral("0.0.0.0"));
    auto m = model();
    EXPECT_EQ(m.LoadSettings(), 0);
    ASSERT_EQ(m.prepare(), UploadSettingsModel::ShowSheet);
    EXPECT_EQ(setting("ProjectUpload", "PortID"), "<absent>");
    EXPECT_EQ(setting("ProjectUpload", "IPaddress"), "0.0.0.0");
}

TEST_F(UploadSettings, PortChoice)
{
    // The second number decides whether a port is offered: port 1 has 0 and is left out, so the
    // stored choice 1 moves to 2. The list ends with an entry of value 600, which does not come
    // from device.ports.
    device.ports = {{1, 0}, {2, 1}, {3, 1}};
    store("PortID", QStringLiteral("1"));
    {
        auto m = model();
        ASSERT_EQ(m.prepare(), UploadSettingsModel::ShowSheet);
        EXPECT_EQ(m.pcPort, 2);
        const auto ports = m.pcPorts();
        ASSERT_EQ(ports.size(), 3);
        EXPECT_EQ(ports[0].first, "COM2");
        EXPECT_EQ(ports[2].second, 600);
    }
    device.ports = {};
    {
        auto m = model();
        EXPECT_EQ(m.prepare(), UploadSettingsModel::Cancelled);
        EXPECT_EQ(messages.back().text, 703);
    }
    // Choice 600 needs no port from the device, so the empty list that cancelled before is now
    // accepted.
    store("PortID", QStringLiteral("600"));
    EXPECT_EQ(model().prepare(), UploadSettingsModel::ShowSheet);
    device.ports = {{1, -1}};
    EXPECT_EQ(model().prepare(), UploadSettingsModel::Cancelled);
    EXPECT_EQ(messages.back().text, 136);
}

TEST_F(UploadSettings, StationBounds)
{
    auto m = model();
    ASSERT_EQ(m.prepare(), UploadSettingsModel::ShowSheet);
    // 0 and 224 lie just outside the range 1 to 223, whose limits go into the message as inserts.
    for (const char* bad : {"0", "224"}) {
        EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QLatin1String(bad)), 1568);
        EXPECT_EQ(messages.back().text, 725);
        EXPECT_EQ(messages.back().inserts, (QStringList{QStringLiteral("1"), QStringLiteral("223")}));
    }
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QStringLiteral("1")), 0);
    EXPECT_EQ(m.checkConnect(0, 0, 0, 0, QStringLiteral("223")), 0);
    EXPECT_EQ(m.checkConnect(-1, 0, 0, 0, QStringLiteral("1")), 1357);
    EXPECT_EQ(messages.back().text, 724);
}

TEST_F(UploadSettings, GoldenBlock)
{
    auto m = model();
    m.useCallback = 0;
    m.pcPort = 600;
    m.pcBaud = 38400;
    m.station = 12;
    m.panelBaud = 9600;
    m.dataBits = 8;
    m.parity = 2;
    m.stopBits = 1;
    m.ethernet = 1;
    m.ipText = QStringLiteral("123.123.123.123:12345678");
    sUploadParams block;
    // The fill makes writes visible: a byte that GetUploadParams() leaves alone still reads 0x55,
    // which is what the image expects at 12 to 15, 32 to 139 and 164 to 427.
    std::memset(&block, 0x55, sizeof block);
    m.GetUploadParams(&block);

    QByteArray expected(428, char(0x55));
    const auto put = [&](int offset, qint32 v) { std::memcpy(expected.data() + offset, &v, 4); };
    put(0, 0);
    put(4, 600);
    put(8, 38400);
    put(16, 12);
    put(20, 9600);
    // Data bits 8, parity 2 and stop bits 1 become the text 8E1; the fourth byte is its
    // terminating zero.
    std::memcpy(expected.data() + 24, "8E1", 4);
    put(28, 1);
    put(140, 1);
    // The 24 characters of ipText are cut to the 20 bytes of the field, with no terminating zero,
    // and history at 164 stays untouched.
    std::memcpy(expected.data() + 144, "123.123.123.123:1234", 20);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&block), 428).toHex(), expected.toHex());
}

}  // namespace
