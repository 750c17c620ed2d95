#pragma once
// The fonts packed into a Windows font resource file (".fon"): found by their headers,
// listed, copied out as ".fnt" files or converted straight into panel fonts.
#include "FonScan.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <vector>

class QObject;

class CFonScanner {
public:
    // statusWindow: its "windowTitle" shows the scan's progress; folder: working folder
    // for "temp.fnt" and "temp1.fnt", ending with "/".
    CFonScanner(QObject* statusWindow, const QString& folder);
    ~CFonScanner();
    CFonScanner(const CFonScanner&) = delete;
    CFonScanner& operator=(const CFonScanner&) = delete;

    // Adds the fonts of version byte 2 or 3 found in the file; the number of entries now
    // listed, or -1 after a message when the file does not open.
    int Scan(const QString& path, int versionByte);
    // 1 after reading the first 117 bytes of the entry's font, 0 after a message.
    int ReadEntryHeader(QByteArray* header, int index);
    // The entry's version word, or -1 after a message.
    int ReadEntryVersion(int index);
    // 1 after copying the entry's bytes into target (created or replaced), 0 after a message.
    int ExtractEntry(int index, const QString& target);
    // 1 after the conversion ran (its own failures are reported by it), 0 after a message.
    int ConvertEntry(int index, const QString& target);

    const std::vector<FonEntry>& entries() const { return m_entries; }
    QString scratchFontPath() const { return m_folder + QStringLiteral("temp.fnt"); }

private:
    bool checkIndex(int index) const;
    bool readEntry(int index, qint64 length, QByteArray* bytes);

    QString m_path;
    std::vector<FonEntry> m_entries;
    QString m_folder;
    QPointer<QObject> m_statusWindow;
};
