// Reading, storing and deleting the texts and references of a message text.
#include "RefTextModel.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <algorithm>
#include <vector>

// For a kind other than 2 or 3 there is no table: Load then leaves texts without stored content,
// Store returns -2 and Delete -1 for a positive id.
CDaoUserRecordset* RefTextModel::textTable() const
{
    if (!m_pDoc)
        return nullptr;
    if (m_nKind == 2)
        return m_pDoc->recordset(TabErrorMsgText);
    if (m_nKind == 3)
        return m_pDoc->recordset(TabStatusMsgText);
    return nullptr;
}

CDaoUserRecordset* RefTextModel::referenceTable() const { return m_pDoc ? m_pDoc->recordset(TabMibList) : nullptr; }

int RefTextModel::readTexts(qint32 textId)
{
    // Cleared before any early return, so that a missing row gives empty texts instead of those of
    // the previous id.
    for (QString& text : m_texts)
        text.clear();
    CDaoUserRecordset* table = textTable();
    if (textId <= 0 || !table)
        return 0;
    svHEADLINE_TEXT row;
    if (table->Read(textId, &row) != 0)
        return 0;
    for (int language = 0; language < Languages; ++language)
        m_texts[std::size_t(language)] = row.text(language);
    return 0;
}

int RefTextModel::Load(qint32 textId)
{
    // Store compares with this id to tell whether m_recordIds belong to the text it writes.
    m_nTextId = textId;
    readTexts(textId);
    m_recordIds.fill(0);
    m_slots.fill(Slot());
    m_nCount = 0;
    CDaoUserRecordset* references = referenceTable();
    if (m_pDoc && references && textId > 0) {
        std::vector<svMibList> rows;
        svMibList row;
        for (int rc = references->Read(textId, &row); rc == 0; rc = references->Read(-1, &row))
            rows.push_back(row);
        // Slot n has to match the n-th brace pair, so the order comes from Index and not from the
        // table. Rows with equal Index keep the order they were read in.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const svMibList& a, const svMibList& b) { return a.Index < b.Index; });
        const int limit = referenceLimit();
        for (const svMibList& stored : rows) {
            if (m_nCount >= limit)
                break;
            const int n = m_nCount;
            const char type = char(stored.MibType);
            m_slots[std::size_t(n)] = {type, stored.MibID};
            m_recordIds[std::size_t(n)] = stored.ID;
            QString name;
            m_pDoc->GetObjectName(name, type, stored.MibID);
            m_uses.TrackObject(qint16(type), stored.MibID);
            // Puts the name in place of the stored placeholder: "Level {#A}" becomes "Level
            // {Tank}" for an object named Tank. A language with too few pairs gets one appended,
            // even an empty text, so the pairs keep matching the slots.
            for (QString& text : m_texts)
                text = replaceReferenceText(text, n, name);
            ++m_nCount;
        }
    }
    // The document counts languages from 1, the model from 0.
    if (m_pDoc)
        setCurrentLanguage(m_pDoc->currentLanguage() - 1);
    return 0;
}

// Writes one row for each slot and deletes the rows of positions no longer used. It changes only
// the caller's copy of the record ids and relies on the caller for the tables and the transaction.
int RefTextModel::storeRows(qint32 textId, std::array<qint32, Slots>& recordIds)
{
    CDaoUserRecordset* references = referenceTable();
    for (int n = 0; n < m_nCount; ++n) {
        svMibList row;
        row.ParentID = textId;
        row.ID = recordIds[std::size_t(n)];
        row.Index = qint16(n);
        row.MibID = m_slots[std::size_t(n)].id;
        row.MibType = quint8(m_slots[std::size_t(n)].type);
        row.State = 0;
        // The row layer numbers a new row itself ([ID] counts up within the table).
        if (references->Write(row.ID > 0 ? row.ID : 0, &row) != 0)
            return -1;
        // Kept so that the next Store under this id updates the row instead of adding another.
        recordIds[std::size_t(n)] = row.ID;
    }
    for (int n = m_nCount; n < Slots; ++n) {
        qint32& id = recordIds[std::size_t(n)];
        // Ids fill the positions from the front, so the first empty one ends the search. After
        // three loaded references and one removal, positions 0 and 1 are rewritten and the row of
        // position 2 is deleted.
        if (id <= 0)
            break;
        if (references->Del(textId, id, false) < 0)
            return -1;
        id = 0;
    }
    return 0;
}

int RefTextModel::Store(qint32 textId)
{
    CDaoUserRecordset* texts = textTable();
    dao::Database* db = m_pDoc ? m_pDoc->GetDatabase() : nullptr;
    if (!texts || !referenceTable() || !db || textId <= 0)
        return -2;
    // A copy, because a failed store must leave m_recordIds matching the rows still in the
    // database.
    std::array<qint32, Slots> recordIds = m_recordIds;
    // Under another text id all rows are written as new; the old ids would overwrite rows
    // belonging to the loaded text.
    if (textId != m_nTextId)
        recordIds.fill(0);
    CVUseCountArray uses;
    // Saved before Commit can change the buffer, for the way back after a failure.
    m_uses.SaveEntries(&uses);
    bool stored = false;
    {
        // The block ends the transaction's life before RestoreEntries runs, so an uncommitted one
        // is rolled back by then.
        dao::Transaction tx(*db);
        if (tx.isActive() && storeRows(textId, recordIds) == 0) {
            svHEADLINE_TEXT row;
            row.ParentID = textId;
            row.UseCount = 1;
            for (int language = 0; language < Languages; ++language) {
                // Placeholders go into a copy, as the texts in memory keep the names: "Level
                // {Tank}" is stored as "Level {#A}" for type 'A'.
                QString text = m_texts[std::size_t(language)];
                for (int n = 0; n < m_nCount; ++n)
                    text = replaceReferenceText(text, n, placeholder(m_slots[std::size_t(n)].type));
                row.text(language) = text;
            }
            // The order matters: the transaction is committed only after the text row and the use
            // counts were written, so any failure undoes them together.
            stored = texts->Write(textId, &row) == 0 && m_uses.Commit() == 0 && tx.commit();
        }
    }
    if (!stored) {
        // The rollback put counters and rows back; the buffer goes back with them.
        m_uses.RestoreEntries(uses);
        return -2;
    }
    m_recordIds = recordIds;
    m_nTextId = textId;
    return m_nCount > 0 ? 0 : -1;
}

int RefTextModel::deleteRows(qint32 textId)
{
    CDaoUserRecordset* references = referenceTable();
    for (int n = 0; n < m_nCount; ++n) {
        const Slot& slot = m_slots[std::size_t(n)];
        if (m_uses.RemoveUse(qint16(slot.type), slot.id) != 0)
            return -1;
        const qint32 id = m_recordIds[std::size_t(n)];
        // A slot without a record id has no row to delete. Only a negative result of Del counts as
        // failure.
        if (id > 0 && references->Del(textId, id, false) < 0)
            return -1;
    }
    return textTable()->Del(textId, 0, false) < 0 ? -1 : 0;
}

int RefTextModel::Delete(qint32 textId)
{
    if (textId <= 0)
        return 0;
    CDaoUserRecordset* texts = textTable();
    dao::Database* db = m_pDoc ? m_pDoc->GetDatabase() : nullptr;
    if (!texts || !referenceTable() || !db)
        return -1;
    // Unsaved edits are replaced by the stored state, so that the uses released and rows deleted
    // are those in the database.
    Load(textId);
    CVUseCountArray uses;
    m_uses.SaveEntries(&uses);
    bool deleted = false;
    {
        dao::Transaction tx(*db);
        deleted = tx.isActive() && deleteRows(textId) == 0 && m_uses.Commit() == 0 && tx.commit();
    }
    if (!deleted) {
        m_uses.RestoreEntries(uses);
        return -1;
    }
    // The model is emptied only after the commit; after a failure it keeps what Load has read.
    m_recordIds.fill(0);
    m_slots.fill(Slot());
    m_nCount = 0;
    for (QString& text : m_texts)
        text.clear();
    return 0;
}
