#pragma once
// While one lives, no file of this process may grow past the given size (RLIMIT_FSIZE):
// a write beyond it fails with EFBIG as a full disk fails with ENOSPC, cut short first
// where part of it fits. The signal the kernel sends with it is ignored meanwhile.
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_held = getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_held = m_held && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_held)
            setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool held() const { return m_held; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_held = false;
};
