// Binding, dispatch, the use check and the savepoint around each object.
#include "CDelete.h"

#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "Database.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "ProjectSchema.h"
#include "Statement.h"
#include "Transaction.h"
#include "UserMessages.h"

namespace {

// Turns a type or table code into the routine that deletes one object, and keeps or takes back its
// work. Apart from PLC variables, left to the document, and groups, which go member by member, a
// request runs through dispatchTable into guarded, which opens a savepoint, calls runKind and
// commits only on result 1. Kind routines note lost uses with release in m_staged; nested guarded
// calls leave them there, and the outermost one hands them to m_uses once its object is gone.
// Commit on m_uses follows at rebinding or destruction, not per object.
constexpr unsigned TextUsed = 51552;
constexpr unsigned TextConfirm = 51535;
constexpr unsigned TextOpenInView = 61456;
constexpr unsigned TextOpenInViewLine = 62854;
constexpr unsigned TextRemovalFailed = 62851;
constexpr int IDOK = 1;

// Codes from 128 up have no letter; failureLine names their objects by the id alone.
constexpr int kStation = 146;
constexpr int kMultiplex = 132;

// Object type code -> table code; 0 for types that cannot be deleted here.
int tableOfType(int type)
{
    switch (type) {
    case 2: return 'E';
    case 3: return 'F';
    case 4: return 'I';
    case 5: case 6: case 8: case 9: case 58: return 'P';
    case 10: case 11: return 'Z';
    case 13: case 14: return 'T';
    case 15: case 16: return 'G';
    case 17: return 'B';
    case 18: return 'p';
    case 19: return 'H';
    case 20: case 22: return 'D';
    case 23: return 'A';
    case 24: return 'C';
    case 25: return 'S';
    case 26: return 'N';
    case 27: return 'U';
    case 28: return 'R';
    case 55: return 'M';
    case 56: return 'L';
    case 57: return 'X';
    // Both ends count: type 30 and type 48 give 146, while 49 gives 0 and DeleteByType answers -1.
    default: return type >= 30 && type <= 48 ? kStation : 0;
    }
}

}  // namespace

CDelete::CDelete(ObjectDeleteDocument* doc)
{
    if (doc)
        Begin(doc, true, false, true);
}

CDelete::~CDelete()
{
    if (m_doc && m_uses)
        m_uses->Commit();
}

void CDelete::Begin(ObjectDeleteDocument* doc, bool checkUse, bool hardDelete, bool interactive)
{
    // A deleter bound again first hands over what its earlier deletions released.
    if (m_doc && m_uses)
        m_uses->Commit();
    m_doc = doc;
    m_checkUse = checkUse;
    m_hardDelete = hardDelete;
    m_interactive = interactive;
    m_quiet = !interactive;
    m_askOnce = true;
    m_confirmText = TextConfirm;
    m_staged.clear();
    m_uses = doc ? doc->NewUseCounts() : nullptr;
}

void CDelete::DropReleases()
{
    // m_uses may already hold releases of finished deletions, so emptying the staged list is not
    // enough; a fresh counter object replaces it without a Commit.
    m_staged.clear();
    if (m_doc)
        m_uses = m_doc->NewUseCounts();
}

int CDelete::DeleteByType(int type, long id, bool ask)
{
    // A group deletion left interactive off on a deleter that was bound interactive.
    if (m_interactive == m_quiet)
        m_interactive = true;
    if (id == 0)
        return 0;
    if (id < 0 || !m_doc)
        return -1;
    const int code = tableOfType(type);
    if (code == 0)
        return -1;
    m_askOnce = ask;
    if (code == 'U')
        return m_doc->DeletePlcVariable(qint32(id), m_interactive);
    return dispatchTable(code, id);
}

int CDelete::DeleteByTable(int code, long id, bool ask)
{
    if (id == 0)
        return 0;
    if (id < 0 || !m_doc)
        return -1;
    // A code that passed through a signed byte arrives negative: -110 & 0xFF is 146, the station.
    // The mask also turns the internal code 'X' | 0x100 into plain 'X', so callers cannot reach
    // it.
    code &= 0xFF;
    switch (code) {
    case 'X': case 'N': case 'L': case 'P': case 'E': case 'F': case 'I': case 'D': case 'A': case 'S':
    case 'T': case 'G': case 'B': case 'p': case 'H': case 'C': case 'M': case 'Z': case 'R': case kStation:
    case kMultiplex:
        break;
    case 'U':
        m_askOnce = ask;
        return m_doc->DeletePlcVariable(qint32(id), true);
    default:
        return -1;
    }
    m_askOnce = ask;
    return dispatchTable(code, id);
}

int CDelete::dispatchTable(int code, long id)
{
    // A group gets no savepoint around the whole: its members are deleted one by one, so one that
    // fails does not bring back those already gone.
    if (code == 'X')
        return DeleteGroup(id);
    const int rc = guarded(code, id);
    if (code == kMultiplex)
        return rc == 1 ? 0 : -1;  // the removal's own answer: 0 done, -1 no such row
    return rc;
}

int CDelete::guarded(int code, long id)
{
    dao::Database* db = m_doc->GetProjectDatabase();
    if (!db)
        return -1;
    // Releases noted before this call belong to an enclosing deletion. With 3 staged by a recipe
    // and 2 added by its page, a failing page cuts the list back to 3.
    const std::size_t mark = m_staged.size();
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db->handle());
    dao::Transaction tx(*db);
    int rc = kFailed;
    if (tx.isActive()) {
        ++m_depth;
        rc = runKind(code, id);
        --m_depth;
        if (rc == 1 && !tx.commit())
            rc = kFailed;
    }
    if (rc != 1) {
        // A refusal wrote nothing: ending its savepoint keeps every cache of the database,
        // which a rollback would make read again (once per refused object of a selection).
        if (rc == 0 && tx.isActive() && sqlite3_total_changes64(db->handle()) == changesBefore)
            tx.commit();
        else
            tx.rollback();
        m_staged.resize(mark);
    } else if (m_depth == 0) {
        for (const auto& [type, object] : m_staged) {
            if (m_uses)
                m_uses->RemoveUse(type, object);
        }
        m_staged.clear();
    }
    // Inside another deletion kFailed goes up unchanged, so the caller can tell it from a plain -1
    // and fail too; only the outermost call writes the line and answers -1.
    if (rc == kFailed && m_depth == 0) {
        failureLine(code, id);
        return -1;
    }
    return rc;
}

int CDelete::runKind(int code, long id)
{
    // A routine that fails before it has read its row must not be reported under the previous
    // object's name.
    m_currentName.clear();
    switch (code) {
    case 'P': return DeletePage(id);
    case 'E': case 'F': case 'I': return DeleteMessage(code, id);
    case 'D': return DeleteDigitalVariable(id);
    case 'A': return DeleteAnalogVariable(id);
    case 'S': return DeleteStringVariable(id);
    case 'T': return DeleteTextList(id);
    case 'G': return DeleteGraphicList(id);
    case 'B': case 'p': return DeleteScaled(code, id);
    case 'H': return DeleteTrend(id);
    case 'C': return DeleteCurve(id);
    case 'M': return DeleteKeyAssignment(id);
    case 'Z': return DeletePrintRecord(id);
    case 'R': return DeleteRecipe(id);
    case 'N': return DeleteCollection(id);
    case kStation: return DeleteStation(id);
    case 'L': return DeleteLanguage(id);
    case 'X' | 0x100: return RemoveGroupRows(id);
    case kMultiplex: {
        const int rc = DeleteMultiplex(id);
        // DeleteMultiplex answers 0 for done, which guarded would take for a refusal and roll
        // back, so 0 becomes 1 here and 1 becomes -1.
        return rc == 0 ? 1 : rc == 1 ? -1 : rc;
    }
    default: return -1;
    }
}

bool CDelete::CanDelete(int useCount, const QString& name)
{
    if (useCount >= 1) {
        if (m_interactive) {
            DisplayUserMessage(TextUsed, 0, 0, name, QString::number(useCount));
        } else if (m_quiet || m_inGroup) {
            // A refusal in a group deletion is never silent: the user asked for the group.
            QString format = loadText(TextUsed);
            format.replace(QLatin1Char('\n'), QLatin1Char(' '));
            outtext(formatMessage(format, {name, QString::number(useCount)}), 2, 2);
        }
        return false;
    }
    if (m_askOnce) {
        // Cleared before the box, so that objects deleted along with this one raise no second
        // question.
        m_askOnce = false;
        if (DisplayUserMessage(m_confirmText, CaptionWarning, 1) != IDOK)
            return false;
    }
    return true;
}

bool CDelete::IsOpenInView(int code, long id)
{
    if (!m_doc->ActivateViewForPage(qint32(id)))
        return false;
    if (!m_inGroup) {
        DisplayUserMessage(TextOpenInView, CaptionWarning, 0);
        return true;
    }
    // The user asked for the whole group: one line per member left, no box.
    QString name = QString::number(id);
    if (CDaoUserRecordset* rows = set(code); rows && code == 'P') {
        svFTAST page;
        if (rows->Read(id, &page) == 0)
            name = page.Name;
    } else if (rows && code == 'Z') {
        svPRINTRECORD record;
        if (rows->Read(id, &record) == 0)
            name = record.Name;
    }
    outtext(formatMessage(loadText(TextOpenInViewLine), {name}), 2, 2);
    return true;
}

void CDelete::failureLine(int code, long id)
{
    QString name = m_currentName;
    if (name.isEmpty())
        name = code < 128 ? QStringLiteral("%1%2").arg(QChar(code)).arg(id) : QString::number(id);
    outtext(formatMessage(loadText(TextRemovalFailed), {name}), 2, 2);
}

void CDelete::release(int type, long id)
{
    // An id of 0 stands for no reference, so callers pass their fields without testing them.
    if (id > 0)
        m_staged.emplace_back(qint16(type & 0xFF), id);
}

CDaoUserRecordset* CDelete::set(int code) const { return m_doc->GetRecordsetForType(code); }

int CDelete::removeRows(int code, long owner)
{
    if (owner <= 0)
        return 0;
    CDaoUserRecordset* rows = set(code);
    if (!rows)
        return kFailed;
    // An answer that is not negative counts as done, so an owner without rows does not stop the
    // deletion.
    const int rc = rows->Del(owner, 0, m_hardDelete);
    return rc < 0 ? kFailed : 0;
}

void CDelete::finish(int code, long /*id*/)
{
    if (CNameList* names = m_doc->GetNameListForType(code))
        names->OnUpdate();
}

int CDelete::TrimRecordset(int n)
{
    if (!m_doc)
        return 0;
    CDaoUserRecordset* rows = m_doc->GetRecipeListSet();
    dao::Database* db = m_doc->GetProjectDatabase();
    if (!rows || !db || rows->OpenTest() != 0)
        return 0;
    rows->Requery();
    const long count = rows->GetRecordCount();
    if (count <= 2 || n <= 1)
        return 0;
    // n - 1 times "the row after the first goes": the rows at positions 1 .. n-1.
    dao::Error error;
    dao::Statement* st = db->statement(
        "DELETE FROM [VRMIBLIST] WHERE rowid IN (SELECT rowid FROM [VRMIBLIST] ORDER BY rowid LIMIT ? OFFSET 1)",
        &error);
    if (!st)
        return 0;
    // With n = 4 the limit is 3 after an offset of 1: the second to fourth rows go, the first and
    // any from the fifth on stay.
    st->bindInt(1, qint64(n) - 1);
    st->step();
    st->reset();
    // The statement went past the recordset, so the database is told of the change and the rows
    // are queried again.
    db->noteAllChanged();
    rows->Requery();
    return 0;
}
