#pragma once
// Inside the Excel import: the record sets the writers use, what one pass keeps, and the
// run state of one kind loop. Only the import's own sources include this.
#include "CDAOStructSet.h"
#include "CExcelImport.h"
#include "ExcelImportLookups.h"
#include "NameCaseKey.h"

#include <QHash>
#include <QSet>

#include <array>
#include <deque>

struct CExcelImport::Sets {
    explicit Sets(dao::Database* db);
    CDAOStructSet common, dmib, amib, smib, pc, group, dmibText, errorMsg, statusMsg, errorText, statusText,
        mibList, driver, station;
};

struct CExcelImport::Loop {
    int lastDuplicate = 0;
    int lastClash = 0;
    qint32 firstNewId = 0;
    QSet<qint32> replaced;
    // The names stored so far, as case keys: a row's group is in when a row of it was
    // stored under its own name; the names given by renaming are kept apart.
    std::vector<char> groupStored;
    QSet<QString> renamed;
    QSet<qint32> bitOffsets;
    // Analog rows whose limits name a variable: the record, and which limits came from
    // the row (a kept limit already holds its id).
    struct Pending {
        svAMIB rec;
        bool oplaus = false;
        bool uplaus = false;
    };
    std::deque<Pending> pending;
    QList<qint32> referenced;
    QList<qint32> released;
};

// What one pass of the writers reads once and keeps current itself: the default rows,
// and the groups and state texts it found.
struct CExcelImport::Pass {
    // A default row, read on first use; false when it cannot be read.
    template <class Row>
    struct Default {
        bool read = false;
        bool ok = false;
        Row row;
        // Whether it can be read, without a copy.
        bool readable(CDAOStructSet& set)
        {
            if (!read) {
                read = true;
                ok = set.Read(0, &row) == 0;
            }
            return ok;
        }
        bool get(CDAOStructSet& set, Row* out)
        {
            if (!readable(set))
                return false;
            *out = row;
            return true;
        }
    };
    Default<svDMIB> dmib;
    Default<svAMIB> amib;
    Default<svSMIB> smib;
    Default<svPC> pc;
    Default<svDMIB_TEXT> dmibText;
    excelimport::CountedRows groups, digitalTexts;
    // The checking pass makes nothing: a group or state text it did not find stays missing.
    QSet<QString> missingGroups, missingTexts;
    // The "stored" line of each kind, new and overwritten, as the text around the name.
    struct StoredLine {
        bool made = false;
        bool plain = false;
        QString before, after;
    };
    std::array<std::array<StoredLine, 2>, 6> storedLines;
};

namespace excelimport {
// Question inserts and stored-line words of a kind.
unsigned wordA(ImportKind kind);
unsigned wordB(ImportKind kind);
unsigned wordC(ImportKind kind);
// A case key of a name, for the duplicate lists.
inline QString nameKey(const QString& name) { return nameCaseKey(name); }
}  // namespace excelimport
