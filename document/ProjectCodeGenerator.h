#pragma once
// The code generator object of a project document: CCodeGenerator over the document,
// reporting to the output window and, while it runs, to the status-bar progress.
//
//   installCodeGenerator();        // at start-up: every loaded project gets one
//   document.codeGenerator()->RunCodeGenerator();
#include "CCodeGenerator.h"
#include "CodeGeneratorServices.h"
#include "DocumentGenerator.h"
#include "GeneratorClock.h"
#include "OutputWindowMessages.h"
#include "ProgressSink.h"

#include <functional>
#include <memory>

// What the program (or a test) gives every project's code generator.
struct CodeGeneratorSetup {
    std::function<void()> beep;             // the program's bell; may be empty
    const GeneratorClock* clock = nullptr;  // the system clock when null
    // The progress display of a run with that many steps; the status bar's when empty.
    std::function<std::unique_ptr<ProgressSink>(int steps)> progress;
};

class ProjectCodeGenerator final : public DocumentCodeGenerator {
public:
    explicit ProjectCodeGenerator(CVisuDoc& document, CodeGeneratorSetup setup = {});

    int ResetMemoryAreas(int flags) override;
    int RunCodeGenerator() override;
    int SplitImageIntoAreaFiles(const QString& imageFile) override;
    int WriteMemoryAreas() override;
    void SetDriverVersion(quint32 version) override;
    // The driver lines of the last run, as its driver-line step left them in the trailer.
    void StoreVDRIVER2(DriverLineTable* lines) override;
    void SetCommandErrors(int errors) override { m_generator.setCommandErrors(errors); }

    CCodeGenerator& generator() { return m_generator; }
    DocumentGenerator& document() { return m_document; }

private:
    DocumentGenerator m_document;
    SystemClock m_systemClock;
    OutputWindowMessages m_messages;
    std::function<std::unique_ptr<ProgressSink>(int)> m_progress;
    CCodeGenerator m_generator;
};

// Lets every project document that loads a project get its code generator.
void installCodeGenerator(CodeGeneratorSetup setup = {});
