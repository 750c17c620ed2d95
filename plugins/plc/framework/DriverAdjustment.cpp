/*
 * Copies a profile's default driver parameters into a driver record and works out where the driver
 * page shows each row. The record is reached by key: column() finds the key's index, and textAt or
 * typeAt turns that index into a pointer to the member that is then written. The IP address and
 * subnet mask have no members of their own and go into those of Baudrate and Databits. Page
 * geometry is separate from this: it reads the profile afresh and scales its grid to the page
 * size.
 */
#include "DriverAdjustment.h"

#include "DriverDefaults.h"
#include "PluginSkeleton.h"
#include "ProfileFile.h"
#include "SchemaStations.h"

namespace {

extern "C" {
// Four parts of the project's default address or mask; 0 when the project gives none.
typedef int (*DefaultAddressFn)(unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d);
}

constexpr int GridWidth = 320, GridHeight = 150;

// The host's parts when it answers, else the profile's.
std::array<int, 4> hostParts(const char* callback, const std::array<int, 4>& profileParts, bool* fromHost)
{
    // Starting from the profile's parts leaves them in place when the callback is missing or
    // answers 0. The parts are taken over together or not at all.
    std::array<int, 4> parts = profileParts;
    *fromHost = false;
    if (auto fn = hostCallback<DefaultAddressFn>(callback)) {
        unsigned char a = 0, b = 0, c = 0, d = 0;
        if (fn(&a, &b, &c, &d) != 0) {
            parts = {a, b, c, d};
            *fromHost = true;
        }
    }
    return parts;
}

}  // namespace

// The order matters to ApplyDriverDefaults: Baudrate stands before IpAddress and Databits before
// Subnet, so where both rows of a pair apply, the address written second replaces the first text.
// readDriverFieldPlace also takes its row as an index into this table.
const std::array<DriverField, 14>& driverFields()
{
    static const std::array<DriverField, 14> fields = {{
        {"Baudrate", 1056, 1532},   {"IpAddress", 1057, 1533}, {"Databits", 1011, 1583},
        {"Subnet", 1012, 1592},     {"Stopbits", 1023, 1584},  {"Parity", 1028, 1585},
        {"StationNo", 1058, 1534},  {"MaxStationNo", 1061, 1536}, {"Filecode", 1042, 1586},
        {"Retry", 1044, 1587},      {"Timeout", 1046, 1588},   {"Parameter1", 1048, 1589},
        {"Parameter2", 1050, 1590}, {"Parameter3", 1052, 1591},
    }};
    return fields;
}

namespace {

// Only the index passes from the key to pick, so this key list and the arrays in textAt and typeAt
// must keep the same order: "StationNo" is entry 4 in all three. "IpAddress" and "Subnet" are not
// listed and give null.
template <class T>
T* column(svDRIVER& d, const QString& key, T* (*pick)(svDRIVER&, int))
{
    static const char* const keys[] = {"Baudrate", "Databits", "Stopbits", "Parity", "StationNo", "MaxStationNo",
                                       "Filecode", "Retry",    "Timeout",  "Parameter1", "Parameter2", "Parameter3"};
    for (int i = 0; i < 12; ++i)
        if (key.compare(QLatin1StringView(keys[i]), Qt::CaseInsensitive) == 0)
            return pick(d, i);
    return nullptr;
}

// The array is built on each call because it points into the given record. The index must lie
// between 0 and 11, as column() provides it.
QString* textAt(svDRIVER& d, int i)
{
    QString* texts[] = {&d.Baudrate, &d.Databits, &d.Stopbits, &d.Parity,     &d.StationNo,  &d.MaxStationNo,
                        &d.Filecode, &d.Retry,    &d.Timeout,  &d.Parameter1, &d.Parameter2, &d.Parameter3};
    return texts[i];
}

quint8* typeAt(svDRIVER& d, int i)
{
    quint8* types[] = {&d.BaudrateType, &d.DatabitsType, &d.StopbitsType, &d.ParityType,
                       &d.StationNoType, &d.MaxStationNoType, &d.FilecodeType, &d.RetryType,
                       &d.TimeoutType, &d.Parameter1Type, &d.Parameter2Type, &d.Parameter3Type};
    return types[i];
}

}  // namespace

// The pointer leads into the record itself and is valid as long as that record lives.
QString* driverText(svDRIVER& driver, const QString& key)
{
    return column<QString>(driver, key, &textAt);
}

quint8* driverType(svDRIVER& driver, const QString& key)
{
    return column<quint8>(driver, key, &typeAt);
}

// A row without a default is left as it was. Ordinary rows store the kind letter together with the
// value, cut to 31 characters, and the kind letter once more in the type member.
void ApplyDriverDefaults(svDRIVER& driver, const QString& profilePath, quint16 protocolType,
                         const QString& protocolName, int onlyFixed)
{
    const ProfileFile profile(profilePath);
    for (const DriverField& field : driverFields()) {
        const QString key = QString::fromLatin1(field.key);
        const std::optional<DriverValue> value = driverDefaultValue(profile, key);
        if (!value || (onlyFixed != 0 && !value->isFixed()))
            continue;
        if (key == u"IpAddress" || key == u"Subnet") {
            const bool ip = key == u"IpAddress";
            bool fromHost = false;
            // For the two address rows the profile's value decides whether the row applies and of
            // which kind it is, but its text is not used. The address comes from the host or from
            // the separate numbered entries.
            const std::array<int, 4> parts =
                ip ? hostParts("g_GetDefaultIpAddress", defaultIpParts(profile), &fromHost)
                   : hostParts("g_GetDefaultSubNetMask", defaultSubnetParts(profile), &fromHost);
            (ip ? driver.Baudrate : driver.Databits) = PackIpText(parts[0], parts[1], parts[2], parts[3]);
            // The IP row keeps the profile's kind in either case. The mask keeps it when the host
            // supplied the mask and is otherwise stored as a constant.
            const QChar kind = ip || fromHost ? value->kind : QChar(u'K');
            (ip ? driver.BaudrateType : driver.DatabitsType) = quint8(kind.toLatin1());
            // Past this point the key is one of the twelve that column() knows, so driverText and
            // driverType can be dereferenced without a null test.
            continue;
        }
        *driverText(driver, key) = value->text().left(31);
        *driverType(driver, key) = quint8(value->kind.toLatin1());
    }
    // A run for fixed values leaves the record's protocol as it is, while the channel numbers
    // below are written in both modes.
    if (onlyFixed == 0) {
        driver.ProtocolType = qint16(protocolType);
        driver.ProtocolName = protocolName;
    }
    driver.ChannelNo1 = qint16(defaultChannelNo(profile, 1));
    driver.ChannelNo2 = qint16(defaultChannelNo(profile, 2));
}

// On a page of 640 by 300 the position "010020100012" gives left 20, top 40, width 200 and height
// 24. The input spans (20,40) to (219,63). With the default offsets the label runs from y 24 to 39
// and so ends right above it.
DriverFieldPlace placeDriverField(const QString& position, QSize page, int labelTop, int labelBottom)
{
    const ProfilePosition p = parsePosition(position);
    const int W = page.width(), H = page.height();
    // Multiplying before dividing matters in integers: 10 / 320 first would be 0 and put the field
    // at the edge.
    const int left = p.left * W / GridWidth, top = p.top * H / GridHeight;
    const int width = p.width * W / GridWidth, height = p.height * H / GridHeight;
    DriverFieldPlace place;
    place.shown = true;
    // QRect's right and bottom are inclusive: the spans end one pixel before left + width.
    place.input = QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1));
    place.label = QRect(QPoint(left, top - labelTop * H / GridHeight),
                        QPoint(left + width - 1, top + height - labelBottom * H / GridHeight - 1));
    return place;
}

// The row must be a valid index of driverFields(), 0 to 13.
DriverFieldPlace readDriverFieldPlace(const QString& profilePath, int row, QSize page)
{
    const ProfileFile profile(profilePath);
    const QString key = QString::fromLatin1(driverFields()[size_t(row)].key);
    const std::optional<DriverValue> value = profileDriverValue(profile, key);
    const QString position = driverFieldPosition(profile, key);
    // The value is the profile's own, without the built-in defaults, so a row that the profile
    // does not mention stays hidden even though ApplyDriverDefaults may fill it.
    if (!value || !value->isEditable() || position.isEmpty())
        return {};
    return placeDriverField(position, page);
}
