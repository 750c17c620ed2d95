#pragma once
// The zip container of an .xlsx: parts by name (ignoring case, as the package format
// wants), each unpacked only up to a fixed size, and the relationships between parts.
#include "WorkbookError.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct zip;

class XlsxPackage {
public:
    struct Relationship {
        QString id;
        QString type;   // the type URI
        QString target; // resolved to a part name; empty for external targets
    };

    XlsxPackage() = default;
    XlsxPackage(const XlsxPackage&) = delete;
    XlsxPackage& operator=(const XlsxPackage&) = delete;
    ~XlsxPackage();

    WorkbookError open(const QString& path);
    bool contains(const QString& part) const;
    // The part's bytes; a part larger than the limit, unreadable or failing its
    // checksum is a corrupt workbook.
    WorkbookError read(const QString& part, QByteArray* bytes) const;
    // The relationships of a part ("" for the package itself); a missing .rels part gives none.
    WorkbookError relationships(const QString& part, QList<Relationship>* result) const;

private:
    QString m_path;
    zip* m_zip = nullptr;
};

// A relationship target taken relative to the folder of the part that names it;
// empty when it leaves the package.
QString resolvePartName(const QString& sourcePart, const QString& target);
// Whether a relationship type URI ends in the given name ("officeDocument", "worksheet" ...).
bool isRelationshipType(const QString& typeUri, QStringView name);
