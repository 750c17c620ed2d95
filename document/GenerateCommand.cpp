#include "GenerateCommand.h"

#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentSave.h"
#include "LanguagePack.h"
#include "MaintenanceServices.h"
#include "MissingService.h"
#include "OutText.h"
#include "OutputWindowMessages.h"
#include "RunSummary.h"
#include "TransferServices.h"
#include "TransferState.h"
#include "UserMessages.h"

namespace {

constexpr unsigned TextNoTarget = 53711;

// Resets the areas and runs, again in bank mode after an overflow. A second overflow
// would mean bank mode did not take: it ends as a failure rather than in a loop. *reset
// is false when the areas could not be reset (MemoryAreas.sys not written): then no run
// reported (a pass thrown away for bank mode tells nothing either).
int runGenerator(DocumentCodeGenerator& generator, bool* reset)
{
    *reset = true;
    for (int run = 0; run < 2; ++run) {
        if (generator.ResetMemoryAreas(1) != 0) {
            *reset = false;
            return -1;
        }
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
    // rest go to the output window. Every write that failed is an error of the run's
    // summary, and the summary is shown however early the command stops.
    FirstErrorOnly oneErrorBox;
    // The saves before and after the update and the generator's own ask about a changed
    // page once.
    OneEditorQuestion oneQuestion(document);
    int failedWrites = 0;
    const auto save = [&] {
        // A save whose backup copy could not be written kept nothing safe either.
        const int before = oneErrorBox.errors();
        if (SaveDocument(document) != 0 || oneErrorBox.errors() != before)
            ++failedWrites;
    };
    const auto stopped = [&] {
        OutputWindowMessages messages;
        ShowRunSummary(messages, 0, failedWrites);
        return -1;
    };
    save();
    const int beforeUpdate = oneErrorBox.errors();
    const int update = callService(maintenanceServices().RunUpdateDatabase, "CUpdateDatabase", 0, &document);
    if (update == -1) {
        // The update stops on a write that failed (its error counted here) or on the
        // user's Cancel in its own summary, which is no failure.
        if (oneErrorBox.errors() != beforeUpdate)
            ++failedWrites;
        return stopped();
    }
    if (update == 1)
        save();

    document.setGenerating(true);
    CDeviceDll* device = document.currentDevice();
    // A library that generates the project itself leaves the generation state alone.
    if (device && device->GenerateCode(&document) != 0) {
        document.setGenerating(false);
        return 0;
    }
    int result = -1;
    if (DocumentCodeGenerator* generator = document.codeGenerator()) {
        generator->SetCommandErrors(failedWrites);
        bool reset = true;
        result = runGenerator(*generator, &reset);
        generator->SetCommandErrors(0);
        if (!reset) {
            ++failedWrites;
            stopped();
        }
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
