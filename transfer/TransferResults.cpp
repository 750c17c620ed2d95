/*
 * Maps negative transfer results to a caption and a message number, with one table each for
 * starting and cycling, per direction. The same code can mean different messages in different
 * tables, so a result must go to the table of the call that gave it.
 */
#include "TransferResults.h"

#include "UserMessages.h"

namespace {

TransferOutcome error(unsigned message) { return {CaptionError, message}; }

}  // namespace

TransferOutcome downloadStartMessage(int result)
{
    switch (result) {
    case -1: return error(726);
    case -2: case -3: case -6: return error(716);
    case -4: return error(734);
    // The caption stays set while message 0 keeps it silent.
    case -5: return {CaptionError, 0};
    case -7: return error(816);
    case -8: return error(845);
    case -9: return error(847);
    case -10: return error(905);
    default: return error(TransferText::DownloadFailed);
    }
}

TransferOutcome uploadStartMessage(int result)
{
    switch (result) {
    case -1: return error(821);
    case -2: case -3: case -6: return error(825);
    case -4: return error(826);
    case -100000: return {CaptionError, 0};
    default: return error(TransferText::UploadFailed);
    }
}

TransferOutcome downloadCycleMessage(int result)
{
    // Covers the whole range from -1002 downwards; -1001 falls through to the default, 718.
    if (result <= -1002)
        return error(719);
    switch (result) {
    case -1: return error(736);
    case -2: case -3: return error(735);
    case -5: return error(717);
    case -100: return error(732);
    case -101: return {CaptionWarning, TransferText::DownloadCancelled};
    case -102: return error(707);
    case -103: return error(716);
    case -104: return error(719);
    default: return error(718);
    }
}

TransferOutcome uploadCycleMessage(int result)
{
    // Must stay ahead of the range test below, since -100000 is also less than -1002 and would
    // otherwise give 824.
    if (result == -100000)
        return {};
    if (result <= -1002)
        return error(824);
    switch (result) {
    case -1: return error(736);
    case -2: case -3: return error(735);
    case -5: return error(717);
    case -100: return error(732);
    case -101: return {CaptionWarning, TransferText::UploadCancelled};
    case -103: return error(825);
    case -104: return error(824);
    default: return error(718);
    }
}
