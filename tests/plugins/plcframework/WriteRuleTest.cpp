/*
 * Checks how the write rules of a profile section turn a PC address into text. Each test sets
 * fields of pc or state and mostly goes through run, which writes the given rule lines to a
 * temporary profile under [Values16], evaluates that section and returns the code with the text.
 * Messages land in shown by way of the sink, so a test can tell a silent run from a reported one.
 * pc, state and shown last for a whole test, so a value set for one case stays for the next unless
 * it is reset.
 */
#include "ProfileRules.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One call of the message sink. run fills it by position, so the members must keep the order of
// the sink's parameters.
struct Shown {
    unsigned textId, captionId, boxType;
    QString insert1, insert2, insert3;
};

class WriteRuleTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        QString text;
    };

    Result run(const QString& rules, bool withSink = true)
    {
        const QString path = profiles.write(QStringLiteral("[Values16]\n") + rules + u'\n');
        ProfileMessageSink sink;
        if (withSink)
            sink = [this](unsigned id, unsigned caption, unsigned box, const QString& a, const QString& b,
                          const QString& c) {
                shown.push_back({id, caption, box, a, b, c});
                return 1;
            };
        // The text starts as "stale" so that an expected empty text proves the evaluation cleared
        // it, as the cases that fail in Write0 do.
        QString text = QStringLiteral("stale");
        const int code = EvalProfileWriteRule(pc, &text, path, QStringLiteral("Values16"), sink, state);
        return {code, text};
    }

    TempProfiles profiles;
    ProfileRuleState state;
    PcAddress pc;
    std::vector<Shown> shown;
};

}  // namespace

TEST_F(WriteRuleTest, BuildsTheAddressText)
{
    pc.Adr_Base = 10;
    pc.Adr_Offs = 4;
    QString text;
    EXPECT_EQ(EvalProfileWriteRule(pc, &text, fixtureProfile(), "Values16", {}, state), 0);
    EXPECT_EQ(text, "DB10.DBW4; INT");  // the fixture's Values16 has a format list

    // After a number's brackets come the format, the least width and the next rule, where 0 ends
    // the run. With h,4 the offset 26 (1*16+10) gives 001a; with d,5 the sign counts towards the
    // width, so -7 gives -0007; -1 in hexadecimal shows all 32 bits. Blanks inside < > are kept,
    // those inside [ ] are not significant.
    struct Case {
        const char* rule;
        qint32 offs;
        const char* text;
    } cases[] = {
        {"Write0=[#Offs],h,4,0", 26, "001a"},     {"Write0=[#Offs],H,4,0", 26, "001A"},
        {"Write0=[#Offs],F,1,0", 255, "FF"},      {"Write0=[#Offs],f,0,0", 255, "ff"},
        {"Write0=[#Offs],o,4,0", 8, "0010"},      {"Write0=[#Offs],8,0,0", 8, "10"},
        {"Write0=[#Offs],d,5,0", -7, "-0007"},    {"Write0=[#Offs],,3,0", 7, "007"},
        {"Write0=[#Offs],1,0,0", 123, "123"},     {"Write0=[#Offs],h,0,0", -1, "ffffffff"},
        {"Write0=[ # Offs * 2 ],D,0,0", 21, "42"}, {"Write0=[COffs],d,0,0\nCOffs=#Offs+1", 1, "2"},
        {"Write0=< M W >,1\nWrite1=[#Offs],d,0,0", 3, " M W 3"},
        {"Write0=[#Offs],d,99999,0", 1, nullptr},  // widths are cut to 255 characters
    };
    for (const Case& c : cases) {
        pc.Adr_Offs = c.offs;
        const Result r = run(c.rule);
        EXPECT_EQ(r.code, 0) << c.rule;
        // A null text stands for the cut width: 254 zeros and the digit 1 make 255 characters.
        if (c.text)
            EXPECT_EQ(r.text, c.text) << c.rule;
        else
            EXPECT_EQ(r.text, QString(254, u'0') + u'1') << c.rule;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(WriteRuleTest, AppendsBitAndFormatUnlessTheSuffixSwitchIsSet)
{
    pc.Adr_Offs = 26;
    pc.Adr_Bit = 3;
    pc.Adr_Frmt = 1;
    // The names in Frmt are separated by '@' and counted from 0, so Adr_Frmt 1 gives REAL.
    const QString rules = "Write0=[#Offs],d,0,0\nShowBit=010010100012\nFrmt=Word INT@REAL@WORD";
    EXPECT_EQ(run(rules).text, "26; Bit 3; REAL");

    state.suffixSwitch = true;
    EXPECT_EQ(run(rules).text, "26");
    state.suffixSwitch = false;

    // The list has three names, so 7 finds none: the separator is still written, with nothing
    // after it.
    pc.Adr_Frmt = 7;
    EXPECT_EQ(run(rules).text, "26; Bit 3; ");
    EXPECT_EQ(run("Write0=[#Offs],d,0,0\nShowBit=\nFrmt=").text, "26");
}

TEST_F(WriteRuleTest, ComparisonsAndFamiliesChooseTheNextRule)
{
    // The first target is taken when the device family matches, the second otherwise: family 2
    // goes to Write2, family 0 to Write5.
    const QString rules = "Write0=IsGraphic,2,5\nWrite2=<two>,0\nWrite5=<five>,0";
    EXPECT_EQ(run(rules).text, "five");  // no record loaded yet: family 0
    state.deviceFamily = 2;
    EXPECT_EQ(run(rules).text, "two");

    // A bit of -1 compared with 15 takes the first of the three targets. The middle one is for
    // equal values, as the loop case of the next test shows.
    pc.Adr_Bit = -1;
    EXPECT_EQ(run("Write0=?[#Bit][15],1,2,2\nWrite1=<big>,0\nWrite2=<small>,0").text, "big");
}

TEST_F(WriteRuleTest, AFailingRunReportsThroughTheSinkAndKeepsItsText)
{
    // Text built before the failing rule is kept: Write0=<DB>,1 yields DB, then the missing Write1
    // ends the run with code 3. A null message means that the sink must not be called.
    struct Case {
        const char* name;
        const char* rules;
        int code;
        const char* text;
        const char* message;
    } cases[] = {
        {"missing rule", "Write0=<DB>,1", 3, "DB", "[Values16]\nWrite1-entry not found"},
        {"missing key", "Write0=<DB>,1\nWrite1=[CBase],d,0,0", 3, "DB", "[Values16]\nCBase-entry not found"},
        {"literal without comma", "Write0=<DB>1", 1, "", "[Values16]\nSyntax Error: Write0=<DB>1"},
        {"number without ]", "Write0=[#Offs,d,0,0", 1, "", "[Values16]\nSyntax Error: Write0=[#Offs,d,0,0"},
        {"number with too few commas", "Write0=[#Offs],d,0", 1, "", "[Values16]\nSyntax Error: Write0=[#Offs],d,0"},
        {"unknown format", "Write0=<A>,1\nWrite1=[#Offs],x,0,0", 1, "A",
         "[Values16]\nWrite1=[#Offs],x,0,0\noctal/decimal/hexadecimal?"},
        {"unknown rule", "Write0=EErr", 1, "", "[Values16]\nSyntax Error: Write0=EErr"},
        {"family with one comma", "Write0=<A>,1\nWrite1=IsText,2", 6, "A",
         "Illegal format in target ceck:\n\n[Values16]\nWrite1=IsText,2"},
        {"duplicate key: the first counts", "Write0=<x>,0\nWrite0=?[1][1],0,0,0", 0, "x", nullptr},
        {"loop", "Write0=<>,1\nWrite1=?[1][1],0,1,0", 1, "",
         "[Values16]\nThe address rules stopped after 10000 steps at the key Write1: they lead back to themselves."},
    };
    for (const Case& c : cases) {
        shown.clear();
        const Result r = run(c.rules);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        if (!c.message) {
            EXPECT_TRUE(shown.empty()) << c.name;
            continue;
        }
        // This has to stop the test on failure, because shown[0] is read next.
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].textId, 1171u);
        EXPECT_EQ(shown[0].captionId, 51554u);
        EXPECT_EQ(shown[0].boxType, 0u);
        EXPECT_EQ(shown[0].insert1, c.message) << c.name;
        EXPECT_TRUE(shown[0].insert2.isEmpty() && shown[0].insert3.isEmpty());
    }

    // Without the host's message function nothing is shown, and the text still comes back.
    const Result quiet = run("Write0=<DB>,1", false);
    EXPECT_EQ(quiet.code, 3);
    EXPECT_EQ(quiet.text, "DB");
}
