/*
 * Checks the arithmetic of profile expressions and the statements built on it. The first test
 * passes bare texts to ProfileEvaluator and compares signed 32-bit results. The second sends
 * "#name=expression" texts through EvalProfileStatement, with one PcAddress and one
 * ProfileRuleState shared by the whole test. The order of its lines therefore matters, because
 * later statements read what earlier ones stored.
 */
#include "ProfileExpression.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ProfileExpressionTest, EvaluatesLeftToRightWithPrecedence)
{
    // Division truncates at each step, so "100/7*7" is 14*7 = 98. A missing right operand counts
    // as 0, and dividing by 0 keeps the left side: "5*" gives 0, but "5/" and "7/0" give 5 and 7.
    struct Case {
        const char* text;
        qint32 expected;
    } cases[] = {
        {"2+3*4", 14},     {"(2+3)*4", 20},   {"7/0", 7},         {"7/2", 3},        {"(2+3", 0},
        {"2+3)", 0},       {")2+3(", 0},      {"((1+2)*(3+4))", 21}, {"100/7*7", 98},  {"6-2-1", 3},
        {"", 0},           {"abc", 0},        {"12abc", 12},      {"42", 42},
        // Negative values are two's complement and never stall the evaluation.
        {"2-5", -3},       {"-5+2", -3},      {"0-7/2", -3},      {"4*-3", -12},     {"(0-7)/2", -3},
        {"2--3", 5},       {"2147483647+1", std::numeric_limits<qint32>::min()},
        {"-2147483648/-1", std::numeric_limits<qint32>::min()},
        {"4294967295", -1}, {"65536*65536", 0}, {"5*", 0},         {"5/", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileEvaluator(c.text), c.expected) << c.text;

    EXPECT_EQ(CountParenBalance(u"(()"), 1);
    EXPECT_EQ(CountParenBalance(u"())"), -1);
    // The balance is opening minus closing parentheses, so 0 does not prove correct nesting.
    EXPECT_EQ(CountParenBalance(u")("), 0);
}

TEST(ProfileExpressionTest, StatementsReadAndWriteFieldsAndScratchVariables)
{
    ProfileRuleState state;
    PcAddress pc;
    pc.Adr_Base = 21;
    pc.Length = 65535;

    EXPECT_EQ(EvalProfileStatement("#Offs=#Base*2", pc, state), 42);
    EXPECT_EQ(pc.Adr_Offs, 42);
    // 65535*8 = 524280 shows that Length is read unsigned; as a signed 16-bit value it would be -1
    // and give -8.
    EXPECT_EQ(EvalProfileStatement("#Len*8", pc, state), 524280);  // unsigned 16 bits, nothing stored
    EXPECT_EQ(pc.Length, 65535);
    EXPECT_EQ(EvalProfileStatement("#Len=70000", pc, state), 70000);
    // The field keeps the low 16 bits, 70000-65536 = 4464, while the call returns the full 70000.
    EXPECT_EQ(pc.Length, 4464);
    EXPECT_EQ(EvalProfileStatement("(#Bit=(1+2)*3)", pc, state), 9);  // unwrapped as a whole
    EXPECT_EQ(pc.Adr_Bit, 9);
    EXPECT_EQ(EvalProfileStatement(" # Type = 1 + 2 ", pc, state), 3);
    EXPECT_EQ(pc.Adr_Type, 3);

    struct Field {
        const char* statement;
        qint32 PcAddress::*field;
    } fields[] = {
        {"#Frmt=11", &PcAddress::Adr_Frmt}, {"#TrigBit=12", &PcAddress::Adr_Trig_Bit},
        {"#Ext1=13", &PcAddress::Adr_Ext1}, {"#Ext2=14", &PcAddress::Adr_Ext2},
        {"#EXT=15", &PcAddress::Adr_Ext2},  {"#bas=16", &PcAddress::Adr_Base},
    };
    for (const Field& f : fields) {
        EvalProfileStatement(f.statement, pc, state);
        // The expected number is cut from the statement itself, after its "=".
        EXPECT_EQ(pc.*f.field, QString(f.statement).section('=', 1).toInt()) << f.statement;
    }

    EXPECT_EQ(EvalProfileStatement("#Var3=7", pc, state), 7);
    EXPECT_EQ(state.scratch[2], 7u);
    EXPECT_EQ(EvalProfileStatement("#Tmp3+1", pc, state), 8);  // any name with "3" fourth
    const PcAddress before = pc;
    EXPECT_EQ(EvalProfileStatement("#Foo=9", pc, state), 9);    // names nothing: not stored
    EXPECT_EQ(EvalProfileStatement("#x+1", pc, state), 1);
    EXPECT_EQ(pc, before);

    pc.Adr_Offs = 2;
    pc.Adr_Base = 5;
    // 2-5 must stay negative through both the store and the next read, which doubles it to -6.
    EXPECT_EQ(EvalProfileStatement("#Ext1=#Offs-#Base", pc, state), -3);
    EXPECT_EQ(pc.Adr_Ext1, -3);
    EXPECT_EQ(EvalProfileStatement("#Ext1=#Ext1*2", pc, state), -6);
}
