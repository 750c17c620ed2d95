#include "PrivateProfile.h"

#include <QDateTime>
#include <QHash>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include <sys/stat.h>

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
    // Look-ups in constant time, as the single reads see the file: the first section of a
    // name (its header and the line after its body) and the first key in it. Made when a
    // file is parsed or stored; a copy being changed keeps the old one for the look-ups
    // made before the change.
    QHash<QString, std::pair<size_t, size_t>> sections;
    QHash<QString, size_t> entries;
    bool tooLarge = false;
};

QString entryKey(const QString& section, const QString& key)
{
    return section.toCaseFolded() + u'\n' + key.toCaseFolded();
}

// The look-up key of a key in a section already folded: mostly ASCII keys, which fold to
// their lower case, made as one string.
QString foldedEntryKey(const QString& foldedSection, const QString& key)
{
    QString k(foldedSection.size() + 1 + key.size(), Qt::Uninitialized);
    QChar* out = std::copy(foldedSection.cbegin(), foldedSection.cend(), k.data());
    *out++ = u'\n';
    for (const QChar c : key) {
        if (c.unicode() >= 0x80)
            return foldedSection + u'\n' + key.toCaseFolded();
        *out++ = c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + 32) : c;
    }
    return k;
}

void index(Document& doc)
{
    doc.sections.clear();
    doc.entries.clear();
    // A large file is mostly entries: its look-ups grow once.
    doc.entries.reserve(qsizetype(doc.lines.size()));
    QString open;  // case-folded name of the section whose body is read; null outside a first one
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (line.isSection) {
            if (!open.isNull())
                doc.sections[open].second = i;
            const QString name = line.section.toCaseFolded();
            if (doc.sections.contains(name)) {
                open = QString();
                continue;
            }
            doc.sections.insert(name, {i, doc.lines.size()});
            open = name;
            continue;
        }
        if (line.isEntry && !open.isNull()) {
            // entryKey() of the line, with the section folded once.
            const QString key = foldedEntryKey(open, line.key);
            if (!doc.entries.contains(key))
                doc.entries.insert(key, i);
        }
    }
}

struct CacheEntry {
    QDateTime modified;
    qint64 size = -1;
    int codePage = 0;
    std::shared_ptr<const Document> doc;
    QDateTime readAt;
    // The file as the parse saw it: within a tick a parse still serves while the file
    // holds these bytes, so a file read again just after our own write is not parsed again.
    QByteArray bytes;
};

// File times advance in coarse ticks: a file read in the tick it was written may change
// again with the same time and size, so it is trusted only once it is older than that.
bool settled(const CacheEntry& entry)
{
    return entry.modified.addSecs(2) < entry.readAt;
}

std::mutex g_cacheMutex;
std::map<QString, CacheEntry> g_cache;
std::map<QString, quint64> g_fileReads;  // by path, guarded by g_cacheMutex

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

// The line "key=value" as parseLine() reads it. A plain key (no blank around it, no '=',
// not read as a section or comment) keeps the key and value as given, without parsing.
Line entryLine(const QString& key, const QString& value)
{
    const bool plain = !key.isEmpty() && !key.front().isSpace() && !key.back().isSpace() && key.front() != u'['
                       && key.front() != u';' && !key.contains(u'=');
    if (!plain)
        return parseLine(key + u'=' + value);
    Line line;
    line.raw.reserve(key.size() + 1 + value.size());
    line.raw.append(key).append(u'=').append(value);
    line.key = key;
    line.value = value;
    line.isEntry = true;
    return line;
}

// The entry line with a new value, as parseLine() reads "key=value": the key of an entry is
// trimmed and holds no '=', so the line stays an entry with that key and exactly the value.
Line editedEntry(const Line& entry, const QString& value)
{
    Line line;
    line.raw.reserve(entry.key.size() + 1 + value.size());
    line.raw.append(entry.key).append(u'=').append(value);
    line.key = entry.key;
    line.value = value;
    line.isEntry = true;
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
    index(*doc);
    return doc;
}

// The file's modification time in UTC and its size; false when it does not exist. Read
// with stat: QFileInfo's local time reads the time zone file on every call, and the
// settings are read for every object of a paste.
bool fileStamp(const QString& path, QDateTime* modified, qint64* size)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000,
                                               Qt::UTC);
    *size = qint64(st.st_size);
    return true;
}

PrivateProfile::TooLargeReporter& tooLargeReporter()
{
    static PrivateProfile::TooLargeReporter reporter;
    return reporter;
}

// A file too large is told once per state, not on every read of one of its keys.
void reportTooLarge(const QString& path, const QDateTime& modified, qint64 size)
{
    static std::mutex mutex;
    static std::set<std::tuple<QString, qint64, qint64>> told;
    PrivateProfile::TooLargeReporter reporter;
    {
        std::lock_guard lock(mutex);
        if (!tooLargeReporter() || !told.emplace(path, modified.toMSecsSinceEpoch(), size).second)
            return;
        reporter = tooLargeReporter();
    }
    reporter(path, size);
}

std::shared_ptr<const Document> load(const QString& path, int codePage)
{
    QDateTime modified;
    qint64 size = 0;
    if (!fileStamp(path, &modified, &size))
        return std::make_shared<Document>();
    // Read as empty, and never written over: a short file in place of a large one would
    // lose what it held.
    if (size > PrivateProfile::MaxFileSize) {
        reportTooLarge(path, modified, size);
        auto refused = std::make_shared<Document>();
        refused->tooLarge = true;
        return refused;
    }
    std::lock_guard lock(g_cacheMutex);
    auto it = g_cache.find(path);
    const bool sameStamp = it != g_cache.end() && it->second.modified == modified && it->second.size == size &&
                           it->second.codePage == codePage;
    if (sameStamp && settled(it->second))
        return it->second.doc;
    const QDateTime readAt = QDateTime::currentDateTimeUtc();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::make_shared<Document>();
    const QByteArray bytes = file.readAll();
    if (sameStamp && bytes == it->second.bytes) {
        it->second.readAt = readAt;
        return it->second.doc;
    }
    auto doc = parse(bytes, codePage);
    ++g_fileReads[path];
    g_cache[path] = CacheEntry{modified, size, codePage, doc, readAt, bytes};
    return doc;
}

// indexed: the document's look-ups still fit its lines (only values were edited).
bool store(const QString& path, int codePage, std::shared_ptr<Document> doc, bool indexed = false)
{
    if (doc->tooLarge)
        return false;
    if (!indexed)
        index(*doc);
    QString text;
    qsizetype length = 0;
    for (const Line& line : doc->lines)
        length += line.raw.size() + 2;
    text.reserve(length);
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
    QDateTime modified;
    qint64 size = 0;
    fileStamp(path, &modified, &size);
    std::lock_guard lock(g_cacheMutex);
    g_cache[path] = CacheEntry{modified, size, codePage, std::move(doc), QDateTime::currentDateTimeUtc(), bytes};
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
    const auto it = doc.sections.constFind(section.toCaseFolded());
    if (it == doc.sections.constEnd()) {
        r.end = doc.lines.size();
        return r;
    }
    r.header = it->first;
    r.end = it->second;
    return r;
}

const Line* findEntry(const Document& doc, const QString& section, const QString& key)
{
    const auto it = doc.entries.constFind(entryKey(section, key));
    return it == doc.entries.constEnd() ? nullptr : &doc.lines[*it];
}

// Windows trims blanks around a value and drops one pair of enclosing quotes.
QStringView cleanView(QStringView value)
{
    QStringView v = value.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString cleanValue(const QString& value)
{
    const QStringView v = cleanView(value);
    // Most values need no cut: they share the line's text.
    return v.size() == value.size() ? value : v.toString();
}

QString cut(const QString& value, int size)
{
    if (size <= 0)
        return value;
    return value.left(size - 1);
}

}  // namespace

PrivateProfile::PrivateProfile(QString path, int codePage) : m_path(std::move(path)), m_codePage(codePage) {}

void PrivateProfile::setTooLargeReporter(TooLargeReporter reporter)
{
    tooLargeReporter() = std::move(reporter);
}

bool PrivateProfile::isTooLarge(const QString& path)
{
    QDateTime modified;
    qint64 size = 0;
    return fileStamp(path, &modified, &size) && size > MaxFileSize;
}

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
            const QString written = line.key + u'=' + value;
            // The program writes many settings back unchanged (at start and exit): a file
            // that would come out the same is not rewritten and synced to disk again.
            if (line.raw == written)
                return !doc->tooLarge;
            line = parseLine(written);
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
    if (doc->tooLarge)
        return false;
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
    if (doc->tooLarge)
        return false;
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

quint64 PrivateProfile::fileReads(const QString& path)
{
    std::lock_guard lock(g_cacheMutex);
    const auto it = g_fileReads.find(path);
    return it == g_fileReads.end() ? 0 : it->second;
}

// ---- Batch -------------------------------------------------------------------------------

namespace {

QString lowerKey(const QString& section, const QString& key)
{
    return section.toCaseFolded() + u'\n' + key.toCaseFolded();
}

}  // namespace

struct PrivateProfile::Batch::Impl {
    // New keys of one section, placed behind the section's last entry (or at the end of
    // the file for a new section) when the batch is stored.
    struct Pending {
        QString section;
        bool isNew = false;
        std::vector<Line> entries;
    };
    // Most writes of a large batch add keys: the lines an edit replaced are kept aside,
    // in the journal's order.
    struct Undo {
        enum Kind { Edit, EditPending, Append } kind = Edit;
        size_t line = 0;      // Edit
        int pending = -1;     // EditPending, Append
        int entry = -1;       // EditPending
        bool newSection = false;  // Append: the write made the pending section
    };

    QString path;
    int codePage = 0;
    // What the batch reads: the cached parse itself until the first edit in place.
    std::shared_ptr<const Document> doc;
    bool ownCopy = false;
    QHash<QString, size_t> entryLine;      // first entry of the first section of a name
    QHash<QString, bool> sectionExists;
    QHash<QString, int> pendingOf;         // section key -> index in pending
    QHash<QString, std::pair<int, int>> pendingEntry;
    std::vector<Pending> pending;
    std::vector<Undo> journal;
    std::vector<Line> replaced;  // per Edit and EditPending of the journal, the line before

    // Begins on the document, with nothing written yet.
    void start(std::shared_ptr<const Document> from);
    // The document to edit in place: the batch's own copy.
    Document& edited()
    {
        if (!ownCopy) {
            doc = std::make_shared<Document>(*doc);
            ownCopy = true;
        }
        return const_cast<Document&>(*doc);  // made here, not const
    }

    // The section's name folded: a paste takes turns between a few sections, each is folded
    // once. The reference holds until the next call.
    const QString& foldedSection(const QString& section) const
    {
        for (const auto& [name, fold] : foldedSections)
            if (name == section)
                return fold;
        if (foldedSections.size() >= 8)
            foldedSections.erase(foldedSections.begin());
        foldedSections.emplace_back(section, section.toCaseFolded());
        return foldedSections.back().second;
    }
    // lowerKey(), with the section folded once for a run of calls on the same one.
    QString keyOf(const QString& section, const QString& key) const
    {
        return foldedEntryKey(foldedSection(section), key);
    }
    mutable std::vector<std::pair<QString, QString>> foldedSections;
    // Every key this batch added was written as the file reads it back (no blank around it,
    // no '='), so its look-up key is the one it was added under.
    bool plainWrites = true;

    // The look-ups of doc after the pending entries went in: those of the old lines moved
    // by the lines inserted before them, and the new sections and keys added.
    void indexAdded(Document& doc, const std::vector<std::pair<size_t, const Pending*>>& inserts,
                    const std::vector<size_t>& placed) const
    {
        const auto moved = [&inserts](size_t line) {
            size_t by = 0;
            for (const auto& [at, p] : inserts)
                if (at <= line)
                    by += p->entries.size();
            return line + by;
        };
        if (!inserts.empty()) {
            for (auto it = doc.sections.begin(); it != doc.sections.end(); ++it)
                *it = {moved(it->first), moved(it->second)};
            for (auto it = doc.entries.begin(); it != doc.entries.end(); ++it)
                *it = moved(*it);
        }
        for (size_t i = 0; i < pending.size(); ++i) {
            if (!pending[i].isNew || pending[i].entries.empty())
                continue;
            // A new section runs up to the next one added behind it, or to the end.
            size_t end = doc.lines.size();
            for (size_t j = i + 1; j < pending.size(); ++j)
                if (pending[j].isNew && !pending[j].entries.empty()) {
                    end = placed[j] - 1;
                    break;
                }
            doc.sections.insert(foldedSection(pending[i].section), {placed[i] - 1, end});
        }
        doc.entries.reserve(doc.entries.size() + pendingEntry.size());
        for (auto it = pendingEntry.cbegin(); it != pendingEntry.cend(); ++it)
            doc.entries.insert(it.key(), placed[size_t(it->first)] + size_t(it->second));
    }

    const Line* find(const QString& section, const QString& key) const
    {
        const QString k = keyOf(section, key);
        if (const auto it = entryLine.constFind(k); it != entryLine.constEnd())
            return &doc->lines[*it];
        if (const auto it = pendingEntry.constFind(k); it != pendingEntry.constEnd())
            return &pending[size_t(it->first)].entries[size_t(it->second)];
        return nullptr;
    }
};

void PrivateProfile::Batch::Impl::start(std::shared_ptr<const Document> from)
{
    doc = std::move(from);
    ownCopy = false;
    // As the single reads see the file: the first section of a name, its first key. The
    // document's own look-ups are those; edits in place leave their positions valid.
    entryLine = doc->entries;
    sectionExists.clear();
    for (auto it = doc->sections.cbegin(); it != doc->sections.cend(); ++it)
        sectionExists.insert(it.key(), true);
    pendingOf.clear();
    pendingEntry.clear();
    pending.clear();
    journal.clear();
    replaced.clear();
    plainWrites = true;
}

PrivateProfile::Batch::Batch(const PrivateProfile& profile) : m(std::make_unique<Impl>())
{
    m->path = profile.path();
    m->codePage = profile.codePage();
    m->start(load(m->path, m->codePage));
}

PrivateProfile::Batch::~Batch() = default;

QString PrivateProfile::Batch::getString(const QString& section, const QString& key, const QString& defaultValue,
                                         int size) const
{
    if (const Line* line = m->find(section, key))
        return cut(cleanValue(line->value), size);
    return cut(defaultValue.trimmed(), size);
}

void PrivateProfile::Batch::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString k = m->keyOf(section, key);
    if (const auto it = m->entryLine.constFind(k); it != m->entryLine.constEnd()) {
        Line& line = m->edited().lines[*it];
        Impl::Undo undo;
        undo.kind = Impl::Undo::Edit;
        undo.line = *it;
        m->replaced.push_back(std::move(line));
        line = editedEntry(m->replaced.back(), value);
        m->journal.push_back(std::move(undo));
        return;
    }
    if (const auto it = m->pendingEntry.constFind(k); it != m->pendingEntry.constEnd()) {
        Line& line = m->pending[size_t(it->first)].entries[size_t(it->second)];
        Impl::Undo undo;
        undo.kind = Impl::Undo::EditPending;
        undo.pending = it->first;
        undo.entry = it->second;
        m->replaced.push_back(std::move(line));
        line = editedEntry(m->replaced.back(), value);
        m->journal.push_back(std::move(undo));
        return;
    }
    const QString s = m->foldedSection(section);
    Impl::Undo undo;
    undo.kind = Impl::Undo::Append;
    int p = m->pendingOf.value(s, -1);
    if (p < 0) {
        p = int(m->pending.size());
        m->pending.push_back({section, !m->sectionExists.contains(s), {}});
        m->pendingOf.insert(s, p);
        undo.newSection = true;
    }
    auto& entries = m->pending[size_t(p)].entries;
    entries.push_back(entryLine(key, value));
    m->plainWrites = m->plainWrites && entries.back().key == key;
    m->pendingEntry.insert(k, {p, int(entries.size() - 1)});
    undo.pending = p;
    m->journal.push_back(std::move(undo));
}

void PrivateProfile::Batch::scanSection(
    const QString& section, const std::function<bool(QStringView value)>& wanted,
    const std::function<bool(const QString& key, const QString& value)>& visit) const
{
    // visit may write: lines are looked up by position each time, as an edit may copy them.
    const SectionRange r = findSection(*m->doc, section);
    if (r.header != std::string::npos) {
        for (size_t i = r.header + 1; i < r.end; ++i) {
            const Line& line = m->doc->lines[i];
            if (!line.isEntry)
                continue;
            const QStringView value = cleanView(line.value);
            if (!wanted(value))
                continue;
            // A key written twice is read (and written) at its first line only.
            const auto first = m->entryLine.constFind(m->keyOf(section, line.key));
            if (first == m->entryLine.constEnd() || *first != i)
                continue;
            if (!visit(QString(line.key), value.toString()))
                return;
        }
    }
    // Keys this batch added come behind the section's own, as the commit places them.
    const int p = m->pendingOf.value(section.toCaseFolded(), -1);
    if (p < 0)
        return;
    for (size_t i = 0; i < m->pending[size_t(p)].entries.size(); ++i) {
        const Line& line = m->pending[size_t(p)].entries[i];
        const QStringView value = cleanView(line.value);
        if (wanted(value) && !visit(QString(line.key), value.toString()))
            return;
    }
}

bool PrivateProfile::Batch::changed() const { return !m->journal.empty(); }

std::size_t PrivateProfile::Batch::mark() const { return m->journal.size(); }

void PrivateProfile::Batch::rollback(std::size_t mark)
{
    while (m->journal.size() > mark) {
        Impl::Undo undo = std::move(m->journal.back());
        m->journal.pop_back();
        switch (undo.kind) {
        case Impl::Undo::Edit:
            m->edited().lines[undo.line] = std::move(m->replaced.back());
            m->replaced.pop_back();
            break;
        case Impl::Undo::EditPending:
            m->pending[size_t(undo.pending)].entries[size_t(undo.entry)] = std::move(m->replaced.back());
            m->replaced.pop_back();
            break;
        case Impl::Undo::Append: {
            Impl::Pending& p = m->pending[size_t(undo.pending)];
            m->pendingEntry.remove(lowerKey(p.section, p.entries.back().key));
            p.entries.pop_back();
            if (undo.newSection) {
                m->pendingOf.remove(p.section.toCaseFolded());
                m->pending.pop_back();
            }
            break;
        }
        }
    }
}

bool PrivateProfile::Batch::commit()
{
    if (m->journal.empty())
        return true;
    bool added = false;
    for (const Impl::Pending& p : m->pending)
        added = added || !p.entries.empty();
    // Values edited in place: the batch's own copy is the file as it is to be stored, and
    // stays as it was should the store fail.
    auto doc = m->ownCopy && !added ? std::const_pointer_cast<Document>(m->doc)
                                    : std::make_shared<Document>(*m->doc);
    // New keys of existing sections go behind each section's last entry, from the back
    // of the file forward so earlier positions stay valid.
    std::vector<std::pair<size_t, const Impl::Pending*>> inserts;
    for (const Impl::Pending& p : m->pending) {
        if (p.isNew || p.entries.empty())
            continue;
        const SectionRange r = findSection(*doc, p.section);
        size_t last = r.header;
        for (size_t i = r.header + 1; i < r.end; ++i)
            if (doc->lines[i].isEntry)
                last = i;
        inserts.emplace_back(last + 1, &p);
    }
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [at, p] : inserts)
        doc->lines.insert(doc->lines.begin() + qsizetype(at), p->entries.begin(), p->entries.end());
    // Where each pending section's first new line lands.
    std::vector<size_t> placed(m->pending.size(), 0);
    for (const auto& [at, p] : inserts) {
        size_t before = 0;
        for (const auto& [other, q] : inserts)
            if (other < at)
                before += q->entries.size();
        placed[size_t(p - m->pending.data())] = at + before;
    }
    bool indexed = m->plainWrites;
    for (Impl::Pending& p : m->pending) {
        if (!p.isNew || p.entries.empty())
            continue;
        Line header = parseLine(u'[' + p.section + u']');
        // A name the header does not read back as written is looked up as the file reads it.
        indexed = indexed && header.section == p.section;
        doc->lines.push_back(std::move(header));
        placed[size_t(&p - m->pending.data())] = doc->lines.size();
        doc->lines.insert(doc->lines.end(), p.entries.begin(), p.entries.end());
    }
    // Values edited in place keep every line where it was, and the look-ups with it; keys
    // added as written move the look-ups of the lines behind them and add their own.
    if (added && indexed)
        m->indexAdded(*doc, inserts, placed);
    if (!store(m->path, m->codePage, doc, !added || indexed))
        return false;
    // The batch goes on from what was stored, without reading the file back.
    m->start(std::move(doc));
    return true;
}
