#pragma once
// Registers the entries of text lists, graphic lists and semigraphic objects.
void installListSheets();
