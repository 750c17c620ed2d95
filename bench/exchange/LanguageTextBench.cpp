// Export and import of one language's texts: 30,000 text rows in the six text tables
// (5,000 each) and 5,000 static page texts (500 pages of 10) in language 2.
#include "CExportLNGU.h"
#include "CImportLNGU.h"
#include "LanguageTextFixture.h"

#include "Transaction.h"

#include <benchmark/benchmark.h>

using languagetexts_test::LanguageProject;

namespace {

// Times the export of one language's texts and their import into another language, on a generated
// project that both benchmarks share. The project is filled once, on first use and before the
// timed loops start. The export reads language 2; the import benchmark first exports that language
// itself, then loads the resulting file into language 3, so neither benchmark depends on the other
// having run.
constexpr int RowsPerTable = 5000;
constexpr int Pages = 500;
constexpr int TextsPerPage = 10;

struct LargeProject {
    QTemporaryDir dir;
    std::shared_ptr<LanguagePack> pack;
    std::unique_ptr<LanguageProject> project;
    ScriptedPrompts prompts;
    bool ok = false;

    // The settings file and the language pack are in place before the project is created. ok
    // becomes true only through the final commit, so an early return leaves it false and the
    // benchmarks skip; if the pack does not load, project is still null.
    LargeProject()
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        if (!pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")))
            return;
        setCurrentLanguagePack(pack);
        project = std::make_unique<LanguageProject>(dir.path() + u'/', QStringLiteral("Large"));
        project->language(2, QStringLiteral("Deutsch"));
        project->language(3, QStringLiteral("Copy"));
        dao::Transaction tx(*project->GetProjectDatabase());
        // Counted up before each use: the text rows get 100001 to 130000 as their ParentID, so no
        // two rows of the six tables share one.
        qint32 id = 100000;
        for (const char code : {'h', 'e', 's', 'o', 'd', 't'}) {
            CDaoUserRecordset* set = project->GetRecordsetForType(code);
            svHEADLINE_TEXT row;
            for (int i = 0; i < RowsPerTable; ++i) {
                row.ParentID = ++id;
                row.Text_00 = QStringLiteral("Text %1").arg(id);
                row.Text_01 = QStringLiteral("Text %1 in German").arg(id);
                if (set->Write(0, &row) != 0)
                    return;
            }
        }
        const qint32 colours[] = {project->colourSet(4, 15, 0), project->colourSet(1, 14, 3),
                                  project->colourSet(0, 7, 1)};
        for (int p = 0; p < Pages; ++p) {
            // Page groups continue the same counter with an offset, from 1130001 to 1130500, which
            // keeps them clear of the text rows' numbers.
            const qint32 group = ++id + 1000000;
            project->page(QStringLiteral("Page_%1").arg(p), 1, group);
            for (int t = 0; t < TextsPerPage; ++t)
                project->stapag(group, qint16(8 * t), qint16(16 * t), QStringLiteral("Page %1 text %2").arg(p).arg(t),
                                colours[t % 3]);
        }
        ok = tx.commit();
    }
    // Closes the project while the language pack is still the current one. The folder is the first
    // member, so it is removed last, after the project has let go of its files.
    ~LargeProject()
    {
        project.reset();
        setCurrentLanguagePack(nullptr);
    }
};

LargeProject& large()
{
    static LargeProject instance;
    return instance;
}

void BM_ExportLanguage(benchmark::State& state)
{
    LargeProject& p = large();
    if (!p.ok) {
        state.SkipWithError("no project");
        return;
    }
    for (auto _ : state) {
        CExportLNGU out;
        if (out.ExportLanguage(p.project.get(), 2) != 0)
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportLanguage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportLanguage(benchmark::State& state)
{
    LargeProject& p = large();
    if (!p.ok) {
        state.SkipWithError("no project");
        return;
    }
    CExportLNGU out;
    if (out.ExportLanguage(p.project.get(), 2) != 0) {
        state.SkipWithError("export failed");
        return;
    }
    const QString path = out.TargetPath();
    // ImportLanguage takes no path, so the file name is handed to the scripted prompt before each
    // call. The export above ran once and is not part of the measured time.
    for (auto _ : state) {
        // Into language 3: its texts are removed first (Yes is the scripted default).
        p.prompts.answerText(path);
        CImportLNGU in;
        if (in.ImportLanguage(p.project.get(), 3) != 0)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportLanguage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
