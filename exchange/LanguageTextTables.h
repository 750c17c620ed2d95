#pragma once
// What the language text export and import share: the six text tables with their
// export tables, the identification stamp and the name of a language text database.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>

class TableDefinition;

struct LanguageTextTable {
    int code;                          // the project table's code
    const TableDefinition* project;    // VHEADLINE_TEXT ...
    const TableDefinition* exported;   // EXPORT_HEADLINE_TEXT ...
};

// In the order export and import walk them.
const std::array<LanguageTextTable, 6>& languageTextTables();

// [ParentID] of the identification row of EXPORT_STAPAG; page ids start above it.
inline constexpr qint32 IdentificationRow = 1;

// The stamp of a moment: high half years since 1900 (7 bits) * 512 + month * 32 + day,
// low half hour * 2048 + minute * 32 + second / 4.
qint32 makeProjectStamp(const QDateTime& localTime);
// The stamp the identification row holds: [Left] the high half, [Top] the low half.
qint32 stampOfRow(qint16 left, qint16 top);

// "<folder>LNGU_<project>_<language - 1>.mdb".
QString languageDatabasePath(const QString& projectFolder, const QString& projectName, int language);
