/*
 * Checks the helpers that read the sections of a profile outside its address rules: driver
 * defaults, language texts, format lists, address defaults and PLC answers. Most expectations come
 * from the ALPHA fixture, so editing that profile changes them. Small temporary profiles and a
 * path without a file cover the cases where an entry or a whole section is absent and a default
 * has to step in.
 */
#include "DriverDefaults.h"
#include "FormatList.h"
#include "ProfileAnswers.h"
#include "ProfileLanguage.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

TEST(ProfileSectionsTest, DriverValuesFallBackToTheirBuiltInDefaults)
{
    const ProfileFile profile(fixtureProfile());
    // A value is two marker characters followed by its text, so the markers E and K with the text
    // "19200" make up one DriverValue. A key with neither a usable entry nor a built-in default
    // yields nullopt.
    struct Case {
        const char* key;
        std::optional<DriverValue> expected;
    } cases[] = {
        {"Baudrate", DriverValue{u'E', u'K', "19200"}},
        {"Databits", DriverValue{u'F', u'K', "7"}},
        {"Stopbits", DriverValue{u'E', u'K', "1"}},    // "EK": two characters count as missing
        {"Parity", DriverValue{u'x', u'K', "2"}},      // neither editable nor fixed
        {"StationNo", DriverValue{u'E', u'A', "12"}},
        {"Retry", DriverValue{u'E', u'K', "0"}},
        {"IpAddress", std::nullopt},                   // empty, and no built-in default
        {"Subnet", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driverDefaultValue(profile, c.key), c.expected) << c.key;

    TempProfiles profiles;
    const ProfileFile shortBaudrate(profiles.write("[DriverDefault]\nBaudrate=EK\n"));
    // The two-character entry gives the same result as the absent file below, 9600 with the
    // markers E and K.
    EXPECT_EQ(driverDefaultValue(shortBaudrate, "Baudrate"), (DriverValue{u'E', u'K', "9600"}));

    const ProfileFile empty(fixtureFolder() + "/none.Prf");
    EXPECT_EQ(driverDefaultValue(empty, "Baudrate"), (DriverValue{u'E', u'K', "9600"}));
    // text() puts the second marker in front of the value and leaves the first one out.
    EXPECT_EQ(driverDefaultValue(empty, "Baudrate")->text(), "K9600");
    EXPECT_EQ(driverDefaultKeys().size(), 14);
    EXPECT_EQ(driverDefaultKeys()[1], "IpAddress");

    EXPECT_TRUE(driverDefaultValue(profile, "Databits")->isFixed());
    EXPECT_TRUE(driverDefaultValue(profile, "Baudrate")->isEditable());
    EXPECT_EQ(driverFieldPosition(profile, "Baudrate"), "010020100012");
    EXPECT_EQ(driverFieldPosition(profile, "Retry"), "");
    // The same profile gives no driver value for IpAddress and Subnet above, yet these helpers
    // still return four numbers each.
    EXPECT_EQ(defaultIpParts(profile), (std::array<int, 4>{192, 168, 0, 1}));
    EXPECT_EQ(defaultSubnetParts(profile), (std::array<int, 4>{255, 255, 255, 0}));
    EXPECT_EQ(defaultChannelNo(profile, 1), 3);
    EXPECT_EQ(defaultChannelNo(profile, 2), 0);
}

TEST(ProfileSectionsTest, PositionsReadFourGroupsOfThreeDigits)
{
    EXPECT_EQ(parsePosition("010020100012"), (ProfilePosition{10, 20, 100, 12}));
    // An incomplete group is read as far as it goes and a missing one is 0: "010", "020" and "1"
    // give 10, 20, 1 and 0.
    EXPECT_EQ(parsePosition("0100201"), (ProfilePosition{10, 20, 1, 0}));
    EXPECT_EQ(parsePosition(""), (ProfilePosition{}));
}

TEST(ProfileSectionsTest, LanguageSectionsFallBackToGbAndTextsToTheirDefaults)
{
    TempProfiles profiles;
    const ProfileFile bare(profiles.write("[Values16]\nRead0=x\n"));
    // The profile has neither D__ nor GB_, so the returned section name need not exist in the
    // file. The lookups below then end at the built-in text, an empty string or the caller's
    // default.
    const QString section = languageSectionFor(bare, "D__");
    EXPECT_EQ(section, "GB_");
    EXPECT_EQ(profileLanguageText(bare, section, "StationNoTitle"), "Station number:");
    EXPECT_EQ(profileLanguageText(bare, section, "Baudrate"), "");
    EXPECT_EQ(profileLanguageText(bare, section, "ModDefText", "kept"), "kept");

    const ProfileFile profile(fixtureProfile());
    EXPECT_EQ(languageSectionFor(profile, "GB_"), "GB_");
    // A text in the profile wins over the built-in "Station number:", and the key is matched
    // without regard to case.
    EXPECT_EQ(profileLanguageText(profile, "GB_", "stationnotitle"), "PLC station:");
    EXPECT_EQ(profileLanguageText(profile, "GB_", "Baudrate"), "Baud rate");
}

TEST(ProfileSectionsTest, FormatListsCountEveryAt)
{
    // The number before the first space is the default format, and the names after it are numbered
    // from 0 by their "@" separators.
    const FormatList plain("2 INT@REAL@WORD");
    EXPECT_EQ(plain.defaultFormat(), 2);
    EXPECT_EQ(plain.names(), (QStringList{"INT", "REAL", "WORD"}));

    // A leading word that is no number gives no default format but is still cut off the first
    // name. The empty entry between the two "@" is left out of items() yet uses up number 2, so
    // "32-bit" keeps format 3. Renumbering the remaining items would change what a stored format
    // means.
    const FormatList gap("x 8-bit@16-bit@@32-bit");
    EXPECT_EQ(gap.defaultFormat(), std::nullopt);
    const QList<FormatList::Item> items = gap.items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].format, 0);
    EXPECT_EQ(items[0].name, "8-bit");
    EXPECT_EQ(items[1].format, 1);
    EXPECT_EQ(items[2].format, 3);
    EXPECT_EQ(items[2].name, "32-bit");

    // A format outside the list, negative ones included, gives an empty name, as does the gap.
    // Without a leading number the first name starts at once, so "INT@REAL" has REAL at 1.
    struct Case {
        const char* list;
        qint64 format;
        const char* name;
    } cases[] = {
        {"1 INT@REAL@WORD", 1, "REAL"}, {"1 INT@REAL@WORD", 3, ""}, {"1 INT@REAL@WORD", -1, ""},
        {"1   INT@REAL", 0, "INT"},     {"INT@REAL", 1, "REAL"},    {"x 8-bit@@32-bit", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatList(c.list).nameAt(c.format), c.name) << c.list << " " << c.format;
}

TEST(ProfileSectionsTest, NewAddressesTakeTheDefaultsOfTheirKind)
{
    const ProfileFile profile(fixtureProfile());
    PcAddress pc;
    // The preset 77 shows that applyTo leaves a field alone when the profile has no default for
    // it.
    pc.Adr_Type = 77;
    readAddressDefaults(profile, 16, 3).applyTo(pc);
    EXPECT_EQ(pc.Length, 8);        // the array kind's section wins
    EXPECT_EQ(pc.Adr_Offs, 100);    // the rest comes from Values16
    EXPECT_EQ(pc.Adr_Frmt, 1);      // the leading number of the format list
    EXPECT_EQ(pc.Adr_Type, 77);     // -1 counts as missing

    PcAddress other;
    readAddressDefaults(profile, 16, 5).applyTo(other);
    EXPECT_EQ(other.Length, 16);
    const AddressDefaults kind2 = readAddressDefaults(profile, 2, 0);
    EXPECT_FALSE(kind2.Adr_Type.has_value());
    EXPECT_FALSE(kind2.Length.has_value());
    // The array kind is 3 as in the first call, but kind 4 gets 20 instead of the 8 that kind 16
    // found.
    EXPECT_EQ(readAddressDefaults(profile, 4, 3).Length, 20);  // array sections count for kind 16 only
}

// Integer and text answers are looked up by key, with defaults for absent entries. The byte array
// expected at the end is given its length of 2 explicitly, because its second byte is zero and
// would otherwise end it early.
TEST(ProfileSectionsTest, PlcAnswersHaveTheirDefaults)
{
    const ProfileFile profile(fixtureProfile());
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"Type_3", 8},      {"Style3", 3},         {"Type_4", 16},          {"Style4", 1},
        {"DriverType", 2},  {"GET_AMIB_LENGTH7", 2}, {"IsModbus", 1},       {"ModbusDefault", 0},
        {"MaxStation", 32}, {"ShowDataMaster", 1}, {"ShowStationNo", 1},    {"CeckDataMaster", 0},
        {"Connect600", 0},  {"MinStationNo", 0},   {"MaxStationNo", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plcAnswerInt(profile, c.key), c.expected) << c.key;
    // The caller's default replaces the 0 that the table above expects for the same key.
    EXPECT_EQ(plcAnswerInt(profile, "MaxStationNo", 255), 255);
    EXPECT_EQ(plcAnswerText(profile, "DriverTag"), "ALP");
    EXPECT_EQ(plcAnswerText(profile, "DEFAULT_ACKBIT"), "");

    TempProfiles profiles;
    // An absent DriverTag and an empty one both lead to the same default.
    for (const char* text : {"[GetPlcAnswer]\n", "[GetPlcAnswer]\nDriverTag=\n"})
        EXPECT_EQ(plcAnswerText(ProfileFile(profiles.write(text)), "DriverTag"), "DEM") << text;
    // "StationNo" is missing: the list ends after "Name" and "Gruppe".
    EXPECT_EQ(readExtraDef(profile), QByteArray("\x01\x00", 2));
}
