// Object-name combo boxes over one unchanged table of 20,000 analog variables: binding a
// combo and opening its list (the entries are built at the first drop-down), ten combos
// reading the table once between them.
#include "CCBObjektName.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "Database.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kVariables = 20000;

struct Project {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    CNameList list;
};

Project& project()
{
    static std::unique_ptr<Project> p;
    if (!p) {
        p = std::make_unique<Project>();
        dao::Error error;
        p->db = dao::Database::create(p->dir.filePath(QStringLiteral("names.mdb")), &error);
        CDaoUserRecordset set(VAMIB_Def, p->db.get());
        dao::Transaction tx(*p->db);
        for (int i = 1; i <= kVariables; ++i) {
            svAMIB v;
            v.CommonID = i;
            v.Name = QStringLiteral("Variable_%1").arg(i);
            set.Add(&v);
        }
        tx.commit();
        p->list.Init(VAMIB_Def, p->db.get());
        p->list.GetList();
    }
    return *p;
}

QApplication& application()
{
    static int argc = 1;
    static char name[] = "base_namecombo_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = (qputenv("QT_QPA_PLATFORM", "offscreen"), new QApplication(argc, argv));
    return *app;
}

// Binds a combo to a shown variable and opens its drop-down list.
void BindAndOpen(benchmark::State& state)
{
    application();
    Project& p = project();
    const int readsBefore = p.list.GetReadCount();
    for (auto _ : state) {
        CCBObjektName combo;
        combo.Init(&p.list, long(kVariables / 2), 1001, 0);
        combo.showPopup();
        benchmark::DoNotOptimize(combo.count());
        combo.hidePopup();
    }
    state.counters["table_reads"] = p.list.GetReadCount() - readsBefore;
}
BENCHMARK(BindAndOpen)->Unit(benchmark::kMillisecond);

// Ten combos on one page, each bound and filled.
void TenCombosOneRead(benchmark::State& state)
{
    application();
    Project& p = project();
    const int readsBefore = p.list.GetReadCount();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CCBObjektName>> combos;
        for (int i = 0; i < 10; ++i) {
            combos.push_back(std::make_unique<CCBObjektName>());
            combos.back()->Init(&p.list, long(i + 1), 1001 + i, 0);
            combos.back()->GetList();
        }
        benchmark::DoNotOptimize(combos.back()->count());
    }
    state.counters["table_reads"] = p.list.GetReadCount() - readsBefore;
}
BENCHMARK(TenCombosOneRead)->Unit(benchmark::kMillisecond);

}  // namespace
