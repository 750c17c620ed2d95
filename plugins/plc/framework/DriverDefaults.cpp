/*
 * Reads the section "DriverDefault" of a profile into small value types. The functions keep no
 * state between calls and can be used in any order on an open ProfileFile. For driver values there
 * are two levels: profileDriverValue tells what the profile itself says, and driverDefaultValue
 * adds a built-in table behind it. Address parts and channel numbers carry their defaults into the
 * reading call instead.
 */
#include "DriverDefaults.h"

#include "ProfileFile.h"
#include "ProfileNumbers.h"

namespace {

const QString DriverDefault = QStringLiteral("DriverDefault");

}  // namespace

// Holds the same keys in the same order as driverFields(), without the control numbers. The list
// is built on the first call and then shared.
const QStringList& driverDefaultKeys()
{
    static const QStringList keys = {
        QStringLiteral("Baudrate"),   QStringLiteral("IpAddress"),    QStringLiteral("Databits"),
        QStringLiteral("Subnet"),     QStringLiteral("Stopbits"),     QStringLiteral("Parity"),
        QStringLiteral("StationNo"),  QStringLiteral("MaxStationNo"), QStringLiteral("Filecode"),
        QStringLiteral("Retry"),      QStringLiteral("Timeout"),      QStringLiteral("Parameter1"),
        QStringLiteral("Parameter2"), QStringLiteral("Parameter3"),
    };
    return keys;
}

// "EK9600" splits into flag E, kind K and value "9600", while "EK" counts as no value. The two
// letters are not checked, so a value may be neither editable nor fixed.
std::optional<DriverValue> profileDriverValue(const ProfileFile& profile, const QString& key)
{
    const QString text = profile.getString(DriverDefault, key);
    if (text.size() < 3)
        return std::nullopt;
    return DriverValue{text[0], text[1], text.mid(2)};
}

// An entry that is too short falls through to the table just like a missing one.
std::optional<DriverValue> driverDefaultValue(const ProfileFile& profile, const QString& key)
{
    if (auto value = profileDriverValue(profile, key))
        return value;
    struct BuiltIn {
        const char* key;
        const char* value;
    };
    static constexpr BuiltIn builtIns[] = {
        {"Baudrate", "9600"}, {"Databits", "8"}, {"Stopbits", "1"},    {"Parity", "0"},
        {"StationNo", "1"},   {"MaxStationNo", "1"}, {"Filecode", "0"}, {"Retry", "0"},
        {"Timeout", "0"},     {"Parameter1", "0"}, {"Parameter2", "0"}, {"Parameter3", "0"},
    };
    // Built-in values carry the flag E, so ApplyDriverDefaults passes over them when it applies
    // fixed values alone.
    for (const BuiltIn& b : builtIns)
        if (key.compare(QLatin1StringView(b.key), Qt::CaseInsensitive) == 0)
            return DriverValue{u'E', u'K', QString::fromLatin1(b.value)};
    return std::nullopt;
}

QString driverFieldPosition(const ProfileFile& profile, const QString& key)
{
    return profile.getString(DriverDefault, QStringLiteral("Show") + key);
}

namespace {

// The array passed by value is both fallback and result, and each part falls back by itself: a
// profile that gives just "DefaultIP4" as 5 yields 127.0.0.5.
std::array<int, 4> readParts(const ProfileFile& profile, const QString& prefix, std::array<int, 4> defaults)
{
    for (int i = 0; i < 4; ++i)
        defaults[size_t(i)] = profile.getInt(DriverDefault, prefix + QString::number(i + 1), defaults[size_t(i)]);
    return defaults;
}

}  // namespace

std::array<int, 4> defaultIpParts(const ProfileFile& profile)
{
    return readParts(profile, QStringLiteral("DefaultIP"), {127, 0, 0, 1});
}

std::array<int, 4> defaultSubnetParts(const ProfileFile& profile)
{
    return readParts(profile, QStringLiteral("DefaultSubnet"), {255, 255, 255, 0});
}

int defaultChannelNo(const ProfileFile& profile, int number)
{
    return profile.getInt(DriverDefault, QStringLiteral("ChannelNo%1").arg(number), 0);
}

// "010020100012" gives left 10, top 20, width 100 and height 12; "010020" gives the same corner
// with width and height 0.
ProfilePosition parsePosition(const QString& text)
{
    int groups[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The start is held at the text's end, so a group beyond it is an empty view.
        const QStringView group = QStringView(text).mid(qMin<qsizetype>(3 * i, text.size()), 3);
        qsizetype used = 0;
        const quint32 n = leadingInteger(group, &used);
        groups[i] = used ? qint32(n) : 0;
    }
    return {groups[0], groups[1], groups[2], groups[3]};
}
