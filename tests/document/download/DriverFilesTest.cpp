// The driver files of a panel PC: what Driver.cfg names per line, the main line, line 1's
// newest dated file as the system file, and the failures that stop the download.
#include "DocumentFixture.h"
#include "DriverFiles.h"

#include "PrivateProfile.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

// Runs prepareDriverFiles on temporary program and project folders and checks what it leaves
// behind. SetUp fills a job whose callbacks note their calls and answer from members that a test
// sets first, so nothing here needs a real plug-in, dialog or image splitter. The job holds the
// line table by pointer, which is how a test sees codes that the call has moved or replaced. A
// test puts images in place with dated(), loads the table with setLines(), makes the call, then
// reads Driver.cfg through driver() and looks at the noted calls.
class DriverFiles : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        program = dir.filePath(QStringLiteral("program/"));
        project = dir.filePath(QStringLiteral("project/"));
        QDir().mkpath(program + QStringLiteral("VISU"));
        QDir().mkpath(project);
        job.programFolder = program;
        job.projectFolder = project;
        job.deviceFolder = QStringLiteral("VISU");
        job.systemFileName = QStringLiteral("VISU.BIN");
        job.lines = &lines;
        // The map is keyed by protocol type, which is ten times the line code: answers[600] speaks
        // for code 60. A type without an entry returns 0 and leaves data untouched, as a plug-in
        // that gives no answer.
        job.plcAnswer = [this](int protocolType, int code, void* data) {
            EXPECT_EQ(code, -15);
            queried.push_back(protocolType);
            auto it = answers.find(protocolType);
            if (it == answers.end())
                return 0;
            *static_cast<int*>(data) = it->second;
            return 1;
        };
        // Succeeds with code 50 unless a test sets another, so a line that asks for its driver
        // ends up with the _0500 images.
        job.chooseDriverFile = [this](int* code, QString* fixed) {
            ++dialogs;
            *code = chosenCode;
            *fixed = chosenFile;
            return 1;
        };
        // Only the file name is kept, as the folder differs from run to run. A splitResult other
        // than 0 plays an image that cannot be split.
        job.splitImage = [this](const QString& image) {
            splitImages.append(QFileInfo(image).fileName());
            return splitResult;
        };
        job.writeMemoryAreas = [this] {
            ++areaWrites;
            return 0;
        };
    }
    // The name carries all that the choice depends on: year, month, day and the four-digit
    // protocol type, as in VISU_26_03_02_0500.BIN.
    void dated(const QString& name, const QByteArray& content = "image")
    {
        QFile file(program + QStringLiteral("VISU/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // firstCode has to follow codes[0], so the two are set together here. The count is independent
    // of the codes, and one test sets it to 0 with codes present.
    void setLines(int count, std::array<int, 4> codes)
    {
        lines.count = count;
        lines.codes = codes;
        lines.firstCode = codes[0];
    }
    QString driver(int line)
    {
        // Without this the read could be answered from values cached before the call rewrote the
        // file. The default "<absent>" keeps a missing entry apart from one that is there but
        // empty.
        PrivateProfile::clearCache();
        return PrivateProfile(driverConfigPath(project))
            .getString(QStringLiteral("DriverName"), QStringLiteral("Driver%1").arg(line), QStringLiteral("<absent>"));
    }
    bool fileNotFoundShown() const
    {
        for (const auto& p : prompts.prompts())
            if (p.caption.contains(QStringLiteral("51562")))
                return true;
        return false;
    }

    QString program, project;
    DriverLineTable lines;
    DriverFileJob job;
    std::map<int, int> answers;
    std::vector<int> queried;
    int dialogs = 0;
    int chosenCode = 50;
    QString chosenFile;
    QStringList splitImages;
    int splitResult = 0;
    int areaWrites = 0;
};

TEST_F(DriverFiles, ChosenDriverBarcodeAndDownloadLines)
{
    dated(QStringLiteral("VISU_26_01_10_0500.BIN"), "older");
    dated(QStringLiteral("VISU_26_03_02_0500.BIN"), "newest");
    setLines(3, {10, 80, 0, 0});
    ASSERT_EQ(prepareDriverFiles(job), 0);
    EXPECT_EQ(dialogs, 1) << "only line 1 asks for its driver";
    EXPECT_EQ(driver(1), QStringLiteral("VISU_26_03_02_0500.BIN"));
    EXPECT_EQ(driver(2), QStringLiteral("Barcode"));
    EXPECT_EQ(driver(3), QStringLiteral("Download"));
    EXPECT_EQ(driver(4), QString()) << "every line's entry is emptied first";
    QFile system(project + QStringLiteral("VISU.BIN"));
    ASSERT_TRUE(system.open(QIODevice::ReadOnly));
    EXPECT_EQ(system.readAll(), QByteArray("newest"));
    EXPECT_EQ(splitImages, QStringList{QStringLiteral("VISU_26_03_02_0500.BIN")});
    EXPECT_EQ(areaWrites, 1);
    EXPECT_EQ(lines.codes[0], 50) << "the line takes the chosen code";
}

// The newest image's date becomes the project's driver version, the one the panel's own
// is compared with before a download.
TEST_F(DriverFiles, TheChosenImagesDateIsKeptAsDriverVersion)
{
    std::vector<quint32> stored;
    job.storeDriverVersion = [&stored](quint32 date) { stored.push_back(date); };
    // The newest image is neither the first nor the last one written, so only the date in the name
    // can pick it.
    dated(QStringLiteral("VISU_25_12_01_0000.BIN"));
    dated(QStringLiteral("VISU_26_02_05_0000.BIN"));
    dated(QStringLiteral("VISU_26_01_30_0000.BIN"));
    setLines(1, {0, 0, 0, 0});
    ASSERT_EQ(prepareDriverFiles(job), 0);
    EXPECT_EQ(splitImages, QStringList{QStringLiteral("VISU_26_02_05_0000.BIN")});
    ASSERT_FALSE(stored.empty());
    // One byte each for year, month and day: 26 is 0x1A, then 02 and 05. The last stored value is
    // the one that counts, however often the callback runs.
    EXPECT_EQ(stored.back(), 0x1A0205u);
}

TEST_F(DriverFiles, FixedWordsAndLinesWithoutDriverFile)
{
    dated(QStringLiteral("VISU_25_12_01_0000.BIN"));
    answers[600] = 2;
    setLines(3, {100, 199, 60, 0});
    ASSERT_EQ(prepareDriverFiles(job), 0);
    EXPECT_EQ(driver(1), QStringLiteral("TCP-Download"));
    EXPECT_EQ(driver(2), QStringLiteral("FDA"));
    EXPECT_EQ(driver(3), QStringLiteral("DUMMY"));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(splitImages, QStringList{QStringLiteral("VISU_25_12_01_0000.BIN")})
        << "without a chosen driver the image is the plain system file";
}

TEST_F(DriverFiles, MainLineMovesToTheFirstPlcLine)
{
    struct Case {
        const char* name;
        std::array<int, 4> codes;
        std::map<int, int> answers;
        std::array<int, 4> after;
    };
    const Case cases[] = {
        {"fixed meanings stay", {0, 80, 100, 199}, {}, {0, 80, 100, 199}},
        {"line 3 is the PLC", {0, 80, 50, 0}, {}, {50, 80, 0, 0}},
        {"answer 2 is passed over", {5, 50, 70, 0}, {{500, 2}, {700, 1}}, {70, 50, 5, 0}},
        {"a silent plug-in keeps the last answer", {5, 50, 70, 0}, {{500, 2}}, {5, 50, 70, 0}},
        {"only the first moves", {9, 40, 70, 0}, {}, {40, 9, 70, 0}},
        {"codes 0 to 10 stay", {1, 10, 3, 110}, {}, {110, 10, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes with a driver file of their own get one, padded to four digits: 50 becomes 0500
        // and 110 becomes 1100.
        for (const int code : c.codes)
            if (code > 10 && code != 80 && code != 100 && code != 199)
                dated(QStringLiteral("VISU_26_01_01_%1.BIN").arg(code * 10, 4, 10, QChar(u'0')));
        dated(QStringLiteral("VISU_26_01_01_0000.BIN"));
        answers = c.answers;
        setLines(0, c.codes);
        prepareDriverFiles(job);
        EXPECT_EQ(lines.codes, c.after);
    }
}

TEST_F(DriverFiles, FailuresStopThePreparation)
{
    // The steps build on each other: files, systemFileName, splitResult and driverAreaMode stay as
    // the step before left them.
    setLines(1, {50, 0, 0, 0});
    EXPECT_EQ(prepareDriverFiles(job), -1) << "no dated file for protocol 500";
    EXPECT_TRUE(fileNotFoundShown());

    dated(QStringLiteral("VISU_26_01_01_0500.BIN"));
    job.systemFileName = QStringLiteral("VISUBIN");
    EXPECT_EQ(prepareDriverFiles(job), -1) << "a system file name without a dot";

    job.systemFileName = QStringLiteral("VISU.BIN");
    splitResult = 1;
    EXPECT_EQ(prepareDriverFiles(job), -1) << "an image that does not split";
    job.driverAreaMode = 3;
    EXPECT_EQ(prepareDriverFiles(job), 0) << "address mode 3 goes on without driver areas";
    // Covers the whole test: neither the failed calls nor the one in mode 3 got as far as writing
    // areas.
    EXPECT_EQ(areaWrites, 0);

    // Mode 3 is still set, so it excuses an image that does not split but not a missing driver
    // choice.
    job.chooseDriverFile = [](int*, QString*) { return 0; };
    setLines(1, {10, 0, 0, 0});
    EXPECT_EQ(prepareDriverFiles(job), -1) << "no driver chosen";
}

TEST_F(DriverFiles, LeftOversGoAndAnUpperCaseConfigIsKept)
{
    dated(QStringLiteral("VISU_26_01_01_0500.BIN"));
    for (const char* name : {"VISU.BIN", "VISU.BIN1", "VISU.BIN3"}) {
        QFile file(project + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("stale");
        file.close();
        // Read-only leftovers must neither stop the removal nor keep the new system file from
        // taking the place of VISU.BIN.
        file.setPermissions(QFileDevice::ReadOwner);
    }
    {
        QFile config(project + QStringLiteral("DRIVER.CFG"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // The old Driver2 entry shows that the existing file is emptied and reused: it must read
        // back as empty, not as "old" and not as "<absent>".
        config.write("[DriverName]\r\nDriver2=old\r\n");
    }
    setLines(1, {50, 0, 0, 0});
    ASSERT_EQ(prepareDriverFiles(job), 0);
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("VISU.BIN1")));
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("VISU.BIN3")));
    EXPECT_TRUE(QFile::exists(project + QStringLiteral("VISU.BIN")));
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("Driver.cfg"))) << "one file, found case-blind";
    EXPECT_EQ(driver(2), QString());
    EXPECT_EQ(driver(1), QStringLiteral("VISU_26_01_01_0500.BIN"));
}

}  // namespace
