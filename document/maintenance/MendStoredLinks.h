#pragma once
// Tidy-up of links that older versions stored under another convention than the one
// every reader takes:
// - a variable's index record named its offset row by that row's own id in [MuxTabID]
//   and stored "on" as [State] 1, which the readers take for a named collection; the
//   record now names the list under the variable's id and stores "on" as 2;
// - a dynamic menu line stored its page call as "P<id>" without the ';' that ends every
//   parameter item, so that the generator and the recount passed it over;
// - a recipe page stored its page type as "K<type>" without the ';', so that the
//   generator passed it over.
class MaintenanceDocument;

// One transaction; a database error is shown and nothing changes. The number of rows
// mended, or -1.
int MendStoredLinks(MaintenanceDocument& document);
