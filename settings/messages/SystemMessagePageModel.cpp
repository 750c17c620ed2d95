/*
 * Edits one system message, spread over three rows: the message, its colour and its texts in all
 * languages. Setup comes first, then Load or Reload reads the rows and copies them into the page
 * values; Exchange checks the values and copies them back, and Store writes the rows. m_state
 * guards this order: -1 after Setup, 0 once loaded or stored, 1 after Exchange has accepted the
 * ranges. Store refuses a negative state. A caller may also fill the rows directly and call Store
 * without Exchange.
 */
#include "SystemMessagePageModel.h"

#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Filter.h"
#include "MessageTexts.h"
#include "SheetProtocol.h"
#include "VariableRecords.h"

int SystemMessagePageModel::Setup(CVisuDoc* doc)
{
    m_doc = doc;
    m_state = -1;
    return 0;
}

int SystemMessagePageModel::language() const
{
    const int current = m_doc ? m_doc->currentLanguage() : 1;
    // Languages count from 1, columns from 0. Values outside are clamped: 0 gives column 0 and 40
    // gives column 31.
    return qBound(0, current - 1, 31);
}

int SystemMessagePageModel::readRows(qint32 id)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabSystemMsg) : nullptr;
    CDAOColorSet* colors = m_doc ? m_doc->GetColorSet() : nullptr;
    CDaoUserRecordset* texts = m_doc ? m_doc->recordset(TabSystemMsgText) : nullptr;
    if (!set || !colors || !texts || set->Read(id > 0 ? id : 0, &record) != 0)
        return -1;
    const int colorRc = colors->Read(record.ColorID > 0 ? record.ColorID : 0, &color);
    if (colorRc < 0)
        return -1;
    // A missing colour row is no error and gets this default; only a negative result fails the
    // load.
    if (colorRc != 0)
        color = svColor{0, 0, 0, 15, 0, 0};
    const int textRc = texts->Read(record.TextID > 0 ? record.TextID : 0, &text);
    if (textRc < 0)
        return -1;
    // Without a TextID the read used key 0, whose content does not belong to this message, so the
    // texts are emptied.
    if (textRc != 0 || record.TextID <= 0)
        text = svSYSTEMMSG_TEXT();
    // A new message starts from the default row, but with foreground 15 and a generated name; the
    // row's own name is kept in defaultName.
    if (id <= 0) {
        color.FgColor = 15;
        defaultName = record.Name;
        record.Name = set->GetDefName(quint16(MessageText::SystemDefaultName), QString());
    }
    return 0;
}

void SystemMessagePageModel::toValues()
{
    name = record.Name;
    group = m_storedGroup = record.Group1;
    comment = record.Comment;
    prio = record.Prio;
    number = quint16(record.ErrorNumber);
    currentText = text.text(language());
    loadedNumber = m_id == 0 ? NoNumber : quint16(record.ErrorNumber);
}

int SystemMessagePageModel::Load(qint32 id)
{
    if (m_state < -1)
        return -1;
    m_id = id;
    if (readRows(id) != 0)
        return -1;
    m_state = 0;
    toValues();
    newObjectMode = id == 0;
    return 0;
}

// Unlike Load, keeps a new message new: while m_id is 0, the row read is only a template and its
// name is dropped. Store later sets TextID to the new id, so the template's texts are not
// overwritten.
int SystemMessagePageModel::Reload(qint32 id)
{
    if (m_state < -1 || readRows(id) != 0)
        return -1;
    if (m_id == 0) {
        record.CommonID = 0;
        record.Name.clear();
    } else {
        m_id = id;
    }
    toValues();
    m_state = 0;
    return 0;
}

unsigned SystemMessagePageModel::Exchange(int* focus)
{
    auto refuse = [&](int control, unsigned message) {
        if (focus)
            *focus = control;
        return message;
    };
    if (prio < 0 || prio > 15)
        return refuse(IdPrio, 1);
    if (number < 1 || number > 500)
        return refuse(IdNumber, 1);
    m_state = 1;
    record.Name = name.left(31);
    record.Comment = comment;
    record.Group1 = group;
    record.Prio = quint8(prio);
    text.text(language()) = currentText;
    record.ErrorNumber = qint16(number);
    // An unchanged number needs no search. Otherwise the filter on positive CommonID passes over
    // deleted messages, and the message's own row is no conflict. When this refuses, record and
    // text already hold the new values.
    if (quint32(number) != quint32(loadedNumber) && m_doc) {
        CDaoUserRecordset others(VSYSTEMMSG_Def, m_doc->GetDatabase());
        others.SetDisplayMode(0);
        svSYSTEMMSG other;
        const dao::Filter used = dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0)
                                 && dao::Filter::equals(u"[ErrorNumber]", number);
        for (int rc = others.Find(used, &other); rc == 0; rc = others.FindNext(&other)) {
            if (other.CommonID != m_id)
                return refuse(IdNumber, MessageText::NumberUsed);
        }
    }
    return 0;
}

bool SystemMessagePageModel::NumberEditable() const
{
    // A stored message numbered 120 keeps its number, while 300 and above may be changed; new
    // messages are free to choose.
    return m_id == 0 || loadedNumber == NoNumber || loadedNumber >= 300;
}

bool SystemMessagePageModel::DeviceAllowsNumber() const
{
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    return device && device->GetDescInt796() != 0;
}

int SystemMessagePageModel::TextLimit() const
{
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    if (!device)
        return 0;
    int pair[2] = {0, 0};
    device->GetDescPair800(pair);
    // The limit is the product of the two values: 4 and 20 allow 80. Without a device it is 0.
    return pair[0] * pair[1];
}

int SystemMessagePageModel::Store(qint32 id)
{
    if (m_state < 0 || !m_doc)
        return -1;
    // -1 stands for the loaded message. A new one has m_id 0 and would be refused below, so its
    // caller must pass a fresh id.
    if (id == -1)
        id = m_id;
    CDaoUserRecordset* set = m_doc->recordset(TabSystemMsg);
    CDAOColorSet* colors = m_doc->GetColorSet();
    CDaoUserRecordset* texts = m_doc->recordset(TabSystemMsgText);
    if (!set || !colors || !texts || id <= 0)
        return -1;
    record.CommonID = id;
    color.ParentID = id;
    color.ID = 0;
    if (colors->Write(0, &color) != 0)
        return -1;
    // The message row points to its colour and text rows, so it is written after both.
    record.ColorID = color.ParentID;
    record.TextID = id;
    text.ParentID = id;
    text.UseCount = 1;
    if (texts->Write(id, &text) != 0)
        return -1;
    if (set->Write(id, &record) != 0)
        return -1;
    // m_storedGroup is updated only after the use has moved, so storing the same group again
    // leaves the count alone.
    if (record.Group1 != m_storedGroup && moveGroupUse(m_doc, m_storedGroup, record.Group1) != 0)
        return -1;
    m_storedGroup = record.Group1;
    loadedNumber = quint16(record.ErrorNumber);
    if (CNameList* names = m_doc->nameList(TabSystemMsg))
        names->OnUpdate();
    // Only under the New command does the page adopt the id it was stored under; otherwise m_id
    // stays as loaded.
    if (m_doc->currentCommand() == SheetCommand::New) {
        m_id = id;
        m_doc->setCurrentCommand(SheetCommand::Properties);
        newObjectMode = false;
    }
    m_state = 0;
    return 0;
}

int SystemMessagePageModel::Delete(qint32 id)
{
    if (m_state < -1 || !m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabSystemMsg);
    CDaoUserRecordset* texts = m_doc->recordset(TabSystemMsgText);
    if (!set || !texts || id <= 0 || set->Read(id, &record) != 0)
        return -1;
    if (record.TextID > 0 && texts->Del(record.TextID, 0, true) < 0)
        return -1;
    record.ErrorNumber = 0;
    // The text row is deleted, but the message row remains as a marker: message 12 becomes
    // CommonID -12 with number 0. Searches for positive ids then skip it, and its number is free
    // again.
    record.CommonID = -id;
    return set->Write(id, &record) == 0 ? 0 : -1;
}

// Reads no rows: texts, colour and the other values stay as the page last held them, so a Load is
// needed before Store accepts the page.
void SystemMessagePageModel::StartNew(const QString& typedName)
{
    m_id = 0;
    record.CommonID = 0;
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    newObjectMode = true;
    name = typedName;
    loadedNumber = NoNumber;
}
