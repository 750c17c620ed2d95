// How the lines of a keyword-table file are split into headers, keys, values and comments.
#include "KeywordTokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects the lines up to the end of the text. The End line is left out, but a TooLong line is
// kept as the last one, so back() shows whether the limit was hit.
std::vector<KeywordLine> tokenize(const QByteArray& text, int maxLength = 3600)
{
    // Line ends are made uniform first; the case with CR LF depends on this step.
    const QByteArray normal = normalizeLineEnds(text);
    KeywordTokenizer tokenizer(normal, maxLength);
    std::vector<KeywordLine> lines;
    for (;;) {
        KeywordLine l = tokenizer.next();
        if (l.kind == KeywordLine::End)
            break;
        lines.push_back(l);
        // Nothing is read after an overlong line.
        if (l.kind == KeywordLine::TooLong)
            break;
    }
    return lines;
}

// The first key line of the text.
KeywordLine firstKey(const QByteArray& text)
{
    // Error lines count too, so a test for a good value fails on the kind instead of silently
    // taking a later key. Without either, the caller gets a default line.
    for (const KeywordLine& l : tokenize(text))
        if (l.kind == KeywordLine::Key || l.kind == KeywordLine::Error)
            return l;
    return {};
}

struct ValueCase {
    const char* name;
    QByteArray text;
    QByteArray value;
    QByteArray comment;
};

class TokenizerValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TokenizerValue, ReadsValueAndComment)
{
    const ValueCase& c = GetParam();
    const KeywordLine l = firstKey(c.text);
    // The check stops here on an error line, whose text sits in the comment and would only confuse
    // the comparisons below.
    ASSERT_EQ(l.kind, KeywordLine::Key) << c.name;
    // Keys come back in upper case and without the blanks before "=", so "k  =" also gives K.
    EXPECT_EQ(l.key, QByteArray("K")) << c.name;
    EXPECT_EQ(l.value, c.value) << c.name;
    EXPECT_EQ(l.comment, c.comment) << c.name;
}

// Inside quotes \w3x repeats x three times, but \w3 before the closing quote adds nothing. \d
// takes up to three digits: \d65x gives "Ax", while \d300 exceeds a byte and is dropped. \x4G
// stops at the G and gives byte 4. A bare value ends at a blank or a star, except that a leading
// star belongs to it. An unclosed quote ends with its line, and quoted text on the following lines
// is appended.
INSTANTIATE_TEST_SUITE_P(
    Values, TokenizerValue,
    ::testing::Values(
        ValueCase{"bare", "K=abc\n", "abc", ""},
        ValueCase{"lower case key", "k  =abc\n", "abc", ""},
        ValueCase{"quoted", "K=\"a b\"\n", "a b", ""},
        ValueCase{"escaped quote", "K=\"a\\\"b\"\n", "a\"b", ""},
        ValueCase{"escaped backslash", "K=\"a\\\\b\"\n", "a\\b", ""},
        ValueCase{"escaped question mark", "K=\"a\\?b\"\n", "a?b", ""},
        ValueCase{"repeat", "K=\"\\w3x\"\n", "xxx", ""},
        ValueCase{"repeat two digits", "K=\"\\w12-\"\n", QByteArray(12, '-'), ""},
        ValueCase{"repeat ended by quote", "K=\"a\\w3\"\n", "a", ""},
        ValueCase{"decimal", "K=\"\\d065\"\n", "A", ""},
        ValueCase{"decimal ended early", "K=\"\\d65x\"\n", "Ax", ""},
        ValueCase{"decimal too big", "K=\"a\\d300b\"\n", "ab", ""},
        ValueCase{"octal", "K=\"\\o101\"\n", "A", ""},
        ValueCase{"hex", "K=\"\\x41\"\n", "A", ""},
        ValueCase{"hex one digit", "K=\"\\x4G\"\n", QByteArray("\x04G", 2), ""},
        ValueCase{"control escapes", "K=\"\\n\\t\\r\\a\\b\\f\\v\\0\"\n", QByteArray("\n\t\r\a\b\f\v\0", 8), ""},
        ValueCase{"unknown escape", "K=\"\\q\"\n", "q", ""},
        ValueCase{"no closing quote", "K=\"abc\nL=1\n", "abc", ""},
        ValueCase{"backslash line end", "K=\"ab\\\nL=1\n", "ab", ""},
        ValueCase{"continued", "K=\"abc\"\n   \"def\"\n\t\"ghi\"\nL=1\n", "abcdefghi", ""},
        ValueCase{"comment after quote", "K=\"abc\" ; note\n", "abc", " ; note"},
        ValueCase{"bare starting with star", "K=*abc\n", "*abc", ""},
        ValueCase{"star inside bare", "K=ab*cd\n", "ab", "*cd"},
        ValueCase{"rest ignored", "K=abc def ; c\n", "abc", "; c"},
        ValueCase{"empty", "K=\n", "", ""},
        ValueCase{"empty at end of file", "K=\"\"", "", ""},
        ValueCase{"empty with comment", "K=   ; c\n", "", "; c"},
        ValueCase{"value at end of file", "K=abc", "abc", ""},
        ValueCase{"crlf", "K=abc\r\n", "abc", ""},
        ValueCase{"panel code bytes", "K=\x8E\x99\xFF\n", "\x8E\x99\xFF", ""},
        ValueCase{"colon instead of equals", "K: x\n", "", ": x"}),
    [](const auto& info) {
        QByteArray n(info.param.name);
        n.replace(' ', '_');
        return std::string(n.constData());
    });

TEST(Tokenizer, ReportsColumnsAndLines)
{
    // A header and a key may share a line, so the third line gives two entries, both with line
    // number 3. Columns count from 1: the "a" of abc has 15 characters before it and is reported
    // as 16.
    const auto lines = tokenize("; top\n\n[ sec ] K =    abc   ;c\nL=\"q\"\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].kind, KeywordLine::Comment);
    EXPECT_EQ(lines[1].kind, KeywordLine::Empty);
    EXPECT_EQ(lines[2].kind, KeywordLine::Section);
    EXPECT_EQ(lines[2].section, QByteArray("SEC"));
    EXPECT_EQ(lines[3].kind, KeywordLine::Key);
    EXPECT_EQ(lines[3].section, QByteArray("SEC"));
    EXPECT_EQ(lines[3].line, 3);
    EXPECT_EQ(lines[3].valueColumn, 16);
    EXPECT_EQ(lines[3].commentColumn, 22);
    EXPECT_EQ(lines[4].line, 4);
    EXPECT_EQ(lines[4].valueColumn, 0);  // quoted values report no column
}

TEST(Tokenizer, FaultyLinesKeepTheirText)
{
    // The whole raw text comes back in the comment, so a faulty line is not lost. The end of the
    // file matters: "K=  " is a fault, while "K=" with a line end is an empty value.
    struct Case {
        QByteArray text;
        QByteArray raw;
    } cases[] = {
        {"#bad line\n", "#bad line"},
        {"[a b]\n", "[a b]"},
        {"[]\n", "[]"},
        {"[SEC", "[SEC"},       // end of file in a header
        {"KEY", "KEY"},         // ... in a key
        {"K=  ", "K=  "},       // ... in the blanks after "="
        {"K=\"ab\\", "K=\"ab\\"},  // ... in an escape
    };
    for (const Case& c : cases) {
        const KeywordLine l = firstKey(c.text);
        EXPECT_EQ(l.kind, KeywordLine::Error) << c.text.constData();
        EXPECT_EQ(l.comment, c.raw) << c.text.constData();
        EXPECT_TRUE(l.key.isEmpty());
    }
}

TEST(Tokenizer, StopsAtTheMaximumLength)
{
    // The limit applies to the value alone and is reached at 3600: with 3599 bytes the line
    // passes, although "K=" makes it 3601 long.
    EXPECT_EQ(tokenize("K=" + QByteArray(3599, 'x') + "\n").back().kind, KeywordLine::Key);
    EXPECT_EQ(tokenize("K=" + QByteArray(3600, 'x') + "\n").back().kind, KeywordLine::TooLong);
    // Repeats count with their expanded length: two times 99 is 198, which exceeds 150 although
    // the text itself is short.
    EXPECT_EQ(tokenize("K=\"\\w99x\\w99x\"\n", 150).back().kind, KeywordLine::TooLong);
    // Names have a much smaller limit than values, since 80 bytes are already too many. Section
    // and key share it: 70 and 10 bytes fail together in the next check.
    EXPECT_EQ(tokenize("[" + QByteArray(80, 'S') + "]\n").back().kind, KeywordLine::TooLong);
    EXPECT_EQ(tokenize("[" + QByteArray(70, 'S') + "]\n" + QByteArray(10, 'K') + "=1\n").back().kind,
              KeywordLine::TooLong);
}

}  // namespace
