#pragma once
// The numbered texts of the message sheets.
namespace MessageText {
inline constexpr unsigned ErrorCaption = 51641, StatusCaption = 51642, SystemCaption = 51643;
inline constexpr unsigned ErrorDefaultName = 41876, StatusDefaultName = 41877, SystemDefaultName = 41878;
inline constexpr unsigned QuitWithoutWindow = 8953, GoesWithoutCome = 8954, BitUsed = 7182;
inline constexpr unsigned ConfirmDelete = 51535, NumberUsed = 33004;
inline constexpr unsigned OverwriteTexts = 51640, ImportProgress = 51645;
// Our own: labels and the import's warning line.
inline constexpr unsigned LabelPriority = 80106, LabelNumber = 80107;
// The ten flag boxes in the order of msgflags::Box.
inline constexpr unsigned FlagLabels[10] = {80110, 80111, 80112, 80113, 80114, 80115, 80116, 80117, 80118, 80119};
inline constexpr unsigned DefaultRejected = 80120;
}  // namespace MessageText
