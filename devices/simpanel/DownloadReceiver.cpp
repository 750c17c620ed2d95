/*
 * Stores a panel download, one frame per call of take. A header opens a partial file, data blocks
 * append to it in order, and the end-of-file frame renames it to its final name. The open flag,
 * file index and byte count carry over between calls, and a frame out of order is refused without
 * changing them.
 */
#include "DownloadReceiver.h"

namespace fs = std::filesystem;
using namespace panelframes;

uint8_t DownloadReceiver::take(const Bytes& p)
{
    if (isEnd(p)) {
        if (m_open)
            return ErrType;
        m_finished = true;
        return 0;
    }
    const uint8_t type = p.empty() ? 0 : p[0];
    if (type == Header && p.size() == 2 + 2 + NameBytes + 1 + HeadBytes) {
        if (m_open || fileIndex(p) != m_nextIndex)
            return ErrType;
        const std::string name = nameField(p, 4);
        // Checked before the name becomes part of a path through partial().
        if (!safeFileName(name))
            return ErrName;
        m_name = name + ".VDD";
        m_file.open(partial(), std::ios::binary | std::ios::trunc);
        if (!m_file)
            return ErrStore;
        m_file.write(reinterpret_cast<const char*>(&p[15]), std::streamsize(HeadBytes));
        m_open = true;
        // The head is not counted: the first data block must state offset 0, and after 100 data
        // bytes the next must state 100.
        m_received = 0;
        return m_file ? 0 : ErrStore;
    }
    if (type == Data && p.size() >= 8 && p.size() <= 7 + BlockSize) {
        if (!m_open || fileIndex(p) != m_nextIndex)
            return ErrType;
        if (blockOffset(p) != m_received)
            return ErrOffset;
        m_file.write(reinterpret_cast<const char*>(&p[7]), std::streamsize(p.size() - 7));
        m_received += uint32_t(p.size() - 7);
        return m_file ? 0 : ErrStore;
    }
    if (type == EndOfFile && p.size() == 4 + NameBytes) {
        if (!m_open || fileIndex(p) != m_nextIndex || nameField(p, 4) + ".VDD" != m_name)
            return ErrType;
        m_file.close();
        std::error_code ec;
        fs::rename(partial(), m_folder / m_name, ec);
        m_open = false;
        ++m_nextIndex;
        return ec ? ErrStore : 0;
    }
    return ErrType;
}

void DownloadReceiver::dropPartial()
{
    // This guard lets the destructor run after abandon() without touching the file again.
    if (!m_open)
        return;
    m_file.close();
    m_open = false;
    std::error_code ec;
    fs::remove(partial(), ec);
}
