#pragma once
// The few private-profile operations this library needs, without Qt: case-blind sections
// and keys, values trimmed and unquoted as Windows reads them, file order kept, CRLF line
// ends on writing, and a write that replaces the file whole or not at all.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace linvar {

class ProfileFile {
public:
    explicit ProfileFile(std::string path) : m_path(std::move(path)) {}

    // A missing file reads as empty; false only when it exists and cannot be read.
    bool load();
    bool save() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // key=value pairs of a section in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    bool modified() const { return m_modified; }

private:
    struct Range {
        size_t header = std::string::npos;  // line of "[section]"
        size_t end = 0;                     // first line after the section
    };
    Range findSection(std::string_view section) const;
    size_t findKey(const Range& range, std::string_view key) const;

    std::string m_path;
    std::vector<std::string> m_lines;
    bool m_bom = false;
    bool m_modified = false;
};

// GetPrivateProfileString's cut: at most size - 1 characters.
std::string cutToBuffer(const std::string& text, size_t size);
// The leading decimal number (sign allowed) of a value, or fallback when there is none.
int leadingInt(std::string_view text, int fallback);

}  // namespace linvar
