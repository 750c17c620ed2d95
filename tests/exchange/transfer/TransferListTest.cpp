// The transfer list's byte stream and its place on the clipboard.
#include "TransferList.h"
#include "TestApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// The form in which Qt names a native Windows clipboard format, here one registered as "VISU
// Export".
const QString kFormat = QStringLiteral("application/x-qt-windows-mime;value=\"VISU Export\"");

svElementList entry(qint32 code, qint32 id, qint16 index, qint16 state = 0)
{
    svElementList e;
    e.TargetType = code;
    e.TargetID = id;
    e.Index = index;
    e.State = state;
    return e;
}

TEST(TransferListStream, EmptyListIsPathAndZeroCount)
{
    CElementListArray list;
    const QByteArray bytes = WriteTransferList(QStringLiteral("/p/A.mdb"), list);
    // One length byte, eight path bytes and a 16-bit count make 11 bytes. The size is given
    // explicitly because the literal contains zero bytes.
    EXPECT_EQ(bytes, QByteArray("\x08/p/A.mdb\x00\x00", 11));
}

TEST(TransferListStream, LongPathsAndCountsUseTheirEscapes)
{
    CElementListArray list;
    const QString path255(255, QLatin1Char('a'));
    // 0xFF in the length byte is the escape for a 16-bit length, so 255 is the first length that
    // needs it. 254 still fits the single byte.
    EXPECT_EQ(WriteTransferList(path255, list).left(3), QByteArray("\xFF\xFF\x00", 3));
    const QString path254(254, QLatin1Char('a'));
    EXPECT_EQ(WriteTransferList(path254, list).left(1), QByteArray("\xFE", 1));
    // Non-ASCII letters count in UTF-8 bytes.
    EXPECT_EQ(WriteTransferList(QStringLiteral("/ü"), list).left(1), QByteArray("\x03", 1));

    // 0xFFFF entries are the smallest number that a plain 16-bit count cannot hold, since that
    // value is its escape.
    for (int i = 0; i < 0xFFFF; ++i) {
        const svElementList e = entry('A', i + 1, 0);
        list.SetAtGrow(i, &e);
    }
    const QByteArray big = WriteTransferList(QStringLiteral("x"), list);
    // Skips the length byte and the "x". The escape FF FF is followed by the count in 32 bits, FF
    // FF 00 00.
    EXPECT_EQ(big.mid(2, 6), QByteArray("\xFF\xFF\xFF\xFF\x00\x00", 6));
    EXPECT_EQ(big.size(), 2 + 6 + 0xFFFF * 20);
    CElementListArray back;
    QString path;
    ASSERT_TRUE(ReadTransferList(big, &path, &back));
    EXPECT_EQ(back.GetSize(), 0xFFFF);
    // EXPECT_EQ binds its arguments by reference, so the field is copied to a local instead of
    // being bound inside the record.
    const qint32 lastTarget = back.GetAt(0xFFFE)->TargetID;
    EXPECT_EQ(lastTarget, 0xFFFF);
}

TEST(TransferListStream, RecordsRoundTripLittleEndian)
{
    CElementListArray list;
    svElementList e = entry(130, 0x01020304, 2, 1);
    e.ParentID = -5;
    list.SetAtGrow(0, &e);
    // A code sign-extended from 16 bits must come back as -126 and not as 130.
    e = entry(int(qint16(-126)), 7, 0);
    list.SetAtGrow(1, &e);
    const QByteArray bytes = WriteTransferList(QStringLiteral("/p/A.mdb"), list);
    // Nine bytes of path with its length, two of count and two records of 20 bytes each.
    ASSERT_EQ(bytes.size(), 9 + 2 + 40);
    EXPECT_EQ(bytes.mid(9, 2), QByteArray("\x02\x00", 2));
    // In order: ParentID -5, four zero bytes, Index 2 in 16 bits, TargetID 0x01020304, TargetType
    // 130 (0x82) and State 1 in 16 bits, each with its low byte first.
    EXPECT_EQ(bytes.mid(11, 20), QByteArray("\xFB\xFF\xFF\xFF\x00\x00\x00\x00\x02\x00\x04\x03\x02\x01\x82\x00\x00\x00\x01\x00", 20));
    QString path = QStringLiteral("unchanged");
    CElementListArray back;
    ASSERT_TRUE(ReadTransferList(bytes, &path, &back));
    EXPECT_EQ(path, QStringLiteral("/p/A.mdb"));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(std::memcmp(back.GetAt(0), list.GetAt(0), 20), 0);
    const qint32 secondType = back.GetAt(1)->TargetType;
    EXPECT_EQ(secondType, -126);
}

TEST(TransferListStream, MalformedStreamsChangeNothing)
{
    CElementListArray list;
    const svElementList e = entry('P', 9, 1);
    list.SetAtGrow(0, &e);
    const QByteArray good = WriteTransferList(QStringLiteral("/p/A.mdb"), list);
    // Path and length take 9 bytes and the count 2, so left(5) ends inside the path and left(10)
    // inside the count. The sixth case asks for a 16-byte path with no data behind it, written as
    // 0xFF, then FF FF, then 32 bits. The last has an empty path and a count of 0x7FFFFFFF.
    const QByteArray cases[] = {
        QByteArray(),                              // nothing
        good.left(5),                              // path cut short
        good.left(10),                             // count cut short
        good.left(good.size() - 1),                // record cut short
        QByteArray("\xFF\xFF\xFF\x10\x00\x00\x00", 7),  // 32-bit path length beyond the data
        QByteArray("\x00\xFF\xFF\xFF\xFF\xFF\x7F", 7),  // a huge count
    };
    for (const QByteArray& bad : cases) {
        QString path = QStringLiteral("kept");
        CElementListArray back;
        // The list starts with one entry, so a reader that cleared or filled it before finding the
        // error would be noticed.
        back.SetAtGrow(0, &e);
        EXPECT_FALSE(ReadTransferList(bad, &path, &back)) << bad.toHex().toStdString();
        EXPECT_EQ(path, QStringLiteral("kept"));
        EXPECT_EQ(back.GetSize(), 1);
    }
}

TEST(TransferListClipboard, PlacedAndReadBackUnderTheFormat)
{
    // QClipboard needs a running QGuiApplication.
    testApplication();
    CElementListArray list;
    const svElementList e = entry('X', 3, 1);
    list.SetAtGrow(0, &e);
    PutTransferListOnClipboard(kFormat, QStringLiteral("/p/B.mdb"), list);
    QString path;
    CElementListArray back;
    ASSERT_TRUE(ReadTransferListFromClipboard(kFormat, &path, &back));
    EXPECT_EQ(path, QStringLiteral("/p/B.mdb"));
    ASSERT_EQ(back.GetSize(), 1);
    const qint32 type = back.GetAt(0)->TargetType;
    EXPECT_EQ(type, 'X');

    // Other clipboard content: the list is left empty and the path as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    path = QStringLiteral("kept");
    // The list still holds the entry read above, so size 0 shows that it was emptied.
    // ReadTransferList differs here: on malformed data it leaves the list alone.
    EXPECT_FALSE(ReadTransferListFromClipboard(kFormat, &path, &back));
    EXPECT_EQ(back.GetSize(), 0);
    EXPECT_EQ(path, QStringLiteral("kept"));
    // Leaves nothing on the clipboard for later tests.
    QGuiApplication::clipboard()->clear();
}

}  // namespace
