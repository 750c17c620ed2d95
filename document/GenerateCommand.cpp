#include "GenerateCommand.h"

#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentSave.h"
#include "LanguagePack.h"
#include "MaintenanceServices.h"
#include "MissingService.h"
#include "OutText.h"
#include "TransferServices.h"
#include "TransferState.h"

namespace {

constexpr unsigned TextNoTarget = 53711;

// Resets the areas and runs, again in bank mode after an overflow. A second overflow
// would mean bank mode did not take: it ends as a failure rather than in a loop.
int runGenerator(DocumentCodeGenerator& generator)
{
    for (int run = 0; run < 2; ++run) {
        if (generator.ResetMemoryAreas(1) != 0)
            return -1;
        const int result = generator.RunCodeGenerator();
        if (result != -2)
            return result;
    }
    return -1;
}

}  // namespace

int OnGenerateCode(CVisuDoc& document)
{
    document.setDriverFilesPrepared(false);
    if (document.isGenerating())
        return -1;

    SaveDocument(document);
    const int update = callService(maintenanceServices().RunUpdateDatabase, "CUpdateDatabase", 0, &document);
    if (update == -1)
        return -1;
    if (update == 1)
        SaveDocument(document);

    document.setGenerating(true);
    CDeviceDll* device = document.currentDevice();
    // A library that generates the project itself leaves the generation state alone.
    if (device && device->GenerateCode(&document) != 0) {
        document.setGenerating(false);
        return 0;
    }
    int result = -1;
    if (DocumentCodeGenerator* generator = document.codeGenerator()) {
        result = runGenerator(*generator);
        // The download preparation reads the lines of this run.
        generator->StoreVDRIVER2(&document.driverLines());
    } else
        outtext_outp(loadText(TextNoTarget), OutError);

    if (result == 0) {
        document.setGenerationState(1);
        g_bCodeFreshlyGenerated = 1;
        g_bTransferFinished = 0;
    } else {
        document.setGenerationState(0);
    }
    document.setGenerating(false);
    return result;
}
