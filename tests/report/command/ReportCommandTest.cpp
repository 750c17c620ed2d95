// The report command with scripted prompts, a recording consistency update and a
// scripted settings sheet: when it stops, what it shows, which files it leaves.
#include "QStringPrint.h"
#include "ReportCommand.h"
#include "ReportFixture.h"
#include "ReportSettings.h"

#include <QDir>

using namespace report_test;

namespace {

class ReportCommand : public ReportFixture {
protected:
    // A sheet that answers OK with the sections given, or Cancel.
    ReportSheetRunner sheet(bool ok, std::function<void(ReportOptions&)> edit = {})
    {
        // The runner keeps a pointer to the fixture and counts its calls, which shows whether the
        // command opened the sheet at all. The edit is applied even when the answer is Cancel.
        return [this, ok, edit](ReportSettings& settings) {
            ++sheetRuns;
            if (edit)
                edit(settings.options());
            return ok;
        };
    }
    int sheetRuns = 0;
};

TEST_F(ReportCommand, TheConsistencyUpdateDecidesFirst)
{
    // With -1 the command ends after its first save, with neither sheet nor message.
    doc.updateResult = -1;
    EXPECT_EQ(OnProjectReport(doc, sheet(true)), 1);
    EXPECT_EQ(sheetRuns, 0);
    EXPECT_EQ(doc.saves, 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());

    doc.updateResult = 1;
    doc.saves = 0;
    // Cancel in the sheet keeps the report out of this case, so the two saves come from the
    // command alone.
    EXPECT_EQ(OnProjectReport(doc, sheet(false)), 1);
    EXPECT_EQ(doc.saves, 2) << "saved again after the update changed the project";
    EXPECT_EQ(sheetRuns, 1);
}

TEST_F(ReportCommand, CancelInTheSheetWritesAndShowsNothing)
{
    ReportOptions stored;
    {
        // The block ends before the file is read, so whatever ReportSettings leaves in Report.sht
        // is complete by then.
        ReportSettings settings(doc.folder, doc.name, doc.dev, &stored);
    }
    const QByteArray before = readFile(doc.folder + QStringLiteral("Report.sht"));
    // The edit switches the pages off before Cancel; if the options were stored all the same, the
    // file would differ.
    EXPECT_EQ(OnProjectReport(doc, sheet(false, [](ReportOptions& o) { o.general.pages = 0; })), 1);
    EXPECT_EQ(readFile(doc.folder + QStringLiteral("Report.sht")), before);
    EXPECT_FALSE(QFile::exists(reportPath()));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(ReportCommand, ResultsBecomeMessagesAndUnfinishedFilesGo)
{
    const struct {
        int result;
        QString text;
        unsigned icon;
        bool fileStays;
    } cases[] = {
        {0, QStringLiteral("The project report is complete."), MessageBox::IconInformation, true},
        {2, QStringLiteral("The project report was cancelled."), MessageBox::IconInformation, false},
        {3, QStringLiteral("The report file %1 could not be written."), MessageBox::IconError, true},
        {7, QStringLiteral("The project report could not be produced."), MessageBox::IconError, false},
    };
    for (const auto& c : cases) {
        // The previous case may have left a file or, for result 3, a folder under this name; the
        // two calls remove one or the other.
        QFile::remove(reportPath());
        QDir(reportPath()).removeRecursively();
        prompts.clear();
        if (c.result == 3) {
            // A folder in the report file's place makes opening it fail, which gives result 3. It
            // is this folder that is still there at the end.
            ASSERT_TRUE(QDir().mkpath(reportPath()));
        }
        // Cancel (2) or another failure (7) stops the run at its next test.
        doc.onProgress = [&c](int item, const QString&, int* error) {
            // The value is stored through the pointer the command gave to openProgress, once
            // progress item 204 comes up. For 0 and 3 nothing is stored.
            if (item == 204 && (c.result == 2 || c.result == 7))
                *error = c.result;
        };
        const int result = OnProjectReport(doc, sheet(true, [](ReportOptions& o) {
            o.general.projectInfo = 1;
            o.general.pcTable = 1;
        }));
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(prompts.prompts().size(), 1) << c.result;
        const auto& shown = prompts.prompts().first();
        // Only the text with a place marker gets the path: arg() on a text without one prints a
        // warning.
        EXPECT_EQ(shown.text, c.text.contains(u'%') ? c.text.arg(reportPath()) : c.text) << c.result;
        // The type also holds bits other than the icon's, so the mask is needed before comparing.
        EXPECT_EQ(shown.type & MessageBox::IconMask, c.icon) << c.result;
        EXPECT_EQ(QFileInfo::exists(reportPath()), c.fileStays) << c.result;
    }
}

}  // namespace
