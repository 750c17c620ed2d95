#pragma once
// The table definition through which a sheet is written, in the shape the record
// layer gives its definitions: a table name and Text fields under bracketed names.
// Every sheet field is Text (DAO type 10) of variable length (attribute 2) with the
// empty default, so only names and sizes vary.
#include <QList>
#include <QString>

struct WorkbookFieldDef {
    static constexpr int DaoType = 10;  // Text
    static constexpr int Attributes = 2; // variable length

    QString name; // "[Name]"
    int size = 255;

    // The column name in the sheet: the field name without its brackets.
    QString columnName() const;
};

struct WorkbookTableDef {
    QString tableName; // "DMIB$", "'My Sheet'$"
    QList<WorkbookFieldDef> fields;

    // Bytes of the packed record: the fields' characters one after the other.
    int recordSize() const;
};
