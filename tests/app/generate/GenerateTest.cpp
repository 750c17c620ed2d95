// The generate command on the project document: the demo project's area files, bank
// mode after an overflow, the memory areas across a reload, and a download of what was
// generated to the simulated panel.
#include "FileSizeLimit.h"
#include "GeneratingFixture.h"

#include "CDeviceDll.h"
#include "CPlcDriverList.h"
#include "DemoControllerSymbols.h"
#include "DemoNetPlugins.h"
#include "DemoPlcProtocol.h"
#include "DemoStation.h"
#include "CUpdateDatabase.h"
#include "CommandIds.h"
#include "Database.h"
#include "GenerateCommand.h"
#include "MaintenanceServices.h"
#include "MessageFormat.h"
#include "ProgramOptions.h"
#include "ProgramPlcPlugins.h"
#include "ProgramVersionText.h"
#include "ProjectCodeGenerator.h"
#include "RunStamp.h"
#include "StockSqlite.h"
#include "TransferState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

class CountingProgress : public ProgressSink {
public:
    explicit CountingProgress(int* steps) : m_steps(steps) {}
    void StepIt() override { ++*m_steps; }

private:
    int* m_steps;
};

// The download files of a folder (MemoryAreas.sys and every .VDD) by name.
std::map<QString, QByteArray> downloadFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        const QString name = info.fileName();
        if (name.compare(QStringLiteral("MemoryAreas.sys"), Qt::CaseInsensitive) != 0 &&
            !name.endsWith(QStringLiteral(".vdd"), Qt::CaseInsensitive))
            continue;
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

sMemoryArea recordOf(const QByteArray& file) { return area::read(reinterpret_cast<const uint8_t*>(file.constData())); }

class Generate : public GeneratingFixture {
protected:
    void adjustGenerator(CodeGeneratorSetup& setup) override
    {
        setup.progress = [this](int steps) {
            progressSteps = steps;
            return std::make_unique<CountingProgress>(&progressDone);
        };
    }

    static QString inProject(const CVisuDoc& doc, const QString& file)
    {
        return QDir(doc.GetProjectFolder()).filePath(file);
    }
    // The demo project on one of the generator's fixture panels: 2 KB application areas
    // and a bank area that takes every table group.
    std::unique_ptr<CVisuDoc> openOnFixturePanel(const QString& library)
    {
        QString error;
        EXPECT_TRUE(BuildDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << str(error);
        {
            dao::Error dbError;
            auto db = dao::Database::open(demoPath(), &dbError);
            EXPECT_TRUE(db);
            CDaoUserRecordset info(VCOMMON_Def, db.get());
            svCommon common;
            EXPECT_EQ(info.Read(-2, &common), 0);
            common.TargetDLL = library;
            common.TargetDevice = QStringLiteral("FIXTURE");
            EXPECT_EQ(info.Write(-2, &common), 0);
            // The rendered language fonts alone would fill the fixture's small areas.
            CDaoUserRecordset languages(VLNGUDEFTAB_Def, db.get());
            std::vector<svLNGUDEFTAB> rows;
            svLNGUDEFTAB language;
            for (int rc = languages.Read(-2, &language); rc == 0; rc = languages.Read(-3, &language))
                if (language.CommonID >= 1)
                    rows.push_back(language);
            for (svLNGUDEFTAB& row : rows) {
                row.Font1 = row.Font2 = row.Font3 = row.Font4 = QString();
                EXPECT_EQ(languages.Write(row.CommonID, &row), 0);
            }
        }
        auto doc = std::make_unique<CVisuDoc>(QStringLiteral(CODEGEN_FIXTURE_DEVICES));
        EXPECT_TRUE(doc->OpenDatabase(demoPath()));
        return doc;
    }
    // The project-info row as saved, not the document's record in memory.
    static svCommon savedInfo(const CVisuDoc& doc)
    {
        CDaoUserRecordset info(VCOMMON_Def, doc.GetDatabase());
        svCommon common;
        EXPECT_EQ(info.Read(-2, &common), 0);
        return common;
    }

    // Every .VDD of the folder decodes to the data it stands for: its own .IMP when it
    // holds chunks of its area, the application area's .IMP when it holds a compressed
    // copy, nothing but the record and two zero bytes when it is a placeholder.
    void expectEveryVddDecodes(const CVisuDoc& doc, const QString& copiedFrom)
    {
        int checked = 0;
        for (const auto& [name, vdd] : downloadFiles(doc.GetProjectFolder())) {
            if (!name.endsWith(QStringLiteral(".VDD")))
                continue;
            SCOPED_TRACE(str(name));
            ASSERT_GE(vdd.size(), 32);
            const sMemoryArea record = recordOf(vdd);
            const QString imp = inProject(doc, QFileInfo(name).completeBaseName() + QStringLiteral(".IMP"));
            if (record.flags & area::ChunkedVdd) {
                const auto data = decodeVdd(vdd);
                ASSERT_TRUE(data);
                EXPECT_EQ(*data, bytesOf(readFile(imp)));
            } else if (record.flags == area::CompressedCopy) {
                const auto data = decodeCopy(vdd);
                ASSERT_TRUE(data);
                EXPECT_EQ(*data, bytesOf(readFile(inProject(doc, copiedFrom + QStringLiteral(".IMP")))));
            } else {
                EXPECT_EQ(record.state, area::Placeholder);
                EXPECT_EQ(vdd.size(), 34);
            }
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }

    int progressSteps = 0;
    int progressDone = 0;
};

TEST_F(Generate, TheDemoProjectGetsItsAreaFilesAndIsSaved)
{
    auto doc = openDemo();
    ASSERT_NE(doc->codeGenerator(), nullptr);
    g_bTransferFinished = 1;
    doc->setDriverFilesPrepared(true);

    EXPECT_EQ(OnGenerateCode(*doc), 0);
    EXPECT_EQ(doc->generationState(), 1);
    EXPECT_FALSE(doc->isGenerating());
    EXPECT_FALSE(doc->driverFilesPrepared());
    EXPECT_EQ(g_bCodeFreshlyGenerated, 1);
    EXPECT_EQ(g_bTransferFinished, 0);

    // The application area: its record, the run header with "DATA", the stamp of the run,
    // the project's name and the program's version.
    const QByteArray image = readFile(inProject(*doc, QStringLiteral("APPL.IMG")));
    ASSERT_GT(image.size(), 32 + RunHeader::Size);
    const sMemoryArea appl = recordOf(image);
    EXPECT_EQ(area::name(appl), "APPL");
    EXPECT_EQ(appl.number, 0x2000);
    EXPECT_EQ(image.size(), 32 + appl.used);
    const QByteArray header = image.mid(32, RunHeader::Size);
    EXPECT_EQ(header.left(4), QByteArray("DATA"));
    EXPECT_EQ(word(header, RunHeader::RunDate), 0xFD8D);
    EXPECT_EQ(word(header, RunHeader::RunTime), 0x33CB);
    EXPECT_EQ(header.mid(RunHeader::Title, 30), QByteArray("Demo").leftJustified(30, '\0'));
    EXPECT_EQ(dword(header, RunHeader::ProgramVersion), ProgramVersionNumber(ProgramVersionText()));
    EXPECT_EQ(readFile(inProject(*doc, QStringLiteral("APPL.IMP"))), image.mid(32));
    // The panel gets the application area as its compressed copy.
    EXPECT_EQ(recordOf(readFile(inProject(*doc, QStringLiteral("COPY.VDD")))).flags, area::CompressedCopy);
    expectEveryVddDecodes(*doc, QStringLiteral("APPL"));
    EXPECT_FALSE(QFileInfo::exists(inProject(*doc, QStringLiteral("Codeinfo.txt"))));

    // The run's clean step took MemoryAreas.sys away; the download preparation writes it
    // again from the lists the run left.
    EXPECT_FALSE(QFileInfo::exists(inProject(*doc, QStringLiteral("MemoryAreas.sys"))));
    ASSERT_EQ(doc->codeGenerator()->WriteMemoryAreas(), 0);
    const QByteArray index = readFile(inProject(*doc, QStringLiteral("MemoryAreas.sys")));
    ASSERT_EQ(index.size(), 3 * 32 + 5 * 32 + 33);
    EXPECT_EQ(area::name(recordOf(index)), "DRIVER");
    EXPECT_EQ(index.mid(32, 32), image.left(32));
    const QByteArray trailer = index.right(33);
    EXPECT_EQ(trailer[1], 3);  // the company identifier
    EXPECT_EQ(trailer[2], 3);
    EXPECT_EQ(word(trailer, 10), 0xFD8D);
    EXPECT_EQ(word(trailer, 12), 0x33CB);

    // Saved with the stamp of the run.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(uint32_t(savedInfo(*doc).Anker18ID), 0xFD8D33CBu);
    EXPECT_EQ(savedInfo(*doc).SortFlag & 1, 0);

    // The status-bar progress went through every emitter.
    EXPECT_EQ(progressSteps, int(generatorOf(*doc).generator().emitters().entries().size()));
    EXPECT_EQ(progressDone, progressSteps);
    EXPECT_EQ(linesWith(QStringLiteral("Memory used:")), 2);
    // The demo generates cleanly: its pages' texts lie inside window 1, its fonts render.
    EXPECT_EQ(linesWith(QStringLiteral("Warnings:")), 0);
    // The run's symbol import and update leave a file any SQLite tool checks and edits.
    stock_sqlite::expectEveryToolOpens(demoPath(), QStringLiteral("VPC"));
}

TEST_F(Generate, CodeinfoIsWrittenWhenTheSettingAsksForIt)
{
    programOptions().codeInfo = 1;
    auto doc = openDemo();
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    const QByteArray log = readFile(inProject(*doc, QStringLiteral("Codeinfo.txt")));
    EXPECT_TRUE(log.contains("Application Data"));
    EXPECT_TRUE(log.contains("Field: Page_Texte"));
}

TEST_F(Generate, TheCommandRunsOnTheDocumentAndNotWhileItGeneratesAlready)
{
    auto doc = openDemo();
    doc->setGenerating(true);
    doc->setDriverFilesPrepared(true);
    EXPECT_EQ(OnGenerateCode(*doc), -1);
    EXPECT_FALSE(doc->driverFilesPrepared());
    EXPECT_FALSE(QFileInfo::exists(inProject(*doc, QStringLiteral("APPL.IMG"))));

    doc->setGenerating(false);
    EXPECT_TRUE(doc->runCommand(Cmd::Generate));
    EXPECT_TRUE(QFileInfo::exists(inProject(*doc, QStringLiteral("APPL.IMG"))));
    EXPECT_EQ(doc->generationState(), 1);
}

TEST_F(Generate, TheDemoGetsItsVariablePageAndFunctionTables)
{
    auto doc = openDemo();
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    const QByteArray header = readFile(inProject(*doc, QStringLiteral("APPL.IMG"))).mid(32, RunHeader::Size);
    // Slot counts: the base page, the start page, the details page, the print record's
    // three pages and the recipe's eight pages; the four calls of the start page's function,
    // the temperature's one, the dynamic menu entry's, the page-type calls of the recipe's
    // pages, the details page's soft-key call and the fast key's call that opens it; the
    // variables they name.
    EXPECT_EQ(word(header, 350), 14);  // ftast
    EXPECT_EQ(word(header, 396), 21);  // funct
    EXPECT_EQ(word(header, 356), 2);  // dmib
    EXPECT_EQ(word(header, 358), 2);  // amib
    EXPECT_EQ(word(header, 360), 1);  // smib
    EXPECT_EQ(word(header, 428), 2);  // durwert
    EXPECT_EQ(word(header, RunHeader::StartPage), 0);
    EXPECT_EQ(linesWith(QStringLiteral("storing VFUNCT")), 1);
    // The function's calls were put into [Index] order in the project, numbered from 1 as
    // the function page stores them.
    svFTAST page;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.startPage, &page), 0);
    CDaoUserRecordset* calls = doc->GetRecordsetForType(131);
    svFUNCT call;
    ASSERT_EQ(calls->Read(page.FktID, &call), 0);
    EXPECT_EQ(call.Index, 1);
    ASSERT_EQ(calls->Read(-1, &call), 0);
    EXPECT_EQ(call.Index, 2);
}

TEST_F(Generate, TheDemoGetsItsConditionKeyWindowTrendAndCurveTables)
{
    auto doc = openDemo();
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    const QByteArray header = readFile(inProject(*doc, QStringLiteral("APPL.IMG"))).mid(32, RunHeader::Size);
    // The start page's hide and colour conditions, each with its end entry; the reading
    // multiplexed over the readings list; the details page's fast key; windows 1 to 4 (2
    // and 3 empty) and the panel's popup windows 9 to 13 the run added, so up to 13; the
    // boiler trend with its line and bar curves, each on a curve of its own.
    EXPECT_EQ(word(header, 394), 4);  // extattribute
    EXPECT_EQ(word(header, 382), 1);  // multiplex
    EXPECT_EQ(word(header, 410), 1);  // keytab
    EXPECT_EQ(word(header, RunHeader::WindowDefCount), 13);
    EXPECT_EQ(word(header, 372), 1);  // hmib
    EXPECT_EQ(word(header, 374), 2);  // hcurve
    EXPECT_EQ(word(header, 376), 2);  // curve
}

TEST_F(Generate, TheDemoGetsItsDriverTablesAndTheDocumentItsDriverLines)
{
    auto doc = openDemo();
    doc->driverLines() = DriverLineTable{4, {9, 9, 9, 9}, 9};
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    const QByteArray header = readFile(inProject(*doc, QStringLiteral("APPL.IMG"))).mid(32, RunHeader::Size);
    // The serial driver's line with its station, the boiler's connection on it and the
    // recipe.
    EXPECT_EQ(word(header, 404), 1);  // linepar
    EXPECT_EQ(word(header, 402), 1);  // pv
    EXPECT_EQ(word(header, 406), 1);  // stationpar
    EXPECT_EQ(word(header, 424), 1);  // datgrp
    // The line of the run (no protocol chosen yet: code 0), as the download preparation
    // reads it.
    const DriverLineTable& lines = doc->driverLines();
    EXPECT_EQ(lines.count, 1);
    EXPECT_EQ(lines.codes, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(lines.firstCode, 0);
    EXPECT_EQ(linesWith(QStringLiteral("Warnings:")), 0);
}

TEST_F(Generate, TheBuiltDemoMixesItsThreeDriverLinesWithoutWarning)
{
    // The demo builder's steps for the drivers: the serial protocol, the boiler station's
    // arrays, the TCP line and the symbolic line, with the program's PLC plug-ins.
    QString error;
    ASSERT_TRUE(BuildDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << str(error);
    built = true;
    ASSERT_TRUE(UseDemoPlcProtocol(demoPath(), &error) && AddDemoStation(demoPath(), &error)
                && AddDemoNetPlugins(demoPath(), &error) && AddDemoControllerSymbols(demoPath(), &error))
        << str(error);
    auto doc = reopen();
    const ProgramPlcPlugins plugins;
    ASSERT_GT(CPlcDriverList::entryCount(), 0);
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    const DriverLineTable& lines = doc->driverLines();
    EXPECT_EQ(lines.count, 3);
    EXPECT_EQ(lines.codes, (std::array<int, 4>{110, 100, 144, 0}));
    EXPECT_EQ(lines.firstCode, 110);
    EXPECT_EQ(linesWith(QStringLiteral("41860")), 0);
    EXPECT_EQ(linesWith(QStringLiteral("Warnings:")), 0);
}

TEST_F(Generate, TheConsistencyUpdateCanStopTheCommand)
{
    struct Case {
        int answer;
        bool generates;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{1, true}}) {
        SCOPED_TRACE(c.answer);
        built = false;
        auto doc = openDemo();
        int calls = 0;
        maintenanceServices().RunUpdateDatabase = [&](CVisuDoc* d) {
            EXPECT_EQ(d, doc.get());
            EXPECT_FALSE(d->IsModified());  // saved first
            ++calls;
            RunDocumentUpdate(d);
            d->SetModifiedFlag(true);
            return c.answer;
        };
        EXPECT_EQ(OnGenerateCode(*doc), c.generates ? 0 : -1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(QFileInfo::exists(inProject(*doc, QStringLiteral("APPL.IMG"))), c.generates);
        EXPECT_EQ(doc->generationState(), c.generates ? 1 : 0);
        EXPECT_FALSE(doc->isGenerating());
    }
}

TEST_F(Generate, AnOverflowPutsTheProjectInBankModeAndGeneratesAgain)
{
    auto doc = openOnFixturePanel(QStringLiteral("dev___cgmode1.so"));
    ASSERT_NE(doc->codeGenerator(), nullptr);
    EmitterTable& emitters = generatorOf(*doc).generator().emitters();
    for (const char* name : {"StoreVDMIB", "StoreVAMIB", "StoreVSMIB"}) {
        const std::string table = QString::fromLatin1(name + 6).toLower().toStdString();
        emitters.set(name, [table](CCodeGenerator& g) {
            const std::vector<uint8_t> data(1000, 0x5A);
            return g.StoreTable(table.c_str(), data.data(), 1, 1000, group::Variables);
        });
    }
    // Counted at an early step: the demo alone fills the application areas of this panel.
    int runs = 0;
    EmitterFn lists;
    for (const EmitterEntry& entry : emitters.entries()) {
        if (std::string_view(entry.name) == "StoreVTMIB")
            lists = entry.run;
    }
    ASSERT_TRUE(lists);
    emitters.set("StoreVTMIB", [&runs, lists](CCodeGenerator& g) { return ++runs, lists(g); });

    EXPECT_EQ(OnGenerateCode(*doc), 0);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(linesWith(QStringLiteral("generated again in bank mode")), 1);
    EXPECT_EQ(doc->generationState(), 1);
    // The flag is the project's: saved with the successful second run.
    EXPECT_EQ(doc->projectInfo().SortFlag & 1, 1);
    EXPECT_EQ(savedInfo(*doc).SortFlag & 1, 1);
    // The three tables went to the bank area that takes every group.
    const auto tabl = decodeVdd(readFile(inProject(*doc, QStringLiteral("TABL.VDD"))));
    ASSERT_TRUE(tabl);
    // Behind the demo's function and page tables; only the run's picture table follows them.
    const std::vector<uint8_t> tables(3000, 0x5A);
    EXPECT_NE(std::search(tabl->begin(), tabl->end(), tables.begin(), tables.end()), tabl->end());
    expectEveryVddDecodes(*doc, QStringLiteral("APPL"));

    // Reopened, the project generates in bank mode at once.
    doc.reset();
    doc = std::make_unique<CVisuDoc>(QStringLiteral(CODEGEN_FIXTURE_DEVICES));
    ASSERT_TRUE(doc->OpenDatabase(demoPath()));
    EmitterTable& again = generatorOf(*doc).generator().emitters();
    runs = 0;
    again.set("StoreVWINDOW", [&](CCodeGenerator&) { return ++runs, 0; });
    output.lines.clear();
    EXPECT_EQ(OnGenerateCode(*doc), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(linesWith(QStringLiteral("generated again in bank mode")), 0);
}

TEST_F(Generate, AFailedRunClearsTheGeneratedState)
{
    auto doc = openOnFixturePanel(QStringLiteral("dev___cgmode1.so"));
    doc->projectInfo().SortFlag = 1;
    // In bank mode a table of a group no bank area takes overflows the application areas.
    generatorOf(*doc).generator().emitters().set("StoreVDMIB", [](CCodeGenerator& g) {
        const std::vector<uint8_t> data(9000, 1);
        return g.StoreTable("dmib", data.data(), 1, 9000, 0x20000);
    });
    doc->setGenerationState(1);
    g_bCodeFreshlyGenerated = 0;
    EXPECT_EQ(OnGenerateCode(*doc), -1);
    EXPECT_EQ(doc->generationState(), 0);
    EXPECT_EQ(g_bCodeFreshlyGenerated, 0);
    EXPECT_EQ(linesWith(QStringLiteral("memory areas of the panel are full")), 1);
}

// With room for small files only, the save's backup and the area files fail alike: one
// error box for the command, the rest in the output window with the system's reason, and
// the summary counts both the backup and the file that could not be written; the project
// stays whole.
TEST_F(Generate, WithLittleRoomLeftTheCommandSaysSoOnceAndCountsTheFailedFile)
{
    auto doc = openDemo();
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    prompts.clear();
    // The backup touched since it was taken, so that the save copies the project again.
    QFile backup(doc->GetBackupPath());
    ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
    ASSERT_TRUE(backup.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    backup.close();
    doc->SetModifiedFlag(true);
    int result = 0;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.held());
        result = OnGenerateCode(*doc);
    }
    EXPECT_NE(result, 0);
    EXPECT_EQ(doc->generationState(), 0);
    EXPECT_EQ(linesWith(QStringLiteral("APPL.IMG: ") + QString::fromLocal8Bit(std::strerror(EFBIG))), 1);
    const QString summary = formatMessage(loadText(51737), {0, 2});
    int errorBoxes = 0, summaries = 0;
    for (const ScriptedPrompts::Prompt& p : prompts.prompts()) {
        EXPECT_FALSE(p.text.contains(QStringLiteral("Unknown error"))) << str(p.text);
        if (p.text == summary)
            ++summaries;
        else
            ++errorBoxes;
    }
    EXPECT_EQ(summaries, 1);
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_EQ(linesWith(summary.split(u'\n').last()), 1);

    doc.reset();
    auto reopened = reopen();
    EXPECT_EQ(OnGenerateCode(*reopened), 0);
}

// However early a full disk stops the command, its summary is shown once and counts every
// write that failed: a backup copy that did not fit is no successful save, and a command
// that could not even write MemoryAreas.sys still tells its result.
TEST_F(Generate, OnAFullDiskTheSummaryCountsEveryFailedWriteHoweverEarlyTheCommandStops)
{
    auto doc = openDemo();
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    const qint64 projectSize = QFileInfo(demoPath()).size();
    struct Case {
        const char* disk;
        rlim_t room;
        int failedWrites;
    };
    const Case cases[] = {
        // Nothing fits: the save and the memory-area index.
        {"full", 0, 2},
        // The area files fit, the backup copy of the project does not.
        {"nearly full", rlim_t(projectSize - 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        // The backup touched since it was taken, so that the save copies the project again.
        QFile backup(doc->GetBackupPath());
        ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
        ASSERT_TRUE(backup.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        backup.close();
        doc->SetModifiedFlag(true);
        prompts.clear();
        output.lines.clear();
        int result = 0;
        {
            FileSizeLimit limit(c.room);
            ASSERT_TRUE(limit.held());
            result = OnGenerateCode(*doc);
        }
        EXPECT_NE(result, 0);
        EXPECT_EQ(doc->generationState(), 0);
        const QString summary = formatMessage(loadText(51737), {0, c.failedWrites});
        QStringList others;
        int summaries = 0;
        for (const ScriptedPrompts::Prompt& p : prompts.prompts()) {
            if (p.text == summary)
                ++summaries;
            else
                others.append(p.text);
        }
        EXPECT_EQ(summaries, 1) << str(others.join(u'|'));
        EXPECT_EQ(others.size(), 1) << str(others.join(u'|'));  // the first failure's box
        EXPECT_EQ(linesWith(summary.split(u'\n').last()), 1);
    }
    doc.reset();
    auto reopened = reopen();
    EXPECT_EQ(OnGenerateCode(*reopened), 0);
}

TEST_F(Generate, ALoadedProjectTakesItsAreasFromMemoryAreasSysAndLeavesTheFileAlone)
{
    auto doc = openDemo();
    EXPECT_EQ(doc->generationState(), 0);  // no index yet
    EXPECT_FALSE(QFileInfo::exists(inProject(*doc, QStringLiteral("MemoryAreas.sys"))));
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    generatorOf(*doc).document().areaTrailer()[9] = 0x11;  // as a driver image of version 0.0.17
    ASSERT_EQ(doc->codeGenerator()->WriteMemoryAreas(), 0);
    const QString indexPath = inProject(*doc, QStringLiteral("MemoryAreas.sys"));
    const QByteArray index = readFile(indexPath);
    const sMemoryArea appl = generatorOf(*doc).document().applicationAreas()[1];
    const int32_t applUsed = appl.used;
    ASSERT_GT(applUsed, 0);
    doc.reset();

    doc = reopen();
    EXPECT_EQ(readFile(indexPath), index);
    EXPECT_EQ(doc->generationState(), 2);
    EXPECT_TRUE(doc->driverFilesPrepared());
    DocumentGenerator& adapter = generatorOf(*doc).document();
    const int32_t reopenedUsed = adapter.applicationAreas()[1].used;
    EXPECT_EQ(reopenedUsed, applUsed);
    EXPECT_EQ(adapter.applicationAreas()[1].state, appl.state);
    EXPECT_EQ(adapter.bankAreas()[0].flags, area::CompressedCopy);
    EXPECT_EQ(adapter.areaTrailer()[1], 3);
    EXPECT_EQ(adapter.driverVersion(), 0x11u);
    doc.reset();

    // An index of another panel is no index of this project: the lists stay as the panel
    // describes them.
    QByteArray foreign = index;
    std::memcpy(foreign.data() + 32 + 18, "OTHER", 6);
    {
        QFile file(indexPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(foreign);
    }
    doc = reopen();
    EXPECT_EQ(doc->generationState(), 0);
    const int32_t foreignUsed = generatorOf(*doc).document().applicationAreas()[0].used;
    EXPECT_EQ(foreignUsed, 0);
    EXPECT_EQ(readFile(indexPath), foreign);
}

TEST_F(Generate, AnotherPanelModelBringsItsOwnAreaLists)
{
    auto doc = openDemo();
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    DocumentGenerator& adapter = generatorOf(*doc).document();
    const int32_t qp51Used = adapter.applicationAreas()[1].used;
    ASSERT_GT(qp51Used, 0);
    const int qp51Size = adapter.applicationAreas()[1].size;

    doc->deviceList().BindAll();
    doc->deviceList().SelectDevice(QStringLiteral("dev___graphic.so"), QStringLiteral("QP-53"));
    ASSERT_NE(doc->currentDevice(), nullptr);
    ASSERT_EQ(doc->currentDevice()->GetModelName(), "QP-53");
    const std::vector<sMemoryArea>& areas = adapter.applicationAreas();
    const int32_t qp53Size = areas[1].size;
    const int32_t qp53Used = areas[1].used;
    EXPECT_EQ(qp53Size, 2 * qp51Size);
    EXPECT_EQ(qp53Used, 0);
    EXPECT_TRUE(adapter.areasAsDescribed());
}

TEST_F(Generate, TheGeneratedProjectDownloadsToTheSimulatedPanel)
{
    QTemporaryDir panel;
    ASSERT_TRUE(panel.isValid());
    auto doc = openDemo();
    ASSERT_TRUE(doc->runCommand(Cmd::Generate));
    ASSERT_EQ(doc->generationState(), 1);
    // The download preparation's index (this panel has no driver image to split).
    ASSERT_EQ(doc->codeGenerator()->WriteMemoryAreas(), 0);
    const std::map<QString, QByteArray> project = downloadFiles(doc->GetProjectFolder());
    ASSERT_TRUE(project.count(QStringLiteral("MemoryAreas.sys")));
    ASSERT_TRUE(project.count(QStringLiteral("COPY.VDD")));

    CDeviceDll* device = doc->currentDevice();
    ASSERT_TRUE(device->SetupSimulator(panel.path(), 0, 0));
    sDownloadParams params;
    std::memset(&params, 0, sizeof params);
    const int handle = device->DownloadStart(&params, doc->GetProjectFolder(), nullptr, nullptr);
    ASSERT_GE(handle, 0);
    int total = 0, sub = 0, result = 0, cycles = 0;
    do {
        QString status;
        result = device->DownloadCycle(handle, &total, &status, &sub, 0);
    } while (result >= 0 && result < total && ++cycles < 10000);
    device->DownloadEnd(handle);
    ASSERT_EQ(result, total);

    EXPECT_EQ(downloadFiles(panel.path()), project);
    EXPECT_EQ(QDir(panel.path()).entryList(QDir::Files).size(), int(project.size()));
    // What arrived carries the application area.
    const auto copy = decodeCopy(readFile(QDir(panel.path()).filePath(QStringLiteral("COPY.VDD"))));
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, bytesOf(readFile(inProject(*doc, QStringLiteral("APPL.IMP")))));
}

TEST(ProgramVersionText, TwoDigitsEach)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2.0.0", "02.00.00"}, {"3.12.7a", "03.12.07a"}, {"03.12.07", "03.12.07"}, {"V1.0", "V1.0"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormatVersionText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

}  // namespace

#include "CDaoUserRecordset.h"
#include "DocumentGenerator.h"
#include "DocumentSideTables.h"
#include "SchemaLists.h"

namespace {

// The owners the scale rows name, read straight from the project.
std::set<int32_t> scaleParents(CVisuDoc& doc)
{
    std::set<int32_t> parents;
    CDaoUserRecordset set(VSCAL_Def, doc.GetDatabase());
    if (set.Open(QString(), 0) != 0)
        return parents;
    svSCAL row;
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
        parents.insert(row.ParentID);
    return parents;
}

TEST_F(Generate, TheUpdatesUseMapsReachTheGeneratorUntilTheDocumentCloses)
{
    auto doc = openDemo();
    DocumentGenerator generator(*doc);
    EXPECT_TRUE(generator.ownerMap(135).empty());  // no update yet
    ASSERT_GE(RunDocumentUpdate(doc.get()), 0);
    const std::set<int32_t> parents = scaleParents(*doc);
    int used = 0;
    for (const OwnerMapEntry& entry : generator.ownerMap(135)) {
        EXPECT_TRUE(parents.count(entry.id)) << entry.id;
        used += entry.uses > 0;
    }
    EXPECT_GT(used, 0);
    EXPECT_FALSE(generator.ownerMap(130).empty());
    EXPECT_TRUE(generator.ownerMap(131).empty());  // the function groups go their own way

    forgetDocument(doc.get());  // as its destructor does
    EXPECT_TRUE(generator.ownerMap(135).empty());
}

}  // namespace
