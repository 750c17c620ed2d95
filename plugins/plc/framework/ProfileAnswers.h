#pragma once
// What a protocol profile answers beyond its rules: section "GetPlcAnswer" (protocol
// properties the program asks for), section "ExtraDef" (optional station page elements) and
// the default address of a new PLC connection ("Values<kind>", "Values16_<array kind>").
#include <QByteArray>
#include <QString>

#include <optional>

#include "PcAddress.h"

class ProfileFile;

// An integer of "GetPlcAnswer" with its built-in default ("Type_<n>" 16, "Style<n>" 1,
// "GET_AMIB_LENGTH<n>" 2, "MaxStation" 32, "ShowDataMaster" and "ShowStationNo" 1, others 0).
// "MaxStationNo" depends on the query (0 or 255): ask with the default.
int plcAnswerInt(const ProfileFile& profile, const QString& key);
int plcAnswerInt(const ProfileFile& profile, const QString& key, int defaultValue);
// A text of "GetPlcAnswer"; "DriverTag" defaults to "DEM", others to empty.
QString plcAnswerText(const ProfileFile& profile, const QString& key);

// The station page elements of "ExtraDef", in their fixed order up to the first missing key,
// one byte each.
QByteArray readExtraDef(const ProfileFile& profile);

// Defaults of the address fields for a new PLC connection; a field without one stays as it is.
struct AddressDefaults {
    std::optional<qint32> Length, Adr_Type, Adr_Base, Adr_Offs, Adr_Frmt, Adr_Bit, Adr_Trig_Bit, Adr_Ext1,
        Adr_Ext2;

    void applyTo(PcAddress& pc) const;
};
// From "Values<pcType>"; for kind 16 a non-empty section "Values16_<arrayKind>" wins key by
// key. A value of -1 counts as missing.
AddressDefaults readAddressDefaults(const ProfileFile& profile, int pcType, int arrayKind);
