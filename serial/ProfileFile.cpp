/*
 * Reads and edits an INI file as a list of text lines, so comments, blank lines and unknown
 * entries survive a rewrite. load fills the list, findSection and findKey locate lines in it, and
 * the edits change single lines in memory. Nothing reaches the disk until save writes the whole
 * list. Lines are parsed anew at each lookup, so there is no index to keep in step with the list.
 */
#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace linvar {

namespace {

constexpr std::string_view Blanks = " \t\r\n";

std::string_view trim(std::string_view s)
{
    const size_t first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = s.find_last_not_of(Blanks);
    return s.substr(first, last - first + 1);
}

// Folds only A to Z, independent of the locale; other bytes, such as those of UTF-8 umlauts, must
// match exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    // A missing bracket is tolerated: "[COM1" names the section COM1, and text after a closing
    // bracket is dropped.
    const size_t close = t.find(']');
    return trim(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
}

// Key and raw value of a "key=value" line.
std::optional<std::pair<std::string_view, std::string_view>> entry(std::string_view line)
{
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    // The first equals sign splits the line, so "A=b=c" has the key A and the value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return std::make_pair(trim(line.substr(0, eq)), line.substr(eq + 1));
}

// Removes one pair of matching quotes after trimming, so blanks inside the quotes are kept. The
// size test leaves a lone quote character as it is.
std::string cleanValue(std::string_view raw)
{
    std::string_view v = trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

}  // namespace

bool ProfileFile::load()
{
    m_lines.clear();
    m_bom = false;
    m_modified = false;
    std::ifstream in(m_path, std::ios::binary);
    // Opening failed: that counts as success only when the file does not exist.
    if (!in)
        return access(m_path.c_str(), F_OK) != 0;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return false;
    std::string text = buffer.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        m_bom = true;
        text.erase(0, 3);
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line end.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

bool ProfileFile::save() const
{
    std::string text = m_bom ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : m_lines) {
        text += line;
        text += "\r\n";
    }
    // Write beside the file and rename over it, so a failed write leaves the old file.
    std::string target = m_path;
    // Follows symbolic links, so the rename replaces the file behind a link and not the link
    // itself. For a file that does not exist yet realpath fails and the path is used as given.
    if (char* real = ::realpath(m_path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    // The temporary file lies in the target's directory because rename cannot cross file systems.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file for its owner only, so the old file's mode is copied, or 0644 set
    // for a new one.
    struct stat info {};
    ::fchmod(fd, ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644);
    size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text; the loop goes on from there and repeats a call
        // broken by a signal.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // The data must be on the disk before the rename, or a crash could leave the new name with
    // incomplete contents.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even when writing
    // failed.
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

ProfileFile::Range ProfileFile::findSection(std::string_view section) const
{
    Range r;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i]);
        if (!name)
            continue;
        // The next header of whatever name ends the section. When a name occurs twice, only the
        // first section is seen.
        if (r.header != std::string::npos) {
            r.end = i;
            return r;
        }
        if (sameName(*name, section))
            r.header = i;
    }
    r.end = m_lines.size();
    return r;
}

size_t ProfileFile::findKey(const Range& range, std::string_view key) const
{
    if (range.header == std::string::npos)
        return std::string::npos;
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const auto e = entry(m_lines[i]);
        if (e && sameName(e->first, key))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view key) const
{
    const size_t line = findKey(findSection(section), key);
    if (line == std::string::npos)
        return std::nullopt;
    // findKey returns only lines that entry can parse, so the result may be dereferenced untested.
    return cleanValue(entry(m_lines[line])->second);
}

std::vector<std::pair<std::string, std::string>> ProfileFile::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> result;
    const Range r = findSection(section);
    if (r.header == std::string::npos)
        return result;
    for (size_t i = r.header + 1; i < r.end; ++i)
        if (const auto e = entry(m_lines[i]))
            result.emplace_back(std::string(e->first), cleanValue(e->second));
    return result;
}

void ProfileFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    m_modified = true;
    const Range r = findSection(section);
    if (r.header == std::string::npos) {
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(std::string(key) + "=" + std::string(value));
        return;
    }
    const size_t line = findKey(r, key);
    if (line != std::string::npos) {
        // Keep the key as the file spells it.
        m_lines[line] = std::string(entry(m_lines[line])->first) + "=" + std::string(value);
        return;
    }
    // A new key goes behind the last entry, or behind the header of an empty section. With the
    // header at 3, entries at 4 and 5 and a blank line at 6, it is inserted at 6 and the blank
    // line still separates the sections.
    size_t after = r.header;
    for (size_t i = r.header + 1; i < r.end; ++i)
        if (entry(m_lines[i]))
            after = i;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(after + 1),
                   std::string(key) + "=" + std::string(value));
}

void ProfileFile::removeKey(std::string_view section, std::string_view key)
{
    const size_t line = findKey(findSection(section), key);
    if (line == std::string::npos)
        return;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
    m_modified = true;
}

std::string cutToBuffer(const std::string& text, size_t size)
{
    // A size of 10 keeps 9 characters, leaving one for the terminator; 0 means no limit.
    return size == 0 ? text : text.substr(0, size - 1);
}

int leadingInt(std::string_view text, int fallback)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const size_t digits = i;
    long long n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        n = n * 10 + (text[i] - '0');
        // The cap keeps n from overflowing on long digit strings. Values above the int range wrap
        // in the final cast: 4294967295 becomes -1.
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
        ++i;
    }
    // No digit was read, as with "" or "-"; "12ms" has two and gives 12.
    if (i == digits)
        return fallback;
    return static_cast<int>(negative ? -n : n);
}

}  // namespace linvar
