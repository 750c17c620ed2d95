#include "PrivateProfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Line {
    QString raw;      // as read (without the line end)
    QString section;  // set on "[section]" lines
    QString key;      // set on "key=value" lines
    QString value;    // raw text behind '='
    bool isSection = false;
    bool isEntry = false;
};

struct Document {
    std::vector<Line> lines;
};

struct CacheEntry {
    QDateTime modified;
    qint64 size = -1;
    int codePage = 0;
    std::shared_ptr<const Document> doc;
};

std::mutex g_cacheMutex;
std::map<QString, CacheEntry> g_cache;

constexpr int kWindowsCodePage = 1252;

bool isUtf8(QByteArrayView data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);  // the conversion runs on assignment
    return !decoder.hasError();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Line parseLine(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QString t = raw.trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        line.isSection = true;
        line.section = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return line;
    }
    if (t.startsWith(u';'))
        return line;
    const qsizetype eq = raw.indexOf(u'=');
    if (eq < 0)
        return line;
    line.isEntry = true;
    line.key = raw.left(eq).trimmed();
    line.value = raw.mid(eq + 1);
    return line;
}

std::shared_ptr<const Document> parse(const QByteArray& bytes, int codePage)
{
    auto doc = std::make_shared<Document>();
    QByteArrayView data(bytes);
    if (codePage == codepage::Utf8 && data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // A file written by hand on Windows is in its code page: what is not UTF-8 is read so.
    if (codePage == codepage::Utf8 && !isUtf8(data))
        codePage = kWindowsCodePage;
    const QString text = codepage::decode(data, codePage);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QString raw = text.mid(start, end - start);
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        doc->lines.push_back(parseLine(raw));
        start = end + 1;
    }
    return doc;
}

std::shared_ptr<const Document> load(const QString& path, int codePage)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::make_shared<Document>();
    std::lock_guard lock(g_cacheMutex);
    auto it = g_cache.find(path);
    const QDateTime modified = info.lastModified();
    if (it != g_cache.end() && it->second.modified == modified && it->second.size == info.size()
        && it->second.codePage == codePage)
        return it->second.doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::make_shared<Document>();
    auto doc = parse(file.readAll(), codePage);
    g_cache[path] = CacheEntry{modified, info.size(), codePage, doc};
    return doc;
}

bool store(const QString& path, int codePage, std::shared_ptr<Document> doc)
{
    QString text;
    for (const Line& line : doc->lines) {
        text += line.raw;
        text += QStringLiteral("\r\n");
    }
    // Unbuffered: a buffered QSaveFile loses a short write in its final flush and commits it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = codepage::encode(text, codePage);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    const QFileInfo info(path);
    std::lock_guard lock(g_cacheMutex);
    g_cache[path] = CacheEntry{info.lastModified(), info.size(), codePage, std::move(doc)};
    return true;
}

// Index range [begin, end) of a section's body; begin == npos when missing.
struct SectionRange {
    size_t header = std::string::npos;
    size_t end = 0;
};

SectionRange findSection(const Document& doc, const QString& section)
{
    SectionRange r;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (!doc.lines[i].isSection)
            continue;
        if (r.header != std::string::npos) {
            r.end = i;
            return r;
        }
        if (sameName(doc.lines[i].section, section))
            r.header = i;
    }
    r.end = doc.lines.size();
    return r;
}

const Line* findEntry(const Document& doc, const QString& section, const QString& key)
{
    const SectionRange r = findSection(doc, section);
    if (r.header == std::string::npos)
        return nullptr;
    for (size_t i = r.header + 1; i < r.end; ++i)
        if (doc.lines[i].isEntry && sameName(doc.lines[i].key, key))
            return &doc.lines[i];
    return nullptr;
}

// Windows trims blanks around a value and drops one pair of enclosing quotes.
QString cleanValue(const QString& value)
{
    QString v = value.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString cut(const QString& value, int size)
{
    if (size <= 0)
        return value;
    return value.left(size - 1);
}

}  // namespace

PrivateProfile::PrivateProfile(QString path, int codePage) : m_path(std::move(path)), m_codePage(codePage) {}

QString PrivateProfile::getString(const QString& section, const QString& key, const QString& defaultValue,
                                  int size) const
{
    const auto doc = load(m_path, m_codePage);
    if (const Line* line = findEntry(*doc, section, key))
        return cut(cleanValue(line->value), size);
    return cut(defaultValue.trimmed(), size);
}

int PrivateProfile::getInt(const QString& section, const QString& key, int defaultValue) const
{
    const auto doc = load(m_path, m_codePage);
    const Line* line = findEntry(*doc, section, key);
    if (!line)
        return defaultValue;
    const QString v = cleanValue(line->value);
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
        negative = v[i++] == u'-';
    const qsizetype digitsStart = i;
    long long n = 0;
    while (i < v.size() && v[i].isDigit() && v[i].unicode() < 128) {
        n = n * 10 + (v[i].unicode() - '0');
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
        ++i;
    }
    if (i == digitsStart)
        return defaultValue;
    return int(negative ? -n : n);
}

bool PrivateProfile::hasKey(const QString& section, const QString& key) const
{
    return findEntry(*load(m_path, m_codePage), section, key) != nullptr;
}

bool PrivateProfile::hasSection(const QString& section) const
{
    return findSection(*load(m_path, m_codePage), section).header != std::string::npos;
}

QStringList PrivateProfile::sectionKeys(const QString& section) const
{
    const auto doc = load(m_path, m_codePage);
    const SectionRange r = findSection(*doc, section);
    QStringList keys;
    if (r.header == std::string::npos)
        return keys;
    for (size_t i = r.header + 1; i < r.end; ++i)
        if (doc->lines[i].isEntry)
            keys << doc->lines[i].key;
    return keys;
}

QStringList PrivateProfile::sectionLines(const QString& section) const
{
    const auto doc = load(m_path, m_codePage);
    const SectionRange r = findSection(*doc, section);
    QStringList lines;
    if (r.header == std::string::npos)
        return lines;
    for (size_t i = r.header + 1; i < r.end; ++i)
        if (doc->lines[i].isEntry)
            lines << doc->lines[i].key + u'=' + cleanValue(doc->lines[i].value);
    return lines;
}

QStringList PrivateProfile::sectionText(const QString& section) const
{
    const auto doc = load(m_path, m_codePage);
    const SectionRange r = findSection(*doc, section);
    QStringList lines;
    if (r.header == std::string::npos)
        return lines;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        const Line& line = doc->lines[i];
        if (line.isEntry) {
            lines << line.key + u'=' + cleanValue(line.value);
            continue;
        }
        const QString t = line.raw.trimmed();
        if (!t.isEmpty() && !t.startsWith(u';'))
            lines << t;
    }
    return lines;
}

QStringList PrivateProfile::sectionNames() const
{
    const auto doc = load(m_path, m_codePage);
    QStringList names;
    for (const Line& line : doc->lines)
        if (line.isSection)
            names << line.section;
    return names;
}

bool PrivateProfile::writeString(const QString& section, const QString& key, const QString& value)
{
    auto doc = std::make_shared<Document>(*load(m_path, m_codePage));
    const SectionRange r = findSection(*doc, section);
    const QString raw = key + u'=' + value;
    if (r.header == std::string::npos) {
        Line header = parseLine(u'[' + section + u']');
        doc->lines.push_back(header);
        doc->lines.push_back(parseLine(raw));
        return store(m_path, m_codePage, doc);
    }
    size_t lastEntry = r.header;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        Line& line = doc->lines[i];
        if (!line.isEntry)
            continue;
        if (sameName(line.key, key)) {
            line = parseLine(line.key + u'=' + value);
            return store(m_path, m_codePage, doc);
        }
        lastEntry = i;
    }
    doc->lines.insert(doc->lines.begin() + lastEntry + 1, parseLine(raw));
    return store(m_path, m_codePage, doc);
}

bool PrivateProfile::writeInt(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool PrivateProfile::deleteKey(const QString& section, const QString& key)
{
    auto doc = std::make_shared<Document>(*load(m_path, m_codePage));
    const SectionRange r = findSection(*doc, section);
    if (r.header == std::string::npos)
        return true;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        if (doc->lines[i].isEntry && sameName(doc->lines[i].key, key)) {
            doc->lines.erase(doc->lines.begin() + i);
            return store(m_path, m_codePage, doc);
        }
    }
    return true;
}

bool PrivateProfile::deleteSection(const QString& section)
{
    auto doc = std::make_shared<Document>(*load(m_path, m_codePage));
    const SectionRange r = findSection(*doc, section);
    if (r.header == std::string::npos)
        return true;
    doc->lines.erase(doc->lines.begin() + r.header, doc->lines.begin() + r.end);
    return store(m_path, m_codePage, doc);
}

void PrivateProfile::clearCache()
{
    std::lock_guard lock(g_cacheMutex);
    g_cache.clear();
}
