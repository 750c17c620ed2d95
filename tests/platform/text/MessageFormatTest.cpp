#include "FormatMismatch.h"
#include "MessageFormat.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdio>
#include <limits>

namespace {

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(MessageFormat, FormatsTypedInsertsLikePrintf)
{
    const Case cases[] = {
        {"File %s not found", {"a.txt"}, "File a.txt not found"},
        {"%d|%i|%u", {-42, 7, 3000000000u}, "-42|7|3000000000"},
        {"%x %X %#x %#X %o %#o", {255, 255, 255, 0, 8, 8}, "ff FF 0xff 0 10 010"},
        {"[%5d][%-5d][%05d][%+d][% d]", {42, 42, -42, 42, 42}, "[   42][42   ][-0042][+42][ 42]"},
        {"[%.3d][%8.3d][%08.3d][%.0d]", {7, -7, 7, 0}, "[007][    -007][     007][]"},
        {"[%ld][%lu][%lld][%I64d]", {123456L, 99ul, -5LL, 1LL << 40}, "[123456][99][-5][1099511627776]"},
        {"%f %.2f %8.3f %-8.1f|", {3.14159, 2.005, -1.5, 0.25}, "3.141590 2.00   -1.500 0.2     |"},
        {"%e %E %g %G %.0f %#.0f", {12345.678, 0.00012, 0.0001, 1e20, 2.5, 2.0}, "1.234568e+04 1.200000E-04 0.0001 1E+20 2 2."},
        {"%+f %+08.2f %f", {1.0, -3.14159, std::numeric_limits<double>::infinity()}, "+1.000000 -0003.14 inf"},
        {"%c%c%c", {'A', QChar(0x20AC), 0x41}, "A\xE2\x82\xAC" "A"},
        {"[%10s][%-6s][%.2s][%6.2s]", {"right", "left", "cut", "ab cd"}, "[     right][left  ][cu][    ab]"},
        {"100%% done, %s%%", {"50"}, "100% done, 50%"},
        {"Text: %s", {QString::fromUtf8("\xC3\xA4\xC3\xB6\xC3\xBC")}, "Text: \xC3\xA4\xC3\xB6\xC3\xBC"},
        {"%3c|%-3c|%c", {'x', 'y', 0x1F600}, "  x|y  |\xF0\x9F\x98\x80"},
        // Precision never cuts a character in half.
        {"[%.2s]", {QString::fromUtf8("a\xF0\x9F\x98\x80")}, "[a]"},
        // Negative numbers for unsigned conversions wrap in the length's width, as the C library does.
        {"%u %x %hx %llx %lx", {-1, -1, -1, -1LL, -2L}, "4294967295 ffffffff ffff ffffffffffffffff fffffffe"},
        {"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMessage(QString::fromUtf8(c.format), c.args).toStdString(), c.expected) << c.format;
}

// While one lives, the mismatches formatted are collected here instead of failing the test.
class CollectedMismatches {
public:
    CollectedMismatches() : m_before(setFormatMismatchObserver(&collect)) { placeholders().clear(); }
    ~CollectedMismatches() { setFormatMismatchObserver(m_before); }
    static QStringList& placeholders()
    {
        static QStringList list;
        return list;
    }

private:
    static void collect(const QString&, const QString& placeholder) { placeholders().append(placeholder); }
    FormatMismatchObserver m_before;
};

TEST(MessageFormat, MismatchedPlaceholdersRenderVisibly)
{
    const CollectedMismatches mismatches;
    const Case cases[] = {
        // Missing inserts, with and without the defaulted ones that DisplayUserMessage passes.
        {"%s and %d", {}, "<%s?> and <%d?>"},
        {"%s and %5.2f", {"one"}, "one and <%5.2f?>"},
        {"%s %s %s %s", {"a", {}, "c"}, "a <%s?> c <%s?>"},
        // A text where a number belongs.
        {"%d items", {"many"}, "<%d?> items"},
        {"%08.3x|%f|%e", {"ab", "x", ""}, "<%08.3x?>|<%f?>|<%e?>"},
        // A floating value for an integer conversion.
        {"%d", {2.5}, "<%d?>"},
        // %c wants exactly one character.
        {"%c|%c|%c|%c", {"ab", "", -1, 0xD800}, "<%c?>|<%c?>|<%c?>|<%c?>"},
        // Mismatches take their insert: later placeholders stay aligned.
        {"%d %s", {"x", "y"}, "<%d?> y"},
        // Numbers are fine for %s and print in decimal; integers are fine for %f.
        {"%s %s %s %.1f", {-12, 4000000000u, 0.5, 3}, "-12 4000000000 0.5 3.0"},
        // Unknown conversions and a trailing % stay as written and take no insert.
        {"%n %p %y 50%", {"a"}, "%n %p %y 50%"},
        {"%k%s", {"a"}, "%ka"},
        {"%-", {}, "%-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMessage(QString::fromUtf8(c.format), c.args).toStdString(), c.expected) << c.format;
    // Each one rendered visibly is told, as written; an unknown conversion is none.
    EXPECT_EQ(mismatches.placeholders().size(), 15);
    EXPECT_EQ(mismatches.placeholders().mid(0, 3), (QStringList{"%s", "%d", "%5.2f"}));
}

TEST(MessageFormat, HugeFieldsAreCappedNotAllocated)
{
    const QString out = formatMessage(QStringLiteral("%999999999999d|%.99999999f"), {1, 1.0});
    EXPECT_LE(out.size(), 4096);
    EXPECT_TRUE(out.endsWith(u'0'));
}

TEST(MessageFormat, MatchesCLibraryForIntegerAndFloatFields)
{
    // The C library is the reference for the layouts printf texts were written against.
    const char* intFormats[] = {"%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%x", "%#08x", "%-#8X|", "%o", "%#o"};
    const long long ints[] = {0, 1, -1, 42, -42, 65535, 123456789};
    for (const char* f : intFormats) {
        for (long long v : ints) {
            std::string cf = f;
            cf.insert(cf.find_first_of("dxXo"), "ll");
            char expected[64];
            const bool isUnsigned = cf.find_first_of("xXo") != std::string::npos;
            if (isUnsigned && v < 0)
                continue;  // our wrap width differs from a 64-bit C long long on purpose
            std::snprintf(expected, sizeof expected, cf.c_str(), v);
            EXPECT_EQ(formatMessage(QString::fromLatin1(f), {v}).toStdString(), expected) << f << " " << v;
        }
    }
    const char* floatFormats[] = {"%f", "%.0f", "%10.3f", "%-10.2f|", "%+.1f", "%010.4f", "%e", "%.2E", "%g", "%.3g"};
    const double floats[] = {0.0, -0.0, 1.0, -2.5, 0.1, 123456.789, 1e-7, 9.9999e15};
    for (const char* f : floatFormats) {
        for (double v : floats) {
            char expected[128];
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(formatMessage(QString::fromLatin1(f), {v}).toStdString(), expected) << f << " " << v;
        }
    }
}

}  // namespace
