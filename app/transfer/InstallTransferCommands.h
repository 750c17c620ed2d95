#pragma once
// Fills the document's transfer entries that this folder serves.
void installTransferCommands();
