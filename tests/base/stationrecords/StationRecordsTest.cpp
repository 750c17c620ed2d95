/*
 * Checks the plain records that carry station settings into dialog pages, and the code that
 * applies a record's control states to widgets. A page record takes its values from the
 * constructor or from SetData, looks up its labels in the current language pack, and holds a
 * CInitStationEx with a table of states. ForEachControl pairs that table with the list of control
 * ids, and ApplyStationControlState turns one such pair into a change on a widget.
 */
#include "CInitStationEx.h"
#include "LanguagePack.h"
#include "TestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class StationRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        // Each text contains its own id, so an expectation can tell which id ended up at which
        // label position.
        for (unsigned id : {9024u, 9025u, 9026u, 9027u})
            pack->setText(id, QStringLiteral("label %1").arg(id));
        setCurrentLanguagePack(pack);
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }
};

TEST_F(StationRecordsTest, DefaultPageRecord)
{
    CInitStationPageClass page;
    EXPECT_EQ(page.m_nIPAddress, 0x7F000001u);
    EXPECT_TRUE(page.m_strText.isEmpty());
    EXPECT_EQ(page.m_nEnable, -1);
    EXPECT_EQ(page.m_nCheckEnable, -1);
    EXPECT_EQ(page.m_nCheckState, -1);
    // This is -1 seen as an unsigned number, so the station limits start with the same "not set"
    // mark as the signed fields.
    EXPECT_EQ(page.m_nMinStation, 0xFFFFFFFFu);
    EXPECT_EQ(page.m_nMaxStation, 0xFFFFFFFFu);
    EXPECT_EQ(page.m_nMaxStations, 0xFFFFFFFFu);
    EXPECT_EQ(page.m_nOptionCheck, -1);
    EXPECT_EQ(page.m_nOptionChoice, -1);
    EXPECT_EQ(page.m_nEthernet, 0);
    for (const QString& label : page.m_strLabel)
        EXPECT_TRUE(label.isEmpty());
    // Eight values are written out and the language fills the other ten with 0, so the loop below
    // compares all 18 entries.
    const quint8 states[18] = {3, 3, 3, 0, 3, 3, 7, 3};
    EXPECT_EQ(page.m_InitStation.m_nControlCount, 0);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(page.m_InitStation.m_States[i], states[i]) << i;
    EXPECT_EQ(CInitStationEx::ControlList().front(), 1123u);
    EXPECT_EQ(CInitStationEx::ControlList()[7], 1526u);
    EXPECT_EQ(CInitStationEx::ControlList().back(), 6004u);
}

TEST_F(StationRecordsTest, LabelsFollowTheSwitch)
{
    CInitStationPageClass labelled(QStringLiteral("Rack"), 1, 1, 0, 1, 31, 8, 0, 2, 1, 0x0A000001);
    EXPECT_EQ(labelled.m_strLabel[0], QStringLiteral("label 9027"));
    EXPECT_EQ(labelled.m_strLabel[1], QStringLiteral("label 9024"));
    EXPECT_EQ(labelled.m_strLabel[3], QStringLiteral("label 9026"));
    EXPECT_EQ(labelled.m_nMaxStations, 8u);
    EXPECT_EQ(labelled.m_nEthernet, 1);
    EXPECT_EQ(labelled.m_nIPAddress, 0x0A000001u);

    // The arguments equal those above except for the ninth, which is -1 instead of 2. That one
    // value decides whether the labels are loaded.
    CInitStationPageClass plain(QStringLiteral("Rack"), 1, 1, 0, 1, 31, 8, 0, -1, 1, 0x0A000001);
    for (const QString& label : plain.m_strLabel)
        EXPECT_TRUE(label.isEmpty());
}

TEST_F(StationRecordsTest, SetDataKeepsLabelsAndAddress)
{
    CInitStationPageClass page(QStringLiteral("a"), 1, 1, 1, 1, 2, 3, 4, 0, 5, 7);
    // The last argument is -1, which in the constructor would have meant no labels. SetData leaves
    // the labels, m_nEthernet and the address alone, so those from the constructor remain.
    page.SetData(QStringLiteral("b"), 0, 0, 0, 10, 20, 30, 40, -1);
    EXPECT_EQ(page.m_strText, QStringLiteral("b"));
    EXPECT_EQ(page.m_nMaxStation, 20u);
    EXPECT_EQ(page.m_nOptionChoice, -1);
    EXPECT_EQ(page.m_strLabel[0], QStringLiteral("label 9027")) << "labels stay";
    EXPECT_EQ(page.m_nEthernet, 5);
    EXPECT_EQ(page.m_nIPAddress, 7u);

    page.SetDataIP(192, 168, 0, 1);
    // The four parts are packed with the first one highest: 192 is C0, 168 is A8, then 00 and 01,
    // giving C0A80001.
    EXPECT_EQ(page.m_nIPAddress, 0xC0A80001u);
    page.SetDataIP(0x01020304u);
    EXPECT_EQ(page.m_nIPAddress, 0x01020304u);

    CStationSheetPcPage pc;
    EXPECT_EQ(pc.m_nFirst, 0);
    EXPECT_EQ(pc.m_nSecond, 0);
    pc.SetData(-3, 9);
    EXPECT_EQ(pc.m_nFirst, -3);
    EXPECT_EQ(pc.m_nSecond, 9);
}

TEST_F(StationRecordsTest, ControlStatesReachOnlyCountedControls)
{
    std::vector<unsigned> touched;
    CInitStationEx none;
    none.ForEachControl([&](unsigned id, quint8) { touched.push_back(id); });
    EXPECT_TRUE(touched.empty()) << "count 0 changes no control";

    // The count takes controls from the front of the list, and each id comes with the state at the
    // same position in the table.
    CInitStationEx three(3);
    std::vector<quint8> states;
    three.ForEachControl([&](unsigned id, quint8 state) {
        touched.push_back(id);
        states.push_back(state);
    });
    EXPECT_EQ(touched, (std::vector<unsigned>{1123, 1207, 2034}));
    EXPECT_EQ(states, (std::vector<quint8>{3, 3, 3}));

    // The list has 18 entries. Without the limit a count of 200 would run past the end of both the
    // ids and the states.
    CInitStationEx tooMany(200);
    int count = 0;
    tooMany.ForEachControl([&](unsigned, quint8) { ++count; });
    EXPECT_EQ(count, 18) << "a count beyond the list stops at its end";
}

TEST_F(StationRecordsTest, LockedStateDisablesOrMakesReadOnly)
{
    // Qt needs an application object before the first widget is made.
    testApplication();
    QWidget page;
    // The page owns both children and deletes them when it goes out of scope.
    auto* edit = new QLineEdit(&page);
    auto* button = new QPushButton(&page);
    ApplyStationControlState(edit, 2025, 7);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled()) << "a locked text field stays readable";
    // The same state 7 acts by kind of widget: the line edit above became read-only, while a
    // button has no such mode and is disabled.
    ApplyStationControlState(button, 1123, 7);
    EXPECT_FALSE(button->isEnabled());
    ApplyStationControlState(button, 1207, 0);
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace

