#pragma once
// Copies every user table of a Jet file into a new SQLite database: columns keep order,
// name, DAO type and size; rows keep their stored order; texts become the characters the
// panel showed for the bytes the earlier version held.
#include "JetSource.h"

#include <QString>

#include <vector>

namespace jet {

struct ConversionOptions {
    // The Windows page that wrote the file: Jet 4 texts go back to its bytes, and texts
    // outside the language slots are read with it.
    int windowsCodePage = 1252;
    // A file without the project-info table is refused.
    bool requireProject = false;
};

struct TableCount {
    QString name;
    qint64 rows = 0;
};

enum class ConversionResult { Converted, Unreadable, NoProject, BadName, WriteFailed };

struct ConversionReport {
    ConversionResult result = ConversionResult::Unreadable;
    std::vector<TableCount> tables;
    std::vector<Object> notConverted;  // queries and linked tables
    QString error;
};

// target must not exist. On any failure the target is removed again.
ConversionReport convertJet(JetSource& source, const QString& target, const ConversionOptions& options);

// The converted file passes the engine's integrity check and holds as many rows per table
// as were read.
bool validateConversion(const QString& target, const std::vector<TableCount>& tables, QString* error);

// Day number from 1899-12-30 as "yyyy-MM-dd hh:mm:ss"; a negative value's fraction is the
// time of that day counted forward.
QString dateText(double dayNumber);

// The code page a language's font names through its script ("Arial (Cyrillic)" -> 1251);
// 0 when it names none.
int scriptCodePage(const QString& fontName);

}  // namespace jet
