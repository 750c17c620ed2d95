/*
 * Answers section and key lookups on a profile file from a parsed index held in memory. The first
 * read of a ProfileFile stats the file and either takes over the cached index whose stamp matches
 * or has buildIndex parse the file through PrivateProfile; the object then keeps that index for
 * good. The cache is shared by all objects and guarded by one mutex. A finished index is const and
 * held by shared pointer, so replacing a cache entry does not disturb a reader that still uses the
 * old one.
 */
#include "ProfileFile.h"

#include "PrivateProfile.h"
#include "ProfileNumbers.h"

#include <QFile>

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <unordered_map>

namespace {

// Names compare as the ini layer compares them (QString::compare without case); hashing folds
// character by character, so a lookup needs no folded copy of the name.
struct CaseBlindHash {
    using is_transparent = void;
    // Must agree with CaseBlindEqual: names that compare equal need equal hashes, or a lookup
    // misses. "Key" and "KEY" both hash as k, e, y.
    size_t operator()(QStringView s) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (qsizetype i = 0; i < s.size(); ++i) {
            char32_t u = s[i].unicode();
            if (u < 128) {
                if (u >= 'A' && u <= 'Z')
                    u += 32;
            } else {
                // A surrogate pair is folded as one code point, since its halves have no case of
                // their own.
                if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                    u = QChar::surrogateToUcs4(s[i], s[i + 1]);
                    ++i;
                }
                u = QChar::toCaseFolded(u);
            }
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    }
};

struct CaseBlindEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        // Names of different length are rejected without any folding.
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }
};

template <typename T>
using CaseBlindMap = std::unordered_map<QString, T, CaseBlindHash, CaseBlindEqual>;

}  // namespace

struct ProfileFile::Index {
    struct Section {
        // The map has no order, so this list keeps it; it holds each key of values once, spelled
        // as at its first appearance.
        QStringList keys;  // as written, file order
        CaseBlindMap<QString> values;
    };
    // Tells a missing file from an existing one that has no sections.
    bool exists = false;
    CaseBlindMap<Section> sections;
};

namespace {

// What tells a changed file: modification time to the nanosecond, size and inode.
struct FileStamp {
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    qint64 size = -1;
    quint64 inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct CacheEntry {
    FileStamp stamp;
    std::shared_ptr<const ProfileFile::Index> index;
};

std::mutex g_cacheMutex;
std::map<QString, CacheEntry> g_cache;

// Built through the ini layer, so duplicate sections and keys resolve exactly as it does:
// the first one wins.
std::shared_ptr<const ProfileFile::Index> buildIndex(const QString& path)
{
    auto index = std::make_shared<ProfileFile::Index>();
    index->exists = true;
    const PrivateProfile ini(path);
    for (const QString& name : ini.sectionNames()) {
        const auto [it, added] = index->sections.try_emplace(name);
        if (!added)
            continue;
        ProfileFile::Index::Section& section = it->second;
        for (const QString& line : ini.sectionLines(name)) {
            // Only the first '=' separates: "Name=a=b" gives key "Name" and value "a=b". Without
            // one, eq is -1 and both left(-1) and mid(0) yield the whole line.
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq);
            if (section.values.try_emplace(key, line.mid(eq + 1)).second)
                section.keys << key;
        }
    }
    return index;
}

std::shared_ptr<const ProfileFile::Index> loadIndex(const QString& path)
{
    // One stat per reader: cheaper than QFileInfo's local-time conversion, and finer.
    struct stat st {};
    // The empty index for a missing or non-regular file is not cached, so the next reader finds a
    // file that has appeared since.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::make_shared<ProfileFile::Index>();
    // The stamp is taken before parsing. If an edit changes it during the parse, the cached stamp
    // is the older one and the next reader builds again.
    const FileStamp stamp{qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size),
                          quint64(st.st_ino)};
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(path);
        if (it != g_cache.end() && it->second.stamp == stamp)
            return it->second.index;
    }
    // Parsing runs outside the lock so that a slow file does not hold up readers of others. Two
    // threads may parse the same file at once; the later store then replaces the earlier.
    auto index = buildIndex(path);
    std::lock_guard lock(g_cacheMutex);
    g_cache[path] = CacheEntry{stamp, index};
    return index;
}

// The result points into the index and lives as long as it does; null means that the section or
// the key is missing.
const QString* findValue(const ProfileFile::Index& index, QStringView section, QStringView key)
{
    const auto s = index.sections.find(section);
    if (s == index.sections.end())
        return nullptr;
    const auto v = s->second.values.find(key);
    return v == s->second.values.end() ? nullptr : &v->second;
}

QString cut(const QString& value, int bufferSize)
{
    // With a buffer of 255, a value of 254 characters stays whole and one of 255 is cut to 254. A
    // size of 0 or less means no cut.
    return bufferSize > 0 && value.size() >= bufferSize ? value.left(bufferSize - 1) : value;
}

}  // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

const ProfileFile::Index& ProfileFile::index() const
{
    // Nothing locks this assignment, so threads must not share a ProfileFile whose first read is
    // still to come.
    if (!m_index)
        m_index = loadIndex(m_path);
    return *m_index;
}

bool ProfileFile::exists() const
{
    return index().exists;
}

QString ProfileFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                               int bufferSize) const
{
    // An empty value counts as a missing key.
    const QString* value = findValue(index(), section, key);
    return cut(value && !value->isEmpty() ? *value : defaultValue.trimmed(), bufferSize);
}

int ProfileFile::getInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString* value = findValue(index(), section, key);
    if (!value)
        return defaultValue;
    qsizetype used = 0;
    const qint64 n = leadingDecimalClamped(*value, &used);
    // A value such as "abc" takes no characters and gives the default. The clamped number can
    // exceed int, and the cast then wraps: 4294967295 becomes -1.
    return used ? int(n) : defaultValue;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const
{
    // Unlike in getString, a key with an empty value counts as present here.
    return findValue(index(), section, key) != nullptr;
}

QStringList ProfileFile::sectionKeys(const QString& section) const
{
    const auto s = index().sections.find(QStringView(section));
    return s == index().sections.end() ? QStringList() : s->second.keys;
}

void ProfileFile::clearCache()
{
    {
        std::lock_guard lock(g_cacheMutex);
        g_cache.clear();
    }
    // buildIndex reads through this layer, so its cache has to go too, or a new index could be
    // built from old content. ProfileFile objects that have already read keep their index.
    PrivateProfile::clearCache();
}
