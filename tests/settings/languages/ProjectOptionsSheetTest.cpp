// The project options: the language rows the language page writes, the clipboard page's
// options text, name check and P menu, and the sheet as the user meets it.
#include "CSheetOptionen.h"
#include "ClipboardOptionsModel.h"
#include "LanguageFixture.h"
#include "LanguageOptionsModel.h"
#include "ModalDialogs.h"
#include "ProgramOptions.h"
#include "QStringPrint.h"
#include "SettingsServices.h"
#include "TestApplication.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProjectOptionsLanguages : public langtest::LanguageFixture {};

TEST_F(ProjectOptionsLanguages, StoreWritesStateAndSlotOfEveryLanguage)
{
    addLanguages(3, 5);
    LanguageOptionsModel model;
    ASSERT_EQ(model.Init(doc.get()), 0);
    ASSERT_EQ(model.Read(), 0);
    model.current = 3;
    // The position is the slot and the value the language number, with 0 for an empty slot: slot 1
    // gets language 2, slot 2 gets language 3.
    model.slotLanguages = {2, 3, 0, 0};
    ASSERT_EQ(model.Store(), 0);
    for (int number = 1; number <= 5; ++number) {
        const svLNGUDEFTAB row = language(number);
        // State marks the current language alone. PromID holds the slot counted from 1, so
        // language 3 gets 2, language 2 gets 1 and the others 0.
        EXPECT_EQ(row.State, number == 3 ? 1 : 0) << number;
        EXPECT_EQ(row.PromID, number == 3 ? 2 : number == 2 ? 1 : 0) << number;
    }
    EXPECT_EQ(doc->currentLanguage(), 3);
    // promLanguage() looks the other way, from slot to language. The document must follow the
    // stored rows without being reopened.
    EXPECT_EQ(doc->promLanguage(1), 2);
    EXPECT_EQ(doc->promLanguage(2), 3);
}

TEST_F(ProjectOptionsLanguages, FailedRowKeepsEveryRow)
{
    addLanguages(3, 4);
    LanguageOptionsModel model;
    model.Init(doc.get());
    model.Read();
    model.current = 2;
    // Only the row of language 4 is refused. RAISE(ABORT) undoes just the failing statement, so
    // rows updated before it stay unless Store() rolls them back itself.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON VLNGUDEFTAB WHEN NEW.CommonID = 4 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(model.Store(), -1);
    exec("DROP TRIGGER refuse");
    // Without the requery the check could be answered from rows read before the failure.
    languages().Requery();
    EXPECT_EQ(language(2).State, 0);
    EXPECT_EQ(doc->currentLanguage(), 1);
}

TEST(ClipboardOptionsText, ParsesFormatsAndPreviews)
{
    const ClipboardOptions o = ParseClipboardOptions(QStringLiteral("N2;O0;L2;P5;"));
    EXPECT_EQ(o.n, 2);
    EXPECT_EQ(o.o, 0);
    EXPECT_EQ(o.l, 2);
    EXPECT_EQ(o.p, 5);
    EXPECT_EQ(FormatClipboardOptions(o), QStringLiteral("N2;O0;L2;P5;"));
    // A value that is no number leaves O at 1, not at 0, while the valid N part in front of it
    // still counts.
    const ClipboardOptions broken = ParseClipboardOptions(QStringLiteral("N1;Ox;"));
    EXPECT_EQ(broken.n, 1);
    EXPECT_EQ(broken.o, 1);
    // N chooses the place of the affix: 0 leaves it out, 1 puts it in front, 2 puts it behind,
    // joined by an underscore.
    EXPECT_EQ(ClipboardPreview(0, QStringLiteral("cp")), QStringLiteral("Example_0"));
    EXPECT_EQ(ClipboardPreview(1, QStringLiteral("cp")), QStringLiteral("cp_Example"));
    EXPECT_EQ(ClipboardPreview(2, QStringLiteral("cp")), QStringLiteral("Example_cp"));
}

TEST(ClipboardOptionsText, NameCheck)
{
    // An answer of 0 means that no question is expected. The results are 0 for a usable name, 1
    // for an empty affix, 2 for a declined fix of a leading digit, 3 for a declined replacement of
    // characters and 4 for an N of -1. The leading digit matters in front (N1), the separators
    // behind (N2), so "a,b" passes unasked with N1. One question covers all replacements: "a;b'c"
    // becomes "a_b_c" after a single Yes.
    const struct {
        int n;
        const char* affix;
        int answer;
        int result;
        const char* after;
        int asked;
    } cases[] = {
        {-1, "a", 0, 4, "a", 0},
        {1, "", 0, 1, "", 0},
        {1, "1abc", Answer::Yes, 0, "_1abc", 1},
        {1, "1abc", Answer::No, 2, "1abc", 1},
        {1, "a,b", 0, 0, "a,b", 0},
        {2, "a,b", Answer::Yes, 0, "a_b", 1},
        {2, "a;b'c", Answer::Yes, 0, "a_b_c", 1},
        {2, "a,b", Answer::No, 3, "a,b", 1},
        {2, "-x", 0, 0, "-x", 0},
    };
    for (const auto& c : cases) {
        // Fresh prompts for each case keep the number of questions from adding up over the table.
        ScriptedPrompts prompts;
        if (c.answer)
            prompts.answer(c.answer);
        QString affix = QString::fromUtf8(c.affix);
        EXPECT_EQ(CheckClipboardName(c.n, affix, prompts), c.result) << c.affix << " N" << c.n;
        // The affix is passed in and out: it is rewritten only after a Yes and stays as typed
        // after a No.
        EXPECT_EQ(affix, QString::fromUtf8(c.after));
        EXPECT_EQ(prompts.prompts().size(), c.asked);
    }
}

TEST(LanguageOptionsSlots, TwoSlotsLeaveSlotsThreeAndFourDisabled)
{
    // Two controls go with each slot that the device lacks, the highest slot first. With no slots
    // at all the list has six entries, enough for three slots and not for four.
    EXPECT_EQ(DisabledSlotControls(2), (QList<int>{1766, 1549, 1765, 1548}));
    EXPECT_TRUE(DisabledSlotControls(4).isEmpty());
    EXPECT_EQ(DisabledSlotControls(0).size(), 6);
}

TEST(ClipboardOptionsText, MenuItemsByDeviceType)
{
    const struct {
        int command;
        bool type1, type2, type3;
    } cases[] = {
        {32816, true, true, true},  {32819, true, false, false}, {33143, true, false, true},
        {33148, false, false, true}, {32820, true, true, false},  {32825, true, false, false},
        {32914, true, true, false},  {51716, true, true, false},  {34160, true, true, true},
        {1, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clipopt::MenuItemEnabled(c.command, 1), c.type1) << c.command;
        EXPECT_EQ(clipopt::MenuItemEnabled(c.command, 2), c.type2) << c.command;
        EXPECT_EQ(clipopt::MenuItemEnabled(c.command, 3), c.type3) << c.command;
    }
    // The menu's items stand in bit order: each item's command toggles the bit of its place.
    for (int position = 0; position < 16; ++position)
        EXPECT_EQ(clipopt::BitOfCommand(clipopt::PageContentsMenu[position].command), position) << position;
    EXPECT_EQ(clipopt::BitOfCommand(32818), 2);
    EXPECT_EQ(clipopt::BitOfCommand(1), -1);
}

class ProjectOptionsSheet : public langtest::LanguageFixture {
protected:
    // The application object has to exist before a test builds widgets. The program options are
    // global, so a copy is kept for TearDown() to put back.
    void SetUp() override
    {
        testApplication();
        LanguageFixture::SetUp();
        savedOptions = programOptions();
    }
    // The modal runner and the options hook are global too. A runner left in place would refer to
    // locals of a finished test.
    void TearDown() override
    {
        programOptions() = savedOptions;
        SetModalRunner(nullptr);
        settingsServices().ShowProjectOptions = nullptr;
        LanguageFixture::TearDown();
    }
    ProgramOptions savedOptions;
};

TEST_F(ProjectOptionsSheet, ClipboardPageShowsTheOptionsText)
{
    // The options are set before the sheet is built, because Init() fills the page from them.
    programOptions().clipboardOptions = QStringLiteral("N2;O0;L2;P5;");
    programOptions().clipboardName = QStringLiteral("cp");
    CSheetOptionen sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    CPageClipboardOptions* page = sheet.clipboardPage();
    EXPECT_TRUE(page->button(34204)->isChecked());
    EXPECT_TRUE(page->button(34200)->isChecked());
    EXPECT_TRUE(page->button(34207)->isChecked());
    EXPECT_TRUE(page->button(1092)->isEnabled());
    EXPECT_EQ(page->edit(1796)->text(), QStringLiteral("Example_cp"));
    std::unique_ptr<QMenu> menu = page->BuildMenu();
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 16);
    // P is a bit mask over the menu items: P5 is binary 101, so items 0 and 2 are checked.
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_EQ(items[bit]->isChecked(), bit == 0 || bit == 2) << bit;
    // The demo is a graphic panel (type 2): curves are not offered.
    EXPECT_FALSE(items[5]->isEnabled());
    EXPECT_TRUE(items[8]->isEnabled());
    // Button 1092 runs the menu; the item chosen toggles its bit, closing it changes nothing.
    QString shownFirst;
    // The tracker replaces the popup and returns the item the user would choose. Action 1 toggles
    // bit 1, which turns P5 into P7; a null action stands for a closed menu and leaves P7 alone.
    pageContentsMenuTracker() = [&](QMenu& shown, const QPoint&) {
        shownFirst = shown.actions().value(0)->text();
        return shown.actions().value(1);
    };
    page->button(1092)->click();
    pageContentsMenuTracker() = [](QMenu&, const QPoint&) { return static_cast<QAction*>(nullptr); };
    EXPECT_EQ(page->OnMenuButton(), 0);
    // The hook is global, so it is cleared before the test ends.
    pageContentsMenuTracker() = nullptr;
    EXPECT_EQ(shownFirst, loadText(clipopt::PageContentsMenu[0].text));
    EXPECT_EQ(page->model().options.p, 7);
    // Button 34205 selects L0, which disables the menu button but does not clear the mask: the
    // stored text still says P7.
    page->button(34205)->click();
    EXPECT_FALSE(page->button(1092)->isEnabled());
    ASSERT_TRUE(sheet.Store());
    EXPECT_EQ(programOptions().clipboardOptions, QStringLiteral("N2;O0;L0;P7;"));
}

TEST_F(ProjectOptionsSheet, DeclinedNameCorrectionKeepsTheSheetOpen)
{
    programOptions().clipboardOptions = QStringLiteral("N1;O1;L0;P0;");
    programOptions().clipboardName = QStringLiteral("1abc");
    bool stillOpen = false;
    // The runner takes the place of the dialog's modal loop and plays the user. Its return value
    // is the result that ShowProjectOptions() gets.
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetOptionen&>(dialog);
        dialog.show();
        sheet.SetActivePage(sheet.clipboardPage());
        sheet.clipboardPage()->model().changed = true;
        // With N1 the name "1abc" starts with a digit, so OK asks first. No keeps the sheet open
        // with the name unchanged; the second click answers Yes, stores "_1abc" and closes the
        // sheet. Each answer is queued before its click because the question comes up during the
        // click.
        prompts.answer(Answer::No);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
        stillOpen = dialog.isVisible();
        prompts.answer(Answer::Yes);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_TRUE(ShowProjectOptions(doc.get()));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(programOptions().clipboardName, QStringLiteral("_1abc"));
}

TEST_F(ProjectOptionsSheet, SlotCombosLeaveOutEachOther)
{
    addLanguages(3, 6);
    CSheetOptionen sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    CPageLanguOption* page = sheet.languagePage();
    // The demo's panel has eight language slotLanguages: all four are offered.
    for (int id : {1547, 1308, 1548, 1549})
        EXPECT_TRUE(page->combo(id)->isEnabled()) << id;
    QComboBox* first = page->combo(1547);
    first->setCurrentIndex(first->findData(5));
    // The combos are refilled by hand after the choice. A language taken by one slot vanishes from
    // the other three but stays in its own combo, or the selection there would be lost.
    page->RefillSlots();
    for (int id : {1308, 1548, 1549})
        EXPECT_EQ(page->combo(id)->findData(5), -1) << id;
    EXPECT_EQ(page->combo(1547)->currentData().toInt(), 5);
}

TEST_F(ProjectOptionsSheet, FailedLanguageStoreKeepsTheSheetOpen)
{
    // No WHEN clause this time: any update of a language row fails. Nothing is edited in the
    // sheet, so the test also shows that OK writes the language rows regardless.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON VLNGUDEFTAB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    bool stillOpen = false;
    SetModalRunner([&](QDialog& dialog) {
        dialog.show();
        QTest::mouseClick(static_cast<CSheetOptionen&>(dialog).okButton(), Qt::LeftButton);
        stillOpen = dialog.isVisible();
        // The refused store leaves the dialog open, so the runner has to close it itself; the
        // rejected result makes ShowProjectOptions() return false.
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(ShowProjectOptions(doc.get()));
    EXPECT_TRUE(stillOpen);
    exec("DROP TRIGGER refuse");
}

}  // namespace
