#pragma once
// Projects of the earlier versions are genuine Jet files. They are read once by the
// converter process (vistrel-jetconv) under a time limit, checked, and only then put in
// place of the originals, which stay beside them as "<file>.mdb.jet".
#include <QString>
#include <QStringList>

struct JetConverterRun {
    int exitCode = -1;
    bool timedOut = false;
    bool crashed = false;
    QString output;
    QString errorText;
};

// The converter beside the program unless set (tests point it at the build's).
QString jetConverterPath();
void setJetConverterPath(const QString& path);
// Milliseconds one converter run may take (default two minutes).
int jetConverterTimeLimit();
void setJetConverterTimeLimit(int milliseconds);

JetConverterRun runJetConverter(const QStringList& arguments);

// Asks, converts the project at path and every Jet database of its project folder, and
// leaves path holding the converted project; false (and nothing changed) otherwise.
bool ConvertJetProject(const QString& path);

// Fills the open hook and the preview reader that reads Jet files through the converter.
void installJetConversion();
