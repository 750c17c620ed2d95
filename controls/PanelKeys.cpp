/*
 * Joins the keys a device defines with the rows of the key table, matched by key code. LoadKeys
 * builds the item list first; the other calls address an item by its position there, which is also
 * the device's key number. ChooseRow and AssignBitArray then refresh an item's row from the table.
 * Without a document there is no device either, so the list stays empty.
 */
#include "PanelKeys.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"

namespace {
constexpr int KindLeds = 11;
constexpr int KindFunctionKeys = 19;
}  // namespace

// The device is taken once here; a later change of the document's current device is not followed.
PanelKeys::PanelKeys(CVisuDoc* doc) : m_doc(doc), m_device(doc ? doc->currentDevice() : nullptr) {}

void PanelKeys::LoadKeys(float scale)
{
    m_items.clear();
    CDaoUserRecordset* keys = m_doc ? m_doc->recordset(TabFastKey) : nullptr;
    svFASTKEY defaults;
    if (keys)
        keys->GetDefault(&defaults);
    // A CommonID of 0 marks an item without a stored row; itemOfRow and AssignBitArray pass over
    // such items.
    defaults.CommonID = 0;
    defaults.Name.clear();
    const int count = m_device ? m_device->GetKeyCount() : 0;
    for (int i = 0; i < count; ++i) {
        sPanelKeyItem item;
        item.row = defaults;
        QRect rect;
        unsigned char code = 0;
        m_device->GetKeyDefinition(i, &rect, &item.row.Name, &code, &item.description);
        item.row.Key = code;
        item.row.FuncDesc = item.description;
        item.rect = ScaleKeyRect(rect, scale);
        item.marker = m_device->GetKeyMarker(i);
        m_items.push_back(item);
        m_items.back().led = bitPosition(i, KindLeds) >= 0 ? 1 : 0;
    }
    if (!keys)
        return;
    svFASTKEY row;
    // Read(-2) starts the walk through the table and Read(-3) continues it until a non-zero result
    // ends it.
    for (int rc = keys->Read(-2, &row); rc == 0; rc = keys->Read(-3, &row)) {
        if (row.CommonID <= 0)
            continue;
        for (sPanelKeyItem& item : m_items) {
            if (item.row.Key == row.Key) {
                // The stored row replaces the whole default row, so its name wins over the
                // device's, cut to 31 characters. Only the first item with the code takes it.
                item.row = row;
                item.row.Name = row.Name.left(31);
                break;
            }
        }
    }
}

int PanelKeys::itemOfRow(qint32 rowId) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (rowId > 0 && m_items[i].row.CommonID == rowId)
            return int(i);
    return -1;
}

void PanelKeys::ChooseRow(int index, int modifier)
{
    if (index < 0 || std::size_t(index) >= m_items.size() || !m_doc)
        return;
    sPanelKeyItem& item = m_items[std::size_t(index)];
    const bool aloneOnly = m_device && index < m_device->GetKeyCount() && item.marker == -1;
    const int wanted = WantedKeyCode(item.row.Key, modifier, item.row.KeyExt, aloneOnly);
    if (wanted < 0)
        return;
    CDaoUserRecordset* keys = m_doc->recordset(TabFastKey);
    svFASTKEY row;
    // Without a stored row for the wanted code the item keeps the row it had.
    if (keys && keys->Find(dao::Filter::equals(u"Key", wanted), &row) == 0)
        item.row = row;
}

int PanelKeys::bitPosition(int index, int kind) const
{
    if (!m_device)
        return -1;
    // The device reads the key's number from the start of the row it is given.
    qint32 key = index;
    return m_device->GetFixedOffset(kind, &key);
}

int PanelKeys::AssignBitArray(qint32 pcId, int kind)
{
    CDaoUserRecordset* pcs = m_doc ? m_doc->recordset(TabPc) : nullptr;
    CDaoUserRecordset* keys = m_doc ? m_doc->recordset(TabFastKey) : nullptr;
    svPC pc;
    if (!pcs || !keys || pcId <= 0 || pcs->Read(pcId, &pc) != 0)
        return 0;
    int changed = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        sPanelKeyItem& item = m_items[i];
        if (item.row.CommonID <= 0)
            continue;
        svFASTKEY row;
        // Read again so that the write below does not put back an outdated copy of the row.
        if (keys->Read(item.row.CommonID, &row) == 0)
            item.row = row;
        const int position = bitPosition(int(i), kind);
        // The unsigned comparison also drops a position of -1, which becomes 4294967295. With
        // Length 16 the positions 0 to 15 pass.
        if (quint32(position) > quint32(pc.Length) - 1u)
            continue;
        if (kind == KindFunctionKeys && item.row.FKeyID == 0)
            item.row.FKeyID = pcId;
        else if (kind == KindLeds && item.row.LedID == 0 && item.led)
            item.row.LedID = pcId;
        else
            continue;
        if (CDAOStructSet* counted = m_doc->GetStructSetForType('U'))
            counted->MoveCounter(pcId, 1);
        keys->Write(item.row.ID, &item.row);
        ++changed;
    }
    return changed;
}
