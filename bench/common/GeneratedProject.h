#pragma once
// A large project made through the program's own code (new project database, project
// document, record sets) for benchmarks: many variables of each kind, pages full of
// dynamic fields, text lists with texts in several languages. Every use counter holds the
// number of references the project really has.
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
    // Colour groups written as they come, one per field and page, and condition groups on
    // every page and every fifth field: a project whose groups were never merged.
    bool rawGroups = false;
};

// What was written: the rows of the main tables.
struct GeneratedProjectCounts {
    int variables = 0;
    int pages = 0;
    int fields = 0;
    int texts = 0;
};

// Replaces databasePath (and its project folder) with the project on the VISU panel QP-63
// of the device libraries in deviceFolder. All rows are written in one transaction.
// False with the reason in *error.
bool BuildGeneratedProject(const QString& databasePath, const QString& deviceFolder, const GeneratedProjectSize& size,
                       QString* error, GeneratedProjectCounts* counts = nullptr);
