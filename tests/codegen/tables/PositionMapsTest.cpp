#include "LanguagePack.h"
#include "MapNames.h"
#include "OutText.h"
#include "PositionMaps.h"
#include "TableFixture.h"

#include <gtest/gtest.h>

namespace {

class PositionMapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51613, QStringLiteral("MISSING %s id %s in %s"));
        pack->setText(51553, QStringLiteral("Error"));
        pack->setText(51554, QStringLiteral("Warning"));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
    }
    void TearDown() override
    {
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    OutputLineCapture output;
};

// A reference a map lacks counts one error in the maps of pages, print records and error
// messages (the page map under the error caption), one warning in any other; the
// page-text map neither counts nor reports.
TEST_F(PositionMapsTest, MissingReferencesCountAsErrorsOrWarningsByMap)
{
    struct Case {
        const char* map;
        int errors, warnings;
        const char* line;  // the start of the reported line; null for none
    };
    const Case cases[] = {
        {mapname::Pages, 1, 0, "Error 51613"},
        {mapname::PrintRecords, 1, 0, "Warning 51613"},
        {"VERRORMSG", 1, 0, "Warning 51613"},
        {mapname::Amib, 0, 1, "Warning 51613"},
        {mapname::Pointers, 0, 1, "Warning 51613"},
        {mapname::PageTexts, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        int errors = 0, warnings = 0;
        PositionMaps maps;
        maps.countWarningsInto(&warnings);
        maps.bind(c.map, nullptr, 'X', &errors, 0).Store(4, 0);
        output.lines.clear();
        EXPECT_EQ(maps.find(c.map, 4), 0);
        EXPECT_EQ(maps.find(c.map, 5), -1);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(warnings, c.warnings);
        ASSERT_EQ(output.lines.size(), c.line ? 1 : 0);
        if (c.line)
            EXPECT_TRUE(output.lines[0].startsWith(QString::fromLatin1(c.line))) << output.lines[0].toStdString();
    }
}

// A position the panel cannot address fails the run whatever the map counts its missing
// references as.
TEST_F(PositionMapsTest, APositionBeyondSixteenBitsIsAnErrorOnEveryMap)
{
    for (const char* map : {mapname::Pages, mapname::Amib, mapname::PageTexts}) {
        SCOPED_TRACE(map);
        int errors = 0, warnings = 0;
        PositionMaps maps;
        maps.countWarningsInto(&warnings);
        EXPECT_EQ(maps.bind(map, nullptr, 'X', &errors, 0).Store(4, 0x10000), -1);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(warnings, 0);
    }
}

}  // namespace
