#pragma once
// A copy in the making: a file beside its target, named ".<target name>.<12 hex>.tmp",
// held by its writer (a file lock) from creation until it is renamed over the target or
// removed. A copy left behind by a killed writer holds no lock any more, so whoever finds
// one can tell a stale copy from one that another running program is still writing.
//
//     HeldTemporary copy(target);
//     if (!copy.isValid()) { ... copy.error() ... }
//     ... write copy.path() or copy.handle() ...
//     if (const int code = copy.renameOver(target)) { ... }   // the file goes on failure
#include <QString>

namespace dao {

class HeldTemporary {
public:
    explicit HeldTemporary(const QString& target);
    // Removes the file unless it was renamed over its target.
    ~HeldTemporary();
    HeldTemporary(const HeldTemporary&) = delete;
    HeldTemporary& operator=(const HeldTemporary&) = delete;

    bool isValid() const { return m_fd >= 0; }
    // errno of a failed creation.
    int error() const { return m_error; }
    const QString& path() const { return m_path; }
    int handle() const { return m_fd; }
    // The copy takes the target's permissions when it replaces one (else those of a new
    // file), narrowed by every mode given here: a copy of an owner-only file stays owner-only.
    void narrowTo(unsigned mode) { m_mode &= mode; }
    // As narrowTo, with the permissions of the file at path (none when it cannot be read).
    void narrowToFile(const QString& path);
    // Gives the copy its permissions and flushes it to the disk ahead of renameOver, so
    // that the disk's wait can overlap other work; 0 done, else the errno value.
    int flush();
    // Gives the copy its permissions, flushes it to the disk (unless flush() did and
    // nothing was written since) and puts it in the target's place in one step:
    // 0 done, else the errno value (the copy is removed then).
    int renameOver(const QString& target);

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    unsigned m_mode = 0;
    bool m_renamed = false;
    bool m_flushed = false;
};

// True when a program holds a lock on the file (a copy being written, a database open
// for writing); true as well when that cannot be told.
bool fileHeld(const QString& path);
// True when this process holds a lock on the file: a file of ours opened and closed on it
// would drop that lock.
bool fileHeldHere(const QString& path);

}  // namespace dao
