#pragma once
// Re-import of the PLC tool's symbol files: every "*.RST" of the project folder is read, and
// every station of a protocol-240 driver that a file names gets the file's entries as
// protected symbols of its symbol database. Symbols no file names lose their protection and
// stay. Each station's database is rewritten in one transaction, so a failure leaves it as
// it was; the other stations go on.
#include "RstSymbolFile.h"
#include "SymbolDatabase.h"

#include <QHash>
#include <QList>
#include <QString>

class CVisuDoc;

class CUpdateSymbolRECON {
public:
    explicit CUpdateSymbolRECON(CVisuDoc* document);

    // The whole re-import; messages go to the output window's third tab.
    void ImportRstFiles();
    // The symbol files read by the last import.
    int filesRead() const { return int(m_files.size()); }

    // The symbols of one station as loaded and changed (public for the tests' fixtures).
    struct Symbols {
        QList<svSymbol> base, offs;
        QList<svSymbolMsgBit> msg;
        QList<svSymbolTrigBit> trig;
        QHash<QString, int> baseIndex, offsIndex, msgIndex, trigIndex;
    };
    // Start bit and length of a station's bit array.
    struct BitArray {
        int start = 0;
        int length = 0;
    };
    enum ArrayKind { Trigger, Demand, Curve, Fault, Operation, ArrayCount };

    // Applies one file's entries to a station's symbols.
    static void ApplyFile(const RstFile& file, const BitArray (&arrays)[ArrayCount], Symbols& symbols);

private:
    bool parseFiles();
    // False when a read of the project's tables failed: the import ends.
    bool applyToStations();
    bool readBitArrays(const qint32 (&pcIds)[ArrayCount], BitArray (&arrays)[ArrayCount]) const;

    CVisuDoc* m_document;
    QList<QString> m_fileNames;
    QList<RstFile> m_files;
};

// Loads the four symbol tables of a database: every named row with [Status] 0, a name
// found twice reported (41853) and kept at its first place. False on a read failure.
bool LoadStationSymbols(dao::Database& db, CUpdateSymbolRECON::Symbols* symbols);
// Rewrites the four tables from the arrays in one transaction. False (the database as it
// was) on any failure.
bool WriteStationSymbols(dao::Database& db, const CUpdateSymbolRECON::Symbols& symbols);
