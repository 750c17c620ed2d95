/*
 * Tests the about box and the program information list against a small language pack and the real
 * branding names. The fixture swaps the global names and the current pack for each test and puts
 * them back afterwards. The list fills step by step, so the tests that read rows first run it to
 * the end through rowsOf. Devices come from the real binary directory, which is why their number
 * is counted and not fixed.
 */
#include "CAboutDlg.h"
#include "Company.h"
#include "UserMessages.h"
#include "CDlgProgramInfo.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "PackFixture.h"
#include "PlcDriverInfo.h"
#include "ProgramGlobals.h"
#include "ProgramVersionText.h"
#include "QStringPrint.h"

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A source of exactly two rows. The second row arrives together with the -1 that ends the list, so
// a reader has to use the texts before it acts on the result. The counter also returns to 0 then,
// which makes another pass possible.
class TwoDrivers final : public PlcDriverInfoSource {
public:
    int GetNextInfoLine(QStringList* texts) override
    {
        *texts = {"PLC driver", QStringLiteral("PLC___%1.so").arg(m_next), "2.0", "Driver", "Usable"};
        return ++m_next < 2 ? 0 : (m_next = 0, -1);
    }
    void ResetInfoLines() override { m_next = 0; }

private:
    int m_next = 0;
};

class About : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(52990, "About %s");
        pack->setText(8962, "Device library");
        pack->setText(51792, "Type");
        setCurrentLanguagePack(pack);
        // Keeps the global names for TearDown before they are overwritten below.
        m_names = {g_strProductName, g_strCompanyName};
        // The names the user sees come from the branding library, as at start-up.
        g_GetProductName(&g_strProductName);
        g_GetCompanyName(&g_strCompanyName);
    }
    void TearDown() override
    {
        g_strProductName = m_names.first;
        g_strCompanyName = m_names.second;
        // Drops this pack, so that its texts do not reach later tests.
        setCurrentLanguagePack(nullptr);
    }

    QStringList rowsOf(CDlgProgramInfo& dialog, int column) const
    {
        // Each call to Step does part of the filling; reading before it returns false would give
        // an incomplete list. A second call for another column reads the same rows.
        while (dialog.Step()) {
        }
        QStringList rows;
        for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i)
            rows.append(dialog.list()->topLevelItem(i)->text(column));
        return rows;
    }

    QTemporaryDir m_dir;
    QPair<QString, QString> m_names;
};

TEST_F(About, NamesProductMakerAndVersions)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "About XVL Text");
    EXPECT_EQ(about.control(1561)->text(), "KELMAR");
    EXPECT_EQ(about.control(1562)->text(), "XVL Text");
    // Boxes without a caption of their own carry the same name, never the program file's.
    EXPECT_EQ(applicationTitle(), "XVL Text");
    // Only the start is compared, since the rest depends on the SQLite library in use.
    EXPECT_TRUE(about.control(1024)->text().startsWith("SQLite 3."));
    QString version;
    EXPECT_EQ(GetProgramVersion(&version), 1);
    EXPECT_FALSE(version.isEmpty());
    EXPECT_EQ(about.control(1033)->text(), version);
}

// Position and size both scale with the area: doubling 204 by 100 doubles the offset 15,30 and the
// icon's side from 32 to 64.
TEST_F(About, TheIconSitsAtItsShareOfThePaintedArea)
{
    EXPECT_EQ(CAboutDlg::IconRect(QRect(0, 0, 204, 100)), QRect(15, 30, 32, 32));
    EXPECT_EQ(CAboutDlg::IconRect(QRect(0, 0, 408, 200)), QRect(30, 60, 64, 64));
}

TEST_F(About, ProgramInformationListsLanguagesThenDevicesThenPlcDrivers)
{
    const QDir program(m_dir.path());
    ASSERT_TRUE(writeNamedPack(program, "LNGGB.lng", "English"));
    ASSERT_TRUE(writeNamedPack(program, "LNGD.lng", "Deutsch", "1.0"));
    CLanguageDllList languages(m_dir.path());
    TwoDrivers drivers;
    CDlgProgramInfo info(nullptr, &languages, VISTREL_BIN_DIR, &drivers);
    EXPECT_EQ(info.list()->headerItem()->text(0), "Type");
    EXPECT_EQ(info.list()->columnWidth(1), 160);

    const QStringList kinds = rowsOf(info, 0);
    const QStringList files = rowsOf(info, 1);
    // Two languages, a separator, at least one device, a separator and two drivers make seven
    // rows. Stopping here keeps the fixed indexes below in range.
    ASSERT_GE(kinds.size(), 7);
    // Compared with the list's own order, so the test does not depend on the order in which the
    // packs were written.
    EXPECT_EQ(QStringList(files.mid(0, 2)).join(','), languages.entry(0)->fileName + ',' + languages.entry(1)->fileName);
    EXPECT_TRUE(files.at(2).isEmpty());  // the separator after the languages
    const qsizetype devices = kinds.count("Device library");
    EXPECT_GE(devices, 1);
    // Devices start at row 3 and must be contiguous. With two of them, rows 3 and 4 are devices,
    // row 5 is the separator and the drivers begin at row 6.
    for (qsizetype i = 3; i < 3 + devices; ++i)
        EXPECT_EQ(kinds.at(i), "Device library") << i;
    EXPECT_TRUE(files.at(3 + devices).isEmpty());
    EXPECT_EQ(files.mid(4 + devices), QStringList({"PLC___0.so", "PLC___1.so"}));
    EXPECT_TRUE(info.finished());
}

// An empty language list leaves no separator of its own at the top, and a null driver source is
// accepted.
TEST_F(About, WithoutLanguagePacksTheDevicesComeFirst)
{
    CLanguageDllList languages(m_dir.path());
    CDlgProgramInfo info(nullptr, &languages, VISTREL_BIN_DIR, nullptr);
    const QStringList kinds = rowsOf(info, 0);
    ASSERT_FALSE(kinds.isEmpty());
    EXPECT_EQ(kinds.first(), "Device library");
    EXPECT_TRUE(kinds.last().isEmpty());  // devices end with their separator; no PLC rows
}

TEST_F(About, OnlyTheScrollBarPressedStopsFollowingTheNewestRow)
{
    CLanguageDllList languages(m_dir.path());
    CDlgProgramInfo info(nullptr, &languages, VISTREL_BIN_DIR, nullptr);
    info.show();
    // Moving the current row by key must not count as scrolling; only the press on the scroll bar
    // sets the flag.
    QTest::keyClick(info.list(), Qt::Key_Down);
    EXPECT_FALSE(info.userScrolled());
    QTest::mousePress(info.list()->verticalScrollBar(), Qt::LeftButton);
    EXPECT_TRUE(info.userScrolled());
}

}  // namespace
