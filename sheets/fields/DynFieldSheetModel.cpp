/*
 * Turns a field's display code and the device's abilities into a set of pages and function events,
 * and carries the general page's data between the field's records and plain members. Open fills
 * the members and has to run first, because the queries for masks, letters and colour groups read
 * them. ChangeVariableType and ApplyMultiplexChoice keep variable type, display code and variable
 * id consistent. The field's records stay untouched until StoreToField. PasswordRule stands apart:
 * it reads the chosen variable and list by their ids and may write to Project.ini.
 */
#include "DynFieldSheetModel.h"

#include "FieldPreview.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CDrawDynField.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "ListOption.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PrivateProfile.h"

#include <QDir>

#include <array>

namespace {

constexpr int DeviceGraphic = 2, DeviceVisu = 3;

// Codes 0 to 16; codes above add no event and need any feature.
const std::array<DisplayCodeRow, 17> c_displayCodes = {{
    {0, true, EventInputOutput, 21, true},  {0, true, EventInputOutput, 21, true},
    {0, true, EventInputOutput, 21, true},  {0, true, EventInputOutput, 21, true},
    {0, true, EventInputOutput, 21, true},  {0, true, EventInputOutput, 21, true},
    {0, false, EventInputOutput, 21, true},                                  // 6 string
    {'T', true, EventTextList, 13, true},                                    // 7 text list
    {'G', false, EventGraphicList, 15, true},                                // 8 graphic list
    {'B', true, EventBarGraph, 17, true},                                    // 9 bar graph
    {'H', false, -1, 0, false},                                              // 10 trend
    {'G', true, -1, 16, true},                                               // 11 touch field
    {'p', true, EventBarGraph, 18, true},                                    // 12 pointer
    {0, true, -1, 0, true},                                                  // 13
    {'g', true, -1, 0, true},                                                // 14 semigraphic
    {'T', true, EventTextList, 13, true},                                    // 15 text list, option 1
    {'G', false, EventGraphicList, 15, true},                                // 16 graphic list, option 1
}};

const DisplayCodeRow c_otherCode{0, true, -1, 0, true};

// Events are bit numbers across two 32-bit words: 13 sets bit 13 of low, 40 sets bit 8 of high. A
// negative event, the table's "none", leaves both words as they are.
void setEvent(quint32& low, quint32& high, int event)
{
    if (event < 0)
        return;
    if (event < 32)
        low |= 1u << event;
    else
        high |= 1u << (event - 32);
}

}  // namespace

// A null device gives zero for all abilities and an empty hasFeature, so feature() then answers
// false for any code.
FieldDeviceCaps FieldDeviceCaps::of(const CDeviceDll* device)
{
    FieldDeviceCaps caps;
    if (!device)
        return caps;
    caps.colorCount = device->GetColorCount();
    caps.colorAttributes = device->AllowsColorAttributes();
    caps.specialAttribute = device->HasSpecialAttribute();
    caps.fieldConditions = device->AllowsFieldConditions();
    caps.fieldMultiplex = device->SupportsFieldMultiplex();
    caps.fieldColors = device->HasFieldColors();
    caps.inputOnHelpPages = device->AllowsInputOnHelpPages();
    caps.deviceType = device->GetDeviceType();
    caps.textListTypeSwitch = device->TextListTypeSwitch();
    caps.variableLimits = device->HasVariableLimits();
    caps.inputLevel = device->SupportsInputLevel();
    // The lambda keeps the bare pointer, so the device must outlive these caps and their copies,
    // such as the one in DdibGeneralModel.
    caps.hasFeature = [device](int code) { return device->HasFeature(code) != 0; };
    return caps;
}

const DisplayCodeRow& DisplayCodeInfo(int display)
{
    // The lower bound matters too: a negative code gets the fallback row instead of indexing
    // before the table.
    return display >= 0 && display < int(c_displayCodes.size()) ? c_displayCodes[std::size_t(display)] : c_otherCode;
}

// Created and shown are separate answers: a page can exist for a display code and still stay
// hidden because the device lacks the ability. Value field 0, for example, gets eventLow 0x6000
// (13 and 14) and eventHigh 0x100 (40), while a trend field (10) gets no function page and no
// events.
FieldPageSet FieldPagesFor(int display, const FieldDeviceCaps& caps, int objectType)
{
    const DisplayCodeRow& row = DisplayCodeInfo(display);
    FieldPageSet set;
    set.colourCreated = row.colourPage;
    set.colourShown = row.colourPage && (caps.colorCount > 1 || caps.colorAttributes != 0);
    set.secondAction = display != 10 && caps.specialAttribute != 0 && objectType != 10 && objectType != 11;
    set.conditionShown = caps.fieldConditions != 0;
    set.functionCreated = row.functionPage;
    if (row.functionPage) {
        setEvent(set.eventLow, set.eventHigh, EventFieldSelect);
        setEvent(set.eventLow, set.eventHigh, EventFieldLeave);
        set.eventHigh = 0;
        setEvent(set.eventLow, set.eventHigh, row.event);
        // Code 0 is passed on as well, so "any feature" is for the device to answer; without a
        // device even that is false.
        set.functionShown = caps.feature(row.feature);
    }
    return set;
}

// --- general page

DdibGeneralModel::DdibGeneralModel(CVisuDoc* doc, CDrawDynField& field, FieldDeviceCaps caps, int hostKind)
    : m_doc(doc), m_field(field), m_caps(std::move(caps)), m_hostKind(hostKind)
{
    // The lambda captures this, so a copied model would go on asking through the original's
    // document and must not outlive it.
    listOption = [this](char letter, qint32 id) {
        return letter == 'G' ? IsGraphicFlagSet(m_doc, id) : IsTextFlagSet(m_doc, id);
    };
}

// Bit n - 1 stands for display code n, which ties this mask to DefaultDisplayOf: binary is code 3
// and bit 4, string is code 6 and bit 32.
int DdibGeneralModel::DisplayMaskOf(char type)
{
    switch (type) {
    case 'A': return 7;   // default, decimal, hexadecimal, binary
    case 'D': return 4;   // default, binary
    case 'S': return 32;  // default, string
    default: return 0;
    }
}

int DdibGeneralModel::DefaultDisplayOf(char type)
{
    switch (type) {
    case 'D': return 3;
    case 'S': return 6;
    default: return 1;
    }
}

void DdibGeneralModel::Open()
{
    const svDDIB& ddib = m_field.m_recDdib;
    const svFIELD& rec = m_field.m_recField;
    multiplex = ddib.MultiplexID != 0;
    colourGroupsOn = !(m_caps.colorCount < 2 || m_caps.fieldColors == 0);
    comment = ddib.Comment;
    // An unknown type letter in the record is treated as analog, so varType holds one of A, D and
    // S after opening.
    varType = rec.MibType == 'D' || rec.MibType == 'S' ? char(rec.MibType) : 'A';
    varId = rec.MibID;
    length = rec.Length;
    level = ddib.KeyPos;
    dataType = rec.Type == 'I' || rec.Type == 'W' ? char(rec.Type) : 'S';
    for (int i = 0; i < 3; ++i) {
        fg[i] = m_field.m_aColorSet[i].FgColor;
        bg[i] = m_field.m_aColorSet[i].BgColor;
        special[i] = CDrawDynField::TestByteBit(6, m_field.m_aColorSet[i].Attrib);
    }
    const quint8 attrib = m_field.m_aColorSet[0].Attrib;
    // Bits 4 and 5 of the first colour set form a number from 0 to 3: 0x20 gives 2, 0x30 gives 3.
    // The first set can speak for the others because StoreToField writes the same two bits to all
    // three.
    representation = 2 * ((attrib >> 5) & 1) + ((attrib >> 4) & 1);
    display = rec.Display;
    listId = rec.SymLstID;
    listLetter = display >= 7 ? DisplayCodeInfo(display).listLetter : 0;
    // The table gives code 13 no letter, yet the field refers to a text list; StoreToField knows
    // this case and keeps the 13.
    if (display == 13)
        listLetter = 'T';
    if (listLetter == 'G')
        openingGraphicList = rec.SymLstID;
    // A type letter the table does not know keeps the field's value field.
    if (display >= 7 && listLetter == 0)
        listLetter = 'T';
    done = false;
    RememberPreviewColours();
}

// Const for the model, but it writes to the preview kept for the document. It runs after opening
// and after storing, so a cancelled edit leaves no colours behind.
void DdibGeneralModel::RememberPreviewColours() const
{
    FieldPreview& preview = fieldPreview(m_doc);
    if (listLetter == 'B' || listLetter == 'p') {
        preview.barForeground = fg[0];
        preview.barBackground = bg[0];
    } else if (listLetter == 'H') {
        preview.trendBackground = bg[0];
    }
}

// Starts from 7 or 2 and can lose just bit 1, so the actual value (2) always remains. A numeric
// field on a GRAPHIC panel's ordinary page gets 7 less 1, which is 6.
int DdibGeneralModel::DataTypeMask() const
{
    int mask = 7;
    if (m_hostKind == 8 || m_hostKind == 9)
        mask = m_caps.inputOnHelpPages ? 7 : 2;
    else if (m_hostKind == 10 || m_hostKind == 11)
        mask = 2;
    // Codes above 7 show the actual value only. That includes 15, so a text list with the option
    // set loses the input choices that code 7 keeps.
    if (display > 7)
        mask = 2;
    if (m_caps.deviceType == 1 || m_caps.deviceType == DeviceGraphic)
        mask &= ~1;
    return mask;
}

// Removal goes by position, and a second call sees the string already shortened by the first. For
// a bar graph "DAS" becomes "AS" and then "A"; if the field holds a digital variable, the last
// step makes it "AD". Swapping the calls would remove other letters.
QString DdibGeneralModel::VariableTypesOffered() const
{
    QString types = QStringLiteral("DAS");
    auto remove = [&types](int n) {
        if (n < types.size())
            types.remove(n, 1);
    };
    switch (display) {
    case 7: case 15:
        if (m_caps.textListTypeSwitch)
            remove(0);
        remove(1);
        break;
    case 8: case 16: remove(2); break;
    case 9: case 12: case 10: case 14:
        remove(0);
        remove(1);
        break;
    default: break;
    }
    // The type the field holds stays offered, so that an existing field shows it.
    if (!types.contains(QLatin1Char(varType)))
        types += QLatin1Char(varType);
    return types;
}

QString DdibGeneralModel::CollectionLetters() const
{
    switch (display) {
    case 7: case 15: case 8: case 16: case 14: return QStringLiteral("AD");
    case 9: case 12: return QStringLiteral("A");
    default: return QString();
    }
}

// Group 1 is a bit mask: 1 label, 2 foreground, 4 background, 8 check box. Graphic lists and
// devices without field colours get an empty answer, which hides all groups.
DdibGeneralModel::ColorGroups DdibGeneralModel::ShowColorGroups() const
{
    ColorGroups g;
    if (!colourGroupsOn || listLetter == 'G')
        return g;
    const bool printRecord = m_hostKind == 10 || m_hostKind == 11;
    const bool checks = !printRecord && m_caps.specialAttribute != 0;
    if (listLetter == 'H') {
        // A trend has a single colour to set, its background, so just the label and that control
        // appear (5).
        g.group1 = 1 | 4;
        g.label1 = TextTrendBackground;
        return g;
    }
    g.group1 = checks ? 15 : 7;
    g.checks = checks;
    // Lists are switched as 0 and land in the default case with all three groups, whatever their
    // variable type. Analog values need groups 2 and 3 for limits alone; strings get by with group
    // 1.
    switch (isList() ? 0 : varType) {
    case 'A':
        g.group2 = g.group3 = m_caps.variableLimits != 0;
        break;
    case 'D':
        g.group2 = true;
        g.label1 = TextDigitalOff;
        g.label2 = TextDigitalOn;
        break;
    case 'S': break;
    default: g.group2 = g.group3 = true; break;
    }
    return g;
}

int DdibGeneralModel::ShowRepresentation() const
{
    if (isList() || m_caps.deviceType != DeviceVisu)
        return 0;
    return varType == 'A' ? 1 : varType == 'S' ? 2 : 0;
}

void DdibGeneralModel::ChangeVariableType(char letter)
{
    // Choosing the same type again must not drop the variable already chosen.
    if (letter == varType)
        return;
    varType = letter;
    if (!isList())
        display = DefaultDisplayOf(letter);
    // Ids count within the table of their type, so the old id would name an unrelated variable in
    // the new one.
    varId = 0;
}

// Settles the multiplex state first, since it decides whose type and id are taken: the caller's or
// those of the collection's first element. A device without field multiplexing turns the flag off
// whatever the check box says.
void DdibGeneralModel::ApplyMultiplexChoice(char letter, qint32 id, bool force, bool multiplexChecked)
{
    if (m_caps.fieldMultiplex) {
        // The callback runs on a change of state only, and before firstElement is asked, so the
        // page is already switched when its element is read.
        if (multiplexChecked != multiplex) {
            multiplex = multiplexChecked;
            if (ensureCollectionPage)
                ensureCollectionPage(multiplex);
        }
        if (multiplex && firstElement) {
            // Works on copies, so that a refusal by firstElement leaves the caller's letter and id
            // in force.
            char type = letter;
            qint32 first = id;
            if (firstElement(&type, &first)) {
                letter = type;
                id = first;
            }
        }
    } else {
        multiplex = false;
    }
    // A value field's display code belongs to its type and falls back to the new type's default; a
    // list field keeps its code.
    if (letter != varType && !isList()) {
        varType = letter;
        display = DefaultDisplayOf(letter);
        force = true;
    }
    varType = letter;
    (void)force;
    varId = id;
    done = true;
}

// Writes members back in the reverse of Open. The numbers are narrowed to the records' byte and
// 16-bit fields without a check, so their ranges must be ensured before this call.
void DdibGeneralModel::StoreToField()
{
    svDDIB& ddib = m_field.m_recDdib;
    svFIELD& rec = m_field.m_recField;
    rec.Type = quint8(dataType);
    ddib.Comment = comment;
    ddib.KeyPos = quint8(level);
    rec.Length = qint16(length);
    for (int i = 0; i < 3; ++i) {
        svColor& c = m_field.m_aColorSet[i];
        c.FgColor = quint8(fg[i]);
        c.BgColor = quint8(bg[i]);
        // Replaces bit 6 alone; the other attribute bits of the colour set survive.
        c.Attrib = CDrawDynField::SetOrClearByteBit(6, c.Attrib, special[i]);
    }
    if (isList()) {
        rec.SymLstID = listId;
        switch (listLetter) {
        case 'B': rec.Display = 9; break;
        case 'p': rec.Display = 12; break;
        case 'H': rec.Display = 10; break;
        // The code follows the option of the list now chosen, not the code read at opening:
        // picking another list may turn 8 into 16 or back. Without a listOption callback the plain
        // code is stored.
        case 'G': rec.Display = listOption && listOption('G', listId) ? 16 : 8; break;
        case 'T':
            if (display != 13)
                rec.Display = listOption && listOption('T', listId) ? 15 : 7;
            break;
        default: break;  // 'g' keeps its code
        }
    } else {
        // On other devices, and for digital variables, both bits are cleared, so a representation
        // left over from an earlier type is not stored.
        const bool visu = m_caps.deviceType == DeviceVisu && (varType == 'A' || varType == 'S');
        for (svColor& c : m_field.m_aColorSet) {
            c.Attrib = CDrawDynField::SetOrClearByteBit(4, c.Attrib, visu && (representation & 1));
            c.Attrib = CDrawDynField::SetOrClearByteBit(5, c.Attrib, visu && (representation & 2));
        }
        rec.Display = quint8(display);
        // A value field must not keep pointing at a list it no longer shows.
        rec.SymLstID = 0;
    }
    rec.MibType = quint8(varType);
    // The 1 just marks the field as multiplexed, which is all Open tests;
    // DynFieldState::StoreCollection answers the real id.
    ddib.MultiplexID = multiplex ? 1 : 0;
    rec.MibID = listLetter == 'H' ? 0 : varId;
    m_field.m_bMultiplexEdited = multiplex;
    RememberPreviewColours();
}

// Applies when a text list on a GRAPHIC panel shows a variable called Password through a list of
// another name; that list's id then becomes the panel's default. In all other cases the answer is
// true and nothing is written.
bool DdibGeneralModel::PasswordRule()
{
    if (listLetter != 'T' || m_caps.deviceType != DeviceGraphic || !m_doc || varId <= 0 || listId <= 0)
        return true;
    QString variable;
    switch (varType) {
    case 'D': {
        svDMIB row;
        // If the row cannot be read, the name stays empty, fails the comparison below and ends the
        // rule with true.
        if (CDaoUserRecordset* set = m_doc->recordset(TabDmib); set && set->Read(varId, &row) == 0)
            variable = row.Name;
        break;
    }
    case 'S': {
        svSMIB row;
        if (CDaoUserRecordset* set = m_doc->recordset(TabSmib); set && set->Read(varId, &row) == 0)
            variable = row.Name;
        break;
    }
    default: {
        svAMIB row;
        if (CDaoUserRecordset* set = m_doc->recordset(TabAmib); set && set->Read(varId, &row) == 0)
            variable = row.Name;
        break;
    }
    }
    svTMIB list;
    CDaoUserRecordset* lists = m_doc->recordset(TabTmib);
    if (!lists || lists->Read(listId, &list) != 0)
        return true;
    const QString password = QStringLiteral("Password");
    if (variable.compare(password, Qt::CaseInsensitive) != 0 || list.Name.compare(password, Qt::CaseInsensitive) == 0)
        return true;
    const QString folder = m_doc->GetProjectFolder();
    // An existing file is used in whatever upper or lower case it has, so that no second one
    // appears beside it on a case-sensitive file system.
    const QString found = folder.isEmpty() ? QString() : findCaseBlind(folder, QStringLiteral("Project.ini"));
    const QString path = found.isEmpty() ? folder + QStringLiteral("Project.ini") : found;
    // Without a project folder there is nowhere to write, which is reported like a failed write.
    bool written = !folder.isEmpty();
    if (written) {
        PrivateProfile ini(path);
        written = ini.writeString(QStringLiteral("PcDefault"), QStringLiteral("DefaultPasswordID"), QString::number(listId));
    }
    // The field's OK completes; the user learns that the panel keeps the old password list.
    if (!written)
        outtext_outp(formatMessage(loadText(TextPasswordNotWritten), {FormatArg(QDir::toNativeSeparators(path))}), OutError);
    return written;
}
