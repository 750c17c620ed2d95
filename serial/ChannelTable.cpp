/*
 * Hands out the channel slots under one mutex. open reserves a slot before it touches the port,
 * find returns a shared pointer that keeps the channel alive for its caller, and release takes the
 * table's own reference away.
 */
#include "ChannelTable.h"

#include "Linvar.h"
#include "UnipChannel.h"

namespace linvar {

ChannelTable& ChannelTable::instance()
{
    // Never destroyed: I/O threads may still run while the process exits.
    static auto* table = new ChannelTable;
    return *table;
}

int ChannelTable::open(int comNumber)
{
    std::shared_ptr<sUnipChannel> channel;
    int slot = 0;
    {
        std::lock_guard lock(m_mutex);
        while (slot < Slots && m_slots[slot])
            ++slot;
        if (slot == Slots)
            return UnipErrChannel;
        channel = std::make_shared<sUnipChannel>(slot);
        channel->start(channel);
        m_slots[slot] = channel;
    }
    // The port opens outside the lock, so lookups of other channels need not wait for it; the slot
    // is already taken.
    const int result = channel->openPort(comNumber);
    if (result < 0) {
        channel->close();
        return result;
    }
    return slot;
}

int ChannelTable::close(int channel)
{
    const auto ch = find(channel);
    return ch ? ch->close() : UnipErrChannel;
}

std::shared_ptr<sUnipChannel> ChannelTable::find(int channel)
{
    if (channel < 0 || channel >= Slots)
        return nullptr;
    std::lock_guard lock(m_mutex);
    return m_slots[channel];
}

void ChannelTable::release(int slot, const sUnipChannel* channel)
{
    if (slot < 0 || slot >= Slots)
        return;
    std::lock_guard lock(m_mutex);
    // The comparison keeps a late release from emptying a slot that a newer channel has taken.
    if (m_slots[slot].get() == channel)
        m_slots[slot].reset();
}

}  // namespace linvar
