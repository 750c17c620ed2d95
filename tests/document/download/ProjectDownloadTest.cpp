// The download step over the open demo project: the settings sheet fed from the document,
// the download block it fills, and the hand-over to the download thread.
#include "DocumentFixture.h"

#include "CDeviceDll.h"
#include "CSheetDownload.h"
#include "CommandIds.h"
#include "DownloadSettingsModel.h"
#include "InstallTransferCommands.h"
#include "ModalDialogs.h"
#include "ProgramGlobals.h"
#include "ProjectDownload.h"
#include "TestApplication.h"
#include "TransferServices.h"
#include "TransferState.h"
#include "TransferThreads.h"

#include <QFile>

#include <cstring>

namespace {

class ProjectDownloadStep : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        document = openDemo();
        ASSERT_TRUE(document);
        std::memset(&g_DownloadParams, 0, sizeof g_DownloadParams);
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        transferThreads() = TransferThreads();
        transferServices() = TransferServices();
        // The download command takes the project's password-dialog flag into the global.
        g_bDisplayPasswordDlg = 0;
        document.reset();
        DocumentFixture::TearDown();
    }
    // The sheet closes with OK (true) or Cancel; whether it was shown.
    void closeSheetWith(bool ok)
    {
        SetModalRunner([this, ok](QDialog& dialog) {
            ++sheetsShown;
            caption = dialog.windowTitle();
            dialog.show();
            ok ? dialog.accept() : dialog.reject();
            return dialog.result();
        });
    }

    std::unique_ptr<CVisuDoc> document;
    int sheetsShown = 0;
    QString caption;
};

TEST_F(ProjectDownloadStep, OkFillsTheBlockAndStartsTheThread)
{
    std::vector<CVisuDoc*> started;
    transferThreads().StartDownloadThread = [&](CVisuDoc* doc) {
        started.push_back(doc);
        EXPECT_STREQ(g_DownloadParams.projectName, "Demo");
    };
    closeSheetWith(true);
    RunProjectDownload(document.get());
    EXPECT_EQ(sheetsShown, 1);
    EXPECT_EQ(caption, loadText(720));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], document.get());
    EXPECT_STREQ(g_DownloadParams.modelName, str(document->currentDevice()->GetModelName()).c_str());
    EXPECT_EQ(g_DownloadParams.one, 1);
    EXPECT_EQ(g_DownloadParams.oldSetupCompatible, 1);
}

TEST_F(ProjectDownloadStep, CancelStartsNothing)
{
    int started = 0;
    transferThreads().StartDownloadThread = [&](CVisuDoc*) { ++started; };
    closeSheetWith(false);
    RunProjectDownload(document.get());
    EXPECT_EQ(sheetsShown, 1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(g_DownloadParams.projectName[0], '\0');
}

TEST_F(ProjectDownloadStep, WithoutTransferThreadsTheOutputWindowSaysSo)
{
    closeSheetWith(true);
    RunProjectDownload(document.get());
    EXPECT_EQ(linesWith(loadText(56224)), 1) << str(output.lines.join(u'\n'));
}

TEST_F(ProjectDownloadStep, SettingsComeFromTheProject)
{
    document->projectInfo().SortFlag = 2;
    ProjectDownloadSettings plain = makeProjectDownloadSettings(*document);
    EXPECT_EQ(plain.sortFlag, 2);
    EXPECT_FALSE(plain.passwordFileExists);
    QFile password(document->GetProjectFolder() + QStringLiteral("PASSWORD.DAT"));
    ASSERT_TRUE(password.open(QIODevice::WriteOnly));
    password.close();
    EXPECT_TRUE(makeProjectDownloadSettings(*document).passwordFileExists) << "found whatever its letter case";
    EXPECT_EQ(plain.model->facts().model, document->currentDevice()->GetModelName());
}

// As the user reaches it: the document's download command on a project generated and
// unchanged goes straight to the settings sheet.
TEST_F(ProjectDownloadStep, TheDownloadCommandShowsTheSheet)
{
    installTransferCommands();
    document->setGenerationState(1);
    document->SetModifiedFlag(false);
    SetModalRunner([this](QDialog& dialog) {
        ++sheetsShown;
        dialog.show();
        // VISTREL_PICTURES names a folder for a look at the sheet by eye.
        const QString pictures = qEnvironmentVariable("VISTREL_PICTURES");
        if (!pictures.isEmpty())
            dialog.grab().save(pictures + QStringLiteral("/download-sheet.png"));
        dialog.reject();
        return dialog.result();
    });
    ASSERT_TRUE(document->runCommand(Cmd::Download));
    EXPECT_EQ(sheetsShown, 1);
    EXPECT_EQ(linesWith(QStringLiteral("not available")), 0) << str(output.lines.join(u'\n'));
}

}  // namespace
