// The message writers of the Excel import: error and status messages with their texts
// and the variables their texts refer to.
#include "CExcelImport.h"
#include "ExcelImportState.h"

#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "OutText.h"

#include <algorithm>
#include <vector>

using namespace excelimport;

namespace {

constexpr unsigned TextDuplicate = 5681;
constexpr unsigned TextBitClash = 62954;
constexpr unsigned TextRenamed = 5694;
constexpr unsigned TextReplaced = 5695;

struct Reference {
    qint32 id = 0;
    char type = 0;
};

// A stretch of a Text cell: plain text (type 0), a reference by name that was found
// (its variable), or a stored marker such as {#A} (text: the marker; no variable named).
struct TextPiece {
    QString text;
    char type = 0;
    qint32 id = 0;
    bool marker = false;
};

// The stored form of a reference to an object of the type.
QString markerOf(char type)
{
    const char letter = type == 'A' || type == 'D' || type == 'S' ? type : '?';
    return QStringLiteral("{#%1}").arg(QLatin1Char(letter));
}

CDAOStructSet& variablesOf(char type, CDAOStructSet& dmib, CDAOStructSet& amib, CDAOStructSet& smib)
{
    return type == 'D' ? dmib : type == 'A' ? amib : smib;
}

// The variable list of a message's text, in the order of its brace pairs.
QList<Reference> storedReferences(CDAOStructSet& list, qint32 listId)
{
    std::vector<svMibList> rows;
    svMibList row;
    if (listId > 0)
        for (int rc = list.Read(listId, &row); rc == 0; rc = list.Read(-1, &row))
            rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [](const svMibList& a, const svMibList& b) { return a.Index < b.Index; });
    QList<Reference> refs;
    for (const svMibList& r : rows)
        refs.append({r.MibID, char(r.MibType)});
    return refs;
}

// The Text cell read from left to right: "{D#", "{A#" or "{S#" opens a reference by name up
// to the next "}" (a name that is not found leaves nothing), "{#" a stored marker; an
// opener without its "}" and everything else is plain text, without its braces.
QList<TextPiece> textPieces(const QString& text, CDAOStructSet& dmib, CDAOStructSet& amib, CDAOStructSet& smib)
{
    QList<TextPiece> pieces;
    // A brace outside a reference goes, as the message sheet's editor drops it from typed
    // and pasted text: every brace of a stored text opens or closes one reference, and a
    // pair without a list row would shift every later reference in the sheet.
    const auto plain = [&](QString part) {
        part.remove(u'{');
        part.remove(u'}');
        if (!part.isEmpty())
            pieces.append({part});
    };
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype next = -1;
        char type = 0;
        for (char t : {'D', 'A', 'S', '#'}) {
            const QString opener = t == '#' ? QStringLiteral("{#") : QStringLiteral("{%1#").arg(QLatin1Char(t));
            const qsizetype p = text.indexOf(opener, at);
            if (p >= 0 && (next < 0 || p < next)) {
                next = p;
                type = t;
            }
        }
        const qsizetype nameAt = next + (type == '#' ? 2 : 3);
        const qsizetype close = next < 0 ? -1 : text.indexOf(u'}', nameAt);
        if (close < 0) {
            plain(text.mid(at));
            break;
        }
        plain(text.mid(at, next - at));
        at = close + 1;
        if (type == '#') {
            pieces.append({text.mid(next, at - next), '?', 0, true});
            continue;
        }
        const QString name = text.mid(nameAt, close - nameAt);
        svDMIB d;
        svAMIB a;
        svSMIB s;
        int rc;
        qint32 id;
        if (type == 'D') {
            rc = dmib.Find(QStringLiteral("[Name]"), name, &d, true);
            id = d.CommonID;
        } else if (type == 'A') {
            rc = amib.Find(QStringLiteral("[Name]"), name, &a, true);
            id = a.CommonID;
        } else {
            rc = smib.Find(QStringLiteral("[Name]"), name, &s, true);
            id = s.CommonID;
        }
        if (rc == 0 && id > 0)
            pieces.append({QString(), type, id, false});
    }
    return pieces;
}

}  // namespace

void CExcelImport::messageLoop(ImportKind k, bool (CExcelImport::*store)(const svImportMsg&))
{
    replaceLoop();
    const KindState& state = kind(k);
    if (!state.enabled || !state.import)
        return;
    for (size_t i = 0; i < state.messages.size() && !m_cancelled; ++i) {
        if (i >= state.checked.size() || !state.checked[i])
            continue;
        const svImportMsg& row = state.messages[i];
        if (row.BitOffset != -1 && m_loop->bitOffsets.contains(row.BitOffset)) {
            if (!(m_loop->lastDuplicate & 8)) {
                m_loop->lastDuplicate = ask(TextDuplicate, {word(wordA(k)), row.Name, word(wordB(k))});
                if (m_cancelled)
                    break;
            }
            if ((m_loop->lastDuplicate & 7) == 3)
                continue;
        }
        if ((this->*store)(row))
            m_loop->bitOffsets.insert(row.BitOffset);
    }
}

void CExcelImport::ImportErrorMsgRows()
{
    messageLoop(ImportKind::ErrorMsg, &CExcelImport::StoreErrorMsg);
}

void CExcelImport::ImportStatusMsgRows()
{
    messageLoop(ImportKind::StatusMsg, &CExcelImport::StoreStatusMsg);
}

bool CExcelImport::StoreErrorMsg(const svImportMsg& row)
{
    return storeMessage(ImportKind::ErrorMsg, row);
}

bool CExcelImport::StoreStatusMsg(const svImportMsg& row)
{
    return storeMessage(ImportKind::StatusMsg, row);
}

bool CExcelImport::storeMessage(ImportKind k, const svImportMsg& row)
{
    const bool error = k == ImportKind::ErrorMsg;
    CDAOStructSet& set = error ? m_sets->errorMsg : m_sets->statusMsg;
    CDAOStructSet& texts = error ? m_sets->errorText : m_sets->statusText;
    svERRORMSG rec, old;
    svERRORMSG_TEXT textDefault;
    if (set.Read(0, &rec) != 0 || texts.Read(0, &textDefault) != 0)
        return false;

    // Messages are matched by bit offset, not by name.
    bool overwrite = false;
    const bool exists =
        row.BitOffset != -1 && set.Find(QStringLiteral("[BitOffset]"), long(row.BitOffset), &old, true) == 0;
    if (exists) {
        if (m_loop->firstNewId && old.CommonID >= m_loop->firstNewId) {
            overwrite = (m_loop->lastDuplicate & 7) == 1;
        } else {
            if (!(m_loop->lastClash & 8)) {
                // The stored message holds the row's bit offset: name it, and by what it clashes.
                m_loop->lastClash = ask(TextBitClash, {word(wordA(k)), old.Name, int(row.BitOffset), row.Name,
                                                       old.Name, row.Name});
                if (m_cancelled)
                    return false;
            }
            const int action = m_loop->lastClash & 7;
            if (action == 3)
                return false;
            overwrite = action == 1;
        }
    }
    if (overwrite) {
        rec.CommonID = old.CommonID;
    } else {
        rec.CommonID = newId();
        if (!m_checking && rec.CommonID <= 0)
            return false;
    }

    rec.Name = row.Name;
    svERRORMSG named;
    if (set.Find(QStringLiteral("[Name]"), row.Name, &named, true) == 0 &&
        (!overwrite || named.CommonID != old.CommonID))
        MakeNameUnique(set, rec.Name);
    const bool renamed = rec.Name != row.Name;

    rec.Comment = row.Comment;
    if (!row.Group1.isEmpty()) {
        QString group = row.Group1;
        storeGroup(group);
        rec.Group1 = group;
    }
    rec.Prio = row.Prio;
    rec.ErrorNumber = row.ErrorNumber;
    StoreMsgText(error, rec, row, overwrite ? &old : nullptr);
    rec.ErrorGroup = qint16(row.Flags & m_doc->MessageFlagMask(k));

    rec.PVID = 0;
    rec.BitOffset = -1;
    if (row.BitOffset != -1 && m_defaultStationId) {
        rec.PVID = error ? m_station.FaultBitArrayPCID : m_station.OperationBitArrayPCID;
        svPC array;
        if (rec.PVID > 0 && m_sets->pc.Read(rec.PVID, &array) == 0 &&
            quint16(array.Length) > quint16(row.BitOffset))
            rec.BitOffset = row.BitOffset;
    }
    if (overwrite) {
        rec.FktID = old.FktID;
        rec.FktState = old.FktState;
        rec.ColorID = old.ColorID;
        rec.HelpID = old.HelpID;
    }
    if (m_checking)
        return true;
    if (set.Write(rec.CommonID, &rec) != 0)
        return false;
    // The bit array is a use of the message, as the recount and the delete take it.
    if (rec.PVID > 0)
        m_sets->pc.MoveCounter(rec.PVID, 1);
    if (renamed)
        line(TextRenamed, {word(wordC(k)), row.Name, rec.Name}, OutWarning);
    if (overwrite)
        line(TextReplaced, {word(wordC(k)), old.Name, int(old.BitOffset), rec.Name});
    else
        storedLine(k, false, rec.Name);
    return true;
}

void CExcelImport::StoreMsgText(bool error, svERRORMSG& msg, const svImportMsg& row, const svERRORMSG* replaced)
{
    // What the replaced message's text refers to, read before its delete takes it: a stored
    // marker of the row (the export writes a reference so) may still stand for it.
    const QList<Reference> stored =
        replaced ? storedReferences(m_sets->mibList, replaced->DDIBID) : QList<Reference>();
    if (replaced && !m_checking) {
        // The new row takes the functions and the help page over: the delete of the old one
        // leaves them, and their uses, as they are.
        svERRORMSG kept = *replaced;
        kept.FktID = 0;
        kept.HelpID = 0;
        CDAOStructSet& messages = error ? m_sets->errorMsg : m_sets->statusMsg;
        if (kept.CommonID > 0 && messages.Write(kept.CommonID, &kept) == 0)
            m_doc->DeleteMessage(error ? 'E' : 'F', kept.CommonID);
    }

    const QList<TextPiece> pieces = textPieces(row.Text, m_sets->dmib, m_sets->amib, m_sets->smib);
    // The n-th brace pair of a stored text belongs to the n-th row of its variable list (the
    // message sheet edits and counts them so). Stored markers keep the replaced message's
    // variables when the text's references line up with its list, each marker on a row of
    // its kind; otherwise no variable stands behind them and they go, as a name that is not
    // found goes: a pair without a row would shift every later reference in the sheet.
    qsizetype references = 0;
    bool keep = false;
    for (const TextPiece& piece : pieces) {
        if (piece.type == 0)
            continue;
        if (piece.marker)
            keep = true;
        ++references;
    }
    keep = keep && references == stored.size();
    if (keep) {
        qsizetype at = 0;
        for (const TextPiece& piece : pieces) {
            if (piece.type == 0)
                continue;
            // The sheet places variables only: another letter has no counter here.
            const char type = stored[at].type;
            if (piece.marker && (markerOf(type) != piece.text || (type != 'A' && type != 'D' && type != 'S')))
                keep = false;
            ++at;
        }
    }

    QList<Reference> refs;
    QString built;
    QString markers;
    for (const TextPiece& piece : pieces) {
        if (piece.type == 0) {
            built += piece.text;
            continue;
        }
        if (piece.marker && !keep)
            continue;
        const Reference ref = piece.marker ? stored[refs.size()] : Reference{piece.id, piece.type};
        const QString marker = markerOf(ref.type);
        built += marker;
        markers += marker;
        refs.append(ref);
        if (!m_checking)
            variablesOf(ref.type, m_sets->dmib, m_sets->amib, m_sets->smib).MoveCounter(ref.id, 1);
    }

    CDAOStructSet& texts = error ? m_sets->errorText : m_sets->statusText;
    svERRORMSG_TEXT rec;
    texts.Read(0, &rec);
    const int slot = std::clamp(m_doc->CurrentLanguage() - 1, 0, 31);
    for (int i = 0; i < 32; ++i)
        rec.text(i) = i == slot ? built : markers;
    rec.ParentID = msg.CommonID;
    rec.UseCount = 1;
    msg.TextID = msg.CommonID;
    if (!m_checking && msg.CommonID > 0)
        texts.Write(msg.CommonID, &rec);
    if (refs.isEmpty())
        return;
    msg.DDIBID = msg.CommonID;
    if (m_checking)
        return;
    for (qsizetype i = 0; i < refs.size(); ++i) {
        svMibList entry;
        entry.ParentID = msg.CommonID;
        entry.Index = qint16(i);
        entry.MibID = refs[i].id;
        entry.MibType = quint8(refs[i].type);
        m_sets->mibList.Write(0, &entry);
    }
}
