/*
 * Loads a page row, decides which settings its object type and panel allow, checks the edited
 * values and writes them back. The calls build on each other: Init sets the type, Read loads the
 * record, Fill derives values and layout from it, TakeData moves checked values into the record
 * and Store writes it with its colour, headline and page-type rows. The record is carried from
 * step to step, and Fill may change it. m_currentId keeps a page from clashing with itself in the
 * name and key checks.
 */
#include "PageFtastModel.h"

#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "FunctionPageModel.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "MenuKeyNumber.h"
#include "PrivateProfile.h"
#include "SheetProtocol.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <algorithm>

namespace {

constexpr int GraphicFamily = 2;
constexpr int LevelNameSize = 199;
const QString PageTypeFile = QStringLiteral("PageTypQPG.fct");

// Gives the value kept in record.State. 0x60 contains the bit 0x40, so a test with & 0x40 catches
// types 6 and 9 but not type 8 (0x20); type 5 falls to 0.
quint8 kindOfType(int type)
{
    switch (type) {
    case 6: return 0x40;
    case 8: return 0x20;
    case 9: return 0x60;
    case 58: return 1;
    default: return 0;
    }
}

unsigned defaultNameText(quint8 kind)
{
    switch (kind) {
    case 0x20: return 79;
    case 0x40: return 78;
    case 0x60: return 80;
    default: return 77;
    }
}

}  // namespace

int PageFtastModel::Init(CVisuDoc* doc, int languageIndex)
{
    m_doc = doc;
    m_language = qBound(0, languageIndex, 31);
    m_uses.Begin(doc);
    m_objectType = doc ? doc->currentObjectType() : 5;
    m_kind = kindOfType(m_objectType);
    m_nameKind = m_objectType == 6 || m_objectType == 8 || m_objectType == 9 ? m_kind : 0;
    return 0;
}

bool PageFtastModel::graphicPanel() const
{
    return m_doc && m_doc->deviceFamily() == GraphicFamily;
}

QString PageFtastModel::ProjectIniPath() const
{
    if (!m_doc)
        return QString();
    // Finds the file however its name is cased, else answers the plain path. The folder is joined
    // as it is, so it has to end in a separator.
    const QString found = findCaseBlind(m_doc->GetProjectFolder(), QStringLiteral("Project.ini"));
    return found.isEmpty() ? m_doc->GetProjectFolder() + QStringLiteral("Project.ini") : found;
}

int PageFtastModel::readForceBkTexts() const
{
    // The entry is named by the key as 16-bit hex without a prefix: 26 gives "1a" and -1 gives
    // "ffff". A missing entry counts as 0.
    return PrivateProfile(ProjectIniPath())
        .getInt(QStringLiteral("ForceBkTexts"), QString::number(quint16(record.MenuKey), 16), 0);
}

int PageFtastModel::Read(qint32 id)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    if (!set || set->Read(id > 0 ? id : 0, &record) != 0)
        return -1;
    m_entryCommand = m_doc->currentCommand();
    m_currentId = id;
    if (id <= 0) {
        modified = true;
        record.State = m_kind;
        record.CommonID = 0;
        record.UseCount = 0;
    } else {
        m_kind = record.State;
    }
    const unsigned nameText = defaultNameText(m_kind);
    if (id <= 0) {
        QString text = loadText(nameText);
        MakeNameUnique(*set, text);
        record.Name = text.left(31);
    }
    if (m_doc->currentCommand() == SheetCommand::CopyAs) {
        QString text = record.Name;
        MakeNameUnique(*set, text);
        record.Name = text.left(31);
        // A key may belong to one page only, so the copy starts without one. With m_currentId at 0
        // the source page also counts as a rival in the duplicate checks.
        record.MenuKey = 0;
        m_doc->setCurrentCommand(SheetCommand::New);
        m_currentId = 0;
        modified = true;
    }
    name = record.Name;
    comment = record.Comment;
    keyNumber = MenuKeyNumber(record.MenuKey);
    basePageId = record.BPageID;
    // The base page whose use is counted at present; Store compares against it to move the count.
    m_countedBase = basePageId;
    if (basePageId > 0)
        m_uses.TrackObject('P', basePageId);
    group = record.Group1;
    colourIndex = 0;
    headline.clear();
    headlineRecord = svHEADLINE_TEXT();
    if (!(m_kind & 0x40)) {
        svColor colour;
        if (record.ColorID > 0 && m_doc->GetColorSet() && m_doc->GetColorSet()->Read(record.ColorID, &colour) == 0)
            colourIndex = colour.BgColor;
        CDaoUserRecordset* headlines = m_doc->recordset(TabHeadlineText);
        if (record.HeadlineID > 0 && headlines && headlines->Read(record.HeadlineID, &headlineRecord) == 0)
            headline = headlineRecord.text(m_language);
        else
            headlineRecord = svHEADLINE_TEXT();
    }
    flag = (record.Flags & 1) != 0;
    return 0;
}

// Needs the record from Read and starts again from the default layout, so it can run after every
// store. keyNumber, level and the flag are derived from the record again, so edits of these that
// have not reached it are lost.
void PageFtastModel::Fill()
{
    m_layout = Layout();
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    const bool graphic = graphicPanel();
    switch (m_objectType) {
    case 6:
        m_layout.flagShown = false;
        m_layout.basePageShown = false;
        m_layout.colourEnabled = false;
        // Cleared along with the hidden field, so that an old key is not carried on unseen;
        // keyNumber is derived from it further down.
        record.MenuKey = 0;
        m_layout.keyShown = false;
        flag = false;
        break;
    case 8:
        if (!graphic) {
            record.MenuKey = 0;
            m_layout.keyShown = false;
        }
        break;
    case 9:
        m_layout.basePageShown = false;
        m_layout.colourEnabled = false;
        record.MenuKey = 0;
        m_layout.keyShown = false;
        break;
    default:
        m_layout.flagShown = false;
        flag = false;
        break;
    }
    if (m_objectType == 8 || m_objectType == 9)
        flag = (record.Flags & 1) != 0;
    keyNumber = MenuKeyNumber(record.MenuKey);
    if (device) {
        if (device->GetObjectLimitA(5) == 0)
            m_layout.flagShown = false;
        if (device->GetDescInt660() == 0)
            m_layout.basePageShown = false;
        if (device->GetDescInt704() == 0)
            m_layout.headlineShown = false;
        else
            m_layout.keyEnabled = false;
        if (device->GetColorCount() < 2 && device->GetDescInt512() == 0)
            m_layout.colourEnabled = false;
    }
    if (m_kind & 0x40)
        m_layout.colourEnabled = false;
    m_layout.forceShown = graphic && m_objectType == 5;
    forceBkTexts = m_layout.forceShown && readForceBkTexts() == 1;

    // The page type: the first page-type row with a parameter.
    const int family = m_doc ? m_doc->deviceFamily() : 0;
    if (m_objectType == 5 && (family == 1 || family == 2)) {
        m_layout.typesTouched = true;
        pageType = 0;
        CDaoUserRecordset* functions = m_doc->recordset(TabFunct);
        svFUNCT row;
        if (record.FktID > 0 && functions) {
            for (int rc = functions->Read(record.FktID, &row); rc == 0; rc = functions->Read(-1, &row)) {
                if (row.FktID == PageTypeFunction && !row.FktParameter.isEmpty()) {
                    const QString p = row.FktParameter;
                    // Takes the digits after the K: "K3;" gives 3, "K9;" is cut to 6 and "K;"
                    // gives 0. A parameter without a K leaves type 0, and the search ends there.
                    qsizetype end = 1;
                    while (end < p.size() && p[end].isDigit())
                        ++end;
                    if (p.startsWith(u'K'))
                        pageType = qBound(0, p.mid(1, end - 1).toInt(), 6);
                    break;
                }
            }
        }
        if (pageType > 2)
            m_layout.typeEnabled[0] = m_layout.typeEnabled[1] = m_layout.typeEnabled[2] = false;
    } else if (m_objectType == 5 || m_objectType == 6 || m_objectType == 8 || m_objectType == 9) {
        // Touched, with the buttons locked and type 0, so that storePageType removes page-type
        // rows left in the function group when it runs.
        m_layout.typesTouched = true;
        pageType = 0;
        for (bool& on : m_layout.typeEnabled)
            on = false;
    }
    m_typeAtFill = pageType;
    const QPair<bool, bool> state = FlagState(basePageId, flag);
    flagEnabled = state.first;
    flag = state.second;

    // Levels with the names the project gives them.
    const PrivateProfile ini(ProjectIniPath());
    levelEntries.clear();
    levelEntries << QStringLiteral("0 - %1").arg(loadText(TextLevelZero));
    for (int n = 1; n <= 9; ++n)
        levelEntries << QStringLiteral("%1 - %2").arg(n).arg(ini.getString(QStringLiteral("LevelName"),
                                                                           QString::number(n),
                                                                           QStringLiteral("Level %1").arg(n),
                                                                           LevelNameSize + 1));
    // The list has no entry beyond 9, so such a value falls to 0 and marks the page modified to
    // get the correction stored.
    if (record.KeyPos > 9) {
        record.KeyPos = 0;
        modified = true;
    }
    level = record.KeyPos;
    m_layout.levelShown = m_objectType == 5 && graphic && device && device->GetDescInt1344() != 0;
}

// Answers whether the flag can be edited and whether it is set. A base page with bit 0 set gives
// {false, true}; no base page or an unreadable one leaves the given tick and the choice to the
// user.
QPair<bool, bool> PageFtastModel::FlagState(qint32 basePageId, bool checked) const
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    svFTAST base;
    if (basePageId > 0 && set && set->Read(basePageId, &base) == 0 && (base.Flags & 1))
        return {false, true};
    return {true, checked};
}

QList<QPair<qint32, QString>> PageFtastModel::BasePages() const
{
    QList<QPair<qint32, QString>> pages{{0, QString()}};
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    if (!set)
        return pages;
    // Type 8 takes its base from the pages of type 9 (0x60), the other types from those of type 6
    // (0x40).
    const int baseKind = m_objectType == 8 ? 0x60 : 0x40;
    svFTAST row;
    for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
        if (row.CommonID > 0 && row.State == baseKind)
            pages.append({row.CommonID, row.Name});
    }
    return pages;
}

bool PageFtastModel::nameTaken(const QString& text) const
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    if (!set)
        return false;
    svFTAST row;
    for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
        // Ignores case and the page's own row. Apart from the pair handled below, rows of another
        // kind may carry the same name.
        if (row.CommonID > 0 && row.CommonID != m_currentId && row.State == m_nameKind &&
            row.Name.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Kind 0 covers the rows of the further kind (1) as well.
    if (m_nameKind == 0) {
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
            if (row.CommonID > 0 && row.CommonID != m_currentId && row.State == 1 &&
                row.Name.compare(text, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool PageFtastModel::KeyTaken(qint16 stored) const
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    // 0 stands for no key and may repeat; other keys have to be unique across all kinds.
    if (!set || stored == 0)
        return false;
    svFTAST row;
    for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
        if (row.CommonID > 0 && row.CommonID != m_currentId && quint16(row.MenuKey) == quint16(stored))
            return true;
    }
    return false;
}

// The first failed check shows its message, names the control to focus and returns before the
// record is touched, so a refused page keeps its former record.
bool PageFtastModel::TakeData(int* control)
{
    int local = 0;
    int& focus = control ? *control : local;
    focus = 0;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        DisplayUserMessage(TextNameEmpty, CaptionWarning, MessageBox::IconWarning);
        focus = IdName;
        return false;
    }
    if (nameTaken(trimmed)) {
        DisplayUserMessage(TextNameTaken, CaptionWarning, MessageBox::IconWarning, trimmed);
        focus = IdName;
        return false;
    }
    if (keyNumber < 0 || keyNumber > 9999) {
        DisplayUserMessage(TextKeyRange, CaptionWarning, MessageBox::IconWarning);
        focus = IdKey;
        return false;
    }
    const qint16 stored = MenuKeyToStored(keyNumber);
    if (stored != 0 && KeyTaken(stored)) {
        DisplayUserMessage(TextKeyTaken, CaptionError, MessageBox::IconWarning, keyNumber);
        focus = IdKey;
        return false;
    }
    record.Name = trimmed.left(31);
    record.MenuKey = stored;
    record.Group1 = group.trimmed();
    // A flag locked by the base page is kept; one that is free but not shown is cleared.
    if (!flagEnabled || !m_layout.flagShown)
        flag = flagEnabled ? false : flag;
    // Replaces bit 0 and keeps the others: 7 without the flag becomes 6.
    record.Flags = (record.Flags & ~1) | (flag ? 1 : 0);
    record.BPageID = basePageId;
    return true;
}

// Removes the page-type rows of the function group and writes a new one for types above 0. Type 0
// is stored as no row at all, which Fill reads back as 0.
int PageFtastModel::storePageType()
{
    CDaoUserRecordset* functions = m_doc->recordset(TabFunct);
    if (!functions)
        return -1;
    const int type = pageType < 0 ? 0 : pageType;
    // The definition is read directly, as in the page-type mode of the function core.
    const qint16 savedType = m_doc->currentObjectType();
    m_doc->setCurrentObjectType(20);
    svFUNCT row;
    row.FktFile = PageTypeFile;
    {
        FunctionPageModel reader(m_doc);
        reader.setPageTypeMode(true);
        reader.LoadFunctionDefinition(PageTypeFile, row);
    }
    m_doc->setCurrentObjectType(savedType);
    row.FktID = PageTypeFunction;
    row.FktParameter = QStringLiteral("K%1;").arg(type);
    row.State = row.State1 = 0;
    // The new row takes the place of the one it replaces, else the next free one: a repeated
    // [Index] leaves the group's calls unsorted when generated.
    qint16 place = 0;
    // highest and taken cover the other functions only. With others at 1 and 3 and the old
    // page-type row at 2, the new row gets 2; without an old row it gets 4.
    qint16 highest = 0;
    std::vector<qint16> taken;
    if (record.FktID > 0) {
        // Collected first and deleted afterwards, so that the walk with Read(-1) is over before
        // rows vanish.
        std::vector<qint32> stale;
        svFUNCT old;
        for (int rc = functions->Read(record.FktID, &old); rc == 0; rc = functions->Read(-1, &old)) {
            if (old.FktID == PageTypeFunction) {
                stale.push_back(old.ID);
                if (place == 0)
                    place = old.Index;
            } else {
                highest = std::max(highest, old.Index);
                taken.push_back(old.Index);
            }
        }
        for (qint32 id : stale) {
            if (functions->Del(record.FktID, id, false) < 0)
                return -1;
        }
    }
    if (type > 0) {
        if (record.FktID < 1) {
            // The new group id reaches the table through the page record, so this has to run
            // before Store writes that record.
            record.FktID = m_doc->GetNewMasterID();
            if (record.FktID <= 0)
                return -1;
        }
        row.ParentID = record.FktID;
        row.ID = 0;
        const bool free = place > 0 && std::find(taken.begin(), taken.end(), place) == taken.end();
        row.Index = free ? place : qint16(highest + 1);
        if (functions->Write(0, &row) != 0)
            return -1;
    }
    return 0;
}

int PageFtastModel::Store(qint32 id, bool applyEnabled)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    if (!set)
        return -1;
    // Nothing to do for the same row with an unchanged type unless the caller says apply is
    // enabled. A new page gets through because its id differs from m_currentId, still 0.
    if (id == m_currentId && pageType == m_typeAtFill && !applyEnabled)
        return 0;
    m_currentId = id;
    record.ColorID = 0;
    if (!(m_kind & 0x40)) {
        svColor colour;
        colour.BgColor = quint8(colourIndex);
        if (CDAOColorSet* colours = m_doc->GetColorSet(); colours && colours->Write(0, &colour) == 0)
            record.ColorID = colour.ParentID;
    }
    record.HeadlineID = 0;
    if (!(m_kind & 0x40)) {
        CDaoUserRecordset* headlines = m_doc->recordset(TabHeadlineText);
        // Replaces the text of one language; those read for the others stay in the headline row,
        // which shares the page's id.
        headlineRecord.text(m_language) = headline;
        headlineRecord.ParentID = id;
        headlineRecord.UseCount = 1;
        if (headlines && headlines->Write(id, &headlineRecord) == 0)
            record.HeadlineID = id;
    }
    record.Comment = comment;
    record.BPageID = basePageId;
    if (basePageId != m_countedBase) {
        if (m_uses.ReplaceUse('P', m_countedBase, basePageId) != 0)
            return -1;
        // Updated at once, so a second store with the same base page does not count it again.
        m_countedBase = basePageId;
    }
    if (m_layout.typesTouched && storePageType() != 0)
        return -1;
    record.CommonID = id;
    record.KeyPos = quint8(qBound(0, level, 9));
    if (set->Write(id, &record) != 0)
        return -1;
    m_doc->setCurrentCommand(SheetCommand::Properties);
    m_typeAtFill = pageType;
    modified = false;
    if (graphicPanel() && m_layout.forceShown) {
        // Written only on a difference, so an unticked box without an entry leaves the ini file
        // alone. The record already holds the new key here, and that key names the entry.
        if (forceBkTexts != (readForceBkTexts() == 1)) {
            PrivateProfile ini(ProjectIniPath());
            ini.writeString(QStringLiteral("ForceBkTexts"), QString::number(quint16(record.MenuKey), 16),
                            forceBkTexts ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return 0;
}
