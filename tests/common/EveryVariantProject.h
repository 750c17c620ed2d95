#pragma once
// One project that holds each object kind in each variant its sheets store: the whole demo,
// with the variants the demo lacks added through the sheets' own models (the stores the
// program's windows use), and a few objects left unused on purpose. Every reader of the
// program (generator, consistency update, tidy-up, report, where-used, the exchanges) is
// run over it and has to come out clean.
//
// Needs what a document needs: the program's texts loaded and an output host set, as
// DocumentFixture's SetUp does.
#include "DemoProject.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// One object the fixture made (or took from the demo), by kind and variant.
struct EveryVariantObject {
    int code = 0;          // the record-set code of its table: 'A', 'T', 'P', 'N', 'V', ...
    qint32 id = 0;         // its [CommonID]
    QString name;
    QString variant;       // what it shows (the names are listed in EveryVariantProject.cpp)
    bool unused = false;   // left unused on purpose: nothing refers to it
};

struct EveryVariantProject {
    QString databasePath;
    DemoProjectIds demo;  // the demo the variants are added to
    // Every object of the list below, the demo's named objects first.
    std::vector<EveryVariantObject> objects;

    // The object of that variant; null when the fixture has none.
    const EveryVariantObject* find(const QString& variant) const;
    // Its id, 0 when none.
    qint32 id(const QString& variant) const;
    // The objects of a table code.
    std::vector<EveryVariantObject> ofCode(int code) const;
    // The objects left unused on purpose.
    std::vector<EveryVariantObject> unused() const;
};

// Builds the project as <folder>/EveryVariant.mdb with its project folder beside it (any
// earlier one replaced). The device libraries, language packs and function files are
// looked for in programFolder. False with the reason in *error.
bool BuildEveryVariantProject(const QString& folder, const QString& programFolder, EveryVariantProject* built,
                              QString* error);
