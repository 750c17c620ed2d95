#pragma once
// The large project of the generator benchmarks on the QP-63, opened and made ready as the
// generate command does before its run: the consistency update's use counters, the function
// groups in use, and the owners in use of the lists the emitters walk by owner. Built once
// per name and kept for every iteration of every benchmark that asks for that name.
//
//     GeneratorBenchProject& large = generatorBenchProject("pictures", size, binDir);
//     if (!large.doc) state.SkipWithError(qPrintable(large.error));
#include "GeneratedProject.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CVisuDoc;

struct GeneratorBenchProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;  // null when the project could not be made
    GeneratedProjectCounts counts;
    QString error;                  // why doc is null
};

// The project named name, made with size on the QP-63 of binDir on the first call; later
// calls with the same name answer the same project.
GeneratorBenchProject& generatorBenchProject(const QString& name, const GeneratedProjectSize& size,
                                             const QString& binDir);
