/*
 * Reads the parts of a protocol profile that are plain values and supplies defaults where a key is
 * absent. The plcAnswer functions look in "GetPlcAnswer", and readExtraDef collects page elements
 * as bytes. Address defaults take two steps: readAddressDefaults gathers what the profile sets,
 * then applyTo copies just those fields into a PcAddress.
 */
#include "ProfileAnswers.h"

#include "ProfileFile.h"

namespace {

const QString GetPlcAnswer = QStringLiteral("GetPlcAnswer");

int builtInAnswer(const QString& key)
{
    struct Default {
        const char* key;
        bool prefix;
        int value;
    };
    // Prefix entries cover numbered keys, so "Type_5" gives 16 and "style2" gives 1. The others
    // must match as a whole, which keeps "MaxStationNo" apart from "MaxStation".
    static constexpr Default defaults[] = {
        {"Type_", true, 16},          {"Style", true, 1},          {"GET_AMIB_LENGTH", true, 2},
        {"MaxStationNo", false, 0},   {"MaxStation", false, 32},   {"ShowDataMaster", false, 1},
        {"ShowStationNo", false, 1},
    };
    for (const Default& d : defaults) {
        const QLatin1StringView name(d.key);
        const bool match = d.prefix ? key.startsWith(name, Qt::CaseInsensitive)
                                    : key.compare(name, Qt::CaseInsensitive) == 0;
        if (match)
            return d.value;
    }
    return 0;
}

}  // namespace

int plcAnswerInt(const ProfileFile& profile, const QString& key)
{
    return plcAnswerInt(profile, key, builtInAnswer(key));
}

int plcAnswerInt(const ProfileFile& profile, const QString& key, int defaultValue)
{
    return profile.getInt(GetPlcAnswer, key, defaultValue);
}

QString plcAnswerText(const ProfileFile& profile, const QString& key)
{
    const bool tag = key.compare(u"DriverTag", Qt::CaseInsensitive) == 0;
    return profile.getString(GetPlcAnswer, key, tag ? QStringLiteral("DEM") : QString());
}

QByteArray readExtraDef(const ProfileFile& profile)
{
    static const char* const keys[] = {
        "Name",     "Gruppe",    "StationNo", "SpsIpAddress", "Datamaster",     "BasisComment",
        "BasisPc",  "StationNoCaption", "SwapAscii", "StationMode", "ModeMod", "ModeGen",
        "ModeAbb",  "StaationNoTcp", "Extra1", "Extra2", "Extra3", "Extra4",
    };
    QByteArray elements;
    for (const char* key : keys) {
        const int value = profile.getInt(QStringLiteral("ExtraDef"), QString::fromLatin1(key), -1);
        // A byte's position tells which key it came from, so reading stops at a gap; skipping the
        // key would shift the later elements.
        if (value == -1)
            break;
        // Only the low 8 bits are kept: 300 is stored as 44.
        elements.append(char(value));
    }
    return elements;
}

void AddressDefaults::applyTo(PcAddress& pc) const
{
    // Length stands apart because its field is 16 bits wide and does not fit the pairs of qint32
    // pointers below. A value of 65537 would be stored as 1.
    if (Length)
        pc.Length = quint16(*Length);
    // Pairs the address of an optional with the address of its target field, so a new qint32 field
    // needs one more pair here as well as a read below.
    for (auto [value, field] : {std::pair{&Adr_Type, &pc.Adr_Type}, {&Adr_Base, &pc.Adr_Base},
                                {&Adr_Offs, &pc.Adr_Offs}, {&Adr_Frmt, &pc.Adr_Frmt}, {&Adr_Bit, &pc.Adr_Bit},
                                {&Adr_Trig_Bit, &pc.Adr_Trig_Bit}, {&Adr_Ext1, &pc.Adr_Ext1},
                                {&Adr_Ext2, &pc.Adr_Ext2}})
        if (*value)
            *field = **value;
}

AddressDefaults readAddressDefaults(const ProfileFile& profile, int pcType, int arrayKind)
{
    const QString section = QStringLiteral("Values%1").arg(pcType);
    const QString arraySection = section + QStringLiteral("_%1").arg(arrayKind);
    // An absent or empty array section is settled once here, and then all fields come from the
    // general section.
    const bool arrayCounts = pcType == 16 && !profile.sectionKeys(arraySection).isEmpty();
    auto read = [&](const char* key) -> std::optional<qint32> {
        const QString name = QString::fromLatin1(key);
        // -1 is the mark of an absent key, so a written -1 is absent too.
        if (arrayCounts) {
            // With kind 16 and array kind 3, "Offs" is looked up in "Values16_3" first. If it is
            // missing or -1 there, the search goes on in "Values16", so a -1 cannot hide the
            // general value.
            const int value = profile.getInt(arraySection, name, -1);
            if (value != -1)
                return value;
        }
        const int value = profile.getInt(section, name, -1);
        return value == -1 ? std::nullopt : std::optional<qint32>(value);
    };
    AddressDefaults d;
    d.Length = read("Length");
    d.Adr_Type = read("Type");
    d.Adr_Base = read("Base");
    d.Adr_Offs = read("Offs");
    d.Adr_Frmt = read("Frmt");
    d.Adr_Bit = read("Bit");
    d.Adr_Trig_Bit = read("Trig_Bit");
    d.Adr_Ext1 = read("Ext1");
    d.Adr_Ext2 = read("Ext2");
    return d;
}
