#pragma once
// The rows the pages and print-records sections look up, read once per report run: pages
// by id and in name order, functions by owner, soft keys by owner, keys, the owners of
// functions among variables and messages, and fields with their display items.
// Lookups that walk every table once per page become hash lookups.
#include "ProjectSchema.h"

#include <QHash>
#include <QList>

#include <vector>

namespace dao {
class Database;
}

// An object that owns functions: its id, name, function list and help page.
struct ReportOwner {
    qint32 id = 0;
    QString name;
    qint32 fktId = 0;
    qint32 helpId = 0;
};

class ReportProjectIndex {
public:
    // False when the page table cannot be read.
    bool load(dao::Database* db);

    svCommon common;                          // project information
    std::vector<svFTAST> pages;               // table order
    QHash<qint32, int> pageById;              // first row of an id
    std::vector<svFUNCT> functions;           // table order
    QHash<qint32, QList<int>> functionsByParent;
    std::vector<svSOFTKEY> softKeys;
    QHash<qint32, QList<int>> softKeysByParent;
    std::vector<ReportOwner> keys;            // VFASTKEY
    std::vector<ReportOwner> digital, analog, strings, errorMessages, statusMessages;
    std::vector<svDDIB> displayItems;
    QHash<qint32, QList<int>> displayItemsByParent;
    QHash<qint32, QList<int>> displayItemsByField;  // the items that show a field
    QHash<qint32, svFIELD> fieldsById;        // VFIELD by its key [ParentID]
    QHash<qint32, QList<qint32>> fieldsByVariable;  // [MibID] -> field ids

    const svFTAST* page(qint32 id) const;
    // The functions of an owner's list, in table order.
    QList<const svFUNCT*> functionsOf(qint32 fktId) const;
    QList<const svSOFTKEY*> softKeysOf(qint32 softKeyId) const;
};
