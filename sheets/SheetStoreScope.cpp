#include "SheetStoreScope.h"

#include "CNameList.h"
#include "CUpdateUseCount.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "Transaction.h"

SheetStoreScope::SheetStoreScope(CVisuDoc* doc, std::initializer_list<CUpdateUseCount*> buffers)
    : m_doc(doc), m_buffers(buffers)
{
    if (m_doc && m_doc->GetDatabase())
        m_tx = new dao::Transaction(*m_doc->GetDatabase());
}

SheetStoreScope::~SheetStoreScope()
{
    if (!m_done)
        rollback();
    delete m_tx;
}

bool SheetStoreScope::isActive() const
{
    return m_tx && m_tx->isActive();
}

bool SheetStoreScope::commit()
{
    if (m_done || !isActive())
        return false;
    for (CUpdateUseCount* buffer : m_buffers) {
        if (buffer && buffer->Commit() != 0) {
            rollback();
            return false;
        }
    }
    m_done = true;
    if (!m_tx->commit()) {
        m_tx->rollback();
        return false;
    }
    return true;
}

void SheetStoreScope::rollback()
{
    if (m_done)
        return;
    m_done = true;
    // The buffers' own take-backs are written inside the savepoint and undone with it;
    // what matters is that they forget this cycle.
    for (CUpdateUseCount* buffer : m_buffers) {
        if (buffer)
            buffer->Rollback();
    }
    if (m_tx)
        m_tx->rollback();
    // Lists that read inside the savepoint must read again.
    if (m_doc) {
        for (int table = 0; table < DocTableCount; ++table) {
            if (CNameList* names = m_doc->nameList(DocTable(table)))
                names->OnUpdate();
        }
    }
}
