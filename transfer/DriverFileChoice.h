#pragma once
// What the driver-file dialog offers: the panel driver files of the current device that
// lie in its folder below the program folder ("<system file name>_??_??_??_????.<ext>",
// case-blind), each with its driver class from DriverInfo.cfg; without any, one generic
// entry. The result code of an entry is its four-digit protocol code divided by ten.
#include <QList>
#include <QString>

struct DriverFileEntry {
    QString text;   // "<file>  <class>"
    int code = 0;   // the protocol code (100 for the generic entry)
};

class DriverFileChoice {
public:
    // programFolder ends with a separator; systemFileName is "name.ext".
    DriverFileChoice(const QString& programFolder, const QString& deviceFolder, const QString& systemFileName);

    const QList<DriverFileEntry>& entries() const { return m_entries; }
    QString pattern() const { return m_pattern; }
    // Of the entry's text: the class (two characters after its first blank on) and the file.
    static QString classOf(const QString& entryText);
    static QString fileOf(const QString& entryText);
    static int resultCode(const DriverFileEntry& entry) { return int(unsigned(entry.code) / 10); }

private:
    QString m_pattern;
    QList<DriverFileEntry> m_entries;
};
