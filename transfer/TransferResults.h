#pragma once
// How the device library's transfer results become numbered messages. Caption 0 and
// message 0 mean the transfer ends without a message.
struct TransferOutcome {
    unsigned caption = 0;
    unsigned message = 0;
    bool operator==(const TransferOutcome&) const = default;
};

namespace TransferText {
inline constexpr unsigned Downloaded = 714;
inline constexpr unsigned DownloadCancelled = 715;
inline constexpr unsigned DownloadFailed = 716;
inline constexpr unsigned NoDevice = 719;
inline constexpr unsigned Uploaded = 830;
inline constexpr unsigned UploadCancelled = 835;
inline constexpr unsigned UploadFailed = 825;
}  // namespace TransferText

// Negative results of the start entries. A download start result the table does not name
// gives 716, an upload's 825; -5 (download) stays silent on purpose.
TransferOutcome downloadStartMessage(int result);
TransferOutcome uploadStartMessage(int result);
// Negative results of the cycle entries; -100000 of an upload ends silently and keeps the
// caption it had (none).
TransferOutcome downloadCycleMessage(int result);
TransferOutcome uploadCycleMessage(int result);
