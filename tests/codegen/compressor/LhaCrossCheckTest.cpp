// With a 4096-byte ring the coder writes the "-lh1-" stream of LHA archives. Having the
// independent lha tool extract such an archive checks the Huffman tree, its rebuilds and
// the bit packing against a decoder that is not ours.
#include "CorpusData.h"
#include "LzHufCoder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

uint16_t crc16(const std::vector<uint8_t>& data)
{
    uint16_t crc = 0;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

// One member in a level-0 header, then the end mark.
std::vector<uint8_t> lhaArchive(const std::string& name, const std::vector<uint8_t>& data,
                                const std::vector<uint8_t>& code)
{
    std::vector<uint8_t> header;
    for (char c : std::string("-lh1-"))
        header.push_back(uint8_t(c));
    put32(header, uint32_t(code.size()));
    put32(header, uint32_t(data.size()));
    put32(header, 0x5A8D3000);  // a DOS time stamp: 2025-04-13 06:00
    header.push_back(0x20);     // archive attribute
    header.push_back(0);        // level 0
    header.push_back(uint8_t(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    const uint16_t crc = crc16(data);
    header.push_back(uint8_t(crc));
    header.push_back(uint8_t(crc >> 8));
    uint8_t sum = 0;
    for (uint8_t b : header)
        sum = uint8_t(sum + b);
    std::vector<uint8_t> archive = {uint8_t(header.size()), sum};
    archive.insert(archive.end(), header.begin(), header.end());
    archive.insert(archive.end(), code.begin(), code.end());
    archive.push_back(0);
    return archive;
}

QByteArray extractWithLha(const std::vector<uint8_t>& data, const QString& lha)
{
    lzhuf::Encoder encoder(4096);
    std::vector<uint8_t> code;
    EXPECT_EQ(encoder.encode(data.data(), data.size(), code), data.size());

    QTemporaryDir dir;
    QFile archive(dir.filePath("member.lzh"));
    if (!archive.open(QIODevice::WriteOnly))
        return {};
    const auto bytes = lhaArchive("member.bin", data, code);
    archive.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    archive.close();

    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(lha, {QStringLiteral("xfq"), QStringLiteral("member.lzh")});
    if (!process.waitForFinished(60000))
        return {};
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile out(dir.filePath("member.bin"));
    if (!out.open(QIODevice::ReadOnly))
        return {};
    return out.readAll();
}

class LhaCrossCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_lha = QStandardPaths::findExecutable(QStringLiteral("lha"));
        if (m_lha.isEmpty())
            GTEST_SKIP() << "the lha tool (package lhasa) is not installed";
    }
    void expectExtractsExactly(const std::vector<uint8_t>& data)
    {
        const QByteArray extracted = extractWithLha(data, m_lha);
        ASSERT_EQ(size_t(extracted.size()), data.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), reinterpret_cast<const uint8_t*>(extracted.constData())));
    }
    QString m_lha;
};

TEST_F(LhaCrossCheck, ShortText)
{
    const std::string text = "abc abc abcabcabc, the quick brown fox jumps over the lazy dog.";
    expectExtractsExactly(std::vector<uint8_t>(text.begin(), text.end()));
}

TEST_F(LhaCrossCheck, MixedCorpusWithTreeRebuilds)
{
    // Far more than 0x8000 symbols, matches at every distance of the ring, long runs,
    // and stretches without any match.
    expectExtractsExactly(corpus::mixed(400 * 1024, 7));
}

TEST_F(LhaCrossCheck, IncompressibleStretches)
{
    auto data = corpus::random(70 * 1024, 3);
    const auto tail = corpus::mixed(30 * 1024, 4);
    data.insert(data.end(), tail.begin(), tail.end());
    expectExtractsExactly(data);
}

}  // namespace
