#pragma once
// What the demo adds so that a generation run has every kind of content to write: a
// Russian download language in Cyrillic fonts with its texts, a pop-up page in window 9,
// lists with the list option, fields of the display codes the other pages leave out and
// shapes on the boiler log's head.
#include <QString>

// A step of the demo builder after the others; finds the demo's objects by name.
bool AddDemoGenerationExtras(const QString& databasePath, const QString& programFolder, QString* error);
