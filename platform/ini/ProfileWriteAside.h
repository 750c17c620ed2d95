#pragma once
// A write of one profile file run on another thread while the caller goes on with other
// work. Until it is done, every read or write of that file through PrivateProfile on any
// other thread waits for it, so none sees the file as it was nor writes over it. The
// destructor waits for the write; start() leaves it to finish on its own.
//
//     ProfileWriteAside write(path, [&memory] { return memory.commit(); });
//     ...                       // work that needs no part of what the write holds
//     const bool stored = write.wait();
//
//     ProfileWriteAside::start(path, [memory] { return memory->commit(); });  // owns memory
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

    // Starts a write that nobody waits for but the file's readers and writers, and the end
    // of the program: the write must own everything it uses.
    static void start(const QString& path, std::function<bool()> write);
    // Returns once every write start() began is done: the program calls it before it ends.
    static void waitForStarted();

    // Returns once no write aside of the file is under way (at once on the writing thread).
    static void waitForFile(const QString& path);

private:
    std::future<bool> m_done;
    bool m_result = false;
};
