// Random kills over File New, Save As, pack, archive import and close with "No": after
// each, the next open brings every saved state back and leaves nothing hidden behind.
// Slow and timing-driven, so disabled: scripts/killloop runs it (VISTREL_KILLS kills).
#include "ChildProcess.h"
#include "LifecycleFixture.h"

#include "ProjectArchivePack.h"
#include "ProjectArchiveUnpack.h"
#include "TempFolder.h"
#include "ZipReader.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>

namespace {

const char* const LoopFolder = "VISTREL_LOOP_FOLDER";
const char* const LoopMarkers = "VISTREL_LOOP_MARKERS";

const QString Saved = QStringLiteral("S0");      // Plant as last saved
const QString Other = QStringLiteral("O1");      // the project Save As copies
const QString CopySaved = QStringLiteral("C0");  // the Save As target as saved before
const QString Packed = QStringLiteral("Z1");     // Plant as the archive holds it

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
};

// Hidden files, and libzip's "<name>.zip.XXXXXX", below a folder.
QStringList leftOversBelow(const QString& folder)
{
    static const QRegularExpression zipTemporary(QStringLiteral("\\.zip\\.[A-Za-z0-9]{6}$"));
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QFileInfo(file).fileName();
        if (name.startsWith(u'.') || zipTemporary.match(name).hasMatch())
            found << QDir(folder).relativeFilePath(file);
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
    mark("ready");
    EXPECT_TRUE(doc->OnNewDocument());
    mark("done");
}

TEST_F(KillLoop, DISABLED_SaveAs)
{
    auto doc = open(loopFolder() + QStringLiteral("Other.mdb"));
    prompts.answerText(loopFolder() + QStringLiteral("Copy.mdb"));
    prompts.answer(Answer::Yes);  // replace
    mark("ready");
    doc->OnFileSaveAs();
    mark("done");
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
    mark("ready");
    EXPECT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Packed);
    mark("done");
}

TEST_F(KillLoop, DISABLED_Import)
{
    mark("ready");
    EXPECT_EQ(unpackProjectArchive({loopFolder() + QStringLiteral("Plant.zip"), QString(), true}, {}, nullptr),
              UnpackStatus::Unpacked);
    mark("done");
}

TEST_F(KillLoop, DISABLED_CloseWithNo)
{
    auto doc = open(loopFolder() + QStringLiteral("Plant.mdb"));
    setComment(*doc, QStringLiteral("never saved"));
    prompts.answer(Answer::No);
    mark("ready");
    EXPECT_EQ(doc->CloseProject(), 1);
    mark("done");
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
    savedProject(QStringLiteral("Other.mdb"), Other);
    savedProject(QStringLiteral("Copy.mdb"), CopySaved);
    ASSERT_EQ(leftOversBelow(model), QStringList());

    struct Operation {
        const char* name;
        qint64 window = 0;  // milliseconds from "ready" to "done", measured once
        int kills = 0, recovered = 0, asked = 0, leftOvers = 0, finished = 0;
    };
    Operation operations[] = {{"New"}, {"SaveAs"}, {"Pack"}, {"Import"}, {"CloseWithNo"}};
    const QString markers = path(QStringLiteral("markers"));
    auto* random = QRandomGenerator::global();
    QStringList failures;

    // One run of an operation in a fresh copy of the saved states; kill after delay ms
    // (-1: let it finish). True when the child had finished.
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
        if (!safetychild::waitForMarker(child, markers + QStringLiteral("/ready"), 120000)) {
            failures << QStringLiteral("%1: never ready: %2").arg(QLatin1String(op.name), QString::fromLocal8Bit(child.readAll()));
            return true;
        }
        QElapsedTimer clock;
        clock.start();
        if (delay < 0) {
            while (!QFileInfo::exists(markers + QStringLiteral("/done")) && child.state() != QProcess::NotRunning)
                child.waitForFinished(1);
            *took = clock.elapsed();
            child.waitForFinished(60000);
            return true;
        }
        while (clock.elapsed() < delay && child.state() != QProcess::NotRunning)
            child.waitForFinished(1);
        // A child that ended has no id any more: kill(0) would hit this process's group.
        if (const qint64 pid = child.processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        child.waitForFinished();
        return QFileInfo::exists(markers + QStringLiteral("/done"));
    };

    // After a kill: the next open of each project brings a saved state back (every
    // question answered towards the saved state), and nothing hidden is left.
    const auto check = [&](Operation& op, const QString& folder) {
        const auto openAndClose = [&](const QString& database, const QStringList& allowed) {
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
            if (!allowed.contains(comment)) {
                failures << QStringLiteral("%1: %2 holds \"%3\"").arg(QLatin1String(op.name), database, comment);
                return false;
            }
            return true;
        };
        const QString plant = folder + QStringLiteral("/Plant.mdb");
        bool fine = true;
        if (QLatin1String(op.name) == QLatin1String("New")) {
            fine = openAndClose(plant, {Saved, QString()});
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
        } else if (QLatin1String(op.name) == QLatin1String("Import")) {
            fine = openAndClose(plant, {Saved, Packed});
        } else {
            fine = openAndClose(plant, {Saved});
        }
        // Opened once more: the first open had the last word on what stays.
        if (fine && (QLatin1String(op.name) == QLatin1String("New") || QLatin1String(op.name) == QLatin1String("Import")))
            fine = openAndClose(plant, {Saved, Packed, QString()});
        QStringList left = leftOversBelow(folder);
        if (!left.isEmpty()) {
            ++op.leftOvers;
            failures << QStringLiteral("%1: left over: %2").arg(QLatin1String(op.name), left.join(u' '));
        }
        op.recovered += fine;
    };

    for (Operation& op : operations) {
        qint64 took = 0;
        run(op, path(QStringLiteral("calibrate")), -1, &took);
        op.window = std::max<qint64>(took, 5);
    }
    for (int i = 0; i < kills; ++i) {
        Operation& op = operations[i % std::size(operations)];
        const QString folder = path(QStringLiteral("run"));
        const qint64 delay = qint64(random->bounded(quint32(op.window + 1)));
        qint64 took = 0;
        const bool finished = run(op, folder, delay, &took);
        ++op.kills;
        op.finished += finished;
        check(op, folder);
    }

    int recovered = 0, leftOvers = 0;
    for (const Operation& op : operations) {
        std::printf("%-12s kills %3d (finished before the kill %3d, window %5lld ms)  recovered %3d  "
                    "questions %3d  left-overs %d\n",
                    op.name, op.kills, op.finished, static_cast<long long>(op.window), op.recovered, op.asked,
                    op.leftOvers);
        recovered += op.recovered;
        leftOvers += op.leftOvers;
    }
    std::printf("all          kills %3d  recovered %3d  left-overs %d\n", kills, recovered, leftOvers);
    for (const QString& failure : failures)
        std::printf("  %s\n", qPrintable(failure));
    EXPECT_EQ(recovered, kills);
    EXPECT_EQ(leftOvers, 0);
}
