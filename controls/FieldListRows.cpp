/*
 * Keeps list entries in memory between reading and writing them back. Rows, texts and codes are
 * parallel arrays: index n means the same entry in all three, so every insertion or removal must
 * touch each of them. Fill loads an owner's entries, the edit methods change them under the rules
 * for ranges, and Store replaces the stored entries with the ones in memory. The arrays sit in a
 * shared block, so lists joined by ShareArrays see each other's edits at once, while document and
 * language stay separate.
 */
#include "FieldListRows.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "RangeRule.h"
#include "SchemaLists.h"
#include "Transaction.h"

FieldListRows::FieldListRows() : m_data(std::make_shared<Data>()) {}

void FieldListRows::Init(CVisuDoc* doc)
{
    // The arrays are emptied inside the shared block, so a list sharing them is emptied as well.
    // The language changes just when there is a document, and a current language of 0 becomes 1.
    m_doc = doc;
    m_data->rows.RemoveAll();
    m_data->texts.clear();
    m_data->codes.clear();
    if (doc)
        m_language = std::max<int>(1, doc->currentLanguage());
}

bool FieldListRows::numbered() const
{
    const int family = m_doc ? m_doc->deviceFamily() : 0;
    return family == 1 || family == 2;
}

const FieldListRow* FieldListRows::GetRow(int n) const
{
    return n >= 0 && n < m_data->rows.GetSize() ? m_data->rows.GetAt(n) : nullptr;
}

QString FieldListRows::GetText(int n, int language) const
{
    if (language < 1 || language > 32 || n < 0 || n >= m_data->texts.size())
        return QString();
    // Languages count from 1 and the text slots from 0, so language 1 reads slot 0.
    return m_data->texts[n].text(language - 1);
}

void FieldListRows::SetText(int n, const QString& text)
{
    if (n >= 0 && n < m_data->texts.size() && m_language >= 1 && m_language <= 32)
        m_data->texts[n].text(m_language - 1) = text;
}

int FieldListRows::characterCode(int n) const { return n >= 0 && n < m_data->codes.size() ? m_data->codes[n] : 0; }

void FieldListRows::setCharacterCode(int n, int code)
{
    if (n >= 0 && n < m_data->codes.size())
        m_data->codes[n] = code;
}

int FieldListRows::insertSorted(const FieldListRow& row, const svTMIB_TEXT& text)
{
    FieldListRowArray& rows = m_data->rows;
    int at = 0;
    // Equal first values are passed over, so a new entry lands behind those already there: with
    // first values 0, 5, 5 another 5 goes to index 3.
    while (at < rows.GetSize() && rows.GetAt(at)->First <= row.First)
        ++at;
    rows.InsertAt(at, &row);
    m_data->texts.insert(at, text);
    // The code starts at 0, which means none; a caller that has one sets it at the returned index.
    m_data->codes.insert(at, 0);
    return at;
}

int FieldListRows::Fill(long ownerId)
{
    m_data->rows.RemoveAll();
    m_data->texts.clear();
    m_data->codes.clear();
    m_data->recordIds.clear();
    m_data->textIds.clear();
    m_data->owner = ownerId;
    if (ownerId <= 0 || !m_doc)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabTmibTab);
    CDaoUserRecordset* texts = m_doc->recordset(TabTmibText);
    if (!set || !texts)
        return -1;
    const int family = m_doc->deviceFamily();
    // The entries are read to the end before any text is fetched. Read with -1 steps to the next
    // record; 1 marks the end, and another nonzero result is a failure.
    std::vector<FieldListRow> read;
    svTMIBTAB record;
    int rc = set->Read(ownerId, &record);
    for (; rc == 0; rc = set->Read(-1, &record)) {
        m_data->recordIds.append(record.ID);
        m_data->textIds.append(record.IndexID);
        FieldListRow row{record.ParentID, record.ID, record.First, record.Last, record.IndexID, record.State};
        if (record.State == FieldEntryState::Default) {
            // Default entries are left out for family 1, and for family 2 when their IndexID is
            // negative. Elsewhere they stay, with the unset marker in place of the stored range.
            if (family == 1 || (family == 2 && record.IndexID < 0))
                continue;
            row.First = row.Last = qint16(UnsetRange);
        }
        read.push_back(row);
    }
    if (rc != 1)
        return -1;
    for (const FieldListRow& row : read) {
        svTMIB_TEXT text;
        // Only a negative result is a failure here; a text that is not found leaves the entry with
        // an empty one.
        if (row.IndexID > 0 && texts->Read(row.IndexID, &text) < 0)
            return -1;
        const int at = insertSorted(row, text);
        // The code is the first UTF-16 unit of the first language's text, so "A" gives 65. Store
        // turns it back into that text.
        if (row.State == FieldEntryState::Character && !text.Text_00.isEmpty())
            m_data->codes[at] = text.Text_00.at(0).unicode();
    }
    if (numbered())
        RenumberRanges();
    return 0;
}

int FieldListRows::Store(long ownerId)
{
    if (!m_doc || !m_doc->GetDatabase() || !m_doc->recordset(TabTmibTab) || !m_doc->recordset(TabTmibText))
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabTmibTab);
    CDaoUserRecordset* texts = m_doc->recordset(TabTmibText);
    // A failure leaves the entries in memory as they were, ids included.
    const QVector<svTMIB_TEXT> savedTexts = m_data->texts;
    FieldListRowArray savedRows;
    savedRows.Copy(m_data->rows);
    dao::Transaction tx(*m_doc->GetDatabase());
    auto fail = [&] {
        tx.rollback();
        m_data->texts = savedTexts;
        m_data->rows.Copy(savedRows);
        set->Requery();
        texts->Requery();
        return -1;
    };
    if (!tx.isActive())
        return -1;

    // The old entries and their texts go first; all are written anew.
    std::vector<qint32> oldTexts;
    svTMIBTAB record;
    int rc = set->Read(ownerId, &record);
    for (; rc == 0; rc = set->Read(-1, &record))
        oldTexts.push_back(record.IndexID);
    if (rc != 1)
        return fail();
    if (!oldTexts.empty()) {
        for (qint32 textId : oldTexts)
            if (textId > 0 && texts->Del(textId, 0, false) < 0)
                return fail();
        if (set->Del(ownerId, 0, false) < 0)
            return fail();
        set->Requery();
        texts->Requery();
    }

    const int readCount = int(m_data->textIds.size());
    QVector<qint32> recordIds;
    QVector<qint32> textIds;
    for (int i = 0; i < m_data->rows.GetSize(); ++i) {
        FieldListRow* row = m_data->rows.GetAt(i);
        svTMIB_TEXT& text = m_data->texts[i];
        // A code of 0 leaves the text as it is, so a character entry without a code keeps what was
        // typed or read.
        if (row->State == FieldEntryState::Character && m_data->codes[i] != 0)
            text.Text_00 = QString(QChar(m_data->codes[i]));
        qint32 textId = i < readCount - 1 ? m_data->textIds[i] : 0;
        if (textId <= 0)
            textId = m_doc->GetNewMasterID();
        if (textId <= 0)
            return fail();
        text.ParentID = textId;
        text.UseCount = 1;
        if (texts->Add(&text) != 0)
            return fail();
        svTMIBTAB out;
        out.ParentID = qint32(ownerId);
        out.ID = 0;
        out.First = row->First;
        out.Last = row->Last;
        out.IndexID = textId;
        out.State = row->State;
        if (set->Write(0, &out) != 0)
            return fail();
        // The row takes the ids just written; if a later entry fails, the saved rows bring the old
        // ones back.
        row->ParentID = out.ParentID;
        row->ID = out.ID;
        row->IndexID = textId;
        recordIds.append(out.ID);
        textIds.append(textId);
    }
    if (!tx.commit())
        return fail();
    m_data->owner = ownerId;
    m_data->recordIds = recordIds;
    m_data->textIds = textIds;
    return 0;
}

int FieldListRows::InsertField(const QString& text, int first, int last, int state)
{
    FieldListRowArray& rows = m_data->rows;
    const int count = rows.GetSize();
    if (count == 0) {
        // Characters of a semigraphic object have positions, never a default entry.
        if (!numbered() && state != FieldEntryState::Character) {
            first = last = UnsetRange;
            state = FieldEntryState::Default;
        }
    } else {
        for (int i = 0; i < count; ++i)
            if (rows.GetAt(i)->First == first)
                return -1;
        // p is the first entry that starts after the new one. With 0..4 and 10..19 present, 5..9
        // fits at p = 1; 5..10 is refused because 10 is taken, and 4..6 because the entry before
        // ends at 4.
        int p = 0;
        while (p < count && rows.GetAt(p)->First <= first)
            ++p;
        if (p < count && !(rows.GetAt(p)->First > last))
            return -1;
        // The entry before the new place must end before it, wherever it is inserted.
        if (p > 0 && !(rows.GetAt(p - 1)->Last < first))
            return -1;
    }
    FieldListRow row{0, 0, qint16(first), qint16(last), 0, quint8(state)};
    svTMIB_TEXT record;
    if (m_language >= 1 && m_language <= 32)
        record.text(m_language - 1) = text;
    insertSorted(row, record);
    return 0;
}

int FieldListRows::UpdateRange(int& r, const QString& text, int first, int last, int state)
{
    FieldListRowArray& rows = m_data->rows;
    if (r < 0 || r >= rows.GetSize())
        return -1;
    // This tests a bit, not equality: Character is 10, whose lowest bit is clear, so character
    // entries keep their range.
    if (state & FieldEntryState::Default)
        first = last = UnsetRange;
    const RangeFit fit = FitRange(
        rows.GetSize(), r, first, last, [&](int i) { return int(rows.GetAt(i)->First); },
        [&](int i) { return int(rows.GetAt(i)->Last); });
    if (fit == RangeFit::Refused)
        return -1;
    // The text is set after the range has been accepted, so a refused change leaves the whole
    // entry untouched.
    SetText(r, text);
    FieldListRow row = *rows.GetAt(r);
    row.First = qint16(first);
    row.Last = qint16(last);
    row.State = quint8(state);
    if (fit == RangeFit::InPlace) {
        rows.SetAt(r, &row);
        return 0;
    }
    // Text and code are copied out before the removal and travel with the row. insertSorted resets
    // the code, hence the restoring below, and r is moved to the entry's new index for the caller.
    const svTMIB_TEXT record = m_data->texts[r];
    const int code = m_data->codes[r];
    rows.RemoveAt(r);
    m_data->texts.removeAt(r);
    m_data->codes.removeAt(r);
    r = insertSorted(row, record);
    m_data->codes[r] = code;
    return 0;
}

int FieldListRows::DeleteRow(int n)
{
    if (n < 0 || n >= m_data->rows.GetSize())
        return -1;
    // The state is read now because the row is gone when the renumbering is decided.
    const bool character = m_data->rows.GetAt(n)->State == FieldEntryState::Character;
    // Row 0 of an unnumbered list holds the default entry and cannot be deleted, unless it is a
    // character.
    if (n == 0 && !numbered() && !character)
        return -1;
    m_data->rows.RemoveAt(n);
    m_data->texts.removeAt(n);
    m_data->codes.removeAt(n);
    // Characters keep their positions 0, 1, 2 ... in order.
    if (numbered() || character)
        RenumberRanges();
    return 0;
}

void FieldListRows::RenumberRanges()
{
    // Each entry gets its index as a single-value range, so after deleting the middle one of 0, 1,
    // 2 the rest become 0 and 1. The values rise with the index, which keeps the sorting intact.
    for (int i = 0; i < m_data->rows.GetSize(); ++i) {
        FieldListRow row = *m_data->rows.GetAt(i);
        row.First = row.Last = qint16(i);
        m_data->rows.SetAt(i, &row);
    }
}
