#pragma once
// The protocol list "Profile.Prf": sections "0", "1", ... each naming one protocol (name,
// protocol type, driver tag), and the validity check of a protocol's profile.
#include <QList>
#include <QString>

inline constexpr int MaxProtocolNameLength = 31;

struct sProtocolEntry {
    QString name;            // at most 31 characters
    quint16 protocolType = 0;
    QString driverTag;       // stem of the protocol profile, at most 13 characters

    friend bool operator==(const sProtocolEntry&, const sProtocolEntry&) = default;
};

// Entries in section order, up to the first section whose "Name" or "DriverTag" is missing
// or whose "ProtocolType" is 0 or missing. A longer name is cut; an entry whose tag would
// name a file outside the program folder (or is longer than 13 characters) is left out.
QList<sProtocolEntry> ReadProtocolEntries(const QString& programFolder);

// The profile exists and each of "Values1" to "Values32" has a "Read0" and a "Write0".
bool IsProfileValid(const QString& programFolder, const sProtocolEntry& entry);

// The protocols a plug-in offers: the entries whose type no other plug-in serves and whose
// profile is valid.
QList<sProtocolEntry> ReadProfileList(const QString& programFolder, const QList<quint16>& foreignTypes = {});

// The version text of a profile (key "Ver" of section "Version").
QString ProfileVersion(const QString& profilePath);
