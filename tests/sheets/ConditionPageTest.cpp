// The condition editor both condition pages share, the hide-condition page's hand-over to
// its set and the colour page's hand-over to its field, on the demo project's variables.
#include "SheetFixture.h"

#include "CDark.h"
#include "ColorPageModel.h"
#include "DarkPageModel.h"
#include "DynFieldColorLists.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"

namespace {

// The values match the Win32 message box results IDNO and IDYES, which is the form in which the
// scripted prompts are answered below.
constexpr int No = 7, Yes = 6;

// The second action is on for every caller. Only the special attribute varies, because
// ShowingConditionsFillsTheEditor needs a device without it.
ConditionEditorModel::Options hideOptions(bool special = true)
{
    ConditionEditorModel::Options o;
    o.secondAction = true;
    o.specialAttribute = special;
    return o;
}

// Each operand's type letter is taken from its first character, so "K12" gives 'K' and an empty
// operand falls back to 'K'. A text without a letter, such as "7", gives '7', and the caller must
// then set MibType1 itself.
svCondition stored(const QString& mib1, const QString& mib2, quint8 condition, quint8 state = 0)
{
    svCondition c;
    c.ParentID = 40;
    c.ID = 41;
    c.MibType = 'A';
    c.MibID = 0;
    c.Mib1 = mib1;
    c.MibType1 = mib1.isEmpty() ? 'K' : quint8(mib1[0].unicode());
    c.Mib2 = mib2;
    c.MibType2 = mib2.isEmpty() ? 'K' : quint8(mib2[0].unicode());
    c.Condition = condition;
    c.State = state;
    return c;
}

// A dynamic field's colour lists until the field object exists.
struct FieldColoursDouble final : DynFieldColorLists {
    std::vector<svCondition> conditions, removed;
    std::vector<svColor> colours, removedColours;
    char type = 'A';
    std::vector<svCondition>& colorConditions() override { return conditions; }
    std::vector<svColor>& conditionColors() override { return colours; }
    std::vector<svCondition>& removedColorConditions() override { return removed; }
    std::vector<svColor>& removedConditionColors() override { return removedColours; }
    char variableType() const override { return type; }
};

class ConditionPageTest : public SheetFixture {
protected:
    // The editor on a new condition comparing the temperature with a constant.
    void newCondition(ConditionEditorModel& e, int op1, const QString& constant)
    {
        e.SelectLine(0);
        e.edit.elementType = 'A';
        e.edit.elementId = ids.temperature;
        e.edit.op1 = op1;
        e.edit.type1 = 'K';
        e.edit.text1 = constant;
        e.MarkEdited();
    }
    // The empty check is needed because last() requires at least one prompt. With no box shown the
    // caption compares as empty and the test fails normally instead of crashing.
    QString lastCaption() const { return prompts.prompts().isEmpty() ? QString() : prompts.prompts().last().caption; }
};

}  // namespace

TEST(ConditionNumberRule, FollowsSignPointAndDigitRules)
{
    // A sign counts only in front and only once, so "1-2" and "+-1" fail. One point is allowed and
    // a digit must follow it, so ".5" passes while "1." and "1.2.3" fail. A sign alone passes, but
    // an empty text does not.
    const struct {
        const char* text;
        bool number;
    } cases[] = {{"-1.5", true}, {"+7", true}, {"12", true}, {".5", true}, {"1.2.3", false}, {"1.", false},
                 {"1-2", false}, {"", false}, {"-", true}, {"1e3", false}, {"+-1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsConstantNumber(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST_F(ConditionPageTest, AcceptStoresOperatorsJoinAndOperands)
{
    ConditionEditorModel e(doc.get(), hideOptions());
    // Only the second comparison: the first operand stays empty with its letter K.
    e.SelectLine(0);
    e.edit.elementId = ids.temperature;
    e.edit.op2 = 2;
    e.edit.type2 = 'K';
    e.edit.text2 = QStringLiteral("5");
    ASSERT_TRUE(e.AcceptCondition());
    ASSERT_EQ(e.conditions.size(), 1u);
    EXPECT_EQ(e.conditions[0].Mib1.toString(), QString());
    EXPECT_EQ(e.conditions[0].MibType1, 'K');
    // The first operator sits in the low three bits and the second is multiplied by 8, so no first
    // operator and a second of 2 give 0 + 2 * 8 = 16.
    EXPECT_EQ(e.conditions[0].Condition, 16);
    EXPECT_EQ(e.Lines().value(1), QStringLiteral("Temperature != 5"));

    // Operators 3 and 2 joined by "||", the second operand a variable.
    newCondition(e, 3, QStringLiteral("-1.5"));
    e.edit.op2 = 2;
    e.edit.type2 = 'A';
    e.edit.var2 = ids.pressure;
    e.edit.join = 1;
    ASSERT_TRUE(e.AcceptCondition());
    const svCondition& c = e.conditions[1];
    // Both operators and the join are packed into one number: 3 + 2 * 8 + 1 * 64 = 83, with the 64
    // coming from join 1, the "||".
    EXPECT_EQ(c.Condition, 83);
    EXPECT_EQ(c.Mib2.toString(), QString::number(ids.pressure));
    EXPECT_EQ(c.MibType2, 'A');
    EXPECT_EQ(e.Lines().value(2), QStringLiteral("Temperature < -1.5 || Temperature != Pressure"));
    EXPECT_TRUE(e.modified);
    EXPECT_TRUE(e.listChanged);
    EXPECT_EQ(e.selectedLine(), 0) << "the editor goes back to a new condition";
    EXPECT_FALSE(e.unacceptedEdit);
}

TEST_F(ConditionPageTest, CheckRefusesWithTheRuleMessage)
{
    // The text consists of digits only, so it passes the number rule and its length alone can be
    // the reason for the refusal.
    const QString thirtyTwo(32, QLatin1Char('1'));
    // Join 2 means that no join is chosen. It is accepted with one operator but refused with 51506
    // when both are set. No operator at all gives 51505, a malformed number 55728 and an empty
    // constant 51637. The last row is the accepted case, where message and control stay 0.
    const struct {
        int op1, op2, join;
        const char* text;
        unsigned message;
        int control;
    } cases[] = {
        {0, 0, 2, "1", 51505, 0},      {3, 2, 2, "1", 51506, 0},       {3, 0, 2, "1.2.3", 55728, 1006},
        {3, 0, 2, "1.", 55728, 1006},  {3, 0, 2, "1-2", 55728, 1006},  {3, 0, 2, "", 51637, 1006},
        {3, 0, 2, "-1.5", 0, 0},
    };
    ConditionEditorModel e(doc.get(), hideOptions());
    for (const auto& c : cases) {
        newCondition(e, c.op1, QString::fromLatin1(c.text));
        e.edit.op2 = c.op2;
        // The second constant is valid in every row, so a refusal can come only from the columns
        // of the table.
        e.edit.text2 = QStringLiteral("1");
        e.edit.join = c.join;
        // A fresh failure for each row keeps the numbers of an earlier refusal from showing up in
        // the accepted case, which expects zeros.
        ConditionFailure failure;
        EXPECT_EQ(e.CheckCondition(&failure), c.message == 0 ? 1 : 0) << c.text;
        EXPECT_EQ(failure.message, c.message) << c.text;
        EXPECT_EQ(failure.control, c.control) << c.text;
    }
    newCondition(e, 3, thirtyTwo);
    ConditionFailure failure;
    EXPECT_EQ(e.CheckCondition(&failure), 0);
    EXPECT_EQ(failure.message, 51637u);
    // Without an element nothing is checked further.
    newCondition(e, 3, QStringLiteral("1"));
    e.edit.elementId = -1;
    EXPECT_EQ(e.CheckCondition(&failure), 0);
    EXPECT_EQ(failure.control, 1145);
    // A refused accept shows its error box and keeps the list.
    newCondition(e, 3, QStringLiteral("1.2.3"));
    EXPECT_FALSE(e.AcceptCondition());
    EXPECT_TRUE(lastCaption().contains(QStringLiteral("55728")));
    EXPECT_EQ(prompts.prompts().last().text, QStringLiteral("The constant must be a number."));
    EXPECT_TRUE(e.conditions.empty());
}

TEST_F(ConditionPageTest, ShowingConditionsFillsTheEditor)
{
    ConditionEditorModel e(doc.get(), hideOptions(false));
    e.conditions = {stored(QString(), QString(), 0), stored(QStringLiteral("7"), QString(), 1, 0x40)};
    // The helper took '7' as the type letter because this operand is stored without one, so the
    // letter for a constant is set by hand.
    e.conditions[1].MibType1 = 'K';
    e.SelectLine(1);
    EXPECT_EQ(e.edit.text1, QStringLiteral("0")) << "an operand holding only its letter shows 0";
    EXPECT_FALSE(e.unacceptedEdit);
    // The second action on a device without the special attribute shows hide, unaccepted.
    e.SelectLine(2);
    EXPECT_EQ(e.edit.action, 0);
    EXPECT_TRUE(e.unacceptedEdit);
    // An operator set back to 0 drops the join.
    e.edit.join = 1;
    // The first argument selects the second operator. With only one comparison left there is
    // nothing to join, so the join goes from 1 back to 2, the value for none.
    e.SetOperator(2, 0);
    EXPECT_EQ(e.edit.join, 2);
}

TEST_F(ConditionPageTest, LeavingAndClickingAskBeforeDroppingAnEdit)
{
    ConditionEditorModel e(doc.get(), hideOptions());
    newCondition(e, 3, QStringLiteral("1"));
    ASSERT_TRUE(e.AcceptCondition());
    newCondition(e, 3, QStringLiteral("2"));
    // The answer has to be queued before the call that asks, since the prompt is answered while
    // LeavePage is still running. No means stay, so the edit survives.
    prompts.answer(No);
    EXPECT_FALSE(e.LeavePage());
    EXPECT_TRUE(prompts.prompts().last().text.contains(QStringLiteral("not been accepted")));
    EXPECT_TRUE(e.unacceptedEdit);
    prompts.answer(No);
    EXPECT_FALSE(e.ClickLine(1));
    EXPECT_EQ(e.selectedLine(), 0);
    prompts.answer(Yes);
    EXPECT_TRUE(e.ClickLine(1));
    EXPECT_EQ(e.selectedLine(), 1);
    EXPECT_FALSE(e.unacceptedEdit);
    // The number of prompts is remembered because LeavePage returns true both when nothing was
    // pending and when the user agreed. Only an unchanged count shows that it did not ask.
    const int asked = int(prompts.prompts().size());
    EXPECT_TRUE(e.LeavePage());
    EXPECT_EQ(int(prompts.prompts().size()), asked) << "nothing to ask without an edit";
    e.MarkEdited();
    prompts.answer(Yes);
    EXPECT_TRUE(e.LeavePage());
    EXPECT_FALSE(e.unacceptedEdit);

    // Delete asks 51535; No keeps the condition.
    prompts.answer(No);
    EXPECT_FALSE(e.DeleteSelected());
    EXPECT_TRUE(lastCaption().contains(QStringLiteral("51535")));
    prompts.answer(Yes);
    EXPECT_TRUE(e.DeleteSelected());
    EXPECT_TRUE(e.conditions.empty());
    EXPECT_EQ(e.selectedLine(), 0);
}

TEST_F(ConditionPageTest, HidePageHandsTheListBackWithLetters)
{
    // The page is built on this set and writes back into it, so the set is declared first and
    // outlives the page.
    CDark set;
    set.records() = {stored(QStringLiteral("K12"), QStringLiteral("A%1").arg(ids.pressure), 3 + 8 * 2)};
    // The 9 is a tracer. The working copy reads it as 0, so the set still holding 9 proves that
    // nothing was written back, and a 0 proves that the record was replaced.
    set.records()[0].ColorID = 9;
    DarkPageModel page(doc.get(), set, false);
    EXPECT_EQ(page.captionText(), 5667u);
    ASSERT_EQ(page.editor().conditions.size(), 1u);
    // The set keeps the type letter in front of the operand, while the editor works without it:
    // "K12" is read as "12" and gets its letter back when stored.
    EXPECT_EQ(page.editor().conditions[0].Mib1.toString(), QStringLiteral("12"));
    EXPECT_EQ(page.editor().conditions[0].ColorID, 0);

    // Unchanged: the set stays as it is.
    page.StoreConditions();
    EXPECT_FALSE(set.changed());
    EXPECT_EQ(set.records()[0].ColorID, 9);

    ConditionEditorModel& e = page.editor();
    e.SelectLine(0);
    e.edit.elementId = ids.temperature;
    e.edit.op1 = 5;
    e.edit.text1 = QStringLiteral("100");
    // Accepting takes the editor's fields as they are and does not depend on MarkEdited having
    // been called.
    ASSERT_TRUE(e.AcceptCondition());
    page.StoreConditions();
    EXPECT_TRUE(set.changed());
    ASSERT_EQ(set.records().size(), 2u);
    EXPECT_EQ(set.records()[0].Mib1.toString(), QStringLiteral("K12"));
    EXPECT_EQ(set.records()[0].Mib2.toString(), QStringLiteral("A%1").arg(ids.pressure));
    EXPECT_EQ(set.records()[0].ColorID, 0);
    EXPECT_EQ(set.records()[1].Mib1.toString(), QStringLiteral("K100"));
    // The unused second operand is stored as its bare letter, not as an empty text.
    EXPECT_EQ(set.records()[1].Mib2.toString(), QStringLiteral("K"));
    EXPECT_EQ(set.records()[1].MibID, ids.temperature);

    // The ids the owner's store gave come back into the working list.
    set.records()[1].ParentID = 77;
    set.records()[1].ID = 78;
    // Ids are matched by position, so this must run while the set and the working list still have
    // the same order.
    page.TakeStoredIds();
    EXPECT_EQ(e.conditions[1].ParentID, 77);
    EXPECT_EQ(e.conditions[1].ID, 78);
}

TEST_F(ConditionPageTest, ColourPageHandsConditionsAndColoursToTheField)
{
    FieldColoursDouble field;
    svColor kept;
    kept.FgColor = 1;
    kept.Attrib = 0x40;
    // The stored operand is the letter and 31 digits. Without the letter 31 remain, and reading
    // cuts them to 30.
    field.conditions = {stored(QStringLiteral("K") + QString(31, QLatin1Char('9')), QString(), 1)};
    field.colours = {kept};
    ColorPageModel page(doc.get(), field);
    ConditionEditorModel& e = page.editor();
    EXPECT_EQ(e.conditions[0].Mib1.toString().size(), 30) << "read cut to what the field holds";

    // No element is chosen here, unlike on the hide page. The condition compares the field's own
    // value, which is why it is listed as "Value" and stored with MibID 0.
    e.SelectLine(0);
    e.edit.op1 = 3;
    e.edit.text1 = QStringLiteral("100");
    e.edit.foreground = 12;
    e.edit.background = 0;
    e.MarkEdited();
    ASSERT_TRUE(e.AcceptCondition());
    EXPECT_FALSE(e.modified) << "the general page hands the lists back on every OK";
    EXPECT_EQ(e.Lines().value(2), QStringLiteral("Value < 100"));
    page.StoreColorConditions();
    ASSERT_EQ(field.conditions.size(), 2u);
    const svCondition& c = field.conditions[1];
    EXPECT_EQ(c.Mib1.toString(), QStringLiteral("K100"));
    EXPECT_EQ(c.MibType1, 'K');
    EXPECT_EQ(c.Mib2.toString(), QStringLiteral("K"));
    EXPECT_EQ(c.MibType2, 'K');
    EXPECT_EQ(c.Condition, 3);
    EXPECT_EQ(c.MibType, 'A');
    EXPECT_EQ(c.MibID, 0);
    ASSERT_EQ(field.colours.size(), 2u);
    EXPECT_EQ(field.colours[1].FgColor, 12);
    EXPECT_EQ(field.colours[1].BgColor, 0);
    EXPECT_EQ(field.colours[0].Attrib, 0x40) << "bit 6 stays as read";

    // 30 characters reach the field whole; 31 are refused instead of being cut.
    e.SelectLine(0);
    e.edit.op1 = 1;
    e.edit.text1 = QString(30, QLatin1Char('5'));
    // The failure argument may be null when only the result matters.
    EXPECT_EQ(e.CheckCondition(nullptr), 1);
    e.edit.text1 = QString(31, QLatin1Char('5'));
    ConditionFailure failure;
    EXPECT_EQ(e.CheckCondition(&failure), 0);
    EXPECT_EQ(failure.message, 51637u);

    // The number rule follows the field's variable type.
    e.edit.text1 = QStringLiteral("abc");
    EXPECT_EQ(e.CheckCondition(&failure), 0);
    EXPECT_EQ(failure.message, 55728u);
    // The type changes after the page was built, so the check must ask the field each time. A type
    // remembered from construction would still refuse "abc".
    field.type = 'S';
    EXPECT_EQ(e.CheckCondition(nullptr), 1);

    // A deleted pair moves into the removed lists; the field's lists shrink at hand-over.
    e.SelectLine(1);
    prompts.answer(Yes);
    ASSERT_TRUE(e.DeleteSelected());
    page.StoreColorConditions();
    EXPECT_EQ(field.conditions.size(), 1u);
    EXPECT_EQ(field.colours.size(), 1u);
    ASSERT_EQ(field.removed.size(), 1u);
    EXPECT_EQ(field.removedColours.size(), 1u);
    EXPECT_EQ(field.removedColours[0].Attrib, 0x40);
}
