// Report.sht: the default file, what the panel cannot have, long texts, damaged files
// and the output file display.
#include "ReportFixture.h"
#include "ReportSettings.h"
#include "QStringPrint.h"

#include <QFile>

using namespace report_test;

namespace {

class ReportSettingsFile : public ReportFixture {
protected:
    QString shtPath() const { return doc.folder + QStringLiteral("Report.sht"); }
    // Replaces the whole file. It is closed when the function returns, so a ReportSettings
    // constructed next sees all the bytes.
    void writeSht(const QByteArray& bytes)
    {
        QFile file(shtPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(ReportSettingsFile, FirstReportCreatesTheDefaultFile)
{
    ReportOptions options;
    // No file exists yet, so this line both writes the defaults and loads them into options.
    ReportSettings settings(doc.folder, doc.name, fullDevice(), &options);
    const QByteArray golden = readFile(QStringLiteral(VISTREL_TEST_DATA "/report/DefaultVisu.sht"));
    // Checked on the expected file too, so that a test data file that is missing or cut short
    // fails here and not as a puzzling difference later.
    ASSERT_EQ(golden.size(), 2788);
    const QByteArray made = readFile(shtPath());
    // The sizes must agree before the loop, which indexes both arrays with one counter. Comparing
    // byte by byte then names the first offset that differs.
    ASSERT_EQ(made.size(), golden.size());
    for (int i = 0; i < made.size(); ++i)
        ASSERT_EQ(made.at(i), golden.at(i)) << "byte " << i;
    EXPECT_EQ(options.pages.header, QStringLiteral("Project Demo"));
    EXPECT_EQ(options.general.outputTarget, 0);
    // Read back, the pointer instruments a VISU panel lacks are off.
    EXPECT_EQ(options.pictureObjects.pointers, 0);
}

TEST_F(ReportSettingsFile, TextAndGraphicPanelsNeverWriteRecipes)
{
    for (int type : {1, 2}) {
        // Without this the second round would read the file the first one left, made for the other
        // device type.
        QFile::remove(shtPath());
        ReportDevice device = fullDevice();
        device.deviceType = type;
        ReportOptions options;
        ReportSettings settings(doc.folder, doc.name, device, &options);
        EXPECT_EQ(options.general.recipes, 0) << type;
        settings.SelectAllOptions();
        // Set after select-all and directly in the options, so only the writing itself can still
        // drop it.
        options.general.recipes = 1;  // as a check box could still say
        ASSERT_EQ(settings.WriteSettings(0), 0);
        // The recipe switch is the 32-bit value at bytes 32 to 35 of the file. It must be 0
        // although the option in memory was 1.
        EXPECT_EQ(readFile(shtPath()).mid(32, 4), QByteArray(4, '\0')) << type;
    }
}

TEST_F(ReportSettingsFile, PruningClearsWhatThePanelCannotHave)
{
    // One row takes a single ability away from a full device and names the option that must then
    // stay off. An option depending on several abilities has a row for each: curves go off without
    // curves, without limitA5 and without limitJ5. Entry pictures go off here with limitF5 and
    // limitG5 both gone.
    struct Case {
        const char* name;
        std::function<void(ReportDevice&)> lack;
        std::function<int32_t(const ReportOptions&)> member;
    };
    const Case cases[] = {
        {"error", [](ReportDevice& d) { d.errorMessages = 0; }, [](const ReportOptions& o) { return o.messages.error; }},
        {"status", [](ReportDevice& d) { d.statusMessages = 0; }, [](const ReportOptions& o) { return o.messages.status; }},
        {"system", [](ReportDevice& d) { d.systemMessages = 0; }, [](const ReportOptions& o) { return o.messages.system; }},
        {"digital", [](ReportDevice& d) { d.digitalVariables = 0; }, [](const ReportOptions& o) { return o.variables.digital; }},
        {"analog", [](ReportDevice& d) { d.analogVariables = 0; }, [](const ReportOptions& o) { return o.variables.analog; }},
        {"string", [](ReportDevice& d) { d.stringVariables = 0; }, [](const ReportOptions& o) { return o.variables.string; }},
        {"curves/992", [](ReportDevice& d) { d.curves = 0; }, [](const ReportOptions& o) { return o.variables.curves; }},
        {"curves/A", [](ReportDevice& d) { d.limitA5 = 0; }, [](const ReportOptions& o) { return o.variables.curves; }},
        {"text lists", [](ReportDevice& d) { d.limitE5 = 0; }, [](const ReportOptions& o) { return o.pictureObjects.textLists; }},
        {"graphic lists", [](ReportDevice& d) { d.limitF5 = 0; }, [](const ReportOptions& o) { return o.pictureObjects.graphicLists; }},
        {"graphic lists 2/144", [](ReportDevice& d) { d.graphicLists2 = 0; }, [](const ReportOptions& o) { return o.pictureObjects.graphicLists2; }},
        {"graphic lists 2/G", [](ReportDevice& d) { d.limitG5 = 0; }, [](const ReportOptions& o) { return o.pictureObjects.graphicLists2; }},
        {"bar graphs", [](ReportDevice& d) { d.limitH5 = 0; }, [](const ReportOptions& o) { return o.pictureObjects.barGraphs; }},
        {"trends", [](ReportDevice& d) { d.limitJ5 = 0; }, [](const ReportOptions& o) { return o.pictureObjects.trends; }},
        {"curves/J", [](ReportDevice& d) { d.limitJ5 = 0; }, [](const ReportOptions& o) { return o.variables.curves; }},
        {"pointers", [](ReportDevice& d) { d.deviceType = 3; }, [](const ReportOptions& o) { return o.pictureObjects.pointers; }},
        {"page buttons", [](ReportDevice& d) { d.deviceType = 4; }, [](const ReportOptions& o) { return o.pictureObjects.pageButtons; }},
        {"entry pictures", [](ReportDevice& d) { d.limitF5 = 0; d.limitG5 = 0; }, [](const ReportOptions& o) { return o.pictureObjects.entryPictures; }},
    };
    for (const Case& c : cases) {
        ReportDevice device = fullDevice();
        device.deviceType = 2;  // pointers and page buttons exist
        // Applied after the device type is set, since the pointer and page button rows change that
        // type themselves.
        c.lack(device);
        ReportOptions options = ReportSettings::Defaults(device, QString(), QString());
        options.general.recipes = 1;
        ReportSettings settings(doc.folder, doc.name, device, &options);
        // Switches everything on that the device allows, so a 0 afterwards comes from the missing
        // ability and not from a default that happened to be off.
        settings.SelectAllOptions();
        EXPECT_EQ(c.member(options), 0) << c.name;
    }
    // With everything there, select-all sets everything but the recipes of a graphic panel.
    ReportDevice device = fullDevice();
    device.deviceType = 2;
    ReportOptions options;
    ReportSettings settings(doc.folder, doc.name, device, &options);
    // Cleared by hand so that the 1 expected below can only come from select-all.
    options.pictureObjects.pointers = 0;
    options.general.orientation = 1;
    settings.SelectAllOptions();
    EXPECT_EQ(options.pictureObjects.pointers, 1);
    EXPECT_EQ(options.pictureObjects.entryPictures, 1);
    EXPECT_EQ(options.general.orientation, 1) << "select-all changes switches only";
}

// Two lengths around the limit: 300 characters lose the last 45, while exactly 255 come back
// whole.
TEST_F(ReportSettingsFile, LongTextsAreStoredAs255Characters)
{
    ReportOptions options;
    ReportSettings settings(doc.folder, doc.name, fullDevice(), &options);
    options.pages.header = QString(300, u'h');
    options.variables.footer = QString(255, u'f');
    ASSERT_EQ(settings.WriteSettings(0), 0);
    const QByteArray file = readFile(shtPath());
    ASSERT_EQ(file.size(), 2788);
    // The page record starts at byte 60 and its header text 28 bytes further on, at 88. The field
    // has 256 bytes: 255 characters and the closing zero, which must be there even for a text that
    // was cut.
    EXPECT_EQ(file.mid(60 + 28, 256), QByteArray(255, 'h') + '\0');
    // Read into fresh options, so the values come from the file and not from memory.
    ReportOptions again;
    ReportSettings reread(doc.folder, doc.name, fullDevice(), &again);
    EXPECT_EQ(again.pages.header, QString(255, u'h'));
    EXPECT_EQ(again.variables.footer, QString(255, u'f'));
}

TEST_F(ReportSettingsFile, DamagedFilesReadSafely)
{
    // No zero anywhere: every text stops at its own field's 255th byte.
    writeSht(QByteArray(2788, 'x'));
    ReportOptions options;
    ReportSettings settings(doc.folder, doc.name, fullDevice(), &options);
    // The first text field and one much further on both stop at 255, so no text runs on into the
    // next field in a file without a closing zero.
    EXPECT_EQ(options.pages.header, QString(255, u'x'));
    EXPECT_EQ(options.pictureObjects.footer, QString(255, u'x'));

    // A short file: the first two records from it, the rest the defaults.
    ReportOptions stored = ReportSettings::Defaults(fullDevice(), QStringLiteral("mine"), QStringLiteral("foot"));
    // The values changed here differ from the defaults, so each check below can tell whether its
    // record came from the file.
    stored.general.pages = 0;
    stored.pages.header = QStringLiteral("short");
    stored.messages.error = 0;
    // The general record takes 60 bytes and the page record 544, together 604. Another 100 bytes
    // leave the message record begun but not complete, 704 bytes in all.
    writeSht(report_sht::encode(stored).left(60 + 544 + 100));
    ReportOptions shortRead;
    ReportSettings shortSettings(doc.folder, doc.name, fullDevice(), &shortRead);
    EXPECT_EQ(shortRead.general.pages, 0);
    EXPECT_EQ(shortRead.pages.header, QStringLiteral("short"));
    // A record that is only partly there is not used at all: the stored 0 is dropped and the
    // header is the default again, not "foot" or "mine".
    EXPECT_EQ(shortRead.messages.error, 1) << "record 3 was cut: defaults";
    EXPECT_EQ(shortRead.messages.header, QStringLiteral("Project Demo"));

    // The file exists but has no bytes, a different case from the first report, where there is
    // none. The options are the defaults here too.
    writeSht(QByteArray());
    ReportOptions empty;
    ReportSettings emptySettings(doc.folder, doc.name, fullDevice(), &empty);
    EXPECT_EQ(empty.general.projectInfo, 1);
}

TEST_F(ReportSettingsFile, OutputFileDisplayIsShortened)
{
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {QStringLiteral("/home/user/Projects/Demo/Demo.rtf"), QStringLiteral("/home/user/Projects/Demo/Demo.rtf")},
        // 79 characters: the first three, "...", then the last 59 from their first separator.
        {QStringLiteral("/home/engineer/projects/2026/customer-north/plant-one/Demo/") + QString(16, u'a') +
             QStringLiteral(".rtf"),
         QStringLiteral("/ho.../2026/customer-north/plant-one/Demo/aaaaaaaaaaaaaaaa.rtf")},
        {QStringLiteral("\\\\server\\share\\engineering\\projects\\customer\\plant\\Demo\\") + QString(20, u'b') +
             QStringLiteral(".rtf"),
         QStringLiteral("\\\\server\\...\\projects\\customer\\plant\\Demo\\bbbbbbbbbbbbbbbbbbbb.rtf")},
    };
    for (const auto& c : cases) {
        // In the second case the last 59 of 79 characters begin inside "projects", so the tail
        // starts at the next separator, "/2026", with 56 characters. Together with "/ho" and the
        // three dots that makes 62.
        const QString shown = ReportSettings::ShortenOutputPath(c.path);
        EXPECT_EQ(shown, c.shown) << str(c.path) << " length " << c.path.size();
        // The third case reaches the limit exactly: a network path keeps "\\server\" whole, 9
        // characters, and with 3 dots and a tail of 54 comes to 66.
        EXPECT_LE(shown.size(), 66);
    }
}

}  // namespace
