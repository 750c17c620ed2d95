#pragma once
// The panel's front without windows: the size the panel picture is shown at, the keys
// of the device with their rows of the key table, which row a modifier double click
// opens, and the bit arrays a new PC connection gives to the keys.
#include "ProjectSchema.h"

#include "PanelPicture.h"

#include <QRect>
#include <QString>

#include <vector>

class CDeviceDll;
class CVisuDoc;

struct sPanelKeyItem {
    QRect rect;       // dialog pixels after scaling (left, top, right, bottom kept as given)
    int led = 0;      // 1 when the device gives the key a place in the LED bit array
    QString description;
    svFASTKEY row;    // the device's key code in [Key], its name in [Name]
    int marker = 0;   // the device entry's marker value
};

class PanelKeys {
public:
    explicit PanelKeys(CVisuDoc* doc);

    // The device's keys with the default row; the rows of the key table placed by [Key].
    void LoadKeys(float scale);
    std::vector<sPanelKeyItem>& items() { return m_items; }
    CDeviceDll* device() const { return m_device; }
    // The row for a double click with the modifier; replaces the item's row when found.
    void ChooseRow(int index, int modifier);
    // A PC connection was made for a bit array (11 LEDs, 19 function keys): the keys in
    // its range without one get it, each raising its use count. The keys changed.
    int AssignBitArray(qint32 pcId, int kind);
    // The item whose row is that id, -1 when none.
    int itemOfRow(qint32 rowId) const;
    // The device's bit position of the key in an array of that kind (-1 none).
    int bitPosition(int index, int kind) const;

private:
    CVisuDoc* m_doc;
    CDeviceDll* m_device;
    std::vector<sPanelKeyItem> m_items;
};
