/*
 * Checks the rules for object names at two levels. CheckNameRules and ReadConstant are first
 * called directly on text, then the same rules run through a combo box whose Validate works inside
 * a data exchange. Most combo checks go through one helper that initialises the box with its own
 * options, sets the text and validates, so no options carry over from the check before. Prompts
 * are captured, which lets a test tell a refusal with a message from a silent one.
 */
#include "DataExchange.h"
#include "NameComboFixture.h"
#include "ObjectNameRules.h"

#include <QLineEdit>
#include <QTest>

namespace {

class NameComboRules : public NameComboFixture {
protected:
    // Validates text as if the page's data exchange saved it.
    int validate(const QString& text, unsigned short options, long ownId = 0)
    {
        combo->Init(&list, 0L, 1001, options);
        combo->setEditText(text);
        CDataExchange dx(&page, true);
        const int result = combo->Validate(ownId, &dx);
        // A refusal fails the exchange only if it came with a message. A silent refusal also
        // returns 0 but must leave the exchange unfailed.
        EXPECT_EQ(dx.failed(), result == 0 && lastMessage() != 0) << text.toStdString();
        return result;
    }
};

TEST(NameRuleTable, NamesAndConstants)
{
    struct Case {
        const char16_t* text;
        bool allowEmpty;
        bool allowValue;
        unsigned message;
        long id;
        double value;
    };
    // D and d mark an exponent as E does, so "+.5d-1" reads as 0.5 times 0.1, which is 0.05. A
    // lone "." passes as the constant 0. The id tells the outcomes apart: -2 for a constant, -1
    // for a name or a refused text, 0 for an empty or blank one.
    const Case cases[] = {
        {u"-1.5E3", false, true, 0, -2, -1500},
        {u"1D2", false, true, 0, -2, 100},
        {u"+.5d-1", false, true, 0, -2, 0.05},
        {u".", false, true, 0, -2, 0},
        {u"1.2.3", false, true, TextNameBadCharacter, -1, 0},
        {u"12a", false, true, TextNameBadCharacter, -1, 0},
        {u"12", false, false, TextNameStartsLikeValue, -1, 0},
        {u"a,b", false, false, TextNameBadCharacter, -1, 0},
        {u"x;y", false, false, TextNameBadCharacter, -1, 0},
        {u"it's", false, false, TextNameBadCharacter, -1, 0},
        {u"a\tb", false, false, TextNameBadCharacter, -1, 0},
        {u"", false, false, TextNameEmpty, 0, 0},
        {u"   ", true, false, 0, 0, 0},
        {u"Motor_1", false, false, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const NameRuleResult r = CheckNameRules(text, c.allowEmpty, c.allowValue);
        EXPECT_EQ(r.message, c.message) << text.toStdString();
        EXPECT_EQ(r.id, c.id) << text.toStdString();
        EXPECT_DOUBLE_EQ(r.value, c.value) << text.toStdString();
    }
}

TEST(NameRuleTable, ConstantsReadLikeTheRuntime)
{
    // Reading stops at the first character that cannot continue the number: the second sign ends
    // "1-2" at 1, and an exponent without digits is dropped, so "2E" gives 2.
    EXPECT_DOUBLE_EQ(ReadConstant(QStringLiteral("1-2")), 1) << "the longest leading number";
    EXPECT_DOUBLE_EQ(ReadConstant(QStringLiteral("2E")), 2);
    EXPECT_DOUBLE_EQ(ReadConstant(QStringLiteral("-")), 0);
    EXPECT_DOUBLE_EQ(ReadConstant(QStringLiteral("3,5")), 3) << "C locale: no decimal comma";
}

TEST_F(NameComboRules, ValidateAppliesTheRulesAndTells)
{
    EXPECT_EQ(validate(QStringLiteral("-1.5E3"), OBJNAME_ALLOW_VALUE), 1);
    EXPECT_EQ(combo->GetID(), -2);
    EXPECT_DOUBLE_EQ(combo->GetValue(), -1500);
    EXPECT_EQ(validate(QStringLiteral("1D2"), OBJNAME_ALLOW_VALUE), 1);
    EXPECT_DOUBLE_EQ(combo->GetValue(), 100);
    EXPECT_TRUE(prompts.prompts().isEmpty());

    struct Refusal {
        const char* text;
        unsigned short options;
        unsigned message;
    };
    // These texts are also refused in the table test: 51222 is expected where it has
    // TextNameBadCharacter, 51221 for TextNameStartsLikeValue and 51224 for TextNameEmpty.
    const Refusal refusals[] = {
        {"1.2.3", OBJNAME_ALLOW_VALUE, 51222}, {"12a", OBJNAME_ALLOW_VALUE, 51222}, {"12", 0, 51221},
        {"a,b", 0, 51222},  {"x;y", 0, 51222}, {"it's", 0, 51222}, {"a\tb", 0, 51222}, {"", 0, 51224},
    };
    for (const Refusal& r : refusals) {
        prompts.clear();
        // OBJNAME_ACCEPT is added because a name without any mode is refused silently, which would
        // hide the message under test.
        EXPECT_EQ(validate(QString::fromUtf8(r.text), r.options | OBJNAME_ACCEPT), 0) << r.text;
        EXPECT_EQ(lastMessage(), r.message) << r.text;
    }
}

TEST_F(NameComboRules, EmptyAndBlankNames)
{
    EXPECT_EQ(validate(QString(), OBJNAME_ALLOW_EMPTY | OBJNAME_ACCEPT), 1);
    EXPECT_EQ(combo->GetID(), 0);
    // Outer blanks are cut before the lookup, so " Valve " below still finds the listed object 9.
    EXPECT_EQ(validate(QStringLiteral("  Motor1  "), OBJNAME_ACCEPT), 1);
    EXPECT_EQ(combo->GetName(), QStringLiteral("Motor1"));
    EXPECT_EQ(combo->GetID(), -1) << "a name that is not listed";
    EXPECT_EQ(validate(QStringLiteral(" Valve "), OBJNAME_ACCEPT), 1);
    EXPECT_EQ(combo->GetID(), 9);
}

TEST_F(NameComboRules, AThirtySecondCharacterCannotBeTyped)
{
    combo->Init(&list, 0L, 1001, 0);
    QTest::keyClicks(combo->lineEdit(), QString(32, u'x'));
    EXPECT_EQ(combo->currentText().size(), 31);
}

TEST_F(NameComboRules, UniqueModeRefusesAnotherObjectsName)
{
    // Id 5 owns "Motor", so that name is no clash for it. With own id 0, as at the end of this
    // test, the exception falls away and the same name is refused.
    EXPECT_EQ(validate(QStringLiteral("Motor"), OBJNAME_UNIQUE, 5), 1) << "its own name";
    EXPECT_EQ(validate(QStringLiteral("Pump"), OBJNAME_UNIQUE, 5), 1) << "a free name";
    for (const char* taken : {"Valve", "VALVE", "valve"}) {
        prompts.clear();
        EXPECT_EQ(validate(QString::fromUtf8(taken), OBJNAME_UNIQUE, 5), 0) << taken;
        EXPECT_EQ(lastMessage(), 51210u) << taken;
    }
    prompts.clear();
    EXPECT_EQ(validate(QStringLiteral("Motor"), OBJNAME_UNIQUE, 0), 0) << "a new object may not take it";
    EXPECT_EQ(lastMessage(), 51210u);
}

// A plain name needs exactly one of OBJNAME_UNIQUE and OBJNAME_ACCEPT. With none or both, Validate
// returns 0 without a prompt, even for a listed name.
TEST_F(NameComboRules, NeitherModeAcceptsWithoutAWord)
{
    EXPECT_EQ(validate(QStringLiteral("Valve"), 0), 0);
    EXPECT_EQ(validate(QStringLiteral("Valve"), OBJNAME_UNIQUE | OBJNAME_ACCEPT), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(NameComboRules, LoadingNeverChecks)
{
    combo->Init(&list, 0L, 1001, 0);
    combo->setEditText(QStringLiteral("a,b"));
    // The false makes this a loading exchange. The comma in "a,b" would be refused with 51222 when
    // saving, yet here Validate returns 1.
    CDataExchange dx(&page, false);
    EXPECT_EQ(combo->Validate(0, &dx), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
