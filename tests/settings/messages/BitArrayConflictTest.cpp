// Two messages of one kind must not share a bit of the message bit array on one station.
#include "BitArrayConflict.h"
#include "MessageFixture.h"
#include "MessageTexts.h"
#include "StoermeldSheetModel.h"

using namespace msgtest;

namespace {

class BitArrayConflictTest : public MessageFixture {};

TEST_F(BitArrayConflictTest, StationsNamesAndDriverLimitDecide)
{
    const qint32 north = addStation(QStringLiteral("North"));
    const qint32 south = addStation(QStringLiteral("South"));
    const qint32 northPc = addPc(north), southPc = addPc(south);
    const qint32 plain = addMessage(TabStatusMsg, QStringLiteral("NoPc"), 40);
    addMessage(TabStatusMsg, QStringLiteral("OnNorth"), 41, northPc);
    addMessage(TabStatusMsg, QStringLiteral("Lost"), 42, 999999);
    addMessage(TabStatusMsg, QStringLiteral("OnSouth"), 43, southPc);
    struct Case {
        int index;
        const char* station;
        int maxStations;
        qint32 edited;
        const char* conflict;  // null: none
    };
    const Case cases[] = {
        {-1, "North", 4, 0, nullptr},
        {40, "North", 4, 0, "NoPc"},     // a message without connection always conflicts
        {40, "North", 4, plain, nullptr}, // the edited message is not its own conflict
        {41, "north", 4, 0, "OnNorth"},  // same station, letter case aside
        {41, "South", 1, 0, "OnNorth"},  // a driver of one station
        {41, "South", 4, 0, nullptr},
        {42, "South", 4, 0, "Lost"},     // the connection cannot be read
        {43, "North", 2, 0, nullptr},
        {44, "North", 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        QString other;
        const bool found = FindBitArrayConflict(doc.get(), VSTATUSMSG_Def, c.edited, c.index,
                                                QString::fromLatin1(c.station), c.maxStations, &other);
        EXPECT_EQ(found, c.conflict != nullptr) << c.index << " " << c.station;
        if (c.conflict) {
            EXPECT_EQ(other, QString::fromLatin1(c.conflict)) << c.index;
        }
    }
    // Error messages are another table.
    EXPECT_FALSE(FindBitArrayConflict(doc.get(), VERRORMSG_Def, 0, 41, QStringLiteral("North"), 1, nullptr));
}

TEST_F(BitArrayConflictTest, ApplyRefusesAUsedBitWith7182)
{
    // LowPressure holds bit 1 without a connection.
    doc->setCurrentObjectType(2);
    doc->setCurrentCommand(SheetCommand::New);
    doc->setCurrentObjectId(0);
    StoermeldSheetModel sheet(doc.get());
    ASSERT_EQ(sheet.Load(), 0);
    sheet.plc().SetBitArrayInfo(1, QString());
    sheet.name = QStringLiteral("Twin");
    ASSERT_EQ(sheet.Exchange(nullptr), 0u);
    EXPECT_EQ(sheet.OnSheetApply(0), 0);
    ASSERT_TRUE(lastPromptIs(MessageText::BitUsed));
    EXPECT_TRUE(prompts.prompts().last().text.contains(QStringLiteral("LowPressure")));
    EXPECT_TRUE(prompts.prompts().last().text.contains(QStringLiteral("1")));
    EXPECT_EQ(sheet.ResultId(), 0);
    // A free bit stores.
    sheet.plc().SetBitArrayInfo(7, QString());
    EXPECT_EQ(sheet.OnSheetApply(0), 1);
    EXPECT_EQ(message(sheet.ResultId()).BitOffset, 7);
}

}  // namespace
