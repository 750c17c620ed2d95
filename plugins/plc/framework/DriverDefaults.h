#pragma once
// Section "DriverDefault" of a protocol profile: the default driver parameters and where the
// driver page shows them.
//
// A driver value is a flag letter (E editable, F fixed), a kind letter (K constant, A analog
// variable) and the value text, such as "EK9600".
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class ProfileFile;

struct DriverValue {
    QChar flag;
    QChar kind;
    QString value;

    bool isEditable() const { return flag == u'E' || flag == u'e'; }
    bool isFixed() const { return flag == u'F' || flag == u'f'; }
    // What the driver row stores: the kind letter and the value text.
    QString text() const { return kind + value; }

    friend bool operator==(const DriverValue&, const DriverValue&) = default;
};

// "Baudrate", "IpAddress", "Databits", "Subnet", ... "Parameter3": page and reading order.
const QStringList& driverDefaultKeys();

// The profile's value of key when it has at least three characters.
std::optional<DriverValue> profileDriverValue(const ProfileFile& profile, const QString& key);
// The profile's value, else the built-in default (E, K, 9600 for "Baudrate"); "IpAddress"
// and "Subnet" have none.
std::optional<DriverValue> driverDefaultValue(const ProfileFile& profile, const QString& key);

// "Show" followed by the key: the position of the field on the driver page; empty: hidden.
QString driverFieldPosition(const ProfileFile& profile, const QString& key);

// "DefaultIP1" to "DefaultIP4" (127.0.0.1) and "DefaultSubnet1" to "DefaultSubnet4" (255.255.255.0).
std::array<int, 4> defaultIpParts(const ProfileFile& profile);
std::array<int, 4> defaultSubnetParts(const ProfileFile& profile);
// "ChannelNo1" and "ChannelNo2" (0 each); number is 1 or 2.
int defaultChannelNo(const ProfileFile& profile, int number);

// A position: twelve digits in four groups of three, left, top, width and height in a grid of
// 320 by 150; a missing group reads as 0.
struct ProfilePosition {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ProfilePosition&, const ProfilePosition&) = default;
};
ProfilePosition parsePosition(const QString& text);
