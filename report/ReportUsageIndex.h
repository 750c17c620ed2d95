#pragma once
// What the where-used lists, the message variables and the recipe tables look up, read once
// per report run: object lists by variable and by owner, message and recipe names, curve
// buffers by recorded variable, fields by picture object, print records by page and the
// function files whose parameters name an object. A list then costs its hits, not a walk
// of every table per object.
#include "ProjectSchema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace dao {
class Database;
}

// One VMIBLIST row (copied out of the packed record).
struct ReportListEntry {
    qint32 parentId = 0;
    qint16 index = 0;
    qint32 mibId = 0;
    char mibType = 0;
    quint8 state = 0;
};

class ReportUsageIndex {
public:
    // False when the object lists cannot be read.
    bool load(dao::Database* db);

    std::vector<ReportListEntry> entries;             // table order
    QHash<qint32, QList<int>> entriesByParent;        // table order
    QHash<qint32, QList<qint32>> ownersByMib;         // [MibID] -> [ParentID], table order
    QHash<qint32, QString> errorNames, statusNames, recipeNames;
    QHash<qint32, QStringList> curvesByMib;           // one name per curve row
    QHash<qint32, QList<qint32>> fieldsBySymbol;      // [SymLstID] -> field ids
    QHash<qint32, QList<qint32>> fieldsByMib;         // [MibID] -> field ids
    QHash<qint32, QString> printRecordByPage;         // the first record using a page
    QHash<qint32, QStringList> functionFilesById;     // one file name per naming token

    // The entries of one list, sorted by [Index] when asked (ties keep table order).
    std::vector<ReportListEntry> listOf(qint32 parentId, bool byIndex) const;
    // The ids the tokens of a parameter text name ("A12;D3;P7;").
    static QList<qint32> parameterIds(const QString& parameter);
};
