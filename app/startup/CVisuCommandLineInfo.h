#pragma once
// The program's command line: the flags "nobanner", "outputfile::on" and
// "outputfile::off" (letter case ignored, written with a leading '-' or '/') and the
// name of a file to open.
#include <QString>
#include <QStringList>

class CVisuCommandLineInfo {
public:
    int m_bNoBanner = 0;
    int m_nOutputFile = -1;  // -1 not given, 0 off, 1 on
    QString m_strFileName;   // the first parameter that is no flag

    // Takes the arguments after the program name.
    void ParseCommandLine(const QStringList& arguments);
    // One parameter: flag is the text after its '-' or '/'.
    void ParseParam(const QString& param, bool isFlag, bool last);

    // True when argument is a flag; *flag gets its text. '-' always starts a flag;
    // '/' only when no further '/' follows and no file of that name exists, so an
    // absolute path stays a file name.
    static bool IsFlag(const QString& argument, QString* flag);
};
