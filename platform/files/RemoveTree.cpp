#include "RemoveTree.h"

#include <QFile>

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TreeRemover {
public:
    explicit TreeRemover(const TreeFailure& onFailure) : m_onFailure(onFailure) {}

    TreeResult run(const std::string& path)
    {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0)
            remove(path, info);
        m_result.rootOk = ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
        return m_result;
    }

private:
    void fail(const std::string& path, int error)
    {
        ++m_result.failed;
        if (m_onFailure)
            m_onFailure(QFile::decodeName(path.c_str()), error);
    }

    void remove(const std::string& path, const struct stat& info)
    {
        if (!S_ISDIR(info.st_mode)) {
            if (::unlink(path.c_str()) != 0)
                fail(path, errno);
            else
                ++m_result.done;
            return;
        }
        // A folder we may not write or enter would keep its entries.
        constexpr mode_t owner = S_IRUSR | S_IWUSR | S_IXUSR;
        if ((info.st_mode & owner) != owner)
            ::chmod(path.c_str(), (info.st_mode & 07777) | owner);
        const int failedBefore = m_result.failed;
        if (DIR* dir = ::opendir(path.c_str())) {
            std::vector<std::string> names;
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(dir);
            for (const std::string& name : names) {
                const std::string child = path + '/' + name;
                struct stat childInfo {};
                if (::lstat(child.c_str(), &childInfo) == 0)
                    remove(child, childInfo);
                else if (errno != ENOENT)
                    fail(child, errno);
            }
        } else {
            fail(path, errno);
            return;
        }
        if (::rmdir(path.c_str()) == 0)
            ++m_result.done;
        else if (m_result.failed == failedBefore)
            fail(path, errno);
    }

    const TreeFailure& m_onFailure;
    TreeResult m_result;
};

}  // namespace

TreeResult removeTree(const QString& path, const TreeFailure& onFailure)
{
    if (path.isEmpty())
        return TreeResult{0, 0, true};
    return TreeRemover(onFailure).run(QFile::encodeName(path).toStdString());
}
