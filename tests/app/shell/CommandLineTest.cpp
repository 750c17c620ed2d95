/*
 * Feeds argument lists to the command-line parser and checks the banner flag, the output-file
 * value and the file name it takes from them, then asks the flag test itself how it tells a slash
 * flag from an absolute path.
 */
#include "CVisuCommandLineInfo.h"

#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QStringList arguments;
    int noBanner;
    // Stays -1 when the option is not given; off gives 0 and on gives 1.
    int outputFile;
    QString fileName;
};

TEST(CommandLine, FlagsTakeDashOrSlashInAnyCase)
{
    // A repeated option keeps its last value, so off followed by on gives 1, whereas the first of
    // two file names stays.
    const Case cases[] = {
        {{}, 0, -1, {}},
        {{"/nobanner"}, 1, -1, {}},
        {{"-nobanner"}, 1, -1, {}},
        {{"/NoBanner"}, 1, -1, {}},
        {{"-outputfile::on"}, 0, 1, {}},
        {{"/OUTPUTFILE::OFF"}, 0, 0, {}},
        {{"-outputfile::off", "-outputfile::on"}, 0, 1, {}},
        {{"/nobanner", "Plant.mdb", "Other.mdb"}, 1, -1, "Plant.mdb"},
        {{"nobanner"}, 0, -1, "nobanner"},  // without its lead it is a file name
        {{"-unknown", "-"}, 0, -1, "-"},
        {{"/home/engineer/Plant.mdb"}, 0, -1, "/home/engineer/Plant.mdb"},
    };
    for (const Case& c : cases) {
        CVisuCommandLineInfo info;
        info.ParseCommandLine(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.m_bNoBanner, c.noBanner) << label;
        EXPECT_EQ(info.m_nOutputFile, c.outputFile) << label;
        EXPECT_EQ(info.m_strFileName, c.fileName) << label;
    }
}

TEST(CommandLine, AnExistingFileAtTheRootIsNoFlag)
{
    // "/tmp" is a folder that exists: a slash word naming it stays a path.
    QString flag;
    EXPECT_FALSE(CVisuCommandLineInfo::IsFlag("/tmp", &flag));
    EXPECT_TRUE(CVisuCommandLineInfo::IsFlag("/nobanner", &flag));
    EXPECT_EQ(flag, "nobanner");
}

}  // namespace
