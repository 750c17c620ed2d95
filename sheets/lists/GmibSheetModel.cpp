/*
 * Edits one picture list in memory and writes it back within a single savepoint. Init binds the
 * document and fixes the ordinary or two-picture form, Read fills the record, the edit fields and
 * the shared row object, and StoreAll writes the rows and then the record. Name, group, comment
 * and option are edited outside the record until StoreAll copies them in. The object id steers a
 * store: zero reserves a new id, a positive one is written again.
 */
#include "GmibSheetModel.h"

#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "ListOption.h"
#include "ListSheetCommand.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "SheetProtocol.h"
#include "SheetStoreScope.h"
#include "SubFolderNames.h"
#include "UserMessages.h"

#include <QImageReader>

namespace {
constexpr int NameWidth = 31;
constexpr int RangeLow = -32767, RangeHigh = 32767, LastHigh = 32768;
}  // namespace

QString ResolvePictureFile(CVisuDoc* doc, const QString& name)
{
    // A name that fails the confinement check never reaches the folder search. The project folder
    // is listed first, so a picture present in both places resolves to the project's copy.
    if (!isConfinedName(name))
        return QString();
    const QString sub = QString(GraficSubFolder);
    QStringList folders;
    if (doc && !doc->GetProjectFolder().isEmpty())
        folders << joinPath(doc->GetProjectFolder(), sub);
    if (!appContext().programFolder.isEmpty())
        folders << joinPath(appContext().programFolder, sub);
    for (const QString& folder : folders) {
        const QString found = findCaseBlind(folder, name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

GmibSheetModel::GmibSheetModel(FileListRows& rows) : m_rows(rows) {}

int GmibSheetModel::Init(CVisuDoc* doc, const QString* name)
{
    // Later methods use this recordset without checking it again, so Init must have returned 0
    // before Read or StoreAll runs.
    if (!doc || !doc->recordset(TabGmib))
        return -1;
    m_doc = doc;
    m_callerName = name ? *name : QString();
    m_command = doc->currentCommand();
    m_objectId = m_command == SheetCommand::New ? 0 : doc->currentObjectId();
    m_rows.Init(doc, doc->currentObjectType() == TwoPictureType);
    return 0;
}

bool GmibSheetModel::listOptionShown() const
{
    const int family = m_doc ? m_doc->deviceFamily() : 0;
    return !twoPicture() && family != 1 && family != 2;
}

int GmibSheetModel::Read(qint32 id)
{
    if (!m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabGmib);
    record = svGMIB();
    // A new object starts from the table's default row, where there is one.
    if (set->Read(id, &record) != 0) {
        // A failed read ends the call for a real id; for id 0 a blank record takes the place of
        // the default row.
        if (id != 0)
            return -1;
        record = svGMIB();
    }
    if (id == 0) {
        record.CommonID = 0;
        record.UseCount = 0;
        record.State = twoPicture() ? TwoPictureState : 0;
        record.Name = !m_callerName.trimmed().isEmpty()
                          ? m_callerName.left(NameWidth)
                          : set->GetDefName(loadText(twoPicture() ? TextTouchDefaultName : TextDefaultName))
                                .left(NameWidth);
    }
    m_objectId = id;
    name = record.Name;
    group = record.Group1;
    comment = StripListOption(record.Comment, &listOption);
    // The entries are looked up under IndexID when it is positive, otherwise under the list's own
    // id.
    return m_rows.Fill(record.IndexID > 0 ? record.IndexID : id);
}

bool GmibSheetModel::CheckRows()
{
    if (twoPicture() || m_rows.GetCount() > 0)
        return true;
    DisplayUserMessage(TextEmpty, CaptionError);
    return false;
}

void GmibSheetModel::TurnIntoCopy()
{
    record.CommonID = 0;
    record.UseCount = 0;
    m_objectId = 0;
}

int GmibSheetModel::Load(qint32 id)
{
    // Dropping the caller's name keeps a later Read(0) from using it in place of a generated
    // default.
    m_callerName.clear();
    SetListSheetCommand(m_doc, m_command, SheetCommand::Properties, id);
    return Read(id);
}

void GmibSheetModel::TurnIntoNew()
{
    m_callerName.clear();
    SetListSheetCommand(m_doc, m_command, SheetCommand::New, 0);
    Read(0);
}

void GmibSheetModel::CopyAsNew()
{
    // The rows stay loaded while the id becomes 0, so the next StoreAll writes them under a newly
    // reserved id.
    TurnIntoCopy();
    SetListSheetCommand(m_doc, m_command, SheetCommand::New, 0);
    if (m_doc)
        name = m_doc->recordset(TabGmib)->GetDefName(name).left(NameWidth);
}

int GmibSheetModel::AddPicture(const QString& storedName)
{
    if (!isConfinedName(storedName) || m_rows.InsertFile(storedName, -1) != 0) {
        DisplayUserMessage(TextNoPicture, CaptionError, 0, storedName);
        return -1;
    }
    return 0;
}

int GmibSheetModel::SetRange(int* row, int first, int last)
{
    if (first < RangeLow || first > RangeHigh || last < first || last > LastHigh) {
        // The first number shown depends on which check failed: first 40000 shows -32767, while
        // first 5 with last 3 shows 5.
        DisplayUserMessage(TextRangeBounds, CaptionError, 0, first < RangeLow || first > RangeHigh ? RangeLow : first,
                           LastHigh);
        return -1;
    }
    if (!row || m_rows.CheckRange(*row, first, last) != 0) {
        DisplayUserMessage(TextRangeConflict, CaptionError);
        return -1;
    }
    return 0;
}

int GmibSheetModel::RemoveRow(int row)
{
    // In an ordinary list the first row can be removed only when no other row is left.
    if (row == 0 && !twoPicture() && m_rows.GetCount() > 1)
        return -1;
    return m_rows.DeleteRow(row);
}

QSize GmibSheetModel::LargestPictureSize() const
{
    int width = 0, height = 0;
    for (int i = 0; i < m_rows.GetCount(); ++i) {
        const QString stored = m_rows.GetFileName(i);
        const QString file = ResolvePictureFile(m_doc, stored);
        // Qt reads no WMF or EMF: such a picture counts as not loadable.
        QImageReader reader(file);
        const QSize size = file.isEmpty() ? QSize() : reader.size();
        if (!size.isValid()) {
            DisplayInfoMessage(TextNotLoadable, CaptionError, stored);
            continue;
        }
        // Width and height grow independently: pictures of 100x20 and 40x60 give 100x60, a size
        // neither of them has.
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    return {width, height};
}

int GmibSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    // A disabled apply counts as success although nothing is written.
    if (!applyEnabled)
        return 0;
    const svGMIB before = record;
    SheetStoreScope scope(m_doc, {});
    if (!scope.isActive())
        return -1;
    qint32 id = m_objectId;
    if (id <= 0)
        id = m_doc->GetNewMasterID();
    // The rollback must come before the Requery, so that the recordset is refreshed from the
    // restored data. The record gets its earlier values back, while the edit fields keep what the
    // user typed.
    auto fail = [&] {
        scope.rollback();
        record = before;
        m_doc->recordset(TabGmib)->Requery();
        return -1;
    };
    if (id <= 0 || m_rows.Store(id) != 0)
        return fail();
    const QSize largest = LargestPictureSize();
    const int count = m_rows.GetCount();
    record.CommonID = id;
    record.XSize = qint16(largest.width());
    record.YSize = qint16(largest.height());
    record.Number = qint16(count);
    record.IndexID = record.DefID = count > 0 ? id : 0;
    record.State = twoPicture() ? TwoPictureState : 0;
    record.Name = name.left(NameWidth);
    record.Group1 = group;
    record.Comment = ApplyListOption(comment, twoPicture() ? 0 : listOption);
    if (m_doc->recordset(TabGmib)->Write(id, &record) != 0)
        return fail();
    if (!scope.commit()) {
        record = before;
        return -1;
    }
    // Ids and command change only after the commit, so a failed store leaves the list's identity
    // as it was. Keeping the id makes the next apply write this same list instead of reserving
    // another.
    m_objectId = m_resultId = id;
    if (m_command == SheetCommand::New) {
        m_command = SheetCommand::Properties;
        m_doc->setCurrentCommand(m_command);
    }
    m_doc->setCurrentObjectId(id);
    if (CNameList* names = m_doc->nameList(TabGmib))
        names->OnUpdate();
    if (CNameList* groups = m_doc->nameList(TabGroup))
        groups->OnUpdate();
    m_doc->RefreshListView();
    return 0;
}
