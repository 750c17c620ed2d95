#pragma once
// Entries whose stored name is longer than 72 characters travel inside a nested archive
// "@.zip": one file per entry named by a running number and ".@@@", and the list
// "Files.@@@" ("[Files]", then "<n>=<stored name>", LF line ends, '\' kept in names).
#include <QList>
#include <QPair>
#include <QString>

inline constexpr int LongNameLimit = 72;
inline const QString NestedArchiveName = QStringLiteral("@.zip");
inline const QString LongNameListName = QStringLiteral("Files.@@@");

bool isLongStoredName(const QString& storedName);
// The text of "Files.@@@" for the stored names, numbered from 0.
QByteArray longNameListText(const QStringList& storedNames);
// The stored name of number in the list file; empty when it names none.
QString longNameFor(const QString& listFile, const QString& number);
