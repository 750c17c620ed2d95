#pragma once
// A protocol's default driver parameters ("DriverDefault" of its profile) written into a
// driver record, and where the driver page shows each parameter row.
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

struct svDRIVER;

// The fourteen rows in profile order: key, input control, label control.
struct DriverField {
    const char* key;
    int control;
    int label;
};
const std::array<DriverField, 14>& driverFields();

// The record's text and type columns of a profile key; null for an unknown key.
QString* driverText(svDRIVER& driver, const QString& key);
quint8* driverType(svDRIVER& driver, const QString& key);

// Fills the record from the profile; onlyFixed applies only values flagged F (and the
// channel numbers). The default IP address and subnet mask are asked of the host first.
void ApplyDriverDefaults(svDRIVER& driver, const QString& profilePath, quint16 protocolType,
                         const QString& protocolName, int onlyFixed);

// One row of the driver page: shown, and the input and label rectangles in page pixels.
struct DriverFieldPlace {
    bool shown = false;
    QRect input;
    QRect label;
};
// Profile positions are given in a grid of 320 by 150; the label starts labelTop grid units
// above the field and ends labelBottom units above the field's bottom (the PLC-variable page
// uses 9 and 13).
DriverFieldPlace placeDriverField(const QString& position, QSize page, int labelTop = 8, int labelBottom = 12);
// Row index of driverFields(): shown when its value begins with E and it has a position.
DriverFieldPlace readDriverFieldPlace(const QString& profilePath, int row, QSize page);
