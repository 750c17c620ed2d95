// The address-definition page: proposals, the fault array that follows the LED array, the
// checks and the store into the new station; the window records of a new device.
#include "StationFixture.h"

#include "CDeviceDll.h"
#include "CPageTargetPc.h"
#include "LanguagePack.h"
#include "SchemaPages.h"
#include "TargetPcModel.h"

#include <QLineEdit>

namespace {

// Checks the address-definition model, its page and the window records, with a small lambda
// standing in for the plug-in's answers. The lambda supplies proposals and converts between
// address text and offset, so loading defaults, deriving the fault address, checking and storing
// all run through it. Texts and lengths are passed as arrays of five in one fixed order: keyboard,
// LED, fault, message, acknowledge. The supports switch makes the lambda refuse proposals, and the
// model must be loaded again for that to show.
class TargetPcTest : public StationFixture {
protected:
    // A plug-in that proposes D addresses and parses "D<number>" into the offset.
    void SetUp() override
    {
        StationFixture::SetUp();
        model.Setup(doc.get());
        model.Init(110, 1, true);
        model.pluginAnswer = [this](int, int code, void* data) -> int {
            // The codes run downwards, so -7 - code gives the index: -7 takes entry 0, D500, and
            // -11 takes entry 4, D400. Here data points to a QString, whereas the codes further
            // down pass an svPC; this branch must therefore return before the cast below.
            if (code <= -7 && code >= -11) {
                if (!supports)
                    return 0;
                static const char* proposals[] = {"D500", "D305", "D200", "D300", "D400"};
                *static_cast<QString*>(data) = QString::fromLatin1(proposals[-7 - code]);
                return 1;
            }
            auto* pc = static_cast<svPC*>(data);
            if (code == -12) {
                // The text arrives in Comment and is cleared even when parsing fails. "D305" gives
                // offset 305; "X1" has a valid number but the wrong letter, so it answers 0.
                const QString text = pc->Comment.trimmed();
                bool ok = false;
                const int value = text.mid(1).toInt(&ok);
                pc->Comment.clear();
                if (!ok || !text.startsWith(u'D'))
                    return 0;
                pc->Adr_Offs = value;
                return 1;
            }
            if (code == -13) {
                pc->Comment = QStringLiteral("D%1").arg(pc->Adr_Offs);
                return 1;
            }
            return 0;
        };
    }
    bool supports = true;
    TargetPcModel model;
};

TEST_F(TargetPcTest, ProposalsAndTheFaultArray)
{
    model.LoadDefaults();
    EXPECT_TRUE(model.supported);
    EXPECT_EQ(model.texts[TargetPcModel::Keyboard], QStringLiteral("D200"));
    EXPECT_EQ(model.texts[TargetPcModel::Ack], QStringLiteral("D500"));
    EXPECT_EQ(model.FaultFromLed(QStringLiteral("D300")), QStringLiteral("D305"));
    EXPECT_EQ(model.FaultFromLed(QStringLiteral("X1")), QStringLiteral("???"));

    supports = false;
    model.LoadDefaults();
    for (const QString& text : model.texts)
        EXPECT_EQ(text, QStringLiteral("Not supported"));
    const QString texts[5] = {QStringLiteral("bad"), {}, {}, {}, {}};
    const int lengths[5] = {};
    // Without plug-in support even "bad" passes and no prompt appears.
    EXPECT_EQ(model.Check(texts, lengths), 0) << "nothing is checked";
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(TargetPcTest, ChecksShowTheLiteralTextsAndThePair)
{
    model.LoadDefaults();
    QString texts[5] = {QStringLiteral("D200"), QStringLiteral("D300"), QStringLiteral("D305"), QStringLiteral("D400"),
                        QStringLiteral("D500")};
    const int lengths[5] = {64, 80, 240, 160, 240};
    texts[0] = QStringLiteral("Q1");
    EXPECT_EQ(model.Check(texts, lengths), 1816);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("The address definition is invalid!"));
    texts[0] = QStringLiteral("D200");
    // The fault array's 240 bits fill D305 to D319, so D310 lies within it. Each text is valid
    // alone; only the comparison of the pair fails, with a code other than the 1816 for an
    // unreadable address.
    texts[3] = QStringLiteral("D310");  // inside the fault array
    prompts.clear();
    EXPECT_EQ(model.Check(texts, lengths), 1823);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(loadText(51586)));
    texts[3] = QStringLiteral("D400");
    EXPECT_EQ(model.Check(texts, lengths), 0);
}

TEST_F(TargetPcTest, StoreWritesTheArraysIntoTheStation)
{
    // The last argument of Init decides whether the acknowledge array is stored: without it the
    // station's AckBitArrayPCID stays 0, while the other arrays are written in both rounds.
    for (bool ack : {true, false}) {
        model.Setup(doc.get());
        model.Init(110, 1, ack);
        model.LoadDefaults();
        const QString texts[5] = {QStringLiteral("D200"), QStringLiteral("D300"), QStringLiteral("D305"),
                                  QStringLiteral("D400"), QStringLiteral("D500")};
        const int lengths[5] = {64, 80, 240, 160, 240};
        ASSERT_EQ(model.Check(texts, lengths), 0);
        svSTATION s = station(addStation(driverA, QStringLiteral("W%1").arg(ack), 1));
        ASSERT_EQ(model.StoreAddress(s, QStringLiteral("DriverA"), driverA), 0);
        // The station is read again by its id, so the links are checked as stored and not in the
        // local copy.
        const svSTATION stored = station(s.ID);
        ASSERT_GT(stored.LedBitArrayPCID, 0);
        EXPECT_EQ(pc(stored.LedBitArrayPCID).Adr_Offs, 300);
        EXPECT_EQ(pc(stored.FaultBitArrayPCID).Adr_Offs, 305);
        EXPECT_EQ(pc(stored.KeyboardArrayPCID).StationID, s.ID);
        EXPECT_EQ(pc(stored.MsgRegArrayPCID).Name, loadText(19) + s.Name);
        EXPECT_EQ(stored.AckBitArrayPCID != 0, ack);
    }
}

TEST_F(TargetPcTest, PageFollowsTheLedAddress)
{
    CPageTargetPc page(model);
    page.OnSetActive();
    EXPECT_EQ(page.addressEdit(TargetPcModel::Led)->text(), QStringLiteral("D300"));
    // Setting the LED text alone must update the fault field, here to 1000 + 5.
    page.addressEdit(TargetPcModel::Led)->setText(QStringLiteral("D1000"));
    EXPECT_EQ(page.addressEdit(TargetPcModel::Fault)->text(), QStringLiteral("D1005"));
    page.addressEdit(TargetPcModel::Led)->setText(QStringLiteral("nonsense"));
    EXPECT_EQ(page.addressEdit(TargetPcModel::Fault)->text(), QStringLiteral("???"));
}

TEST_F(TargetPcTest, WindowRecordsFollowTheDevice)
{
    CDeviceDll* device = doc->currentDevice();
    ASSERT_TRUE(device);
    QRect rect;
    int present = -1, absent = -1;
    // Finds the first window the device has a rectangle for and the first it has none for; either
    // stays -1 if not found.
    for (int n = 1; n < 16; ++n) {
        const int value = device->GetWindowRect(&rect, n);
        if (value != 0 && present < 0)
            present = n;
        if (value == 0 && absent < 0)
            absent = n;
    }
    // The results differ: -1 for number 16, 1 for a window the device lacks, and 0 for a record
    // written.
    EXPECT_EQ(UpdateWindowRecord(16, doc.get()), -1);
    if (absent > 0) {
        EXPECT_EQ(UpdateWindowRecord(absent, doc.get()), 1);
    }
    ASSERT_GT(present, 0);
    CDaoUserRecordset* set = doc->recordset(TabWindow);
    svWINDOW before;
    // Noted before the update, because name and CommonID are checked only for a record that the
    // update created.
    const bool existed = set->Read(present, &before) == 0;
    ASSERT_EQ(UpdateWindowRecord(present, doc.get()), 0);
    svWINDOW after;
    ASSERT_EQ(set->Read(present, &after), 0);
    // The search loop left another window's values in rect, so it is filled again before
    // comparing.
    device->GetWindowRect(&rect, present);
    EXPECT_EQ(after.Left, rect.left());
    EXPECT_EQ(after.AltTop, rect.top() + 32);
    if (!existed) {
        EXPECT_EQ(after.Name, loadText(7213).split(u',')[present].trimmed());
        EXPECT_EQ(after.CommonID, present);
    }
}

}  // namespace
