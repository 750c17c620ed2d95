// Random kills over File New (also right after a paste), Save As, pack, archive import
// (also of a renamed archive) and close with "No", each while the operation runs: after each, the next open brings every
// saved state back and leaves nothing hidden behind. A kill that came after the operation
// had ended proves nothing and is counted apart. Slow and timing-driven, so disabled:
// scripts/killloop runs it (VISTREL_KILLS kills in flight).
#include "ChildProcess.h"
#include "LifecycleFixture.h"

#include "CBaseListView.h"
#include "ClipboardFormats.h"
#include "DemoProject.h"
#include "ObjectListClipboard.h"
#include "ProjectArchivePack.h"
#include "PathConfinement.h"
#include "ProjectArchiveUnpack.h"
#include "TempFolder.h"
#include "TestApplication.h"
#include "ZipReader.h"

#include <QMimeData>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <limits>
#include <thread>

namespace {

const char* const LoopFolder = "VISTREL_LOOP_FOLDER";
const char* const LoopMarkers = "VISTREL_LOOP_MARKERS";

const QString Saved = QStringLiteral("S0");      // Plant as last saved
const QString Other = QStringLiteral("O1");      // the project Save As copies
const QString CopySaved = QStringLiteral("C0");  // the Save As target as saved before
const QString Packed = QStringLiteral("Z1");     // Plant as the archive holds it
const QString Pasted = QStringLiteral("P1");     // Pasted as saved after the paste

class KillLoop : public LifecycleFixture {
protected:
    static void setComment(CVisuDoc& doc, const QString& text)
    {
        // The document's own copy too: a save writes it back.
        doc.projectInfo().Comment = text;
        ASSERT_EQ(doc.GetProjectInfoSet()->Write(-2, &doc.projectInfo()), 0);
    }
    QString loopFolder() const { return qEnvironmentVariable(LoopFolder) + u'/'; }
    void mark(const char* name) const
    {
        safetychild::touch(qEnvironmentVariable(LoopMarkers) + u'/' + QLatin1String(name));
    }
    // "ready" just before the operation starts; "done" after, holding how long it ran in
    // microseconds by the child's own clock.
    void started()
    {
        mark("ready");
        clock.start();
    }
    void finished() const
    {
        const qint64 took = clock.nsecsElapsed() / 1000;
        QFile done(qEnvironmentVariable(LoopMarkers) + QStringLiteral("/done"));
        if (done.open(QIODevice::WriteOnly))
            done.write(QByteArray::number(took));
    }
    QElapsedTimer clock;
};

// Hidden files and what hidden folders hold (an import's staging folder), and libzip's
// "<name>.zip.XXXXXX", below a folder.
QStringList leftOversBelow(const QString& folder)
{
    static const QRegularExpression zipTemporary(QStringLiteral("\\.zip\\.[A-Za-z0-9]{6}$"));
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(folder).relativeFilePath(it.next());
        const bool hidden = std::ranges::any_of(relative.split(u'/'), [](const QString& part) { return part.startsWith(u'.'); });
        if (hidden || zipTemporary.match(it.fileName()).hasMatch())
            found << relative;
    }
    return found;
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

}  // namespace

// ---- The child's operations: each marks "ready" just before it starts, "done" after ----

TEST_F(KillLoop, DISABLED_New)
{
    prompts.answerText(loopFolder() + QStringLiteral("Plant.mdb"));
    prompts.answer(Answer::Yes);  // replace
    prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
    auto doc = makeDocument();
    started();
    EXPECT_TRUE(doc->OnNewDocument());
    finished();
}

// Two variables of Source pasted into Pasted and saved; then File New over Pasted. The
// previous Pasted comes back with its paste memory, a new one starts without it.
TEST_F(KillLoop, DISABLED_NewAfterPaste)
{
    testApplication();
    QFile payload(loopFolder() + QStringLiteral("payload"));
    ASSERT_TRUE(payload.open(QIODevice::ReadOnly));
    QMimeData mime;
    mime.setData(g_cfVisu, payload.readAll());
    const QString pasted = loopFolder() + QStringLiteral("Pasted.mdb");
    {
        auto doc = open(pasted);
        CBaseListView list(doc.get());
        list.FillObjectList(23);
        ASSERT_EQ(PasteObjects(list, &mime), 0);
        setComment(*doc, Pasted);
        doc->OnFileSave();
        doc->SetModifiedFlag(false);
        ASSERT_EQ(doc->CloseProject(), 1);
        appContext().activeDocument = nullptr;
    }
    prompts.answerText(pasted);
    prompts.answer(Answer::Yes);  // replace
    prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
    auto doc = makeDocument();
    started();
    EXPECT_TRUE(doc->OnNewDocument());
    finished();
}

TEST_F(KillLoop, DISABLED_SaveAs)
{
    auto doc = open(loopFolder() + QStringLiteral("Other.mdb"));
    prompts.answerText(loopFolder() + QStringLiteral("Copy.mdb"));
    prompts.answer(Answer::Yes);  // replace
    started();
    doc->OnFileSaveAs();
    finished();
}

TEST_F(KillLoop, DISABLED_Pack)
{
    auto doc = open(loopFolder() + QStringLiteral("Plant.mdb"));
    ProjectPackJob job;
    job.databasePath = doc->GetPathName();
    job.projectFolder = doc->GetProjectFolder();
    job.title = doc->GetProjectName();
    job.programFolder = appContext().programFolder;
    job.targetFolder = loopFolder();
    job.leaveOut = {doc->GetBackupPath(), doc->GetBackupIniPath()};
    prompts.answer(Answer::Yes);  // replace the archive
    started();
    EXPECT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Packed);
    finished();
}

TEST_F(KillLoop, DISABLED_Import)
{
    started();
    EXPECT_EQ(unpackProjectArchive({loopFolder() + QStringLiteral("Plant.zip"), QString(), true}, {}, nullptr),
              UnpackStatus::Unpacked);
    finished();
}

// The archive of Plant under another name: it still writes Plant.mdb and Plant/.
TEST_F(KillLoop, DISABLED_ImportRenamed)
{
    started();
    EXPECT_EQ(unpackProjectArchive({loopFolder() + QStringLiteral("Renamed.zip"), QString(), true}, {}, nullptr),
              UnpackStatus::Unpacked);
    finished();
}

TEST_F(KillLoop, DISABLED_CloseWithNo)
{
    auto doc = open(loopFolder() + QStringLiteral("Plant.mdb"));
    setComment(*doc, QStringLiteral("never saved"));
    prompts.answer(Answer::No);
    started();
    EXPECT_EQ(doc->CloseProject(), 1);
    finished();
}

// ---- The loop ---------------------------------------------------------------------------

TEST_F(KillLoop, DISABLED_RandomKills)
{
    const int kills = qEnvironmentVariableIsSet("VISTREL_KILLS") ? qEnvironmentVariableIntValue("VISTREL_KILLS") : 100;
    // The saved states every iteration starts from.
    const QString model = path(QStringLiteral("model"));
    ASSERT_TRUE(QDir().mkpath(model));
    const auto savedProject = [&](const QString& name, const QString& comment) {
        prompts.clear();
        prompts.answerText(model + u'/' + name);
        prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
        auto doc = makeDocument();
        ASSERT_TRUE(doc->OnNewDocument()) << str(trace());
        setComment(*doc, comment);
        doc->OnFileSave();
        prompts.clear();
        ASSERT_EQ(doc->CloseProject(), 1);
    };
    savedProject(QStringLiteral("Plant.mdb"), Packed);
    {
        auto doc = open(model + QStringLiteral("/Plant.mdb"));
        ProjectPackJob job;
        job.databasePath = doc->GetPathName();
        job.projectFolder = doc->GetProjectFolder();
        job.title = doc->GetProjectName();
        job.programFolder = appContext().programFolder;
        job.targetFolder = model;
        job.leaveOut = {doc->GetBackupPath(), doc->GetBackupIniPath()};
        ASSERT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Packed);
        setComment(*doc, Saved);
        doc->OnFileSave();
        prompts.clear();
        ASSERT_EQ(doc->CloseProject(), 1);
    }
    ASSERT_TRUE(QFile::copy(model + QStringLiteral("/Plant.zip"), model + QStringLiteral("/Renamed.zip")));
    savedProject(QStringLiteral("Other.mdb"), Other);
    savedProject(QStringLiteral("Copy.mdb"), CopySaved);
    // Pasted and Source: the demo twice; the payload: two variables of Source as copied.
    {
        testApplication();
        QString error;
        ASSERT_TRUE(BuildDemoProject(model + QStringLiteral("/Pasted.mdb"), QStringLiteral(VISTREL_BIN_DIR), &error)) << str(error);
        ASSERT_TRUE(BuildDemoProject(model + QStringLiteral("/Source.mdb"), QStringLiteral(VISTREL_BIN_DIR), &error)) << str(error);
        CVisuDoc source(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(source.OpenDatabase(model + QStringLiteral("/Source.mdb")));
        CBaseListView list(&source);
        list.FillObjectList(23);
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QString name = list.model()->index(row, 0).data().toString();
            if (name == QLatin1String("Temperature") || name == QLatin1String("Pressure"))
                list.selectionModel()->select(list.model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        int rc = -1;
        std::unique_ptr<QMimeData> copied(SelectionData(list, &rc));
        ASSERT_TRUE(copied && rc == 0);
        QFile payload(model + QStringLiteral("/payload"));
        ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
        payload.write(copied->data(g_cfVisu));
    }
    ASSERT_EQ(leftOversBelow(model), QStringList());
    // What the archive holds, file by file: after a killed import each file of Plant is
    // either as saved or as packed.
    const QString packed = path(QStringLiteral("packed"));
    {
        ZipReader zip;
        QString error;
        ASSERT_TRUE(zip.open(model + QStringLiteral("/Plant.zip"), &error)) << str(error);
        for (const ZipEntry& entry : zip.entries())
            ASSERT_TRUE(zip.extract(entry, confinedPath(packed, entry.name), &error)) << str(error);
    }
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    };
    const auto mixedFiles = [&](const QString& folder) {
        QStringList mixed;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(folder).relativeFilePath(it.next());
            if (!relative.startsWith(QLatin1String("Plant")) || relative.endsWith(QLatin1String(".zip")))
                continue;
            const QByteArray now = bytesOf(folder + u'/' + relative);
            const QString saved = model + u'/' + relative, fromArchive = packed + u'/' + relative;
            if (!(QFileInfo::exists(saved) && bytesOf(saved) == now) &&
                !(QFileInfo::exists(fromArchive) && bytesOf(fromArchive) == now))
                mixed << relative;
        }
        return mixed;
    };

    struct Operation {
        const char* name;
        qint64 window = 0;  // microseconds from "ready" to "done" by the child's clock, the shortest of a few runs
        int inFlight = 0, recovered = 0, asked = 0, leftOvers = 0;
        int tooLate = 0, tooLateRecovered = 0;  // kills after the operation had ended
        int movingIn = 0;  // imports killed while their files went in
    };
    Operation operations[] = {{"New"}, {"NewAfterPaste"}, {"SaveAs"}, {"Pack"}, {"Import"}, {"ImportRenamed"}, {"CloseWithNo"}};
    const QString markers = path(QStringLiteral("markers"));
    auto* random = QRandomGenerator::global();
    QStringList failures;

    // One run of an operation in a fresh copy of the saved states, killed delay
    // microseconds after it marked its start (-1: let it finish; *took then is how long it
    // ran by its own clock). True when the operation had finished before the kill.
    const auto run = [&](const Operation& op, const QString& folder, qint64 delay, qint64* took) {
        QDir(folder).removeRecursively();
        QDir(markers).removeRecursively();
        QDir().mkpath(markers);
        copyTree(model, folder);
        QProcessEnvironment env;
        env.insert(QLatin1String(LoopFolder), folder);
        env.insert(QLatin1String(LoopMarkers), markers);
        QProcess child;
        safetychild::start(child, QStringLiteral("KillLoop.DISABLED_") + QLatin1String(op.name), env, false);
        const QString ready = markers + QStringLiteral("/ready");
        const QString done = markers + QStringLiteral("/done");
        // Looked for often: the kill is timed from the start the child marked.
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(ready)) {
            if (child.state() == QProcess::NotRunning || waited.elapsed() > 120000) {
                failures << QStringLiteral("%1: never ready: %2").arg(QLatin1String(op.name), QString::fromLocal8Bit(child.readAll()));
                child.kill();
                child.waitForFinished();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (delay < 0) {
            child.waitForFinished(120000);
            QFile marker(done);
            *took = marker.open(QIODevice::ReadOnly) ? marker.readAll().toLongLong() : 0;
            if (*took <= 0)
                failures << QStringLiteral("%1: did not finish: %2").arg(QLatin1String(op.name), QString::fromLocal8Bit(child.readAll()));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        // A child that ended has no id any more: kill(0) would hit this process's group.
        if (const qint64 pid = child.processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        child.waitForFinished();
        return QFileInfo::exists(done);
    };

    // After a kill: the next open of each project brings a saved state back (every
    // question answered towards the saved state), and nothing hidden is left.
    const auto check = [&](Operation& op, const QString& folder) {
        const auto openAndClose = [&](const QString& database, const QStringList& allowed, QString* seen = nullptr) {
            auto doc = makeDocument();
            QString comment;
            {
                // Answers of their own: none left over reaches the close.
                ScriptedPrompts answers;
                for (int i = 0; i < 4; ++i)
                    answers.answer(Answer::Yes);
                const bool opened = doc->OnOpenDocument(database);
                for (const auto& p : answers.prompts())
                    op.asked += p.kind == QLatin1String("message");
                if (!opened) {
                    QString asked;
                    for (const auto& p : answers.prompts())
                        asked += QStringLiteral("\n    ") + p.text;
                    failures << QStringLiteral("%1: %2 does not open:%3").arg(QLatin1String(op.name), database, asked);
                    setUserPrompts(&prompts);
                    return false;
                }
                comment = doc->projectInfo().Comment;
            }
            {
                ScriptedPrompts answers;
                answers.answer(Answer::No);
                doc->CloseProject();
            }
            setUserPrompts(&prompts);
            if (seen)
                *seen = comment;
            if (!allowed.contains(comment)) {
                failures << QStringLiteral("%1: %2 holds \"%3\"").arg(QLatin1String(op.name), database, comment);
                return false;
            }
            return true;
        };
        const QString plant = folder + QStringLiteral("/Plant.mdb");
        const bool importing = QLatin1String(op.name).startsWith(QLatin1String("Import"));
        bool fine = true;
        if (importing) {
            // The staging folder gets its "kept" folder when the move-in starts.
            const QStringList staging =
                QDir(folder).entryList({QStringLiteral(".*.unpack-*")}, QDir::Dirs | QDir::Hidden);
            op.movingIn += std::ranges::any_of(staging, [&](const QString& name) {
                return QFileInfo(folder + u'/' + name + QStringLiteral("/kept")).isDir();
            });
            const QStringList mixed = mixedFiles(folder);
            if (!mixed.isEmpty()) {
                failures << QStringLiteral("%1: neither saved nor packed: %2").arg(QLatin1String(op.name), mixed.join(u' '));
                fine = false;
            }
        }
        if (QLatin1String(op.name) == QLatin1String("New")) {
            fine = openAndClose(plant, {Saved, QString()});
        } else if (QLatin1String(op.name) == QLatin1String("NewAfterPaste")) {
            // Opened twice: the first open has the last word on what stays. The previous
            // project keeps its paste memory; a new one has none.
            const QString pasted = folder + QStringLiteral("/Pasted.mdb");
            for (int i = 0; i < 2 && fine; ++i) {
                QString seen;
                fine = openAndClose(pasted, {Pasted, QString()}, &seen);
                QFile ini(folder + QStringLiteral("/Pasted/Project.ini"));
                const bool remembers = ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[Clipboard_");
                if (fine && remembers != (seen == Pasted)) {
                    failures << QStringLiteral("NewAfterPaste: \"%1\" with%2 paste memory").arg(seen, remembers ? QString() : QStringLiteral("out"));
                    fine = false;
                }
            }
        } else if (QLatin1String(op.name) == QLatin1String("SaveAs")) {
            fine = openAndClose(folder + QStringLiteral("/Copy.mdb"), {CopySaved, Other}) &&
                   openAndClose(folder + QStringLiteral("/Other.mdb"), {Other});
        } else if (QLatin1String(op.name) == QLatin1String("Pack")) {
            fine = openAndClose(plant, {Saved});
            ZipReader zip;
            QString error;
            if (!zip.open(folder + QStringLiteral("/Plant.zip"), &error)) {
                failures << QStringLiteral("Pack: the archive is damaged: ") + error;
                fine = false;
            }
        } else if (importing) {
            fine = openAndClose(plant, {Saved, Packed}) && fine;
        } else {
            fine = openAndClose(plant, {Saved});
        }
        // Opened once more: the first open had the last word on what stays.
        if (fine && (QLatin1String(op.name) == QLatin1String("New") || importing))
            fine = openAndClose(plant, {Saved, Packed, QString()});
        QStringList left = leftOversBelow(folder);
        if (!left.isEmpty()) {
            ++op.leftOvers;
            failures << QStringLiteral("%1: left over: %2").arg(QLatin1String(op.name), left.join(u' '));
        }
        op.recovered += fine;
    };

    // The window of each operation: the shortest of three runs, so that a delay drawn within
    // it lands while the operation runs.
    for (Operation& op : operations) {
        op.window = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            qint64 took = 0;
            run(op, path(QStringLiteral("calibrate")), -1, &took);
            op.window = std::min(op.window, std::max<qint64>(took, 1));
        }
    }
    // Kills go on until VISTREL_KILLS of them came while an operation ran (or four times as
    // many were tried); one that came too late is checked as well but counted apart.
    int inFlight = 0, tries = 0;
    for (; inFlight < kills && tries < 4 * kills; ++tries) {
        Operation& op = operations[inFlight % std::size(operations)];
        const QString folder = path(QStringLiteral("run"));
        const qint64 delay = qint64(random->bounded(quint32(op.window)));
        qint64 took = 0;
        const bool late = run(op, folder, delay, &took);
        const int recoveredBefore = op.recovered;
        check(op, folder);
        if (late) {
            ++op.tooLate;
            op.tooLateRecovered += op.recovered - recoveredBefore;
            op.recovered = recoveredBefore;
        } else {
            ++op.inFlight;
            ++inFlight;
        }
    }

    int recovered = 0, leftOvers = 0, tooLate = 0, tooLateRecovered = 0;
    for (const Operation& op : operations) {
        std::printf("%-13s in flight %3d  recovered %3d  lost %3d  questions %3d  left-overs %d  "
                    "(too late %3d, of them recovered %3d; window %6lld us)\n",
                    op.name, op.inFlight, op.recovered, op.inFlight - op.recovered, op.asked, op.leftOvers,
                    op.tooLate, op.tooLateRecovered, static_cast<long long>(op.window));
        if (op.movingIn)
            std::printf("%-13s of them killed while moving in %d\n", "", op.movingIn);
        recovered += op.recovered;
        leftOvers += op.leftOvers;
        tooLate += op.tooLate;
        tooLateRecovered += op.tooLateRecovered;
    }
    std::printf("all           in flight %3d  recovered %3d  lost %3d  left-overs %d  (too late %3d, of them "
                "recovered %3d)\n",
                inFlight, recovered, inFlight - recovered, leftOvers, tooLate, tooLateRecovered);
    for (const QString& failure : failures)
        std::printf("  %s\n", qPrintable(failure));
    EXPECT_EQ(inFlight, kills);
    EXPECT_EQ(recovered, inFlight);
    EXPECT_EQ(tooLateRecovered, tooLate);
    EXPECT_EQ(leftOvers, 0);
}
