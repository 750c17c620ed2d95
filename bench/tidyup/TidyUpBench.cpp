// The colour rebuild, the condition rebuild and the tidy-up of detached records on a large
// project whose groups were written raw: one colour group per field (three colours) and
// per page, one condition group per page and per fifth field, and detached rows.
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "DeleteNegativeIdRecords.h"
#include "FixtureProject.h"
#include "RebuildGroupTables.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 1500;
constexpr int FieldsPerPage = 40;

// The fixture project with the colour and condition sets a document has.
class BenchProject final : public MaintenanceDocument {
public:
    explicit BenchProject(const QString& path)
        : m_project(path, dao::Database::Access::ReadWrite), colours(&m_project.db()), conditions(&m_project.db())
    {
    }
    bool ok() const { return m_project.ok(); }
    dao::Database* GetProjectDatabase() override { return m_project.GetProjectDatabase(); }
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        switch (code & 0xFF) {
        case 134: return &colours;
        case 133: return &conditions;
        default: return m_project.set(code & 0xFF);
        }
    }
    CDAOStructSet* GetStructSetForType(int code) override { return m_project.GetStructSetForType(code); }
    svCommon* GetProjectInfo() override { return m_project.GetProjectInfo(); }

private:
    FixtureProject m_project;

public:
    CDAOColorSet colours;
    CDAOConditionSet conditions;
};

bool generate(const QString& path)
{
    FixtureProject project(path);
    if (!project.ok())
        return false;
    dao::Transaction tx(project.db());
    CDaoUserRecordset* colours = project.set(134);
    CDaoUserRecordset* conditions = project.set(133);
    qint32 group = 0, id = 0;
    auto colour = [&](qint32 parent, int fg, int bg, int state) {
        svColor c;
        c.ParentID = parent;
        c.FgColor = quint8(fg);
        c.BgColor = quint8(bg);
        c.State = quint8(state);
        return colours->Write(0, &c) == 0;
    };
    auto condition = [&](qint32 parent, int mib) {
        svCondition c;
        c.ParentID = parent;
        c.MibType = 'D';
        c.MibID = mib;
        c.Condition = quint8(mib % 3);
        return conditions->Write(0, &c) == 0;
    };
    for (int p = 0; p < Pages; ++p) {
        svFTAST page;
        page.CommonID = ++id;
        page.Name = QStringLiteral("Page_%1").arg(p);
        page.ColorID = ++group;
        if (!colour(group, p % 16, 15 - p % 16, 0))
            return false;
        page.DarkID = ++group;
        if (!condition(group, 1 + p % 50) || !condition(group, 100 + p % 7))
            return false;
        const qint32 items = ++id;
        page.DDIBID = items;
        if (project.set('P')->Write(0, &page) != 0)
            return false;
        for (int f = 0; f < FieldsPerPage; ++f) {
            const int n = p * FieldsPerPage + f;
            svDDIB field;
            field.ParentID = items;
            field.ID = ++id;
            field.ColorID = ++group;
            for (int s = 0; s < 3; ++s)
                if (!colour(group, n % 16, (n / 16) % 16, n % 2 ? s : 0))
                    return false;
            if (n % 5 == 0) {
                field.ConditionID = ++group;
                if (!condition(group, 1 + n % 200))
                    return false;
            }
            if (project.set(144)->Write(0, &field) != 0)
                return false;
        }
        // A detached field row now and then.
        svDDIB detached;
        detached.ParentID = -items;
        detached.ID = ++id;
        if (project.set(144)->Write(0, &detached) != 0)
            return false;
    }
    return tx.commit();
}

const QString& templateProject()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Template.mdb"));
        return generate(file) ? file : QString();
    }();
    return path;
}

template <class Run>
void runOnFreshCopy(benchmark::State& state, Run run)
{
    if (templateProject().isEmpty()) {
        state.SkipWithError("generating the project failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("Large.mdb"));
        QFile::copy(templateProject(), copy);
        auto project = std::make_unique<BenchProject>(copy);
        project->colours.GetColorArray();
        project->conditions.GetConditionArray();
        const auto silent = [](unsigned, int) { return std::unique_ptr<ProgressSink>(); };
        state.ResumeTiming();
        run(*project, MaintenanceProgress(silent));
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
}

void BM_RebuildColorTable(benchmark::State& state)
{
    runOnFreshCopy(state, [&](BenchProject& p, const MaintenanceProgress& progress) {
        if (RebuildColorTable(p, progress) != 0)
            state.SkipWithError("the rebuild failed");
    });
}

void BM_RebuildConditionTable(benchmark::State& state)
{
    runOnFreshCopy(state, [&](BenchProject& p, const MaintenanceProgress& progress) {
        if (RebuildConditionTable(p, progress) != 0)
            state.SkipWithError("the rebuild failed");
    });
}

void BM_DeleteNegativeIdRecords(benchmark::State& state)
{
    runOnFreshCopy(state, [](BenchProject& p, const MaintenanceProgress& progress) { DeleteNegativeIdRecords(p, progress); });
}

BENCHMARK(BM_RebuildColorTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RebuildConditionTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteNegativeIdRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
