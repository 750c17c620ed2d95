/*
 * Runs the code generator over one project document through a DocumentGenerator view, which holds
 * the memory areas and the trailer bytes that the calls share. A flag on that view tells whether
 * the areas still stand as the panel model describes them. While it is set, a reset with flags 0
 * reads the areas instead of writing them; a successful read, another reset, a run or a split
 * clears it.
 */
#include "ProjectCodeGenerator.h"

#include "CVisuDoc.h"
#include "DriverLines.h"
#include "ExchangeServices.h"
#include "TableEmitters.h"

namespace {
constexpr unsigned TextGenerating = 53710;
}

ProjectCodeGenerator::ProjectCodeGenerator(CVisuDoc& document, CodeGeneratorSetup setup)
    : m_document(document), m_messages(std::move(setup.beep)), m_progress(std::move(setup.progress)),
      m_generator(m_messages, setup.clock ? *setup.clock : static_cast<const GeneratorClock&>(m_systemClock))
{
    InstallTableEmitters(m_generator);
    // The run's document is this generator's own view of the project document.
    m_generator.hooks().beginSymbolImport = [this](GeneratorDocument& run) {
        // Compared by address, so a run over any other document imports no symbols here.
        if (&run == &m_document && exchangeServices().ImportAllSymbols)
            exchangeServices().ImportAllSymbols(&m_document.visuDocument());
    };
    m_generator.AttachCodeGenerator(&m_document);
}

int ProjectCodeGenerator::ResetMemoryAreas(int flags)
{
    m_generator.AttachCodeGenerator(&m_document);
    // Lists fresh from the panel model hold nothing of an earlier session: writing them
    // first, as the reset does, would wipe the index the last download preparation left.
    // They are read from it instead, and the file stays as it is.
    if (flags == 0 && m_document.areasAsDescribed()) {
        // Zeroed first, so that no earlier trailer bytes mix with what is read.
        m_document.areaTrailer().fill(0);
        const int result = m_generator.ReadMemoryAreas();
        // After a failed read the flag stays set, so the next reset with flags 0 reads again.
        if (result == 0)
            m_document.setAreasAsDescribed(false);
        else
            m_document.copyAreasFromDevice();  // no half-read state stays behind
        return result;
    }
    m_document.setAreasAsDescribed(false);
    return m_generator.ResetMemoryAreas(flags);
}

int ProjectCodeGenerator::RunCodeGenerator()
{
    const int steps = int(m_generator.emitters().entries().size());
    std::unique_ptr<ProgressSink> progress = m_progress ? m_progress(steps) : startProgress(TextGenerating, steps);
    ProgressSink* sink = progress.get();
    m_generator.hooks().emitterDone = [sink] {
        if (sink)
            sink->StepIt();
    };
    m_document.setAreasAsDescribed(false);
    const int result = m_generator.RunCodeGenerator(&m_document);
    // The hook holds a bare pointer to the progress sink, which is destroyed on return, so it must
    // be cleared first.
    m_generator.hooks().emitterDone = nullptr;
    return result;
}

int ProjectCodeGenerator::SplitImageIntoAreaFiles(const QString& imageFile)
{
    m_document.setAreasAsDescribed(false);
    return m_generator.SplitImageIntoAreaFiles(&m_document, imageFile);
}

int ProjectCodeGenerator::WriteMemoryAreas()
{
    m_generator.AttachCodeGenerator(&m_document);
    return m_generator.WriteMemoryAreas();
}

void ProjectCodeGenerator::SetDriverVersion(quint32 version)
{
    AreaTrailer& trailer = m_document.areaTrailer();
    // The low three bytes, highest first: 0x020103 gives 2, 1, 3. The top byte reaches only
    // setDriverVersion.
    trailer[7] = uint8_t(version >> 16);
    trailer[8] = uint8_t(version >> 8);
    trailer[9] = uint8_t(version);
    m_document.setDriverVersion(version);
}

void ProjectCodeGenerator::StoreVDRIVER2(DriverLineTable* lines)
{
    if (!lines)
        return;
    const AreaTrailer& trailer = m_document.areaTrailer();
    lines->count = trailer[DriverLineCodes::CountByte];
    for (int line = 0; line < DriverLineCodes::Lines; ++line)
        lines->codes[size_t(line)] = trailer[size_t(DriverLineCodes::FirstEntry + 4 * line)];
    lines->firstCode = m_document.driverLineCopy();
}

void installCodeGenerator(CodeGeneratorSetup setup)
{
    // The factory keeps its own copy of the setup, but the clock in it is only a pointer and must
    // outlive the factory's use.
    codeGeneratorServices().ConstructCodeGenerator =
        [setup](CVisuDoc* document) -> std::unique_ptr<DocumentCodeGenerator> {
        if (!document)
            return nullptr;
        return std::make_unique<ProjectCodeGenerator>(*document, setup);
    };
}
