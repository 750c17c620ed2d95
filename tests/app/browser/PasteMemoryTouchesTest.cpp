// The paste memory is in Project.ini when the paste returns: every copy, backup and restore
// of the file that follows sees it, however large the file is.
#include "ObjectListClipboard.h"
#include "ViewFixture.h"

#include "CDaoUserRecordset.h"
#include "CommandIds.h"
#include "ProjectArchivePack.h"
#include "ReplacedProject.h"
#include "ZipReader.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <functional>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a paste from another project leaves in Project.ini.
bool holdsMemory(const QByteArray& ini) { return ini.contains("[Clipboard_"); }

class PasteMemoryTouches : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        ASSERT_TRUE(target.isValid());
        appContext().starting = false;
        appContext().projectsFolder = target.path() + u'/';
        g_sSaveOpenDir = target.path() + u'/';
        CDaoUserRecordset::SetModifiedHandler([] {
            if (auto* active = dynamic_cast<CVisuDoc*>(appContext().activeDocument))
                active->SetModifiedFlag(true);
        });
        QString error;
        ASSERT_TRUE(BuildDemoProject(plant(), QStringLiteral(VISTREL_BIN_DIR), &error)) << qPrintable(error);
        // A few megabytes of settings: writing the file takes a while.
        {
            QFile file(ini());
            ASSERT_TRUE(file.open(QIODevice::Append));
            QByteArray padding("[Padding]\r\n");
            for (int i = 0; padding.size() < (6 << 20); ++i)
                padding += "Key_" + QByteArray::number(i) + '=' + QByteArray(60, 'x') + "\r\n";
            file.write(padding);
        }
        ASSERT_FALSE(holdsMemory(bytesOf(ini())));
        // Two variables of the fixture's project on the clipboard.
        selectNode(23);
        list->FillObjectList(23);
        list->clearSelection();
        for (const char* name : {"Temperature", "Pressure"}) {
            const int row = int(listColumn(0).indexOf(QString::fromLatin1(name)));
            ASSERT_GE(row, 0) << name;
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    }
    void TearDown() override
    {
        CDaoUserRecordset::SetModifiedHandler(nullptr);
        appContext().starting = true;
        ViewFixture::TearDown();
    }

    QString plant() const { return target.filePath(QStringLiteral("Plant.mdb")); }
    QString ini() const { return target.filePath(QStringLiteral("Plant/Project.ini")); }

    // Opened as File › Open opens it (backups taken), or attached without them.
    std::unique_ptr<CVisuDoc> openPlant(bool asFileOpen)
    {
        auto project = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        const bool opened = asFileOpen ? project->OnOpenDocument(plant()) : project->OpenDatabase(plant());
        EXPECT_TRUE(opened);
        appContext().activeDocument = project.get();
        return project;
    }
    // The clipboard pasted into the project's variables; the questions get their defaults.
    void paste(CVisuDoc& project)
    {
        CBaseListView into(&project);
        into.FillObjectList(23);
        ASSERT_EQ(PasteObjects(into, QGuiApplication::clipboard()->mimeData()), 0);
        ASSERT_TRUE(project.IsModified());
    }
    // Closed answering No to the question whether to save.
    void discard(CVisuDoc& project, const std::function<int(CVisuDoc&)>& close)
    {
        {
            ScriptedPrompts answers;
            answers.answer(Answer::No);
            EXPECT_EQ(close(project), 1);
        }
        setUserPrompts(&prompts);
    }

    QTemporaryDir target;
};

TEST_F(PasteMemoryTouches, TheSavesBackupHoldsIt)
{
    auto project = openPlant(true);
    paste(*project);
    project->OnFileSave();
    EXPECT_TRUE(holdsMemory(bytesOf(project->GetBackupIniPath())));
    EXPECT_TRUE(holdsMemory(bytesOf(ini())));
}

// The close of the project and the end of the program both put back the file as opened.
TEST_F(PasteMemoryTouches, NoAtTheCloseAndAtTheEndOfTheProgramForgetsIt)
{
    const std::function<int(CVisuDoc&)> closes[] = {
        [](CVisuDoc& project) { return project.CloseProject(); },
        [](CVisuDoc& project) { return project.SaveModified() ? 1 : 0; },
    };
    for (const auto& close : closes) {
        const QByteArray opened = bytesOf(ini());
        auto project = openPlant(true);
        paste(*project);
        EXPECT_TRUE(holdsMemory(bytesOf(ini())));
        discard(*project, close);
        EXPECT_TRUE(bytesOf(ini()) == opened);
    }
}

TEST_F(PasteMemoryTouches, TheNextOpensBackupHoldsIt)
{
    auto project = openPlant(false);
    paste(*project);
    project.reset();
    auto again = openPlant(true);
    EXPECT_TRUE(holdsMemory(bytesOf(again->GetBackupIniPath())));
}

// File › New over the project keeps its Project.ini aside, memory and all, and starts
// without it.
TEST_F(PasteMemoryTouches, NewKeepsItAsideAndStartsWithoutIt)
{
    auto project = openPlant(false);
    paste(*project);
    project.reset();
    QByteArray kept;
    documentShell().addToRecentFiles = [&](const QString&) {
        for (const auto& [file, place] : FindReplacedProject(plant()).kept) {
            if (QFileInfo(place).fileName() == QLatin1String("Project.ini"))
                kept = bytesOf(file);
        }
    };
    prompts.answerText(plant());
    prompts.answer(Answer::Yes);  // replace
    prompts.answerChoice(0);
    auto made = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(made->OnNewDocument());
    EXPECT_TRUE(holdsMemory(kept));
    EXPECT_FALSE(holdsMemory(bytesOf(ini())));
}

TEST_F(PasteMemoryTouches, ThePackedArchiveHoldsIt)
{
    auto project = openPlant(false);
    paste(*project);
    ProjectPackJob job;
    job.databasePath = project->GetPathName();
    job.projectFolder = project->GetProjectFolder();
    job.title = project->GetProjectName();
    job.programFolder = appContext().programFolder;
    job.targetFolder = target.path() + u'/';
    ASSERT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Packed);
    ZipReader zip;
    QString error;
    ASSERT_TRUE(zip.open(target.filePath(QStringLiteral("Plant.zip")), &error)) << qPrintable(error);
    const QString unpacked = target.filePath(QStringLiteral("unpacked.ini"));
    bool found = false;
    for (const ZipEntry& entry : zip.entries()) {
        if (entry.name.endsWith(QLatin1String("Project.ini"), Qt::CaseInsensitive)) {
            ASSERT_TRUE(zip.extract(entry, unpacked, &error)) << qPrintable(error);
            found = true;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_TRUE(holdsMemory(bytesOf(unpacked)));
}

// Paste and close with No, twenty times over: no run leaves the discarded paste's memory.
TEST_F(PasteMemoryTouches, NoDiscardedPasteIsRemembered)
{
    const QByteArray opened = bytesOf(ini());
    int remembered = 0;
    for (int run = 0; run < 20; ++run) {
        auto project = openPlant(true);
        paste(*project);
        discard(*project, [](CVisuDoc& p) { return p.CloseProject(); });
        remembered += holdsMemory(bytesOf(ini()));
    }
    EXPECT_EQ(remembered, 0);
    EXPECT_TRUE(bytesOf(ini()) == opened);
}

}  // namespace
