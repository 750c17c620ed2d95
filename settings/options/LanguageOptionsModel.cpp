/*
 * Loads the language choice from the document and writes it back as marks on the numbered language
 * rows. Init, Read and Store must run in that order, which state enforces. Store settles the
 * database first and changes the document afterwards.
 */
#include "LanguageOptionsModel.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "SchemaProject.h"
#include "Transaction.h"

QList<int> DisabledSlotControls(int slotCount)
{
    // The cases add up: a device with 2 slots lacks 1766, 1549, 1765 and 1548, one with 4 or more
    // lacks nothing.
    QList<int> off;
    if (slotCount < 4)
        off << 1766 << 1549;
    if (slotCount < 3)
        off << 1765 << 1548;
    if (slotCount < 2)
        off << 1399 << 1308;
    return off;
}

int LanguageOptionsModel::Init(CVisuDoc* doc)
{
    m_doc = doc;
    current = 1;
    reference = 0;
    slotLanguages.fill(0);
    state = -1;
    return doc ? 0 : -1;
}

int LanguageOptionsModel::Read()
{
    if (state < -1 || !m_doc)
        return -1;
    current = m_doc->currentLanguage();
    reference = m_doc->referenceLanguage();
    // Negative values become 0, which matches no language number in Store.
    for (int slot = 1; slot <= 4; ++slot)
        slotLanguages[std::size_t(slot - 1)] = qMax<qint16>(0, m_doc->promLanguage(slot));
    state = 0;
    return 0;
}

int LanguageOptionsModel::Store()
{
    if (state < 0 || !m_doc || !m_doc->GetDatabase())
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabLnguDef);
    if (!set)
        return -1;
    dao::Transaction tx(*m_doc->GetDatabase());
    if (!tx.isActive())
        return -1;
    for (int number = 1; number <= 32; ++number) {
        svLNGUDEFTAB row;
        const int rc = set->Read(number, &row);
        // Numbers need not be contiguous: a missing one is passed over, not the end.
        if (rc == 1)
            continue;
        if (rc != 0)
            return -1;
        // Each row found is rewritten, which clears the marks of the former choice.
        row.State = number == current ? 1 : 0;
        row.PromID = 0;
        for (int slot = 1; slot <= 4; ++slot) {
            if (slotLanguages[std::size_t(slot - 1)] == number)
                row.PromID = qint16(slot);
        }
        if (set->Write(number, &row) != 0)
            return -1;
    }
    if (!tx.commit())
        return -1;
    // Only after the commit, so a failed write leaves the document on its old languages.
    m_doc->setReferenceLanguage(reference);
    m_doc->LoadLanguageCharSets(current);
    return 0;
}
