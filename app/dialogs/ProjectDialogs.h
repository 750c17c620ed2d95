#pragma once
// Fills the entries of the group dialog, the group paste, the project statistics, the
// stored queries and the page library import at start-up.
void installProjectDialogs();
