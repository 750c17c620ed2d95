// The character properties, copy and code dialogs: parsing, rewriting and limits.
#include "CCharPropertiesDlg.h"
#include "CCodeRangeDlg.h"
#include "CCopyCharsDlg.h"
#include "ControlIds.h"
#include "EditorFixture.h"
#include "ModalDialogs.h"

#include <QLineEdit>

namespace {

class InputDialogs : public FontEditorFixture {
protected:
    void TearDown() override
    {
        // Tests install runners and leave them in place, so they are removed here, before the base
        // fixture takes down its own state.
        SetModalRunner(nullptr);
        FontEditorFixture::TearDown();
    }
    // The result is null when the id does not belong to a line edit. Callers use it unchecked, so
    // a wrong id ends in a crash instead of a failed expectation.
    static QLineEdit* field(QWidget* dialog, int id) { return qobject_cast<QLineEdit*>(GetDlgItem(dialog, id)); }
};

TEST_F(InputDialogs, PropertiesShowEveryBrokenRuleAndStayOpen)
{
    auto font = smallFont();
    // One press of OK reports all broken rules in field order, not just the first. In the second
    // row x gives 9067, 0 bytes gives 9068 and a height of 17 gives 9070. The last row has the
    // accepted height of 16 and 5 bytes, and shows nothing.
    const struct {
        const char* horPixel;
        const char* horBytes;
        const char* verPixel;
        QList<unsigned> messages;
    } cases[] = {
        {"8", "6", "4", {9067, 9069}},
        {"x", "0", "17", {9067, 9068, 9070}},
        {"6", "1", "17", {9070}},
        {"7", "5", "16", {}},
    };
    for (const auto& c : cases) {
        // Messages pile up across dialogs, so each row starts with an empty list.
        prompts().clear();
        CCharPropertiesDlg dialog(*font, 'A');
        dialog.show();
        field(&dialog, CCharPropertiesDlg::HorPixel)->setText(c.horPixel);
        field(&dialog, CCharPropertiesDlg::HorBytes)->setText(c.horBytes);
        field(&dialog, CCharPropertiesDlg::VerPixel)->setText(c.verPixel);
        dialog.accept();
        EXPECT_EQ(shownMessages(), c.messages) << c.horPixel << " " << c.horBytes << " " << c.verPixel;
        EXPECT_EQ(dialog.isVisible(), !c.messages.isEmpty());
    }
}

TEST_F(InputDialogs, PropertiesReturnTheValuesAlsoAfterCancel)
{
    auto font = smallFont();
    CCharPropertiesDlg dialog(*font, 'A');
    // The runner stands in for the user: it edits two fields and then cancels.
    SetModalRunner([](QDialog& d) {
        qobject_cast<QLineEdit*>(GetDlgItem(&d, CCharPropertiesDlg::VerPixel))->setText(QStringLiteral("12"));
        qobject_cast<QLineEdit*>(GetDlgItem(&d, CCharPropertiesDlg::Comment))->setText(QStringLiteral("letter"));
        d.reject();
        return d.result();
    });
    // Cancel gives 2, yet the getters hold the edited 12 and "letter" while the untouched width
    // stays 8. A caller must therefore look at the result before using the values.
    EXPECT_EQ(dialog.run(), 2);
    EXPECT_EQ(dialog.verPixel(), 12);
    EXPECT_EQ(dialog.horPixel(), 8);
    EXPECT_EQ(dialog.comment(), QStringLiteral("letter"));
}

TEST_F(InputDialogs, CopyKeepsOneRangeAndTheSourceWins)
{
    CCopyCharsDlg dialog(60);
    EXPECT_EQ(field(&dialog, CCopyCharsDlg::Target)->text(), QStringLiteral("32"));
    EXPECT_EQ(field(&dialog, CCopyCharsDlg::Source)->text(), QStringLiteral("60"));
    // Blanks around the dash are accepted, so this reads as 40 to 50.
    field(&dialog, CCopyCharsDlg::Target)->setText(QStringLiteral("40 - 50"));
    int ts = -1, te = -1, ss = -1, se = -1;
    SetModalRunner([](QDialog& d) {
        d.accept();
        return d.result();
    });
    EXPECT_EQ(dialog.run(&ts, &te, &ss, &se), 1);
    // An end of 0 marks a single code, here the source 60.
    EXPECT_EQ((QList<int>{ts, te, ss, se}), (QList<int>{40, 50, 60, 0}));

    // Only one side may hold a range. Giving the source one cuts the target from 40-50 down to its
    // start, 40.
    field(&dialog, CCopyCharsDlg::Source)->setText(QStringLiteral("60-70"));
    EXPECT_EQ(field(&dialog, CCopyCharsDlg::Target)->text(), QStringLiteral("40"));
    // The rule is not symmetric: with a range in the source, a range typed into the target loses
    // its own end and the source keeps 60-70.
    field(&dialog, CCopyCharsDlg::Target)->setText(QStringLiteral("80-90"));
    EXPECT_EQ(field(&dialog, CCopyCharsDlg::Target)->text(), QStringLiteral("80"));
    EXPECT_EQ(dialog.input().targetEnd(), 0);
    EXPECT_EQ(dialog.input().sourceEnd(), 70);
}

TEST_F(InputDialogs, CopyClampsCodesIntoThePanelRange)
{
    // Codes are clamped to 32..255, so 300 becomes 255 and 65-20 becomes 65-32. A target start
    // below 32 also drops the range: 20-300 becomes the single code 32, not 32-255.
    const struct {
        const char* target;
        const char* source;
        const char* targetAfter;
        const char* sourceAfter;
    } cases[] = {
        {"40", "300", "40", "255"},
        {"40-300", "65", "40-255", "65"},
        {"20-300", "65", "32", "65"},
        {"100", "65-20", "100", "65-32"},
    };
    for (const auto& c : cases) {
        prompts().clear();
        CCopyCharsDlg dialog(65);
        dialog.show();
        field(&dialog, CCopyCharsDlg::Target)->setText(c.target);
        field(&dialog, CCopyCharsDlg::Source)->setText(c.source);
        dialog.accept();
        // Clamping costs one message and keeps the dialog open, so the user sees the changed codes
        // before they are used.
        EXPECT_EQ(shownMessages(), QList<unsigned>{9084}) << c.target << " " << c.source;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(field(&dialog, CCopyCharsDlg::Target)->text(), QString::fromLatin1(c.targetAfter));
        EXPECT_EQ(field(&dialog, CCopyCharsDlg::Source)->text(), QString::fromLatin1(c.sourceAfter));
    }

    // Once clamped, OK closes; the fields keep what they show.
    prompts().clear();
    CCopyCharsDlg dialog(65);
    dialog.show();
    field(&dialog, CCopyCharsDlg::Target)->setText(QStringLiteral("40"));
    field(&dialog, CCopyCharsDlg::Source)->setText(QStringLiteral("300"));
    dialog.accept();
    // The first OK turned 300 into 255 and showed 9084; the second finds valid codes and closes
    // without another message.
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.input().sourceStart(), 255);
    EXPECT_EQ(dialog.input().targetStart(), 40);
    EXPECT_EQ(shownMessages(), QList<unsigned>{9084});
}

TEST_F(InputDialogs, CodeDialogTakesARangeOnlyWithItsFlag)
{
    CCodeRangeDlg single(false, 61558, 61559);
    EXPECT_EQ(single.windowTitle(), loadText(61558));
    EXPECT_EQ(field(&single, CCodeRangeDlg::Code)->text(), QStringLiteral("65"));
    // Without the range flag the end is cut off while the text is being set, before any OK.
    field(&single, CCodeRangeDlg::Code)->setText(QStringLiteral("70-80"));
    EXPECT_EQ(field(&single, CCodeRangeDlg::Code)->text(), QStringLiteral("70"));
    int start = 0, end = 0;
    // The refusal has the same value as a cancel, so the caller cannot tell the two apart.
    EXPECT_EQ(single.runRange(&start, &end), 2) << "not a range dialog";

    CCodeRangeDlg range(true, 61556, 61557);
    EXPECT_EQ(field(&range, CCodeRangeDlg::Code)->text(), QStringLiteral("128-255"));
    SetModalRunner([](QDialog& d) {
        qobject_cast<QLineEdit*>(GetDlgItem(&d, CCodeRangeDlg::Code))->setText(QStringLiteral(" 65 - 90"));
        d.accept();
        return d.result();
    });
    EXPECT_EQ(range.runRange(&start, &end), 1);
    EXPECT_EQ(start, 65);
    EXPECT_EQ(end, 90);
    int code = 0;
    // The runner above is still installed and would accept, so this 2 comes from asking a range
    // dialog for a single code.
    EXPECT_EQ(range.runSingle(&code), 2);
}

}  // namespace
