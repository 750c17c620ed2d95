// Opening a project of an earlier version: question, conversion of the project and its
// folder's Jet databases, originals kept as ".jet"; a stand-in converter plays the reader.
#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CVisuApp.h"
#include "Database.h"
#include "FileSignature.h"
#include "FrameDocument.h"
#include "JetProjectConversion.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"
#include "ProjectInfoReader.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

// The signature starts at offset 4, and its 15 characters replace 15 zero bytes, so the size stays
// 4096. detectFileFormat() takes the result for Jet3, which the tests rely on to recognise
// untouched originals.
QByteArray jetBytes()
{
    QByteArray bytes(4096, '\0');
    bytes.replace(4, 15, "Standard Jet DB");
    return bytes;
}

// Carries nothing but the path, which is enough for the openDocument hook to hand back a document.
class JetFlowDocument final : public FrameDocument {
public:
    explicit JetFlowDocument(QString path) : m_path(std::move(path)) {}
    QString GetPathName() const override { return m_path; }

private:
    QString m_path;
};

// Runs CVisuApp::OpenProject against a shell script in place of the converter. Questions and
// messages are answered and recorded by m_prompts, and opened files are recorded in m_opened, so a
// test can check both what the user saw and what reached the disk.
class JetProjectFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Short texts under the numbers the program asks for let the tests compare whole prompts,
        // with the path and the detail filled in for %s.
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51554, "Warning");
        pack->setText(51553, "Error");
        pack->setText(51889, "%s is no project");
        pack->setText(80500, "Convert %s?");
        pack->setText(80501, "%s failed: %s");
        pack->setText(80502, "%s is write-protected");
        pack->setText(80503, "%s is ACE");
        pack->setText(80504, "%s took over %d s");
        setCurrentLanguagePack(pack);
        m_app = std::make_unique<CVisuApp>(StartupFolders{m_dir.filePath("program"), m_dir.filePath("vistrel.ini"),
                                                          m_dir.filePath("data/")});
        appContext().projectsFolder = m_dir.filePath("projects/");
        QDir().mkpath(appContext().projectsFolder + "Plant");
        g_sSaveOpenDir = appContext().projectsFolder;

        // What the converter makes of every file: a small project database.
        dao::Error error;
        auto db = dao::Database::create(m_dir.filePath("made.sqlite"), &error);
        ASSERT_TRUE(db) << qPrintable(error.message);
        ASSERT_TRUE(db->execute("CREATE TABLE VCOMMON (CommonID INTEGER(4)); INSERT INTO VCOMMON VALUES (1)", &error));
        // The script copies this file with cp, outside SQLite's control, so the connection is
        // closed first.
        db.reset();
        writeConverter("");

        ApplicationHooks& hooks = applicationHooks();
        // The assignment replaces the whole hooks object, so it comes first; done later it would
        // wipe the hooks set below.
        hooks = ApplicationHooks();
        installJetConversion();
        // A file still in Jet format does not count as a project database; it does once it has
        // been replaced by its SQLite version.
        hooks.testProjectDatabase = [](const QString& p) { return dao::detectFileFormat(p) == dao::FileFormat::SQLite; };
        // The caller gets a plain pointer and m_documents keeps the ownership. Growth of the
        // vector moves the unique_ptrs, not the documents, so earlier pointers stay valid.
        hooks.openDocument = [this](const QString& p) -> FrameDocument* {
            m_opened << QFileInfo(p).fileName();
            m_documents.push_back(std::make_unique<JetFlowDocument>(p));
            return m_documents.back().get();
        };
    }
    void TearDown() override
    {
        // The openDocument hook captures this, so it must be gone before the fixture is destroyed.
        // The other settings reset here are shared by the whole process too.
        applicationHooks() = ApplicationHooks();
        setProjectInfoReader(nullptr);
        setJetConverterPath(QString());
        setJetConverterTimeLimit(120000);
        m_app.reset();
        setCurrentLanguagePack(nullptr);
    }
    // A shell script standing in for vistrel-jetconv; extra runs before the conversion.
    void writeConverter(const QByteArray& extra)
    {
        const QString script = m_dir.filePath("fake-jetconv");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The extra text runs first, even for --info. For --info a path containing Orders ends
        // with code 2, others print key=value lines. Otherwise the loop shifts the arguments
        // along: "--project a b" ends with src=a and tgt=b, so leading options drop out. A source
        // path containing Broken writes to stderr and ends with code 1; other sources yield a copy
        // of made.sqlite.
        f.write("#!/bin/sh\n" + extra +
                "if [ \"$1\" = --info ]; then\n"
                "  case \"$2\" in *Orders*) exit 2;; esac\n"
                "  echo 'Comment=Old plant'; echo 'Author=Ann'; exit 0\n"
                "fi\n"
                "for a; do src=\"$tgt\"; tgt=\"$a\"; done\n"
                "case \"$src\" in *Broken*) echo 'damaged page' >&2; exit 1;; esac\n"
                "cp '" + m_dir.filePath("made.sqlite").toUtf8() + "' \"$tgt\"\n"
                "printf 'table\\tVCOMMON\\t1\\nquery\\tOld query\\n'\n");
        // Closed before it is run: the buffered text must reach the disk, and Linux refuses to
        // execute a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setJetConverterPath(script);
    }
    // The path is relative to the projects folder, and its subfolder must exist; SetUp creates
    // Plant. The file is closed when f goes out of scope, before the caller uses the path.
    QString write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = appContext().projectsFolder + relative;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Collects files ending in ".converting", hidden ones included, from the two folders the tests
    // write to. None may remain, whether the conversion succeeded or failed.
    QStringList leftovers() const
    {
        QStringList found;
        for (const QString& folder : {appContext().projectsFolder, appContext().projectsFolder + "Plant"})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (name.endsWith(".converting"))
                    found << name;
        return found;
    }

    // Declared first and so destroyed last, after the members that may still refer to files in it.
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CVisuApp> m_app;
    std::vector<std::unique_ptr<FrameDocument>> m_documents;
    QStringList m_opened;
};

TEST_F(JetProjectFlowTest, ConfirmedConversionReplacesProjectAndFolderDatabases)
{
    const QString project = write("Plant.mdb", jetBytes());
    // The folder Plant belongs to Plant.mdb by its name, which brings its databases into the
    // conversion.
    const QString symbols = write("Plant/Symbol_1.mdb", jetBytes());
    ProjectPreview preview;
    // Before the conversion the preview comes from the script's --info lines.
    ASSERT_TRUE(projectInfoReader().ReadProjectInfo(project, &preview));
    EXPECT_EQ(preview.comment, "Old plant");
    EXPECT_EQ(preview.author, "Ann");

    // Answers are queued ahead, because the question comes up inside OpenProject.
    m_prompts.answer(Answer::Yes);
    m_app->OpenProject(project);
    // One question covers both files: a single Yes converts the project and the symbol database.
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].text, "Convert " + QDir::toNativeSeparators(project) + "?");
    EXPECT_EQ(m_opened, QStringList{"Plant.mdb"});
    // The converted file takes over the old name, so paths to it stay valid, and the original
    // lives on beside it: Plant.mdb becomes SQLite and Plant.mdb.jet is still Jet3.
    for (const QString& file : {project, symbols}) {
        EXPECT_EQ(dao::detectFileFormat(file), dao::FileFormat::SQLite) << file.toStdString();
        EXPECT_EQ(dao::detectFileFormat(file + ".jet"), dao::FileFormat::Jet3) << file.toStdString();
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
    // The preview reader still reads the converted project.
    EXPECT_FALSE(projectInfoReader().ReadProjectInfo(project, &preview));  // no such columns in the stand-in
}

TEST_F(JetProjectFlowTest, AnythingButAFullSuccessLeavesEveryOriginalInPlace)
{
    const QString project = write("Plant.mdb", jetBytes());
    const QString good = write("Plant/Symbol_1.mdb", jetBytes());
    const QString broken = write("Plant/Symbol_Broken.mdb", jetBytes());

    m_prompts.answer(Answer::No);
    m_app->OpenProject(project);
    m_prompts.answer(Answer::Yes);
    m_app->OpenProject(project);
    // Prompt 0 is the question answered with No, prompt 1 the same question answered with Yes,
    // prompt 2 the failure. The script's stderr text appears in it without its line break.
    ASSERT_EQ(m_prompts.prompts().size(), 3);
    EXPECT_EQ(m_prompts.prompts()[2].text, QDir::toNativeSeparators(broken) + " failed: damaged page");

    // The sleep stands ahead of the --info branch, so that the first inquiry already runs into the
    // limit. That is why one prompt follows, the timeout message, with no question before it. The
    // 300 ms show as 0 whole seconds.
    writeConverter("sleep 5\n");
    setJetConverterTimeLimit(300);
    m_app->OpenProject(project);
    ASSERT_EQ(m_prompts.prompts().size(), 4);
    EXPECT_EQ(m_prompts.prompts()[3].text, QDir::toNativeSeparators(project) + " took over 0 s");

    EXPECT_TRUE(m_opened.isEmpty());
    // Symbol_1.mdb converts without error, yet it must remain Jet3 without a ".jet" beside it: one
    // failing file holds back the whole set.
    for (const QString& file : {project, good, broken}) {
        EXPECT_EQ(dao::detectFileFormat(file), dao::FileFormat::Jet3) << file.toStdString();
        EXPECT_FALSE(QFile::exists(file + ".jet")) << file.toStdString();
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
}

TEST_F(JetProjectFlowTest, OtherAccessFilesAreRefusedByName)
{
    // The name matters: the script answers --info with code 2 for a path containing Orders, which
    // leads to the "is no project" text.
    const QString orders = write("Orders.mdb", jetBytes());
    QByteArray ace = jetBytes();
    // Again 15 characters for 15, so the signature changes and the length does not.
    ace.replace(4, 15, "Standard ACE DB");
    const QString newer = write("Newer.mdb", ace);
    m_app->OpenProject(orders);
    m_app->OpenProject(newer);
    // One message for each file and no conversion question, so no answer had to be queued.
    ASSERT_EQ(m_prompts.prompts().size(), 2);
    EXPECT_EQ(m_prompts.prompts()[0].text, QDir::toNativeSeparators(orders) + " is no project");
    EXPECT_EQ(m_prompts.prompts()[1].text, newer + " is ACE");
    EXPECT_EQ(dao::detectFileFormat(orders), dao::FileFormat::Jet3);
    EXPECT_TRUE(m_opened.isEmpty());
}

}  // namespace
