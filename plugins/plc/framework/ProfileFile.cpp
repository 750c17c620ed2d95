#include "ProfileFile.h"

#include "PrivateProfile.h"
#include "ProfileNumbers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <map>
#include <mutex>

struct ProfileFile::Index {
    struct Section {
        QStringList keys;                // as written, file order
        QHash<QString, QString> values;  // case-folded key -> value
    };
    bool exists = false;
    QHash<QString, Section> sections;  // case-folded name -> section
};

namespace {

struct CacheEntry {
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const ProfileFile::Index> index;
};

std::mutex g_cacheMutex;
std::map<QString, CacheEntry> g_cache;

QString fold(const QString& name)
{
    return name.toCaseFolded();
}

// Built through the ini layer, so duplicate sections and keys resolve exactly as it does:
// the first one wins.
std::shared_ptr<const ProfileFile::Index> buildIndex(const QString& path)
{
    auto index = std::make_shared<ProfileFile::Index>();
    index->exists = true;
    const PrivateProfile ini(path);
    for (const QString& name : ini.sectionNames()) {
        const QString folded = fold(name);
        if (index->sections.contains(folded))
            continue;
        ProfileFile::Index::Section& section = index->sections[folded];
        for (const QString& line : ini.sectionLines(name)) {
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq);
            const QString foldedKey = fold(key);
            if (section.values.contains(foldedKey))
                continue;
            section.keys << key;
            section.values.insert(foldedKey, line.mid(eq + 1));
        }
    }
    return index;
}

std::shared_ptr<const ProfileFile::Index> loadIndex(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::make_shared<ProfileFile::Index>();
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(path);
        if (it != g_cache.end() && it->second.modified == modified && it->second.size == size)
            return it->second.index;
    }
    auto index = buildIndex(path);
    std::lock_guard lock(g_cacheMutex);
    g_cache[path] = CacheEntry{modified, size, index};
    return index;
}

const QString* findValue(const ProfileFile::Index& index, const QString& section, const QString& key)
{
    const auto s = index.sections.constFind(fold(section));
    if (s == index.sections.cend())
        return nullptr;
    const auto v = s->values.constFind(fold(key));
    return v == s->values.cend() ? nullptr : &*v;
}

QString cut(const QString& value, int bufferSize)
{
    return bufferSize > 0 && value.size() >= bufferSize ? value.left(bufferSize - 1) : value;
}

}  // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

const ProfileFile::Index& ProfileFile::index() const
{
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
    const QString* value = findValue(index(), section, key);
    return cut(value ? *value : defaultValue.trimmed(), bufferSize);
}

int ProfileFile::getInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString* value = findValue(index(), section, key);
    if (!value)
        return defaultValue;
    qsizetype used = 0;
    const qint64 n = leadingDecimalClamped(*value, &used);
    return used ? int(n) : defaultValue;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const
{
    return findValue(index(), section, key) != nullptr;
}

QStringList ProfileFile::sectionKeys(const QString& section) const
{
    const auto s = index().sections.constFind(fold(section));
    return s == index().sections.cend() ? QStringList() : s->keys;
}

void ProfileFile::clearCache()
{
    {
        std::lock_guard lock(g_cacheMutex);
        g_cache.clear();
    }
    PrivateProfile::clearCache();
}
