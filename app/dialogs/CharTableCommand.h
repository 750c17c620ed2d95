#pragma once
// The character table command (846) of a project document: the table of the current
// language's character sets over the main window; on OK the collected text is on the
// clipboard.
void installCharTableCommand();
