// The download command on the demo project: when it generates first and when it asks,
// "Skip generating?" putting the last generation's files back, and a running download.
#include "DocumentFixture.h"
#include "DownloadCommand.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DocumentSave.h"
#include "DriverFiles.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "TransferServices.h"
#include "TransferState.h"

#include <QDir>
#include <QFile>

namespace {

// Runs the download command on the demo project and checks when it generates, asks, restores
// files, prepares driver files or gives up. Generation, the Alt key and the transfer itself are
// replaced by hooks that count calls or return what the test has set. A test puts the document
// into a generation state, scripts the answers to prompts, calls OnDownload and then compares
// counters, flags and files. The hooks and several flags are global, so TearDown must restore them
// before the next test.
class DownloadCommand : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        transferServices().RunProjectDownload = [this](CVisuDoc* doc) {
            ++downloads;
            EXPECT_EQ(doc, document.get());
        };
        // Acts as the generator: it runs the test's hook and then sets state 1 on success or 0 on
        // failure. The state is set last, so it follows generateResult whatever the hook did.
        downloadCommandSteps().generate = [this](CVisuDoc& doc) {
            ++generations;
            if (onGenerate)
                onGenerate(doc);
            doc.setGenerationState(generateResult == 0 ? 1 : 0);
            return generateResult;
        };
        // Reads the member at each call, so a test can press the key after SetUp.
        downloadCommandSteps().altHeld = [this] { return altHeld; };
        document = openDemo();
        ASSERT_TRUE(document);
    }
    void TearDown() override
    {
        document.reset();
        // The hooks capture this fixture, so leaving them in place would let a later test call
        // into a destroyed object.
        transferServices() = TransferServices();
        downloadCommandSteps() = DownloadCommandSteps();
        g_bCodeFreshlyGenerated = 0;
        g_bTransferFinished = 0;
        g_bDisplayPasswordDlg = 0;
        DocumentFixture::TearDown();
    }
    // Counts the prompts shown so far whose caption contains the given number.
    int questions(const char* id) const
    {
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.caption.contains(QLatin1String(id));
        return n;
    }
    // Replaces the whole content. The file closes on return, so the command finds the bytes on
    // disk.
    void writeProjectFile(const QString& name, const QByteArray& content)
    {
        QFile file(document->GetProjectFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Takes names and contents of the files directly in the project folder; subfolders are left
    // out.
    std::map<QString, QByteArray> projectFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const QFileInfo& info : QDir(document->GetProjectFolder()).entryInfoList(QDir::Files)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                files[info.fileName()] = file.readAll();
        }
        return files;
    }

    std::unique_ptr<CVisuDoc> document;
    int downloads = 0;
    int generations = 0;
    int generateResult = 0;
    bool altHeld = false;
    // Optional work during generation, such as overwriting project files.
    std::function<void(CVisuDoc&)> onGenerate;
};

TEST_F(DownloadCommand, GenerateFirstDecision)
{
    struct Case {
        const char* name;
        int state;
        bool modified;
        int answer;  // to question 32904; 0 when none is expected
        int generateResult;
        int generated, downloaded, stateAfter;
    };
    // State 0 means never generated, 1 generated and 2 saved since. Modifying in state 1 leads to
    // the same question as state 2, whereas state 0 generates without asking. A failed generation
    // is tried once and downloads nothing.
    const Case cases[] = {
        {"unchanged since generated", 1, false, 0, 0, 0, 1, 1},
        {"saved since: Yes regenerates", 2, false, Answer::Yes, 0, 1, 1, 1},
        {"saved since: No downloads as is", 2, false, Answer::No, 0, 0, 1, 1},
        {"saved since: Cancel", 2, false, Answer::Cancel, 0, 0, 0, 2},
        {"modified after generating: Cancel", 1, true, Answer::Cancel, 0, 0, 0, 1},
        {"never generated and modified", 0, true, 0, 0, 1, 1, 1},
        {"generation fails", 0, false, 0, -1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts and counters start afresh, so that each row is judged by its own call.
        prompts.clear();
        downloads = generations = 0;
        generateResult = c.generateResult;
        g_bCodeFreshlyGenerated = 0;
        // Both flags start at the opposite of what the No answer must leave, 0 against 1 and 1
        // against 0, so a missing assignment shows.
        g_bTransferFinished = 1;
        document->setGenerationState(c.state);
        document->SetModifiedFlag(c.modified);
        if (c.answer)
            prompts.answer(c.answer);
        OnDownload(*document);
        EXPECT_EQ(questions("32904"), c.answer ? 1 : 0);
        EXPECT_EQ(generations, c.generated);
        EXPECT_EQ(downloads, c.downloaded);
        EXPECT_EQ(document->generationState(), c.stateAfter);
        // After No the existing files pass for freshly generated, and the transfer counts as still
        // to be done.
        if (c.answer == Answer::No) {
            EXPECT_EQ(g_bCodeFreshlyGenerated, 1);
            EXPECT_EQ(g_bTransferFinished, 0);
        }
        if (c.answer == Answer::Cancel) {
            EXPECT_EQ(document->IsModified(), c.modified) << "Cancel changes nothing";
        } else if (c.downloaded) {
            // A document that was downloaded is saved by then, also when it started out modified.
            EXPECT_FALSE(document->IsModified());
        }
    }
}

TEST_F(DownloadCommand, RunningDownloadHandsOverAtOnce)
{
    RegisterDownload(document->GetPathName());
    // State 0 and a modified document would normally generate; the registered download must take
    // precedence over both.
    document->setGenerationState(0);
    document->SetModifiedFlag(true);
    OnDownload(*document);
    // The registration goes by path and not by fixture, so it is removed before the checks.
    UnregisterDownload(document->GetPathName());
    EXPECT_EQ(questions("704"), 1);
    EXPECT_EQ(generations, 0);
    EXPECT_EQ(downloads, 1);
}

TEST_F(DownloadCommand, PasswordDialogSettingAlwaysExistsAfterwards)
{
    const QString ini = document->GetProjectFolder() + QStringLiteral("Project.ini");
    // State 1 on an unchanged document leads straight to the download, without generating or
    // asking.
    document->setGenerationState(1);
    // -1 stands for a missing key, which must come out as 1. The stored values 0 and 7 must stay
    // as they are.
    for (const int stored : {-1, 0, 7}) {
        PrivateProfile profile(ini);
        if (stored < 0)
            profile.deleteKey(QStringLiteral("Flags"), QStringLiteral("DisplayPasswordDlg"));
        else
            profile.writeInt(QStringLiteral("Flags"), QStringLiteral("DisplayPasswordDlg"), stored);
        OnDownload(*document);
        // Without this the value could come from the cache instead of the file.
        PrivateProfile::clearCache();
        EXPECT_EQ(PrivateProfile(ini).getString(QStringLiteral("Flags"), QStringLiteral("DisplayPasswordDlg")),
                  QString::number(stored < 0 ? 1 : stored));
        // The global flag follows the setting: the missing key (now 1) and 7 switch the dialog on,
        // 0 switches it off.
        EXPECT_EQ(g_bDisplayPasswordDlg != 0, stored != 0);
    }
}

TEST_F(DownloadCommand, SkipGeneratingPutsTheLastFilesBack)
{
    writeProjectFile(QStringLiteral("APP1.VDD"), "last generation");
    writeProjectFile(QStringLiteral("MemoryAreas.sys"), "areas");
    // The command writes this setting before it saves anything.
    PrivateProfile(document->GetProjectFolder() + QStringLiteral("Project.ini"))
        .writeString(QStringLiteral("Flags"), QStringLiteral("DisplayPasswordDlg"), QStringLiteral("1"));
    const auto before = projectFiles();
    document->setGenerationState(0);
    document->SetModifiedFlag(true);
    // The held key makes the command ask before generating, and Yes then means to skip it.
    altHeld = true;
    prompts.answer(Answer::Yes);
    generateResult = -1;  // even a failed run leaves the last files to download
    // Overwrites both files during the run, so finding the old contents later proves that they
    // were put back.
    onGenerate = [this](CVisuDoc& doc) {
        EXPECT_EQ(SaveDocument(doc), 0);
        writeProjectFile(QStringLiteral("APP1.VDD"), "regenerated");
        writeProjectFile(QStringLiteral("MemoryAreas.sys"), "new areas");
    };
    OnDownload(*document);
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(downloads, 1);
    // The generator left state 0 because of its -1, so the 1 is set by the command itself after
    // restoring the files.
    EXPECT_EQ(document->generationState(), 1);
    EXPECT_FALSE(document->IsModified());
    // The save may add its backup copy; every file that was there is as it was.
    const auto after = projectFiles();
    for (const auto& [name, content] : before) {
        ASSERT_TRUE(after.count(name)) << str(name);
        EXPECT_EQ(after.at(name), content) << str(name);
    }
}

TEST_F(DownloadCommand, FailedCopyBackKeepsTheWorkingFolder)
{
    writeProjectFile(QStringLiteral("APP1.VDD"), "last generation");
    document->setGenerationState(0);
    altHeld = true;
    prompts.answer(Answer::Yes);
    onGenerate = [this](CVisuDoc& doc) {
        // Something in the way of one file.
        QFile::remove(doc.GetProjectFolder() + QStringLiteral("APP1.VDD"));
        // A folder with the file's name blocks the copy back, as no file can be written over it.
        QDir().mkdir(doc.GetProjectFolder() + QStringLiteral("APP1.VDD"));
    };
    OnDownload(*document);
    EXPECT_EQ(downloads, 0);
    QString line;
    for (const QString& l : output.lines)
        if (l.contains(QStringLiteral("kept in: ")))
            line = l;
    // "kept in: " has 9 characters, so the path starts 9 after the match. If no line was found the
    // result is empty and the next assertion stops the test.
    const QString kept = line.mid(line.indexOf(QStringLiteral("kept in: ")) + 9).trimmed();
    ASSERT_FALSE(kept.isEmpty()) << str(output.lines.join(u'\n'));
    QFile saved(QDir(kept).filePath(QStringLiteral("APP1.VDD")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << str(line);
    // The only remaining copy of the last generation must still be readable in the kept folder.
    EXPECT_EQ(saved.readAll(), QByteArray("last generation"));
    // The command leaves this folder behind on purpose here, so the test has to remove it.
    QDir(kept).removeRecursively();
}

TEST_F(DownloadCommand, WithoutTheAltKeyNothingIsAsked)
{
    // State 0 needs a generation; altHeld is still false, so it runs without a question.
    document->setGenerationState(0);
    OnDownload(*document);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(generations, 1);
}

// A panel PC prepares its driver files once per generation.
TEST_F(DownloadCommand, DriverFilesOncePerGeneration)
{
    // The document is closed first because its database is opened directly below. The inner block
    // closes that database again before the document is reopened.
    document.reset();
    {
        dao::Error error;
        auto db = dao::Database::open(demoPath(), &error);
        ASSERT_TRUE(db);
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        // The record is read, changed and written back under the same id, so that only the two
        // target fields differ.
        ASSERT_EQ(info.Read(-2, &common), 0);
        common.TargetDLL = QStringLiteral("dev___visu.so");
        common.TargetDevice = QStringLiteral("QP-62");
        ASSERT_EQ(info.Write(-2, &common), 0);
    }
    document = reopen();
    // The rest of the test depends on the changed target having been taken over.
    ASSERT_EQ(document->deviceFamily(), 3);
    const QString project = document->GetProjectFolder();
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("VISU")));
    {
        QFile image(project + QStringLiteral("VISU/VISU_26_02_01_0000.SYS"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write("driver image");
    }
    document->driverLines() = DriverLineTable{1, {0, 0, 0, 0}, 0};
    document->setGenerationState(1);
    OnDownload(*document);
    ASSERT_EQ(downloads, 1);
    EXPECT_TRUE(document->driverFilesPrepared());
    const QString config = driverConfigPath(project);
    PrivateProfile::clearCache();
    EXPECT_EQ(PrivateProfile(config).getString(QStringLiteral("DriverName"), QStringLiteral("Driver1")),
              QStringLiteral("Download"));

    // Marks the file: preparing again would put "Download" back in place of "mine".
    PrivateProfile(config).writeString(QStringLiteral("DriverName"), QStringLiteral("Driver1"), QStringLiteral("mine"));
    OnDownload(*document);
    EXPECT_EQ(downloads, 2);
    PrivateProfile::clearCache();
    EXPECT_EQ(PrivateProfile(config).getString(QStringLiteral("DriverName"), QStringLiteral("Driver1")),
              QStringLiteral("mine"))
        << "a second download of the same generation leaves Driver.cfg alone";

    // A failing preparation downloads nothing: no image of line 1's protocol anywhere.
    document->setDriverFilesPrepared(false);
    document->driverLines() = DriverLineTable{1, {50, 0, 0, 0}, 50};
    OnDownload(*document);
    // The count stays at 2, and the flag stays down because the preparation did not succeed.
    EXPECT_EQ(downloads, 2);
    EXPECT_FALSE(document->driverFilesPrepared());
}

}  // namespace
