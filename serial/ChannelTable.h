#pragma once
// The eight channel slots. A channel stays alive while a call uses it, even when it is
// closed from another thread meanwhile.
#include <array>
#include <memory>
#include <mutex>

namespace linvar {

class sUnipChannel;

class ChannelTable {
public:
    static constexpr int Slots = 8;
    static ChannelTable& instance();

    // The channel number, or a negative error.
    int open(int comNumber);
    int close(int channel);
    // Null for a number outside 0 to 7 or an empty slot.
    std::shared_ptr<sUnipChannel> find(int channel);
    // Empties the slot when it still holds this channel.
    void release(int slot, const sUnipChannel* channel);

private:
    std::mutex m_mutex;
    std::array<std::shared_ptr<sUnipChannel>, Slots> m_slots;
};

}  // namespace linvar
