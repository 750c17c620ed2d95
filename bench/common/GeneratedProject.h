#pragma once
// The large project of the benchmarks, made through the program's own code (new project
// database, project document, record sets): windows 1 and 5 of the panel's page, many
// variables of each kind on PLC connections (each a word of one station of one driver),
// pages full of dynamic fields (some on background pages, some hidden by conditions),
// pictures on the first pages when asked for, text and graphic lists, bar graphs with
// scales, messages, function keys, collections, multiplex records and function groups of
// pages and variables. The use counters hold the uses by page fields; the references of
// functions, scales, messages, lists and collections are left for the consistency update
// to count.
//
//     GeneratedProjectSize size;                     // the sizes of a big plant
//     QString error;
//     if (!BuildGeneratedProject(dir + "/Large.mdb", binDir, size, &error)) ...
#include <QString>

struct GeneratedProjectSize {
    int analog = 20000;
    int digital = 10000;
    int strings = 2000;
    int pages = 1500;
    int fieldsPerPage = 40;
    int textListEntries = 3000;
    int entriesPerTextList = 10;
    int languages = 4;
    // Static texts on each page, in every download language (a VIDTAB row and one text
    // group per language).
    int staticTextsPerPage = 0;
    int functionGroups = 3000;  // one on each page, the rest on analog variables
    int connections = 500;
    int graphicLists = 100;
    int barGraphs = 200;
    int errorMessages = 2000;
    int statusMessages = 500;
    int functionKeys = 100;
    int collections = 50;
    // Object groups; the analog variables join them in turn (none: every variable ungrouped).
    int groups = 0;
    // Colour groups written as they come, one per field and page, and condition groups on
    // every page and every fifth field: a project whose groups were never merged.
    bool rawGroups = false;
    // Pictures drawn in the panel's 16 colours into the project's picture folder, one on each
    // of the first pages at its own size (none: pages without pictures).
    int pictures = 0;
    int pictureWidth = 320;
    int pictureHeight = 240;
};

// What was written: the rows of the main tables.
struct GeneratedProjectCounts {
    int variables = 0;
    int pages = 0;
    int fields = 0;
    int texts = 0;
    int functionGroups = 0;
    int pictures = 0;
    long rows = 0;  // every row written
};

// Replaces databasePath (and its project folder) with the project on the VISU panel QP-63
// of the device libraries in deviceFolder. All rows are written in one transaction.
// False with the reason in *error.
bool BuildGeneratedProject(const QString& databasePath, const QString& deviceFolder, const GeneratedProjectSize& size,
                       QString* error, GeneratedProjectCounts* counts = nullptr);
