// The plug-in skeleton's shared logic: IP texts, the protocol list tables, the language code,
// the protocol's driver defaults and where the driver page places its rows.
#include "QStringPrint.h"
#include "DriverAdjustment.h"
#include "PluginSkeleton.h"
#include "ProfileTestSupport.h"
#include "SchemaStations.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The module state as a test set it; restored so no later test sees it.
class SkeletonStateGuard {
public:
    // Copies the globals when a test starts and puts them back in the destructor, which also runs
    // when an ASSERT leaves the test early. Declare it before the first change to one of them.
    SkeletonStateGuard() : m_list(g_ProtocolList), m_folder(g_ProgramFolder), m_code(g_LanguageCode), m_lookup(g_HostLookup) {}
    ~SkeletonStateGuard()
    {
        g_ProtocolList = m_list;
        g_ProgramFolder = m_folder;
        g_LanguageCode = m_code;
        g_HostLookup = m_lookup;
    }

private:
    QList<sProtocolEntry> m_list;
    QString m_folder, m_code;
    HostLookupFn m_lookup;
};

// Kept outside the function because the lookup hands out a plain C function pointer, which cannot
// carry data of its own.
unsigned char g_hostAddress[4];
extern "C" int skeletonTestAddress(unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d)
{
    *a = g_hostAddress[0], *b = g_hostAddress[1], *c = g_hostAddress[2], *d = g_hostAddress[3];
    return 1;
}
// Plays the program's side of the lookup. Address and mask share one function, so both give the
// same four bytes; for other names null says that there is no such function.
extern "C" void* skeletonTestLookup(const char* name)
{
    if (std::strcmp(name, "g_GetDefaultIpAddress") == 0 || std::strcmp(name, "g_GetDefaultSubNetMask") == 0)
        return reinterpret_cast<void*>(&skeletonTestAddress);
    return nullptr;
}

}  // namespace

TEST(PluginSkeletonTest, PacksAndUnpacksIpTexts)
{
    struct Case {
        int a, b, c, d;
        const char* text;
    } cases[] = {{127, 0, 0, 1, "K2130706433"}, {192, 168, 0, 1, "K-1062731775"}, {255, 255, 255, 0, "K-256"},
                 {0, 0, 0, 0, "K0"}, {256 + 10, 0, 0, 1, "K167772161"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PackIpText(c.a, c.b, c.c, c.d), QString::fromLatin1(c.text));
        // Made unsigned before the shift, since a negative number would otherwise bring its sign
        // down into the top part.
        const quint32 v = quint32(UnpackIpText(QString::fromLatin1(c.text)));
        EXPECT_EQ(int(v >> 24), c.a % 256) << c.text;
        EXPECT_EQ(int(v & 0xFF), c.d) << c.text;
    }
    EXPECT_EQ(UnpackIpText(QStringLiteral("K")), 0);
    EXPECT_EQ(UnpackIpText(QString()), 0);
    // Reading stops at the first character that is no digit, and a text without digits gives 0.
    EXPECT_EQ(UnpackIpText(QStringLiteral("K12abc")), 12);
    EXPECT_EQ(quint32(UnpackIpText(QStringLiteral("K-256"))), 0xFFFFFF00u);
}

TEST(PluginSkeletonTest, ListTablesAndLanguageCode)
{
    SkeletonStateGuard guard;
    g_ProtocolList = {{"One", 7, "A"}, {"Two", 9, "B"}, {"Three", 9, "C"}};
    QString name = QStringLiteral("untouched");
    // The fourth index is past the end of the list: it returns -1 and leaves the name from the
    // call before, which is why "Three" is expected afterwards.
    const int expected[] = {7, 9, 9, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SkeletonProtocolName(i, &name), expected[i]) << i;
    EXPECT_EQ(name, QStringLiteral("Three"));
    // Two entries have the type 9; the first of them, at index 1, is the one found.
    EXPECT_EQ(SkeletonPageIndex(9), 1);
    EXPECT_EQ(SkeletonPageIndex(8), -1);
    EXPECT_EQ(LanguageCodeOfModule(QStringLiteral("PLCGB_Tabula.so")), QStringLiteral("GB_"));
    EXPECT_EQ(LanguageCodeOfModule(QStringLiteral("PLCD__Tabula.so")), QStringLiteral("D__"));

    // A profile without the current language's section makes every later page use "GB_".
    TempProfiles profiles;
    profiles.write(QStringLiteral("[GB_]\nBaudrate=Baud\n"), QStringLiteral("A.Prf"));
    profiles.write(QStringLiteral("[D__]\nBaudrate=Baud\n[GB_]\nBaudrate=Baud\n"), QStringLiteral("B.Prf"));
    // The third string of a list entry names its profile in this folder, so index 0 leads to
    // A.Prf, which has no "D__" section, and index 1 to B.Prf, which has both.
    g_ProgramFolder = profiles.folder() + u'/';
    g_LanguageCode = QStringLiteral("D__");
    CheckLanguageSection(1);
    EXPECT_EQ(g_LanguageCode, QStringLiteral("D__"));
    CheckLanguageSection(0);
    EXPECT_EQ(g_LanguageCode, QStringLiteral("GB_"));
    // The same call kept "D__" before. The switch to "GB_" lasts, even for a profile that has the
    // section of the first language.
    CheckLanguageSection(1);
    EXPECT_EQ(g_LanguageCode, QStringLiteral("GB_"));
}

TEST(PluginSkeletonTest, DriverDefaultsFromTheProfile)
{
    SkeletonStateGuard guard;
    // Without a lookup the program supplies no address, so the defaults come from the profile and
    // the built-in values.
    g_HostLookup = nullptr;
    TempProfiles profiles;
    // A value starts with a letter for its use, E for one the user may change or F for a fixed
    // one, followed by the kind and the number. The first letter is dropped on the way: "FK7"
    // arrives as "K7".
    const QString onlyDatabits =
        profiles.write(QStringLiteral("[DriverDefault]\nIpAddress=\nSubnet=\nDatabits=FK7\nChannelNo2=4\n"));
    svDRIVER fresh;
    fresh.ProtocolName = QStringLiteral("before");
    // The last argument 0 fills the whole record, so the old protocol name is replaced as well.
    ApplyDriverDefaults(fresh, onlyDatabits, 1101, QStringLiteral("Demo"), 0);
    const QStringList texts = {fresh.Baudrate, fresh.Databits, fresh.Stopbits, fresh.Parity, fresh.StationNo,
                               fresh.MaxStationNo, fresh.Filecode, fresh.Retry, fresh.Timeout, fresh.Parameter1,
                               fresh.Parameter2, fresh.Parameter3};
    EXPECT_EQ(texts, (QStringList{"K9600", "K7", "K1", "K0", "K1", "K1", "K0", "K0", "K0", "K0", "K0", "K0"}));
    for (quint8 type : {fresh.BaudrateType, fresh.DatabitsType, fresh.StopbitsType, fresh.ParityType,
                        fresh.Parameter3Type})
        EXPECT_EQ(type, quint8('K'));
    EXPECT_EQ(fresh.ProtocolType, 1101);
    EXPECT_EQ(fresh.ProtocolName, QStringLiteral("Demo"));
    EXPECT_EQ(fresh.ChannelNo2, 4);

    // Only the fixed values: the data bits and the channel numbers.
    svDRIVER kept;
    kept.Baudrate = QStringLiteral("K4800");
    kept.ProtocolType = 5;
    kept.ChannelNo1 = 9;
    // With 1 just the fixed values and the channel numbers are applied. ChannelNo1 is missing from
    // the profile and drops from 9 to 0, while the baud rate and the protocol type stay.
    ApplyDriverDefaults(kept, onlyDatabits, 1101, QStringLiteral("Demo"), 1);
    EXPECT_EQ(kept.Baudrate, QStringLiteral("K4800"));
    EXPECT_EQ(kept.Databits, QStringLiteral("K7"));
    EXPECT_EQ(kept.DatabitsType, quint8('K'));
    EXPECT_EQ(kept.ProtocolType, 5);
    EXPECT_EQ(kept.ChannelNo1, 0);
    EXPECT_EQ(kept.ChannelNo2, 4);

    // Parameter 3 takes its own kind; IP address and mask from the built-in parts, typed K.
    const QString net = profiles.write(
        QStringLiteral("[DriverDefault]\nIpAddress=EA1\nSubnet=EA1\nParameter2=EK5\nParameter3=EA17\n"));
    svDRIVER d;
    ApplyDriverDefaults(d, net, 1, QStringLiteral("Net"), 0);
    EXPECT_EQ(d.Baudrate, QStringLiteral("K2130706433"));
    EXPECT_EQ(d.BaudrateType, quint8('A')) << "the IP address keeps the kind of its value";
    EXPECT_EQ(d.Databits, QStringLiteral("K-256"));
    EXPECT_EQ(d.DatabitsType, quint8('K'));
    EXPECT_EQ(d.Parameter3, QStringLiteral("A17"));
    EXPECT_EQ(d.Parameter3Type, quint8('A'));
    EXPECT_EQ(d.Parameter2Type, quint8('K'));

    // The program's default address wins, and the mask then keeps its kind.
    g_HostLookup = &skeletonTestLookup;
    g_hostAddress[0] = 10, g_hostAddress[1] = 1, g_hostAddress[2] = 2, g_hostAddress[3] = 3;
    // Fills the same record again, so the kind of the mask changes from K to A. The lookup must be
    // set before the call.
    ApplyDriverDefaults(d, net, 1, QStringLiteral("Net"), 0);
    EXPECT_EQ(d.Baudrate, PackIpText(10, 1, 2, 3));
    EXPECT_EQ(d.DatabitsType, quint8('A'));

    // A profile without a "DriverDefault" section gives every built-in default.
    svDRIVER bare;
    ApplyDriverDefaults(bare, profiles.write(QStringLiteral("[Other]\nA=1\n")), 2, QStringLiteral("Bare"), 0);
    EXPECT_EQ(bare.Baudrate, QStringLiteral("K9600"));
    // K8 is the built-in value; the K7 seen earlier came from the profile.
    EXPECT_EQ(bare.Databits, QStringLiteral("K8"));
}

TEST(PluginSkeletonTest, DriverRowsArePlacedAsTheProfileSays)
{
    // The text holds left, top, width and height in three digits each. For this page size they
    // come out doubled: 010, 020, 100 and 012 become 20, 40, 200 and 24. The label sits right
    // above the input with the same left edge and width, 16 high, so it starts at 40 - 16 = 24.
    const DriverFieldPlace place = placeDriverField(QStringLiteral("010020100012"), QSize(640, 300));
    EXPECT_EQ(place.input, QRect(20, 40, 200, 24));   // (20, 40) to (220, 64)
    EXPECT_EQ(place.label, QRect(20, 24, 200, 16));   // (20, 24) to (220, 40)
    // With the last two numbers missing, width and height are 0 and the position still holds.
    EXPECT_EQ(placeDriverField(QStringLiteral("010020"), QSize(640, 300)).input, QRect(20, 40, 0, 0));

    TempProfiles profiles;
    const QString path = profiles.write(QStringLiteral(
        "[DriverDefault]\nBaudrate=FK9600\nShowBaudrate=010020100012\nDatabits=EK8\nShowDatabits=010040100012\n"
        "Stopbits=EK1\n"));
    // The indexes 0, 2 and 4 stand for baud rate, data bits and stop bits. A row needs both a
    // value that is not fixed and a Show entry, and the first and third each lack one of these.
    EXPECT_FALSE(readDriverFieldPlace(path, 0, QSize(640, 300)).shown) << "a fixed value stays hidden";
    EXPECT_TRUE(readDriverFieldPlace(path, 2, QSize(640, 300)).shown);
    EXPECT_FALSE(readDriverFieldPlace(path, 4, QSize(640, 300)).shown) << "no position";
}
