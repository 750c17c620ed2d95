/*
 * Takes a project from generation to a document ready for use: it builds the database in a
 * temporary folder, opens it, runs the consistency update and hands that update's results to the
 * document. The document is stored only after the last step, so a failure on the way leaves doc
 * null with its reason in error.
 */
#include "GeneratorBenchProject.h"

#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "UpdateUseMaps.h"

#include <map>

namespace {

void make(GeneratorBenchProject& p, const GeneratedProjectSize& size, const QString& binDir)
{
    if (!p.dir.isValid()) {
        p.error = QStringLiteral("no temporary folder");
        return;
    }
    const QString path = p.dir.filePath(QStringLiteral("Large.mdb"));
    if (!BuildGeneratedProject(path, binDir, size, &p.error, &p.counts))
        return;
    auto doc = std::make_unique<CVisuDoc>(binDir);
    if (!doc->OpenDatabase(path)) {
        p.error = QStringLiteral("cannot open %1").arg(path);
        return;
    }
    CUpdateDatabase update;
    update.SetReportSwitch(0);
    if (update.Run(doc.get()) < 0) {
        p.error = QStringLiteral("the consistency update failed");
        return;
    }
    // The update object ends with this function, so what it found is handed to the document here.
    doc->setUsedFunctionGroups(update.UsedFunctionGroups());
    // Variable lists, multiplex records, scales and softkeys.
    for (const int code : {130, 132, 135, 136}) {
        std::vector<OwnerMapEntry> entries;
        for (const auto& [id, uses] : update.UseMapEntries(code))
            entries.push_back({id, uses});
        SetUpdateUseMap(doc.get(), code, std::move(entries));
    }
    p.doc = std::move(doc);
}

}  // namespace

GeneratorBenchProject& generatorBenchProject(const QString& name, const GeneratedProjectSize& size,
                                             const QString& binDir)
{
    static std::map<QString, std::unique_ptr<GeneratorBenchProject>> made;
    // The first outcome is kept, a failed one included: a later call with the same name neither
    // tries again nor looks at size or binDir.
    std::unique_ptr<GeneratorBenchProject>& p = made[name];
    if (!p) {
        p = std::make_unique<GeneratorBenchProject>();
        make(*p, size, binDir);
    }
    return *p;
}
