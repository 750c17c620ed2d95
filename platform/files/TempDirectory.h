#pragma once
// Fresh temporary folders with unpredictable names (mkdtemp), created mode 0700.
#include <QString>

// A new empty folder parent/prefixXXXXXX; parent defaults to the system's temporary
// location ($TMPDIR, else /tmp). Empty on failure with errno set.
QString makeTempDirectory(const QString& parent = QString(), const QString& prefix = QStringLiteral("vistrel-"));
