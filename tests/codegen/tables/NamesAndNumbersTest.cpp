#include "TableEmitter.h"

#include <gtest/gtest.h>

namespace {

TEST(TableEmitterText, NamesAreCutWithoutSplittingADoubleByteCharacter)
{
    struct Case {
        QString name;
        int codePage;
        int bytes;
    };
    const Case cases[] = {
        {QString(40, u'x'), 1252, 32},
        {QStringLiteral("Kessel\u00e4"), 1252, 7},
        // 16 kanji are 32 bytes; a leading 'a' leaves room for 15 of them.
        {QString(16, QChar(0x65E5)), 932, 32},
        {QStringLiteral("a") + QString(16, QChar(0x65E5)), 932, 31},
    };
    for (const Case& c : cases) {
        const QByteArray cut = PanelName(c.name, c.codePage);
        EXPECT_EQ(cut.size(), c.bytes) << c.name.toStdString();
    }
}

TEST(TableEmitterText, LeadingNumbersAsTheCLibraryReadsThem)
{
    const std::pair<const char*, double> cases[] = {
        {"1.236", 1.236}, {" -5", -5.0}, {"+2.5x", 2.5}, {"abc", 0.0}, {"", 0.0}, {"--1", 0.0}, {"12,5", 12.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(text)), value) << text;
}

}  // namespace
