// The project report command of the demo project's document, through its command table:
// the sheet shows (its picture lands in the build's "screenshots"), OK writes Report.sht
// and the report, and the result is shown.
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "ControlIds.h"
#include "DemoProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MaintenanceServices.h"
#include "ModalDialogs.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ReportTestApp.h"
#include "ScriptedPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the real document on a demo project built afresh in a temporary directory. The settings
// file, language pack, update service and modal runner are global to the program, so SetUp order
// and the clean-up in TearDown matter to whatever test runs next in the same process.
class ReportProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportTestApp();
        ASSERT_TRUE(dir.isValid());
        // Set before the first write, so that the value written below lands in the temporary
        // directory.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        // Registered before the demo project is built and opened, so both steps already find the
        // document update in place.
        maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
        QString error;
        ASSERT_TRUE(BuildDemoProject(dir.filePath(QStringLiteral("Demo.mdb")), QStringLiteral(VISTREL_BIN_DIR), &error))
            << error.toStdString();
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(dir.filePath(QStringLiteral("Demo.mdb"))));
    }
    void TearDown() override
    {
        // The runner installed by the test refers to a counter on that test's stack, so it must
        // not outlive the test.
        SetModalRunner(nullptr);
        // The document goes first, while its directory and the global services are still there.
        doc.reset();
        maintenanceServices() = MaintenanceServices();
        setCurrentLanguagePack(nullptr);
    }

    // Members are destroyed in reverse order, so the directory is removed last, after the document
    // that has its database there.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(ReportProgram, TheDocumentCommandWritesTheReport)
{
    ASSERT_TRUE(doc->hasHandler(Cmd::ProjectReport));
    int sheets = 0;
    // Takes the place of the user: it is called with the dialog, takes the pictures, confirms and
    // returns the result the command then acts on.
    SetModalRunner([&sheets](QDialog& dialog) {
        ++sheets;
        dialog.resize(560, 520);
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog); // only a picture for the eye hangs on it
        QDir().mkpath(VISTREL_SCREENSHOT_DIR);
        dialog.grab().save(VISTREL_SCREENSHOT_DIR "/report_sheet.png");
        if (auto* tabs = dialog.findChild<QTabWidget*>()) {
            // Tabs count from 0, so this is the fifth page. The short wait below lets it paint
            // before the second picture.
            tabs->setCurrentIndex(4);
            QTest::qWait(20);
            dialog.grab().save(VISTREL_SCREENSHOT_DIR "/report_sheet_objects.png");
        }
        // Comes after both pictures, because accepting closes the sheet.
        dialog.accept();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(doc->runCommand(Cmd::ProjectReport));
    // The command must ask exactly once; a second sheet would be accepted by the runner unnoticed
    // otherwise.
    EXPECT_EQ(sheets, 1);
    const QString folder = doc->GetProjectFolder();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Report.sht")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Demo.rtf")));
    // Fatal on purpose: last() on an empty list is not allowed.
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_EQ(prompts.prompts().last().text, QStringLiteral("The project report is complete."));
    QFile::copy(folder + QStringLiteral("Demo.rtf"), QStringLiteral(VISTREL_SCREENSHOT_DIR "/Demo.rtf"));
}

}  // namespace
