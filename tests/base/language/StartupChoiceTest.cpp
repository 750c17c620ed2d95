/*
 * Tests which language pack the program takes at start-up and what it writes back to its settings.
 * Each case in the table prepares a folder of packs, a stored name and a locale, runs
 * ChooseStartupLanguage and compares the settings, the current pack and the list's current entry.
 * Separate tests cover how a locale name leads to a pack, which environment variable supplies it,
 * and a pack that is chosen but can't be loaded.
 */
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "PackFixture.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>

namespace {

struct Pack {
    const char* name;
    const char* version;
};

// The expected choice and the expected setting are separate fields because they can differ: when
// nothing is usable, start-up fails but the stored name stays.
struct ChoiceCase {
    const char* title;
    const char* stored;  // "DLLName" before start-up; nullptr = no key
    std::vector<Pack> packs;
    const char* chosen;   // nullptr = start-up fails
    const char* written;  // "DLLName" afterwards; nullptr = no key
    const char* locale = "C.UTF-8";  // LC_ALL of the start
};

// Sets LC_ALL for one case and puts the old value back.
class ScopedLocaleEnv {
public:
    // The old state has two parts, since a variable that is set but empty is not the same as one
    // that is unset. A null value removes the variable. The name is kept as a pointer, so it must
    // outlive the object, as a literal does.
    ScopedLocaleEnv(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedLocaleEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// GoogleTest finds this by argument type and shows the title of a failed case instead of its raw
// bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.title; }

class StartupChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StartupChoiceTest, ChoosesAndWritesBack)
{
    const ChoiceCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    // Each pack has its own file name as its comment, so its text 28 reads "LNGD.lng caption", for
    // example, and shows which pack was really loaded.
    for (const Pack& p : c.packs)
        ASSERT_TRUE(writeNamedPack(dir, p.name, QString::fromLatin1(p.name), p.version));
    const QString ini = tmp.filePath("vistrel.ini");
    ProgramSettings::setFile(ini);
    if (c.stored)
        ProgramSettings::writeString("Application Language", "DLLName", c.stored);
    // The current pack and library name are global and would otherwise carry over from the case
    // before.
    setCurrentLanguagePack(nullptr);
    setLanguageLibraryName({});

    ScopedLocaleEnv locale("LC_ALL", c.locale);
    CLanguageDllList list(tmp.path());
    QString error;
    const bool ok = ChooseStartupLanguage(list, &error);

    // Asked separately because reading a missing key and reading an empty one could look the same.
    const bool hasKey = PrivateProfile(ini).hasKey("Application Language", "DLLName");
    // The setting is checked before the early return below, so failing starts are covered too.
    if (c.written) {
        ASSERT_TRUE(hasKey);
        EXPECT_EQ(ProgramSettings::getString("Application Language", "DLLName"), c.written);
    } else {
        EXPECT_FALSE(hasKey);
    }
    if (!c.chosen) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        // After a failed start there is still a current pack object, but it holds no texts.
        EXPECT_EQ(currentLanguagePack()->size(), 0);
        return;
    }
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(languageLibraryName(), c.chosen);
    EXPECT_EQ(list.Current().fileName, c.chosen);
    EXPECT_EQ(list.Current().usable, 1);
    EXPECT_EQ(loadText(28), QString::fromLatin1(c.chosen) + " caption");
}

// Together the cases fix the order. A usable stored name wins. With nothing stored, the pack for
// the locale comes next. Then D, GB and F are tried, and last the first usable pack in the folder.
// In "scan takes first usable", AA has version 1.0 and D has 3.0, so both drop out, and IT comes
// before NL.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupChoiceTest,
    ::testing::Values(
        ChoiceCase{"stored old version skipped", "LNGX.lng", {{"LNGX.lng", "1.0"}, {"LNGD.lng", "2.1"}},
                   "LNGD.lng", "LNGD.lng"},
        ChoiceCase{"stored usable kept", "LNGF.lng", {{"LNGF.lng", "2.0"}, {"LNGD.lng", "2.0"}}, "LNGF.lng",
                   "LNGF.lng"},
        ChoiceCase{"first start in a German locale takes D", nullptr, {{"LNGGB.lng", "2.0"}, {"LNGD.lng", "2.0"}},
                   "LNGD.lng", "LNGD.lng", "de_AT.UTF-8"},
        ChoiceCase{"first start in an English locale takes GB", "", {{"LNGGB.lng", "2.0"}, {"LNGD.lng", "2.0"}},
                   "LNGGB.lng", "LNGGB.lng", "en_US.UTF-8"},
        ChoiceCase{"first start, locale pack missing: D before F", nullptr,
                   {{"LNGF.lng", "2.0"}, {"LNGD.lng", "2.0"}}, "LNGD.lng", "LNGD.lng", "fr_FR.UTF-8"},
        ChoiceCase{"first start, locale pack unusable: D before GB", nullptr,
                   {{"LNGGB.lng", "1.0"}, {"LNGD.lng", "2.0"}}, "LNGD.lng", "LNGD.lng", "en_US"},
        ChoiceCase{"stored name wins over the locale", "LNGD.lng", {{"LNGGB.lng", "2.0"}, {"LNGD.lng", "2.0"}},
                   "LNGD.lng", "LNGD.lng", "en_US.UTF-8"},
        ChoiceCase{"stored unusable: D before GB whatever the locale", "LNGX.lng",
                   {{"LNGX.lng", "1.0"}, {"LNGGB.lng", "2.0"}, {"LNGD.lng", "2.0"}}, "LNGD.lng", "LNGD.lng",
                   "en_US.UTF-8"},
        ChoiceCase{"GB before F", "", {{"LNGF.lng", "2.0"}, {"LNGGB.lng", "02.01"}, {"LNGD.lng", "1.9"}},
                   "LNGGB.lng", "LNGGB.lng"},
        ChoiceCase{"stored in other case takes the spelling found", "lnggb.lng", {{"LNGGB.lng", "2.0"}},
                   "LNGGB.lng", "LNGGB.lng"},
        ChoiceCase{"stored missing, F last of the known names", "LNGQ.lng", {{"LNGF.lng", "2.0"}}, "LNGF.lng",
                   "LNGF.lng"},
        ChoiceCase{"scan takes first usable", nullptr,
                   {{"LNGAA.lng", "1.0"}, {"LNGIT.lng", "2.0"}, {"LNGNL.lng", "2.0"}, {"LNGD.lng", "3.0"}},
                   "LNGIT.lng", "LNGIT.lng"},
        ChoiceCase{"nothing usable", "LNGD.lng", {{"LNGD.lng", "1.0"}, {"LNGABCD.lng", "2.0"}}, nullptr,
                   "LNGD.lng"},
        ChoiceCase{"empty folder", nullptr, {}, nullptr, nullptr}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "GB before F" becomes
        // GB_before_F. Titles must stay different after this change. The cast is needed because
        // isalnum is undefined for negative char values.
        std::string name;
        for (const char ch : std::string(info.param.title))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(StartupChoice, LocaleNamesChooseThePack)
{
    // Only the language part decides, in either case: "DE_ch" gives D, but "nl_DE" gives GB in
    // spite of its country. Whatever is not German gets GB, including an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "LNGD.lng"}, {"de", "LNGD.lng"},   {"DE_ch", "LNGD.lng"},      {"en_GB.UTF-8", "LNGGB.lng"},
        {"fr_FR", "LNGGB.lng"},      {"C", "LNGGB.lng"},   {"POSIX", "LNGGB.lng"},     {"", "LNGGB.lng"},
        {"dk_DK", "LNGGB.lng"},      {"nl_DE", "LNGGB.lng"},
    };
    for (const auto& [locale, pack] : cases)
        EXPECT_EQ(LocaleLanguagePack(QString::fromLatin1(locale)), pack) << locale;
}

TEST(StartupChoice, LocaleVariablesInTheirOrder)
{
    ScopedLocaleEnv all("LC_ALL", nullptr);
    ScopedLocaleEnv messages("LC_MESSAGES", "de_DE.UTF-8");
    ScopedLocaleEnv lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(UserLocaleName(), "de_DE.UTF-8");
    {
        // An empty LC_ALL counts as not set, and with LC_MESSAGES gone LANG is used. The end of
        // the block brings LC_MESSAGES back, so the last check shows LC_ALL winning over both
        // others.
        ScopedLocaleEnv emptyAll("LC_ALL", "");
        ScopedLocaleEnv noMessages("LC_MESSAGES", nullptr);
        EXPECT_EQ(UserLocaleName(), "en_US.UTF-8");
    }
    ScopedLocaleEnv overAll("LC_ALL", "fr_FR");
    EXPECT_EQ(UserLocaleName(), "fr_FR");
}

TEST(StartupChoice, CorruptPackIsNotLoaded)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // Name and version are fine, so the pack is chosen; only the added line without number and tab
    // makes loading fail.
    ASSERT_TRUE(writePack(dir, "LNGD.lng", "2.0", "Deutsch", {{28, "x"}}, "not a text line\r\n"));
    ProgramSettings::setFile(tmp.filePath("vistrel.ini"));
    setCurrentLanguagePack(nullptr);
    CLanguageDllList list(tmp.path());
    QString error;
    EXPECT_FALSE(ChooseStartupLanguage(list, &error));
    EXPECT_TRUE(error.contains("line")) << error.toStdString();
    // A pack that failed to load must not be stored as the user's language.
    EXPECT_TRUE(ProgramSettings::getString("Application Language", "DLLName").isEmpty());
}

}  // namespace
