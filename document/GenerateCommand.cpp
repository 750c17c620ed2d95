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
#include "UserMessages.h"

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

    // A full disk fails every save and file of the command: its box is shown once, the
    // rest go to the output window, and each failed save counts as an error of the run.
    FirstErrorOnly oneErrorBox;
    // The saves before and after the update and the generator's own ask about a changed
    // page once.
    OneEditorQuestion oneQuestion(document);
    int failedSaves = SaveDocument(document) != 0 ? 1 : 0;
    const int update = callService(maintenanceServices().RunUpdateDatabase, "CUpdateDatabase", 0, &document);
    if (update == -1)
        return -1;
    if (update == 1 && SaveDocument(document) != 0)
        ++failedSaves;

    document.setGenerating(true);
    CDeviceDll* device = document.currentDevice();
    // A library that generates the project itself leaves the generation state alone.
    if (device && device->GenerateCode(&document) != 0) {
        document.setGenerating(false);
        return 0;
    }
    int result = -1;
    if (DocumentCodeGenerator* generator = document.codeGenerator()) {
        generator->SetCommandErrors(failedSaves);
        result = runGenerator(*generator);
        generator->SetCommandErrors(0);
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
