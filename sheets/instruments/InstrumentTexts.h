#pragma once
// Texts of the bar graph, pointer instrument, curve and window sheets.
namespace InstrumentText {
inline constexpr unsigned BarCaption = 51218, PointerCaption = 51251, CurveCaption = 51485, WindowCaption = 41895,
                          ScaleBottom = 51508, ScaleTop = 51507, ScaleRight = 51510, ScaleLeft = 51509,
                          CrossedLimits = 81708, Constant = 81709, Variable = 81710, ScaleTab = 81711,
                          PointerGraphic = 81712, Font = 81713, Character = 81714, PointerSymbol = 81715,
                          Position = 81716, ScaleColour = 81717, FrameColour = 81718, ShowScale = 81719,
                          MiddleStart = 81720, Reverse = 81721, Vertical = 81722, Horizontal = 81723,
                          Preview = 81724, FirstVariable = 81725, SecondVariable = 81726, BufferSize = 81727,
                          TriggerRecording = 81728, TwoVariables = 81729, FirstOnly = 81730, CurveDefaultName = 41871,
                          X = 81732, Y = 81733, Width = 81734, Height = 81735, AltLeft = 81736, AltTop = 81737,
                          CharSet = 81738, Foreground = 81739, Background = 81740, Frame = 81741, Priority = 81742,
                          DefaultButton = 81743, TriggerOption = 81744;
// Texts the sheets share with others.
inline constexpr unsigned BarDefaultName = 41867, PointerDefaultName = 41891, CaptionError = 51553,
                          NameRequired = 51480;
inline constexpr unsigned CharSetTexts[4] = {51751, 51752, 51753, 51754};
}  // namespace InstrumentText

// A check of a page's entries that failed: the control to focus, and either a message or
// the bounds of the framework's range message.
struct InstrumentFailure {
    int control = 0;
    unsigned message = 0;
    bool range = false;
    long minimum = 0;
    long maximum = 0;
};
