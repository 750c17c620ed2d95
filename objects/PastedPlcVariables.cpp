/*
 * Keeps the rows written under each id with the element they came from, so that the same element
 * finds its row again. wrote and raise note their changes in a journal, which rollback undoes from
 * the newest back to a mark, a journal length.
 */
#include "PastedPlcVariables.h"

PastedPlcVariables::Row* PastedPlcVariables::find(qint32 id, const sClipElement& element)
{
    const auto it = m_rows.find(id);
    if (it == m_rows.end())
        return nullptr;
    const sClipElement& was = it->element;
    // The id alone is not enough: another element under the same id gets null, as an unknown id
    // does.
    if (was.origin != element.origin || was.code != element.code || was.values != element.values
        || was.lengths != element.lengths)
        return nullptr;
    return &it->row;
}

void PastedPlcVariables::wrote(qint32 id, const sClipElement& element, const QString& name, qint16 useCount)
{
    Step step;
    step.id = id;
    step.added = true;
    // Copied before the insert below replaces it, or rollback could not restore the earlier row.
    if (const auto it = m_rows.constFind(id); it != m_rows.constEnd())
        step.before = std::make_unique<Written>(*it);
    m_journal.push_back(std::move(step));
    m_rows.insert(id, {{name, useCount, useCount}, element});
}

void PastedPlcVariables::raise(qint32 id)
{
    const auto it = m_rows.find(id);
    if (it == m_rows.end())
        return;
    // As the row's own write would raise it.
    it->row.useCount = qint16(it->row.useCount + 1);
    m_journal.push_back({id, false, nullptr});
}

void PastedPlcVariables::rollback(std::size_t mark)
{
    while (m_journal.size() > mark) {
        Step step = std::move(m_journal.back());
        m_journal.pop_back();
        // After wrote with count 1 and a raise to 2, this brings back 1 before the older step
        // removes the row.
        if (!step.added) {
            const auto it = m_rows.find(step.id);
            if (it != m_rows.end())
                it->row.useCount = qint16(it->row.useCount - 1);
        } else if (step.before) {
            m_rows.insert(step.id, std::move(*step.before));
        } else {
            m_rows.remove(step.id);
        }
    }
}
