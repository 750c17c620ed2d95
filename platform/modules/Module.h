#pragma once
// A loaded shared library. Libraries are only ever opened by absolute path from a
// known folder, so nothing on the search path can stand in for them.
#include <memory>
#include <string>
#include <vector>

class Module {
public:
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    enum class Unload {
        Allowed,
        // The code stays mapped after the last close: objects a library made (pages,
        // strings) may outlive our handle to it.
        Never,
    };

    // Null with *error set when the path is not absolute or the library does not load.
    static std::unique_ptr<Module> open(const std::string& absolutePath, std::string* error = nullptr,
                                        Unload unload = Unload::Allowed);

    const std::string& path() const { return m_path; }
    // The loader's handle: what the library itself gets when it opens its own path.
    void* handle() const { return m_handle; }
    // The bare file name as the folder spells it.
    std::string fileName() const;
    // Address of an exported symbol, null when missing.
    void* symbol(const char* name) const;
    template <typename Fn>
    Fn function(const char* name) const
    {
        return reinterpret_cast<Fn>(symbol(name));
    }
    // The text of the exported `ModuleVersion` function ("" when the library has none).
    std::string version() const;

private:
    Module(std::string path, void* handle) : m_path(std::move(path)), m_handle(handle) {}
    std::string m_path;
    void* m_handle = nullptr;
};

// Every library exports this in place of a version resource.
extern "C" {
typedef const char* (*ModuleVersionFn)();
}
inline constexpr const char* ModuleVersionSymbol = "ModuleVersion";

// The leading decimal number of a version text ("2.0.1" and "02.01" give 2; "" gives 0).
int majorVersion(const std::string& versionText);

// Absolute paths of the regular files in folder whose names match pattern case-blind
// ('*' and '?' wildcards, as "DEV___*.so"), in the order the folder lists them.
std::vector<std::string> findModules(const std::string& folder, const std::string& pattern);
