#pragma once
// The demo project's panel font: its file in the project's fonts folder, the project font
// built from it beside it, and the first language's first character set drawn with it.
#include <QString>

// The demo builder adds it to the demo project; tests that want it add it themselves.
// fontSource: the panel font file, by default the one of the demo's sources.
bool AddDemoFont(const QString& databasePath, QString* error, const QString& fontSource = QStringLiteral(DEMO_FONT));
