/*
 * Moves one window row between the project's table and plain members that a page can show. Init
 * comes first, because it supplies the document and the display size the other steps work with.
 * Read turns stored edges into a position and a size, Exchange lets typed values into the members
 * once they pass, and Store turns the members back into edges and writes them. ApplyDefault only
 * changes the members, so its result reaches the table through a later Store.
 */
#include "WindowPageModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Company.h"
#include "ProgramSettings.h"

#include <QRect>

#include <optional>

namespace {

std::optional<int>& companyOverride()
{
    static std::optional<int> value;
    return value;
}

int companyIdentifier()
{
    return companyOverride() ? *companyOverride() : g_GetCompanyIdentifier();
}

}  // namespace

WindowControls windowControlsFor(int id)
{
    // The flags stand in the order colours, position, width, height: id 3 shows colours and width,
    // and an unlisted id shows none of the four.
    switch (id) {
    case 2: return {false, true, false, false};
    case 3: case 14: return {true, false, true, false};
    case 4: return {true, true, true, false};
    case 5: return {false, true, true, true};
    case 6: case 9: case 10: case 11: case 12: case 13: return {true, true, true, true};
    default: return {};
    }
}

void WindowPageModel::SetCompanyIdentifierForTest(int identifier)
{
    // A negative identifier removes the override, so the library's own identifier counts again.
    if (identifier < 0)
        companyOverride().reset();
    else
        companyOverride() = identifier;
}

int WindowPageModel::Init(CVisuDoc* doc)
{
    m_doc = doc;
    modified = false;
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    if (!device)
        return -1;
    // One of the two is enough: the setting at 1, or company identifier 1.
    if (ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("DisplayDlg"), 0) != 1
        && companyIdentifier() != 1)
        return -1;
    if (device->GetDeviceType() != 3)
        return -1;
    m_colourAllowed = !(device->GetColorCount() < 2 && !device->AllowsColorAttributes());
    QRect display;
    device->GetDisplayRect(&display);
    // The size is the plain difference of the edges, without the +1 used for window rows: left 0
    // and right 240 give 240.
    m_displayWidth = display.right() - display.left();
    m_displayHeight = display.bottom() - display.top();
    return 0;
}

int WindowPageModel::Read(qint32 windowId)
{
    if (!m_doc || windowId <= 0)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabWindow);
    if (!set)
        return -1;
    svWINDOW row;
    const int rc = set->Read(windowId, &row);
    if (rc < 0)
        return -1;
    // A positive result falls back to row 0, but shownId still becomes the id asked for, so a
    // later Store goes to that id.
    if (rc != 0 && set->Read(0, &row) != 0)
        return -1;
    // The sizes are computed as end minus start, so reversed edges are put in order first: left 50
    // and right 10 become 10 to 50, a width of 41.
    if (row.Top > row.Bottom)
        std::swap(row.Top, row.Bottom);
    if (row.Left > row.Right)
        std::swap(row.Left, row.Right);
    record = row;
    shownId = windowId;
    fillMembers();
    modified = false;
    return 0;
}

void WindowPageModel::fillMembers()
{
    name = record.Name;
    comment = record.Comment;
    x = record.Left;
    y = record.Top;
    // Stored edges are inclusive, so 10 to 49 is 40 wide; a row larger than the display is cut to
    // its size.
    width = qMin(record.Right - record.Left + 1, m_displayWidth);
    height = qMin(record.Bottom - record.Top + 1, m_displayHeight);
    altLeft = record.AltLeft;
    altTop = record.AltTop;
    charSet = record.ChrSet;
    foreground = record.FgColor;
    background = record.BgColor;
    frame = record.FrameColor;
    priority = record.Prio;
}

bool WindowPageModel::Exchange(const WindowInput& in, InstrumentFailure* failure)
{
    auto check = [&](long value, long minimum, long maximum, int control) {
        if (value >= minimum && value <= maximum)
            return true;
        *failure = {control, 0, true, minimum, maximum};
        return false;
    };
    // On a display 240 wide, x may reach 232, and at x 200 the width may run from 8 to 40. The
    // first failure ends the checks before a member has changed.
    if (!check(in.x, 0, m_displayWidth - 8, IdX) || !check(in.y, 0, m_displayHeight - 8, IdY)
        || !check(in.width, 8, m_displayWidth - in.x, IdWidth) || !check(in.height, 8, m_displayHeight - in.y, IdHeight)
        || !check(in.priority, 0, 15, IdPriority))
        return false;
    x = int(in.x);
    y = int(in.y);
    width = int(in.width);
    height = int(in.height);
    priority = int(in.priority);
    altLeft = int(in.altLeft);
    altTop = int(in.altTop);
    // An alternative position too far right or down is pulled back instead of refused: 180 with a
    // width of 100 on a 240 display becomes 140.
    if (altLeft + width > m_displayWidth)
        altLeft = m_displayWidth - width;
    if (altTop + height > m_displayHeight)
        altTop = m_displayHeight - height;
    return true;
}

int WindowPageModel::Store(qint32 windowId)
{
    if (!m_doc || windowId <= 0)
        return -1;
    // Another id is written even when nothing was modified, which copies the shown values to it.
    if (!modified && windowId == shownId)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabWindow);
    if (!set)
        return -1;
    // Starting from the row last read keeps the stored value of a field that is not assigned
    // below.
    svWINDOW row = record;
    row.CommonID = windowId;
    row.Name = name.left(31);
    row.Style = 0;
    row.Comment = comment;
    row.Left = qint16(x);
    row.Top = qint16(y);
    row.Right = qint16(x + width - 1);
    row.Bottom = qint16(y + height - 1);
    row.AltLeft = qint16(altLeft);
    row.AltTop = qint16(altTop);
    row.ChrSet = quint8(charSet);
    row.FgColor = quint8(foreground);
    row.BgColor = quint8(background);
    row.FrameColor = quint8(frame);
    row.Prio = quint8(priority);
    if (set->Write(windowId, &row) != 0)
        return -1;
    record = row;
    if (CNameList* names = m_doc->nameList(TabWindow))
        names->OnUpdate();
    modified = false;
    shownId = windowId;
    return 0;
}

bool WindowPageModel::ApplyDefault()
{
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    if (!device)
        return false;
    // Ids past the device's window table keep what they show.
    QRect rect(QPoint(x, y), QSize(width, height));
    if (shownId < 0 || shownId > 15)
        return false;
    device->GetWindowRect(&rect, int(shownId));
    x = rect.left();
    y = rect.top();
    width = rect.right() - rect.left() + 1;
    height = rect.bottom() - rect.top() + 1;
    altLeft = rect.left();
    altTop = rect.top() + 32;
    modified = true;
    return true;
}
