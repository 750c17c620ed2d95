/*
 * Gives names to the numeric text ids that the trend code passes to loadText and
 * DisplayUserMessage. Values must match the entries of the language pack, so renumbering one here
 * alone would show another text or none. Units runs in the order of TrendData::UnitFactors, so one
 * unit index serves both.
 */
#pragma once
// Texts of the trend object, its preview and its sheet.
namespace TrendText {
// MaxLabel and MinLabel stand at the ends of the preview's axes and trade places when the labels
// are swapped.
inline constexpr unsigned Caption = 51486, MaxLabel = 51489, MinLabel = 51490, InUse = 51552, NameUsed = 51210,
                          CaptionError = 51553, CaptionWarning = 51554;
// The six ids after StyleNames and the six after FillNames have no name here; check how those two
// are used before giving one of them to a new text.
inline constexpr unsigned Multiplex = 51488, NewCurve = 51491, BarWidthRange = 51492, NoCurve = 51616,
                          LowerNotBelowUpper = 51619, AskStoreFirst = 51487, Y1Caption = 36, Y2Caption = 41,
                          XCaption = 81908, GeneralTab = 81909, CurvesTab = 81910, DataTab = 81911,
                          Constant = 51493, Variable = 51494, Curves = 81914, Preview = 81915,
                          ShowAxis = 81916, UpperLimit = 81917, LowerLimit = 81918, Decimals = 81919,
                          AxisColour = 81920, ReferenceLine = 81921, ScaledMode = 81922, TimeMode = 81923,
                          DateMode = 81924, Visible = 81925, SwapLabels = 81926, Grid = 81927, Markers = 81928,
                          RecordAlways = 81929, ValueNumber = 81930, TimeSlice = 81931, Source = 81932,
                          Unit = 81933, NoTimeSlice = 81934, UseTimeSlice = 81935, CurveObject = 81936,
                          MultiplexCurve = 81937, Line = 81938, Bars = 81939, Points = 81940, LineStyle = 81941,
                          FillPattern = 81942, BarWidth = 81943, Add = 81944, CurveColour = 81945,
                          UpperColour = 81946, LowerColour = 81947, UpperLimitFlag = 81948,
                          LowerLimitFlag = 81949, Normal = 81950, Inverted = 81951, StyleNames = 81952,
                          FillNames = 81959, Print = 81966, Cursor = 81967;
// Units of the time slice: 1/10 s, s, min, h.
inline constexpr unsigned Units[4] = {32976, 32977, 32978, 32979};
}  // namespace TrendText
