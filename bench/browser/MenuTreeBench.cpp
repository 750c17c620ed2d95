// The page menu of a project with 1,000 pages in a full four-level menu (1,554
// positions, 258 submenus): reading the menu rows through the record layer and
// filling the tree from them, with a headline text for every entry.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "MenuKeyNumber.h"
#include "MenuTreeModel.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// dir stands before db and db before pages, so that in destruction the recordset goes before its
// database and the database before its directory.
struct MenuProject {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<CDaoUserRecordset> pages;
    QHash<qint32, QString> texts;
};

MenuProject& project()
{
    // Runs once, at the first call, which BM_MenuTreeFill makes before its loop.
    static MenuProject* p = [] {
        auto* made = new MenuProject;
        dao::Error error;
        made->db = dao::Database::create(made->dir.filePath(QStringLiteral("Menu.mdb")), &error);
        if (!made->db)
            std::abort();
        made->pages = std::make_unique<CDaoUserRecordset>(VFTAST_Def, made->db.get());
        dao::Transaction tx(*made->db);
        qint32 id = 1;
        int pagesLeft = 1000;
        // Submenus on levels 1 to 3, pages in the level-4 positions until 1,000 are placed.
        auto add = [&](int key, int state) {
            // The decimal digits of key are the positions on levels 1 to 4: 2310 is the first
            // entry of none but the submenu 2, 3, 1 itself, and 2314 its fourth page. Ids follow
            // the order of the calls: 1000, 1100, 1110 and 1111 get 1 to 4.
            svFTAST row;
            row.CommonID = id++;
            row.Name = QStringLiteral("Entry%1").arg(key);
            row.MenuKey = MenuKeyToStored(key);
            row.State = quint8(state);
            if (made->pages->Write(0, &row) != 0)
                std::abort();
            made->texts.insert(row.CommonID, QStringLiteral("Headline %1").arg(key));
        };
        // The 216 level-3 submenus are all made, but the pages fill only 166 of them and four
        // positions of the next, ending at 5454; the later ones stay empty, so the tree has free
        // positions too.
        for (int a = 1; a <= 6; ++a) {
            add(a * 1000, 128);
            for (int b = 1; b <= 6; ++b) {
                add(a * 1000 + b * 100, 128);
                for (int c = 1; c <= 6; ++c) {
                    add(a * 1000 + b * 100 + c * 10, 128);
                    for (int d = 1; d <= 6 && pagesLeft > 0; ++d, --pagesLeft)
                        add(a * 1000 + b * 100 + c * 10 + d, 0);
                }
            }
        }
        if (!tx.commit())
            std::abort();
        return made;
    }();
    return *p;
}

void BM_MenuTreeFill(benchmark::State& state)
{
    MenuProject& p = project();
    // An id without a text gives an empty string.
    const auto headline = [&p](qint32 id) { return p.texts.value(id); };
    std::size_t positions = 0;
    for (auto _ : state) {
        const std::vector<MenuRow> rows = ReadMenuRows(p.pages.get());
        const MenuTreeFill fill = FillMenuTree(rows, 0, headline, QStringLiteral("<free>"), QStringLiteral("Menu"));
        // One item is not a menu position and is taken off.
        positions = fill.items.size() - 1;
        benchmark::DoNotOptimize(fill.items.data());
    }
    state.counters["positions"] = double(positions);
}
BENCHMARK(BM_MenuTreeFill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
