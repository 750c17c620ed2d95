// The settings section "UnipChannel<n>" and the COM device section, on real files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PeerChannel.h"

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture for each test, so each test works in its own temporary folder. m_path
// names a file there that does not exist until a test writes it, which lets a test check that a
// call created nothing.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/linvar-section-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "vistrel.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Each call replaces the whole file, because an output stream opened this way truncates it.
    // Binary mode here and in read() keeps \r\n byte for byte, so the exact text can be compared.
    // The stream closes at the end of the call, before the library opens the file.
    void write(const std::string& text)
    {
        std::ofstream out(m_path, std::ios::binary);
        out << text;
    }
    std::string read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Starts from a cleared record, because same() compares raw memory and must not meet leftover
    // bytes.
    static sUnipComParameter defaults()
    {
        sUnipComParameter p{};
        UnipDefaultComParameter(&p);
        return p;
    }
    // Compares bytes, not fields, so bytes behind the terminator of frame count too.
    static bool same(const sUnipComParameter& a, const sUnipComParameter& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(SettingsFile, DefaultsAreTheDocumentedOnes)
{
    const sUnipComParameter p = defaults();
    EXPECT_EQ(p.mode, 'M');
    EXPECT_EQ(p.variant, 'A');
    EXPECT_EQ(p.sendSubVariant, 'T');
    EXPECT_EQ(p.receiveSubVariant, 'T');
    EXPECT_EQ(p.charTimeout, 60);
    EXPECT_EQ(p.teleTimeout, 300);
    EXPECT_EQ(p.teleRepeat, 3);
    EXPECT_EQ(p.baudRate, 19200);
    EXPECT_STREQ(p.frame, "8E1");
    EXPECT_EQ(p.slaveAddress, 1);
}

TEST_F(SettingsFile, OnlySlaveUstChangesOnlyTheSlaveAddress)
{
    write("[UnipChannel3]\r\nSlaveUst=5\r\n");
    sUnipComParameter p = defaults();
    EXPECT_EQ(UnipReadIniUnipSection(3, &p, m_path.c_str()), 0);
    sUnipComParameter expected = defaults();
    // Expected differs from the defaults in one field, so the byte comparison also catches an
    // unwanted change to another field.
    expected.slaveAddress = 5;
    EXPECT_TRUE(same(p, expected));
}

TEST_F(SettingsFile, NoKeysChangeNothing)
{
    // An empty value and a Baudrate without digits count as absent keys: the answer is
    // UnipErrSectionEmpty, not UnipErrValue, and the record stays as it was.
    for (const char* text : {"", "[UnipChannel1]\r\n", "[UnipChannel1]\r\nMode=\r\nBaudrate=fast\r\n",
                             "[Other]\r\nMode=SLAVE\r\n"}) {
        write(text);
        sUnipComParameter p = defaults();
        EXPECT_EQ(UnipReadIniUnipSection(1, &p, m_path.c_str()), UnipErrSectionEmpty) << text;
        EXPECT_TRUE(same(p, defaults())) << text;
    }
    // A file that does not exist gets the same answer as one without the section.
    sUnipComParameter p = defaults();
    EXPECT_EQ(UnipReadIniUnipSection(1, &p, (m_dir / "missing.ini").c_str()), UnipErrSectionEmpty);
}

TEST_F(SettingsFile, ReadsEveryKeyCaseBlind)
{
    // The section name, the keys and the words all differ in case from what the writer produces.
    // The numbers sit on the edges of their ranges: section 32, time-outs 0 and 65535, slave
    // address 223.
    write("; settings\r\n[unipchannel32]\r\nmode=slave\r\nVARIANT=binary\r\nSendSubVariant=Ascii\r\n"
          "ReceiveSubVariant=t_ascii\r\nFrame=7o2\r\nBaudrate=9600\r\nCharTimeout=0\r\nTeleTimeout=65535\r\n"
          "TeleRepeat=7\r\nSlaveUst=223\r\n");
    sUnipComParameter p = defaults();
    ASSERT_EQ(UnipReadIniUnipSection(32, &p, m_path.c_str()), 0);
    EXPECT_EQ(p.mode, 'S');
    EXPECT_EQ(p.variant, 'B');
    EXPECT_EQ(p.sendSubVariant, 'A');
    EXPECT_EQ(p.receiveSubVariant, 'T');
    // The frame letter is stored in upper case: 7o2 becomes 7O2.
    EXPECT_STREQ(p.frame, "7O2");
    EXPECT_EQ(p.baudRate, 9600);
    EXPECT_EQ(p.charTimeout, 0);
    EXPECT_EQ(p.teleTimeout, 65535);
    EXPECT_EQ(p.teleRepeat, 7);
    EXPECT_EQ(p.slaveAddress, 223);
}

TEST_F(SettingsFile, FirstInvalidValueStopsWithEarlierFieldsTaken)
{
    write("[UnipChannel2]\r\nMode=SLAVE\r\nVariant=BINARY\r\nSendSubVariant=ASCII\r\nReceiveSubVariant=ASCII\r\n"
          "Frame=8n1\r\nBaudrate=299\r\nCharTimeout=5\r\nSlaveUst=9\r\n");
    sUnipComParameter p = defaults();
    // Baudrate=299 ends the reading. The five fields before it are already in the record, while
    // CharTimeout and SlaveUst keep 60 and 1 although 5 and 9 would be valid. A caller must
    // therefore not take the record as unchanged after UnipErrValue.
    EXPECT_EQ(UnipReadIniUnipSection(2, &p, m_path.c_str()), UnipErrValue);
    EXPECT_EQ(p.mode, 'S');
    EXPECT_EQ(p.variant, 'B');
    EXPECT_EQ(p.sendSubVariant, 'A');
    EXPECT_EQ(p.receiveSubVariant, 'A');
    EXPECT_STREQ(p.frame, "8N1");
    EXPECT_EQ(p.baudRate, 19200);
    EXPECT_EQ(p.charTimeout, 60);
    EXPECT_EQ(p.slaveAddress, 1);
}

TEST_F(SettingsFile, InvalidValues)
{
    // Several values lie one step outside a range that other tests accept: 115201 against 115200,
    // 65536 against 65535, 224 against 223. CharTimeout=-1 is a number and so an error, unlike
    // Baudrate=fast, which counts as absent.
    const char* cases[] = {"Mode=BOSS",        "Variant=I",        "SendSubVariant=HEX", "ReceiveSubVariant=X",
                           "Frame=9N1",        "Frame=8M1",        "Baudrate=115201",    "CharTimeout=-1",
                           "TeleTimeout=65536", "TeleRepeat=70000", "SlaveUst=0",         "SlaveUst=224"};
    for (const char* line : cases) {
        // One bad line per file, so the refusal can come from that line alone.
        write(std::string("[UnipChannel1]\r\n") + line + "\r\n");
        sUnipComParameter p = defaults();
        EXPECT_EQ(UnipReadIniUnipSection(1, &p, m_path.c_str()), UnipErrValue) << line;
    }
}

TEST_F(SettingsFile, TextsAreCutToTheirBuffers)
{
    // The key buffers hold 6, 7 and 3 characters, and the reader cuts longer values.
    write("[UnipChannel1]\r\nMode=MASTERS\r\nSendSubVariant=\"t_asciiZ\"\r\nFrame=7e1 and more\r\n");
    sUnipComParameter p = defaults();
    // The record starts with the opposite letters, so M and T must come from the file. MASTERS is
    // cut to MASTER, the quoted t_asciiZ loses its quotes and becomes t_ascii, and the frame text
    // is cut to 7e1 before it is raised to 7E1.
    p.mode = 'S';
    p.sendSubVariant = 'A';
    EXPECT_EQ(UnipReadIniUnipSection(1, &p, m_path.c_str()), 0);
    EXPECT_EQ(p.mode, 'M');
    EXPECT_EQ(p.sendSubVariant, 'T');
    EXPECT_STREQ(p.frame, "7E1");
}

TEST_F(SettingsFile, SectionNumbersOutside1To32)
{
    sUnipComParameter p = defaults();
    for (const int section : {0, 33, -1}) {
        EXPECT_EQ(UnipReadIniUnipSection(section, &p, m_path.c_str()), UnipErrSection);
        EXPECT_EQ(UnipWriteIniUnipSection(section, &p, m_path.c_str()), UnipErrSection);
    }
    // The write call has to refuse the number before it creates the file.
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(SettingsFile, WriteThenReadGivesTheRecordBack)
{
    sUnipComParameter written = defaults();
    written.mode = 'S';
    written.variant = 'B';
    written.sendSubVariant = 'A';
    // The text is as long as the default 8E1, so no old bytes stay behind the terminator to
    // disturb same().
    std::strcpy(written.frame, "7E2");
    written.baudRate = 115200;
    // Zero is a real value here and must be written as TeleRepeat=0, not left out.
    written.teleRepeat = 0;
    written.slaveAddress = 17;
    ASSERT_EQ(UnipWriteIniUnipSection(4, &written, m_path.c_str()), 0);
    // The full text fixes the key order, the words written for the letters and the line ends; a
    // change to one of them fails here.
    EXPECT_EQ(read(),
              "[UnipChannel4]\r\nMode=SLAVE\r\nVariant=BINARY\r\nSendSubVariant=ASCII\r\nReceiveSubVariant=T_ASCII\r\n"
              "Frame=7E2\r\nBaudrate=115200\r\nCharTimeout=60\r\nTeleTimeout=300\r\nTeleRepeat=0\r\nSlaveUst=17\r\n");
    sUnipComParameter back = defaults();
    ASSERT_EQ(UnipReadIniUnipSection(4, &back, m_path.c_str()), 0);
    EXPECT_TRUE(same(back, written));
}

TEST_F(SettingsFile, ValuesTheKeysCannotTakeRemoveThem)
{
    write("[Flags]\r\nKeep=1\r\n[UNIPCHANNEL1]\r\nVARIANT=ASCII\r\nFrame=8E1\r\nMode=MASTER\r\nComment=mine\r\n"
          "[Later]\r\nx=y\r\n");
    sUnipComParameter p = defaults();
    // None of these four values has a form its key can take. Variant, Frame and Mode therefore
    // vanish from the section, and CharTimeout is not added, yet the write returns 0. The writer
    // refuses the lower-case 8e1 although the reader accepts lower case.
    p.variant = 'I';
    std::memcpy(p.frame, "8e1", 4);
    p.charTimeout = -1;
    p.mode = 'X';
    ASSERT_EQ(UnipWriteIniUnipSection(1, &p, m_path.c_str()), 0);
    // Other sections and keys stay as they were; new keys follow the section's last key.
    EXPECT_EQ(read(),
              "[Flags]\r\nKeep=1\r\n[UNIPCHANNEL1]\r\nComment=mine\r\nSendSubVariant=T_ASCII\r\n"
              "ReceiveSubVariant=T_ASCII\r\nBaudrate=19200\r\nTeleTimeout=300\r\nTeleRepeat=3\r\nSlaveUst=1\r\n"
              "[Later]\r\nx=y\r\n");
}

TEST_F(SettingsFile, FailedWriteIsReportedAndKeepsTheFile)
{
    sUnipComParameter p = defaults();
    EXPECT_EQ(UnipWriteIniUnipSection(1, &p, (m_dir / "no" / "such" / "dir.ini").c_str()), UnipErrSettingsWrite);
    EXPECT_EQ(UnipWriteIniUnipSection(1, &p, nullptr), UnipErrSettingsWrite);
    // Root ignores the permission bits, so the folder would stay writable and the check would mean
    // nothing.
    if (::geteuid() != 0) {
        write("[UnipChannel1]\r\nMode=SLAVE\r\n");
        ::chmod(m_dir.c_str(), 0500);
        // The file itself is still writable, only its folder is not, so this failure shows that
        // the write needs to create an entry in the folder. EXPECT instead of ASSERT lets the test
        // go on and restore the mode, which TearDown needs to delete the folder.
        EXPECT_EQ(UnipWriteIniUnipSection(1, &p, m_path.c_str()), UnipErrSettingsWrite);
        ::chmod(m_dir.c_str(), 0700);
        EXPECT_EQ(read(), "[UnipChannel1]\r\nMode=SLAVE\r\n");
    }
}

TEST_F(SettingsFile, ComDevicesComeFromTheSettings)
{
    PtyPeer peer;
    write("[ComPorts]\r\nCOM45=" + peer.devicePath() + "\r\ncom46=/dev/null\r\nCOMX=/dev/tty\r\nCOM47=\r\n");
    // COM45 and com46 count. COMX has no number and COM47 names no device.
    EXPECT_EQ(UnipReadComDevices(m_path.c_str()), 2);
    EXPECT_EQ(UnipIsComAvailable(45), 1);
    EXPECT_EQ(UnipIsComAvailable(46), 0);  // not a terminal
    // The mapping to /dev/null is taken when the settings are read; the refusal comes when the
    // port is opened.
    EXPECT_EQ(UnipOpenCom(46), UnipErrNoComPort);
    // The mappings live in the library, not in the fixture, so they are removed here before
    // another test runs.
    UnipSetComDevice(45, nullptr);
    UnipSetComDevice(46, nullptr);
    EXPECT_EQ(UnipIsComAvailable(45), 0);  // back to /dev/ttyS44
    EXPECT_EQ(UnipIsComAvailable(0), 0);
}

}  // namespace
