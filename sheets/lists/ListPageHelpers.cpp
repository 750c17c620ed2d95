/*
 * Gives the general pages of the list sheets their name and group combos and turns the combos'
 * notifications into page actions. fillNames loads both combos and remembers the table-wide name
 * list, which takeNames later uses for its duplicate check. Loading, creating and copying go
 * through callbacks supplied by the concrete page; where the callback for new or copy is missing,
 * the request is ignored.
 */
#include "ListPageHelpers.h"

#include "CCBObjektName.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "SheetProtocol.h"
#include "SheetViewHelpers.h"
#include "UserMessages.h"
#include "UserPrompts.h"

namespace {
// Name combo options: a stored object, a new one (locked, no menu), one opened from a
// picker (no new, no copy).
constexpr unsigned TextNameUsed = 51210;
constexpr unsigned short NameFlags = 0x100, NewNameFlags = 0x130, PickerNameFlags = 0x2500, GroupFlags = 0x215;
}  // namespace

ListGeneralPage::ListGeneralPage(int templateId, QWidget* parent) : ObjectPage(templateId, parent)
{
    m_name = withId(new CCBObjektName(this), IdName);
    m_group = withId(new CCBObjektName(this), IdGroup);
    m_name->SetOwner(this);
    m_group->SetOwner(this);
}

void ListGeneralPage::fillNames(CVisuDoc* doc, CNameList* names, CNameList* tableNames, const QString& name, qint32 id,
                                const QString& group)
{
    m_tableNames = tableNames;
    // The previous value is restored at the end, so a caller that is already filling stays muted.
    // While the flag is set, changed() does not mark the page as modified.
    const bool filling = m_filling;
    m_filling = true;
    unsigned short flags = NameFlags;
    if (!doc || doc->currentCommand() == SheetCommand::New)
        flags = NewNameFlags;
    else if (doc->openedFromPicker())
        flags = PickerNameFlags;
    m_name->clear();
    m_name->Init(names, name, IdName, flags);
    if (id > 0)
        m_name->NewName(name, id);
    m_group->clear();
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, group, IdGroup, GroupFlags);
    m_filling = filling;
}

bool ListGeneralPage::takeNames(qint32 ownId, QString* name, QString* group)
{
    // Use the outputs only when the result is true: the name is written before the duplicate and
    // group checks run.
    return UpdateData(this, true, [&](CDataExchange* dx) {
        dx->PrepareCtrl(m_name);
        if (!m_name->Validate(ownId, dx))
            return;
        *name = m_name->GetName().trimmed();
        // The combo knows the objects of its kind only; the table holds the other kind too.
        if (m_tableNames && m_tableNames->GetList() == 0) {
            for (int i = 1; i < m_tableNames->GetCount(); ++i) {
                // The object's own id is skipped so that it can keep its name. Case is ignored, so
                // "Pump" collides with another object's "PUMP".
                if (m_tableNames->GetID(i) != ownId && m_tableNames->GetName(i).compare(*name, Qt::CaseInsensitive) == 0) {
                    DisplayUserMessage(TextNameUsed, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, *name);
                    dx->Fail();
                    return;
                }
            }
        }
        dx->PrepareCtrl(m_group);
        if (!m_group->Validate(0, dx))
            return;
        *group = m_group->GetName().trimmed();
    });
}

void ListGeneralPage::changed()
{
    if (!m_filling)
        SetModified();
}

void ListGeneralPage::OnObjSelEndOk(long id, int controlId)
{
    // Picking a stored object replaces the page's contents, so the page ends up unmodified; other
    // selections count as edits.
    if (controlId == IdName && id > 0 && loadObject) {
        loadObject(qint32(id));
        SetModified(false);
        return;
    }
    changed();
}

bool ListGeneralPage::OnObjCheckChange(long, int) { return hasChanges && hasChanges(); }

void ListGeneralPage::OnObjEditChange(long, int) { changed(); }

void ListGeneralPage::OnObjNewObj(long, int controlId)
{
    if (controlId != IdName || !newObject)
        return;
    newObject();
    SetModified();
}

void ListGeneralPage::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != IdName || !copyObject)
        return;
    copyObject();
    SetModified();
}
