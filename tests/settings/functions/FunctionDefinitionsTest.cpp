// Definition files built in code: reading, the parameter-string grammar and the default
// events.
#include "FunctionDefinitions.h"
#include "PrivateProfile.h"
#include "SchemaPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes definition files into a temporary folder and reads them back through the real reader. The
// folder goes away with the fixture.
class FunctionFilesTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& text, const QString& sub = QStringLiteral("program"))
    {
        QDir().mkpath(dir.filePath(sub));
        const QString path = dir.filePath(sub + u'/' + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        // read() reuses the name F.fct, so without this a second read in the same test could be
        // answered from the cached first text.
        PrivateProfile::clearCache();
        return path;
    }
    // Returns the definition and, if asked, the issue bits. The fixed file name matters to the
    // tests: it becomes the function's name when the text gives none.
    FunctionDef read(const QByteArray& text, unsigned* issues = nullptr, const QString& key = QStringLiteral("GB"))
    {
        FunctionDef def;
        const unsigned found = ReadDefinitionFile(write(QStringLiteral("F.fct"), text), key, def);
        if (issues)
            *issues = found;
        return def;
    }
    // The two parameters have the letters K and A, in this order. The parameter-string tests count
    // positions against it.
    FunctionDef constantAndAnalog()
    {
        return read("[Function]\nNumber=10\nGB=Two\n[Parameter1]\nType=constant\n[Parameter2]\nType=analog\n");
    }
    QTemporaryDir dir;
};

}  // namespace

TEST(FunctionKindsTest, TypeLettersIgnoreCaseAndLanguageKeyIsGbButForD)
{
    for (const char* type : {"analog", "Analog", "ANALOG"})
        EXPECT_EQ(ParameterLetter(QString::fromLatin1(type)), 'A') << type;
    // The last entry, float, is not a known type and gives 0 instead of a letter.
    const struct {
        const char* type;
        char letter;
    } kinds[] = {{"constant", 'K'}, {"digital", 'D'}, {"string", 'S'},        {"curve", 'C'},
                 {"textlist", 'T'}, {"page", 'P'},    {"constantstring", 'Q'}, {"float", 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(ParameterLetter(QString::fromLatin1(k.type)), k.letter) << k.type;
    EXPECT_EQ(FunctionLanguageKey(QStringLiteral("D")), QStringLiteral("D"));
    EXPECT_EQ(FunctionLanguageKey(QStringLiteral("F")), QStringLiteral("GB"));
    EXPECT_EQ(FunctionLanguageKey(QStringLiteral("GB")), QStringLiteral("GB"));
}

TEST_F(FunctionFilesTest, ReadsParametersUpToTheFirstGapAndDescriptionLines)
{
    svFUNCT row;
    FunctionDef def;
    // Number is hexadecimal, so 2a is read as 0x2a. There is no Parameter3, so reading ends after
    // two parameters and Parameter4 is ignored without an issue being reported.
    const QString path = write(QStringLiteral("Gap.fct"),
                               "[Function]\nNumber=2a\nD=Deutsch\nGB=English\n"
                               "[DescriptionGB]\nl1\nl2\n[DescriptionD]\nd1\n"
                               "[Parameter1]\nType=constant\nDefault=4\nGB=Count\nD=Anzahl\n"
                               "[Parameter2]\nType=Analog\n[Parameter4]\nType=digital\n");
    EXPECT_EQ(ReadDefinitionFile(path, QStringLiteral("GB"), def, &row), unsigned(NoIssue));
    ASSERT_EQ(def.parameters.size(), 2);
    EXPECT_EQ(def.parameters[0].letter, 'K');
    EXPECT_EQ(def.parameters[0].valueText, QStringLiteral("4"));
    EXPECT_EQ(def.parameters[0].label, QStringLiteral("Count"));
    EXPECT_EQ(def.parameters[1].letter, 'A');
    // Each description line is followed by a space, the last one too, and the same text goes to
    // the row's Comment.
    EXPECT_EQ(def.description, QStringLiteral("l1 l2 "));
    EXPECT_EQ(row.Comment, QStringLiteral("l1 l2 "));
    EXPECT_EQ(def.name, QStringLiteral("English"));
    EXPECT_EQ(row.FktID, 0x2a);

    // The same file read with the other key gives the name, the label and the description section
    // of that language.
    FunctionDef german;
    ReadDefinitionFile(path, FunctionLanguageKey(QStringLiteral("D")), german);
    EXPECT_EQ(german.name, QStringLiteral("Deutsch"));
    EXPECT_EQ(german.parameters[0].label, QStringLiteral("Anzahl"));
    EXPECT_EQ(german.description, QStringLiteral("d1 "));
}

TEST_F(FunctionFilesTest, MissingNumberNameAndUnknownTypeAreReported)
{
    unsigned issues = 0;
    FunctionDef def = read("[Function]\n[Parameter1]\nType=constant\n", &issues);
    // Issues are bits, so two can be reported at once. The definition is still usable: the number
    // is 0 and the name falls back to the file name.
    EXPECT_EQ(issues, unsigned(MissingNumber | MissingName));
    EXPECT_EQ(def.number, 0);
    EXPECT_EQ(def.name, QStringLiteral("F.fct"));
    // A constant without Min and Max accepts 0 only.
    EXPECT_TRUE(ConstantInRange(def.parameters[0], 0));
    EXPECT_FALSE(ConstantInRange(def.parameters[0], 1));
    EXPECT_EQ(def.parameters[0].valueText, QStringLiteral("0"));

    def = read("[Function]\nNumber=1\nGB=X\n[Parameter1]\nType=float\n", &issues);
    // Tests the single bit and leaves open whether others are set. An unknown type also marks the
    // whole definition as broken.
    EXPECT_TRUE(issues & UnknownType);
    EXPECT_TRUE(def.broken);
}

TEST_F(FunctionFilesTest, ProjectFolderHidesProgramFolderCaseBlind)
{
    // The same name with different numbers in the two folders lets ReadFunctionNumber show which
    // file was found.
    write(QStringLiteral("Both.fct"), "[Function]\nNumber=1\n", QStringLiteral("project"));
    write(QStringLiteral("Both.fct"), "[Function]\nNumber=2\n");
    write(QStringLiteral("Only.FCT"), "[Function]\nNumber=3\n");
    const FunctionFolders folders{dir.filePath(QStringLiteral("project")), dir.filePath(QStringLiteral("program")), QString()};
    QString path;
    // The answer tells the folder: 1 for project, 2 for program, 0 for not found.
    EXPECT_EQ(LocateFunctionFile(folders, QStringLiteral("BOTH.fct"), &path), 1);
    EXPECT_EQ(ReadFunctionNumber(path), 1);
    EXPECT_EQ(LocateFunctionFile(folders, QStringLiteral("only.fct"), &path), 2);
    EXPECT_EQ(ReadFunctionNumber(path), 3);
    EXPECT_EQ(LocateFunctionFile(folders, QStringLiteral("None.fct")), 0);
    // Seen from the project folder this path leads to an existing file, yet it is refused: a name
    // must not lead out of its folder.
    EXPECT_EQ(LocateFunctionFile(folders, QStringLiteral("../program/Both.fct")), 0);
}

TEST_F(FunctionFilesTest, ParameterStringsResolveByPosition)
{
    // Knows one object, the analog with id 3. In the first case below the token is K3, but the
    // lookup is made with the definition's letter A, so Level is still found.
    const auto names = [](char letter, qint32 id) {
        return letter == 'A' && id == 3 ? QStringLiteral("Level") : QString();
    };
    // firstEmpty is a position counted from 0, with -1 for none. With K7; the second parameter
    // gets no token, keeps id 0 and no name, and position 1 is reported.
    const struct {
        const char* stored;
        const char* constant;
        qint32 analogId;
        const char* analogName;
        int firstEmpty;
    } cases[] = {
        {"A12;K3;", "12", 3, "Level", -1},     // letters are not compared
        {"K7;", "7", 0, "", 1},                // one token for two parameters
        {"K1;A3;K9;Q5;", "1", 3, "Level", -1},  // surplus tokens ignored
        {"K1;A99;", "1", 99, "", 1},           // unknown id keeps the id, no name
    };
    for (const auto& c : cases) {
        // Resolving changes the definition, so each case starts with a fresh one.
        FunctionDef def = constantAndAnalog();
        ResolveParameterString(def, QString::fromLatin1(c.stored), names);
        EXPECT_EQ(def.parameters[0].valueText, QString::fromLatin1(c.constant)) << c.stored;
        EXPECT_EQ(def.parameters[1].id, c.analogId) << c.stored;
        EXPECT_EQ(def.parameters[1].valueText, QString::fromLatin1(c.analogName)) << c.stored;
        EXPECT_EQ(FirstEmptyParameter(def), c.firstEmpty) << c.stored;
    }
    FunctionDef def = constantAndAnalog();
    // A constant is written by its text and an object by its id, so the analog needs no name here.
    def.parameters[0].valueText = QStringLiteral("3");
    def.parameters[1].id = 1027;
    EXPECT_EQ(BuildParameterString(def), QStringLiteral("K3;A1027;"));
    def.parameters.removeLast();
    def.parameters[0].valueText.clear();
    // An empty constant still writes its letter and separator, which keeps later tokens in their
    // positions.
    EXPECT_EQ(BuildParameterString(def), QStringLiteral("K;"));
}

TEST_F(FunctionFilesTest, LongConstantStringsKeepEveryCharacter)
{
    FunctionDef def = read("[Function]\nNumber=1\nGB=Q\n[Parameter1]\nType=constantstring\n");
    // 500 characters pass through resolving and building without being cut.
    const QString text(500, u'x');
    ResolveParameterString(def, u'Q' + text + u';', {});
    EXPECT_EQ(def.parameters[0].valueText, text);
    EXPECT_EQ(BuildParameterString(def), u'Q' + text + u';');
    // The semicolon ends a token, so a string holding one would be split on the next read.
    EXPECT_FALSE(IsValidConstantString(QStringLiteral("a;b")));
}

TEST_F(FunctionFilesTest, DefaultEventsStopAtCondition63SkipUnknownNamesAndAreMasked)
{
    QByteArray text = "[Function]\nNumber=1\n";
    text += "[Condition1]\nValue=OnVarInput\nDefault=1\n";  // event 1
    text += "[Condition2]\nValue=onvaroutput\nDefault=1\n";  // wrong case: unknown here
    text += "[Condition3]\nValue=OnKeyPressed\nDefault=0\n";  // event 6, not chosen
    text += "[Condition4]\nValue=OnPageOpen\nDefault=1\n";    // event 10, masked away
    // Fills the numbers up to 62 without a gap, so that condition 63 is reached. None of these
    // sections asks for a default.
    for (int n = 5; n <= 62; ++n)
        text += QStringLiteral("[Condition%1]\nValue=Nothing\n").arg(n).toLatin1();
    text += "[Condition63]\nValue=OnAmibInit\nDefault=1\n";  // event 37
    text += "[Condition64]\nValue=OnDmibInit\nDefault=1\n";  // event 38: never read
    const QString path = write(QStringLiteral("Events.fct"), text);
    // Bit 6 is set beforehand and the mask 0x4F would let it through, so its absence from the
    // result shows that old contents are replaced.
    qint32 low = 1 << 6, high = 0;
    ReadDefaultConditions(path, 0x4F, 0xFF, &low, &high);
    // Event 1 is bit 1, which gives 0x2. Event 10 would be 0x400, which the mask 0x4F removes.
    EXPECT_EQ(low, 0x2);
    // The high word starts at event 32, so event 37 is bit 5, or 0x20. Event 38 would add 0x40,
    // which the mask 0xFF lets through, so it would show here if condition 64 were read.
    EXPECT_EQ(high, 0x20);
    EXPECT_TRUE(FunctionFileHasConditions(path));
}
