/*
 * Loads the display options that hang on the default message row and writes them back. That row
 * points to two groups of child rows: six elements, which lead to the mark texts, the print record
 * and the digital variables, and three colours. The caller runs Init, then Read, edits the public
 * fields, sets changed and calls Store. Use counters are kept alongside through m_uses, and
 * m_errors chooses between the error and the status tables.
 */
#include "MessageDisplayOptions.h"

#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CUpdateUseCount.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "Transaction.h"

namespace {

const QString DefaultMarks[3] = {QStringLiteral("--->"), QStringLiteral("<---"), QStringLiteral("+--+")};
constexpr int TextTypeError = 101, TextTypeStatus = 115, TypePrint = 90, TypeDigital = 68;

}  // namespace

namespace msgdisplay {

// Keeps the top two bits of choice: 0x8000 with the bit set gives 0xA000.
quint16 OptionWord(quint16 choice, bool bit2000)
{
    return quint16((choice & 0xC000) | (bit2000 ? 0x2000 : 0));
}

}  // namespace msgdisplay

// The default marks go into all 32 language slots, so a first Store also fills the languages other
// than the current one.
MessageDisplayOptions::MessageDisplayOptions()
{
    for (int i = 0; i < 3; ++i) {
        marks[std::size_t(i)] = DefaultMarks[i];
        for (int slot = 0; slot < 32; ++slot)
            m_texts[std::size_t(i)].text(slot) = DefaultMarks[i];
    }
}

MessageDisplayOptions::~MessageDisplayOptions() = default;

int MessageDisplayOptions::Init(CVisuDoc* doc, int errors)
{
    m_doc = doc;
    m_errors = errors != 0;
    if (!doc)
        return -1;
    m_uses = std::make_unique<CUpdateUseCount>(doc);
    // Without a device the three device values keep what they had, at first false, 0 and false.
    if (CDeviceDll* device = doc->currentDevice()) {
        colorsAvailable = device->GetColorCount() >= 2 || device->GetDescInt512() != 0;
        optionMask = quint16(m_errors ? device->GetDescWord740() : device->GetDescWord764());
        printAvailable = device->GetDescInt684() != 0;
    }
    state = -1;
    changed = false;
    return 0;
}

// Sets state to 0 only at the end. After Init, a Read that fails halfway therefore leaves state at
// -1, and Store then writes nothing.
int MessageDisplayOptions::Read()
{
    if (state < -1 || !m_doc)
        return -1;
    CDaoUserRecordset* messages = m_doc->recordset(m_errors ? TabErrorMsg : TabStatusMsg);
    CDaoUserRecordset* texts = m_doc->recordset(m_errors ? TabErrorMsgText : TabStatusMsgText);
    CDaoUserRecordset* elements = m_doc->recordset(TabElementList);
    if (!messages || !texts || !elements || messages->Read(0, &m_default) != 0)
        return -1;
    errorGroup = quint16(m_default.ErrorGroup);
    // Languages count from 1 and text slots from 0. Numbers outside the range are clamped: 0 gives
    // slot 0 and 40 gives slot 31.
    const int language = qBound(1, int(m_doc->currentLanguage()), 32) - 1;
    // With no text group stored yet, the default marks from the constructor stay.
    if (m_default.TextID > 0) {
        svElementList element;
        // The first call looks up the group by its ID; the calls with -1 step through the rows
        // that follow until one does not return 0.
        for (int rc = elements->Read(m_default.TextID, &element); rc == 0; rc = elements->Read(-1, &element)) {
            // Index 1 to 3 are the marks, 4 the print record, 5 and 6 the variables. Another index
            // would fall outside m_elements.
            if (element.Index < 1 || element.Index > 6)
                continue;
            m_elements[std::size_t(element.Index - 1)] = element;
            if (element.Index <= 3) {
                svHEADLINE_TEXT& text = m_texts[std::size_t(element.Index - 1)];
                if (texts->Read(element.TargetID, &text) != 0)
                    return -1;
                marks[std::size_t(element.Index - 1)] = text.text(language);
            }
        }
    }
    printRecord = m_elements[3].TargetID;
    digitals = {m_elements[4].TargetID, m_elements[5].TargetID};
    m_uses->TrackObject('Z', printRecord);
    m_uses->TrackObject('D', digitals[0]);
    m_uses->TrackObject('D', digitals[1]);
    if (m_default.ColorID > 0) {
        CDaoUserRecordset colorRows(VCOLOR_Def, m_doc->GetDatabase());
        svColor color;
        for (int rc = colorRows.Read(m_default.ColorID, &color); rc == 0; rc = colorRows.Read(-1, &color)) {
            // State 1 to 3 gives the colour's place in the arrays. The background is taken from
            // state 1 alone, as the page has one for all three and Store writes it to each row.
            if (color.State < 1 || color.State > 3)
                continue;
            m_colorRows[std::size_t(color.State - 1)] = color;
            colors[std::size_t(color.State - 1)] = color.FgColor;
            if (color.State == 1)
                background = color.BgColor;
        }
    }
    state = 0;
    return 0;
}

void MessageDisplayOptions::ReplaceUse(qint16 type, qint32 oldId, qint32 newId)
{
    if (m_uses && oldId != newId)
        m_uses->ReplaceUse(type, oldId, newId);
}

void MessageDisplayOptions::Rollback()
{
    if (m_uses)
        m_uses->Rollback();
}

// Returns 0 without writing when Read has not succeeded or changed is not set. Neither ReplaceUse
// nor an edit of the fields sets changed, so the caller has to.
int MessageDisplayOptions::Store()
{
    if (state != 0 || !changed)
        return 0;
    CDaoUserRecordset* messages = m_doc->recordset(m_errors ? TabErrorMsg : TabStatusMsg);
    CDaoUserRecordset* texts = m_doc->recordset(m_errors ? TabErrorMsgText : TabStatusMsgText);
    CDaoUserRecordset* elements = m_doc->recordset(TabElementList);
    CDAOColorSet* colorSet = m_doc->GetColorSet();
    if (!colorSet)
        return -1;
    dao::Transaction tx(*m_doc->GetDatabase());
    if (!tx.isActive())
        return -1;
    // The work is done on copies that replace the members only after the commit, so a failed Store
    // leaves the loaded rows as they were.
    svERRORMSG row = m_default;
    auto elementRows = m_elements;
    auto textRows = m_texts;
    const bool first = row.TextID == 0;
    if (first) {
        // On the first store one new ID serves as the parent of both the element rows and the
        // colour rows.
        row.TextID = row.ColorID = m_doc->GetNewMasterID();
        if (row.TextID <= 0)
            return -1;
    }
    const int language = qBound(1, int(m_doc->currentLanguage()), 32) - 1;
    for (int slot = 1; slot <= 6; ++slot) {
        svElementList& element = elementRows[std::size_t(slot - 1)];
        if (slot <= 3) {
            if (first)
                element.TargetID = m_doc->GetNewMasterID();
            element.TargetType = m_errors ? TextTypeError : TextTypeStatus;
            svHEADLINE_TEXT& text = textRows[std::size_t(slot - 1)];
            text.ParentID = element.TargetID;
            text.UseCount = 1;
            // Only the current language gets the edited mark; the other slots keep the text that
            // was read or the default.
            text.text(language) = marks[std::size_t(slot - 1)];
            if (texts->Write(text.ParentID, &text) != 0)
                return -1;
        } else if (slot == 4) {
            element.TargetType = TypePrint;
            element.TargetID = printRecord;
        } else {
            element.TargetType = TypeDigital;
            // Slot 5 takes digitals[0] and slot 6 takes digitals[1].
            element.TargetID = digitals[std::size_t(slot - 5)];
        }
        element.ParentID = row.TextID;
        element.Index = qint16(slot);
        element.State = 0;
        if (first)
            element.ID = 0;
        if (elements->Write(element.ID, &element) != 0)
            return -1;
    }
    auto colorRows = m_colorRows;
    // Three colours in four places: the last pointer stays null.
    svColor* list[4] = {};
    for (int i = 0; i < 3; ++i) {
        svColor& color = colorRows[std::size_t(i)];
        color.ParentID = row.ColorID;
        color.Attrib = 0;
        color.State = quint8(i + 1);
        color.FgColor = quint8(colors[std::size_t(i)]);
        color.BgColor = quint8(background);
        if (first)
            color.ID = 0;
        list[i] = &color;
    }
    if (colorSet->Write(list) != 0)
        return -1;
    // The colour set gets pointers to the rows, so the parent ID is taken from the row as it is
    // after the write.
    row.ColorID = colorRows[0].ParentID;
    row.ErrorGroup = qint16(errorGroup);
    if (messages->SetDefault(&row) != 0)
        return -1;
    m_uses->Commit();
    if (!tx.commit())
        return -1;
    m_default = row;
    m_elements = elementRows;
    m_texts = textRows;
    m_colorRows = colorRows;
    changed = false;
    return 0;
}
