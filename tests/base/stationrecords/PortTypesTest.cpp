/*
 * Checks the two directions between port codes and port types, with the names taken from a text of
 * the current language pack. The fixture loads the built pack before each test and removes it
 * afterwards, because the current pack is shared by the whole process; one test replaces it with a
 * pack of its own.
 */
#include "LanguagePack.h"
#include "PortTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PortTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }
};

TEST_F(PortTypesTest, CodesMapToTypes)
{
    // The types run in groups: 30 gives 1 and 37 gives 8, while 40 and 43 give 500 and 503. Codes
    // outside the groups, such as 49, give 0.
    const struct {
        int code;
        int type;
    } cases[] = {{29, 0}, {30, 1}, {37, 8}, {38, 100}, {39, 101}, {40, 500}, {43, 503},
                 {44, 200}, {45, 600}, {48, 603}, {49, 0}, {51, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(g_GetPortType(c.code), c.type) << "code " << c.code;
}

TEST_F(PortTypesTest, NamesComeFromThePortList)
{
    const struct {
        int type;
        int code;
        const char* name;
    } cases[] = {{502, 42, "Network 3"}, {1, 30, "COM1"}, {603, 48, "Ethernet 4"},
                 {200, 44, "Printer port"}, {7000, 49, ""}};
    for (const auto& c : cases) {
        // The old text shows that the name is overwritten even when the type is unknown, as for
        // 7000, which gives code 49 and an empty name.
        QString name = QStringLiteral("stale");
        EXPECT_EQ(g_GetPortName(c.type, &name), c.code) << "type " << c.type;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << "type " << c.type;
    }
    QString none;
    EXPECT_EQ(g_GetPortName(0, &none), 0);
    EXPECT_EQ(none, loadText(72));
    EXPECT_FALSE(none.isEmpty());
}

TEST_F(PortTypesTest, ShortPortListGivesNoNameForMissingItems)
{
    // A language pack whose list stops early: the codes past it have no name.
    auto pack = std::make_shared<LanguagePack>();
    // The list is split at commas, and its first item is not a port. Type 2 finds "COM2" and code
    // 31; type 3 meets the empty item after the last comma and gets 49, like an unknown type.
    pack->setText(10011, QStringLiteral("Drivers,COM1,COM2,"));
    setCurrentLanguagePack(pack);
    QString name;
    EXPECT_EQ(g_GetPortName(2, &name), 31);
    EXPECT_EQ(name, QStringLiteral("COM2"));
    EXPECT_EQ(g_GetPortName(3, &name), 49);
    EXPECT_TRUE(name.isEmpty());
}

}  // namespace
