/*
 * Drives small dialogs without running their modal loops: a busy window, two list pickers and a
 * question box with configurable buttons. The suite creates the application once, and each test
 * gets a freshly loaded language pack that is uninstalled again afterwards. The tests act on a
 * dialog's widgets or call its slots directly, then read back the chosen answer and the dialog's
 * result code.
 */
#include "CDlgSelectList.h"
#include "CImportColumnDlg.h"
#include "CScanDlg.h"
#include "LanguagePack.h"
#include "TestApplication.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SmallDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testApplication();
    }
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        // A failed load ends SetUp here, so the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }
};

TEST_F(SmallDialogs, TheBusyWindowRunsRound)
{
    QWidget main;
    main.resize(800, 600);
    CScanDlg scan(&main);
    ASSERT_TRUE(scan.Create(&main));
    EXPECT_EQ(scan.shownText(), QStringLiteral("Scanning ..."));
    QList<int> positions;
    for (int i = 0; i < 16; ++i) {
        // The first tick lands on 0, not 1, so sixteen ticks give 0 to 15.
        scan.tick();
        positions.append(scan.position());
    }
    QList<int> expected;
    for (int i = 0; i < 16; ++i)
        expected.append(i);
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(CScanDlg(nullptr, QStringLiteral("Reading tags")).shownText(), QStringLiteral("Reading tags"));
}

TEST_F(SmallDialogs, ListChoicesAnswerTheirValue)
{
    CDlgSelectList select(nullptr, {10, 20, 30}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    select.show();
    select.list()->setCurrentRow(1);
    select.accept();
    // The answer is the value paired with the row, here 20 for row 1, not the row number.
    EXPECT_EQ(select.chosenValue(), 20u);

    CDlgImportPlugin plugin({QStringLiteral("Tag list"), QStringLiteral("Other")});
    plugin.show();
    QListWidgetItem* second = plugin.list()->item(1);
    plugin.list()->setCurrentItem(second);
    // Emitting the signal replaces a real mouse double click; it alone must store the row and
    // accept the dialog.
    emit plugin.list()->itemDoubleClicked(second);
    EXPECT_EQ(plugin.chosenIndex(), 1);
    EXPECT_EQ(plugin.result(), QDialog::Accepted);
}

TEST_F(SmallDialogs, ImportQuestionsWithUpToSixAnswers)
{
    QWidget caller;
    caller.show();
    QList<ImportAnswer> answers{{QStringLiteral("Skip"), 5}, {QStringLiteral("Replace"), 6}, {QString(), 7}};
    // The 2 counts buttons from 1, so "Replace" becomes the default button.
    CImportColumnDlg question(&answers, QStringLiteral("Import"), QStringLiteral("Column exists"), 2, &caller);
    question.show();
    EXPECT_FALSE(caller.isVisible()) << "the caller's window is hidden meanwhile";
    EXPECT_TRUE(question.button(1)->isVisible());
    EXPECT_FALSE(question.button(3)->isVisible()) << "an answer without text";
    EXPECT_TRUE(question.button(2)->isDefault());
    EXPECT_FALSE(question.button(1)->isDefault());
    question.button(2)->click();
    EXPECT_EQ(question.answer(), 6);
    // The dialog closes with the answer's own code, 6, rather than the button number or
    // QDialog::Accepted.
    EXPECT_EQ(question.result(), 6);
    EXPECT_TRUE(caller.isVisible());

    CImportColumnDlg keeps(nullptr, QString(), QString(), 1, nullptr);
    keeps.SetTexts(1, QStringLiteral("Yes"), 0);
    keeps.show();
    EXPECT_TRUE(keeps.button(1)->isDefault()) << "1 leaves the first button the default";
    keeps.reject();
    EXPECT_EQ(keeps.answer(), CImportColumnDlg::Cancelled);
    // Cancelling ends with -1, which differs from QDialog::Rejected (0).
    EXPECT_EQ(keeps.result(), -1);
}

}  // namespace
