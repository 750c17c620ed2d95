#pragma once
// The character table command (846) of a project document: the table of the current
// language's character sets; on OK the collected text is on the clipboard.
class CVisuDoc;

void registerCharTableCommand(CVisuDoc& document);
