/*
 * Names the text numbers that sheets pass to loadText for their captions, tabs and labels, as
 * ObjectSheet does with IndexTab.
 */
#pragma once
// Texts of the object sheets' captions, tabs and labels.
namespace SheetText {
// Numbers follow no order here: SoftkeyTab is 51866 while SoftkeyCaption is 51650.
inline constexpr unsigned AnalogCaption = 51459, DigitalCaption = 51458, DynamicMenuCaption = 51658,
                          StringCaption = 51460, SoftkeyCaption = 51650, SoftkeyTab = 51866, DynamicMenuTab = 51659;
// Each value is written out because the range has gaps, such as 54119 to 54130; a new entry must
// not shift the others.
inline constexpr unsigned Name = 54100, Group = 54101, Comment = 54102, DataType = 54103, Decimals = 54104,
                          UpperLimit = 54105, LowerLimit = 54106, DefaultValue = 54107, Access = 54108,
                          PlcAddress = 54109, Option = 54110, Scaling = 54111, GeneralTab = 54112, IndexTab = 54113,
                          IndexOn = 54114, IndexVariable = 54115, Offset = 54116, Count = 54117, Step = 54118,
                          Properties = 54119, TextState0 = 54130, TextState1 = 54131, DefaultState = 54132,
                          State0 = 54133, State1 = 54134, StartNumber = 54135, Text = 54136, TargetPage = 54137,
                          Length = 54138, DefaultText = 54139, AccessLevel = 54140, Picture = 54141;
}  // namespace SheetText
