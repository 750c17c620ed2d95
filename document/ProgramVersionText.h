#pragma once
// The program's version as the project stores it and the code generator reads it: two
// digits, a dot, two digits, a dot, two digits and perhaps a letter ("02.00.00").
#include <QString>

QString ProgramVersionText();
// "2.1.3b" -> "02.01.03b"; a text of another shape is kept as it is.
QString FormatVersionText(const QString& version);
// The program's version as the About box shows it; "V1.0" and 0 when it has none, else 1.
int GetProgramVersion(QString* version);
