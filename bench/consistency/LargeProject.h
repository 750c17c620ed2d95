#pragma once
// A large project generated through the record layer: 20,000 variables, 2,000 pages with
// 50 display fields each, text and graphic lists, bar graphs with scales, messages,
// function keys, collections, functions, multiplex records and condition sets. Every
// use counter is left at 0, so the first consistency update corrects them all.
#include "FixtureProject.h"

struct LargeProjectSize {
    int analog = 12000;
    int digital = 5000;
    int strings = 3000;
    int connections = 500;
    int textLists = 300;
    int textsPerList = 10;
    int graphicLists = 100;
    int barGraphs = 200;
    int pages = 2000;
    int fieldsPerPage = 50;
    int errorMessages = 2000;
    int statusMessages = 500;
    int functionKeys = 100;
    int collections = 50;
};

// The number of rows written; -1 when a write failed.
long GenerateLargeProject(FixtureProject& project, const LargeProjectSize& size = {});

// Sets every use counter of the project to 0 again.
bool ResetUseCounters(FixtureProject& project);
