#pragma once
// A write of one profile file run on another thread while the caller goes on with other
// work. Until it is done, every read or write of that file through PrivateProfile on any
// other thread waits for it, so none sees the file as it was nor writes over it. The
// destructor waits for the write.
//
//     ProfileWriteAside write(path, [&memory] { return memory.commit(); });
//     ...                       // work that needs no part of what the write holds
//     const bool stored = write.wait();
#include <QString>

#include <functional>
#include <future>

class ProfileWriteAside {
public:
    ProfileWriteAside(const QString& path, std::function<bool()> write);
    ~ProfileWriteAside();
    ProfileWriteAside(const ProfileWriteAside&) = delete;
    ProfileWriteAside& operator=(const ProfileWriteAside&) = delete;

    // The write's result, once it is done.
    bool wait();

    // Returns once no write aside of the file is under way (at once on the writing thread).
    static void waitForFile(const QString& path);

private:
    std::future<bool> m_done;
    bool m_result = false;
};
