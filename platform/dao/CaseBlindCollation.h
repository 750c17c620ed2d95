#pragma once
// Text comparison that ignores letter case the way Jet's "=" did: Latin letters with and
// without accents fold to their lower case ("MOTOR" = "motor", "ÄRGER" = "ärger").
// Registered on every connection as the collation CASEBLIND; the record layer puts it
// on text comparisons, not into the schema, so other tools can still read the file.
#include <QByteArrayView>

struct sqlite3;

namespace dao {

inline constexpr const char* kCaseBlindCollation = "CASEBLIND";

// <0, 0, >0 like strcmp, on UTF-8 texts.
int caseBlindCompare(QByteArrayView a, QByteArrayView b);
bool registerCaseBlindCollation(sqlite3* db);

}  // namespace dao
