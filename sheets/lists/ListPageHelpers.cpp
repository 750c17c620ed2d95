#include "ListPageHelpers.h"

#include "CCBObjektName.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "SheetProtocol.h"
#include "SheetViewHelpers.h"

namespace {
// Name combo options: a stored object, a new one (locked, no menu), one opened from a
// picker (no new, no copy).
constexpr unsigned short NameFlags = 0x100, NewNameFlags = 0x130, PickerNameFlags = 0x2500, GroupFlags = 0x215;
}  // namespace

ListGeneralPage::ListGeneralPage(int templateId, QWidget* parent) : ObjectPage(templateId, parent)
{
    m_name = withId(new CCBObjektName(this), IdName);
    m_group = withId(new CCBObjektName(this), IdGroup);
    m_name->SetOwner(this);
    m_group->SetOwner(this);
}

void ListGeneralPage::fillNames(CVisuDoc* doc, CNameList* names, const QString& name, qint32 id, const QString& group)
{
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
    return UpdateData(this, true, [&](CDataExchange* dx) {
        dx->PrepareCtrl(m_name);
        if (!m_name->Validate(ownId, dx))
            return;
        *name = m_name->GetName().trimmed();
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
