// The function page on a generated project whose program function folder holds 300
// definition files: building the offered list (files read afresh each time), and loading
// the page of an owner with 20 functions.
#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "FunctionPageModel.h"
#include "GeneratedProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times two operations of FunctionPageModel against one shared project that is built when the
// first benchmark asks for it. The setup writes the definition files, generates and opens a
// database, and stores function rows under a new owner ID. Each iteration then empties the profile
// cache and works on a new model, so nothing kept in a model carries over to the next one. If the
// database can't be built or opened, doc stays null and both benchmarks report an error instead of
// running.
constexpr int FileCount = 300;
constexpr int OwnerFunctions = 20;

// Members are destroyed in reverse order, so doc goes before dir removes the folder that holds its
// database.
struct FunctionProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    qint32 owner = 0;
};

// Writes one definition with two parameters and two conditions. For n = 10 the number is 300a, in
// hexadecimal, and the names are "Funktion 10" and "Function 10", since both %2 marks take the
// same value. A file that can't be opened is left out without a report.
void writeDefinition(const QString& path, int n)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QString text = QStringLiteral("[Function]\r\nNumber=%1\r\nD=Funktion %2\r\nGB=Function %2\r\n").arg(0x3000 + n, 0, 16).arg(n);
    text += QStringLiteral("[DescriptionGB]\r\nWhat function %1 does,\r\nin two lines.\r\n").arg(n);
    text += QStringLiteral("[Parameter1]\r\nType=analog\r\nGB=Variable\r\n");
    text += QStringLiteral("[Parameter2]\r\nType=constant\r\nDefault=1\r\nMin=0\r\nMax=100\r\nGB=Value\r\n");
    text += QStringLiteral("[Condition1]\r\nValue=OnVarInput\r\nDefault=1\r\n[Condition2]\r\nValue=OnVarOutput\r\n");
    file.write(text.toUtf8());
}

FunctionProject& project()
{
    // A local static is set up once per process. The library may call a benchmark function several
    // times while it looks for an iteration count, and those calls reuse this project.
    static FunctionProject p = [] {
        FunctionProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        const QString program = made.dir.filePath(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/Funct"));
        for (int n = 0; n < FileCount; ++n)
            writeDefinition(program + QStringLiteral("/Funct/Bench%1.fct").arg(n), n);
        appContext().programFolder = program + u'/';
        GeneratedProjectSize size;
        size.analog = 2000;
        size.groups = 100;
        QString error;
        const QString path = made.dir.filePath(QStringLiteral("Large.mdb"));
        if (!BuildGeneratedProject(path, QStringLiteral(VISTREL_BIN_DIR), size, &error))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            made.doc.reset();
            return made;
        }
        // The functions hang on this ID through ParentID alone; no row for the owner itself is
        // written here.
        made.owner = made.doc->GetNewMasterID();
        CDaoUserRecordset* set = made.doc->GetRecordsetForType(131);
        for (int k = 0; k < OwnerFunctions; ++k) {
            svFUNCT row;
            row.ParentID = made.owner;
            row.Index = qint16(k + 1);
            // Steps of 7 spread the rows over different files: k = 3 gives index 4, Bench21.fct
            // and "A103;K3;". The last row names Bench133.fct, so OwnerFunctions * 7 has to stay
            // within FileCount.
            row.FktFile = QStringLiteral("Bench%1.fct").arg(k * 7);
            row.FktParameter = QStringLiteral("A%1;K%2;").arg(100 + k).arg(k);
            set->Write(0, &row);
        }
        return made;
    }();
    return p;
}

void BM_OfferedListOf300Files(benchmark::State& state)
{
    FunctionProject& p = project();
    if (!p.doc) {
        state.SkipWithError("the project could not be made");
        return;
    }
    ScriptedPrompts prompts;
    std::size_t offered = 0;
    for (auto _ : state) {
        // Inside the timed part on purpose: without it, later iterations could be served from the
        // cache instead of the files.
        PrivateProfile::clearCache();
        FunctionPageModel model(p.doc.get());
        model.SetEventMask(0x2F, 0x20);
        model.BuildOfferedList();
        // Kept outside the loop so that the count from the last iteration can be reported as a
        // counter.
        offered = std::size_t(model.offered().size());
    }
    state.counters["offered"] = double(offered);
}
BENCHMARK(BM_OfferedListOf300Files)->Unit(benchmark::kMillisecond);

void BM_LoadPageWith20Functions(benchmark::State& state)
{
    FunctionProject& p = project();
    if (!p.doc) {
        state.SkipWithError("the project could not be made");
        return;
    }
    ScriptedPrompts prompts;
    std::size_t shown = 0;
    for (auto _ : state) {
        PrivateProfile::clearCache();
        FunctionPageModel model(p.doc.get());
        // The same mask as in the list benchmark, so both work with the same event setting.
        model.SetEventMask(0x2F, 0x20);
        model.LoadObject(p.owner);
        model.InitWindow();
        shown = std::size_t(model.count());
    }
    state.counters["functions"] = double(shown);
}
BENCHMARK(BM_LoadPageWith20Functions)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Created before the benchmarks run, because the project and its Qt objects are built inside
    // the first of them.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
