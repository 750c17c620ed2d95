/*
 * Checks the interpreter that reads an address text by following numbered rules. Each test passes
 * rule lines to run(), which writes them to a temporary profile, calls EvalProfileReadRule and
 * returns its position and message. A rule consumes input, computes or compares, and then names
 * the number of the next Read key; target 0 ends the run. Results land in the fixture's pc and
 * state, which persist between the runs of one test.
 */
#include "ProfileRules.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace {

// run() appends these texts to each profile, so a rule naming ErrRange or ErrBit finds its message
// in the language section GB_.
const char* const Texts = "[GB_]\nExtraChar=Characters left\nErrRange=Out of range\nErrBit=Bit too high\n";

// GoogleTest builds a new fixture for each test, so address fields and scratch variables start
// fresh there but carry over from one run() to the next.
class ReadRuleTest : public ::testing::Test {
protected:
    // Position 0 means that the whole input was accepted. Otherwise it is the 1-based place where
    // reading stopped, so it stays above 0 even for empty input.
    struct Result {
        int position;
        QString message;
    };

    Result run(const QString& rules, const QString& input, const QString& startKey = QStringLiteral("Read0"))
    {
        const QString path = profiles.write(QStringLiteral("[Values16]\n") + rules + u'\n' + QString::fromUtf8(Texts));
        // This marker text shows whether the call wrote a message at all.
        QString message = QStringLiteral("untouched");
        const int position = EvalProfileReadRule(startKey, input, QStringLiteral("Values16"), path, pc, &message,
                                                 QStringLiteral("GB_"), state);
        return {position, message};
    }

    TempProfiles profiles;
    ProfileRuleState state;
    PcAddress pc;
};

}  // namespace

TEST_F(ReadRuleTest, ACompletelyConsumedInputSucceedsAndLeavesTheMessage)
{
    // The input is taken apart in four steps: "DB" by Read0, 10 into Adr_Base by Read1, ".DBW" by
    // Read2 and 4 into Adr_Offs by Read3. The bound CMax is looked up as a key of the same
    // section.
    const Result r = run("Read0=<DB>1,ErrRange\nRead1=(1,5)D[1,CMax]#Base,2,ErrRange\nCMax=32767\n"
                         "Read2=<.DBW>3,ErrRange\nRead3=(1,5)[0,65535]#Offs,0,ErrRange",
                         "DB10.DBW4");
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.message, "untouched");
    EXPECT_EQ(pc.Adr_Base, 10);
    EXPECT_EQ(pc.Adr_Offs, 4);

    PcAddress other;
    // The message pointer may be null when the caller has no use for the text.
    EXPECT_EQ(EvalProfileReadRule("Read0", "DB7.DBW9", "Values16", fixtureProfile(), other, nullptr, "GB_", state), 0);
    EXPECT_EQ(other.Adr_Base, 7);
    EXPECT_EQ(other.Adr_Offs, 9);
}

TEST_F(ReadRuleTest, NumberRulesConsumeStoreAndReport)
{
    // The parts are, in order: one to three digits, decimal, the allowed range, where to store the
    // number, the target on success and the target on failure.
    const QString decimal = "Read0=(1,3)D[0,255]#Offs,0,ErrRange";

    Result r = run(decimal, "12X");
    EXPECT_EQ(pc.Adr_Offs, 12);
    // Two characters were consumed, so reading stopped at the third. The message repeats the input
    // and then the consumed part with a caret behind it.
    EXPECT_EQ(r.position, 3);
    EXPECT_EQ(r.message, "Characters left\n12X\n12^");

    // Without this reset the 12 from the run before would hide whether the rejected number was
    // stored.
    pc = {};
    r = run(decimal, "300");  // consumed, out of bounds: nothing left to mark
    EXPECT_EQ(pc.Adr_Offs, 0);
    EXPECT_EQ(r.message, "Out of range");
    EXPECT_NE(r.position, 0);

    // Four hex digits are the maximum, so "1A2B" is stored as 6699 and the "3" is left over.
    r = run("Read0=(1,4)H[0,CMax]#Offs,0,ErrRange\nCMax=65535", "1A2B3");
    EXPECT_EQ(pc.Adr_Offs, 0x1A2B);
    EXPECT_EQ(r.message, "Characters left\n1A2B3\n1A2B^");

    // "#x" stands for the number just read. It passes the bounds as 70000 before Length cuts it to
    // 16 bits.
    r = run("Read0=(1,5)[0,99999]#Len=#x,0,ErrRange", "70000");
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(pc.Length, 4464);

    // A position of 0 with offs -1 is the unusual row: 12 is out of range and not stored, but its
    // digits stay consumed, so the failure target Read1 can match the "X" that follows. Octal 777
    // is 7*64+7*8+7 = 511.
    struct Case {
        const char* rule;
        const char* input;
        qint32 offs;
        int position;
    } cases[] = {
        {"Read0=(1,3)O[0,511]#Offs,0,ErrRange", "777", 511, 0},
        {"Read0=(1,3)o[0,511]#Offs,0,ErrRange", "8", -1, 1},           // no octal digit
        {"Read0=(0,3)[0,9]#Offs=#x+5,0,ErrRange", "", 5, 0},           // min 0 and no digit: x is 0
        {"Read0=(1,3)[0,255]CDouble,0,ErrRange\nCDouble=#Offs=#x*2", "21", 42, 0},
        {"Read0=(1,3)[0,9]#Offs,0", "X", -1, 1},                        // one target for both outcomes
        {"Read0=(1,3)[0,9]#Offs,0,1\nRead1=<X>0,ErrRange", "12X", -1, 0}, // digits stay consumed
        {"Read0 = ( 1 , 3 ) h [ 0 , 255 ] # Offs , 0 , ErrRange", "ff", 255, 0},
        {"Read0=(1,3)[0,CLow]#Offs,0,ErrRange\nCLow=#Var1", "0", 0, 0},
    };
    for (const Case& c : cases) {
        // Presetting -1 tells a stored 0 apart from nothing stored.
        pc.Adr_Offs = -1;
        EXPECT_EQ(run(c.rule, c.input).position, c.position) << c.rule;
        EXPECT_EQ(pc.Adr_Offs, c.offs) << c.rule;
    }
}

TEST_F(ReadRuleTest, ComparisonsAreUnsignedAndFamiliesFollowTheDevice)
{
    // The three targets stand for greater, equal and less. Compared unsigned, -1 is 4294967295 and
    // takes the greater branch just like 16.
    const QString compare = "Read0=?[#Bit][15],3,0,0\nRead3=ErrBit";
    for (auto [bit, message] : {std::pair{16, "Bit too high"}, {15, "untouched"}, {0, "untouched"}, {-1, "Bit too high"}}) {
        pc.Adr_Bit = bit;
        EXPECT_EQ(run(compare, "").message, message) << bit;
    }

    const QString family = "Read0=IsGraphic,2,5\nRead2=CTwo,0\nRead5=CFive,0\nCTwo=#Var1=2\nCFive=#Var1=5";
    // Only device family 2 takes the first target; the other values tried take the second.
    for (auto [device, chosen] : {std::pair{0, 5u}, {2, 2u}, {1, 5u}, {3, 5u}}) {
        state.deviceFamily = device;
        EXPECT_EQ(run(family, "").position, 0);
        EXPECT_EQ(state.scratch[0], chosen) << device;
    }
    state.deviceFamily = 4;
    run("Read0=isipc,2,5\nRead2=CTwo,0\nRead5=CFive,0\nCTwo=#Var1=2\nCFive=#Var1=5", "");
    EXPECT_EQ(state.scratch[0], 2u);
}

TEST_F(ReadRuleTest, ScratchVariablesCarryOverAndLoopsBelowTheLimitRun)
{
    // Var2 rises to 1 in Read0 and to 2 in Read1, then Read2 leads back to Read1 until it equals
    // 100, about 200 steps in all. The second run starts from 100, reaches 102 and leaves at once
    // through the greater target.
    const QString counter = "Read0=CInc,1\nRead1=CInc,2\nRead2=?[#Var2][100],0,0,1\nCInc=#Var2=#Var2+1";
    EXPECT_EQ(run(counter, "").position, 0);
    EXPECT_EQ(state.scratch[1], 100u);
    EXPECT_EQ(run(counter, "").position, 0);
    EXPECT_EQ(state.scratch[1], 102u);
}

TEST_F(ReadRuleTest, EveryErrorCodeHasItsMessage)
{
    // The expected texts also show what each error names: a syntax error quotes the key with its
    // whole rule, a missing entry names the key that was looked up. A literal's target that is no
    // number is looked up with everything behind it, hence "Oops,0". In "Err Range" the space is
    // ignored, so the ErrRange text is found.
    struct Case {
        const char* name;
        const char* rules;
        const char* input;
        const char* message;
    } cases[] = {
        {"literal without >", "Read0=<DB", "DB", "Syntax Error: Read0=<DB"},
        {"comparison without [", "Read0=?(#Bit)[1],0,0,0", "", "Syntax Error: Read0=?(#Bit)[1],0,0,0"},
        {"comparison without third target", "Read0=?[#Bit][1],0,0", "", "Syntax Error: Read0=?[#Bit][1],0,0"},
        {"unknown rule", "Read0=%x", "", "Syntax Error: Read0=%x"},
        {"number rule cut short", "Read0=(1,3)[0,9]", "1", "Syntax Error: Read0=(1,3)[0,9]"},
        {"unknown base", "Read0=(1,3)X[0,9]#Offs,0,ErrRange", "1",
         "Read0=(1,3)X[0,9]#Offs,0,ErrRange\noctal/decimal/hexadecimal?"},
        {"unbalanced statement", "Read0=(1,3)[0,9](#Offs,0,ErrRange", "5", "(#Offs: Illegal parentheses"},
        {"bounds", "Read0=(1,3)[10,5]#Offs,0,ErrRange", "7", "Read0: min > max!"},
        {"missing rule", "Read0=<A>1,ErrRange", "A", "Read1-entry not found"},
        {"missing first rule", "Write0=<A>,0", "A", "Read0-entry not found"},
        {"missing bound key", "Read0=(1,3)[0,CMax]#Offs,0,ErrRange", "1", "CMax-entry not found"},
        {"missing statement key", "Read0=CSet,0", "", "CSet-entry not found"},
        {"error rule", "Read0=Err Range", "", "Out of range"},
        {"error rule with text left", "Read0=<DB>1,ErrRange\nRead1=ErrRange", "DBX", "Out of range\n\nDBX\nDB^"},
        {"error text missing", "Read0=ENoText", "", "ENoText-entry not found"},
        {"literal target not a number", "Read0=<A>Oops,0", "A", "Oops,0-entry not found"},
        {"number target not a number", "Read0=(1,3)[0,9]#Offs,Next,ErrRange", "1", "Next-entry not found"},
        {"family rule with one comma", "Read0=IsText,1", "",
         "Illegal format in target ceck:\n\n[Values16]\nRead0=IsText,1"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.rules, c.input);
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_GT(r.position, 0) << c.name;
    }
}

TEST_F(ReadRuleTest, ARunThatLeadsBackToItselfEnds)
{
    // There is one loop for each kind of rule: literal, comparison, device family, statement and
    // number. None of them consumes input, so just the step limit can end the run. Where a rule
    // has two possible outcomes, both lead to Read1, so the device and the number read do not
    // matter.
    const char* const loops[] = {
        "Read0=<>1,1\nRead1=<>1,1",
        "Read0=?[1][1],0,1,0\nRead1=?[1][1],0,1,0",
        "Read0=IsVisu,1,1\nRead1=IsVisu,1,1",
        "Read0=CStep,1\nRead1=CStep,1\nCStep=#Var1=1",
        "Read0=(0,3)[0,9]#Offs,1,1\nRead1=(0,3)[0,9]#Offs,1,1",
    };
    for (const char* rules : loops) {
        const Result r = run(rules, "");
        EXPECT_EQ(r.message, "The address rules stopped after 10000 steps at the key Read1: "
                             "they lead back to themselves.")
            << rules;
        // Nothing was consumed, so the position is the first character.
        EXPECT_EQ(r.position, 1);
    }
}

TEST_F(ReadRuleTest, StartsAtTheKeyItIsGiven)
{
    pc.Adr_Bit = 4;
    // The start key need not be a Read key. Read0 would end in an error here, so success proves
    // that it was not visited, and the statement raises Adr_Bit from 4 to 5.
    EXPECT_EQ(run("Read0=EErrBit\nNextMsgBit=CNext,0\nCNext=#Bit=#Bit+1", "", "NextMsgBit").position, 0);
    EXPECT_EQ(pc.Adr_Bit, 5);
}
