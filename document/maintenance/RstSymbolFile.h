#pragma once
// A symbol file of the PLC tool ("*.RST"): sections selected by "%" lines, each holding data
// lines "[#]A<sep>[B<sep>]<name>" that name data blocks, words and bits of the stations the
// STATION section lists. Read in the Windows code page, at most 199 characters a line.
#include <QByteArray>
#include <QList>
#include <QString>

// Sections in the order their keywords are tried ("LOGERR" before "LOGR").
enum RstSection : int {
    RstEnd = 0,
    RstLogErr = 1,
    RstLogR = 2,
    RstLogW = 3,
    RstLab = 4,
    RstDw = 5,
    RstEing = 6,
    RstAusg = 7,
    RstDb = 8,
    RstStation = 9,
    RstLogAb = 10,
    RstLogCurv = 11,
    RstLogMeld = 12,
    RstConst = 13,
    RstSectionCount = 14,
};

struct RstEntry {
    QString name;  // at most 32 characters; a longer name is cut to 31
    quint16 a = 0;
    qint16 b = -1;  // -1: no second number
    bool operator==(const RstEntry&) const = default;
};

struct RstFile {
    // Entries per section in file order; sections whose lines are ignored stay empty.
    QList<RstEntry> sections[RstSectionCount];
    // Lines (numbered from 1) skipped because a number does not fit 16 bits.
    QList<int> numberTooLarge;
};

// The section a "%" line selects (the text after "%"), -1 when it names none.
int RstSectionOf(QStringView keyword);
// One data line; false when it holds no entry. *tooLarge tells a line refused for its numbers.
bool ParseRstLine(QStringView line, RstEntry* entry, bool* tooLarge);
// A whole file's bytes.
RstFile ParseRstFile(const QByteArray& bytes);
