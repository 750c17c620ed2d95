// Reading keyword-table files into a caller's key table: result codes, kinds, states
// and keep-open reading.
#include "../GlyphsTestFiles.h"
#include "CKeywordFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace KeywordKind;

// Each test gets its own directory and its own reader. The reader is a member because a file kept
// open lives on in it between calls.
class KeywordRead : public ::testing::Test {
protected:
    // Calls without a name share one path, so a later text takes the place of the earlier one
    // within a test.
    QString file(const QByteArray& text, const QString& name = QStringLiteral("dev.cfg"))
    {
        const QString path = dir.filePath(name);
        writeBytes(path, text);
        return path;
    }

    // Members are destroyed in reverse order, so the reader goes first and the directory is
    // removed after it.
    QTemporaryDir dir;
    CKeywordFile keywords;
};

// The table of the result-code cases: NAME with a capacity of 8, COUNT in 0..10 or
// 20..30, MODE a choice.
struct DeviceTable {
    QByteArray name;
    // The start value lies outside both ranges, so it shows clearly when nothing was stored.
    std::int32_t count = -100;
    std::int32_t mode = 0;
    std::int32_t found = -1;
    // The capacity leaves room for one byte less than it says: with 8, "abcdefghij" is stored as
    // "abcdefg".
    std::int32_t nameCapacity = 8;
    // A pair whose lower bound is above its upper bound ends the list, as {1, 0} does here.
    sKeywordRange<std::int32_t> countRanges[3] = {{0, 10}, {20, 30}, {1, 0}};
    sKeywordChoice modes[3] = {{"FAST", 1}, {"SLOW", 2}, {nullptr, 0}};
    // A section entry comes first, its keys follow and an empty entry ends the table. The entries
    // point at members of this same object, so a copy would still write into the original. The
    // last field depends on the kind: capacity, ranges or choices.
    sKeywordEntry table[5] = {
        {"DEV", Section, 0, &found, nullptr},
        {"NAME", Buffer, 0, &name, &nameCapacity},
        {"COUNT", Int, 0, &count, countRanges},
        {"MODE", Choice, 0, &mode, modes},
        {},
    };
};

struct CodeCase {
    const char* name;
    QByteArray text;
    int code;
    int line;  // 0: not checked
};

class KeywordReadCode : public KeywordRead, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(KeywordReadCode, GivesCodeAndLine)
{
    const CodeCase& c = GetParam();
    // Reading changes both the values and the states in the table, so each case needs a fresh one.
    DeviceTable t;
    int line = 0;
    EXPECT_EQ(keywords.ReadKeywordConfig(file(c.text), QStringLiteral("cfg"), t.table, &line), c.code);
    if (c.line) {
        EXPECT_EQ(line, c.line);
    }
}

// These two lines satisfy COUNT and MODE, which leaves a case to vary only what comes before or
// after them. The lower-case "fast" matches the choice FAST.
const QByteArray tail = "COUNT=5\nMODE=fast\n";

// The codes are 0 for success, 3 for an unlisted choice, 4 for a section not found, 5 for missing
// keys, 7 for a faulty line, key or value, 8 for a text too long, 9 below and 10 above the range.
// COUNT=15 lies between 0..10 and 20..30 and counts as below. Reading ends with the last awaited
// key, so FOO=1 is a fault before it but goes unseen after it. With several faults the first one
// decides: COUNT=99 gives 10 although MODE would give 3.
INSTANTIATE_TEST_SUITE_P(
    Codes, KeywordReadCode,
    ::testing::Values(
        CodeCase{"all", "[DEV]\nNAME=x\n" + tail, 0, 0},
        CodeCase{"all crlf", crlf("; c\n[dev]\nname = x\n" + tail), 0, 0},
        CodeCase{"choice not in list", "[DEV]\nNAME=x\nCOUNT=5\nMODE=medium\n", 3, 4},
        CodeCase{"no key", "[OTHER]\nNAME=x\n", 4, 0},
        CodeCase{"empty file", "", 4, 0},
        CodeCase{"keys missing", "[DEV]\nNAME=x\n", 5, 0},
        CodeCase{"unknown key before the last", "[DEV]\nNAME=x\nFOO=1\n" + tail, 7, 3},
        CodeCase{"unknown key after the last", "[DEV]\nNAME=x\n" + tail + "FOO=1\n", 0, 0},
        CodeCase{"key twice", "[DEV]\nCOUNT=5\nCOUNT=6\nNAME=x\nMODE=fast\n", 7, 3},
        CodeCase{"number not a number", "[DEV]\nNAME=x\nCOUNT=5x\nMODE=fast\n", 7, 3},
        CodeCase{"number empty", "[DEV]\nNAME=x\nCOUNT=\nMODE=fast\n", 7, 3},
        CodeCase{"number empty with comment", "[DEV]\nNAME=x\nCOUNT=   ; none\nMODE=fast\n", 7, 3},
        CodeCase{"faulty line in section", "[DEV]\nNAME=x\n#what\n" + tail, 7, 3},
        CodeCase{"faulty line elsewhere", "[OTHER]\n#what\n[DEV]\nNAME=x\n" + tail, 0, 0},
        CodeCase{"text cut", "[DEV]\nNAME=abcdefghij\n" + tail, 8, 2},
        CodeCase{"too long for the component", "[DEV]\nNAME=" + QByteArray(3600, 'x') + "\n" + tail, 8, 2},
        CodeCase{"below range", "[DEV]\nNAME=x\nCOUNT=-1\nMODE=fast\n", 9, 3},
        CodeCase{"above range", "[DEV]\nNAME=x\nCOUNT=31\nMODE=fast\n", 10, 3},
        CodeCase{"between ranges", "[DEV]\nNAME=x\nCOUNT=15\nMODE=fast\n", 9, 3},
        CodeCase{"second range", "[DEV]\nNAME=x\nCOUNT=25\nMODE=fast\n", 0, 0},
        CodeCase{"first fault wins", "[DEV]\nNAME=x\nCOUNT=99\nMODE=medium\n", 10, 3}),
    [](const auto& info) {
        // Test names may not contain blanks, so they become underscores.
        QByteArray n(info.param.name);
        n.replace(' ', '_');
        return std::string(n.constData());
    });

TEST_F(KeywordRead, MissingFileGivesOne)
{
    DeviceTable t;
    int line = 0;
    EXPECT_EQ(keywords.ReadKeywordConfig(dir.filePath("none.cfg"), "cfg", t.table, &line), 1);
    // The line is set even though no line was read.
    EXPECT_EQ(line, 1);
}

TEST_F(KeywordRead, RepeatedKeyKeepsTheFirstValue)
{
    DeviceTable t;
    // The second COUNT makes the call fail, but the read goes on: NAME, which stands after the
    // fault, is still stored.
    keywords.ReadKeywordConfig(file("[DEV]\nCOUNT=5\nCOUNT=6\nNAME=x\nMODE=fast\n"), "cfg", t.table);
    EXPECT_EQ(t.count, 5);
    EXPECT_EQ(t.name, QByteArray("x"));
}

TEST_F(KeywordRead, FaultsLeaveValuesAsTheKindSays)
{
    DeviceTable t;
    // Two faults in one section show that each kind has its own way to fail, and that MODE is
    // still read after both.
    keywords.ReadKeywordConfig(file("[DEV]\nNAME=abcdefghij\nCOUNT=15\nMODE=slow\n"), "cfg", t.table);
    EXPECT_EQ(t.name, QByteArray("abcdefg"));  // cut and stored
    EXPECT_EQ(t.count, -100);                  // out of range: not stored
    EXPECT_EQ(t.mode, 2);
    EXPECT_EQ(t.table[1].state, KeywordState::Failed);
    EXPECT_EQ(t.table[2].state, KeywordState::Failed);
    EXPECT_EQ(t.table[3].state, KeywordState::Done);
    EXPECT_EQ(t.found, 1);
}

TEST_F(KeywordRead, ExtensionIsReplacedAndMatchedInAnyCase)
{
    DeviceTable t;
    file("[DEV]\nNAME=x\n" + tail, QStringLiteral("Dev.CFG"));
    // The given extension is replaced, so Dev.txt leads to Dev.CFG. The next call uses the same
    // table again, because the states left by one read do not hinder the next.
    EXPECT_EQ(keywords.ReadKeywordConfig(dir.filePath("Dev.txt"), "cfg", t.table), 0);
    EXPECT_EQ(keywords.ReadKeywordConfig(dir.filePath("dev"), "Cfg", t.table), 0);
}

TEST_F(KeywordRead, GlobalAndInfoPassOverUnknownKeys)
{
    // In these two sections an unknown key is passed over, where [DEV] would give 7. A repeated
    // key is still a fault.
    for (const char* section : {"GLOBAL", "INFO"}) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        sKeywordEntry table[] = {
            {section, Section, 0, nullptr, nullptr}, {"A", Int, 0, &a, nullptr}, {"B", Int, 0, &b, nullptr}, {}};
        const QByteArray text = QByteArray("[") + section + "]\nA=1\nUNKNOWN=3\nB=2\n";
        EXPECT_EQ(keywords.ReadKeywordConfig(file(text), "cfg", table), 0) << section;
        EXPECT_EQ(b, 2);
        const QByteArray twice = QByteArray("[") + section + "]\nA=1\nA=3\nB=2\n";
        EXPECT_EQ(keywords.ReadKeywordConfig(file(twice), "cfg", table), 7) << section;
    }
}

// One key of every kind, read and then formatted as the writer would write it.
struct AllKinds {
    // The switches start at -1 so that a stored 0 or 1 can be told from an untouched value.
    std::int32_t s2 = -1, s3 = -1, i4 = 0, l5 = 0, c14 = 0, c16 = 0;
    std::uint8_t b6 = 0, bh7 = 0, bc15 = 0;
    std::uint16_t w8 = 0, wh9 = 0;
    char c10 = 0;
    double d11 = 0;
    QByteArray buf12;
    // The optional tells an absent text from an empty one. The last member starts with "old" so
    // that its clearing can be seen.
    std::optional<QByteArray> t13, o17, t18, o19 = QByteArray("old");
    sKeywordChoice choices[3] = {{"FAST", 1}, {"SLOW", 2}, {nullptr, 0}};
    // The tests address entries by position, and the number in a key is one more than its index:
    // T13 is table[12]. Inserting an entry in the middle would shift those indexes and the list of
    // written values.
    sKeywordEntry table[20] = {
        {"ALL", Section, 0, nullptr, nullptr},
        {"S2", Switch, 0, &s2, nullptr},
        {"S3", Switch2, 0, &s3, nullptr},
        {"I4", Int, 0, &i4, nullptr},
        {"L5", Long, 0, &l5, nullptr},
        {"B6", Byte, 0, &b6, nullptr},
        {"BH7", ByteHex, 0, &bh7, nullptr},
        {"W8", Word, 0, &w8, nullptr},
        {"WH9", WordHex, 0, &wh9, nullptr},
        {"C10", Char, 0, &c10, nullptr},
        {"D11", Double, 0, &d11, nullptr},
        {"BUF12", Buffer, 0, &buf12, nullptr},
        {"T13", Text, 0, &t13, nullptr},
        {"C14", Choice, 0, &c14, choices},
        {"BC15", ByteChoice, 0, &bc15, choices},
        {"C16", Choice2, 0, &c16, choices},
        {"O17", OptionalText, 0, &o17, nullptr},
        {"T18", Text2, 0, &t18, nullptr},
        {"O19", OptionalText2, 0, &o19, nullptr},
        {},
    };
};

TEST_F(KeywordRead, ReadsAndFormatsEveryKind)
{
    AllKinds k;
    // The text is loose on purpose: switches and hex digits in mixed case, a plus sign, a word for
    // a single character and a number with letters behind it. Zed gives 'Z', and 2.5e1xyz gives 25
    // because the tail is ignored.
    const QByteArray text =
        "[ALL]\nS2=yes\nS3=Off\nI4=-12\nL5=+7\nB6=200\nBH7=fF\nW8=65535\nWH9=1a2B\nC10=Zed\n"
        "D11=2.5e1xyz\nBUF12=hello\nT13=text\nC14=slow\nBC15=FAST\nC16=fast\nO17=opt\n";
    // The code 5 does not undo anything; all keys that were present keep their values.
    EXPECT_EQ(keywords.ReadKeywordConfig(file(text), "cfg", k.table), 5);  // T18 and O19 missing
    EXPECT_EQ(k.s2, 1);
    EXPECT_EQ(k.s3, 0);
    EXPECT_EQ(k.i4, -12);
    EXPECT_EQ(k.l5, 7);
    EXPECT_EQ(k.b6, 200);
    EXPECT_EQ(k.bh7, 0xFF);
    EXPECT_EQ(k.w8, 65535);
    EXPECT_EQ(k.wh9, 0x1A2B);
    EXPECT_EQ(k.c10, 'Z');
    EXPECT_DOUBLE_EQ(k.d11, 25.0);
    EXPECT_EQ(k.buf12, QByteArray("hello"));
    EXPECT_EQ(k.t13, QByteArray("text"));
    EXPECT_EQ(k.c14, 2);
    EXPECT_EQ(k.bc15, 1);
    EXPECT_EQ(k.c16, 1);
    EXPECT_EQ(k.o17, QByteArray("opt"));
    EXPECT_EQ(k.t18, QByteArray("?"));  // a required text that was not read
    EXPECT_FALSE(k.o19.has_value());    // an optional text that was not read
    EXPECT_EQ(k.table[17].state, KeywordState::Failed);

    // Writing gives one fixed form, not the text that was read: yes becomes ON, +7 becomes 7, fF
    // becomes FF and slow becomes SLOW as spelled in the choices. Index 0 is the section and has
    // no text.
    const char* written[] = {nullptr, "ON", "OFF", "-12", "7", "200", "FF", "65535", "1A2B", "Z", "25.000000",
                             "hello", "text", "SLOW", "FAST", "FAST", "opt", "?"};
    for (int i = 1; i <= 17; ++i) {
        QByteArray out;
        EXPECT_EQ(CKeywordFile::FormatKeywordValue(k.table[i], &out), 1) << k.table[i].key;
        EXPECT_EQ(out, QByteArray(written[i])) << k.table[i].key;
    }
    // The old content shows which calls leave the buffer alone. An absent optional text gives 0
    // and a section gives 1, and neither touches it.
    QByteArray out("unchanged");
    EXPECT_EQ(CKeywordFile::FormatKeywordValue(k.table[18], &out), 0);  // absent optional text
    EXPECT_EQ(CKeywordFile::FormatKeywordValue(k.table[0], &out), 1);   // a section
    EXPECT_EQ(out, QByteArray("unchanged"));
    k.t13.reset();
    EXPECT_EQ(CKeywordFile::FormatKeywordValue(k.table[12], &out), 0);  // absent text empties the buffer
    EXPECT_TRUE(out.isEmpty());
    // No choice has the value 9, so there is no word to write.
    k.c14 = 9;
    EXPECT_EQ(CKeywordFile::FormatKeywordValue(k.table[13], &out), 0);  // value not in the choices
    sKeywordEntry noBuffer{"X", Buffer, 0, nullptr, nullptr};
    EXPECT_EQ(CKeywordFile::FormatKeywordValue(noBuffer, &out), 0);
}

TEST_F(KeywordRead, NumbersOutsideTheirTypeAreRefused)
{
    // A well-formed number too large for its type gives 10 and one too small gives 9; hex 100 is
    // 256, one more than a byte holds. Twenty nines exceed even 64 bits and still give 10, so
    // nothing wraps around. B6=-1 gives 7 and not 9, because the sign itself is refused there.
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"B6=256", 10}, {"BH7=100", 10}, {"W8=65536", 10}, {"WH9=10000", 10},
        {"I4=2147483648", 10}, {"I4=-2147483649", 9}, {"I4=99999999999999999999", 10},
        {"I4=2147483647", 0}, {"B6=-1", 7}, {"S2=maybe", 7}, {"C10=", 7}, {"I4=+", 7},
    };
    for (const Case& c : cases) {
        AllKinds k;
        for (int i = 1; i < 19; ++i)
            k.table[i].state = KeywordState::Skip;  // only the key of the case is read
        const QByteArray key = QByteArray(c.text).split('=')[0];
        sKeywordEntry* entry = nullptr;
        for (int i = 1; i < 19; ++i)
            if (key == k.table[i].key)
                entry = &k.table[i];
        ASSERT_NE(entry, nullptr);
        // With this state the reader keeps the key states set here instead of starting them
        // afresh. Only the entry with state 0 is awaited, so a good value gives 0 and not 5 for
        // the other keys.
        k.table[0].state = KeywordState::OwnStates;
        entry->state = 0;
        EXPECT_EQ(keywords.ReadKeywordConfig(file(QByteArray("[ALL]\n") + c.text + "\n"), "cfg", k.table), c.code)
            << c.text;
        if (c.code) {
            EXPECT_EQ(entry->state, KeywordState::Failed) << c.text;
        }
    }
}

TEST_F(KeywordRead, SectionStates)
{
    std::int32_t skipped = 7;
    std::int32_t own = 7;
    std::int32_t mine = 7;
    std::int32_t skipFound = -1;
    // A skipped section passes its state on to its keys: K is not stored, the unknown X=2 is no
    // fault, and the found flag goes from -1 to 0. In OWN each key keeps its own state, so A=3 is
    // passed over while B is read.
    sKeywordEntry table[] = {
        {"SKIP", Section, KeywordState::Skip, &skipFound, nullptr},
        {"K", Int, 0, &skipped, nullptr},
        {"OWN", Section, KeywordState::OwnStates, nullptr, nullptr},
        {"A", Int, KeywordState::Remove, &own, nullptr},  // neither read nor awaited
        {"B", Int, 0, &mine, nullptr},
        {},
    };
    EXPECT_EQ(keywords.ReadKeywordConfig(file("[SKIP]\nK=1\nX=2\n[OWN]\nA=3\nB=4\n"), "cfg", table), 0);
    EXPECT_EQ(skipped, 7);
    EXPECT_EQ(table[1].state, KeywordState::Skip);
    EXPECT_EQ(skipFound, 0);
    EXPECT_EQ(own, 7);
    EXPECT_EQ(table[3].state, KeywordState::Remove);
    EXPECT_EQ(mine, 4);
    EXPECT_EQ(table[4].state, KeywordState::Done);
}

TEST_F(KeywordRead, RangeListWithoutPairsStoresNothing)
{
    std::int32_t value = 5;
    // The end mark comes first, so no value can match. That differs from a null list, which means
    // no range check: here the key counts as done with code 0, but 9 is not stored.
    const sKeywordRange<std::int32_t> none[] = {{1, 0}};
    sKeywordEntry table[] = {{"S", Section, 0, nullptr, nullptr}, {"V", Int, 0, &value, none}, {}};
    EXPECT_EQ(keywords.ReadKeywordConfig(file("[S]\nV=9\n"), "cfg", table), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(table[1].state, KeywordState::Done);
}

TEST_F(KeywordRead, KeepOpenReadingContinuesWhereItStopped)
{
    const QString path = file("[A]\na=1\n[X]\nx=9\n[B]\nb=2\n");
    std::int32_t a = 0, b = 0, x = 0;
    // This state makes the first call only open the file. It must be set back to 0 before the same
    // table can read.
    sKeywordEntry tableA[] = {{"A", Section, KeywordState::KeepOpen, nullptr, nullptr}, {"A", Int, 0, &a, nullptr}, {}};
    sKeywordEntry tableB[] = {{"B", Section, 0, nullptr, nullptr}, {"B", Int, 0, &b, nullptr}, {}};
    sKeywordEntry tableX[] = {{"X", Section, 0, nullptr, nullptr}, {"X", Int, 0, &x, nullptr}, {}};
    int line = 0;

    EXPECT_EQ(keywords.ReadKeywordConfig(path, "cfg", tableA, &line), 0);
    EXPECT_TRUE(keywords.isKeptOpen());
    EXPECT_EQ(a, 0);  // opening reads nothing
    QFile::remove(path);  // the kept file is read from what was opened

    // From here on the calls share one position in the kept text, so the order of the reads
    // matters.
    tableA[0].state = 0;
    EXPECT_EQ(keywords.ReadKeywordConfig(path, "cfg", tableA, &line), 0);
    EXPECT_EQ(a, 1);
    // B is not next: the read stops at [X] and the next read starts there.
    EXPECT_EQ(keywords.ReadKeywordConfig(path, "cfg", tableB, &line), 4);
    // The failed search for B did not pass over [X], so this read still finds it.
    EXPECT_EQ(keywords.ReadKeywordConfig(path, "cfg", tableX, &line), 0);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(keywords.ReadKeywordConfig(path, "cfg", tableB, &line), 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(line, 6);

    // Closing is also a call of its own that reads nothing. Afterwards the path is opened anew,
    // and the deleted file gives 1.
    tableA[0].state = KeywordState::CloseKept;
    EXPECT_EQ(keywords.ReadKeywordConfig(path, "cfg", tableA, &line), 0);
    EXPECT_FALSE(keywords.isKeptOpen());
    tableA[0].state = 0;
    EXPECT_EQ(keywords.ReadKeywordConfig(path, "cfg", tableA, &line), 1);  // gone now
}

}  // namespace
