#include "CopyTree.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
};

class TreeCopier {
public:
    TreeCopier(const CopyTreeOptions& options, const TreeFailure& onFailure)
        : m_options(options), m_onFailure(onFailure)
    {
    }

    TreeResult run(const std::string& source, const std::string& destination)
    {
        std::error_code ec;
        std::filesystem::create_directories(destination, ec);
        struct stat dst {};
        if (::stat(destination.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
            fail(destination, ec ? ec.value() : errno ? errno : ENOTDIR);
            return m_result;
        }
        m_result.rootOk = true;
        // A destination inside the source must not be copied into itself.
        m_destination = Identity{dst.st_dev, dst.st_ino};
        struct stat src {};
        if (::stat(source.c_str(), &src) != 0 || !S_ISDIR(src.st_mode)) {
            fail(source, errno ? errno : ENOTDIR);
            return m_result;
        }
        copyFolder(source, destination, Identity{src.st_dev, src.st_ino});
        return m_result;
    }

private:
    void fail(const std::string& path, int error)
    {
        ++m_result.failed;
        if (m_onFailure)
            m_onFailure(QFile::decodeName(path.c_str()), error);
    }

    void copyFolder(const std::string& source, const std::string& destination, Identity self)
    {
        DIR* dir = ::opendir(source.c_str());
        if (!dir) {
            fail(source, errno);
            return;
        }
        m_open.push_back(self);
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            copyEntry(source + '/' + name, destination + '/' + name, name);
        m_open.pop_back();
    }

    void copyEntry(const std::string& source, const std::string& destination, const std::string& name)
    {
        struct stat info {};
        if (::stat(source.c_str(), &info) != 0) {
            fail(source, errno);  // dangling link, or vanished meanwhile
            return;
        }
        if (!S_ISDIR(info.st_mode)) {
            std::error_code ec;
            std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec)
                fail(source, ec.value());
            else
                ++m_result.done;
            return;
        }
        if (m_options.filesOnly || (m_options.skipDotFolders && name.starts_with('.')))
            return;
        const Identity id{info.st_dev, info.st_ino};
        if (id == m_destination)
            return;
        if (std::find(m_open.begin(), m_open.end(), id) != m_open.end()) {
            fail(source, ELOOP);
            return;
        }
        if (::mkdir(destination.c_str(), 0777) != 0) {
            const int error = errno;
            struct stat existing {};
            if (error != EEXIST || ::stat(destination.c_str(), &existing) != 0 || !S_ISDIR(existing.st_mode)) {
                fail(destination, error == EEXIST ? ENOTDIR : error);
                return;
            }
        } else {
            ++m_result.done;
        }
        copyFolder(source, destination, id);
    }

    const CopyTreeOptions& m_options;
    const TreeFailure& m_onFailure;
    TreeResult m_result;
    Identity m_destination{};
    std::vector<Identity> m_open;  // folders being copied, to catch links that loop
};

}  // namespace

TreeResult copyTree(const QString& source, const QString& destination, const CopyTreeOptions& options,
                    const TreeFailure& onFailure)
{
    auto native = [](QString path) {
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        return QFile::encodeName(path).toStdString();
    };
    errno = 0;
    return TreeCopier(options, onFailure).run(native(source), native(destination));
}
