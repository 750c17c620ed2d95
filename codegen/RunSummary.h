#pragma once
// The closing summary of a generation: text 51737 with the warning and the error count, in
// a box (message 1171) and as one line of the output window. The run shows it at its end;
// the generate command shows it itself when it stops before the run could.
class GeneratorMessages;

// Nothing when both counts are 0.
void ShowRunSummary(GeneratorMessages& messages, int warnings, int errors);
