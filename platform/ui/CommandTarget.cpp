/*
 * Keeps a handler and an update predicate per command id and calls them on request. Either half of
 * an entry may be empty, so a target can decide a command's state without handling it. Two
 * file-wide values record which handler is running and how many outermost runs there have been.
 */
#include "CommandTarget.h"

namespace {
// Commands run on the GUI thread only.
int g_runningCommand = 0;
quint64 g_commandRunSerial = 0;
}  // namespace

void CommandTarget::onCommand(int id, Handler run, Update update)
{
    Entry& e = m_entries[id];
    e.run = std::move(run);
    // Registering a handler again without a predicate keeps the earlier predicate, including one
    // set through onUpdate.
    if (update)
        e.update = std::move(update);
}

void CommandTarget::onCommandRange(int first, int last, std::function<void(int)> run,
                                   std::function<void(int, CommandUpdate&)> update)
{
    for (int id = first; id <= last; ++id) {
        Update u;
        if (update)
            u = [update, id](CommandUpdate& ui) { update(id, ui); };
        onCommand(id, [run, id] { run(id); }, std::move(u));
    }
}

void CommandTarget::onUpdate(int id, Update update) { m_entries[id].update = std::move(update); }

void CommandTarget::removeCommand(int id) { m_entries.remove(id); }

bool CommandTarget::hasHandler(int id) const
{
    auto it = m_entries.constFind(id);
    return it != m_entries.constEnd() && bool(it->run);
}

bool CommandTarget::hasUpdate(int id) const
{
    auto it = m_entries.constFind(id);
    return it != m_entries.constEnd() && bool(it->update);
}

bool CommandTarget::runCommand(int id)
{
    auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd() || !it->run)
        return false;
    // A copy: the handler may change this target's table (or destroy the target).
    const Handler run = it->run;
    const int outer = g_runningCommand;
    // Only an outermost run counts: if command 5 runs command 7 from its handler, both see the
    // same serial.
    if (outer == 0)
        ++g_commandRunSerial;
    g_runningCommand = id;
    // Restores the outer id even when the handler throws. It holds the value itself and touches no
    // member, since the target may be gone by then.
    struct Restore {
        int value;
        ~Restore() { g_runningCommand = value; }
    } restore{outer};
    run();
    return true;
}

int CommandTarget::runningCommand() { return g_runningCommand; }

quint64 CommandTarget::commandRunSerial() { return g_commandRunSerial; }

bool CommandTarget::updateCommand(int id, CommandUpdate& ui)
{
    auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd() || !it->update)
        return false;
    // Copied for the same reason as the handler: the predicate may change the table.
    const Update update = it->update;
    update(ui);
    return true;
}
