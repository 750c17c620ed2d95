// Merging a key table into a keyword-table file: line layout, quoting, wrapping, where
// new keys and sections go, and failures that must leave the file as it was.
#include "../GlyphsTestFiles.h"
#include "CKeywordFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace KeywordKind;

// Merges small tables of sKeywordEntry rows into real files in a temporary folder and compares the
// results. A table opens with a section row, its key rows point at local variables, and an empty
// row ends it. WriteKeywordConfig takes the values from those variables, and ReadKeywordConfig
// puts them back for the round trip. It answers 0 on success and 2 in the failing cases here. The
// layout cases skip the disk: writtenLine hands its text straight to MergeKeywordText.
class KeywordWrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CKeywordFile keywords;
};

// The values of the golden merge.
struct GoldenTable {
    QByteArray name = "Beta";
    std::int32_t count = 12;
    std::int32_t oldKey = 0;
    QByteArray far = "near";
    QByteArray quoted = "three words here";
    std::int32_t newKey = 5;
    std::int32_t a = 1;
    // One byte more than the 50 that may stand bare, so this value has to be quoted.
    QByteArray b = QByteArray(51, 'b');
    QByteArray c;
    // The rows hold the addresses of this object's own members. A copied GoldenTable would still
    // point at the original, so build a new one instead of copying.
    sKeywordEntry table[12] = {
        {"GENERAL", Section, 0, nullptr, nullptr},
        {"NAME", Buffer, KeywordState::Write, &name, nullptr},
        {"COUNT", Int, KeywordState::Done, &count, nullptr},  // 1 counts as 3
        {"OLDKEY", Int, KeywordState::Remove, &oldKey, nullptr},
        {"VERYLONGVALUECOLUMNKEY", Buffer, KeywordState::Write, &far, nullptr},
        {"QUOTED", Buffer, KeywordState::Write, &quoted, nullptr},
        {"NEWKEY", Int, KeywordState::Write, &newKey, nullptr},
        {"NEWSEC", Section, KeywordState::Write, nullptr, nullptr},
        {"A", Int, 0, &a, nullptr},
        {"B", Buffer, 0, &b, nullptr},
        {"C", Buffer, 0, &c, nullptr},
        {},
    };
    GoldenTable()
    {
        // 120 letters, from 'a' round to 'p', are too many for one line and force the writer to
        // wrap.
        for (int i = 0; i < 120; ++i)
            c += char('a' + i % 26);
    }
};

TEST_F(KeywordWrite, MergesIntoTheGoldenLayout)
{
    const QString path = dir.filePath("dev.cfg");
    const QByteArray before = readBytes(testData("merge_before.txt"));
    const QByteArray after = readBytes(testData("merge_after.txt"));
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(after.isEmpty());

    // The same text with CRLF and with bare LF line ends must give the same file. The replacement
    // works on a copy, because replace changes the array it is called on.
    for (const QByteArray& input : {before, QByteArray(before).replace("\r\n", "\n")}) {
        writeBytes(path, input);
        // A new table for each round, since a write leaves the key rows at Done and the next one
        // would start from other states.
        GoldenTable t;
        ASSERT_EQ(keywords.WriteKeywordConfig(path, "cfg", t.table), 0);
        EXPECT_EQ(readBytes(path), after);
        // Rows 0 and 7 are the sections and row 11 is the end row, so this covers the nine keys.
        // The OLDKEY row, which asks for a removal, ends as Done too.
        for (int i = 1; i < 11; ++i)
            if (i != 7) {
                EXPECT_EQ(t.table[i].state, KeywordState::Done) << t.table[i].key;
            }
        EXPECT_EQ(folderEntries(dir.path()), QStringList{"dev.cfg"});  // no temporary file left
    }

    // Writing the same values again changes nothing: the layout is stable.
    GoldenTable again;
    ASSERT_EQ(keywords.WriteKeywordConfig(path, "cfg", again.table), 0);
    EXPECT_EQ(readBytes(path), after);
}

// One key line as the writer lays it out for a value.
QByteArray writtenLine(const QByteArray& value)
{
    QByteArray v = value;
    // State 0 on a key row lets the section decide: under a section set to Write, the key is
    // written.
    sKeywordEntry table[] = {{"S", Section, KeywordState::Write, nullptr, nullptr}, {"K", Buffer, 0, &v, nullptr}, {}};
    CKeywordFile keywords;
    QByteArray merged;
    keywords.MergeKeywordText("[S]\r\n", table, &merged);
    // "[S]\r\n" is five bytes. What remains is the key line together with its continuation lines,
    // if the value wrapped.
    return merged.mid(5);
}

TEST(KeywordWriteLayout, QuotesOnlyWhatCannotStandBare)
{
    // "K=" and 22 blanks put the value at column 24, which is also the indent of a continuation
    // line.
    const QByteArray pad = "K=" + QByteArray(22, ' ');
    struct Case {
        const char* name;
        QByteArray value;
        QByteArray line;
    } cases[] = {
        {"50 bare", QByteArray(50, 'x'), pad + QByteArray(50, 'x') + "\r\n"},
        {"51 quoted", QByteArray(51, 'x'), pad + '"' + QByteArray(51, 'x') + "\"\r\n"},
        {"blank", "a b", pad + "\"a b\"\r\n"},
        {"empty", "", pad + "\"\"\r\n"},
        {"semicolon", "a;b", pad + "\"a;b\"\r\n"},
        {"star", "*a", pad + "\"*a\"\r\n"},
        {"panel bytes bare", "\x8E\x99", pad + "\x8E\x99\r\n"},
        {"escapes", "a b\"?\\\a\b\t\v\f\r", pad + "\"a b\\\"\\?\\\\\\a\\b\\t\\v\\f\\r\"\r\n"},
        {"tab", "a\tb", pad + "\"a\\tb\"\r\n"},
        {"leading quote", "\"ab", pad + "\"\\\"ab\"\r\n"},
        {"line feed wraps", "ab\ncd", pad + "\"ab\\n\"\r\n" + QByteArray(24, ' ') + "\"cd\"\r\n"},
        {"line feed at the end", "ab\n", pad + "\"ab\\n\"\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writtenLine(c.value), c.line) << c.name;
}

TEST_F(KeywordWrite, ValuesReadBackAsWritten)
{
    QByteArray every;
    // Codes 1 to 255, so quotes, backslashes and line ends are among them; the zero byte is left
    // out.
    for (int c = 1; c < 256; ++c)
        every += char(c);
    // The value with \w3x and \d065 holds real backslashes. It must come back as those characters
    // and not be taken for escapes.
    const QByteArray values[] = {
        every, every + every + every, QByteArray(3599, 'z'), "a\n\nb\n", "\\w3x\\d065", "  padded  ", "\"", "?",
    };
    const QString path = dir.filePath("round.txt");
    for (const QByteArray& value : values) {
        QByteArray out = value;
        sKeywordEntry write[] = {{"S", Section, KeywordState::Write, nullptr, nullptr}, {"K", Buffer, 0, &out, nullptr}, {}};
        // Start without a file, so that no line of the previous value can be merged in.
        QFile::remove(path);
        ASSERT_EQ(keywords.WriteKeywordConfig(path, "txt", write), 0);
        QByteArray in;
        sKeywordEntry read[] = {{"S", Section, 0, nullptr, nullptr}, {"K", Buffer, 0, &in, nullptr}, {}};
        EXPECT_EQ(keywords.ReadKeywordConfig(path, "txt", read), 0);
        EXPECT_EQ(in, value);
        // Splitting at the line feed leaves the carriage return on the line, so the limit is 79
        // characters plus that one.
        for (const QByteArray& line : readBytes(path).split('\n'))
            EXPECT_LE(line.size(), 80);
    }
}

TEST_F(KeywordWrite, TextKindsAndSectionStates)
{
    const QString path = dir.filePath("kinds.txt");
    writeBytes(path, "[S]\r\nOPT=old\r\nREQ=old\r\nGONE=1\r\n\r\n[KEEP]\r\nX=1\r\n[DROP]\r\nY=1\r\nZ=2\r\n");
    std::optional<QByteArray> opt;  // absent: the key goes
    std::optional<QByteArray> req;  // absent: written empty
    std::int32_t x = 9;
    std::int32_t y = 0;
    sKeywordEntry table[] = {
        {"S", Section, KeywordState::Write, nullptr, nullptr},
        {"OPT", OptionalText, 0, &opt, nullptr},
        {"REQ", Text, 0, &req, nullptr},
        {"KEEP", Section, KeywordState::Skip, nullptr, nullptr},
        {"X", Int, KeywordState::Write, &x, nullptr},
        {"DROP", Section, KeywordState::Remove, nullptr, nullptr},
        {"Y", Int, 0, &y, nullptr},
        {"Z", Int, 0, &y, nullptr},
        {},
    };
    ASSERT_EQ(keywords.WriteKeywordConfig(path, "txt", table), 0);
    const QByteArray pad(20, ' ');
    // GONE is not in the table and keeps its value, but its line is laid out anew at column 24. X
    // stays 1 although the row offers 9, because its section is set to Skip. DROP loses both keys
    // while its section line stays.
    EXPECT_EQ(readBytes(path), "[S]\r\nREQ=" + pad + "\"\"\r\nGONE=" + QByteArray(19, ' ') + "1\r\n\r\n[KEEP]\r\nX="
                                   + QByteArray(22, ' ') + "1\r\n[DROP]\r\n");
}

TEST_F(KeywordWrite, FailuresLeaveTheTargetAsItWas)
{
    std::int32_t v = 1;
    sKeywordEntry table[] = {{"S", Section, KeywordState::Write, nullptr, nullptr}, {"V", Int, 0, &v, nullptr}, {}};

    // A file standing where the folder should be: not even root can write there.
    writeBytes(dir.filePath("plain"), "x");
    EXPECT_EQ(keywords.WriteKeywordConfig(dir.filePath("plain/dev.cfg"), "cfg", table), 2);
    // The target is a folder.
    QDir(dir.path()).mkdir("folder.cfg");
    // The path comes without an extension and "cfg" is added to it, which leads to the folder made
    // above.
    EXPECT_EQ(keywords.WriteKeywordConfig(dir.filePath("folder"), "cfg", table), 2);
    // A missing ini file is never created.
    EXPECT_EQ(keywords.WriteKeywordConfig(dir.filePath("missing.ini"), "INI", table), 2);
    // Nothing to write into a missing file: no empty file is made.
    sKeywordEntry nothing[] = {{"S", Section, KeywordState::Skip, nullptr, nullptr}, {"V", Int, 0, &v, nullptr}, {}};
    EXPECT_EQ(keywords.WriteKeywordConfig(dir.filePath("empty.cfg"), "cfg", nothing), 2);
    // A file the tokenizer cannot get through is not cut short.
    const QByteArray longLine = "[S]\r\nL=" + QByteArray(4000, 'x') + "\r\n[T]\r\nW=1\r\n";
    writeBytes(dir.filePath("long.cfg"), longLine);
    EXPECT_EQ(keywords.WriteKeywordConfig(dir.filePath("long.cfg"), "cfg", table), 2);
    EXPECT_EQ(readBytes(dir.filePath("long.cfg")), longLine);

    // The complete listing also shows that none of the failed calls left a temporary or half-made
    // file.
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"folder.cfg", "long.cfg", "plain"}));
    EXPECT_EQ(readBytes(dir.filePath("plain")), QByteArray("x"));
}

TEST_F(KeywordWrite, NewFileStartsWithAnEmptyLine)
{
    std::int32_t v = 3;
    // Section and key names in small letters are written in capitals.
    sKeywordEntry table[] = {{"s", Section, KeywordState::Write, nullptr, nullptr}, {"v", Int, 0, &v, nullptr}, {}};
    ASSERT_EQ(keywords.WriteKeywordConfig(dir.filePath("new"), "cfg", table), 0);
    EXPECT_EQ(readBytes(dir.filePath("new.cfg")), "\r\n[S]\r\nV=" + QByteArray(22, ' ') + "3\r\n");
}

}  // namespace
