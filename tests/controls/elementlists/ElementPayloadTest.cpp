/*
 * Pins down the byte layout in which element lists travel through drags and the clipboard: a
 * length-prefixed name, a record count and 20-byte records. Pure tests check writing, reading back
 * and the refusal of damaged data without a document. The fixture tests then send such bytes
 * through a real drop on a list and through the copier, to show that a refusal there leaves rows,
 * counters and earlier data alone.
 */
#include "CElementTransfer.h"
#include "CMibListCtrl.h"
#include "ClipboardFormats.h"
#include "ElementListFixture.h"
#include "TransferList.h"

namespace {

// Index and State are narrowed to 16 bits, the other members stay 32 bits wide. Together that is 4
// + 4 + 2 + 4 + 4 + 2 = 20 bytes.
svElementList element(int parent, int id, int index, int target, int type, int state)
{
    svElementList e;
    e.ParentID = parent;
    e.ID = id;
    e.Index = qint16(index);
    e.TargetID = target;
    e.TargetType = type;
    e.State = qint16(state);
    return e;
}

TEST(ElementPayload, RoundTripKeepsNameAndRecordsByteForByte)
{
    CElementListArray list;
    const svElementList a = element(7, 8, 4, 1234, 'A', 4);
    const svElementList b = element(0, 0, 0, 99, qint8(0xE4), 1);  // a letter above 127 travels sign-extended
    list.SetAtGrow(0, &a);
    list.SetAtGrow(1, &b);
    const QByteArray bytes = WriteTransferList(QStringLiteral("/p/Demo.mdb"), list);
    // One length byte, eleven characters of name, a two-byte count and two records make 54 bytes.
    ASSERT_EQ(bytes.size(), 1 + 11 + 2 + 2 * 20);
    EXPECT_EQ(bytes.mid(12, 2), QByteArray("\x02\x00", 2));
    // [Index] at offset 8 of the record, [TargetType] at 14, little-endian.
    EXPECT_EQ(bytes.mid(14 + 8, 2), QByteArray("\x04\x00", 2));
    // The second record starts at 14 + 20 = 34. Its type 0xE4 was widened from a signed byte to
    // -28, so three FF bytes follow the E4.
    EXPECT_EQ(bytes.mid(14 + 20 + 14, 4), QByteArray("\xE4\xFF\xFF\xFF", 4));

    QString name;
    CElementListArray read;
    ASSERT_TRUE(ReadTransferList(bytes, &name, &read));
    EXPECT_EQ(name, QStringLiteral("/p/Demo.mdb"));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(std::memcmp(read.GetAt(0), &a, 20), 0);
    EXPECT_EQ(std::memcmp(read.GetAt(1), &b, 20), 0);
}

// A leading 0xFF byte announces a 16-bit name length, so 254 is the longest name with a one-byte
// prefix and 255 already needs three bytes. Likewise a count word of 0xFFFF announces a 32-bit
// count, so 65535 records need six bytes.
TEST(ElementPayload, LongNamesAndLongCountsTakeTheEscapedForms)
{
    CElementListArray none;
    const QByteArray named = WriteTransferList(QString(255, QLatin1Char('x')), none);
    EXPECT_EQ(named.left(3), QByteArray("\xFF\xFF\x00", 3));
    EXPECT_EQ(named.size(), 3 + 255 + 2);
    const QByteArray shortName = WriteTransferList(QString(254, QLatin1Char('x')), none);
    EXPECT_EQ(quint8(shortName[0]), 254);

    CElementListArray many;
    many.SetSize(65535);
    const QByteArray counted = WriteTransferList(QString(), many);
    EXPECT_EQ(counted.mid(1, 6), QByteArray("\xFF\xFF\xFF\xFF\x00\x00", 6));
    EXPECT_EQ(counted.size(), 1 + 6 + 65535 * 20);
    CElementListArray read;
    // The name pointer may be null when the caller wants just the records.
    ASSERT_TRUE(ReadTransferList(counted, nullptr, &read));
    EXPECT_EQ(read.GetSize(), 65535);
}

TEST(ElementPayload, TruncatedOrOverstatedPayloadsAreRefusedWhole)
{
    CElementListArray list;
    const svElementList a = element(0, 0, 0, 5, 'D', 1);
    list.SetAtGrow(0, &a);
    const QByteArray good = WriteTransferList(QStringLiteral("x.mdb"), list);
    // In turn: a record one byte short, a name cut after two of its five characters, a name of 16
    // characters with none following, and a count of 0x7FFFFFFF with no records. The lengths are
    // passed explicitly because the bytes contain zeros.
    for (const QByteArray& bad : {good.left(good.size() - 1), good.left(3), QByteArray("\xFF\x10\x00", 3),
                                  QByteArray("\x00\xFF\xFF\xFF\xFF\xFF\x7F", 7)}) {
        // Both outputs start with content, so a reader that filled them before finding the damage
        // would be noticed.
        QString name = QStringLiteral("kept");
        CElementListArray read;
        read.SetAtGrow(0, &a);
        EXPECT_FALSE(ReadTransferList(bad, &name, &read));
        EXPECT_EQ(name, QStringLiteral("kept"));
        EXPECT_EQ(read.GetSize(), 1);
    }
}

class ElementPayloadDrop : public ElementListFixture {};

TEST_F(ElementPayloadDrop, ABadPayloadDroppedOnAListChangesNothing)
{
    CMibListCtrl list;
    list.resize(400, 200);
    list.Init(doc.get(), 0);
    list.RegisterDropTarget();
    ASSERT_EQ(list.Reload(collectionList(), false), 0);
    const int before = counter('D', ids.pumpOn);

    CElementListArray one;
    const svElementList e = element(0, 0, 0, ids.pumpOn, 'D', 0);
    one.SetAtGrow(0, &e);
    QByteArray bytes = WriteTransferList(QStringLiteral("x"), one);
    // Byte 0 is the name length and byte 1 the letter, so byte 2 is the low half of the count.
    bytes[2] = char(0x05);  // claims five elements, carries one
    QMimeData data;
    data.setData(g_cfElementListArray, bytes);
    EXPECT_FALSE(drop(list, &data, -1));
    EXPECT_EQ(list.rows().GetCount(), 2);
    EXPECT_EQ(counter('D', ids.pumpOn), before);
}

TEST_F(ElementPayloadDrop, TheCopierTakesVisuClipboardDropsAndRefusesOthers)
{
    CElementTransfer transfer;
    CElementListArray mine;
    // The copier fills the caller's array, so mine has to outlive its use.
    transfer.Init(doc.get(), &mine);
    EXPECT_EQ(transfer.projectFolder(), doc->GetProjectFolder());
    EXPECT_EQ(transfer.OnDragOver(Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(transfer.OnDragOver(Qt::NoModifier), Qt::MoveAction);

    CElementListArray list;
    // The ids are deliberately out of order, so the look-up after the drop depends on the sort.
    for (int id : {30, 10, 20}) {
        const svElementList e = element(0, 0, 0, id, 'A', 4);
        list.SetAtGrow(list.GetSize(), &e);
    }
    QMimeData data;
    data.setData(g_cfVisuClipboard, WriteTransferList(QStringLiteral("/other/P.mdb"), list));
    ASSERT_TRUE(transfer.OnDrop(&data));
    EXPECT_EQ(transfer.sourceDatabaseName(), QStringLiteral("/other/P.mdb"));
    ASSERT_EQ(mine.GetSize(), 3);
    ASSERT_NE(mine.Find(20), nullptr);  // sorted by [TargetID] for the copier's look-ups

    QMimeData other;
    other.setData(g_cfElementListArray, WriteTransferList(QStringLiteral("y"), list));
    EXPECT_FALSE(transfer.OnDrop(&other));
    // The refused drop must not disturb the earlier one: name and records still serialize as they
    // were taken.
    EXPECT_EQ(transfer.Serialize(), WriteTransferList(QStringLiteral("/other/P.mdb"), mine));
}

}  // namespace
