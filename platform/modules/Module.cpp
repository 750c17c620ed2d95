/*
 * Loads shared libraries with dlopen, closes them when their Module is destroyed, and finds
 * candidates in a folder by wildcard. findModules() yields absolute paths, the kind that
 * Module::open() insists on. From an open module, symbol() and version() reach the exports, and
 * majorVersion() turns a version text into a number to compare.
 */
#include "Module.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

Module::~Module()
{
    if (m_handle)
        dlclose(m_handle);
}

std::unique_ptr<Module> Module::open(const std::string& absolutePath, std::string* error, Unload unload)
{
    if (absolutePath.empty() || absolutePath.front() != '/') {
        if (error)
            *error = "not an absolute path: " + absolutePath;
        return nullptr;
    }
    // Clears an older message, so that the text read after a failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved function fail the load here instead of at its first call.
    const int flags = RTLD_NOW | RTLD_LOCAL | (unload == Unload::Never ? RTLD_NODELETE : 0);
    void* handle = dlopen(absolutePath.c_str(), flags);
    if (!handle) {
        if (error) {
            const char* text = dlerror();
            *error = text ? text : "cannot load " + absolutePath;
        }
        return nullptr;
    }
    return std::unique_ptr<Module>(new Module(absolutePath, handle));
}

std::string Module::fileName() const { return fs::path(m_path).filename().string(); }

void* Module::symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

std::string Module::version() const
{
    auto fn = function<ModuleVersionFn>(ModuleVersionSymbol);
    const char* text = fn ? fn() : nullptr;
    return text ? text : "";
}

int majorVersion(const std::string& versionText)
{
    long value = 0;
    for (char c : versionText) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Stops before a long run of digits can overflow: "99999999" ends as 9999999.
        if (value > 1000000)
            break;
    }
    return int(value);
}

namespace {

bool matchesBlind(const char* pattern, const char* name)
{
    // Iterative wildcard match with one backtrack point for '*'.
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starP = ++pattern;
            starN = name;
        } else if (*pattern == '?' || std::tolower((unsigned char)*pattern) == std::tolower((unsigned char)*name)) {
            ++pattern;
            ++name;
        } else if (starP) {
            // On a mismatch the last '*' takes one more character and the rest of the pattern is
            // tried again. With "*b" and "abb" it takes "a", then "ab", and the final b matches.
            pattern = starP;
            name = ++starN;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

}  // namespace

std::vector<std::string> findModules(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> found;
    std::error_code ec;
    // Errors go to ec instead of being thrown, so a missing folder gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        if (matchesBlind(pattern.c_str(), name.c_str()))
            found.push_back(fs::absolute(it->path()).string());
    }
    return found;
}
