// Storing what an upload brought: a panel's project files and a VISU target's archive,
// with scripted answers over prepared upload folders.
#include "CDlgOverwrite.h"
#include "CUploadThread.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"
#include "TransferState.h"
#include "UndeletableFile.h"
#include "UploadReceiver.h"
#include "UploadedProjectStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// Runs the storing of finished uploads against real files in a temporary directory, with every
// question answered by script. SetUp redirects the data home, save directory and settings there
// and replaces the open and overwrite steps with recorders, so a test can check which project was
// opened and which files were asked about. A typical test fills an upload folder, queues its
// answers, calls the store function with that folder's number, then compares target files,
// remaining upload files and prompts. Answers have to be queued before the call, because the
// prompts come up while it runs.
class UploadStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        // TearDown puts the old value back, since the environment belongs to the whole process and
        // would otherwise leak into later tests.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        m_oldSaveDir = g_sSaveOpenDir;
        g_sSaveOpenDir = projects();
        QDir().mkpath(projects());
        // The hooks capture this fixture, so TearDown has to replace them before the fixture is
        // destroyed.
        uploadStoreSteps().openProject = [this](const QString& path) { opened.append(path); };
        uploadStoreSteps().askOverwrite = [this](const QString& path) {
            asked.append(path);
            // With no answer queued the hook returns 3, which skips the file. An unexpected extra
            // question therefore leaves the old content in place and shows up in the content
            // checks.
            if (overwriteAnswers.empty())
                return 3;
            const int answer = overwriteAnswers.front();
            overwriteAnswers.pop_front();
            return answer;
        };
    }
    void TearDown() override
    {
        uploadStoreSteps() = UploadStoreSteps();
        g_sSaveOpenDir = m_oldSaveDir;
        // One test points this global at a QObject on its own stack, which is already gone when
        // TearDown runs.
        g_pUploadReceiver = nullptr;
        setCurrentLanguagePack(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
    }

    // The trailing slash matters: callers append names directly, as in projects() + "Line4.zip".
    QString projects() const { return dir.filePath(QStringLiteral("projects/")); }
    // Upload folder n with the files (name, content).
    QString upload(int n, const QList<QPair<QString, QByteArray>>& files)
    {
        const QString folder = uploadFolderPath(n);
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns a QString.
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, content] : files)
            write(folder + u'/' + name, content);
        return folder;
    }
    static void write(const QString& path, const QByteArray& content)
    {
        // Parent folders are created on the way, so a test can write straight to Line4/Uploaded/
        // without preparing it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // The marker keeps an absent file distinct from an empty one, which would read as an empty
        // array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList captions() const
    {
        QStringList list;
        // Messages are listed by caption and other prompts by kind, so one list shows the order of
        // both, for example "folder", "Error 841".
        for (const auto& prompt : prompts.prompts())
            list.append(prompt.kind == QLatin1String("message") ? prompt.caption : prompt.kind);
        return list;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    QStringList opened;
    QStringList asked;
    std::deque<int> overwriteAnswers;
    QByteArray m_oldData;
    QString m_oldSaveDir;
};

TEST_F(UploadStore, ProjectFilesTakeTheChosenTitleAndTheProjectOpens)
{
    // Files named proj take the chosen title, so proj.pin becomes Line4.pin, while Fonts.txt keeps
    // its name.
    const QString folder = upload(0, {{"proj.pin", "pin"}, {"proj.dat", "dat"}, {"Fonts.txt", "f"}});
    prompts.answerText(projects() + QStringLiteral("Line4"));
    EXPECT_EQ(OnStoreUploadedProject(0, 0), 0);
    const QString uploaded = projects() + QStringLiteral("Line4/Uploaded/");
    EXPECT_EQ(read(uploaded + "Line4.dat"), "dat");
    EXPECT_EQ(read(uploaded + "Line4.pin"), "pin");
    EXPECT_EQ(read(uploaded + "Fonts.txt"), "f");
    EXPECT_EQ(opened, QStringList{uploaded + "Line4.pin"});
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A folder is asked for, starting where projects are saved: no project file is named.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].kind, QStringLiteral("folder"));
    EXPECT_EQ(prompts.prompts()[0].caption, loadText(8720));
    EXPECT_EQ(prompts.prompts()[0].text, projects());
}

TEST_F(UploadStore, OverwriteAllCopiesTheRestUnaskedAndSkipKeepsTheOldFile)
{
    const QString uploaded = projects() + QStringLiteral("Line4/Uploaded/");
    for (const char* name : {"a.dat", "b.dat", "c.dat"})
        write(uploaded + name, "old");
    upload(1, {{"a.dat", "new"}, {"b.dat", "new"}, {"c.dat", "new"}});
    prompts.answerText(projects() + QStringLiteral("Line4"));
    // Answer 2 covers the rest of this upload: a.dat is asked about, b.dat and c.dat are replaced
    // without a question.
    overwriteAnswers = {2};
    OnStoreUploadedProject(1, 0);
    EXPECT_EQ(asked, QStringList{uploaded + "a.dat"});
    for (const char* name : {"a.dat", "b.dat", "c.dat"})
        EXPECT_EQ(read(uploaded + name), "new") << name;

    const QString folder = upload(2, {{"a.dat", "newer"}, {"b.dat", "newer"}});
    prompts.answerText(projects() + QStringLiteral("Line4"));
    asked.clear();
    // 3 keeps a.dat and 1 replaces b.dat alone. Two questions also show that the earlier "all"
    // answer does not carry over to the next upload.
    overwriteAnswers = {3, 1};
    OnStoreUploadedProject(2, 0);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(read(uploaded + "a.dat"), "new");
    EXPECT_EQ(read(uploaded + "b.dat"), "newer");
    // Skipped on purpose: the uploaded file goes.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(UploadStore, AReadOnlyTargetIsNamedAndTheUploadStays)
{
    const QString uploaded = projects() + QStringLiteral("Line4/Uploaded/");
    write(uploaded + "Line4.dat", "old");
    QFile::setPermissions(uploaded + "Line4.dat", QFile::ReadOwner | QFile::ReadGroup);
    UndeletableFile held(uploaded + "Line4.dat");
    // Some users can write despite the permission bits, and then the refusal this test needs
    // cannot be produced.
    if (QFileInfo(uploaded + "Line4.dat").isWritable())
        GTEST_SKIP() << "no way to make a file read-only for this user";
    const QString folder = upload(3, {{"proj.dat", "new"}, {"x.txt", "x"}});
    prompts.answerText(projects() + QStringLiteral("Line4"));
    // The answer agrees to overwrite, so what stops the copy is the file itself and not a skip.
    overwriteAnswers = {1};
    OnStoreUploadedProject(3, 0);
    EXPECT_EQ(captions(), (QStringList{"folder", "Error 844", "Note 81305"}));
    EXPECT_TRUE(prompts.prompts()[1].text.contains(uploaded + "Line4.dat"));
    EXPECT_TRUE(prompts.prompts()[2].text.contains(folder));
    EXPECT_EQ(read(folder + "/proj.dat"), "new");
    // Only the file that could not be stored stays behind; x.txt has left the upload folder
    // although proj.dat failed before or after it.
    EXPECT_FALSE(QFileInfo::exists(folder + "/x.txt"));
    held.release();
    EXPECT_EQ(read(uploaded + "Line4.dat"), "old");
}

TEST_F(UploadStore, AFailingCopyKeepsTheFileAndNamesTheFolder)
{
    const QString uploaded = projects() + QStringLiteral("Line4/Uploaded/");
    // A file cannot be written over a directory, so the copy fails even though overwriting is
    // agreed to.
    ASSERT_TRUE(QDir().mkpath(uploaded + "Line4.dat"));  // a folder in the file's place
    const QString folder = upload(4, {{"proj.dat", "new"}});
    prompts.answerText(projects() + QStringLiteral("Line4"));
    overwriteAnswers = {1};
    OnStoreUploadedProject(4, 0);
    EXPECT_EQ(captions(), (QStringList{"folder", "Error 81306", "Note 81305"}));
    EXPECT_EQ(read(folder + "/proj.dat"), "new");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UploadStore, ACancelledSaveDiscardsTheUpload)
{
    const QString folder = upload(5, {{"proj.dat", "new"}});
    // No folder answer is queued, and the store treats the unanswered question as a cancel.
    OnStoreUploadedProject(5, 0);
    EXPECT_EQ(captions(), (QStringList{"folder", "Error 841"}));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UploadStore, AFailedUploadAsksAndStoresNothing)
{
    const QString folder = upload(0, {{"proj.dat", "new"}});
    // -1 reports an upload that failed. Folder 0 is filled beforehand to show that neither call
    // touches an existing upload.
    EXPECT_EQ(OnStoreUploadedProject(-1, -1), 0);
    EXPECT_EQ(OnStoreUploadedArchive(-1, -1), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + "/proj.dat"));
}

TEST_F(UploadStore, AVisuArchiveIsStoredBesideItsFolderAndOpened)
{
    // File1 says Line4.ZIP but the file is line4.zip, so the archive has to be found regardless of
    // case.
    const QString folder = upload(6, {{"DRIVER.CFG", "[ProjectUpload]\r\nFile1=Line4.ZIP\r\nProjectname=Line4\r\n"},
                                      {"line4.zip", "zip"},
                                      {"other.cfg", "o"}});
    prompts.answerText(projects() + QStringLiteral("Plant.zip"));
    EXPECT_EQ(OnStoreUploadedArchive(6, 0), 0);
    EXPECT_EQ(prompts.prompts()[0].text, projects() + "Line4.zip");
    // The chosen name decides both places: the archive becomes Plant.zip and the other files go to
    // Plant/Uploaded/ beside it.
    EXPECT_EQ(read(projects() + "Plant.zip"), "zip");
    EXPECT_EQ(read(projects() + "Plant/Uploaded/other.cfg"), "o");
    // The section header is exactly 15 characters long, so only the start of the file is compared.
    EXPECT_EQ(read(projects() + "Plant/Uploaded/DRIVER.CFG").left(15), "[ProjectUpload]");
    EXPECT_EQ(opened, QStringList{projects() + "Plant.zip"});
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(UploadStore, ARefusedReplaceKeepsTheUploadedArchive)
{
    write(projects() + "Plant.zip", "older");
    const QString folder = upload(7, {{"DRIVER.CFG", "[ProjectUpload]\r\nFile1=line4.zip\r\nProjectname=Line4\r\n"},
                                      {"line4.zip", "zip"}});
    prompts.answerText(projects() + QStringLiteral("Plant.zip"));
    // The first answer names an existing file, the second refuses to replace it.
    prompts.answer(Answer::No);
    OnStoreUploadedArchive(7, 0);
    EXPECT_EQ(read(projects() + "Plant.zip"), "older");
    EXPECT_EQ(read(folder + "/line4.zip"), "zip");
    // Only the archive is kept for the user; DRIVER.CFG no longer lies in the upload folder.
    EXPECT_FALSE(QFileInfo::exists(folder + "/DRIVER.CFG"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UploadStore, AWaitingReceiverTakesTheUploadAndNothingIsStored)
{
    QObject receiver;
    g_pUploadReceiver = &receiver;
    QList<QPair<int, QString>> told;
    setUploadReceiverHandler(&receiver, [&told](int n, const QString& folder) {
        told.append({n, folder});
        // The files have to exist while the handler runs, because the folder is removed once the
        // call is over. A failed upload passes an empty folder name.
        EXPECT_TRUE(folder.isEmpty() || QFileInfo::exists(folder + "/PASSWORD.DAT"));
        return 1;
    });
    const QString folder = upload(8, {{"PASSWORD.DAT", "users"}});
    // The handler's 1 comes back as the result, where storing without a receiver gives 0.
    EXPECT_EQ(OnStoreUploadedArchive(8, 0), 1);
    EXPECT_EQ(OnStoreUploadedArchive(-1, -1), 1);
    EXPECT_EQ(told, (QList<QPair<int, QString>>{{8, folder}, {-1, QString()}}));
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(OverwriteQuestionText, PathsOver55CharactersAreShortened)
{
    // The fixed part has 39 characters, and 16 more reach the limit of 55 exactly, which is still
    // shown in full.
    const QString path55 = QStringLiteral("/home/engineer/projects/plant/Uploaded/") + QString(16, u'x');
    ASSERT_EQ(path55.size(), 55);
    EXPECT_EQ(ShortenOverwritePath(path55), path55);
    const QString path56 = path55 + u'y';
    const QString shown = ShortenOverwritePath(path56);
    // The first three characters stay and whole folders go: "me/engineer" gives way to "...",
    // which turns 56 characters into 48.
    EXPECT_EQ(shown, QStringLiteral("/ho.../projects/plant/Uploaded/xxxxxxxxxxxxxxxxy"));
    const QString network = QStringLiteral("//server/share/projects/plant/Uploaded/some/long/name.dat");
    ASSERT_GT(network.size(), 55);
    // A network path keeps its server name. Replacing "share" by "..." takes 57 characters to 55,
    // just enough.
    EXPECT_EQ(ShortenOverwritePath(network), QStringLiteral("//server/.../projects/plant/Uploaded/some/long/name.dat"));
}

}  // namespace
