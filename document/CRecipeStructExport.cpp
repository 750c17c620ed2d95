/*
 * Brings the project's stored list of recipe variables up to date and writes a text file
 * describing the recipe layout. Run loads the list into m_items, adds the variables found through
 * the fields, gives each an offset and stores them. The file does not come from m_items: writeFile
 * reads the VRMIBLIST rows and builds two comma-separated texts, one of formats and one of sample
 * values. BrokenText marks the line breaks in them while they grow, and SplitLines cuts at the
 * marks.
 */
#include "CRecipeStructExport.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "CodePage.h"
#include "Database.h"
#include "ExchangeServices.h"
#include "MultiplexState.h"
#include "UserMessages.h"
#include "VariableValueBytes.h"
#include "WaitCursor.h"

#include <QSaveFile>

#include <cerrno>

namespace {

constexpr unsigned TextNoTypeLetter = 83606, TextUnknownRecipeType = 83607;
constexpr int BreakWidth = 32;
constexpr QChar Mark = u'|';

// The text with its break rule: before more is appended, a text of 32 characters past its
// last break gets a mark before its last comma.
struct BrokenText {
    QString text;
    qsizetype lastBreak = 0;
    // Call it before appending, so that a break falls between items and not inside one. With 32
    // characters and the last comma at 29, the mark goes in at 29 and the next break is due at a
    // size of 61.
    void beforeAppend()
    {
        if (text.size() < lastBreak + BreakWidth)
            return;
        const qsizetype comma = text.lastIndexOf(u',');
        // A comma already marked stays as it is (an item longer than a line).
        if (comma < 0 || (comma > 0 && text.at(comma - 1) == Mark))
            return;
        text.insert(comma, Mark);
        lastBreak = comma;
    }
};

int codePageOf(const CVisuDoc& doc)
{
    if (const CCharSet* set = doc.charSet(0))
        return set->codePage();
    if (const CCharSet* set = doc.defaultCharSet())
        return set->codePage();
    return 1252;
}

}  // namespace

CRecipeStructExport::CRecipeStructExport(CVisuDoc* document) : m_doc(document) {}

// The type belongs to the key because each type has its own table, so the same ID can stand for
// different variables.
bool CRecipeStructExport::holds(qint32 mibId, quint8 mibType) const
{
    for (const svMibList& item : m_items)
        if (item.MibID == mibId && item.MibType == mibType)
            return true;
    return false;
}

// The order matters: stored entries are loaded first so that collect can skip them and append new
// ones behind, and the offsets must be final before store writes them. The result is 0 even when
// the file could not be written; writeFile reports that itself.
int CRecipeStructExport::Run()
{
    if (!m_doc || !m_doc->GetDatabase() || !m_doc->GetDatabase()->tableExists(u"VDDIB"))
        return -1;
    WaitCursor wait;
    m_items.clear();
    loadList();
    collect();
    computeOffsets();
    store();
    writeFile();
    return 0;
}

void CRecipeStructExport::loadList()
{
    const qint32 anchor = m_doc->projectInfo().Anker02ID;
    CDaoUserRecordset* list = m_doc->recordset(TabMibList);
    if (!list || anchor <= 0 || !m_doc->GetDatabase()->tableExists(u"VMIBLIST"))
        return;
    svMibList row;
    for (int rc = list->Read(anchor, &row); rc == 0; rc = list->Read(-1, &row))
        m_items.append(row);
}

// Walks the VDDIB rows and follows those whose field has type S or W. A row without a multiplex
// contributes the field's own variable; one with a multiplex contributes the members of its list.
// Rows whose lookups fail are skipped.
void CRecipeStructExport::collect()
{
    const qint32 anchor = m_doc->projectInfo().Anker02ID;
    CDaoUserRecordset fields(VFIELD_Def, m_doc->GetDatabase());
    CDaoUserRecordset multiplexes(VMULTIPLEX_Def, m_doc->GetDatabase());
    CDaoUserRecordset lists(VMIBLIST_Def, m_doc->GetDatabase());
    CDaoUserRecordset ddib(VDDIB_Def, m_doc->GetDatabase());
    CDaoUserRecordset collections(VCOLLECTION_Def, m_doc->GetDatabase());
    auto contribute = [&](qint32 mibId, quint8 mibType) {
        if (holds(mibId, mibType))
            return;
        svMibList item;
        // The anchor may still be missing here; store sets the parent again once it exists.
        item.ParentID = anchor;
        item.MibID = mibId;
        item.MibType = mibType;
        m_items.append(item);
    };
    svDDIB row;
    for (int rc = ddib.Read(-2, &row); rc == 0; rc = ddib.Read(-3, &row)) {
        if (row.ParentID <= 0 || row.FieldID == 0)
            continue;
        svFIELD field;
        if (fields.Read(row.FieldID, &field) != 0 || (field.Type != 'S' && field.Type != 'W'))
            continue;
        if (row.MultiplexID == 0) {
            contribute(field.MibID, field.MibType);
            continue;
        }
        svMULTIPLEX mux;
        if (multiplexes.Read(row.MultiplexID, &mux) != 0 || mux.MuxCount == 0)
            continue;
        // The members are the list [MuxTabID] names, or the named collection's list.
        qint32 list = mux.MuxTabID;
        if (mux.State == multiplexstate::Collection) {
            svCOLLECTION collection;
            list = collections.Read(mux.MuxTabID, &collection) == 0 ? collection.MIBListID : 0;
        }
        svMibList member;
        for (int r = list > 0 ? lists.Read(list, &member) : 1; r == 0; r = lists.Read(-1, &member))
            contribute(member.MibID, member.MibType);
    }
}

// An entry's offset is the sum of the sizes before it: sizes 4, 20 and 2 give offsets 0, 4 and 24.
// An entry of another type, or whose variable or multiplex cannot be read, is dropped and takes no
// space.
void CRecipeStructExport::computeOffsets()
{
    CDaoUserRecordset multiplexes(VMULTIPLEX_Def, m_doc->GetDatabase());
    CDaoUserRecordset* list = m_doc->recordset(TabMibList);
    qint16 sum = 0;
    for (qsizetype i = 0; i < m_items.size();) {
        svMibList& item = m_items[i];
        int size = -1;
        qint32 multiplexId = 0;
        switch (item.MibType) {
        case 'A': {
            svAMIB a;
            if (m_doc->recordset(TabAmib)->Read(item.MibID, &a) == 0) {
                size = VariableValueBytes('A', 0);
                multiplexId = a.MultiplexID;
            }
            break;
        }
        case 'D': {
            svDMIB d;
            if (m_doc->recordset(TabDmib)->Read(item.MibID, &d) == 0) {
                size = VariableValueBytes('D', 0);
                multiplexId = d.MultiplexID;
            }
            break;
        }
        case 'S': {
            svSMIB s;
            if (m_doc->recordset(TabSmib)->Read(item.MibID, &s) == 0) {
                size = VariableValueBytes('S', s.Length);
                multiplexId = s.MultiplexID;
            }
            break;
        }
        default: break;
        }
        // The data area holds every value an indexed variable reaches; a recipe's row holds
        // one value, the one the index names.
        if (size >= 0 && multiplexId != 0) {
            svMULTIPLEX mux;
            size = multiplexes.Read(multiplexId, &mux) == 0 ? size * mux.MuxCount : -1;
        }
        if (size < 0) {
            // An entry without a parent or an ID is removed from memory alone. The index stays put
            // afterwards, since the next entry has moved into this place.
            if (item.ParentID != 0 && item.ID != 0 && list)
                list->Del(item.ParentID, item.ID, false);
            m_items.removeAt(i);
            continue;
        }
        item.Index = sum;
        sum = qint16(sum + size);
        ++i;
    }
}

// The anchor has to exist before the entries are written, as each takes it as its parent. If no
// new ID can be had, nothing is stored.
void CRecipeStructExport::store()
{
    svCommon& info = m_doc->projectInfo();
    if (info.Anker02ID <= 0) {
        const qint32 id = m_doc->GetNewMasterID();
        if (id <= 0)
            return;
        info.Anker02ID = id;
        if (CDaoUserRecordset* set = m_doc->GetProjectInfoSet()) {
            // The row is read before it is written so that its other columns keep their values.
            svCommon row;
            if (set->Read(-2, &row) == 0) {
                row.Anker02ID = id;
                set->Write(-2, &row);
            }
        }
    }
    CDaoUserRecordset* list = m_doc->recordset(TabMibList);
    if (!list)
        return;
    for (svMibList& item : m_items) {
        item.ParentID = info.Anker02ID;
        list->Write(item.ID, &item);
    }
}

// Cuts a long year to two digits: 15.03.2024 becomes 15.03.24, while 15.03.24 stays as it is.
QString CRecipeStructExport::ShortDate(const QString& date)
{
    const qsizetype dot = date.lastIndexOf(u'.');
    if (date.size() > 8 && dot >= 0 && date.size() - dot - 1 > 2)
        return date.left(dot + 1) + date.right(2);
    return date;
}

QStringList CRecipeStructExport::SplitLines(QString text)
{
    if (text.endsWith(u','))
        text.chop(1);
    QStringList lines;
    if (text.startsWith(Mark))
        return {text};
    for (qsizetype mark = text.indexOf(Mark); mark > 0; mark = text.indexOf(Mark)) {
        lines.append(text.left(mark) + text.mid(mark + 1, 1));
        text = text.mid(mark + 2);
    }
    lines.append(text);
    return lines;
}

void CRecipeStructExport::writeFile()
{
    const svCommon& info = m_doc->projectInfo();
    CDaoUserRecordset rows(VRMIBLIST_Def, m_doc->GetDatabase());
    CDaoUserRecordset fields(VFIELD_Def, m_doc->GetDatabase());
    BrokenText structure, data;
    // Appends one sample value of the given length. Digits count up from 0 and the point takes the
    // place of one of them: length 6 with 2 decimals gives 012.45.
    auto positions = [&data](int length, int decimals, bool digits) {
        for (int i = 0; i < length; ++i) {
            data.beforeAppend();
            if (!digits)
                data.text += u'A';
            else if (decimals > 0 && length - decimals == i % 10 + 1)
                data.text += u'.';
            else
                data.text += QChar(u'0' + i % 10);
        }
        data.text += u',';
    };
    // Kept across the rows on purpose of the fallback below: an A row that yields no letter takes
    // that of the A row before it, and N with a warning when there is none.
    QChar letter;
    svRMIBLIST row;
    for (int rc = rows.Read(-2, &row); rc == 0; rc = rows.Read(-3, &row)) {
        if (row.ParentID <= 1)
            continue;
        structure.beforeAppend();
        switch (row.MibType) {
        case 'S':
            structure.text += QStringLiteral("%1A,").arg(row.Length);
            positions(row.Length, 0, false);
            break;
        case 'D':
            structure.text += QStringLiteral("2T,");
            positions(row.Length, 0, true);
            break;
        case 'A': {
            int display = 0;
            svFIELD field;
            // State serves as the ID of a field here. If it cannot be read, display stays 0 and
            // the variable's type decides the letter.
            if (row.State > 0 && fields.Read(row.State, &field) == 0)
                display = field.Display;
            svAMIB a;
            if (m_doc->recordset(TabAmib)->Read(row.MibID, &a) != 0)
                a = svAMIB();
            int length = row.Length;
            int decimals = a.DecimalSet;
            QChar found;
            if (display == 2) {
                if (a.Type < 3)
                    found = u'X';
            } else if (display == 3) {
                if (a.Type < 3) {
                    found = u'T';
                    length = 2;
                    decimals = 0;
                }
            } else if (display == 7 || display == 15) {
                found = u'T';
                decimals = 0;
            } else {
                switch (a.Type) {
                case 1: found = u'N'; break;
                case 2: found = u'U'; break;
                case 3:
                case 4: found = u'D'; break;
                case 11: found = u'F'; break;
                default: break;
                }
            }
            if (!found.isNull())
                letter = found;
            else if (letter.isNull()) {
                letter = u'N';
                DisplayInfoMessage(TextNoTypeLetter, CaptionWarning, row.Name);
            }
            // Length 6, letter N and 2 decimals give 6N.2, and without decimals 6N, alone.
            structure.text += QString::number(length) + letter;
            structure.text += decimals != 0 ? QStringLiteral(".%1,").arg(QChar(u'0' + decimals)) : QStringLiteral(",");
            positions(length, decimals, true);
            break;
        }
        default:
            DisplayInfoMessage(TextUnknownRecipeType, CaptionWarning, row.Name);
            // Leaves before the file is opened, so an earlier export stays untouched.
            return;
        }
    }

    QString text = QStringLiteral("[RCPT_STRUCT]\n");
    text += QStringLiteral("NAME=\t\t\t\"%1\"\n").arg(m_doc->GetProjectName().left(8));
    text += QStringLiteral("DATE=\t\t\t\"%1\"\n").arg(ShortDate(info.Date));
    text += QStringLiteral("COM=\t\t\t\"%1\"\n").arg(info.Comment.left(20));
    const QStringList structureLines = SplitLines(structure.text);
    // The keyword stands on the first line; the others are indented with tabs to match.
    for (qsizetype i = 0; i < structureLines.size(); ++i)
        text += (i == 0 ? QStringLiteral("STRUCTUR=\t\t\"") : QStringLiteral("\t\t\t\"")) + structureLines.at(i)
                + QStringLiteral("\"\n");
    text += QStringLiteral("\n[RCPT_0000]\n");
    const QStringList dataLines = SplitLines(data.text);
    for (qsizetype i = 0; i < dataLines.size(); ++i)
        text += (i == 0 ? QStringLiteral("DATA=\t\t\t\"") : QStringLiteral("\t\t\t\"")) + dataLines.at(i)
                + QStringLiteral("\"\n");

    // No separator is added, so the project folder must already end with one.
    const QString path = m_doc->GetProjectFolder() + m_doc->GetProjectName() + QStringLiteral(".rec");
    const QByteArray bytes = codepage::encode(text, codePageOf(*m_doc));
    QSaveFile file(path);
    // Without the fallback, opening fails where no temporary file can be made, instead of
    // overwriting the target in place. The old file is thus replaced only by a successful commit.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        // The code is saved before cancelWriting can change errno; EIO stands in when none was
        // set.
        const int code = errno ? errno : EIO;
        file.cancelWriting();
        DisplayFileError(path, code);
    }
}

void installRecipeStructExport()
{
    // Each call gets its own exporter, and the result of Run is not passed on.
    exchangeServices().RecipeStructExport = [](CVisuDoc* document) {
        CRecipeStructExport run(document);
        run.Run();
    };
}
