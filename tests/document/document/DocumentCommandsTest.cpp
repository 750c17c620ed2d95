// The project document's command table: update rules, the handlers that hand work to
// other parts (recorded by doubles), tidy-up order, the project folder, and generate with
// a scripted code generator.
#include "DocumentFixture.h"

#include "CodeGeneratorServices.h"
#include "CommandIds.h"
#include "DocumentCommandRules.h"
#include "DocumentReport.h"
#include "Database.h"
#include "DocumentViews.h"
#include "ExchangeServices.h"
#include "FolderLauncher.h"
#include "GenerateCommand.h"
#include "MaintenanceServices.h"
#include "ObjectServices.h"
#include "ProjectRowCount.h"
#include "SettingsServices.h"
#include "TransferState.h"
#include "ViewDoubles.h"

#include <QPointer>
#include <QProcess>
#include <QDir>
#include <QFile>

namespace {

using TreeOnNode = TreeViewDouble;

// Counts the rebuild requests instead of acting on them, so a test can tell that the command
// reached the attached list exactly once.
class ListOfRebuilds final : public ListViewDouble {
public:
    void RebuildListStructTable() override { ++rebuilds; }
    int rebuilds = 0;
};

// One code generator run after another answers as scripted.
class ScriptedGenerator final : public DocumentCodeGenerator {
public:
    // The answers are held by value because each run uses one up; the call log is only borrowed
    // and has to outlive the generator.
    ScriptedGenerator(QList<int> answers, QStringList* calls) : m_answers(std::move(answers)), m_calls(calls) {}
    int ResetMemoryAreas(int flags) override
    {
        // The flags go into the log too, so a reset with another argument than expected fails the
        // comparison of the calls.
        m_calls->append(QStringLiteral("reset %1").arg(flags));
        return 0;
    }
    int RunCodeGenerator() override
    {
        m_calls->append(QStringLiteral("run"));
        // A run beyond the script answers 0, so a surplus run shows up as an extra "run" in the
        // log and not as a failure code.
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    }
    // The rest of the interface answers without logging, so the log holds resets and runs and
    // nothing else.
    int SplitImageIntoAreaFiles(const QString&) override { return 0; }
    int WriteMemoryAreas() override { return 0; }
    void StoreVDRIVER2(DriverLineTable*) override {}
    void SetDriverVersion(quint32) override {}

private:
    QList<int> m_answers;
    QStringList* m_calls;
};

class DocumentCommandsTest : public DocumentFixture {
protected:
    // Each test starts from empty registries as well as leaving them so: a test of the same
    // binary that installs the program's services (the real Excel export opens its wizard)
    // must not decide what a command here finds.
    void SetUp() override
    {
        resetServices();
        DocumentFixture::SetUp();
    }
    void TearDown() override
    {
        // The registries go before the base class tears down, because the doubles in them capture
        // locals of the test body by reference, and those no longer exist here.
        resetServices();
        DocumentFixture::TearDown();
    }
    static void resetServices()
    {
        exchangeServices() = ExchangeServices();
        maintenanceServices() = MaintenanceServices();
        settingsServices() = SettingsServices();
        objectServices() = ObjectServices();
        codeGeneratorServices() = CodeGeneratorServices();
        // This one has a working default, so it is put back to the real report; the registries
        // above are replaced by freshly constructed ones.
        projectReportCommand() = [](CVisuDoc& document) { return OnProjectReport(document); };
    }
    // Only for commands that have an update rule: updateCommand answers false for the others,
    // which fails here. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    static CommandUpdate stateOf(CVisuDoc& doc, int id)
    {
        CommandUpdate ui;
        ui.id = id;
        EXPECT_TRUE(doc.updateCommand(id, ui)) << id;
        return ui;
    }
};

TEST(DocumentCommandRules, FamilyModelAndListKind)
{
    for (int family = 0; family <= 4; ++family)
        EXPECT_EQ(visuTargetOnly(family), family == 3) << family;
    // The model is compared as a whole and without regard to letter case, so "rv-3" matches and
    // "RV-3A" does not; a matching model is still refused when the first argument is false. The
    // overload for a document accepts null and answers false.
    EXPECT_TRUE(statisticsTarget(true, QStringLiteral("rv-3")));
    EXPECT_TRUE(statisticsTarget(true, QStringLiteral("RV-3")));
    EXPECT_FALSE(statisticsTarget(true, QStringLiteral("RV-3A")));
    EXPECT_FALSE(statisticsTarget(false, QStringLiteral("RV-3")));
    EXPECT_FALSE(statisticsTarget(nullptr));
    // Each list type that can be exchanged has one bit of its own, and together they make the full
    // mask: 1 + 2 + 4 + 8 + 16 = 31. Other types give 0, also 24, which lies between two valid
    // ones, so the mapping is no range check.
    const std::pair<int, int> kinds[] = {{2, 8}, {3, 16}, {22, 1}, {23, 2}, {25, 4}, {5, 0}, {0, 0}, {24, 0}};
    for (const auto& [type, bit] : kinds)
        EXPECT_EQ(exchangeKindOfListType(type), bit) << type;
}

TEST_F(DocumentCommandsTest, EveryCommandOfTheTableIsHandledAndTheDemoTargetDisablesTheVisuOnes)
{
    auto doc = openDemo();
    for (int id : {Cmd::ProjectSummary, Cmd::FileClose, Cmd::FileSave, Cmd::FileSaveAs, Cmd::Generate, Cmd::Download,
                   Cmd::UploadHistory, Cmd::PackProject, Cmd::ProjectOptions, Cmd::ExportRecipes,
                   Cmd::ImportTemplatePages, Cmd::TidyUp, Cmd::RebuildColors, Cmd::RebuildListStruct,
                   Cmd::ProjectStatistics, Cmd::ProjectReport, Cmd::ImportExcel, Cmd::ExportExcel,
                   Cmd::ImportExcelForList, Cmd::ExportExcelForList, Cmd::ExploreProject, Cmd::NavigatorToolBar,
                   Cmd::PagePreview, Cmd::NavFirst, Cmd::NavLast, Cmd::NavNext, Cmd::NavPrev})
        EXPECT_TRUE(doc->hasHandler(id)) << id;
    // The demo panel is a graphic panel (family 2) of another model than the statistics'.
    ASSERT_EQ(doc->deviceFamily(), 2);
    // Reading these through stateOf also checks that each of the three has an update rule; without
    // one, enabled would say nothing about the target.
    EXPECT_FALSE(stateOf(*doc, Cmd::ExportRecipes).enabled);
    EXPECT_FALSE(stateOf(*doc, Cmd::ImportTemplatePages).enabled);
    EXPECT_FALSE(stateOf(*doc, Cmd::ProjectStatistics).enabled);
    // Without an update rule a command is enabled whenever a project is active.
    CommandUpdate report;
    EXPECT_FALSE(doc->updateCommand(Cmd::ProjectReport, report));
    EXPECT_TRUE(report.enabled);

    // Statistics run from elsewhere on another target do nothing, not even a line.
    output.lines.clear();
    // Calling the handler directly goes round the disabled command state, so it is the handler's
    // own check of the target that is tested here.
    doc->OnProjectStatistics();
    EXPECT_TRUE(output.lines.isEmpty());
}

TEST_F(DocumentCommandsTest, TheReportCommandRunsTheReportOnce)
{
    auto doc = openDemo();
    QList<CVisuDoc*> runs;
    projectReportCommand() = [&](CVisuDoc& document) {
        runs.append(&document);
        return 0;
    };
    EXPECT_TRUE(doc->runCommand(Cmd::ProjectReport));
    // Comparing the whole list checks both that there was a single run and that it was given this
    // document.
    EXPECT_EQ(runs, QList<CVisuDoc*>{doc.get()});
}

TEST_F(DocumentCommandsTest, ImportAndExportForTheListNarrowTheMaskToItsKind)
{
    auto doc = openDemo();
    TreeOnNode tree;
    doc->setTreeView(&tree);
    QStringList calls;
    // Both doubles record the mask they are handed and the one the document holds during the call,
    // so a command that narrowed only one of the two would be caught.
    exchangeServices().OnImportPlugin = [&](CVisuDoc* d, int mask) {
        calls << QStringLiteral("import %1 %2").arg(mask).arg(d->importExportMask());
    };
    exchangeServices().OnExportExcel = [&](CVisuDoc* d, int mask) {
        calls << QStringLiteral("export %1 %2").arg(mask).arg(d->importExportMask());
    };
    struct Case {
        int node;
        int command;
        QStringList expected;
    };
    // Nodes 2 and 25 are list types with the bits 8 and 4. Node 5 has no exchange kind, so the
    // list commands call nothing, while the plain import and export pay no heed to the node and
    // pass the full 31.
    const Case cases[] = {
        {2, Cmd::ImportExcelForList, {QStringLiteral("import 8 8")}},
        {2, Cmd::ExportExcelForList, {QStringLiteral("export 8 8")}},
        {25, Cmd::ExportExcelForList, {QStringLiteral("export 4 4")}},
        {5, Cmd::ImportExcelForList, {}},
        {5, Cmd::ExportExcelForList, {}},
        {5, Cmd::ImportExcel, {QStringLiteral("import 31 31")}},
        {2, Cmd::ExportExcel, {QStringLiteral("export 31 31")}},
    };
    for (const Case& c : cases) {
        calls.clear();
        tree.node = c.node;
        EXPECT_TRUE(doc->runCommand(c.command));
        EXPECT_EQ(calls, c.expected) << c.node << " " << c.command;
        // The narrowing lasts for the one call. The cases share a document, so a mask left at 8
        // would also spoil the plain import and export further down the table.
        EXPECT_EQ(doc->importExportMask(), 31);
    }
    // The tree is declared after the document and so is destroyed before it; detaching it keeps
    // the document from holding a pointer to a dead view.
    doc->setTreeView(nullptr);
}

TEST_F(DocumentCommandsTest, TidyUpRunsItsSixStepsInOrderAndTheColourRebuildItsOwn)
{
    auto doc = openDemo();
    QStringList steps;
    // Makes a double that only logs its name. The name is captured by value, since the parameter
    // is gone once the factory returns, while the log is shared by reference.
    auto step = [&](const char* name) { return [&steps, name](CVisuDoc*) { steps << QLatin1String(name); }; };
    maintenanceServices().MendStoredLinks = step("mend");
    objectServices().DeleteUnused = step("unused");
    settingsServices().RewriteLanguageRecords = step("languages");
    maintenanceServices().DeleteOrphanedRows = step("orphans");
    maintenanceServices().DeleteNegativeIdRecords = step("negative");
    maintenanceServices().RebuildConditionTable = step("conditions");
    // Set before the tidy-up as well, so that a tidy-up which also rebuilt the colours would show
    // a seventh entry.
    maintenanceServices().RebuildColorTable = step("colours");
    EXPECT_TRUE(doc->runCommand(Cmd::TidyUp));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("mend"), QStringLiteral("unused"), QStringLiteral("languages"),
                                  QStringLiteral("orphans"), QStringLiteral("negative"), QStringLiteral("conditions")}));
    steps.clear();
    EXPECT_TRUE(doc->runCommand(Cmd::RebuildColors));
    EXPECT_EQ(steps, QStringList{QStringLiteral("colours")});

    // Each command says what it did, or that there was nothing to do.
    const auto dropRows = [&](const char* sql) {
        // Removes real rows, unlike the logging doubles. The steps return nothing, so the numbers
        // in the report line can only agree if the command finds out for itself how many rows
        // went.
        return [&steps, &doc, sql](CVisuDoc*) {
            dao::Error error;
            ASSERT_TRUE(doc->GetDatabase()->execute(sql, &error));
            steps << QStringLiteral("dropped");
        };
    };
    output.lines.clear();
    // All six steps are still logging doubles here, so no row disappears and the summary has to be
    // the one for a tidy project.
    EXPECT_TRUE(doc->runCommand(Cmd::TidyUp));
    EXPECT_EQ(linesWith(QStringLiteral("Tidy up project: nothing to remove, the project is tidy.")), 1);
    // The two colour rows with the highest rowid go, which has to come out as "records removed:
    // 2"; any of the steps could have been chosen to drop them.
    maintenanceServices().DeleteNegativeIdRecords = dropRows("DELETE FROM \"VCOLOR\" WHERE rowid IN "
                                                             "(SELECT rowid FROM \"VCOLOR\" ORDER BY rowid DESC LIMIT 2)");
    EXPECT_TRUE(doc->runCommand(Cmd::TidyUp));
    EXPECT_EQ(linesWith(QStringLiteral("Tidy up project: records removed: 2.")), 1);
    // Counted after the two rows above have gone, so it is the base for both colour messages
    // below. More than one row is needed so that some remain after the next deletion.
    const long colours = projectTableRows(doc->GetDatabase(), u"VCOLOR");
    ASSERT_GT(colours, 1);
    EXPECT_TRUE(doc->runCommand(Cmd::RebuildColors));
    EXPECT_EQ(linesWith(QStringLiteral("Rebuild colour table: every colour entry is in use (entries: %1), nothing removed.")
                            .arg(colours)),
              1);
    // One row goes this time: with n entries before, the line must say 1 removed and n - 1 kept.
    maintenanceServices().RebuildColorTable = dropRows("DELETE FROM \"VCOLOR\" WHERE rowid = "
                                                       "(SELECT MAX(rowid) FROM \"VCOLOR\")");
    EXPECT_TRUE(doc->runCommand(Cmd::RebuildColors));
    EXPECT_EQ(linesWith(QStringLiteral("Rebuild colour table: unused or duplicate colour entries removed: 1, entries kept: %1.")
                            .arg(colours - 1)),
              1);
    // Back to the logging double, or the next tidy-up would delete two more colours.
    maintenanceServices().DeleteNegativeIdRecords = step("negative");

    // A step that is missing says so and the others still run.
    settingsServices().RewriteLanguageRecords = nullptr;
    steps.clear();
    output.lines.clear();
    EXPECT_TRUE(doc->runCommand(Cmd::TidyUp));
    // Six steps less the one taken away; a tidy-up that stopped at the gap would log only the two
    // before it.
    EXPECT_EQ(steps.size(), 5);
    EXPECT_EQ(linesWith(QStringLiteral("Rewriting the language records is not available")), 1);
}

TEST_F(DocumentCommandsTest, CommandsWhosePartIsMissingSayWhichOne)
{
    auto doc = openDemo();
    ListOfRebuilds list;
    doc->setListView(&list);
    struct Case {
        int command;
        const char* line;
    };
    const Case cases[] = {
        {Cmd::ProjectOptions, "The project options sheet is not available"},
        {Cmd::ExportExcel, "The Excel export is not available"},
        {Cmd::UploadHistory, "Uploading the history files is not available"},
        {Cmd::PackProject, "Packing the project is not available"},
        {Cmd::PagePreview, "The page preview is not available"},
    };
    for (const Case& c : cases) {
        output.lines.clear();
        // True means that the command was handled, not that it succeeded; the missing part shows
        // only in the output line.
        EXPECT_TRUE(doc->runCommand(c.command));
        EXPECT_EQ(linesWith(QLatin1String(c.line)), 1) << c.command << " " << str(output.lines.join(u'|'));
    }
    // The preview command has just run without its part, and must not leave the document believing
    // that a preview is open.
    EXPECT_FALSE(doc->isPagePreviewOpen());
    // The list's layouts need no other part.
    output.lines.clear();
    EXPECT_TRUE(doc->runCommand(Cmd::RebuildListStruct));
    EXPECT_EQ(list.rebuilds, 1);
    EXPECT_EQ(linesWith(QStringLiteral("the object lists show their default columns again")), 1);
    // Detaching the list serves two ends: it sets up the case without an open list, and it leaves
    // the document no pointer to a local that is destroyed first.
    doc->setListView(nullptr);
    EXPECT_TRUE(doc->runCommand(Cmd::RebuildListStruct));
    EXPECT_EQ(linesWith(QStringLiteral("Default list columns: no object list is open.")), 1);
}

TEST_F(DocumentCommandsTest, TheNavigatorBarCommandIsCheckedWhileTheBarShows)
{
    auto doc = openDemo();
    // The rule has to give a definite "not checked"; an empty optional would mean that the command
    // has no check state at all.
    EXPECT_EQ(stateOf(*doc, Cmd::NavigatorToolBar).checked, std::optional<bool>(false));
    QHash<int, bool> shown;
    // The hash stands in for the window's tool bars; a bar that was never shown reads as hidden.
    documentShell().isToolBarShown = [&](int id) { return shown.value(id); };
    documentShell().showToolBar = [&](int id, bool show) { shown[id] = show; };
    EXPECT_TRUE(doc->runCommand(Cmd::NavigatorToolBar));
    // The whole hash is compared, so showing any further bar would fail as well.
    EXPECT_EQ(shown, (QHash<int, bool>{{3148, true}}));
    EXPECT_EQ(stateOf(*doc, Cmd::NavigatorToolBar).checked, std::optional<bool>(true));
    EXPECT_TRUE(doc->runCommand(Cmd::NavigatorToolBar));
    EXPECT_EQ(stateOf(*doc, Cmd::NavigatorToolBar).checked, std::optional<bool>(false));
}

// The folder commands hand the folder to a launcher of the test's choosing and report
// how it ended: "ls" stands for a file manager (it succeeds only when the folder arrives
// as one argument), "false" for xdg-open without a file manager.
TEST_F(DocumentCommandsTest, OpenProjectFolderSaysWhatItOpenedAndWhenNoFileManagerCouldShowIt)
{
    // Only the demo file is wanted, so the document is closed at once and the copy below is not
    // taken from an open database.
    openDemo().reset();
    // A project whose name would run a command if the folder went through a shell.
    const QString name = QStringLiteral("a\"; touch x; \"");
    const QString path = dir.filePath(name + QStringLiteral(".mdb"));
    ASSERT_TRUE(QFile::copy(demoPath(), path));
    // The project folder carries the project's name and lies beside its file, so it needs the same
    // awkward name.
    ASSERT_TRUE(QDir(dir.path()).mkpath(name));
    auto doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(doc->OpenDatabase(path));
    const QString shown = QDir::toNativeSeparators(doc->GetProjectFolder());
    ASSERT_TRUE(shown.contains(name));
    struct Case {
        const char* launcher;
        QString failure;
    };
    // The second launcher starts and exits with 1, which is the number at the end of its line; the
    // third cannot start at all and so has a message of another kind.
    const Case cases[] = {
        {"ls", QString()},
        {"false", shown + QStringLiteral(" could not be opened in the file manager: 1")},
        {"/nonexistent/file-manager", QStringLiteral("No program could be found to open ") + shown},
    };
    // The launcher is a global setting that resetServices does not touch, so the test keeps the
    // old value and puts it back itself.
    const QString launcher = fileManagerLauncher();
    for (const Case& c : cases) {
        fileManagerLauncher() = QString::fromLatin1(c.launcher);
        output.lines.clear();
        EXPECT_TRUE(doc->runCommand(Cmd::ExploreProject));
        // The process may be deleted by the event delivery below, and a QPointer then turns null
        // instead of dangling.
        const QPointer<QProcess> process = lastFolderLaunch();
        ASSERT_TRUE(process) << c.launcher;
        process->waitForFinished(120000);
        // Deferred deletions wait for an event loop, and none runs in this test, so they are
        // delivered by hand before the next case starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(linesWith(QStringLiteral("Opening ") + shown + QStringLiteral(" in the file manager.")), 1)
            << c.launcher;
        // Both kinds of failure line are added up, so success must print neither and a failure
        // exactly one.
        const int failures = linesWith(QStringLiteral("could not be opened")) + linesWith(QStringLiteral("No program"));
        EXPECT_EQ(failures, c.failure.isEmpty() ? 0 : 1) << c.launcher;
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(linesWith(c.failure), 1) << c.launcher;
        }
    }
    fileManagerLauncher() = launcher;
    // The command in the name would create its file in the working directory of whoever ran it, so
    // both likely places are checked.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
}

TEST_F(DocumentCommandsTest, GenerateRunsAgainInBankModeOnceAndThenGivesUp)
{
    struct Case {
        QList<int> answers;
        int result;
        int state;
        QStringList calls;
    };
    const QString reset = QStringLiteral("reset 1"), run = QStringLiteral("run");
    // An answer of -2 asks for another run after a fresh reset. With {-2, 0} the second run
    // succeeds; with {-2, -2} there is no third run and the result is -1. Any other answer ends it
    // at the first run and is passed on, as 3 is. Only a result of 0 leaves the state at 1.
    const Case cases[] = {
        {{-2, 0}, 0, 1, {reset, run, reset, run}},
        {{-2, -2}, -1, 0, {reset, run, reset, run}},
        {{0}, 0, 1, {reset, run}},
        {{3}, 3, 0, {reset, run}},
    };
    // The database update answers 0 without doing anything, which leaves the outcome of each case
    // to the scripted generator.
    maintenanceServices().RunUpdateDatabase = [](CVisuDoc*) { return 0; };
    for (const Case& c : cases) {
        QStringList calls;
        // Installed before the document is opened, since opening already asks for a generator.
        // Each one gets its own copy of the answers, and the log is declared ahead of the document
        // so that it outlives the generator.
        codeGeneratorServices().ConstructCodeGenerator = [&](CVisuDoc*) {
            return std::make_unique<ScriptedGenerator>(c.answers, &calls);
        };
        auto doc = openDemo();
        ASSERT_NE(doc->codeGenerator(), nullptr);
        calls.clear();  // what opening the project asked
        // Starts from the opposite of the expected state, so the check below passes only if the
        // run itself set it.
        doc->setGenerationState(c.state == 1 ? 0 : 1);
        EXPECT_EQ(OnGenerateCode(*doc), c.result);
        EXPECT_EQ(calls, c.calls) << c.answers.size();
        EXPECT_EQ(doc->generationState(), c.state);
        // The flag has to fall after a failed generation too, not only after a good one.
        EXPECT_FALSE(doc->isGenerating());
    }
}

}  // namespace

