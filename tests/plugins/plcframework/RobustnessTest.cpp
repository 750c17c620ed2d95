// Malformed profiles and templates: every run ends, nothing crashes, errors come as codes.
#include "AddressFormat.h"
#include "ProfileExpression.h"
#include "ProfileRules.h"
#include "ProfileTestSupport.h"
#include "ProtocolList.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace {

// Fragments of the rule, expression and template syntax, so that random texts get past the first
// syntax check more often than random letters would. The comma is listed twice to make it twice as
// likely. CMax, CLoop and ErrRange are keys that the random profiles really contain.
const char* const Pieces[] = {
    "<", ">", "(", ")", "[", "]", ",", ",", "?", "#", "C", "E", "I", "IsText", "IsGraphic", "#Offs", "#Bit",
    "#x", "#Var1", "=", "0", "1", "2", "3", "9", "15", "99999", "4294967295", "-", "+", "*", "/", "D", "H",
    "o", "x", " ", "§", "CMax", "CLoop", "ErrRange", "%s", "%n", "U", "UU", "|", "#O", "#B", "#F", "#S",
};

class Random {
public:
    // A fixed seed repeats the same sequence with one standard library, so a failing case can be
    // run again. The distribution may map the numbers differently in another library.
    explicit Random(unsigned seed) : m_rng(seed) {}
    // Returns 0 to n-1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    QString pieces(int most)
    {
        // Joins between 0 and most fragments, both ends included.
        QString s;
        for (int n = below(most + 1); n > 0; --n)
            s += QString::fromUtf8(Pieces[below(int(std::size(Pieces)))]);
        return s;
    }
    QString rule()
    {
        // Apart from "%", these characters can open a rule, which spreads the cases over the rule
        // kinds. The array's size counts its closing zero, hence the -1 below.
        static const char starts[] = "<([?CEIi%";
        return QChar::fromLatin1(starts[below(int(sizeof starts) - 1)]) + pieces(10);
    }
    QString input()
    {
        static const char chars[] = "0123456789ABCDEFXYZ.DBW ";
        QString s;
        for (int n = below(11); n > 0; --n)
            s += QChar::fromLatin1(chars[below(int(sizeof chars) - 1)]);
        return s;
    }

private:
    std::mt19937 m_rng;
};

// Runs the read rules and then the write rules of one profile on the same address and state, and
// checks what must hold whatever the rules say. The position lies between 0 and one past the
// input, and a failed read leaves a message.
void runBoth(const QString& path, const QString& input)
{
    PcAddress pc;
    ProfileRuleState state;
    QString message;
    const int position = EvalProfileReadRule("Read0", input, "Values16", path, pc, &message, "GB_", state);
    EXPECT_GE(position, 0);
    EXPECT_LE(position, input.size() + 1);
    if (position) {
        EXPECT_FALSE(message.isEmpty());
    }
    QString text;
    int shown = 0;
    // The callback counts its calls. An error code must come with exactly one message shown, and
    // success with none.
    const int code = EvalProfileWriteRule(pc, &text, path, "Values16",
                                          [&shown](unsigned, unsigned, unsigned, const QString&, const QString&,
                                                   const QString&) { return ++shown; },
                                          state);
    EXPECT_TRUE(code >= 0 && code <= 6);
    EXPECT_EQ(shown, code ? 1 : 0);
}

}  // namespace

TEST(RobustnessTest, RandomRuleSectionsEnd)
{
    Random random(20240611);
    TempProfiles profiles;
    for (int i = 0; i < 300; ++i) {
        QString text = QStringLiteral("[Values16]\n");
        // Both rules go into one arg() call, which replaces its markers in a single pass. Chained
        // calls could take a "%3" inside a random rule for a marker and insert the next rule
        // there.
        for (int k = 0; k < 5; ++k)
            text += QStringLiteral("Read%1=%2\nWrite%1=%3\n").arg(k).arg(random.rule(), random.rule());
        // CMax and CLoop get random expressions, which may name each other or themselves.
        text += QStringLiteral("CMax=%1\nCLoop=%2\nFrmt=%3\nShowBit=%4\n[GB_]\nErrRange=%5\n")
                    .arg(random.pieces(4), random.pieces(4), random.pieces(6), random.pieces(2), random.pieces(3));
        const QString path = profiles.write(text);
        for (int j = 0; j < 3; ++j)
            runBoth(path, random.input());
    }
}

TEST(RobustnessTest, EveryCutOfAWorkingRuleEnds)
{
    const ProfileFile fixture(fixtureProfile());
    TempProfiles profiles;
    const QStringList keys = fixture.sectionKeys("Values16");
    for (const QString& key : keys) {
        const QString rule = fixture.getString("Values16", key);
        // Each value is cut at every length from 0 to one short of complete, while the other keys
        // stay whole, so the run can reach the damaged rule through working ones.
        for (qsizetype cut = 0; cut < rule.size(); ++cut) {
            QString text = QStringLiteral("[Values16]\n");
            for (const QString& other : keys)
                text += other + u'=' + (other == key ? rule.left(cut) : fixture.getString("Values16", other)) + u'\n';
            runBoth(profiles.write(text), QStringLiteral("DB10.DBW4"));
        }
    }
}

TEST(RobustnessTest, RandomTemplatesAndExpressionsEnd)
{
    Random random(7);
    for (int i = 0; i < 5000; ++i) {
        const QString formatTemplate = random.pieces(12);
        // The fields mix zero, negative numbers and values above 16 bits, which a stored address
        // can hold in its 32-bit members.
        PcAddress pc{quint16(i), i, -i, i * 7, i % 5, i % 17, 3, -1, 65536};
        QString text;
        GetPlcFormatString(formatTemplate, pc, quint16(i), &text, nullptr);
        quint16 station = 0;
        // The text just formatted, with random characters behind it, leads the parser further into
        // the template than the unrelated input of the next call.
        GetFromFormat(formatTemplate, text + random.input(), pc, &station);
        GetFromFormat(formatTemplate, random.input(), pc, &station);

        ProfileRuleState state;
        const QString expression = random.pieces(12);
        ProfileEvaluator(expression);
        EvalProfileStatement(expression, pc, state);
    }
    // Deep nesting is not recursion.
    ProfileEvaluator(QString(100000, u'(') + u'1' + QString(100000, u')'));
    // The value must survive 100000 levels of parentheses, not merely come back without a crash.
    EXPECT_EQ(ProfileEvaluator(QString(100000, u'(') + u'1' + QString(100000, u')')), 1);
}

TEST(RobustnessTest, GarbageFilesReadAsEmptyProfiles)
{
    TempProfiles profiles;
    QByteArray garbage;
    std::mt19937 rng(3);
    for (int i = 0; i < 4096; ++i)
        garbage.append(char(rng() & 0xFF));
    // The empty write only creates the file and supplies its path. The random bytes are then
    // written directly, because write() would encode them as UTF-8 text.
    const QString path = profiles.write(QString(), QStringLiteral("Profile.Prf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();
    // Writing around TempProfiles also bypasses its cache clearing, so it is done here.
    ProfileFile::clearCache();

    EXPECT_TRUE(ReadProtocolEntries(profiles.folder()).isEmpty());
    PcAddress pc;
    QString message;
    // No rule is found, so nothing is consumed and the position is 1.
    EXPECT_EQ(EvalProfileReadRule("Read0", "DB1", "Values16", path, pc, &message, "GB_"), 1);
    EXPECT_EQ(message, "Read0-entry not found");
}
