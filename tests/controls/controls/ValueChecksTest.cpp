/*
 * Checks numeric validation by data type and the exchange of values between dialog fields and
 * variables. Every test has a line edit with control id 1010 in a plain widget, and scripted
 * prompts record the messages that a failed check raises. An exchange built with true reads the
 * control into the variable, one built with false writes the variable to the control. Failures
 * show in failed() on the exchange, so a fresh exchange is built for each independent attempt.
 */
#include "ControlIds.h"
#include "DataExchange.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "ScriptedPrompts.h"
#include "ValueChecks.h"
#include "TestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ValueChecks : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testApplication();
    }
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        // The dialog owns the edit as its child, so the raw pointer needs no delete. The exchange
        // functions find it by the id set next.
        edit = new QLineEdit(&dialog);
        SetDlgCtrlID(edit, 1010);
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }

    // Returns the number that ends the last prompt's caption, after the final space. It gives 0
    // when nothing was reported, which the table below uses to mean "no message".
    unsigned lastMessage() const
    {
        return prompts.prompts().isEmpty() ? 0 : prompts.prompts().last().caption.section(u' ', -1).toUInt();
    }

    ScriptedPrompts prompts;
    QWidget dialog;
    QLineEdit* edit = nullptr;
};

TEST_F(ValueChecks, ValuesByDataType)
{
    // The maximum stands before the minimum, as in the call to ValidateValueByDataType. "none"
    // switches a limit off, and rewritten is the text expected in the value afterwards.
    struct Case {
        int type;
        const char* value;
        const char* maximum;
        const char* minimum;
        int result;
        const char* rewritten;
        unsigned message;
    };
    // Results -11 and -12 mean below and above the type's range, -15 outside the given limits, -10
    // not a number or an unknown type. Type 1 rounds before it checks: 32767.4 becomes 32767 and
    // passes, 32767.6 becomes 32768 and fails with -12. Halves round away from zero, so -12.5
    // gives -13.
    const Case cases[] = {
        {1, "12.5", "none", "none", 0, "13", 0},
        {1, "-12.5", "none", "none", 0, "-13", 0},
        {1, "32767.4", "none", "none", 0, "32767", 0},
        {1, "32767.6", "none", "none", -12, "32768", 51512},
        {1, "-32768.6", "none", "none", -11, "-32769", 51511},
        {2, "-1", "none", "none", -11, "-1", 51513},
        {2, "65536", "none", "none", -12, "65536", 51514},
        {3, "-2147483649", "none", "none", -11, "-2147483649", 51515},
        {3, "2147483647", "none", "none", 0, "2147483647", 0},
        {4, "4294967296", "none", "none", -12, "4294967296", 51518},
        {4, "4294967295", "none", "none", 0, "4294967295", 0},
        {11, "-1e-39", "none", "none", -13, "-1e-39", 51519},
        {11, "0", "none", "none", 0, "0", 0},
        {11, "-5", "3", "none", 0, "-5", 0},
        {11, "-5", "none", "-3", -15, "-5", 51567},
        {11, "5", "3", "none", -15, "5", 51522},
        {12, "1e300", "none", "none", 0, "1e300", 0},
        {99, "7", "none", "none", -10, "7", 0},
        {1, "7", "2", "5", -15, "7", 51522},
        {1, "none", "2", "5", -14, "none", 51521},
        {1, "", "", "", 0, "", 0},
        {1, "abc", "none", "none", -10, "abc", 13},
        {1, "12abc", "none", "none", -10, "12abc", 13},
        {1, "7.6", "5", "none", -15, "8", 51522},  // the rewritten text stays
    };
    for (const Case& c : cases) {
        // Without this, a case that reports nothing would see the previous case's message.
        prompts.clear();
        QString value = QString::fromUtf8(c.value);
        const int result =
            ValidateValueByDataType(c.type, value, QString::fromUtf8(c.maximum), QString::fromUtf8(c.minimum));
        EXPECT_EQ(result, c.result) << c.type << " " << c.value;
        EXPECT_EQ(value, QString::fromUtf8(c.rewritten)) << c.type << " " << c.value;
        EXPECT_EQ(lastMessage(), c.message) << c.type << " " << c.value;
    }
}

TEST_F(ValueChecks, RangesOfTheTypes)
{
    // Starting at 1 proves that the zeros expected further down are really written.
    double low = 1, high = 1;
    // Two decimals divide the 16-bit limits by 100: -32768 becomes -327.68.
    GetDataTypeRange(1, low, high, 2);
    EXPECT_DOUBLE_EQ(low, -327.68);
    EXPECT_DOUBLE_EQ(high, 327.67);
    // Nine decimals yield an empty range, 0 to 0, rather than a scaled one.
    GetDataTypeRange(1, low, high, 9);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    GetDataTypeRange(11, low, high, 3);
    EXPECT_DOUBLE_EQ(low, -8.43e37);
    EXPECT_DOUBLE_EQ(high, 3.37e38);
}

TEST_F(ValueChecks, UnsignedExchange)
{
    for (const char* good : {" 007 ", "\t 42", "0"}) {
        edit->setText(QString::fromUtf8(good));
        // The 99 is a marker: a good text must replace it, and in the loop below a rejected text
        // must leave it alone.
        quint32 value = 99;
        CDataExchange dx(&dialog, true);
        DDX_TextUInt(&dx, 1010, value);
        EXPECT_FALSE(dx.failed()) << good;
        EXPECT_EQ(value, QString::fromUtf8(good).trimmed().toUInt()) << good;
    }
    // Empty and blank texts are rejected as well; they do not count as 0.
    for (const char* bad : {"-1", "12a", "", "  "}) {
        prompts.clear();
        edit->setText(QString::fromUtf8(bad));
        quint32 value = 99;
        CDataExchange dx(&dialog, true);
        DDX_TextUInt(&dx, 1010, value);
        EXPECT_TRUE(dx.failed()) << bad;
        EXPECT_EQ(value, 99u) << bad;
        EXPECT_EQ(lastMessage(), 13u) << bad;
    }
    edit->setText(QStringLiteral("40000"));
    quint32 value = 0;
    CDataExchange shortSize(&dialog, true);
    // The "sd" argument narrows the accepted size, so 40000 fails here although the variable has
    // 32 bits.
    DDX_TextUInt(&shortSize, 1010, value, "sd");
    EXPECT_TRUE(shortSize.failed()) << "40000 does not fit 16 bits";

    // This value exceeds the signed 32-bit maximum, so converting it through int would show a
    // negative number.
    value = 4000000000u;
    CDataExchange load(&dialog, false);
    DDX_TextUInt2(&load, 1010, value);
    EXPECT_EQ(edit->text(), QStringLiteral("4000000000"));
}

TEST_F(ValueChecks, MinimumMaximumAndLength)
{
    CDataExchange load(&dialog, false);
    load.PrepareCtrl(edit);
    // When loading, the value comes back unchanged even though 50 is outside 1 to 10.
    EXPECT_EQ(g_DDV_MinMaxInt(&load, 50, 1, 10), 50);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << "load mode never reports";

    CDataExchange save(&dialog, true);
    save.PrepareCtrl(edit);
    g_DDV_MinMaxInt(&save, 50, -1, 10);
    EXPECT_TRUE(save.failed());
    EXPECT_EQ(lastMessage(), 51473u);
    EXPECT_EQ(prompts.prompts().last().text, QStringLiteral("Please enter a number between -1 and 10."));

    CDataExchange unsignedSave(&dialog, true);
    DDV_MinMaxUInt(&unsignedSave, 5, 1, 10);
    EXPECT_FALSE(unsignedSave.failed());
    // The same exchange passed with 5 just before, so the failure comes from 11 alone.
    DDV_MinMaxUInt(&unsignedSave, 11, 1, 10);
    EXPECT_TRUE(unsignedSave.failed());

    CDataExchange text(&dialog, true);
    text.PrepareEditCtrl(edit);
    // The call also limits the edit's length to 8, even when the text is short enough.
    DDV_MaxCharsMsg(&text, QStringLiteral("abc"), 8);
    EXPECT_EQ(edit->maxLength(), 8);
    DDV_MaxCharsMsg(&text, QStringLiteral("abcdefghij"), 8);
    EXPECT_TRUE(text.failed());
    EXPECT_EQ(lastMessage(), 14u);

    // The function must be reachable by its exact name, and the lookup must yield this very
    // address.
    EXPECT_EQ(hostFunction("g_DDV_MinMaxInt"), reinterpret_cast<void*>(&g_DDV_MinMaxInt));
}

}  // namespace
