/*
 * Turns PLC addresses into text by a template and reads them back, then checks where templates
 * come from. A directive is "#", letters that name an address field, an optional calculation
 * between § signs, and either a run of U for the digits or a choice in parentheses. Two small
 * helpers wrap the calls, so most checks are one line: fields and template in, text or fields out.
 * The last test follows a template from a profile on disk to the written text.
 */
#include "AddressFormat.h"
#include "FormatTemplate.h"
#include "ProfilePaths.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace {

QString written(const QString& formatTemplate, const PcAddress& pc, quint16 station = 0, int* result = nullptr)
{
    // Starts with other text, so a call that left its output alone would not pass for one that
    // gives an empty result.
    QString text = QStringLiteral("stale");
    const int r = GetPlcFormatString(formatTemplate, pc, station, &text, nullptr);
    if (result)
        *result = r;
    return text;
}

// The address is passed by value and serves as the starting state: fields the text does not supply
// come back as they were given.
PcAddress read(const QString& formatTemplate, const QString& text, PcAddress pc = {}, quint16* station = nullptr)
{
    GetFromFormat(formatTemplate, text, pc, station);
    return pc;
}

}  // namespace

TEST(AddressFormatTest, WritesAndReadsTheTemplateExamples)
{
    PcAddress pc;
    pc.Adr_Base = 10;
    pc.Adr_Offs = 4;
    EXPECT_EQ(written("DB#BUU.DBW#OU", pc), "DB10.DBW4");
    // When writing, the run of U is a minimum width, so a single U still gives both digits of 10.
    // When reading, it is the number of digits taken, which is why the same template reads 1
    // below.
    EXPECT_EQ(written("DB#BU.DBW#OU", pc), "DB10.DBW4");
    PcAddress back = read("DB#BUU.DBW#OU", "DB10.DBW4");
    EXPECT_EQ(back.Adr_Base, 10);
    EXPECT_EQ(back.Adr_Offs, 4);
    EXPECT_EQ(read("DB#BU.DBW#OU", "DB10.DBW4").Adr_Base, 1);  // one digit only

    pc.Adr_Offs = 7;
    EXPECT_EQ(written("#OUUUU", pc), "0007");
    EXPECT_EQ(read("#OUUUU", "0123").Adr_Offs, 123);

    int result = -1;
    // The value picks the alternative, counted from 0. A value outside the list, 5 or -1, writes
    // nothing and returns 0.
    for (auto [format, text, r] : {std::tuple{1, "WORD", 1}, {5, "", 0}, {-1, "", 0}, {0, "BYTE", 1}}) {
        pc.Adr_Frmt = format;
        EXPECT_EQ(written("#F(BYTE|WORD|DWORD)", pc, 0, &result), text) << format;
        EXPECT_EQ(result, r) << format;
    }
    // Alternatives are matched without regard to case.
    EXPECT_EQ(read("#F(BYTE|WORD|DWORD)", "dword").Adr_Frmt, 2);
    EXPECT_EQ(read("#F(BYTE|WORD)", "none", pc).Adr_Frmt, 0);
    EXPECT_EQ(read("#F(BYTE|WORD", "WORD", pc).Adr_Frmt, 0);  // no ")": value 0

    pc.Adr_Offs = 5;
    // Writing applies the calculation and reading undoes it: with *2+1 the value 5 is written as 5
    // * 2 + 1 = 11 and read as (11 - 1) / 2 = 5.
    for (const char* modifier : {"#O§*2§UU", "#O§*2+1§UU", "#O§+3/2-1§UUU"}) {
        const QString text = written(QString::fromUtf8(modifier), pc);
        EXPECT_EQ(read(QString::fromUtf8(modifier), text).Adr_Offs, 5) << modifier << " " << text.toStdString();
    }
    EXPECT_EQ(written(QString::fromUtf8("#O§*2§UU"), pc), "10");
    EXPECT_EQ(written(QString::fromUtf8("#O§*2+1§UU"), pc), "11");
    EXPECT_EQ(written(QString::fromUtf8("#O§/0§UU"), pc), "05");  // division by 0 leaves the value
    EXPECT_EQ(written(QString::fromUtf8("#O§x*§U"), pc), "5");    // malformed steps are passed over
}

TEST(AddressFormatTest, AddressesEveryFieldByItsLetters)
{
    // Nine different values, so a name that led to the wrong field would show. TB and tr both
    // reach the seventh field, and E2, Ex2 and e12 the ninth.
    PcAddress pc{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(written("#LU/#TU/#TBU/#trU/#BU/#BIU/#OU/#FU/#EU", pc), "1/2/7/7/3/6/4/5/8");
    EXPECT_EQ(written("#E2U/#Ex2U/#e12U/#SUU", pc, 42), "9/9/9/42");

    quint16 station = 0;
    const PcAddress back = read("#LU/#TU/#TBU/#BU/#BIU/#OU/#FU/#EU/#E2U/#SUU", "1/2/7/3/6/4/5/8/9/42", {}, &station);
    EXPECT_EQ(back, (PcAddress{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(station, 42);

    char extra = 0;
    pc.Adr_Ext2 = 0x1234;
    GetPlcFormatString("#OU", pc, 0, nullptr, &extra);
    // The extra byte is the low half of the second extension, 0x34 of 0x1234. It is delivered even
    // when no text is asked for.
    EXPECT_EQ(extra, 0x34);

    // Fields the template does not name keep their values; at most nine fields take values.
    const PcAddress kept = read("#OUU", "12", PcAddress{1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(kept, (PcAddress{1, 2, 3, 12, 5, 6, 7, 8, 9}));
    // Nine directives use up the nine values, and the tenth stays in the text as it stands.
    EXPECT_EQ(written("#OU#OU#OU#OU#OU#OU#OU#OU#OU#OU", pc), "444444444#OU");
}

TEST(AddressFormatTest, LiteralTextIsNeverAFormat)
{
    PcAddress pc;
    pc.Adr_Offs = 3;
    // Percent signs in a template are plain text: %s, %d and %n pass through unchanged, and a
    // doubled %% comes out as one.
    struct Case {
        const char* formatTemplate;
        const char* text;
    } cases[] = {
        {"%s%n%%", "%s%n%"},
        {"%d#OUU%x", "%d03%x"},
        {"100%%#OU", "100%3"},
        {"#O(a%%|b%s|c)", ""},       // value 3 is past the alternatives
        {"#F(%%|%s)", "%"},
        {"#UU#OU", "03"},            // an empty name: its directive takes the next value
        {"#OU#(x|y)", ""},           // the choice takes the offset out again
        {"#O-x", "O-x"},             // no U and no choice: the name stays as text
        {"#?OU", "?OU"},             // other first letter: copied as it stands
        {"#O(a|b", ""},
        {"  ,;#OUU end", "  ,;03 end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(QString::fromUtf8(c.formatTemplate), pc), QString::fromUtf8(c.text)) << c.formatTemplate;
}

TEST(AddressFormatTest, ReadingPassesOverLiteralTextAndStopsAtTheEnd)
{
    EXPECT_EQ(read("(DB#BUU)", "DB12").Adr_Base, 12);  // parentheses around the whole template
    PcAddress pc = read("DB#BUU.DBW#OU", "DB1");       // shorter text: the offset is never reached
    EXPECT_EQ(pc.Adr_Base, 1);
    EXPECT_EQ(pc.Adr_Offs, 0);
    pc.Adr_Offs = -7;
    // The sign counts towards the width: -7 in three places is "-07".
    EXPECT_EQ(written("#OUUU", pc), "-07");
    EXPECT_EQ(read("#OUUU", "-07").Adr_Offs, -7);
    EXPECT_EQ(read("#?UU#OU", "AB12").Adr_Offs, 0);
}

TEST(AddressFormatTest, TemplatesComeFromTheProfileOrDriverInfo)
{
    const QString driverInfo = driverInfoPath(fixtureFolder());
    // A template in angle brackets runs from the first "<" to the last ">", so "<a>b>c" gives
    // "a>b". Text without brackets is looked up in the driver info after leading blanks are
    // dropped.
    struct Case {
        const char* text;
        const char* formatTemplate;
    } cases[] = {
        {"x<#LU>y", "#LU"},          {"<DB#BUU.DBW#OU>", "DB#BUU.DBW#OU"}, {"<a>b>c", "a>b"},
        {"<#OU", ""},                {"  ABCD", "#OUUUU"},                {"ABC", "#OUUUU"},
        {"K7V", "M#OUU.#BIU"},       {"XYZ", ""},                         {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTemplateFromText(c.text, driverInfo), c.formatTemplate) << c.text;
    // The extra argument selects another template for the same text.
    EXPECT_EQ(formatTemplateFromText("K7V", driverInfo, 5), "M#OU");

    EXPECT_EQ(profileFormatTemplate(fixtureProfile(), driverInfo), "DB#BUU.DBW#OU");
    TempProfiles profiles;
    EXPECT_EQ(profileFormatTemplate(profiles.write("[GetPlcAnswer]\n"), driverInfo), "");

    // A profile written by hand in the Windows code page keeps its modifier; the same
    // bytes in UTF-8 read alike.
    PcAddress pc;
    pc.Adr_Offs = 5;
    // The sign § is the single byte A7 in the Windows code page and C2 A7 in UTF-8. A lone A7 is
    // not valid UTF-8, which lets a reader tell the two apart.
    const QByteArray windows = "[GetPlcAnswer]\r\nFormatString=<#O\xA7*2\xA7UU>\r\n";
    const QByteArray utf8 = "[GetPlcAnswer]\r\nFormatString=<#O\xC2\xA7*2\xC2\xA7UU>\r\n";
    for (const QByteArray& bytes : {windows, utf8}) {
        // The UTF-8 bytes are two longer, so the size gives each variant a file of its own.
        const QString path = profiles.folder() + QStringLiteral("/cp%1.Prf").arg(bytes.size());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ProfileFile::clearCache();
        const QString formatTemplate = profileFormatTemplate(path, driverInfo);
        EXPECT_EQ(formatTemplate, QString::fromUtf8("#O§*2§UU")) << bytes.size();
        EXPECT_EQ(written(formatTemplate, pc), "10") << bytes.size();
    }
}
