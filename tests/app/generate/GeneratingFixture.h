#pragma once
// A document fixture with the code generator installed as the program installs it: under the
// pinned clock, the update before a run recounting and naming the function groups in use,
// the program options fresh; all of it taken down after each test.
#include "DocumentFixture.h"
#include "GeneratorFixture.h"

#include "CDeviceDll.h"
#include "CUpdateDatabase.h"
#include "MaintenanceServices.h"
#include "ProgramOptions.h"
#include "ProjectCodeGenerator.h"
#include "TableReader.h"

class GeneratingFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        programOptions() = ProgramOptions();
        CodeGeneratorSetup setup;
        setup.clock = &clock;
        adjustGenerator(setup);
        installCodeGenerator(setup);
        maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
    }
    void TearDown() override
    {
        codeGeneratorServices() = CodeGeneratorServices();
        maintenanceServices() = MaintenanceServices();
        programOptions() = ProgramOptions();
        DocumentFixture::TearDown();
    }
    // A fixture's own hooks (progress, ...) before the generator is installed.
    virtual void adjustGenerator(CodeGeneratorSetup&) {}

    static ProjectCodeGenerator& generatorOf(CVisuDoc& doc)
    {
        return *static_cast<ProjectCodeGenerator*>(doc.codeGenerator());
    }
    // The tables of the document's last run, found as the panel finds them.
    static TableReader tables(CVisuDoc& doc)
    {
        DocumentGenerator& adapter = generatorOf(doc).document();
        return TableReader(doc.GetProjectFolder(), adapter.applicationAreas(), adapter.bankAreas(),
                           doc.currentDevice()->GetAddressMode());
    }

    FixedClock clock;
};
